/*
 * Drives the leave window and its leave-entry dialog through their public commands, simulated keys
 * and mouse clicks, against a fresh fixture database for each test. init fills that database with
 * two ranks, two leave types and four employees, reopens the lookup lists and builds the windows
 * with createLeaveWindows; cleanup destroys them and drops the fixture, so no test sees another's
 * rows or window state. Each test signs in as admin or ordinary user and adds leaves with
 * addLeave. It then checks the dialog dataset's state, the stored rows, the tk::msg log and which
 * actions are shown or enabled. tk::msg's responder answers the questions the windows ask, and its
 * log records each message they give.
 */
#include "RecordTestKit.h"
#include "data/DateTexts.h"
#include "data/OptionsWindow.h"
#include "app/LeaveLinks.h"
#include "records/AbsenceDialog.h"
#include "shell/MainWindow.h"
#include "toolkit/ActionList.h"
#include "rules/RecordRules.h"
#include "toolkit/DbControls.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

// Ranks, leave types and employees of the fixture.
enum { Officer = 1, Sergeant = 2 };
// Values match the VacTID keys inserted in init. Annual has MinistOrder=1 and Sick has 0, which is
// the difference deductionSentence checks.
enum { Annual = 1, Sick = 2 };
// These IDs are also the texts typed into the search box and the ID combos. init stores
// SergeantEmp with NeedBadel=1 and RetiredEmp with Retire=1, which the substitute-panel and
// retired-employee checks rely on.
enum { OfficerEmp = 1, SergeantEmp = 5, Approver = 7, RetiredEmp = 9 };
// Thursday.
const QDate kToday(2024, 1, 4);
// Default reasons stored in vactype.Why. Choosing a type in the dialog copies its Why into the
// entry, so tests compare the entry against these.
const QString kAnnualWhy = QStringLiteral("لقضاء الإجازة السنوية");
const QString kSickWhy = QStringLiteral("مرض");
// The refusal storeNeedsFirstDayAndDays expects when Days is negative, zero or null.
const QString kDays = QStringLiteral("عدد الأيام يجب أن يكون رقماً صحيحاً أكبر من صفر");

} // namespace

// Each private slot is a Qt Test function. A slot with a _data twin runs once per row that twin
// adds, and init and cleanup run around every run.
class tst_LeaveWindow : public QObject {
    Q_OBJECT

private slots:
    // Adds global data rows from testdb::addEngineRows, so every test function runs once per row.
    // failedDeleteKeepsLeaveAndSubstitutes branches on isPostgres to write its trigger for either
    // database.
    void initTestCase_data() { testdb::addEngineRows(); }
    // Runs before each test and each data row, so every run starts with an empty vacation table;
    // several tests count rows from zero.
    void init();
    void cleanup();

    // The tests below are grouped by the section headers: new-leave dialog, edit and delete, then
    // search and command state.
    void newLeaveFromMainWindowStoredAndShown();
    void periodFollowsFirstDayAndDays_data();
    void periodFollowsFirstDayAndDays();
    void deductionSentence_data();
    void deductionSentence();
    void hijriFollowsTheOrderDateBox_data();
    void hijriFollowsTheOrderDateBox();
    void approversLeaveOutTheEmployee();
    void cancelledNewLeaveLeavesNothing();
    void closingAsksBeforeDroppingWhatWasTyped_data();
    void closingAsksBeforeDroppingWhatWasTyped();
    void editApprovedRefusedUnapprovedOpens();
    void leaveInTheDialogIsNotApprovedUnderIt();
    void storeNeedsFirstDayAndDays_data();
    void storeNeedsFirstDayAndDays();
    void commandsNeedAShownLeave();
    void ordinaryUserCannotEditOrDelete();
    void adminDeletesLeaveWithSubstitutes();
    void failedDeleteKeepsLeaveAndSubstitutes();
    void searchBox_data();
    void searchBox();
    void searchIgnoredWhileEntering();
    void commandsFollowTheLeave();

private:
    // QVERIFY fails the test but returns only from this helper, so init carries on after a failed
    // insert.
    void insertWithKey(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QVERIFY(recordtest::insertWithKey(*m_db, table, columns, values));
    }
    // Stores a leave row straight into vacation and returns its VacID; the windows see it only on
    // their next search.
    int addLeave(int emp, int type, const QDate &from, int days, bool approved, bool back = false);
    // The admin flag decides whether editing, deleting and approval are enabled, as
    // ordinaryUserCannotEditOrDelete checks.
    void signIn(bool admin);
    // Shows the leave window and searches for `text`.
    void openWindow(const QString &text);
    // The choices the combo currently offers, as text; tests look for employee numbers in it.
    static QStringList offered(tk::DbLookupCombo *combo) { return recordtest::offered(combo); }
    static void type(QWidget *widget, const QString &text) { recordtest::typeText(widget, text); }
    // On failure the text that could not be chosen is shown in the test output.
    void chooseIn(tk::DbLookupCombo *combo, const QString &text)
    {
        QVERIFY2(recordtest::chooseIn(combo, text), qPrintable(text));
    }
    // The leave the leave window found; the leave dialog's own row.
    tk::Dataset &leave() { return dataset(leaveWindow, "LeaveRows"); }
    tk::Dataset &entry() { return dataset(leaveDialog, "LeaveEntry"); }
    // Finds a window's dataset by object name. The names used here are LeaveRows, LeaveEntry,
    // LeaveList and SubstituteList.
    static tk::Dataset &dataset(QWidget *window, const char *name) { return recordtest::ownDataset(window, name); }

    // Owns the database for one test. cleanup resets it only after the windows built on its form
    // are destroyed.
    std::unique_ptr<recordtest::ProgramFixture> m_db;
};

void tst_LeaveWindow::init()
{
    // A new fixture per run, so rows and sign-in state never carry over between tests.
    m_db = std::make_unique<recordtest::ProgramFixture>();
    // Opens on kToday, the date later checked as the default order date and as the boundary for
    // absence after leave.
    QVERIFY(m_db->open(kToday, true));

    // Officer has IsOfficer=1 and Sergeant 0; only officers are offered as approvers.
    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Officer, QStringLiteral("نقيب"), 1});
    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Sergeant, QStringLiteral("رقيب"), 0});
    insertWithKey("vactype", {"VacTID", "VacName", "Why", "MinistOrder"},
                  {Annual, QStringLiteral("سنوية"), kAnnualWhy, 1});
    insertWithKey("vactype", {"VacTID", "VacName", "Why", "MinistOrder"},
                  {Sick, QStringLiteral("مرضية"), kSickWhy, 0});
    // Plain insert with explicit IDs, so the enum values are the stored employee numbers.
    const QString employee = QStringLiteral(
        "insert into employee (ID, EName, RangeID, NeedBadel, Retire) values (?, ?, ?, ?, ?)");
    QVERIFY(m_db->exec(employee, {OfficerEmp, QStringLiteral("خالد سالم"), Officer, 0, 0}));
    // NeedBadel=1 makes the sergeant's leaves show the substitutes panel.
    QVERIFY(m_db->exec(employee, {SergeantEmp, QStringLiteral("فهد ناصر"), Sergeant, 1, 0}));
    QVERIFY(m_db->exec(employee, {Approver, QStringLiteral("سعد علي"), Officer, 0, 0}));
    // Retire=1 keeps this employee out of the dialog's employee list and hides NewAbsenceBtn on
    // his leave.
    QVERIFY(m_db->exec(employee, {RetiredEmp, QStringLiteral("علي حمد"), Sergeant, 0, 1}));

    // The lists as the program opens them at start-up, on the rows above.
    for (tk::Dataset *ds : {&m_db->form().VacTypeTB(), &m_db->form().MPosTB()}) {
        // Closed and reopened so the lists hold the leave types and employees just inserted.
        ds->close();
        QVERIFY(ds->open());
    }
    // Sets leaveWindow and leaveDialog, which every test uses on the fixture's form and session.
    createLeaveWindows(m_db->form(), m_db->form().session());
    // The dialog gets its day word from the options' DaysWord. This is why the deduction sentence
    // reads differently for 3 and 15 days.
    leaveDialog->setDaysWord([this](const QString &count) { return m_db->options().DaysWord(count); });
}

void tst_LeaveWindow::cleanup()
{
    // Windows first, since they were built on the fixture's form that m_db.reset then destroys.
    destroyLeaveWindows();
    m_db.reset();
}

int tst_LeaveWindow::addLeave(int emp, int type, const QDate &from, int days, bool approved, bool back)
{
    // VTo is from + days − 1 and OrderDate a week before from. For example, 1 Dec 2023 for 2 days
    // gives VTo 2 Dec and OrderDate 24 Nov.
    m_db->exec(QStringLiteral("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval, IsBack, "
                              "OrderDate) values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {emp, type, from, from.addDays(days - 1), days, approved ? 1 : 0, back ? 1 : 0, from.addDays(-7)});
    // The highest VacID is taken as the id of the row just inserted.
    return m_db->scalar(QStringLiteral("select max(VacID) from vacation")).toInt();
}

void tst_LeaveWindow::signIn(bool admin)
{
    m_db->main().LogIn(admin, QStringLiteral("tester"));
}

void tst_LeaveWindow::openWindow(const QString &text)
{
    // Shown before searching; setText alone triggers the search, as searchBox checks.
    leaveWindow->show();
    QVERIFY(leaveWindow->isVisible());
    leaveWindow->Edit1()->setText(text);
}

// ---- new leave, the dialog ------------------------------------------------------

void tst_LeaveWindow::newLeaveFromMainWindowStoredAndShown()
{
    signIn(false);
    // A prior leave, so after storing the window lists two.
    addLeave(OfficerEmp, Sick, QDate(2023, 12, 1), 2, true);
    // The main window's F8 runs the leave window's add command without showing it.
    leaveWindow->newLeave();
    // The dialog records leaveWindow as the window to go back to, and that window is shown after
    // storing.
    QCOMPARE(leaveDialog->returnWindow(), leaveWindow);
    QVERIFY(leaveDialog->isVisible());
    QVERIFY(!leaveWindow->isVisible());
    // Opening the dialog starts an insert on its own row, with today as the order date and the
    // Hijri label filled.
    QCOMPARE(entry().state(), tk::Dataset::State::Insert);
    QCOMPARE(entry().asDate("OrderDate"), kToday);
    QVERIFY(!recordtest::child<QLabel>(leaveDialog, "HijriLB")->text().isEmpty());
    // Retired employees are not offered.
    QVERIFY(!offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo")).contains(QString::number(RetiredEmp)));

    // Choosing the type copies its default reason into Why.
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "VacTypeCombo"), QStringLiteral("مرضية"));
    QCOMPARE(entry().asString("Why"), kSickWhy);
    // Choosing by number fills the name and rank combos from the same employee.
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), QString::number(SergeantEmp));
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpNameCombo")->currentText(), QStringLiteral("فهد ناصر"));
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(leaveDialog, "RankCombo")->currentText(), QStringLiteral("رقيب"));
    // Days then the first day, typed as dd/MM/yyyy, each confirmed with Return.
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), QStringLiteral("2"));
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), Qt::Key_Return);
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), QStringLiteral("07/01/2024"));
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), Qt::Key_Return);
    type(recordtest::child<tk::DbEdit>(leaveDialog, "AddressEd"), QStringLiteral("الرياض"));

    // F10 stores from any box in the dialog; the dialog then closes and its row returns to Browse.
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "AddressEd"), Qt::Key_F10);
    QVERIFY(!leaveDialog->isVisible());
    QCOMPARE(entry().state(), tk::Dataset::State::Browse);
    // The stored leave is the highest VacID; the count below proves its fields in one query.
    const int stored = m_db->scalar(QStringLiteral("select max(VacID) from vacation")).toInt();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation where VacID=? and EmployeeID=? "
                                         "and VKindID=? and Days=2 and Address=?"),
                          {stored, SergeantEmp, Sick, QStringLiteral("الرياض")})
                 .toInt(),
             1);
    // The leave window is shown listing every leave, on the new one.
    QVERIFY(leaveWindow->isVisible());
    // After storing, the window searches "*", which lists every leave, and stands on the new one.
    QCOMPARE(leaveWindow->Edit1()->text(), QStringLiteral("*"));
    QCOMPARE(leave().recordCount(), 2);
    QCOMPARE(leave().asInt("VacID"), stored);
    // First day 7 Jan plus 2 days minus one gives 8 Jan.
    QCOMPARE(leave().asDate("VTo"), QDate(2024, 1, 8));
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(leaveWindow, "EmpNameCombo")->currentText(), QStringLiteral("فهد ناصر"));
    // Its commands follow the stored leave: a sergeant's forms, substitutes needed.
    QVERIFY(recordtest::child<QAction>(leaveWindow, "MenFormAction")->isVisible());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "OfficersFormAction")->isVisible());
    QVERIFY(recordtest::child<QWidget>(leaveWindow, "SubstitutesPanel")->isVisible());
}

void tst_LeaveWindow::periodFollowsFirstDayAndDays_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("weekday");
    // One day from Wednesday 3 Jan ends the same day; the return date is the next day, Thursday 4
    // Jan.
    QTest::newRow("wednesday") << "03/01/2024" << "1" << "2024/01/03" << "2024/01/04" << "الخميس";
    // Four days from 1 Jan end on Thursday 4 Jan, and the return date moves to Sunday 7 Jan,
    // passing over Friday and Saturday.
    QTest::newRow("over a thursday") << "01/01/2024" << "4" << "2024/01/04" << "2024/01/07" << "الأحد";
    // A one-day leave on Friday 5 Jan also returns on Sunday 7 Jan.
    QTest::newRow("ends friday") << "05/01/2024" << "1" << "2024/01/05" << "2024/01/07" << "الأحد";
    // Blanks are accepted as separators: ten days from 10 Jan end on Friday 19 Jan and return on
    // Sunday 21 Jan.
    QTest::newRow("typed with blanks") << "10 01 2024" << "10" << "2024/01/19" << "2024/01/21" << "الأحد";
}

void tst_LeaveWindow::periodFollowsFirstDayAndDays()
{
    QFETCH(QString, from);
    QFETCH(QString, days);
    QFETCH(QString, to);
    QFETCH(QString, back);
    QFETCH(QString, weekday);
    signIn(true);
    leaveWindow->show();
    leaveWindow->newLeave();
    // The first day is entered before the days, the reverse of
    // newLeaveFromMainWindowStoredAndShown, so both orders recompute the period.
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), from);
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), Qt::Key_Return);
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), days);
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), Qt::Key_Return);
    // The boxes show yyyy/MM/dd even though the first day was typed dd/MM/yyyy.
    QCOMPARE(recordtest::child<tk::DbEdit>(leaveDialog, "VToEd")->text(), to);
    QCOMPARE(recordtest::child<tk::DbEdit>(leaveDialog, "BackDateEd")->text(), back);
    QCOMPARE(recordtest::child<QLabel>(leaveDialog, "DayNameLB")->text(), weekday);
}

void tst_LeaveWindow::deductionSentence_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("why");
    // These two rows differ only in the word after the count, which comes from the DaysWord set in
    // init.
    QTest::newRow("ministry order, 3 days")
        << int(Annual) << "3"
        << "لا مانع من إجازة المذكور أعلاه ( 3 ) أيام على أن تحسم من رصيد إجازته السنوية";
    QTest::newRow("ministry order, 15 days")
        << int(Annual) << "15"
        << "لا مانع من إجازة المذكور أعلاه ( 15 ) يوماً على أن تحسم من رصيد إجازته السنوية";
    // A type without a ministry order keeps its default reason whatever the number of days.
    QTest::newRow("no ministry order") << int(Sick) << "3" << kSickWhy;
}

void tst_LeaveWindow::deductionSentence()
{
    QFETCH(int, type);
    QFETCH(QString, days);
    QFETCH(QString, why);
    signIn(true);
    leaveWindow->show();
    leaveWindow->newLeave();
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "VacTypeCombo"), type == Annual ? QStringLiteral("سنوية") : QStringLiteral("مرضية"));
    // No Return is pressed, so the reason is updated as the days are typed.
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), days);
    QCOMPARE(entry().asString("Why"), why);
    // The memo shows the same text as the entry's Why field.
    QCOMPARE(recordtest::child<tk::DbMemo>(leaveDialog, "WhyMemo")->toPlainText(), why);
    // Choosing the type again puts its default reason back.
    if (type == Annual) {
        chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "VacTypeCombo"), QStringLiteral("مرضية"));
        chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "VacTypeCombo"), QStringLiteral("سنوية"));
        QCOMPARE(entry().asString("Why"), kAnnualWhy);
    }
}

void tst_LeaveWindow::hijriFollowsTheOrderDateBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("moveOn");    // how the focus leaves the box, if at all
    QTest::addColumn<QString>("hijri");

    // Every row with a valid date expects the same Hijri text, and it is also checked against
    // HijriDateText below.
    const QString ramadan = QStringLiteral("01/رمضان/1448");
    QTest::newRow("still in the box") << "2027/02/08" << "" << ramadan;
    QTest::newRow("Tab") << "2027/02/08" << "tab" << ramadan;
    QTest::newRow("mouse on another box") << "2027/02/08" << "mouse" << ramadan;
    QTest::newRow("mouse on the date button") << "2027/02/08" << "button" << ramadan;
    QTest::newRow("short form") << "08/02/2027" << "mouse" << ramadan;
    // An incomplete date empties the label, which showed today's Hijri date before.
    QTest::newRow("not a date yet") << "2027/02/" << "" << "";
}

// The Hijri date beside "التاريخ" follows the box as soon as it holds a
// valid date, whatever moves the focus.
void tst_LeaveWindow::hijriFollowsTheOrderDateBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, moveOn);
    QFETCH(QString, hijri);
    signIn(false);
    leaveWindow->newLeave();
    QVERIFY(leaveDialog->isVisible());
    // Focus changes only take effect in the active window, and the Tab and mouse rows depend on
    // them.
    QApplication::setActiveWindow(leaveDialog);
    auto *box = recordtest::child<tk::DbEdit>(leaveDialog, "OrderDateEd");
    auto *label = recordtest::child<QLabel>(leaveDialog, "HijriLB");
    QCOMPARE(label->text(), HijriDateText(kToday));

    box->setFocus();
    // Selects the existing order date so the typed text replaces it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
    if (moveOn == QLatin1String("tab"))
        QTest::keyClick(box, Qt::Key_Tab);
    else if (moveOn == QLatin1String("mouse"))
        QTest::mouseClick(recordtest::child<tk::DbEdit>(leaveDialog, "AddressEd"), Qt::LeftButton);
    else if (moveOn == QLatin1String("button")) {
        // The date window it opens is closed unanswered.
        tk::msg::setDialogResponder([](QDialog *) { return int(QDialog::Rejected); });
        QTest::mouseClick(recordtest::child<QToolButton>(leaveDialog, "OrderDateBtn"), Qt::LeftButton,
                          Qt::NoModifier, QPoint(-1, -1));
    }
    QCOMPARE(label->text(), hijri);
    if (!hijri.isEmpty())
        QCOMPARE(label->text(), HijriDateText(QDate(2027, 2, 8)));
    // Clears the responder so later dialogs are not answered automatically.
    tk::msg::setDialogResponder({});
}

void tst_LeaveWindow::approversLeaveOutTheEmployee()
{
    signIn(true);
    leaveWindow->show();
    leaveWindow->newLeave();
    // Before an employee is chosen, every officer is offered as approver.
    QVERIFY(offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo")).contains(QString::number(OfficerEmp)));
    // As soon as the officer is the leave's employee he is no approver of it.
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), QString::number(OfficerEmp));
    QVERIFY(!offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo")).contains(QString::number(OfficerEmp)));
    QVERIFY(offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo")).contains(QString::number(Approver)));
    // Sergeants never approve.
    QVERIFY(!offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo")).contains(QString::number(SergeantEmp)));
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppNameCombo"), QStringLiteral("سعد علي"));
    QCOMPARE(entry().asInt("ApprovalEmpID"), int(Approver));
    // Delete on the name combo clears the approver back to null.
    QTest::keyClick(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppNameCombo"), Qt::Key_Delete);
    QVERIFY(entry().isNull("ApprovalEmpID"));
    // An approver chosen first stops being one when he becomes the employee.
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo"), QString::number(Approver));
    // Choosing the employee through the name combo has the same effect as choosing through the ID
    // combo.
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpNameCombo"), QStringLiteral("سعد علي"));
    QVERIFY(entry().isNull("ApprovalEmpID"));
    QVERIFY(!offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo")).contains(QString::number(Approver)));
}

void tst_LeaveWindow::cancelledNewLeaveLeavesNothing()
{
    signIn(true);
    // The only stored leave; after the cancel the window stands on it again.
    const int old = addLeave(OfficerEmp, Sick, QDate(2023, 12, 1), 2, false);
    openWindow(QString::number(SergeantEmp));
    leaveWindow->newLeave();
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), QString::number(SergeantEmp));
    // F8 again while entering brings the same dialog back rather than a second row.
    QTest::keyClick(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), Qt::Key_F8);
    QCOMPARE(entry().state(), tk::Dataset::State::Insert);
    QCOMPARE(entry().asInt("EmployeeID"), int(SergeantEmp));
    // Escape ends the entry without storing; the count stays at the one leave added above.
    QTest::keyClick(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), Qt::Key_Escape);
    QVERIFY(!leaveDialog->isVisible());
    QCOMPARE(entry().state(), tk::Dataset::State::Browse);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
    QVERIFY(leaveWindow->isVisible());
    QCOMPARE(leave().asInt("VacID"), old);
}

void tst_LeaveWindow::closingAsksBeforeDroppingWhatWasTyped_data()
{
    QTest::addColumn<QString>("change");   // what the clerk did after the dialog opened
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("asked");

    // Opening with a preset employee does not count as a change, so a plain Esc closes without a
    // question.
    QTest::newRow("nothing, Esc") << "" << "esc" << false;
    QTest::newRow("typed, Esc") << "type" << "esc" << true;
    QTest::newRow("typed and left the box, Esc") << "type, tab" << "esc" << true;
    QTest::newRow("chose the leave type, Esc") << "choose" << "esc" << true;
    QTest::newRow("typed, the window's frame") << "type" << "frame" << true;
    // The dialog's cancel button drops the entry without asking.
    QTest::newRow("typed, تجاهل") << "type" << "cancel" << false;
}

// What was typed into the leave dialog is dropped only once the clerk says
// so; "تجاهل" says so itself.
void tst_LeaveWindow::closingAsksBeforeDroppingWhatWasTyped()
{
    QFETCH(QString, change);
    QFETCH(QString, closing);
    QFETCH(bool, asked);
    signIn(false);
    // newLeave with an employee number opens the dialog on that employee.
    leaveWindow->newLeave(SergeantEmp);
    QVERIFY(leaveDialog->isVisible());
    QApplication::setActiveWindow(leaveDialog);
    auto *address = recordtest::child<tk::DbEdit>(leaveDialog, "AddressEd");
    if (change.startsWith(QLatin1String("type"))) {
        address->setFocus();
        type(address, QStringLiteral("الرياض"));
        if (change.endsWith(QLatin1String("tab")))
            QTest::keyClick(address, Qt::Key_Tab);
    } else if (change == QLatin1String("choose")) {
        chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "VacTypeCombo"), QStringLiteral("مرضية"));
    }
    const QString question = QStringLiteral("لم تحفظ البيانات المدخلة، هل تريد إغلاق النافذة دون حفظها؟");
    // Closes by Esc, by the window frame (close()) or by the cancel button, as the row says.
    auto closeDialog = [&] {
        if (closing == QLatin1String("esc"))
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : leaveDialog, Qt::Key_Escape);
        else if (closing == QLatin1String("frame"))
            leaveDialog->close();
        else
            leaveDialog->cancelButton()->click();
    };

    tk::msg::clearLog();
    // Answers No to every question, so an asking close must leave the dialog open.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    closeDialog();
    if (asked) {
        // The question must be the unsaved-data one; the dialog stays in Insert with the typed
        // text kept.
        QCOMPARE(tk::msg::lastText(), question);
        // No: the dialog stays with what was typed.
        QVERIFY(leaveDialog->isVisible());
        QCOMPARE(entry().state(), tk::Dataset::State::Insert);
        if (change.startsWith(QLatin1String("type")))
            QCOMPARE(address->text(), QStringLiteral("الرياض"));
        tk::msg::clearLog();
        // Answering Yes the second time closes the dialog and drops the entry.
        tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
        closeDialog();
        QCOMPARE(tk::msg::lastText(), question);
    } else {
        // No question means nothing at all was logged.
        QVERIFY(tk::msg::log().isEmpty());
    }
    QVERIFY(!leaveDialog->isVisible());
    QCOMPARE(entry().state(), tk::Dataset::State::Browse);
    // Every path ends with nothing stored.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 0);
}

// ---- edit and delete --------------------------------------------------------------

void tst_LeaveWindow::editApprovedRefusedUnapprovedOpens()
{
    signIn(true);
    // One approved and one pending leave for the same sergeant.
    const int approved = addLeave(SergeantEmp, Annual, QDate(2023, 12, 1), 3, true);
    const int pending = addLeave(SergeantEmp, Annual, QDate(2023, 12, 10), 3, false);
    openWindow(QString::number(SergeantEmp));
    QVERIFY(leave().locate("VacID", approved));
    tk::msg::clearLog();
    // F7 on the window asks to edit; an approved leave is refused with a message and the dialog
    // stays closed.
    QTest::keyClick(leaveWindow, Qt::Key_F7);
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تعديل الإجازة المعتمدة"));
    QVERIFY(!leaveDialog->isVisible());
    QVERIFY(!entry().isEditing());

    QVERIFY(leave().locate("VacID", pending));
    // editLeave directly on the pending leave opens the dialog in Edit.
    leaveWindow->editLeave();
    QVERIFY(leaveDialog->isVisible());
    QCOMPARE(entry().state(), tk::Dataset::State::Edit);
    // The order date is set to today on every showing, editing included.
    QCOMPARE(entry().asDate("OrderDate"), kToday);
    // The approvers leave out the leave's own employee.
    QVERIFY(!offered(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppIdCombo")).contains(QString::number(SergeantEmp)));
    type(recordtest::child<tk::DbMemo>(leaveDialog, "NoteMemo"), QStringLiteral("عاجل"));
    // store() is called directly instead of F10; the note is written and the window stays on the
    // same leave.
    leaveDialog->store();
    QCOMPARE(m_db->scalar(QStringLiteral("select Note from vacation where VacID=?"), {pending}).toString(),
             QStringLiteral("عاجل"));
    QCOMPARE(leave().asInt("VacID"), pending);
}

// F7 on a leave that is not approved, then F5 in the leave window: the
// approval waits for the dialog. Approved meanwhile on another workstation,
// the dialog's change is refused rather than stored on an approved leave.
void tst_LeaveWindow::leaveInTheDialogIsNotApprovedUnderIt()
{
    signIn(true);
    // The pending leave covers 10–12 Dec, and an approved one starts on 15 Dec.
    const int pending = addLeave(SergeantEmp, Annual, QDate(2023, 12, 10), 3, false);
    addLeave(SergeantEmp, Annual, QDate(2023, 12, 15), 3, true);
    openWindow(QString::number(SergeantEmp));
    QVERIFY(leave().locate("VacID", pending));
    leaveWindow->editLeave();
    QVERIFY(leaveDialog->isVisible());

    tk::msg::clearLog();
    // F5 on the window asks to approve; while the dialog edits this leave it is refused and
    // IsApproval stays 0.
    QTest::keyClick(leaveWindow, Qt::Key_F5);
    QCOMPARE(tk::msg::lastText(), rules::enteringNoApprovalText(rules::RecordKind::Leave));
    QCOMPARE(m_db->scalar(QStringLiteral("select IsApproval from vacation where VacID=?"), {pending}).toInt(), 0);
    QCOMPARE(entry().state(), tk::Dataset::State::Edit);
    QVERIFY(leaveDialog->isVisible());

    // Twelve days would run into the approved leave from the 15th.
    recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd")->selectAll();
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), QStringLiteral("12"));
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), Qt::Key_Return);
    // A second connection updates the row as another workstation would, behind the dialog's back.
    QSqlQuery elsewhere(m_db->otherConnection());
    QVERIFY(elsewhere.exec(QStringLiteral("update vacation set IsApproval=1 where VacID=%1").arg(pending)));
    // Storing rechecks the row. The expected message is the approved-leave refusal, not an overlap
    // one, and Days stays 3 in the table.
    QTest::keyClick(leaveDialog, Qt::Key_F10);
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تعديل الإجازة المعتمدة"));
    QVERIFY(leaveDialog->isVisible());
    QCOMPARE(m_db->scalar(QStringLiteral("select Days from vacation where VacID=?"), {pending}).toInt(), 3);
    // cancel() returns the entry to Browse after the refused store.
    leaveDialog->cancel();
    QCOMPARE(entry().state(), tk::Dataset::State::Browse);
}

void tst_LeaveWindow::storeNeedsFirstDayAndDays_data()
{
    QTest::addColumn<QString>("from");      // typed
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QString>("refusal");   // empty: stored
    QTest::newRow("3 days") << "03/01/2024" << QVariant(3) << QString();
    QTest::newRow("-5 days") << "03/01/2024" << QVariant(-5) << kDays;
    QTest::newRow("0 days") << "03/01/2024" << QVariant(0) << kDays;
    // A null QVariant leaves Days empty.
    QTest::newRow("no days") << "03/01/2024" << QVariant() << kDays;
    // An empty first day is refused with its own message, even with a valid number of days.
    QTest::newRow("no first day") << "" << QVariant(3) << QStringLiteral("يجب إدخال تاريخ بداية الإجازة");
}

void tst_LeaveWindow::storeNeedsFirstDayAndDays()
{
    QFETCH(QString, from);
    QFETCH(QVariant, days);
    QFETCH(QString, refusal);
    signIn(true);
    leaveWindow->show();
    leaveWindow->newLeave();
    chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), QString::number(SergeantEmp));
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), from);
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), Qt::Key_Return);
    // Set on the dataset rather than typed, so negative and null values reach the store check.
    entry().setValue(QStringLiteral("Days"), days);
    tk::msg::clearLog();
    // A refused store keeps the dialog open in Insert and writes no row.
    QTest::keyClick(leaveDialog, Qt::Key_F10);
    const int stored = m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt();
    if (refusal.isEmpty()) {
        QVERIFY(!leaveDialog->isVisible());
        QCOMPARE(stored, 1);
    } else {
        QCOMPARE(tk::msg::lastText(), refusal);
        QVERIFY(leaveDialog->isVisible());
        QCOMPARE(entry().state(), tk::Dataset::State::Insert);
        QCOMPARE(stored, 0);
    }
}

// With no leave shown (the search box is empty on every showing) the
// commands that need one say so and do nothing: no absence for employee 0,
// no blank letter.
void tst_LeaveWindow::commandsNeedAShownLeave()
{
    signIn(true);
    addLeave(SergeantEmp, Annual, QDate(2023, 12, 10), 3, false);
    // A local absence dialog receives the window's new-absence command for this test.
    AbsenceDialog absenceDialog(m_db->form());
    LeaveWindow::Links links = leaveWindow->links();
    // Only newAbsence is replaced; the other links stay as they were.
    links.newAbsence = [&absenceDialog](int employee) { absenceDialog.newAbsence(employee, {}); };
    leaveWindow->setLinks(links);
    // An empty search shows no leave, although one is stored.
    openWindow(QString());
    QVERIFY(leave().isEmpty());
    const QString noLeave = QStringLiteral("لا توجد إجازة معروضة");

    // Without a shown leave the command only logs the no-leave message and the absence dialog
    // stays closed.
    leaveWindow->newAbsence();
    QVERIFY(!absenceDialog.isVisible());
    QCOMPARE(tk::msg::lastText(), noLeave);
    // Each print and form action gives the same no-leave message.
    for (QAction *print : {recordtest::child<QAction>(leaveWindow, "PrintRequestAction"), recordtest::child<QAction>(leaveWindow, "PrintReturnNoticeAction"), recordtest::child<QAction>(leaveWindow, "PrintVoucherAction"),
                           recordtest::child<QAction>(leaveWindow, "OfficersFormAction")}) {
        tk::msg::clearLog();
        print->trigger();
        QCOMPARE(tk::msg::lastText(), noLeave);
    }
    // Nor may anything else start an absence for nobody.
    tk::msg::clearLog();
    // Called directly with employee 0, the absence dialog refuses on its own because no employee
    // has that number, and writes no notin row.
    absenceDialog.newAbsence(0, {});
    QVERIFY(!absenceDialog.isVisible());
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يوجد موظف بالرقم العسكري 0"));
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
    // Clears the link so leaveWindow keeps no function capturing absenceDialog, which is destroyed
    // when this test returns.
    links.newAbsence = {};
    leaveWindow->setLinks(links);
}

void tst_LeaveWindow::ordinaryUserCannotEditOrDelete()
{
    signIn(false);
    const int id = addLeave(SergeantEmp, Annual, QDate(2023, 12, 10), 3, false);
    openWindow(QString::number(SergeantEmp));
    QCOMPARE(leave().asInt("VacID"), id);
    // Disabled both through the editLeaveAction accessor and through the actions and button found
    // by name.
    QVERIFY(!leaveWindow->editLeaveAction()->isEnabled());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "DeleteLeaveAction")->isEnabled());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "ApprovalAction")->isEnabled());
    QVERIFY(!recordtest::child<QPushButton>(leaveWindow, "EditLeaveBtn")->isEnabled());

    tk::msg::clearLog();
    // Called directly, edit and delete still do nothing for an ordinary user, not even show a
    // message.
    leaveWindow->editLeave();
    QVERIFY(!leaveDialog->isVisible());
    QVERIFY(!entry().isEditing());
    leaveWindow->deleteLeave();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
}

void tst_LeaveWindow::adminDeletesLeaveWithSubstitutes()
{
    signIn(true);
    // keep is unapproved; gone is approved and marked back at work.
    const int keep = addLeave(SergeantEmp, Annual, QDate(2023, 11, 1), 3, false);
    const int gone = addLeave(SergeantEmp, Annual, QDate(2023, 12, 10), 3, true, true);
    // Two substitute rows, one per day, tied to gone.
    for (const QDate &d : {QDate(2023, 12, 10), QDate(2023, 12, 11)})
        QVERIFY(m_db->exec(QStringLiteral("insert into badel (VacID, EmployeeID, FromD, ToD) values (?, ?, ?, ?)"),
                           {gone, Approver, d, d}));
    openWindow(QString::number(SergeantEmp));
    QVERIFY(leave().locate("VacID", gone));
    // The window's substitute list shows both rows of the current leave.
    QCOMPARE(dataset(leaveWindow, "SubstituteList").recordCount(), 2);

    // Answering No to the confirmation keeps both leaves.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    leaveWindow->deleteLeave();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد من حذف الإجازة المشار إليها?"));
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 2);

    // Yes deletes the leave together with all its badel rows, leaving only keep.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    leaveWindow->deleteLeave();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), 0);
    QCOMPARE(m_db->scalar(QStringLiteral("select VacID from vacation")).toInt(), keep);
}

// Substitutes that cannot be deleted keep their leave: nothing goes, and
// the operator is told.
void tst_LeaveWindow::failedDeleteKeepsLeaveAndSubstitutes()
{
    signIn(true);
    const int vacId = addLeave(SergeantEmp, Annual, QDate(2023, 12, 10), 3, true);
    // One substitute row, so deleting the leave must also delete from badel.
    QVERIFY(m_db->exec(QStringLiteral("insert into badel (VacID, EmployeeID) values (?, ?)"), {vacId, Approver}));
    // A trigger that aborts any delete from badel, written for PostgreSQL or for the other
    // database, makes the substitute delete fail.
    QSqlQuery ddl(m_db->form().database());
    if (m_db->form().isPostgres()) {
        QVERIFY(ddl.exec(QStringLiteral("create function refuse_delete() returns trigger language plpgsql as "
                                        "$$ begin raise exception 'kept'; end $$")));
        QVERIFY(ddl.exec(QStringLiteral("create trigger keep before delete on badel for each row "
                                        "execute function refuse_delete()")));
    } else {
        QVERIFY(ddl.exec(QStringLiteral("create trigger keep before delete on badel "
                                        "begin select raise(abort, 'kept'); end")));
    }
    openWindow(QString::number(SergeantEmp));
    QCOMPARE(leave().asInt("VacID"), vacId);

    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // The confirmation is answered Yes so the delete actually runs into the trigger.
    leaveWindow->deleteLeave();
    // The failure is logged as an error.
    QCOMPARE(tk::msg::log().last().kind, tk::msg::Kind::Error);
    QCOMPARE(tk::msg::lastText(), QStringLiteral("تعذر حذف الإجازة وبدلائها، لم يحذف شيء"));
    // The leave is kept as well as its substitute, and the window stays on it.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), 1);
    QCOMPARE(leave().asInt("VacID"), vacId);
}

// ---- search and the record-changed hook ---------------------------------------------

void tst_LeaveWindow::searchBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("leaves");
    QTest::addColumn<int>("listed");     // rows of the list query
    // With no text nothing is read: 0 leaves and 0 listed.
    QTest::newRow("empty") << "" << 0 << 0;
    // "5" finds the sergeant's two leaves of the three added.
    QTest::newRow("one employee") << "5" << 2 << 2;
    QTest::newRow("all") << "*" << 3 << 3;
    // Employee 7 has no leave, so nothing is found.
    QTest::newRow("no leave") << "7" << 0 << 0;
    QTest::newRow("not a number") << "abc" << 0 << 0;
    // Text that is not a plain employee number finds nothing, even one shaped like an SQL
    // condition.
    QTest::newRow("expression") << "5 or 1=1" << 0 << 0;
}

void tst_LeaveWindow::searchBox()
{
    QFETCH(QString, text);
    QFETCH(int, leaves);
    QFETCH(int, listed);
    signIn(true);
    addLeave(SergeantEmp, Annual, QDate(2023, 11, 1), 3, false);
    const int newest = addLeave(SergeantEmp, Sick, QDate(2023, 12, 1), 3, false);
    addLeave(OfficerEmp, Sick, QDate(2023, 10, 1), 3, false);
    leaveWindow->show();
    // Nothing is read before the operator searches.
    QVERIFY(!leave().isOpen());
    QCOMPARE(leave().recordCount(), 0);
    leaveWindow->Edit1()->setText(text);
    QCOMPARE(leave().recordCount(), leaves);
    if (text == QLatin1String("5"))
        QCOMPARE(leave().asInt("VacID"), newest);
    // The grid view lists the same leave, read when it shows.
    tk::Dataset &list = dataset(leaveWindow, "LeaveList");
    // The grid's list is read only when the grid view is shown, not by the search itself.
    QVERIFY(!list.isOpen());
    leaveWindow->ViewBtnClick();
    QCOMPARE(list.recordCount(), listed);
    QCOMPARE(recordtest::child<tk::DbGrid>(leaveWindow, "LeaveGrid")->model()->rowCount(), listed);
    // A search while the grid shows lists at once.
    leaveWindow->Edit1()->setText(QStringLiteral("*"));
    QCOMPARE(list.recordCount(), 3);
}

void tst_LeaveWindow::searchIgnoredWhileEntering()
{
    signIn(true);
    addLeave(SergeantEmp, Annual, QDate(2023, 11, 1), 3, false);
    addLeave(OfficerEmp, Annual, QDate(2023, 11, 1), 3, false);
    openWindow(QString::number(SergeantEmp));
    leaveWindow->newLeave();
    // The search is ignored while the dialog is in Insert, so the window still holds the
    // sergeant's one leave.
    leaveWindow->Edit1()->setText(QStringLiteral("*"));
    QCOMPARE(entry().state(), tk::Dataset::State::Insert);
    QCOMPARE(leave().recordCount(), 1);        // still the sergeant's
    // A double click lists every leave once nothing is being entered.
    leaveDialog->cancel();
    leaveWindow->Edit1()->clear();
    // A double click on the emptied box fills in "*" and lists both leaves.
    QTest::mouseDClick(leaveWindow->Edit1(), Qt::LeftButton);
    QCOMPARE(leaveWindow->Edit1()->text(), QStringLiteral("*"));
    QCOMPARE(leave().recordCount(), 2);
}

void tst_LeaveWindow::commandsFollowTheLeave()
{
    signIn(false);
    // 30 Dec plus 5 days minus one ends 3 Jan, the day before kToday.
    const int sergeants = addLeave(SergeantEmp, Annual, QDate(2023, 12, 30), 5, true);   // to 3 Jan
    // 31 Dec plus 5 days minus one ends 4 Jan, which is kToday.
    const int officers = addLeave(OfficerEmp, Annual, QDate(2023, 12, 31), 5, false);    // to 4 Jan
    // The retired employee's leave is approved and already marked back at work.
    const int retired = addLeave(RetiredEmp, Annual, QDate(2023, 12, 1), 5, true, true);
    openWindow(QStringLiteral("*"));

    QVERIFY(leave().locate("VacID", sergeants));
    QVERIFY(recordtest::child<QWidget>(leaveWindow, "SubstitutesPanel")->isVisible());
    // Enabled even for the ordinary user signed in here.
    QVERIFY(recordtest::child<QAction>(leaveWindow, "DeleteSubstituteAction")->isEnabled());             // for any user
    QVERIFY(recordtest::child<QAction>(leaveWindow, "RecordReturnAction")->isEnabled());        // approved
    QVERIFY(recordtest::child<QPushButton>(leaveWindow, "ReturnBtn")->isEnabled());
    // Enabled because the last day, 3 Jan, is before today and the employee is not back.
    QVERIFY(recordtest::child<QAction>(leaveWindow, "AbsenceAfterLeaveAction")->isEnabled());        // over yesterday, not back
    QVERIFY(recordtest::child<QAction>(leaveWindow, "MenFormAction")->isVisible());
    // The men's form is shown for a sergeant's leave but disabled here.
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "MenFormAction")->isEnabled());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "OfficersFormAction")->isVisible());
    QVERIFY(recordtest::child<QPushButton>(leaveWindow, "NewAbsenceBtn")->isVisibleTo(leaveWindow));

    QVERIFY(leave().locate("VacID", officers));
    QVERIFY(!recordtest::child<QWidget>(leaveWindow, "SubstitutesPanel")->isVisible());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "DeleteSubstituteAction")->isEnabled());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "RecordReturnAction")->isEnabled());
    // Disabled because the last day is today, not before it.
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "AbsenceAfterLeaveAction")->isEnabled());       // its last day is today
    QVERIFY(recordtest::child<QAction>(leaveWindow, "OfficersFormAction")->isVisible());
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "MenFormAction")->isVisible());

    QVERIFY(leave().locate("VacID", retired));
    QVERIFY(!recordtest::child<QPushButton>(leaveWindow, "NewAbsenceBtn")->isVisibleTo(leaveWindow));
    // Disabled because IsBack is set; NewAbsenceBtn is hidden for a retired employee.
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "AbsenceAfterLeaveAction")->isEnabled());       // back at work

    // The view toggle swaps the record and the grid.
    QVERIFY(leaveWindow->recordViewShown());
    leaveWindow->ViewBtnClick();
    QVERIFY(!leaveWindow->recordViewShown());
    QVERIFY(recordtest::child<tk::DbGrid>(leaveWindow, "LeaveGrid")->isVisible());
    leaveWindow->ViewBtnClick();
    QVERIFY(leaveWindow->recordViewShown());
}

// QTEST_MAIN creates the QApplication the widgets need, then runs every test slot.
QTEST_MAIN(tst_LeaveWindow)
#include "tst_leavewindow.moc"
