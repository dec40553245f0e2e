/*
 * Drives the leave window, the substitute dialog and the return window against a fresh database
 * for every test and data row. init opens a fixture on a fixed today, logs in a user who may
 * approve, seeds ranks, a leave type, a manager position and a set of employees, then creates the
 * windows; cleanup destroys the windows before dropping the fixture. Each test seeds leave and
 * course rows with SQL, calls the windows' public commands, and checks the message log, the
 * windows' datasets and the stored columns. The small accessors fetch each window's named dataset
 * so checks read exactly what the window holds.
 */
#include "RecordTestKit.h"
#include "data/DateTexts.h"
#include "app/LeaveLinks.h"
#include "shell/MainWindow.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

// Ids of the two range rows seeded in init; only Officer is stored with IsOfficer set.
enum { Officer = 1, Sergeant = 2 };
// Id of the single vactype row; addLeave gives every leave this kind, and its name appears in the
// conflict text.
enum { Annual = 1 };
// The employee whose leave is tested (needs substitutes), serving officers,
// a retired officer and a sergeant.
enum { Emp = 100, Off1 = 201, Off2 = 202, Off3 = 203, OffRetired = 204, OffAwayAll = 205,
       OffAwayPart = 206, OffAwayBefore = 207, Sgt = 301 };
// Fixed today handed to the fixture, so approval dates and default return order dates can be
// compared exactly; tests that need a later day call tk::setToday.
const QDate kToday(2010, 3, 2);
// Opening of every approval refusal for a conflict; the description of the conflicting leave or
// course follows the "\n\r" with nothing in between.
const QString kConflict = QStringLiteral("لا يمكن اعتماد الإجازة بسبب تعارضها مع \n\r");

} // namespace

class tst_LeaveCommands : public QObject {
    Q_OBJECT

private slots:
    // Global test data: every test function runs once per engine row that addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    // init and cleanup run around every test function and every data row, so no row sees another's
    // records or windows.
    void init();
    void cleanup();

    void approvalConflicts_data();
    void approvalConflicts();
    void unapprovedNeverBlocksAndWithdrawalClears();
    void approvalNeedsFirstDayAndDays_data();
    void approvalNeedsFirstDayAndDays();
    void ordinaryUserCannotApprove();

    void substituteCheck_data();
    void substituteCheck();
    void candidatesLeaveOutWhoeverIsAway();
    void deleteSubstitute();
    void sameOfficerTwiceIsRefused();

    void recordToggleAndDeleteReturn();
    void browseReturnsAndSearch();
    void closingTheReturnWindowKeepsWhatWasTyped();
    void returnWindowReadsWhatEachOpeningNames();

    void grabWindows();

private:
    // QVERIFY inside a helper returns only from the helper, so the caller keeps running after a
    // failed insert, though the test is already marked failed.
    void insertWithKey(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QVERIFY(recordtest::insertWithKey(*m_db, table, columns, values));
    }
    // Stores the name as the fixed prefix plus the id, which deleteSubstitute relies on when it
    // rebuilds the confirmation text; Emp alone is added with NeedBadel set.
    void addEmployee(int id, int rank, bool needBadel = false, bool retired = false);
    // Returns the new VacID by reading max(VacID). emp is a QVariant so a row with no employee can
    // be stored.
    int addLeave(const QVariant &emp, const QDate &from, int days, bool approved);
    int addCourse(int emp, const QString &name, const QDate &from, const QDate &to, bool approved);
    // Reloads the leave table as start-up does and makes `vacId` current.
    void goTo(int vacId);
    // The leave window shown on the leave of Emp.
    void openLeaveWindow();
    void addSubstitute(int emp, const QDate &from, const QDate &to);
    int empCase(int emp);
    QVariant column(int vacId, const QString &name);
    // The leave window's leave, the return window's, the substitute dialog's
    // new row and its candidates, the leave window's substitutes.
    tk::Dataset &leave() { return dataset(leaveWindow, "LeaveRows"); }
    tk::Dataset &returned() { return dataset(leaveReturnWindow, "LeaveReturnRows"); }
    tk::Dataset &substitute() { return dataset(substituteDialog, "SubstituteEntry"); }
    tk::Dataset &candidates() { return dataset(substituteDialog, "SubstituteCandidates"); }
    tk::Dataset &substitutes() { return dataset(leaveWindow, "SubstituteList"); }
    // Looks the dataset up by object name under the global window, so the accessors above are
    // usable only between createLeaveWindows and destroyLeaveWindows.
    static tk::Dataset &dataset(QWidget *window, const char *name) { return recordtest::ownDataset(window, name); }

    // Recreated in init and released in cleanup.
    std::unique_ptr<recordtest::ProgramFixture> m_db;
};

void tst_LeaveCommands::init()
{
    m_db = std::make_unique<recordtest::ProgramFixture>();
    QVERIFY(m_db->open(kToday));
    // Logs in with the flag set; the tests that need an ordinary user log in again with it
    // cleared.
    m_db->main().LogIn(true, QStringLiteral("tester"));

    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Officer, QStringLiteral("نقيب"), 1});
    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Sergeant, QStringLiteral("رقيب"), 0});
    insertWithKey("vactype", {"VacTID", "VacName"}, {Annual, QStringLiteral("اعتيادية")});
    insertWithKey("mpos", {"MPID", "ManagerPos"}, {1, QStringLiteral("مدير المرور")});
    addEmployee(Emp, Officer, true);
    for (int id : {Off1, Off2, Off3, OffAwayAll, OffAwayPart, OffAwayBefore})
        addEmployee(id, Officer);
    addEmployee(OffRetired, Officer, false, true);
    addEmployee(Sgt, Sergeant);
    // Closing and reopening makes these two lookup datasets read the vactype and mpos rows
    // inserted above.
    for (tk::Dataset *ds : {&m_db->form().VacTypeTB(), &m_db->form().MPosTB()}) {
        ds->close();
        QVERIFY(ds->open());
    }
    // The windows are created only after seeding, so the lookups they read already hold the seeded
    // rows.
    createLeaveWindows(m_db->form(), m_db->form().session());
    // Replaces the return notice printer with one that does nothing, so storing a return prints no
    // notice during the tests.
    leaveReturnWindow->setPrintReturnNotice([](int) {});
}

void tst_LeaveCommands::cleanup()
{
    // The windows go first, while the fixture they were created on still exists.
    destroyLeaveWindows();
    m_db.reset();
}

void tst_LeaveCommands::addEmployee(int id, int rank, bool needBadel, bool retired)
{
    // The two flags are stored as 1 or 0.
    QVERIFY(m_db->exec(QStringLiteral("insert into employee (ID, EName, RangeID, NeedBadel, Retire) "
                                      "values (?, ?, ?, ?, ?)"),
                       {id, QStringLiteral("موظف %1").arg(id), rank, needBadel ? 1 : 0, retired ? 1 : 0}));
}

int tst_LeaveCommands::addLeave(const QVariant &emp, const QDate &from, int days, bool approved)
{
    // For a start on the 1st and 10 days: VTo is the 10th and BackDate the 11th; an approved leave
    // gets an approval date three days before its start, an unapproved one null. With 0 or fewer
    // days VTo falls before VFrom, which approvalNeedsFirstDayAndDays uses.
    m_db->exec(QStringLiteral("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval, "
                              "ApprovDate, BackDate) values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {emp, Annual, from, from.addDays(days - 1), days, approved ? 1 : 0,
                approved ? QVariant(from.addDays(-3)) : QVariant(), from.addDays(days)});
    return m_db->scalar(QStringLiteral("select max(VacID) from vacation")).toInt();
}

int tst_LeaveCommands::addCourse(int emp, const QString &name, const QDate &from, const QDate &to, bool approved)
{
    // Course rows live in dora; an approved course counts in the approval conflict check.
    m_db->exec(QStringLiteral("insert into dora (EmpID, DName, FromDate, ToDate, IsApproval) values (?, ?, ?, ?, ?)"),
               {emp, name, from, to, approved ? 1 : 0});
    return m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
}

void tst_LeaveCommands::goTo(int vacId)
{
    // showAll reloads every leave, so the locate can reach a leave of any employee, not only the
    // one searched for.
    leaveWindow->showAll();
    QVERIFY(leave().locate(QStringLiteral("VacID"), vacId));
}

void tst_LeaveCommands::openLeaveWindow()
{
    leaveWindow->show();
    // Typing the id drives the window's own search; the tests expect it to land on the employee's
    // newest leave.
    leaveWindow->Edit1()->setText(QString::number(Emp));
    QVERIFY(recordtest::child<QWidget>(leaveWindow, "SubstitutesPanel")->isVisible());
}

void tst_LeaveCommands::addSubstitute(int emp, const QDate &from, const QDate &to)
{
    // The dialog opens with a new row in Insert state; a successful store hides it, while a
    // refused store keeps it open (see sameOfficerTwiceIsRefused).
    leaveWindow->addSubstitute();
    QVERIFY(substituteDialog->isVisible());
    tk::Dataset &row = substitute();
    QCOMPARE(row.state(), tk::Dataset::State::Insert);
    QVERIFY(row.setValue(QStringLiteral("EmployeeID"), emp));
    QVERIFY(row.setValue(QStringLiteral("FromD"), from));
    QVERIFY(row.setValue(QStringLiteral("ToD"), to));
    substituteDialog->store();
    QVERIFY(!substituteDialog->isVisible());
}

int tst_LeaveCommands::empCase(int emp)
{
    // The tests read 2 as on leave, 3 as leave over but not back, and 1 after a recorded return.
    return m_db->scalar(QStringLiteral("select EmpCase from employee where ID=?"), {emp}).toInt();
}

QVariant tst_LeaveCommands::column(int vacId, const QString &name)
{
    // The column name is spliced into the SQL text, so only fixed names from the tests belong
    // here.
    return m_db->scalar(QStringLiteral("select %1 from vacation where VacID=?").arg(name), {vacId});
}

// ---- approval -------------------------------------------------------------------

void tst_LeaveCommands::approvalConflicts_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("days");
    // "leave" and "course" select which conflict text is expected; an empty value expects the
    // approval to go through.
    QTest::addColumn<QString>("names");     // "leave", "course" or "" for none

    // An approved leave 10..12 March and an approved course 20..25 March.
    QTest::newRow("inside") << QDate(2010, 3, 11) << 1 << "leave";
    // Eight days of the 8th to the 14th cover the approved 10th to 12th.
    QTest::newRow("covering") << QDate(2010, 3, 8) << 7 << "leave";
    // Ten days from the 1st end on the 10th, sharing only one day with the approved leave, and
    // that still refuses.
    QTest::newRow("touching its first day") << QDate(2010, 3, 1) << 10 << "leave";
    // The 12th to the 15th shares only the approved leave's last day.
    QTest::newRow("touching its last day") << QDate(2010, 3, 12) << 4 << "leave";
    // The 13th and 14th start the day after the approved leave ends, so nothing overlaps.
    QTest::newRow("just after") << QDate(2010, 3, 13) << 2 << "";
    // Five days from the 5th end on the 9th, the day before the approved leave starts.
    QTest::newRow("just before") << QDate(2010, 3, 5) << 5 << "";
    // The 21st and 22nd fall inside the approved course of the 20th to the 25th.
    QTest::newRow("inside the course") << QDate(2010, 3, 21) << 2 << "course";
    // The 9th to the 28th overlaps both, yet the message names only the leave.
    QTest::newRow("leave and course: leave first") << QDate(2010, 3, 9) << 20 << "leave";
}

void tst_LeaveCommands::approvalConflicts()
{
    QFETCH(QDate, from);
    QFETCH(int, days);
    QFETCH(QString, names);
    const int approved = addLeave(Emp, QDate(2010, 3, 10), 3, true);
    const int course = addCourse(Emp, QStringLiteral("دورة قيادة"), QDate(2010, 3, 20), QDate(2010, 3, 25), true);
    // Another employee's approved leave on the same days never counts.
    addLeave(Off1, from, days, true);
    const int tested = addLeave(Emp, from, days, false);
    goTo(tested);

    // Clearing the log lets the size check count only what approveOrWithdraw says.
    tk::msg::clearLog();
    leaveWindow->approveOrWithdraw();

    // The expected text carries the record's id and its dates written as year/month/day.
    const QString expected = names == QLatin1String("leave")
        ? kConflict + QStringLiteral("الإجازة %1: اعتيادية من: 2010/03/10 إلى: 2010/03/12").arg(approved)
        : names == QLatin1String("course")
        ? kConflict + QStringLiteral("الدورة %1: دورة قيادة من: 2010/03/20 إلى: 2010/03/25").arg(course)
        : QString();
    if (expected.isEmpty()) {
        QVERIFY(tk::msg::log().isEmpty());
        QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 1);
        // The current row shows the approval date as the fixed today.
        QCOMPARE(leave().asDate(QStringLiteral("ApprovDate")), kToday);
    } else {
        // A refusal is a single Info message, and the leave stays unapproved both in the table and
        // in the window's row.
        QCOMPARE(tk::msg::log().size(), 1);
        QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Info);
        QCOMPARE(tk::msg::lastText(), expected);
        QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
        QVERIFY(!leave().asBool(QStringLiteral("IsApproval")));
    }
    // The unit of work is over either way: another workstation writes at once
    // and sees the outcome.
    const QString approval = QStringLiteral("select IsApproval from vacation where VacID=?");
    // Read through another connection; it must see 1 only when no conflict was expected.
    QCOMPARE(recordtest::readElsewhere(*m_db, Emp, approval, tested), expected.isEmpty() ? 1 : 0);
}

void tst_LeaveCommands::approvalNeedsFirstDayAndDays_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("firstDay");
    QTest::addColumn<QString>("refusal");
    const QString days = QStringLiteral("عدد الأيام يجب أن يكون رقماً صحيحاً أكبر من صفر");
    // Zero days from the 5th give a VTo of the 4th; the refusal text is the same for zero and
    // negative counts.
    QTest::newRow("0 days") << 0 << true << days;
    QTest::newRow("-5 days") << -5 << true << days;
    // The start date is nulled after the insert, so the other columns still hold a valid three-day
    // period.
    QTest::newRow("no first day") << 3 << false << QStringLiteral("يجب إدخال تاريخ بداية الإجازة");
}

void tst_LeaveCommands::approvalNeedsFirstDayAndDays()
{
    QFETCH(int, days);
    QFETCH(bool, firstDay);
    QFETCH(QString, refusal);
    const int tested = addLeave(Emp, QDate(2010, 3, 5), days, false);
    if (!firstDay)
        QVERIFY(m_db->exec(QStringLiteral("update vacation set VFrom=null where VacID=?"), {tested}));
    goTo(tested);
    tk::msg::clearLog();
    leaveWindow->approveOrWithdraw();
    // Only the last message is compared; the approval must stay 0.
    QCOMPARE(tk::msg::lastText(), refusal);
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
}

void tst_LeaveCommands::unapprovedNeverBlocksAndWithdrawalClears()
{
    // An unapproved leave from the 1st to the 10th and an unapproved course for the whole month
    // both overlap the tested 5th to 7th.
    addLeave(Emp, QDate(2010, 3, 1), 10, false);
    addCourse(Emp, QStringLiteral("دورة"), QDate(2010, 3, 1), QDate(2010, 3, 30), false);
    const int tested = addLeave(Emp, QDate(2010, 3, 5), 3, false);
    openLeaveWindow();
    QCOMPARE(leave().asInt(QStringLiteral("VacID")), tested);
    // Recording a return is disabled while the leave is unapproved.
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "RecordReturnAction")->isEnabled());
    leaveWindow->approveOrWithdraw();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 1);
    QVERIFY(recordtest::child<QAction>(leaveWindow, "RecordReturnAction")->isEnabled());     // the return opens at once

    // Withdrawing runs no check, even against an approved overlap that
    // turned up meanwhile, and empties the approval date.
    addLeave(Emp, QDate(2010, 3, 6), 1, true);
    leaveWindow->approveOrWithdraw();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(column(tested, QStringLiteral("ApprovDate")).isNull());
    // Checked both in the table and in the window's current row.
    QVERIFY(leave().isNull(QStringLiteral("ApprovDate")));
}

void tst_LeaveCommands::ordinaryUserCannotApprove()
{
    // The ordinary login replaces the approving one for the rest of this test.
    m_db->main().LogIn(false, QStringLiteral("clerk"));
    const int tested = addLeave(Emp, QDate(2010, 3, 5), 3, false);
    openLeaveWindow();
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "ApprovalAction")->isEnabled());
    goTo(tested);
    // Calling the command directly, past the disabled action, must still change nothing.
    leaveWindow->approveOrWithdraw();
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(column(tested, QStringLiteral("ApprovDate")).isNull());
}

// ---- substitutes ----------------------------------------------------------------

void tst_LeaveCommands::substituteCheck_data()
{
    // Pairs of dates; pair n goes to the nth officer in substituteCheck.
    QTest::addColumn<QList<QDate>>("periods");  // first and last day of each substitute
    QTest::addColumn<QString>("message");       // after the last store; "" for none

    const QDate d1(2010, 3, 1);
    // The 1st to the 5th plus the 6th to the 10th give 10 days, exactly the leave's count and
    // period.
    QTest::newRow("two covering the leave") << QList<QDate>{d1, d1.addDays(4), d1.addDays(5), d1.addDays(9)}
                                            << QString();
    // The 1st to the 9th is 9 days against the leave's 10.
    QTest::newRow("one a day short") << QList<QDate>{d1, d1.addDays(8)}
                                     << QStringLiteral("عدد أيام الإجازة:10 وعدد أيام البدلاء:9");
    // The 28th of the previous month to the 9th is 10 days, so the count matches, but the first
    // day lies before the leave; the error names that day as day/month/year.
    QTest::newRow("starting a day early") << QList<QDate>{d1.addDays(-1), d1.addDays(8)}
                                          << QStringLiteral("خطأ بأيام البدلاء\n\r28/02/2010");
    // One day shorter than the row above: 9 days, so the count message comes first and the
    // out-of-range day message follows after "\n\r".
    QTest::newRow("early and short") << QList<QDate>{d1.addDays(-1), d1.addDays(7)}
                                     << QStringLiteral("عدد أيام الإجازة:10 وعدد أيام البدلاء:9\n\r"
                                                       "خطأ بأيام البدلاء\n\r28/02/2010");
}

void tst_LeaveCommands::substituteCheck()
{
    QFETCH(QList<QDate>, periods);
    QFETCH(QString, message);
    // An approved 10-day leave from the 1st to the 10th.
    addLeave(Emp, QDate(2010, 3, 1), 10, true);
    openLeaveWindow();
    const int officers[] = {Off1, Off2};
    // The log is cleared before each store, so the checks below see only what the last store said.
    for (int i = 0; i < periods.size(); i += 2) {
        tk::msg::clearLog();
        addSubstitute(officers[i / 2], periods.at(i), periods.at(i + 1));
    }
    // Stored all the same; the check speaks right after the store.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), int(periods.size() / 2));
    QCOMPARE(substitutes().recordCount(), int(periods.size() / 2));
    if (message.isEmpty()) {
        QVERIFY(tk::msg::log().isEmpty());
    } else {
        QCOMPARE(tk::msg::log().size(), 1);
        // The substitute check speaks as an Error, unlike the Info of an approval conflict.
        QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
        QCOMPARE(tk::msg::lastText(), message);
    }
}

void tst_LeaveCommands::candidatesLeaveOutWhoeverIsAway()
{
    // The 25th of the previous month plus 20 days covers the whole leave; it is excluded though
    // not approved.
    addLeave(OffAwayAll, QDate(2010, 2, 25), 20, false);      // the whole period, not approved
    // Runs the 5th to the 20th, starting inside the leave's period.
    addLeave(OffAwayPart, QDate(2010, 3, 5), 16, true);       // from inside the period
    // Ends on the 10th of the previous month, before the leave starts, so this officer stays
    // offered.
    addLeave(OffAwayBefore, QDate(2010, 2, 1), 10, true);     // over before it starts
    // A leave with a null employee must not disturb the list.
    addLeave(QVariant(), QDate(2010, 3, 1), 5, false);        // a row with no employee
    addLeave(Emp, QDate(2010, 3, 1), 10, true);
    openLeaveWindow();
    leaveWindow->addSubstitute();

    QList<int> ids;
    for (int row = 0; row < candidates().recordCount(); ++row)
        ids << candidates().value(row, QStringLiteral("ID")).toInt();
    // Emp himself, the retired officer, the sergeant and the two away officers are left out, and
    // the rest come in id order.
    QCOMPARE(ids, (QList<int>{Off1, Off2, Off3, OffAwayBefore}));
    // The dialog offers them and starts on the leave's period.
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(substituteDialog, "IdCombo")->count(), 4);
    QCOMPARE(substitute().asDate(QStringLiteral("FromD")), QDate(2010, 3, 1));
    QCOMPARE(substitute().asDate(QStringLiteral("ToD")), QDate(2010, 3, 10));

    // "تجاهل" leaves nothing behind.
    substituteDialog->cancel();
    // Cancelling returns the entry dataset to Browse and stores nothing.
    QCOMPARE(substitute().state(), tk::Dataset::State::Browse);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), 0);
}

void tst_LeaveCommands::deleteSubstitute()
{
    m_db->main().LogIn(false, QStringLiteral("clerk"));    // substitutes are every user's
    addLeave(Emp, QDate(2010, 3, 1), 10, true);
    openLeaveWindow();
    addSubstitute(Off1, QDate(2010, 3, 1), QDate(2010, 3, 5));
    addSubstitute(Off2, QDate(2010, 3, 6), QDate(2010, 3, 10));
    tk::Dataset &grid = substitutes();
    QVERIFY(grid.locate(QStringLiteral("ID"), Off2));
    // BackupID and the name built by addEmployee make up the confirmation text.
    const QString question = QStringLiteral("هل أنت متأكد من حذف البديل %1: موظف %2")
                                 .arg(grid.asInt(QStringLiteral("BadelID")))
                                 .arg(Off2);

    // A responder returning false answers the question No, so both rows must remain.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    leaveWindow->deleteSubstitute();
    QCOMPARE(tk::msg::lastText(), question);
    QCOMPARE(grid.recordCount(), 2);

    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // Off2 is located again so the second attempt deletes him wherever the refused one left the
    // cursor.
    QVERIFY(grid.locate(QStringLiteral("ID"), Off2));
    leaveWindow->deleteSubstitute();
    QCOMPARE(grid.recordCount(), 1);
    // Only Off1's substitute is left.
    QCOMPARE(m_db->scalar(QStringLiteral("select EmployeeID from badel")).toInt(), int(Off1));
}

// An officer already standing in is no longer offered, and storing him again
// is refused with the reason; the dialog stays with the row.
void tst_LeaveCommands::sameOfficerTwiceIsRefused()
{
    addLeave(Emp, QDate(2010, 3, 1), 10, true);
    openLeaveWindow();
    addSubstitute(Off1, QDate(2010, 3, 1), QDate(2010, 3, 5));
    tk::msg::clearLog();
    leaveWindow->addSubstitute();
    // -1 from findText means Off1 is not offered; Off2 still is.
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(substituteDialog, "IdCombo")->findText(QString::number(Off1)), -1);
    QVERIFY(recordtest::child<tk::DbLookupCombo>(substituteDialog, "IdCombo")->findText(QString::number(Off2)) >= 0);
    tk::Dataset &row = substitute();
    // Set on the row directly, past the combo, to reach the store's own refusal.
    QVERIFY(row.setValue(QStringLiteral("EmployeeID"), int(Off1)));
    substituteDialog->store();
    // A refused store keeps the dialog open and the row in Insert.
    QVERIFY(substituteDialog->isVisible());
    QCOMPARE(row.state(), tk::Dataset::State::Insert);
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هذا الضابط مضاف بديلاً في هذه الإجازة من قبل"));
    substituteDialog->cancel();
    // Cancel drops the refused row; only the first substitute remains.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), 1);
}

// ---- return to work -------------------------------------------------------------

void tst_LeaveCommands::recordToggleAndDeleteReturn()
{
    m_db->main().LogIn(false, QStringLiteral("clerk"));    // returns are every user's
    const int vac = addLeave(Emp, QDate(2010, 3, 1), 10, true);
    // Gives the leave a return manager position and an approving officer, which the delete below
    // must keep and clear respectively.
    QVERIFY(m_db->exec(QStringLiteral("update vacation set MPosIDBack=1, BackApprovalEmpID=? where VacID=?"),
                       {Off1, vac}));
    // UpdatePresence recomputes EmpCase: on the 2nd, inside the leave of the 1st to the 10th, the
    // case is 2.
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(empCase(Emp), 2);                        // on leave
    // On the 11th the leave is over and no return is recorded, so the case becomes 3.
    tk::setToday(QDate(2010, 3, 11));
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(empCase(Emp), 3);                        // over, not back

    openLeaveWindow();
    QVERIFY(recordtest::child<QAction>(leaveWindow, "RecordReturnAction")->isEnabled());
    // Opens in add mode with its row already editing and the order date defaulted to today.
    leaveWindow->recordReturn();
    QVERIFY(leaveReturnWindow->isVisible());
    QCOMPARE(leaveReturnWindow->windowTitle(), QStringLiteral("إضافة مباشرة"));
    QVERIFY(leaveReturnWindow->FieldsPanel()->isEnabled());
    QVERIFY(returned().isEditing());
    QCOMPARE(returned().asDate(QStringLiteral("BackOrderDate")), QDate(2010, 3, 11));
    QVERIFY(!leaveReturnWindow->HDateLB()->text().isEmpty());
    // HDateLB must hold some text and DayLB the day name ArabicDayName gives for today.
    QCOMPARE(leaveReturnWindow->DayLB()->text(), ArabicDayName(QDate(2010, 3, 11)));

    // The flag follows the return approval date while the leave is edited.
    returned().setValue(QStringLiteral("BackApprovDate"), QDate(2010, 3, 11));
    QVERIFY(returned().asBool(QStringLiteral("IsBack")));
    returned().clearValue(QStringLiteral("BackApprovDate"));
    QVERIFY(!returned().asBool(QStringLiteral("IsBack")));

    returned().setValue(QStringLiteral("BackNote"), QStringLiteral("باشر"));
    // The first F5 sets IsBack with today's approval date and stores the typed note.
    leaveReturnWindow->AppActionExecute();               // F5: returned, stored
    QCOMPARE(column(vac, QStringLiteral("IsBack")).toInt(), 1);
    QCOMPARE(column(vac, QStringLiteral("BackApprovDate")).toDate(), QDate(2010, 3, 11));
    QCOMPARE(column(vac, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر"));
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(empCase(Emp), 1);

    // A second F5 on a recorded return withdraws it and empties the approval date.
    leaveReturnWindow->AppActionExecute();               // F5 again: withdrawn
    QCOMPARE(column(vac, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(vac, QStringLiteral("BackApprovDate")).isNull());
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(empCase(Emp), 3);

    // A third F5 records the return again, so the delete below has something to clear.
    leaveReturnWindow->AppActionExecute();
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    leaveReturnWindow->DelBackBtn()->click();            // No: nothing happens
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنك تريد الحذف"));
    QCOMPARE(column(vac, QStringLiteral("IsBack")).toInt(), 1);
    QVERIFY(leaveReturnWindow->isVisible());

    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // Answering Yes closes the window and clears the return flag, approval date, note and
    // approving employee, while the order date, BackDate and manager position stay.
    leaveReturnWindow->DelBackBtn()->click();
    QVERIFY(!leaveReturnWindow->isVisible());
    QCOMPARE(column(vac, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(vac, QStringLiteral("BackApprovDate")).isNull());
    QVERIFY(column(vac, QStringLiteral("BackNote")).toString().isEmpty());
    QCOMPARE(column(vac, QStringLiteral("BackApprovalEmpID")).toInt(), 0);
    QCOMPARE(column(vac, QStringLiteral("BackOrderDate")).toDate(), QDate(2010, 3, 11));
    QCOMPARE(column(vac, QStringLiteral("BackDate")).toDate(), QDate(2010, 3, 11));
    QCOMPARE(column(vac, QStringLiteral("MPosIDBack")).toInt(), 1);
    QVERIFY(m_db->form().UpdatePresence());
    // With the return deleted the case goes back to 3.
    QCOMPARE(empCase(Emp), 3);
}

void tst_LeaveCommands::browseReturnsAndSearch()
{
    // One approved leave of Emp and one unapproved leave of Off1.
    const int approved = addLeave(Emp, QDate(2010, 2, 1), 3, true);
    const int pending = addLeave(Off1, QDate(2010, 2, 10), 3, false);
    openLeaveWindow();
    // Browsing hides the leave window and shows the return window read-only, with only its
    // commands enabled.
    leaveWindow->browseReturns();
    QVERIFY(!leaveWindow->isVisible());
    QVERIFY(leaveReturnWindow->isVisible());
    QCOMPARE(leaveReturnWindow->windowTitle(), QStringLiteral("استعلام المباشرة"));
    QVERIFY(!leaveReturnWindow->FieldsPanel()->isEnabled());
    QVERIFY(leaveReturnWindow->CommandPanel()->isEnabled());
    QCOMPARE(returned().recordCount(), 2);               // approved or not

    // F5 still toggles the current leave's return.
    QVERIFY(returned().locate(QStringLiteral("VacID"), pending));
    // Even the unapproved leave gets IsBack from F5 in browse mode.
    leaveReturnWindow->AppActionExecute();
    QCOMPARE(column(pending, QStringLiteral("IsBack")).toInt(), 1);

    struct Search {
        const char *text;
        QList<int> shown;
    };
    // "100" shows Emp's leave, "*" shows every leave, and an empty search, "100 or 1=1" and "abc"
    // show nothing.
    const Search searches[] = {{"100", {approved}}, {"*", {approved, pending}}, {"", {}}, {"100 or 1=1", {}},
                               {"abc", {}}};
    for (const Search &s : searches) {
        leaveReturnWindow->Edit1()->setText(QString::fromLatin1(s.text));
        QList<int> shown;
        for (int row = 0; row < returned().recordCount(); ++row)
            shown << returned().value(row, QStringLiteral("VacID")).toInt();
        QCOMPARE(shown, s.shown);
    }
    // With no leave on show, neither showing, F5 nor "حفظ" makes a leave.
    leaveReturnWindow->hide();
    leaveReturnWindow->show();
    QVERIFY(!returned().isEditing());
    leaveReturnWindow->AppActionExecute();
    leaveReturnWindow->SaveBtnClick();
    // Still only the two seeded leaves.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 2);

    // The main window's F3 keeps the mode the last opening chose.
    leaveReturnWindow->BackBtnClick();
    QVERIFY(!leaveReturnWindow->isVisible());
    leaveReturnWindow->ShowFromMain(leaveWindow->currentLeave());
    QVERIFY(leaveReturnWindow->isVisible());
    QCOMPARE(leaveReturnWindow->windowTitle(), QStringLiteral("استعلام المباشرة"));
}

// Whatever closes the return window, or the leave table under it, stores
// what was typed; a store that fails says why and asks before dropping it.
void tst_LeaveCommands::closingTheReturnWindowKeepsWhatWasTyped()
{
    m_db->main().LogIn(false, QStringLiteral("clerk"));
    const int vac = addLeave(Emp, QDate(2010, 2, 20), 5, true);
    openLeaveWindow();
    // selectAll before typing makes the typed text replace the whole note.
    auto typeNote = [](const QString &text) {
        leaveReturnWindow->BackNoteEd()->selectAll();
        recordtest::typeText(leaveReturnWindow->BackNoteEd(), text);
    };

    // Its frame.
    leaveWindow->recordReturn();
    typeNote(QStringLiteral("باشر متأخراً"));
    // Closing by the frame stores the note, and the order date defaulted to today is stored with
    // it.
    leaveReturnWindow->close();
    QVERIFY(!leaveReturnWindow->isVisible());
    QCOMPARE(column(vac, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر متأخراً"));
    QCOMPARE(column(vac, QStringLiteral("BackOrderDate")).toDate(), kToday);

    // The leave window reading its leave again (the main window's F2)
    // leaves the return window's own row alone: closing it stores it.
    leaveWindow->recordReturn();
    typeNote(QStringLiteral("بعذر"));
    // The leave window reloads only its own leave; the return row keeps editing with the typed
    // note.
    leaveWindow->reopenLeave();
    QVERIFY(returned().isEditing());
    QCOMPARE(leaveReturnWindow->BackNoteEd()->text(), QStringLiteral("بعذر"));
    leaveReturnWindow->close();
    QCOMPARE(column(vac, QStringLiteral("BackNote")).toString(), QStringLiteral("بعذر"));

    // The leave deleted on another workstation meanwhile.
    leaveWindow->recordReturn();
    typeNote(QStringLiteral("لا يحفظ"));
    QSqlQuery elsewhere(m_db->otherConnection());
    // The leave is deleted through the second connection while the return row is being edited.
    QVERIFY(elsewhere.exec(QStringLiteral("delete from vacation where VacID=%1").arg(vac)));
    const QString question = QStringLiteral(
        "تم تعديل هذا السجل أو حذفه من جهاز آخر، أعد فتح النافذة وحاول مرة أخرى\n\r"
        "لم تحفظ بيانات المباشرة، هل تريد إغلاق النافذة دون حفظها؟");
    // With No, the store failure's reason and the question arrive as one message, and Escape
    // leaves the window open and the row editing.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    QTest::keyClick(leaveReturnWindow, Qt::Key_Escape);
    QCOMPARE(tk::msg::lastText(), question);
    QVERIFY(leaveReturnWindow->isVisible());
    QVERIFY(returned().isEditing());
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // With Yes the window closes and the edit is dropped.
    leaveReturnWindow->close();
    QVERIFY(!leaveReturnWindow->isVisible());
    QVERIFY(!returned().isEditing());
}

// The return window reads its own rows: the leave it is opened on, every
// leave when browsing, or what its search names, whatever was searched before.
void tst_LeaveCommands::returnWindowReadsWhatEachOpeningNames()
{
    m_db->main().LogIn(false, QStringLiteral("clerk"));
    const int mine = addLeave(Emp, QDate(2010, 2, 1), 3, true);
    const int other = addLeave(Off1, QDate(2010, 2, 10), 3, true);
    openLeaveWindow();
    leaveWindow->browseReturns();
    QCOMPARE(returned().recordCount(), 2);
    // The window's own search narrows the browse to Emp's one leave.
    leaveReturnWindow->Edit1()->setText(QString::number(Emp));
    QCOMPARE(returned().recordCount(), 1);
    leaveReturnWindow->close();

    leaveWindow->show();
    leaveWindow->Edit1()->setText(QString::number(Off1));
    // recordReturn reads only Off1's leave, whatever the earlier browse searched.
    leaveWindow->recordReturn();
    QCOMPARE(returned().recordCount(), 1);
    QCOMPARE(returned().asInt(QStringLiteral("VacID")), other);
    QVERIFY(returned().isEditing());
    leaveReturnWindow->close();

    // The main window's F3 on the leave window's current leave.
    leaveWindow->Edit1()->setText(QString::number(Emp));
    // ShowFromMain opens on the leave window's current leave, Emp's, and edits it.
    leaveReturnWindow->ShowFromMain(leaveWindow->currentLeave());
    QCOMPARE(returned().recordCount(), 1);
    QCOMPARE(returned().asInt(QStringLiteral("VacID")), mine);
    QVERIFY(returned().isEditing());
    leaveReturnWindow->close();

    // With no leave found there: every leave, from the first; the window's
    // own search narrows them.
    leaveWindow->Edit1()->clear();
    QVERIFY(leaveWindow->currentLeave().isNull());
    // With no current leave it lists every leave starting on the lowest, Emp's, edits it and keeps
    // the add title.
    leaveReturnWindow->ShowFromMain(leaveWindow->currentLeave());
    QCOMPARE(returned().recordCount(), 2);
    QCOMPARE(returned().asInt(QStringLiteral("VacID")), mine);
    QVERIFY(returned().isEditing());
    QCOMPARE(leaveReturnWindow->windowTitle(), QStringLiteral("إضافة مباشرة"));
    leaveReturnWindow->Edit1()->clear();
    // The search narrows the list to Off1's leave.
    leaveReturnWindow->Edit1()->setText(QString::number(Off1));
    QCOMPARE(returned().recordCount(), 1);
    QCOMPARE(returned().asInt(QStringLiteral("VacID")), other);
    leaveReturnWindow->close();
}

// Pictures of the two windows for looking at them (STAFFREC_GRAB_DIR).
void tst_LeaveCommands::grabWindows()
{
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    // Skipped unless a folder is given and the engine row is sqlite.
    if (dir.isEmpty() || testdb::engine() != QLatin1String("sqlite"))
        QSKIP("set STAFFREC_GRAB_DIR to grab the windows");
    const int vac = addLeave(Emp, QDate(2010, 3, 1), 10, true);
    QVERIFY(m_db->exec(QStringLiteral("update vacation set BackApprovalEmpID=?, MPosIDBack=1 where VacID=?"),
                       {Off1, vac}));
    // On the 11th the leave is over but not back, so the return window has a return to record.
    tk::setToday(QDate(2010, 3, 11));
    openLeaveWindow();
    leaveWindow->addSubstitute();
    substitute().setValue(QStringLiteral("EmployeeID"), Off2);
    // The short wait lets pending events run so the grab shows the window drawn.
    QTest::qWait(50);
    QVERIFY(substituteDialog->grab().save(QDir(dir).filePath(QStringLiteral("substitutedialog.png"))));
    substituteDialog->cancel();
    leaveWindow->recordReturn();
    // A fixed size makes the pictures of the return window the same size each time.
    leaveReturnWindow->resize(1100, 620);
    QTest::qWait(50);
    QVERIFY(leaveReturnWindow->grab().save(QDir(dir).filePath(QStringLiteral("leavereturnwindow.png"))));
    // The same window shown again in browse mode for the third picture.
    leaveWindow->browseReturns();
    QTest::qWait(50);
    QVERIFY(leaveReturnWindow->grab().save(QDir(dir).filePath(QStringLiteral("leavereturnwindow-browse.png"))));
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(tst_LeaveCommands)
#include "tst_leavecommands.moc"
