/*
 * Tests the absence workflow across four windows. EmployeeWindow starts an absence, AbsenceDialog
 * enters or edits a notin row on a copy of its own, AbsenceWindow lists, approves and deletes
 * absences, and AbsenceReturnWindow records and approves the return. init opens the program with
 * today pinned to kToday and the options window present, signs in, and adds two ranks, one manager
 * post and four employees. It then links the windows with lambdas, so each dialog goes back to
 * whatever opened it and each stored row refreshes the list. The tests drive controls found by
 * object name and answer message boxes through tk::msg responders. They check the stored row
 * through column() and the resulting presence through empCase(). cleanup deletes the windows
 * before the fixture.
 */
#include "RecordTestKit.h"
#include "data/DateTexts.h"
#include "data/DateDialog.h"
#include "data/OptionsWindow.h"
#include "records/AbsenceDialog.h"
#include "records/AbsenceFields.h"
#include "records/AbsenceReturnWindow.h"
#include "records/AbsenceWindow.h"
#include "records/EmployeeWindow.h"
#include "shell/MainWindow.h"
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

// Taken as the RangeID of the first and second range rows that init inserts.
enum { Officer = 1, Sergeant = 2 };
// The absent employee, two serving officers and one more employee.
enum { Emp = 40, Off1 = 201, Off2 = 202, Other = 50 };
// Thursday.
const QDate kToday(2024, 1, 4);
// The text that new absences receive as Why. It must match the stored text exactly, spaces
// included.
const QString kSentence = QStringLiteral("تغيب المذكور أدناه  من مرتب قسم المرور عن عمله  بدون عذر أو إذن رسمي ");

// Unlike recordtest::child, this one returns nullptr when no child or several children match, so a
// test can check the result instead of aborting.
template <typename T = QWidget>
T *child(QObject *window, const char *name)
{
    const QList<T *> found = window->findChildren<T *>(QString::fromLatin1(name));
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

// The employee window of these tests (the program keeps its own).
static EmployeeWindow *s_employees = nullptr;

class tst_AbsenceWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newAbsenceFromEmployeeWindow();
    void dayCount_data();
    void dayCount();
    void cancelledNewAbsenceLeavesNothing();
    void closingAsksBeforeDroppingAChange();
    void eachOpeningGoesBackWhereItCameFrom();
    void absenceWindowCountsToToday();
    void approveWithChosenDateAndRelease();
    void editFromAbsenceWindowComesBack();
    void dialogKeepsItsCopyWhenTheWindowCloses();
    void editWithNothingListedDoesNothing();
    void deleteAsks();
    void returnRecordedApprovedDeleted();
    void returnFromMainWindow();
    void returnBeforeTheAbsenceRefused();
    void returnKeptWhileAnotherAbsenceIsStored();
    void hijriFollowsTheDateBoxes();
    void searchBox_data();
    void searchBox();
    void firstShowingReadsItsFirstPage();
    void gridShowsNamesBesideNumbers();

    void grabWindows();

private:
    // Returns the highest NotInID, taken as the new row's. `days` is stored as given and is not
    // computed, so an open absence can be stored with 1 and later be counted as 4.
    int addAbsence(int emp, const QDate &from, const QVariant &to, bool approved, int days = 1);
    QVariant column(int notInId, const QString &name);
    // Runs UpdatePresence first, so the value matches the notin rows as they stand. Returns -1
    // when that run fails.
    int empCase(int emp);
    // The date window answered with `day` (an invalid day: cancelled).
    void answerDateWindow(const QDate &day);
    // The text is set after showing, so the search applies once the window is open.
    void showAbsenceWindow(const QString &search);
    // A new absence as the employee window starts one: the employee window
    // steps aside and comes back when the dialog closes.
    void startAbsence(int emp);
    // The rows each window made for itself: the absence window's list, the
    // dialog's absence and the return window's.
    tk::Dataset &list() { return *child<tk::Dataset>(m_window.get(), "Absences"); }
    tk::Dataset &entry() { return *child<tk::Dataset>(m_dialog.get(), "Absence"); }
    tk::Dataset &returned() { return *child<tk::Dataset>(m_return.get(), "AbsenceReturn"); }
    AbsenceFields *panel() { return child<AbsenceFields>(m_window.get(), "RecordPanel"); }
    template <typename T>
    T *field(const char *name) { return child<T>(m_dialog.get(), name); }
    template <typename T>
    T *shown(const char *name) { return child<T>(panel(), name); }
    QToolButton *viewButton() { return child<QToolButton>(m_window.get(), "ViewBtn"); }
    QPushButton *button(const char *name) { return child<QPushButton>(m_window.get(), name); }
    // Actions are looked up by name in the window's ActionList, as F-key commands are.
    QAction *action(const char *name) { return m_window->Actions()->action(QString::fromLatin1(name)); }

    std::unique_ptr<recordtest::ProgramFixture> m_db;
    std::unique_ptr<AbsenceWindow> m_window;
    std::unique_ptr<AbsenceDialog> m_dialog;
    std::unique_ptr<AbsenceReturnWindow> m_return;
    // Set by the date-window responder: the date the calendar held when it opened, and the
    // window's caption.
    QDate m_dateWindowStart;
    QString m_dateWindowCaption;
};

void tst_AbsenceWindow::init()
{
    m_db = std::make_unique<recordtest::ProgramFixture>();
    // The options window is needed by setReason below, which reads the absence sentence from it.
    QVERIFY(m_db->open(kToday, true));
    // Absences are every signed-in user's.
    m_db->main().LogIn(false, QStringLiteral("clerk"));

    // Two ranks, inserted in an order that makes Officer 1 and Sergeant 2.
    QVERIFY(m_db->exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 1)"),
                       {QStringLiteral("نقيب")}));
    QVERIFY(m_db->exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 0)"),
                       {QStringLiteral("رقيب")}));
    // The only post, so it is MPosID 1 in the later tests.
    QVERIFY(m_db->exec(QStringLiteral("insert into mpos (ManagerPos) values (?)"), {QStringLiteral("مدير المرور")}));
    const QString employee = QStringLiteral("insert into employee (ID, EName, RangeID, Retire) values (?, ?, ?, 0)");
    QVERIFY(m_db->exec(employee, {Emp, QStringLiteral("فهد ناصر"), Officer}));
    QVERIFY(m_db->exec(employee, {Off1, QStringLiteral("سعد علي"), Officer}));
    QVERIFY(m_db->exec(employee, {Off2, QStringLiteral("خالد سالم"), Officer}));
    QVERIFY(m_db->exec(employee, {Other, QStringLiteral("علي حمد"), Sergeant}));
    // Refreshed so that lookups offer the new post.
    QVERIFY(m_db->form().MPosTB().refresh());

    // The windows tied together as the program ties them.
    s_employees = new EmployeeWindow(m_db->form(), m_db->form().session());
    // All three windows share the fixture's form.
    m_window = std::make_unique<AbsenceWindow>(m_db->form());
    m_dialog = std::make_unique<AbsenceDialog>(m_db->form());
    m_return = std::make_unique<AbsenceReturnWindow>(m_db->form());
    AbsenceWindow::Links links;
    // The dialog gets a callback that brings the absence window back to the front, maximized. The
    // window hides only when the dialog accepted the edit.
    links.editAbsence = [this](int id) {
        if (m_dialog->editAbsence(id, [this] { tk::showMaximizedFront(m_window.get()); }))
            m_window->hide();
    };
    // Lets the window ask whether the dialog holds an absence, so it can refuse to approve that
    // absence meanwhile.
    links.beingEdited = [this](int id) { return m_dialog->holds(id); };
    links.openReturn = [this](int id) { m_return->openAbsence(id); };
    m_window->setLinks(links);
    // After a store, the window lists every absence again and makes the stored one current.
    m_dialog->setStored([this](int id) { m_window->showEveryAbsenceOn(id); });
    // New absences take their Why from the options window.
    m_dialog->setReason([this] { return m_db->options().notInSentence(); });
    m_return->setStored([this](int id) { m_window->showStored(id); });
    // Routes the employee window's NotIn command to startAbsence, as the program does.
    s_employees->setCommand(QStringLiteral("NotIn"), [this](int id) { startAbsence(id); });
    // Each test starts with an empty message log, so tests can assert that nothing was asked.
    tk::msg::clearLog();
}

void tst_AbsenceWindow::cleanup()
{
    // Clears the date responder so it cannot answer in a later test.
    tk::msg::setDialogResponder({});
    m_return.reset();
    m_dialog.reset();
    m_window.reset();
    // The windows go before the fixture, as ProgramFixture requires.
    delete s_employees;
    s_employees = nullptr;
    m_db.reset();
}

void tst_AbsenceWindow::startAbsence(int emp)
{
    // Hides the employee window only if the dialog opened. The callback shows it again when the
    // dialog closes.
    if (m_dialog->newAbsence(emp, [] { tk::showMaximizedFront(s_employees); }))
        s_employees->hide();
}

int tst_AbsenceWindow::addAbsence(int emp, const QDate &from, const QVariant &to, bool approved, int days)
{
    // The order date and the start date are both `from`. An approved row also gets `from` as
    // ApprovalDate, and an unapproved one gets NULL.
    m_db->exec(QStringLiteral("insert into notin (EmpID, NotInOrderDate, FromDate, ToDate, Days, IsApproval, "
                              "ApprovalDate, Why) values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {emp, from, from, to, days, approved ? 1 : 0, approved ? QVariant(from) : QVariant(), kSentence});
    return m_db->scalar(QStringLiteral("select max(NotInID) from notin")).toInt();
}

QVariant tst_AbsenceWindow::column(int notInId, const QString &name)
{
    // `name` is a fixed column name from the tests.
    return m_db->scalar(QStringLiteral("select %1 from notin where NotInID=?").arg(name), {notInId});
}

int tst_AbsenceWindow::empCase(int emp)
{
    if (!m_db->form().UpdatePresence())
        return -1;
    return m_db->scalar(QStringLiteral("select EmpCase from employee where ID=?"), {emp}).toInt();
}

void tst_AbsenceWindow::answerDateWindow(const QDate &day)
{
    // Answers the next date window: it records the calendar's starting date and the caption, then
    // accepts with `day`, or rejects when `day` is invalid.
    tk::msg::setDialogResponder([this, day](QDialog *dialog) {
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("cld"));
        m_dateWindowStart = calendar->selectedDate();
        m_dateWindowCaption = dialog->windowTitle();
        // An invalid day rejects, as when the user cancels.
        if (!day.isValid())
            return int(QDialog::Rejected);
        calendar->setSelectedDate(day);
        return int(QDialog::Accepted);
    });
}

void tst_AbsenceWindow::showAbsenceWindow(const QString &search)
{
    m_window->show();
    m_window->Edit1()->setText(search);
}

// ---- the absence dialog -----------------------------------------------------------

void tst_AbsenceWindow::newAbsenceFromEmployeeWindow()
{
    // Same path as the user: browse, search for Emp, then start a new absence, which reaches the
    // dialog through the NotIn command.
    s_employees->browse();
    s_employees->searchBox()->setText(QString::number(Emp));
    s_employees->newAbsence();

    QVERIFY(!s_employees->isVisible());
    QVERIFY(m_dialog->isVisible());
    // A new row in Insert state, with all three dates defaulted to today.
    QCOMPARE(entry().state(), tk::Dataset::State::Insert);
    QCOMPARE(entry().asInt(QStringLiteral("EmpID")), int(Emp));
    for (const char *name : {"NotInOrderDate", "FromDate", "ToDate"})
        QCOMPARE(entry().asDate(QString::fromLatin1(name)), kToday);
    QCOMPARE(entry().asString(QStringLiteral("Why")), kSentence);
    // Today to today counts as one day.
    QCOMPARE(field<tk::DbEdit>("DaysED")->text(), QStringLiteral("1"));
    QVERIFY(!field<tk::DbCheckBox>("IsApprovalChk")->isChecked());
    QVERIFY(field<tk::DbEdit>("ToDateED")->isVisible());
    QVERIFY(!field<QLabel>("ToDateLB")->isVisible());
    QCOMPARE(field<tk::DbLookupCombo>("EmpNameCombo")->currentText(), QStringLiteral("فهد ناصر"));
    QVERIFY(!field<tk::DbLookupCombo>("EmpIdCombo")->isEnabled());
    // The Hijri label shows today's date.
    QCOMPARE(field<QLabel>("HDateLB")->text(), HijriDateText(kToday));
    // Nobody answers for his own absence.
    QCOMPARE(recordtest::offered(field<tk::DbLookupCombo>("AppIdCombo")),
             (QStringList{QString::number(Off1), QString::number(Off2)}));

    // "X": still absent, counted to today.
    entry().setValue(QStringLiteral("FromDate"), kToday.addDays(-10));
    // Clearing ToDate marks the absence as still open. The edit box gives way to the label.
    field<QToolButton>("ClearToDateBtn")->click();
    QVERIFY(entry().isNull(QStringLiteral("ToDate")));
    QVERIFY(!field<tk::DbEdit>("ToDateED")->isVisible());
    QVERIFY(field<QLabel>("ToDateLB")->isVisible());
    QCOMPARE(field<QLabel>("ToDateLB")->text(), QStringLiteral("اليوم الحالي /     مازال غائباً"));
    // Counted from 2023-12-25 to 2024-01-04 inclusive: ten days back plus today gives 11.
    QCOMPARE(field<tk::DbEdit>("DaysED")->text(), QStringLiteral("11"));
    entry().setValue(QStringLiteral("ApprovalEmpID"), Off1);

    // Storing closes the dialog and reshows the employee window through the callback given in
    // startAbsence.
    m_dialog->storeButton()->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(s_employees->isVisible());
    // The newest row is the one just stored.
    const int stored = m_db->scalar(QStringLiteral("select max(NotInID) from notin")).toInt();
    QCOMPARE(column(stored, QStringLiteral("EmpID")).toInt(), int(Emp));
    QCOMPARE(column(stored, QStringLiteral("Days")).toInt(), 11);
    QVERIFY(column(stored, QStringLiteral("ToDate")).isNull());
    QCOMPARE(column(stored, QStringLiteral("IsApproval")).toInt(), 0);
    QCOMPARE(column(stored, QStringLiteral("ApprovalEmpID")).toInt(), int(Off1));
    QCOMPARE(entry().state(), tk::Dataset::State::Browse);
    // Recorded but not approved: still present.
    QCOMPARE(empCase(Emp), 1);
}

void tst_AbsenceWindow::dayCount_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");          // invalid: still absent
    QTest::addColumn<int>("days");

    QTest::newRow("10 to 12") << QDate(2023, 12, 10) << QDate(2023, 12, 12) << 3;
    // Reversed dates give the same count, so the days are the distance between the dates plus one.
    QTest::newRow("12 to 10") << QDate(2023, 12, 12) << QDate(2023, 12, 10) << 3;
    QTest::newRow("one day") << QDate(2023, 12, 10) << QDate(2023, 12, 10) << 1;
    // An open absence counts up to kToday.
    QTest::newRow("open since today") << kToday << QDate() << 1;
    QTest::newRow("open since ten days") << kToday.addDays(-10) << QDate() << 11;
}

void tst_AbsenceWindow::dayCount()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, days);
    // An empty callback: the dialog has nowhere to go back to.
    QVERIFY(m_dialog->newAbsence(Emp, {}));
    entry().setValue(QStringLiteral("FromDate"), from);
    entry().setValue(QStringLiteral("ToDate"), to.isValid() ? QVariant(to) : QVariant());
    QCOMPARE(field<tk::DbEdit>("DaysED")->text(), QString::number(days));
    QCOMPARE(field<QLabel>("ToDateLB")->isVisible(), !to.isValid());
    QCOMPARE(entry().asInt(QStringLiteral("Days")), days);
}

void tst_AbsenceWindow::cancelledNewAbsenceLeavesNothing()
{
    startAbsence(Emp);
    // Cancelling discards the insert and goes back to the employee window.
    m_dialog->cancelButton()->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(s_employees->isVisible());
    QCOMPARE(entry().state(), tk::Dataset::State::Browse);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
    // Neither does closing the dialog by its frame.
    startAbsence(Emp);
    // Closing by the frame discards it as well, and no row is written.
    m_dialog->close();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
}

// The dialog's frame closes a stored absence left as it was without a word,
// and asks before it drops a change.
void tst_AbsenceWindow::closingAsksBeforeDroppingAChange()
{
    // Stored directly, so the dialog edits a row that it did not create.
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    QVERIFY(m_dialog->editAbsence(id, {}));
    m_dialog->close();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(tk::msg::log().isEmpty());

    // Opened again, now with a change that closing would drop.
    QVERIFY(m_dialog->editAbsence(id, {}));
    entry().setValue(QStringLiteral("Note"), QStringLiteral("بلاغ"));
    // Answering no keeps the dialog open with the change still in place.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    m_dialog->close();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لم تحفظ البيانات المدخلة، هل تريد إغلاق النافذة دون حفظها؟"));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(entry().asString(QStringLiteral("Note")), QStringLiteral("بلاغ"));
    // Answering yes closes the dialog without storing, so Note stays NULL.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    m_dialog->close();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(column(id, QStringLiteral("Note")).isNull());
}

// Where a window goes back to depends on how it was opened this time, not
// on an earlier opening.
void tst_AbsenceWindow::eachOpeningGoesBackWhereItCameFrom()
{
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    s_employees->browse();
    s_employees->searchBox()->setText(QString::number(Emp));
    s_employees->newAbsence();
    QVERIFY(!s_employees->isVisible());
    // Cancelling a new absence reshows the window that started it.
    m_dialog->cancel();
    QVERIFY(s_employees->isVisible());
    s_employees->close();

    // The absence window from the main window goes back nowhere.
    m_window->showMaximizedFront();
    m_window->close();
    QVERIFY(!s_employees->isVisible());

    // Its dialog goes back to it.
    m_window->showMaximizedFront();
    // "*" lists every absence, so the stored one can be located.
    m_window->Edit1()->setText(QStringLiteral("*"));
    QVERIFY(list().locate(QStringLiteral("NotInID"), id));
    m_window->editAbsence();
    QVERIFY(m_dialog->isVisible());
    m_dialog->cancel();
    QVERIFY(m_window->isVisible());
    m_window->close();
    QVERIFY(!s_employees->isVisible());

    // A new absence from nowhere in particular goes back nowhere.
    QVERIFY(m_dialog->newAbsence(Emp, {}));
    // Only the callback given to this opening decides where the dialog goes back to; none was
    // given here.
    m_dialog->cancel();
    QVERIFY(!s_employees->isVisible() && !m_window->isVisible());
}

// ---- the absence window -----------------------------------------------------------

void tst_AbsenceWindow::absenceWindowCountsToToday()
{
    // A closed absence of Other and an open, approved one of Emp.
    const int closed = addAbsence(Other, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    const int open = addAbsence(Emp, kToday.addDays(-3), QVariant(), true, 1);   // counted when stored
    // Nothing has been read yet, so neither the date box nor the date label shows.
    QVERIFY(!shown<tk::DbEdit>("ToDateED")->isVisibleTo(panel()) && !shown<QLabel>("ToDateLB")->isVisibleTo(panel()));

    // Nothing is read before a search: the list of every absence, the last current.
    QVERIFY(!list().isOpen());
    // The text is set before showing, so the first showing reads with "*".
    m_window->Edit1()->setText(QStringLiteral("*"));
    m_window->show();
    QCOMPARE(list().asInt(QStringLiteral("NotInID")), open);
    // From 2024-01-01 to kToday inclusive is 4 days; the stored value is still 1.
    QCOMPARE(list().asInt(QStringLiteral("Days")), 4);
    QVERIFY(list().isEditing());                     // brought up to date, not stored
    QCOMPARE(column(open, QStringLiteral("Days")).toInt(), 1);
    QVERIFY(shown<QLabel>("ToDateLB")->isVisible());
    QVERIFY(!shown<tk::DbEdit>("ToDateED")->isVisible());
    QCOMPARE(shown<QLabel>("ToDateLB")->text(), QStringLiteral("اليوم الحالي / مازال غائباً"));
    // The words stand apart from "إلى" at their right.
    const QLabel *to = nullptr;
    // Finds the label that precedes the date label by its text.
    for (const QLabel *l : panel()->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("إلى"))
            to = l;
    QVERIFY(to);
    const QRect words = shown<QLabel>("ToDateLB")->geometry();
    // right() is the last pixel inside the label, so the gap is left minus right minus 1, and it
    // must be at least 4.
    QVERIFY2(to->geometry().left() - words.right() - 1 >= 4,
             qPrintable(QString::number(to->geometry().left() - words.right() - 1)));
    QCOMPARE(shown<QLabel>("DayLB1")->text(), ArabicDayName(kToday.addDays(-3)));
    // An open absence has no end day to name.
    QVERIFY(shown<QLabel>("DayLb2")->text().isEmpty());
    QCOMPARE(shown<tk::DbEdit>("DaysED")->text(), QStringLiteral("4"));
    QCOMPARE(shown<QLabel>("HDateLB")->text(), HijriDateText(kToday.addDays(-3)));
    // The panel only displays the row; changes are made through the dialog.
    QVERIFY(!panel()->isEnabled());

    // While the count is pending the search box does nothing.
    m_window->Edit1()->setText(QString::number(Other));
    // The search change was ignored, so the open absence is still current.
    QCOMPARE(list().asInt(QStringLiteral("NotInID")), open);

    // Moving on: the labels follow the absence on show.
    list().cancel();
    // With the count cancelled, the list can move to the closed absence, and the labels switch to
    // the date box and the end day.
    QVERIFY(list().locate(QStringLiteral("NotInID"), closed));
    QVERIFY(shown<tk::DbEdit>("ToDateED")->isVisible());
    QVERIFY(!shown<QLabel>("ToDateLB")->isVisible());
    QCOMPARE(shown<QLabel>("DayLb2")->text(), ArabicDayName(QDate(2023, 12, 12)));

    // The view toggle swaps the panel for the grid of every absence.
    viewButton()->click();
    // The grid lists both absences.
    QVERIFY(m_window->GridView()->isVisible());
    QVERIFY(!panel()->isVisible());
    QCOMPARE(m_window->GridView()->model()->rowCount(), 2);
    viewButton()->click();
    QVERIFY(panel()->isVisible());
}

void tst_AbsenceWindow::approveWithChosenDateAndRelease()
{
    // Open and not approved, so Emp counts as present.
    const int id = addAbsence(Emp, kToday.addDays(-2), QVariant(), false, 3);
    showAbsenceWindow(QString::number(Emp));
    QVERIFY(!list().isEditing());
    QCOMPARE(empCase(Emp), 1);

    // Cancelling the date window approves nothing.
    answerDateWindow(QDate());
    // Opens the date window, which the responder cancels.
    m_window->toggleApproval();
    QCOMPARE(m_dateWindowStart, kToday);             // no stored date: today
    QCOMPARE(m_dateWindowCaption, QStringLiteral("تاريخ التغيب"));
    // Cancelling leaves the row untouched and the list not editing.
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(!list().isEditing());

    const QDate chosen = kToday.addDays(-1);
    answerDateWindow(chosen);
    // The action path reaches the same approval as toggleApproval and stores it at once.
    QVERIFY(m_window->Actions()->execute(action("ApprovalAction")));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 1);
    QCOMPARE(column(id, QStringLiteral("ApprovalDate")).toDate(), chosen);
    QVERIFY(shown<tk::DbCheckBox>("IsApprovalChk")->isChecked());
    QCOMPARE(empCase(Emp), 3);                       // approved and still open

    // Releasing asks nothing and empties the date.
    tk::msg::clearLog();
    // Releasing clears IsApproval and ApprovalDate without a date window or any question.
    m_window->toggleApproval();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(column(id, QStringLiteral("ApprovalDate")).isNull());
    QCOMPARE(empCase(Emp), 1);

    // A stored approval date is where the date window starts; an absence
    // that ended yesterday no longer counts.
    QVERIFY(m_db->exec(QStringLiteral("update notin set ApprovalDate=?, ToDate=? where NotInID=?"),
                       {kToday.addDays(-5), kToday.addDays(-1), id}));
    // The list is read again so it sees the dates changed behind it. The responder set up with
    // `chosen` still accepts the next date window.
    QVERIFY(list().refresh());
    m_window->toggleApproval();
    // The date window opened on the stored ApprovalDate, not on today.
    QCOMPARE(m_dateWindowStart, kToday.addDays(-5));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 1);
    // Approved but ended yesterday, so Emp counts as present again.
    QCOMPARE(empCase(Emp), 1);
}

void tst_AbsenceWindow::editFromAbsenceWindowComesBack()
{
    addAbsence(Other, QDate(2023, 12, 1), QDate(2023, 12, 1), false);
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    const int approved = addAbsence(Emp, QDate(2023, 12, 20), QDate(2023, 12, 20), true);
    showAbsenceWindow(QString::number(Emp));

    // An approved absence is edited like any other, and stays approved.
    QVERIFY(list().locate(QStringLiteral("NotInID"), approved));
    // Editing an approved absence raises no message.
    QVERIFY(m_window->Actions()->execute(action("EditAction")));
    QVERIFY(tk::msg::log().isEmpty());
    QVERIFY(m_dialog->isVisible());
    entry().setValue(QStringLiteral("ToDate"), QDate(2023, 12, 21));
    m_dialog->storeButton()->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(approved, QStringLiteral("ToDate")).toDate(), QDate(2023, 12, 21));
    // 2023-12-20 to 2023-12-21 gives 2 days.
    QCOMPARE(column(approved, QStringLiteral("Days")).toInt(), 2);
    QCOMPARE(column(approved, QStringLiteral("IsApproval")).toInt(), 1);
    // The window lists every absence again, on the one stored, its search dropped.
    QVERIFY(m_window->isVisible());
    // All three absences are listed, including Other's one.
    QCOMPARE(list().recordCount(), 3);
    QCOMPARE(list().asInt(QStringLiteral("NotInID")), approved);
    QVERIFY(m_window->Edit1()->text().isEmpty());

    showAbsenceWindow(QString::number(Emp));
    // Searching for Emp lists only Emp's two absences.
    QCOMPARE(list().recordCount(), 2);
    QVERIFY(list().locate(QStringLiteral("NotInID"), id));
    QVERIFY(m_window->Actions()->execute(action("EditAction")));   // F7
    // The edit link hid the window because the dialog accepted the edit.
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_dialog->isVisible());
    // The dialog edits a copy of its own, read alone.
    QCOMPARE(entry().state(), tk::Dataset::State::Edit);
    // The dialog reads only the one absence it edits, and the list stays out of editing.
    QCOMPARE(entry().recordCount(), 1);
    QVERIFY(!list().isEditing());
    QCOMPARE(field<tk::DbEdit>("DaysED")->text(), QStringLiteral("3"));
    // The absence window, reached again from the main window, does not
    // approve what the dialog holds.
    m_window->toggleApproval();
    // The beingEdited link makes the window refuse, and nothing is stored.
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تغيير اعتماد التغيب أثناء إدخاله أو تعديله، "
                                                 "قم بتخزينه أو تجاهله أولاً"));
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);

    entry().setValue(QStringLiteral("Note"), QStringLiteral("بلاغ"));
    entry().setValue(QStringLiteral("ToDate"), QDate(2023, 12, 14));
    m_dialog->storeButton()->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_window->isVisible());
    // The window reads again what was stored: every absence, on this one.
    QCOMPARE(list().asInt(QStringLiteral("NotInID")), id);
    // The search is cleared, so all three absences are listed.
    QCOMPARE(list().recordCount(), 3);
    QVERIFY(m_window->Edit1()->text().isEmpty());
    QCOMPARE(list().asString(QStringLiteral("Note")), QStringLiteral("بلاغ"));
    QCOMPARE(column(id, QStringLiteral("Note")).toString(), QStringLiteral("بلاغ"));
    // 2023-12-10 to 2023-12-14 gives 5 days.
    QCOMPARE(column(id, QStringLiteral("Days")).toInt(), 5);
    // The end-day label follows the stored ToDate.
    QCOMPARE(shown<QLabel>("DayLb2")->text(), ArabicDayName(QDate(2023, 12, 14)));
}

// The dialog's absence is its own: the absence window, shown again from the
// main window and closed while the dialog is open, drops nothing of it.
void tst_AbsenceWindow::dialogKeepsItsCopyWhenTheWindowCloses()
{
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    showAbsenceWindow(QString::number(Emp));
    QVERIFY(m_window->Actions()->execute(action("EditAction")));
    QVERIFY(m_dialog->isVisible());
    entry().setValue(QStringLiteral("Note"), QStringLiteral("بلاغ"));

    // Brought to the front and closed while the dialog still holds its edit.
    m_window->showMaximizedFront();
    m_window->close();
    QVERIFY(m_dialog->isVisible());
    // Closing the window did not cancel the dialog's edit.
    QCOMPARE(entry().state(), tk::Dataset::State::Edit);
    m_dialog->storeButton()->click();
    QCOMPARE(column(id, QStringLiteral("Note")).toString(), QStringLiteral("بلاغ"));
}

void tst_AbsenceWindow::editWithNothingListedDoesNothing()
{
    addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    showAbsenceWindow(QString::number(Other));
    // Other has no absence, so the list is empty.
    QCOMPARE(list().recordCount(), 0);
    for (QAction *action : {action("EditAction"), action("ApprovalAction")})
        m_window->Actions()->execute(action);
    button("ReturnBtn")->click();
    button("DeleteBtn")->click();
    QVERIFY(m_window->isVisible());
    // No command opened the dialog or the return window.
    QVERIFY(!m_dialog->isVisible() && !m_return->isVisible());
    QVERIFY(!list().isEditing());
    // Nothing was changed or deleted.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 1);
}

void tst_AbsenceWindow::deleteAsks()
{
    const int id = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), true, 3);
    // Approved and with its return flagged, to show that neither stops a delete.
    QVERIFY(m_db->exec(QStringLiteral("update notin set IsBack=1 where NotInID=?"), {id}));
    showAbsenceWindow(QStringLiteral("*"));
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    button("DeleteBtn")->click();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنلك تريد حذف التغيب"));
    // Answering no keeps the row.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 1);
    // Approved and returned, it goes all the same.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // Answering yes deletes it, and the list goes empty.
    button("DeleteBtn")->click();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
    QCOMPARE(list().recordCount(), 0);
}

// ---- the return window ------------------------------------------------------------

void tst_AbsenceWindow::returnRecordedApprovedDeleted()
{
    // The absence is not approved; recording the return does not need an approval.
    const int id = addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), false, 4);   // not approved
    QList<int> printed;
    // Collects the ids the print callback receives instead of printing.
    m_return->setPrintReturnNotice([&printed](int n) { printed << n; });
    showAbsenceWindow(QString::number(Emp));
    // The return window opens beside the absence window on the current absence, in editing, with
    // BackOrderDate defaulted to today.
    button("ReturnBtn")->click();
    QVERIFY(m_return->isVisible());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_return->windowTitle(), QStringLiteral("إضافة مباشرة تغيب"));
    QVERIFY(returned().isEditing());
    QCOMPARE(returned().recordCount(), 1);
    QCOMPARE(returned().asDate(QStringLiteral("BackOrderDate")), kToday);
    QCOMPARE(m_return->EmpNameCombo()->currentText(), QStringLiteral("فهد ناصر"));
    // The employee cannot approve his own return.
    QVERIFY(!recordtest::offered(m_return->AppIdCombo()).contains(QString::number(Emp)));

    returned().setValue(QStringLiteral("BackDate"), kToday);
    returned().setValue(QStringLiteral("BackApprovalEmpID"), Off2);
    returned().setValue(QStringLiteral("MPosIDBack"), 1);
    returned().setValue(QStringLiteral("BackNote"), QStringLiteral("باشر"));
    // The day label follows BackDate.
    QCOMPARE(m_return->DayLB()->text(), ArabicDayName(kToday));

    // F4 is the main window's here: only the button prints, after storing.
    QVERIFY(!m_return->Actions()->actionForKey(QKeySequence(Qt::Key_F4)));
    // Printing stores the return first, then passes the absence's id.
    m_return->PrintBtn()->click();
    QCOMPARE(printed, QList<int>{id});
    QCOMPARE(column(id, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر"));
    // The absence window shows what was stored.
    QCOMPARE(list().asString(QStringLiteral("BackNote")), QStringLiteral("باشر"));

    // Approving the return sets IsBack and dates the approval today.
    m_return->AppActionExecute();                    // F5: returned
    QCOMPARE(column(id, QStringLiteral("IsBack")).toInt(), 1);
    QCOMPARE(column(id, QStringLiteral("BackApprovDate")).toDate(), kToday);

    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // Deleting the return asks first, then closes the window.
    m_return->DelBackBtn()->click();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنك تريد الحذف"));
    QVERIFY(!m_return->isVisible());
    QCOMPARE(column(id, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(id, QStringLiteral("BackOrderDate")).isNull());
    QVERIFY(column(id, QStringLiteral("BackApprovDate")).isNull());
    // Reads 0, whether the column was cleared to NULL or set to 0.
    QCOMPARE(column(id, QStringLiteral("BackApprovalEmpID")).toInt(), 0);
    QVERIFY(column(id, QStringLiteral("BackNote")).toString().isEmpty());
    // BackDate and MPosIDBack are kept; only the other return fields are cleared.
    QCOMPARE(column(id, QStringLiteral("BackDate")).toDate(), kToday);
    QCOMPARE(column(id, QStringLiteral("MPosIDBack")).toInt(), 1);
    // The absence window reread the row after the delete.
    QVERIFY(list().isNull(QStringLiteral("BackOrderDate")));
}

// The main window's F4 opens the return window on the absence window's
// current absence; with none there, on every absence from the first.
void tst_AbsenceWindow::returnFromMainWindow()
{
    const int first = addAbsence(Other, kToday.addDays(-9), kToday.addDays(-8), true, 2);
    const int id = addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), true, 4);
    const int later = addAbsence(Emp, kToday, QVariant(), false, 1);
    // Stands in for the main window's F4, which passes the absence window's current absence, or a
    // null one.
    auto pressF4 = [this] { m_return->showFromMain(m_window->currentAbsence()); };

    // The absence window never shown.
    pressF4();
    // With no current absence the return window lists all three absences, starting from the first,
    // and is editing.
    QVERIFY(m_return->isVisible());
    QCOMPARE(returned().recordCount(), 3);
    QCOMPARE(returned().asInt(QStringLiteral("NotInID")), first);
    QVERIFY(returned().isEditing());
    QCOMPARE(m_return->EmpNameCombo()->currentText(), QStringLiteral("علي حمد"));
    // Going back closes the return window.
    m_return->BackBtnClick();
    QVERIFY(!m_return->isVisible());

    // The absence window on one of Emp's absences.
    showAbsenceWindow(QString::number(Emp));
    // The window is then closed, and its current absence is still what F4 uses.
    QVERIFY(list().locate(QStringLiteral("NotInID"), id));
    m_window->close();
    pressF4();
    QCOMPARE(returned().recordCount(), 1);
    QCOMPARE(returned().asInt(QStringLiteral("NotInID")), id);
    QVERIFY(returned().isEditing());
    QVERIFY(returned().isNull(QStringLiteral("BackOrderDate")));   // not defaulted from here
    m_return->BackBtnClick();
    // Going back with nothing changed stores nothing.
    QVERIFY(column(id, QStringLiteral("BackOrderDate")).isNull());

    // Its search found nothing.
    showAbsenceWindow(QStringLiteral("999"));
    // A search that finds nothing leaves no current absence, so F4 lists every absence again.
    QVERIFY(m_window->currentAbsence().isNull());
    pressF4();
    QCOMPARE(returned().recordCount(), 3);
    QCOMPARE(returned().asInt(QStringLiteral("NotInID")), first);
    // The window's own search still narrows what it holds.
    m_return->Edit1()->setText(QString::number(Emp));
    // Emp's two absences are left, and the later open one among them can be located.
    QCOMPARE(returned().recordCount(), 2);
    QVERIFY(returned().locate(QStringLiteral("NotInID"), later));
    m_return->BackBtnClick();
}

// A return dated before the absence began is neither stored nor approved.
void tst_AbsenceWindow::returnBeforeTheAbsenceRefused()
{
    // The absence runs from 2023-12-31 to 2024-01-03.
    const int id = addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), true, 4);
    const QString refusal = QStringLiteral("لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في التغيب");
    showAbsenceWindow(QString::number(Emp));
    button("ReturnBtn")->click();
    // 2023-12-30 is one day before the absence began.
    returned().setValue(QStringLiteral("BackDate"), kToday.addDays(-5));
    m_return->SaveBtn()->click();
    QCOMPARE(tk::msg::lastText(), refusal);
    // Nothing was stored.
    QVERIFY(column(id, QStringLiteral("BackDate")).isNull());
    // F5 stores first, and stops there.
    m_return->AppActionExecute();
    // F5 fails at the store and does not approve.
    QCOMPARE(tk::msg::lastText(), refusal);
    QCOMPARE(column(id, QStringLiteral("IsBack")).toInt(), 0);

    // The first day of the absence is allowed, so the limit includes that day.
    returned().setValue(QStringLiteral("BackDate"), kToday.addDays(-4));
    m_return->AppActionExecute();
    QCOMPARE(column(id, QStringLiteral("IsBack")).toInt(), 1);
    QCOMPARE(column(id, QStringLiteral("BackDate")).toDate(), kToday.addDays(-4));
}

// What the return window holds is its own: another window storing an
// absence neither stores it behind its back nor moves it to another one.
void tst_AbsenceWindow::returnKeptWhileAnotherAbsenceIsStored()
{
    const int id = addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), false, 4);
    showAbsenceWindow(QString::number(Emp));
    button("ReturnBtn")->click();
    QVERIFY(m_return->isVisible());
    auto *note = child<tk::DbEdit>(m_return.get(), "BackNoteEd");
    QVERIFY(note);
    // The note is changed through the control's dataset, which the return window owns.
    note->dataset()->setValue(QStringLiteral("BackNote"), QStringLiteral("باشر"));

    // A new absence of another employee, stored from the employee window.
    startAbsence(Other);
    // Storing this new absence reshows the absence window on it, while the return window stays on
    // its own row.
    QVERIFY(m_dialog->isVisible());
    m_dialog->storeButton()->click();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin where EmpID=?"), {Other}).toInt(), 1);

    QVERIFY(m_return->isVisible());
    QCOMPARE(m_return->EmpNameCombo()->currentText(), QStringLiteral("فهد ناصر"));
    QCOMPARE(note->text(), QStringLiteral("باشر"));
    QVERIFY(note->dataset()->isEditing());
    // The note has not been stored yet.
    QVERIFY(column(id, QStringLiteral("BackNote")).isNull());
    m_return->BackBtnClick();
    // Going back stores the pending note.
    QCOMPARE(column(id, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر"));
}

// The Hijri labels of the dialog and of the return window follow what their
// boxes hold, before the typed date is written to the record.
void tst_AbsenceWindow::hijriFollowsTheDateBoxes()
{
    addAbsence(Emp, kToday.addDays(-4), kToday.addDays(-1), false, 4);
    showAbsenceWindow(QString::number(Emp));
    button("ReturnBtn")->click();
    QVERIFY(m_dialog->newAbsence(Emp, {}));
    // One date box in the dialog and one in the return window. Each window's own HDateLB is found
    // through its own lookup.
    const QPair<QWidget *, const char *> boxes[] = {{m_dialog.get(), "OrderDateED"},
                                                    {m_return.get(), "BackOrderDateEd"}};
    for (const auto &[window, name] : boxes) {
        auto *box = child<tk::DbEdit>(window, name);
        QVERIFY2(box, name);
        // Ctrl+A selects the box's text, so the typed date replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("2027/02/08"));
        QCOMPARE(child<QLabel>(window, "HDateLB")->text(), QStringLiteral("01/رمضان/1448"));
        // Removing one character leaves a date that cannot be read, and the label empties.
        QTest::keyClick(box, Qt::Key_Backspace);
        QVERIFY(child<QLabel>(window, "HDateLB")->text().isEmpty());
    }
    m_dialog->cancel();
}

void tst_AbsenceWindow::searchBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("listed");

    QTest::newRow("*") << "*" << 3;
    // An empty box lists nothing, unlike "*".
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("number") << QString::number(Emp) << 2;
    QTest::newRow("other number") << QString::number(Other) << 1;
    QTest::newRow("no such") << "999" << 0;
    // A number followed by more text lists nothing, just as letters do.
    QTest::newRow("number and more") << QStringLiteral("%1 or 1=1").arg(Emp) << 0;
    QTest::newRow("letters") << "abc" << 0;
}

void tst_AbsenceWindow::searchBox()
{
    QFETCH(QString, text);
    QFETCH(int, listed);
    addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    addAbsence(Other, QDate(2023, 12, 11), QDate(2023, 12, 11), false);
    const int last = addAbsence(Emp, QDate(2023, 12, 20), QDate(2023, 12, 20), false);
    // Until the box first changes no search applies: the first showing lists
    // every absence while the box reads "0", the first one current.
    m_window->show();
    // The box holds "0" before any change, yet all three absences are listed.
    QCOMPARE(m_window->Edit1()->text(), QStringLiteral("0"));
    QCOMPARE(list().recordCount(), 3);
    QCOMPARE(list().recNo(), 0);
    m_window->Edit1()->setText(text);
    QCOMPARE(list().recordCount(), listed);
    // Among Emp's absences, the last one becomes current.
    if (text == QString::number(Emp))
        QCOMPARE(list().asInt(QStringLiteral("NotInID")), last);   // the last one is current

    // The return window's search follows the same rule.
    m_return->Edit1()->setText(QStringLiteral("-"));
    // The box is set to "-" first, so setting `text` changes it even when `text` matches what it
    // held.
    m_return->Edit1()->setText(text);
    QCOMPARE(returned().recordCount(), listed);
}

// With more absences than a page, the first showing reads only the first
// page; the grid names the employees of each page as it comes.
void tst_AbsenceWindow::firstShowingReadsItsFirstPage()
{
    // The list starts with the shared page size; it is cut to 2 here so that three rows need a
    // second page.
    QCOMPARE(list().pageSize(), RecordWindowBase::kListPageSize);
    list().setPageSize(2);
    const int first = addAbsence(Emp, QDate(2023, 12, 10), QDate(2023, 12, 12), false, 3);
    addAbsence(Off1, QDate(2023, 12, 11), QDate(2023, 12, 11), false);
    addAbsence(Other, QDate(2023, 12, 20), QDate(2023, 12, 20), false);
    m_window->show();
    QCOMPARE(list().recordCount(), 2);
    // Only two of the three rows are read, and the first is current.
    QVERIFY(list().canFetchMore());
    QCOMPARE(list().asInt(QStringLiteral("NotInID")), first);

    tk::DatasetModel *model = child<tk::DbGrid>(m_window.get(), "AbsenceGrid")->datasetModel();
    // Reads the EmpName cell of a row from the grid's model.
    auto name = [&](int row) { return model->data(model->index(row, model->columnOf("EmpName"))).toString(); };
    QCOMPARE(name(0), QStringLiteral("فهد ناصر"));
    // The fetch brings in the third row, and the grid names its employee.
    QVERIFY(list().fetchMore());
    QCOMPARE(list().recordCount(), 3);
    QCOMPARE(name(2), QStringLiteral("علي حمد"));
}

// The grid names the employee, the approver and his title beside their
// numbers, and every heading can be read whole; a name changed elsewhere
// shows once the list is read again.
void tst_AbsenceWindow::gridShowsNamesBesideNumbers()
{
    const int id = addAbsence(Emp, kToday.addDays(-3), QVariant(), true);
    // Off1 approves the absence, under the only post there is.
    QVERIFY(m_db->exec(QStringLiteral("update notin set ApprovalEmpID=?, MPosID=1 where NotInID=?"), {Off1, id}));
    addAbsence(Other, kToday, kToday, false);
    showAbsenceWindow(QStringLiteral("*"));
    viewButton()->click();
    tk::DbGrid *grid = child<tk::DbGrid>(m_window.get(), "AbsenceGrid");
    QVERIFY(grid && grid->isVisible());
    tk::DatasetModel *model = grid->datasetModel();
    auto cell = [&](int row, const QString &column) {
        return model->data(model->index(row, model->columnOf(column))).toString();
    };
    const QStringList pairs{QStringLiteral("EmpID"), QStringLiteral("EmpName"), QStringLiteral("ApprovalEmpID"),
                            QStringLiteral("ApprovalName"), QStringLiteral("MPosID"), QStringLiteral("MPosName")};
    // Each name column sits just to the right of its number column.
    for (int i = 0; i < pairs.size(); i += 2)
        QCOMPARE(model->columnOf(pairs[i + 1]), model->columnOf(pairs[i]) + 1);
    QVERIFY(list().locate(QStringLiteral("NotInID"), id));
    const int row = list().recNo();
    QCOMPARE(cell(row, "EmpName"), QStringLiteral("فهد ناصر"));
    QCOMPARE(cell(row, "ApprovalName"), QStringLiteral("سعد علي"));
    QCOMPARE(cell(row, "MPosName"), QStringLiteral("مدير المرور"));
    QCOMPARE(grid->columnTitle(model->columnOf("EmpName")), QStringLiteral("الاسم"));
    QCOMPARE(grid->columnTitle(model->columnOf("ApprovalName")), QStringLiteral("اسم المعتمد"));
    QCOMPARE(grid->columnTitle(model->columnOf("MPosName")), QStringLiteral("منصب المعتمد"));
    QCOMPARE(grid->columnTitle(model->columnOf("MPosID")), QStringLiteral("م المنصب"));
    QCOMPARE(grid->columnTitle(model->columnOf("Days")), QStringLiteral("عدد الأيام"));
    const QHeaderView *header = grid->horizontalHeader();
    // Every column except the last is at least as wide as its header's size hint, so its title can
    // be read whole.
    for (int c = 0; c + 1 < model->columnCount(); ++c)
        QVERIFY2(grid->columnWidth(c) >= header->sectionSizeHint(c), qPrintable(grid->columnTitle(c)));

    // The name is changed directly in the table; refresh and locate must then show the new name.
    QVERIFY(m_db->exec(QStringLiteral("update employee set EName=? where ID=?"), {QStringLiteral("فهد ناصر سالم"), Emp}));
    QVERIFY(list().refresh());
    QVERIFY(list().locate(QStringLiteral("NotInID"), id));
    QCOMPARE(cell(list().recNo(), "EmpName"), QStringLiteral("فهد ناصر سالم"));
}

// Pictures of the three windows for looking at them (STAFFREC_GRAB_DIR).
void tst_AbsenceWindow::grabWindows()
{
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    // Runs only on the sqlite row, and only when a directory is given.
    if (dir.isEmpty() || testdb::engine() != QLatin1String("sqlite"))
        QSKIP("set STAFFREC_GRAB_DIR to grab the windows");
    const int id = addAbsence(Emp, kToday.addDays(-3), QVariant(), true, 1);
    QVERIFY(m_db->exec(QStringLiteral("update notin set ApprovalEmpID=?, MPosID=1, Note=? where NotInID=?"),
                       {Off1, QStringLiteral("بلاغ من القسم"), id}));
    showAbsenceWindow(QStringLiteral("*"));
    m_window->showNormal();
    m_window->resize(1800, 620);
    // Lets the resized window lay out before it is grabbed.
    QTest::qWait(50);
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("absencewindow.png"))));
    viewButton()->click();
    QTest::qWait(50);
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("absencewindow-grid.png"))));
    viewButton()->click();
    // The open absence had put the list into editing with the count to today; that edit is
    // cancelled before going on.
    list().cancel();

    // The absence is unapproved and the list read again before the dialog opens on it.
    QVERIFY(m_db->exec(QStringLiteral("update notin set IsApproval=0 where NotInID=?"), {id}));
    list().refresh();
    m_window->Actions()->execute(action("EditAction"));
    m_dialog->resize(1100, 560);
    QTest::qWait(50);
    QVERIFY(m_dialog->grab().save(QDir(dir).filePath(QStringLiteral("absencedialog.png"))));
    m_dialog->cancelButton()->click();

    // The return window opens on the same current absence.
    button("ReturnBtn")->click();
    m_return->resize(1100, 560);
    QTest::qWait(50);
    QVERIFY(m_return->grab().save(QDir(dir).filePath(QStringLiteral("absencereturn.png"))));
}

QTEST_MAIN(tst_AbsenceWindow)
#include "tst_absencewindow.moc"
