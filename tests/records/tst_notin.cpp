/*
 * Drives the program's absence windows against a fresh database for each test: the dialog that
 * records a new or edited absence, the window that lists and approves absences, and the return
 * window that records an employee coming back. init seeds two ranks, one manager title and four
 * employees. It then builds the three windows into their global pointers and wires the employee
 * window's NotIn command to the dialog; cleanup deletes them and drops the database. Rows are
 * inserted directly through addAbsence, and results are read back from the table with column and
 * empCase rather than through the windows. Message boxes and the date window are answered by
 * responders that each test sets.
 */
#include "RecordTestKit.h"
#include "data/DateTexts.h"
#include "data/DateU.h"
#include "data/OptionsU.h"
#include "records/AddBackU2.h"
#include "records/AddNotInU.h"
#include "records/EmployeeWindow.h"
#include "records/NotInU.h"
#include "shell/MainU.h"
#include "toolkit/ActionList.h"
#include "toolkit/DatasetModel.h"
#include "toolkit/DbControls.h"

#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// RangeID values the employee rows use; the code relies on the two range rows inserted in init
// receiving ids 1 and 2 in insert order, an officer rank first.
enum { Officer = 1, Sergeant = 2 };
// The absent employee, two serving officers and one more employee.
enum { Emp = 40, Off1 = 201, Off2 = 202, Other = 50 };
// Thursday.
const QDate kToday(2024, 1, 4);
// The reason text a new absence is expected to carry in Why; it is compared exactly, so its
// doubled spaces count.
const QString kSentence = QStringLiteral("تغيب المذكور أدناه  من مرتب قسم المرور عن عمله  بدون عذر أو إذن رسمي ");

} // namespace

// The employee window of these tests (the program keeps its own).
static EmployeeWindow *s_employees = nullptr;

// Private helpers insert rows and read the table directly; the members hold the per-test fixture,
// the date window and what the last date-window answer saw on arrival.
class tst_NotIn : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs every test function once per engine row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newAbsenceFromEmployeeWindow();
    void dayCount_data();
    void dayCount();
    void cancelledNewAbsenceLeavesNothing();
    void eachOpeningGoesBackWhereItCameFrom();
    void absenceWindowCountsToToday();
    void approveWithChosenDateAndRelease();
    void editFromAbsenceWindowComesBack();
    void editWithNothingListedDoesNothing();
    void deleteAsks();
    void returnRecordedApprovedDeleted();
    void returnFromMainWindow();
    void searchBox_data();
    void searchBox();
    void gridShowsNamesBesideNumbers();

    void grabWindows();

private:
    // Stored Days is taken as given, not counted, so tests can see whether a window recounts it.
    int addAbsence(int emp, const QDate &from, const QVariant &to, bool approved, int days = 1);
    QVariant column(int notInId, const QString &name);
    int empCase(int emp);
    // The date window answered with `day` (an invalid day: cancelled).
    void answerDateWindow(const QDate &day);
    void showAbsenceWindow(const QString &search);
    // The one absence dataset shared by the dialog, the absence window and the return window;
    // tests move and inspect it directly.
    tk::Dataset &absence() { return m_db->form().NotInTb(); }
    TNotInFields *dialogFields() { return AddNotInForm->Fields(); }

    // Owns the database and the program's form for one test; reset last in cleanup, after the
    // windows that use it are deleted.
    std::unique_ptr<recordtest::ProgramFixture> m_db;
    // Installed as the global DateForm so the approval action has a date window to show.
    std::unique_ptr<TDateForm> m_dates;
    // Date the calendar held when the responder received the dialog, before any answer changed it.
    QDate m_dateWindowStart;
    QString m_dateWindowCaption;
};

void tst_NotIn::init()
{
    // A new fixture per test, so no row or dataset state carries over between tests.
    m_db = std::make_unique<recordtest::ProgramFixture>();
    QVERIFY(m_db->open(kToday, true));
    // The date window must exist before any approval runs, since it is reached through the global
    // DateForm.
    m_dates = std::make_unique<TDateForm>();
    DateForm = m_dates.get();
    // Absences are every signed-in user's.
    m_db->main().LogIn(false, QStringLiteral("clerk"));

    // Range rows take ids 1 and 2 in this order, matching Officer and Sergeant.
    QVERIFY(m_db->exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 1)"),
                       {QStringLiteral("نقيب")}));
    QVERIFY(m_db->exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 0)"),
                       {QStringLiteral("رقيب")}));
    // The only manager title, id 1, used later as MPosID and MPosIDBack.
    QVERIFY(m_db->exec(QStringLiteral("insert into mpos (ManagerPos) values (?)"), {QStringLiteral("مدير المرور")}));
    const QString employee = QStringLiteral("insert into employee (ID, EName, RangeID, Retire) values (?, ?, ?, 0)");
    // Emp and both officers hold the officer rank while Other does not, so once Emp is left out
    // the approver list holds exactly Off1 and Off2.
    QVERIFY(m_db->exec(employee, {Emp, QStringLiteral("فهد ناصر"), Officer}));
    QVERIFY(m_db->exec(employee, {Off1, QStringLiteral("سعد علي"), Officer}));
    QVERIFY(m_db->exec(employee, {Off2, QStringLiteral("خالد سالم"), Officer}));
    QVERIFY(m_db->exec(employee, {Other, QStringLiteral("علي حمد"), Sergeant}));
    // Re-read the datasets the windows bind to, because the rows went in behind them.
    for (tk::Dataset *ds : {&m_db->form().EmpTB(), &m_db->form().MPosTB(), &absence()})
        QVERIFY(ds->refresh());

    // Windows are built after the rows so their lookups see the employees; cleanup deletes them in
    // reverse order.
    s_employees = new EmployeeWindow(m_db->form(), m_db->form().session());
    NotInForm = new TNotInForm;
    AddNotInForm = new TAddNotInForm;
    AddBackNotInForm = new TAddBackNotInForm;
    // As the program hands it over: the employee window makes way for the dialog.
    s_employees->setCommand(QStringLiteral("NotIn"), [](int id) {
        // The employee window is passed as the place to go back to; it hides only if the dialog
        // actually opened.
        AddNotInForm->NewNotIn(id, s_employees);
        if (AddNotInForm->isVisible())
            s_employees->hide();
    });
    // Empty the message log so lastText and log reflect only this test.
    tk::msg::clearLog();
}

void tst_NotIn::cleanup()
{
    // Drop the dialog responder, whose lambda captures this test object and its chosen day.
    tk::msg::setDialogResponder({});
    // Deleted in reverse order of creation; deleting a null pointer does nothing, so an init that
    // stopped early still cleans up.
    for (QWidget *w : std::initializer_list<QWidget *>{AddBackNotInForm, AddNotInForm, NotInForm, s_employees})
        delete w;
    // Null the globals so the next init starts from nothing and no stale window is reached.
    AddBackNotInForm = nullptr;
    AddNotInForm = nullptr;
    NotInForm = nullptr;
    s_employees = nullptr;
    // DateForm is nulled before the date window it points to is destroyed; the database goes last
    // because the windows used it.
    DateForm = nullptr;
    m_dates.reset();
    m_db.reset();
}

// Inserts an absence directly, bypassing the dialog: order date and from date are both from, and
// an approval also sets ApprovalDate to from. The id returned is the highest NotInID, which
// assumes ids grow with each insert. Example: addAbsence(Emp, d, QVariant(), true, 1) gives an
// open, approved absence whose stored Days stays 1 until a window recounts it.
int tst_NotIn::addAbsence(int emp, const QDate &from, const QVariant &to, bool approved, int days)
{
    m_db->exec(QStringLiteral("insert into notin (EmpID, NotInOrderDate, FromDate, ToDate, Days, IsApproval, "
                              "ApprovalDate, Why) values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {emp, from, from, to, days, approved ? 1 : 0, approved ? QVariant(from) : QVariant(), kSentence});
    // Reopen so the dataset holds the new row; otherwise the windows would list the old contents.
    absence().close();
    absence().open();
    return m_db->scalar(QStringLiteral("select max(NotInID) from notin")).toInt();
}

// Reads one column of one absence straight from the table, so checks see what was stored rather
// than pending edits; name is pasted into the query text, so it must be a plain column name.
QVariant tst_NotIn::column(int notInId, const QString &name)
{
    return m_db->scalar(QStringLiteral("select %1 from notin where NotInID=?").arg(name), {notInId});
}

// Recomputes presence first and returns -1 if that fails, then reads the employee's EmpCase; the
// tests expect 1 for present and 3 for an approved absence that is still open.
int tst_NotIn::empCase(int emp)
{
    if (!m_db->form().UpdatePresence())
        return -1;
    return m_db->scalar(QStringLiteral("select EmpCase from employee where ID=?"), {emp}).toInt();
}

// Sets the responder for the next modal dialog: it records the calendar's starting date and the
// window title, then rejects for an invalid day or selects day and accepts. The dialog must hold a
// QCalendarWidget named cld. The responder stays in place until replaced or cleared in cleanup.
void tst_NotIn::answerDateWindow(const QDate &day)
{
    tk::msg::setDialogResponder([this, day](QDialog *dialog) {
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("cld"));
        // Read before the selection changes, so it shows where the date window started.
        m_dateWindowStart = calendar->selectedDate();
        m_dateWindowCaption = dialog->windowTitle();
        if (!day.isValid())
            return int(QDialog::Rejected);
        calendar->setSelectedDate(day);
        return int(QDialog::Accepted);
    });
}

// Shows the window before typing the search, as a user would; the search text decides which
// absences are listed (see searchBox).
void tst_NotIn::showAbsenceWindow(const QString &search)
{
    NotInForm->show();
    NotInForm->Edit1()->setText(search);
}

// ---- the absence dialog -----------------------------------------------------------

void tst_NotIn::newAbsenceFromEmployeeWindow()
{
    // Browsing and searching by number make Emp the current employee, whom newAbsence hands to the
    // NotIn command set in init.
    s_employees->browse();
    s_employees->searchBox()->setText(QString::number(Emp));
    s_employees->newAbsence();

    // The command hid the employee window because the dialog opened.
    QVERIFY(!s_employees->isVisible());
    QVERIFY(AddNotInForm->isVisible());
    // The dialog starts an insert on the shared dataset with today in all three dates and the
    // fixed reason sentence.
    QCOMPARE(absence().state(), tk::Dataset::State::Insert);
    QCOMPARE(absence().asInt(QStringLiteral("EmpID")), int(Emp));
    for (const char *field : {"NotInOrderDate", "FromDate", "ToDate"})
        QCOMPARE(absence().asDate(QString::fromLatin1(field)), kToday);
    QCOMPARE(absence().asString(QStringLiteral("Why")), kSentence);
    // From and to are both today, counted inclusively: 1.
    QCOMPARE(dialogFields()->DaysED()->text(), QStringLiteral("1"));
    QVERIFY(!dialogFields()->IsApprovalChk()->isChecked());
    QVERIFY(dialogFields()->ToDateED()->isVisible());
    QVERIFY(!dialogFields()->ToDateLB()->isVisible());
    QCOMPARE(dialogFields()->EmpNameCombo()->currentText(), QStringLiteral("فهد ناصر"));
    QVERIFY(!dialogFields()->EmpIdCombo()->isEnabled());
    QCOMPARE(dialogFields()->HDateLB()->text(), HijriDateText(kToday));
    // Nobody answers for his own absence.
    QCOMPARE(recordtest::offered(dialogFields()->AppIdCombo()),
             (QStringList{QString::number(Off1), QString::number(Off2)}));

    // "X": still absent, counted to today.
    absence().setValue(QStringLiteral("FromDate"), kToday.addDays(-10));
    // Clearing the to date marks the absence open: the date editor gives way to a label, and days
    // count from ten days back through today inclusive, 10 + 1 = 11.
    dialogFields()->ClearToDateBtn()->click();
    QVERIFY(absence().isNull(QStringLiteral("ToDate")));
    QVERIFY(!dialogFields()->ToDateED()->isVisible());
    QVERIFY(dialogFields()->ToDateLB()->isVisible());
    // This label text has extra spaces that the absence window's label lacks; both are compared
    // exactly.
    QCOMPARE(dialogFields()->ToDateLB()->text(), QStringLiteral("اليوم الحالي /     مازال غائباً"));
    QCOMPARE(dialogFields()->DaysED()->text(), QStringLiteral("11"));
    absence().setValue(QStringLiteral("ApprovalEmpID"), Off1);

    // Storing writes the row, closes the dialog and brings back the window it was opened from.
    AddNotInForm->storeButton()->click();
    QVERIFY(!AddNotInForm->isVisible());
    QVERIFY(s_employees->isVisible());
    const int stored = m_db->scalar(QStringLiteral("select max(NotInID) from notin")).toInt();
    QCOMPARE(column(stored, QStringLiteral("EmpID")).toInt(), int(Emp));
    QCOMPARE(column(stored, QStringLiteral("Days")).toInt(), 11);
    // An open absence is stored with a null ToDate, and Days keeps the count made at entry.
    QVERIFY(column(stored, QStringLiteral("ToDate")).isNull());
    QCOMPARE(column(stored, QStringLiteral("IsApproval")).toInt(), 0);
    QCOMPARE(column(stored, QStringLiteral("ApprovalEmpID")).toInt(), int(Off1));
    QCOMPARE(absence().state(), tk::Dataset::State::Browse);
    // Recorded but not approved: still present.
    QCOMPARE(empCase(Emp), 1);
}

// Counts include both ends and ignore which date is earlier: a three-day span gives 3 in either
// order, a single day 1, and an open absence counts from its start through kToday.
void tst_NotIn::dayCount_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");          // invalid: still absent
    QTest::addColumn<int>("days");

    QTest::newRow("10 to 12") << QDate(2023, 12, 10) << QDate(2023, 12, 12) << 3;
    QTest::newRow("12 to 10") << QDate(2023, 12, 12) << QDate(2023, 12, 10) << 3;
    QTest::newRow("one day") << QDate(2023, 12, 10) << QDate(2023, 12, 10) << 1;
    QTest::newRow("open since today") << kToday << QDate() << 1;
    QTest::newRow("open since ten days") << kToday.addDays(-10) << QDate() << 11;
}

void tst_NotIn::dayCount()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, days);
    // Opened with nowhere to go back to; setting the fields directly must update both the Days
    // text and the Days field.
    AddNotInForm->NewNotIn(Emp, nullptr);
    absence().setValue(QStringLiteral("FromDate"), from);
    absence().setValue(QStringLiteral("ToDate"), to.isValid() ? QVariant(to) : QVariant());
    QCOMPARE(dialogFields()->DaysED()->text(), QString::number(days));
    // The label replaces the date editor exactly when the to date is null.
    QCOMPARE(dialogFields()->ToDateLB()->isVisible(), !to.isValid());
    QCOMPARE(absence().asInt(QStringLiteral("Days")), days);
}

void tst_NotIn::cancelledNewAbsenceLeavesNothing()
{
    AddNotInForm->NewNotIn(Emp, s_employees);
    // Cancel ends the insert, returns to the employee window and leaves the table empty.
    AddNotInForm->cancelButton()->click();
    QVERIFY(!AddNotInForm->isVisible());
    QVERIFY(s_employees->isVisible());
    QCOMPARE(absence().state(), tk::Dataset::State::Browse);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
    // Neither does closing the dialog by its frame.
    AddNotInForm->NewNotIn(Emp, s_employees);
    // Closing by the frame must discard the pending insert the same way.
    AddNotInForm->close();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
}

// Where a window goes back to depends on how it was opened this time, not
// on an earlier opening.
void tst_NotIn::eachOpeningGoesBackWhereItCameFrom()
{
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    s_employees->browse();
    s_employees->searchBox()->setText(QString::number(Emp));
    s_employees->newAbsence();
    QVERIFY(!s_employees->isVisible());
    // Opened from the employee window, the dialog returns there.
    AddNotInForm->cancel();
    QVERIFY(s_employees->isVisible());
    s_employees->close();

    // The absence window from the main window goes back nowhere.
    NotInForm->showMaximizedFront();
    NotInForm->close();
    QVERIFY(!s_employees->isVisible());

    // Its dialog goes back to it.
    NotInForm->showMaximizedFront();
    // "*" lists every absence so locate can find id.
    NotInForm->Edit1()->setText(QStringLiteral("*"));
    QVERIFY(absence().locate(QStringLiteral("NotInID"), id));
    NotInForm->EditNotInExecute();
    QVERIFY(AddNotInForm->isVisible());
    AddNotInForm->cancel();
    QVERIFY(NotInForm->isVisible());
    NotInForm->close();
    QVERIFY(!s_employees->isVisible());

    // A new absence from nowhere in particular goes back nowhere.
    AddNotInForm->NewNotIn(Emp, nullptr);
    AddNotInForm->cancel();
    QVERIFY(!s_employees->isVisible() && !NotInForm->isVisible());
}

// ---- the absence window -----------------------------------------------------------

void tst_NotIn::absenceWindowCountsToToday()
{
    // Stored Days is 1 on purpose: on show the window must recount this open absence as 4, three
    // days back through today.
    const int open = addAbsence(Emp, kToday.addDays(-3), QVariant(), true, 1);   // counted when stored
    const int closed = addAbsence(Other, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    TNotInFields *panel = NotInForm->NIPanel();
    // Before show, neither to-date widget is visible inside the panel.
    QVERIFY(!panel->ToDateED()->isVisibleTo(panel) && !panel->ToDateLB()->isVisibleTo(panel));

    NotInForm->show();
    // On show the open absence is current, and its new count sits in the record in edit state
    // without being written: the table still holds 1.
    QCOMPARE(absence().asInt(QStringLiteral("NotInID")), open);
    QCOMPARE(absence().asInt(QStringLiteral("Days")), 4);
    QVERIFY(absence().isEditing());                  // brought up to date, not stored
    QCOMPARE(column(open, QStringLiteral("Days")).toInt(), 1);
    QVERIFY(panel->ToDateLB()->isVisible());
    QVERIFY(!panel->ToDateED()->isVisible());
    QCOMPARE(panel->ToDateLB()->text(), QStringLiteral("اليوم الحالي / مازال غائباً"));
    // The words stand apart from "إلى" at their right.
    const QLabel *to = nullptr;
    for (const QLabel *l : panel->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("إلى"))
            to = l;
    QVERIFY(to);
    const QRect words = panel->ToDateLB()->geometry();
    // QRect::right is left + width - 1, so subtracting one more gives the gap in pixels; the
    // failure message prints that gap.
    QVERIFY2(to->geometry().left() - words.right() - 1 >= 4,
             qPrintable(QString::number(to->geometry().left() - words.right() - 1)));
    // DayLB1 names the weekday of the from date; DayLb2 stays empty because there is no to date.
    QCOMPARE(panel->DayLB1()->text(), ArabicDayName(kToday.addDays(-3)));
    QVERIFY(panel->DayLb2()->text().isEmpty());
    QCOMPARE(panel->DaysED()->text(), QStringLiteral("4"));
    QCOMPARE(panel->HDateLB()->text(), HijriDateText(kToday.addDays(-3)));
    // The panel is disabled and only displays the current absence.
    QVERIFY(!panel->isEnabled());

    // While the count is pending the search box does nothing.
    NotInForm->Edit1()->setText(QString::number(Other));
    QCOMPARE(absence().asInt(QStringLiteral("NotInID")), open);

    // Moving on: the labels follow the absence on show.
    absence().cancel();
    QVERIFY(absence().locate(QStringLiteral("NotInID"), closed));
    QVERIFY(panel->ToDateED()->isVisible());
    QVERIFY(!panel->ToDateLB()->isVisible());
    QCOMPARE(panel->DayLb2()->text(), ArabicDayName(QDate(2023, 12, 12)));

    // The view toggle swaps the panel for the grid of every absence.
    NotInForm->SpeedButton10()->click();
    QVERIFY(NotInForm->NISGrid()->isVisible());
    QVERIFY(!panel->isVisible());
    // Both inserted absences are listed.
    QCOMPARE(NotInForm->NISGrid()->model()->rowCount(), 2);
    NotInForm->SpeedButton10()->click();
    QVERIFY(panel->isVisible());
}

void tst_NotIn::approveWithChosenDateAndRelease()
{
    // Days is stored as 3, already the count from two days back through today, and the dataset is
    // expected not to be editing after show.
    const int id = addAbsence(Emp, kToday.addDays(-2), QVariant(), false, 3);
    showAbsenceWindow(QString::number(Emp));
    QVERIFY(!absence().isEditing());
    // Not approved, so the employee is present.
    QCOMPARE(empCase(Emp), 1);

    // Cancelling the date window approves nothing.
    answerDateWindow(QDate());
    NotInForm->AppNotInActionExecute();
    QCOMPARE(m_dateWindowStart, kToday);             // no stored date: today
    QCOMPARE(m_dateWindowCaption, QStringLiteral("تاريخ التغيب"));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(!absence().isEditing());

    const QDate chosen = kToday.addDays(-1);
    answerDateWindow(chosen);
    // Running the action through the action list also approves, and execute reports true.
    QVERIFY(NotInForm->Actions()->execute(NotInForm->AppNotInAction()));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 1);
    QCOMPARE(column(id, QStringLiteral("ApprovalDate")).toDate(), chosen);
    QVERIFY(NotInForm->NIPanel()->IsApprovalChk()->isChecked());
    QCOMPARE(empCase(Emp), 3);                       // approved and still open

    // Releasing asks nothing and empties the date.
    tk::msg::clearLog();
    // A second run on an approved absence releases it without showing the date window.
    NotInForm->AppNotInActionExecute();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(column(id, QStringLiteral("ApprovalDate")).isNull());
    QCOMPARE(empCase(Emp), 1);

    // A stored approval date is where the date window starts; an absence
    // that ended yesterday no longer counts.
    QVERIFY(m_db->exec(QStringLiteral("update notin set ApprovalDate=?, ToDate=? where NotInID=?"),
                       {kToday.addDays(-5), kToday.addDays(-1), id}));
    QVERIFY(absence().refresh());
    // No new responder is set: the earlier one still answers with chosen, so the approval goes
    // through.
    NotInForm->AppNotInActionExecute();
    QCOMPARE(m_dateWindowStart, kToday.addDays(-5));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 1);
    // Approved but already ended, so the employee counts as present again.
    QCOMPARE(empCase(Emp), 1);
}

void tst_NotIn::editFromAbsenceWindowComesBack()
{
    // A row for Other, so searching Emp lists two and the unfiltered list holds three.
    addAbsence(Other, QDate(2023, 12, 1), QDate(2023, 12, 1), false);
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    const int approved = addAbsence(Emp, QDate(2023, 12, 20), QDate(2023, 12, 20), true);
    showAbsenceWindow(QString::number(Emp));

    // An approved absence is not opened for editing.
    QVERIFY(absence().locate(QStringLiteral("NotInID"), approved));
    // The action still runs, but it refuses with a message and the dialog stays closed.
    QVERIFY(NotInForm->Actions()->execute(NotInForm->EditNotIn()));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تعديل التغيب المعتمد"));
    QVERIFY(!AddNotInForm->isVisible());

    QVERIFY(absence().locate(QStringLiteral("NotInID"), id));
    QVERIFY(NotInForm->Actions()->execute(NotInForm->EditNotIn()));   // F7
    // The dialog takes over from the window, with the dataset narrowed to the one record being
    // edited.
    QVERIFY(!NotInForm->isVisible());
    QVERIFY(AddNotInForm->isVisible());
    QCOMPARE(absence().state(), tk::Dataset::State::Edit);
    QCOMPARE(absence().recordCount(), 1);
    QCOMPARE(dialogFields()->DaysED()->text(), QStringLiteral("3"));
    // The absence window, reached again from the main window, does not
    // approve what the dialog holds.
    NotInForm->AppNotInActionExecute();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تغيير اعتماد التغيب أثناء إدخاله أو تعديله، "
                                                 "قم بتخزينه أو تجاهله أولاً"));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);

    absence().setValue(QStringLiteral("Note"), QStringLiteral("بلاغ"));
    // Moving the end two days later makes the span five days inclusive, counted again on store.
    absence().setValue(QStringLiteral("ToDate"), QDate(2023, 12, 14));
    AddNotInForm->storeButton()->click();
    QVERIFY(!AddNotInForm->isVisible());
    // After store the absence window is back, unfiltered with all three rows, and still on the
    // edited absence.
    QVERIFY(NotInForm->isVisible());
    QCOMPARE(absence().asInt(QStringLiteral("NotInID")), id);
    QVERIFY(!absence().filtered());
    QCOMPARE(absence().recordCount(), 3);
    QCOMPARE(column(id, QStringLiteral("Note")).toString(), QStringLiteral("بلاغ"));
    QCOMPARE(column(id, QStringLiteral("Days")).toInt(), 5);
    QCOMPARE(NotInForm->NIPanel()->DayLb2()->text(), ArabicDayName(QDate(2023, 12, 14)));
}

void tst_NotIn::editWithNothingListedDoesNothing()
{
    addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    // Searching a number with no absences lists none.
    showAbsenceWindow(QString::number(Other));
    QCOMPARE(absence().recordCount(), 0);
    // Edit, approve, return and delete with no current record must each do nothing: no dialog, no
    // edit, no row removed.
    for (QAction *action : {NotInForm->EditNotIn(), NotInForm->AppNotInAction()})
        NotInForm->Actions()->execute(action);
    NotInForm->SpeedButton3()->click();
    NotInForm->SpeedButton4()->click();
    QVERIFY(NotInForm->isVisible());
    QVERIFY(!AddNotInForm->isVisible() && !AddBackNotInForm->isVisible());
    QVERIFY(!absence().isEditing());
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 1);
}

void tst_NotIn::deleteAsks()
{
    // The row is approved and then marked returned, to show that neither stops deletion.
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), true, 3);
    QVERIFY(m_db->exec(QStringLiteral("update notin set IsBack=1 where NotInID=?"), {id}));
    showAbsenceWindow(QStringLiteral("*"));
    // The first answer is no: the question is shown and the row stays.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    NotInForm->SpeedButton4()->click();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنلك تريد حذف التغيب"));
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 1);
    // Approved and returned, it goes all the same.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    NotInForm->SpeedButton4()->click();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
    QCOMPARE(absence().recordCount(), 0);
}

// ---- the return window ------------------------------------------------------------

void tst_NotIn::returnRecordedApprovedDeleted()
{
    // Not approved and ended yesterday; the return window still opens for it.
    const int id = addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), false, 4);   // not approved
    QList<int> printed;
    // Collects print requests instead of printing, so the id printed can be checked.
    AddBackNotInForm->setPrintNotInBack([&printed](int n) { printed << n; });
    showAbsenceWindow(QString::number(Emp));
    // SpeedButton3 opens the return window over the absence window, which stays visible, and
    // starts an edit with today as the return order date.
    NotInForm->SpeedButton3()->click();
    QVERIFY(AddBackNotInForm->isVisible());
    QVERIFY(NotInForm->isVisible());
    QCOMPARE(AddBackNotInForm->windowTitle(), QStringLiteral("إضافة مباشرة تغيب"));
    QVERIFY(absence().isEditing());
    QCOMPARE(absence().asDate(QStringLiteral("BackOrderDate")), kToday);
    QCOMPARE(AddBackNotInForm->EmpNameCombo()->currentText(), QStringLiteral("فهد ناصر"));
    // The absent employee is not offered as approver of his own return.
    QVERIFY(!recordtest::offered(AddBackNotInForm->AppIdCombo()).contains(QString::number(Emp)));

    absence().setValue(QStringLiteral("BackDate"), kToday);
    absence().setValue(QStringLiteral("BackApprovalEmpID"), Off2);
    absence().setValue(QStringLiteral("MPosIDBack"), 1);
    absence().setValue(QStringLiteral("BackNote"), QStringLiteral("باشر"));
    QCOMPARE(AddBackNotInForm->DayLB()->text(), ArabicDayName(kToday));

    // F4 is the main window's here: only the button prints, after storing.
    QVERIFY(!AddBackNotInForm->Actions()->actionForKey(QKeySequence(Qt::Key_F4)));
    // The button stores first and then prints the current absence once; the stored note shows the
    // store happened.
    AddBackNotInForm->PrintBtn()->click();
    QCOMPARE(printed, QList<int>{id});
    QCOMPARE(column(id, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر"));

    AddBackNotInForm->AppActionExecute();            // F5: returned
    // Approving the return sets IsBack and dates it today.
    QCOMPARE(column(id, QStringLiteral("IsBack")).toInt(), 1);
    QCOMPARE(column(id, QStringLiteral("BackApprovDate")).toDate(), kToday);

    // Deleting the return closes the window and clears the flag, order date, approval date,
    // approver and note, but keeps BackDate and MPosIDBack as entered.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    AddBackNotInForm->DelBackBtn()->click();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنك تريد الحذف"));
    QVERIFY(!AddBackNotInForm->isVisible());
    QCOMPARE(column(id, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(id, QStringLiteral("BackOrderDate")).isNull());
    QVERIFY(column(id, QStringLiteral("BackApprovDate")).isNull());
    QCOMPARE(column(id, QStringLiteral("BackApprovalEmpID")).toInt(), 0);
    QVERIFY(column(id, QStringLiteral("BackNote")).toString().isEmpty());
    QCOMPARE(column(id, QStringLiteral("BackDate")).toDate(), kToday);
    QCOMPARE(column(id, QStringLiteral("MPosIDBack")).toInt(), 1);
}

void tst_NotIn::returnFromMainWindow()
{
    // Approved and ended yesterday.
    const int id = addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), true, 4);
    // Closed first, to show that the return window reopens the dataset itself.
    absence().close();
    // Opened from the main window, it leaves BackOrderDate null, and the back button closes it
    // without storing one.
    AddBackNotInForm->ShowFromMain();
    QVERIFY(AddBackNotInForm->isVisible());
    QVERIFY(absence().isOpen());
    QCOMPARE(absence().asInt(QStringLiteral("NotInID")), id);
    QVERIFY(absence().isNull(QStringLiteral("BackOrderDate")));   // not defaulted from here
    AddBackNotInForm->BackBtnClick();
    QVERIFY(!AddBackNotInForm->isVisible());
    QVERIFY(column(id, QStringLiteral("BackOrderDate")).isNull());
}

// Only "*" or a bare employee number lists anything. With Emp holding two of the three rows, "*"
// gives 3, Emp's number 2 and Other's 1. An empty box, an unknown number, text after the number or
// letters give 0.
void tst_NotIn::searchBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shown");

    QTest::newRow("*") << "*" << 3;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("number") << QString::number(Emp) << 2;
    QTest::newRow("other number") << QString::number(Other) << 1;
    QTest::newRow("no such") << "999" << 0;
    // Text after the number must not widen the match; it lists nothing.
    QTest::newRow("number and more") << QStringLiteral("%1 or 1=1").arg(Emp) << 0;
    QTest::newRow("letters") << "abc" << 0;
}

void tst_NotIn::searchBox()
{
    QFETCH(QString, text);
    QFETCH(int, shown);
    addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    addAbsence(Other, QDate(2023, 12, 11), QDate(2023, 12, 11), false);
    const int last = addAbsence(Emp, QDate(2023, 12, 20), QDate(2023, 12, 20), false);
    // The search box already holds "0" before the window is shown.
    QCOMPARE(NotInForm->Edit1()->text(), QStringLiteral("0"));
    showAbsenceWindow(text);
    QCOMPARE(absence().recordCount(), shown);
    // Among Emp's two absences, the one added last is current.
    if (text == QString::number(Emp))
        QCOMPARE(absence().asInt(QStringLiteral("NotInID")), last);   // the last one is current

    // The return window's search follows the same rule.
    NotInForm->Edit1()->setText(QStringLiteral("*"));
    AddBackNotInForm->Edit1()->setText(QStringLiteral("-"));
    AddBackNotInForm->Edit1()->setText(text);
    QCOMPARE(absence().recordCount(), shown);
}

// The grid names the employee, the approver and his title beside their
// numbers, and every heading can be read whole; a name changed elsewhere
// shows once the list is read again.
void tst_NotIn::gridShowsNamesBesideNumbers()
{
    // An approved open absence with an approver and title, so the grid has names to look up.
    const int id = addAbsence(Emp, kToday.addDays(-3), QVariant(), true);
    QVERIFY(m_db->exec(QStringLiteral("update notin set ApprovalEmpID=?, MPosID=1 where NotInID=?"), {Off1, id}));
    addAbsence(Other, kToday, kToday, false);
    showAbsenceWindow(QStringLiteral("*"));
    NotInForm->SpeedButton10()->click();
    tk::DbGrid *grid = NotInForm->NISGrid();
    QVERIFY(grid->isVisible());
    tk::DatasetModel *model = grid->datasetModel();
    // Reads a cell by column name through the model, whatever the column order.
    auto cell = [&](int row, const QString &column) {
        return model->data(model->index(row, model->columnOf(column))).toString();
    };
    const QStringList pairs{QStringLiteral("EmpID"), QStringLiteral("EmpName"), QStringLiteral("ApprovalEmpID"),
                            QStringLiteral("ApprovalName"), QStringLiteral("MPosID"), QStringLiteral("MPosName")};
    // In model order, each name column sits directly after its number column.
    for (int i = 0; i < pairs.size(); i += 2)
        QCOMPARE(model->columnOf(pairs[i + 1]), model->columnOf(pairs[i]) + 1);
    QVERIFY(absence().locate(QStringLiteral("NotInID"), id));
    // The dataset's record number serves as the model row.
    const int row = absence().recNo();
    QCOMPARE(cell(row, "EmpName"), QStringLiteral("فهد ناصر"));
    QCOMPARE(cell(row, "ApprovalName"), QStringLiteral("سعد علي"));
    QCOMPARE(cell(row, "MPosName"), QStringLiteral("مدير المرور"));
    QCOMPARE(grid->columnTitle(model->columnOf("EmpName")), QStringLiteral("الاسم"));
    QCOMPARE(grid->columnTitle(model->columnOf("ApprovalName")), QStringLiteral("اسم المعتمد"));
    QCOMPARE(grid->columnTitle(model->columnOf("MPosName")), QStringLiteral("منصب المعتمد"));
    QCOMPARE(grid->columnTitle(model->columnOf("MPosID")), QStringLiteral("م المنصب"));
    const QHeaderView *header = grid->horizontalHeader();
    // Every column but the last is at least as wide as its header asks, so no heading is cut.
    for (int c = 0; c + 1 < model->columnCount(); ++c)
        QVERIFY2(grid->columnWidth(c) >= header->sectionSizeHint(c), qPrintable(grid->columnTitle(c)));

    // The new name shows in the grid only after refresh reads the list again.
    QVERIFY(m_db->exec(QStringLiteral("update employee set EName=? where ID=?"), {QStringLiteral("فهد ناصر سالم"), Emp}));
    QVERIFY(absence().refresh());
    QVERIFY(absence().locate(QStringLiteral("NotInID"), id));
    QCOMPARE(cell(absence().recNo(), "EmpName"), QStringLiteral("فهد ناصر سالم"));
}

// Pictures of the three windows for looking at them (STAFFREC_GRAB_DIR).
void tst_NotIn::grabWindows()
{
    // Runs only when the directory is set and the engine is sqlite; otherwise it is skipped.
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    if (dir.isEmpty() || testdb::engine() != QLatin1String("sqlite"))
        QSKIP("set STAFFREC_GRAB_DIR to grab the windows");
    const int id = addAbsence(Emp, kToday.addDays(-3), QVariant(), true, 1);
    QVERIFY(m_db->exec(QStringLiteral("update notin set ApprovalEmpID=?, MPosID=1, Note=? where NotInID=?"),
                       {Off1, QStringLiteral("بلاغ من القسم"), id}));
    absence().refresh();
    showAbsenceWindow(QStringLiteral("*"));
    // Normal window state so the fixed size below applies.
    NotInForm->showNormal();
    NotInForm->resize(1800, 620);
    // Short waits let layout and painting settle before each grab.
    QTest::qWait(50);
    QVERIFY(NotInForm->grab().save(QDir(dir).filePath(QStringLiteral("notin.png"))));
    NotInForm->SpeedButton10()->click();
    QTest::qWait(50);
    QVERIFY(NotInForm->grab().save(QDir(dir).filePath(QStringLiteral("notin-grid.png"))));
    NotInForm->SpeedButton10()->click();
    // Cancel the recount that showing the open absence left pending.
    absence().cancel();

    NotInForm->Actions()->execute(NotInForm->EditNotIn());
    AddNotInForm->resize(1100, 560);
    QTest::qWait(50);
    QVERIFY(AddNotInForm->grab().save(QDir(dir).filePath(QStringLiteral("addnotin.png"))));
    AddNotInForm->cancelButton()->click();

    // The return window opens for the current absence.
    NotInForm->SpeedButton3()->click();
    AddBackNotInForm->resize(1100, 560);
    QTest::qWait(50);
    QVERIFY(AddBackNotInForm->grab().save(QDir(dir).filePath(QStringLiteral("addbacknotin.png"))));
}

// Builds the program entry point that runs every tst_NotIn test.
QTEST_MAIN(tst_NotIn)
#include "tst_notin.moc"
