/*
 * Tests rules::findOverlap, rules::approve and rules::withdrawApproval on leave rows in vacation
 * and course rows in dora, once for each engine row. init fixes today at 2 March 2010 and adds the
 * employees Emp and Other and the Annual leave type. The helpers addLeave and addCourse insert a
 * row and return its key, and column reads one field back by kind and key. The tests cover which
 * approved record an overlap finds, what approval stores or reports, the refusals and permission
 * checks, and approval waiting on a unit of work that OtherWorkstation holds on another
 * connection.
 */
#include "../data/DataModuleFixture.h"
#include "OtherWorkstation.h"
#include "rules/Approval.h"
#include "toolkit/Dataset.h"

#include <QSqlQuery>
#include <QtTest>

using rules::RecordKind;
// Lets RecordKind serve as a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(RecordKind)

namespace {

// Employee ids and the leave type key used throughout; Other is the employee whose records must
// never count against Emp.
enum { Emp = 10, Other = 11, Annual = 1 };
const QDate kToday(2010, 3, 2);
// Start of each expected conflict text, ending in a newline and carriage return; the description
// of the record in the way is appended to it.
const QString kLeaveConflict = QStringLiteral("لا يمكن اعتماد الإجازة بسبب تعارضها مع \n\r");
const QString kCourseConflict = QStringLiteral("لا يمكن اعتماد الدورة بسبب تعارضها مع \n\r");

// Table, key column and approval-date column for each kind, so the tests can build the same SQL
// for either kind.
QString tableOf(RecordKind kind) { return kind == RecordKind::Course ? "dora" : "vacation"; }
QString keyOf(RecordKind kind) { return kind == RecordKind::Course ? "DID" : "VacID"; }
QString dateOf(RecordKind kind) { return kind == RecordKind::Course ? "AppDate" : "ApprovDate"; }

} // namespace

// Approving leave and courses: the overlap check, what is stored, and who
// may; no window takes part.
class tst_Approval : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void overlapsShareADay_data();
    void overlapsShareADay();
    void overlapOfAStoredRecord();
    void approvalStoresOrNamesTheConflict_data();
    void approvalStoresOrNamesTheConflict();
    void withdrawalClearsWithoutACheck();
    void refusals_data();
    void refusals();
    void approvalWaitsForAnOverlapApprovedElsewhere();

private:
    DataModule &form() { return m_db->form(); }
    QSqlDatabase db() { return form().database(); }
    int addLeave(const QVariant &emp, const QDate &from, const QDate &to, bool approved);
    int addCourse(const QVariant &emp, const QString &name, const QDate &from, const QDate &to, bool approved);
    // Adds a record of the given kind for Emp; courses get a fixed name.
    int add(RecordKind kind, const QDate &from, const QDate &to, bool approved)
    {
        return kind == RecordKind::Course ? addCourse(Emp, QStringLiteral("مرور"), from, to, approved)
                                          : addLeave(Emp, from, to, approved);
    }
    // Reads one column of one record back, to check what approve and withdrawApproval stored.
    QVariant column(RecordKind kind, int key, const QString &name)
    {
        return m_db->scalar(QStringLiteral("select %1 from %2 where %3=?").arg(name, tableOf(kind), keyOf(kind)), {key});
    }

    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_Approval::init()
{
    // A fixed today, so the stored approval date can be compared with kToday.
    tk::setToday(kToday);
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    for (int id : {Emp, Other})
        QVERIFY(m_db->exec("insert into employee (ID, EName) values (?, ?)", {id, QStringLiteral("موظف %1").arg(id)}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName) values (?, ?)", {Annual, QStringLiteral("اعتيادية")}));
}

void tst_Approval::cleanup()
{
    m_db.reset();
    tk::setToday(QDate());
}

int tst_Approval::addLeave(const QVariant &emp, const QDate &from, const QDate &to, bool approved)
{
    // Days is the inclusive count, e.g. 10 to 12 March gives 2 + 1 = 3; it is null when either
    // date is missing, as the undated and no-period cases need.
    const QVariant days = from.isValid() && to.isValid() ? QVariant(from.daysTo(to) + 1) : QVariant();
    // QVERIFY returns from the enclosing function on failure and needs it to return void; the
    // lambda provides one, so a failed insert still fails the test while this helper returns an
    // int.
    [&] {
        QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval) "
                           "values (?, ?, ?, ?, ?, ?)",
                           {emp, Annual, from, to, days, approved ? 1 : 0}));
    }();
    // The key of the row just inserted, taken as the highest VacID; this holds only while keys
    // increase.
    return m_db->scalar("select max(VacID) from vacation").toInt();
}

int tst_Approval::addCourse(const QVariant &emp, const QString &name, const QDate &from, const QDate &to,
                            bool approved)
{
    const QVariant days = from.isValid() && to.isValid() ? QVariant(from.daysTo(to) + 1) : QVariant();
    [&] {
        QVERIFY(m_db->exec("insert into dora (EmpID, DName, FromDate, ToDate, Days, IsApproval) "
                           "values (?, ?, ?, ?, ?, ?)",
                           {emp, name, from, to, days, approved ? 1 : 0}));
    }();
    // Same as for leave, with the highest DID.
    return m_db->scalar("select max(DID) from dora").toInt();
}

// ---- the overlap ------------------------------------------------------------------

void tst_Approval::overlapsShareADay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("leave");       // the approved leave 10..12 March is found
    QTest::addColumn<bool>("course");      // the approved course 20..25 March is found

    const auto d = [](int day) { return QDate(2010, 3, day); };
    QTest::newRow("inside") << d(11) << d(11) << true << false;
    QTest::newRow("covering") << d(8) << d(14) << true << false;
    // Sharing only the leave's first day still counts: the check is inclusive at both ends.
    QTest::newRow("its first day") << d(1) << d(10) << true << false;
    QTest::newRow("its last day") << d(12) << d(15) << true << false;
    // 13 March starts one day after the leave ends, so nothing is found; "just before" ends one
    // day before it starts.
    QTest::newRow("just after") << d(13) << d(19) << false << false;
    QTest::newRow("just before") << d(5) << d(9) << false << false;
    QTest::newRow("the course's last day") << d(25) << d(28) << false << true;
    QTest::newRow("both") << d(9) << d(28) << true << true;
    // Without a period neither search finds anything, and both return 0.
    QTest::newRow("no period") << QDate() << QDate() << false << false;
}

void tst_Approval::overlapsShareADay()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, leave);
    QFETCH(bool, course);
    // The keys findOverlap must return when it finds these records; 0 means nothing is in the way.
    const int approvedLeave = addLeave(Emp, QDate(2010, 3, 10), QDate(2010, 3, 12), true);
    const int approvedCourse = addCourse(Emp, "أ", QDate(2010, 3, 20), QDate(2010, 3, 25), true);
    // Never in the way: records not approved, and another employee's.
    addLeave(Emp, QDate(2010, 3, 1), QDate(2010, 3, 31), false);
    addCourse(Emp, "ب", QDate(2010, 3, 1), QDate(2010, 3, 31), false);
    addLeave(Other, QDate(2010, 3, 1), QDate(2010, 3, 31), true);
    addCourse(Other, "ج", QDate(2010, 3, 1), QDate(2010, 3, 31), true);

    // This overload takes the period directly; the kind passed is the kind searched.
    QCOMPARE(rules::findOverlap(db(), RecordKind::Leave, Emp, from, to), leave ? approvedLeave : 0);
    QCOMPARE(rules::findOverlap(db(), RecordKind::Course, Emp, from, to), course ? approvedCourse : 0);
}

// The period and employee of a stored record are the catalog's.
void tst_Approval::overlapOfAStoredRecord()
{
    const int approved = addLeave(Emp, QDate(2010, 3, 10), QDate(2010, 3, 12), true);
    const int course = addCourse(Emp, "أ", QDate(2010, 3, 12), QDate(2010, 3, 14), false);
    // Here the stored record's kind and key come first and the kind to search last: the course of
    // 12..14 March shares 12 March with the approved leave, but there is no approved course to
    // find.
    QCOMPARE(rules::findOverlap(db(), RecordKind::Course, course, RecordKind::Leave), approved);
    QCOMPARE(rules::findOverlap(db(), RecordKind::Course, course, RecordKind::Course), 0);
    const int leave = addLeave(Emp, QDate(2010, 3, 11), QDate(2010, 3, 11), false);
    // A leave is checked against other leave; being unapproved itself, it finds only the approved
    // 10..12 March leave.
    QCOMPARE(rules::findOverlap(db(), RecordKind::Leave, leave, RecordKind::Leave), approved);

    // Without its days the check cannot be made; without an employee, or
    // gone, there is nothing in the way.
    const int undated = addCourse(Emp, "ب", QDate(), QDate(), false);
    // -1 means the check could not be made, as distinct from 0 for nothing found.
    QCOMPARE(rules::findOverlap(db(), RecordKind::Course, undated, RecordKind::Course), -1);
    // A typed null int binds NULL for EmployeeID.
    const int nobodys = addLeave(QVariant(QMetaType(QMetaType::Int)), QDate(2010, 3, 10), QDate(2010, 3, 12), false);
    QCOMPARE(rules::findOverlap(db(), RecordKind::Leave, nobodys, RecordKind::Leave), 0);
    // Key 9999 has no row.
    QCOMPARE(rules::findOverlap(db(), RecordKind::Leave, 9999, RecordKind::Leave), 0);
}

// ---- approving and withdrawing ----------------------------------------------------

void tst_Approval::approvalStoresOrNamesTheConflict_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("inTheWay");    // "leave", "course" or "" for none

    // The approved leave 10..12 March and course 20..25 March.
    const auto d = [](int day) { return QDate(2010, 3, day); };
    QTest::newRow("leave, free") << RecordKind::Leave << d(13) << d(19) << "";
    QTest::newRow("leave on the leave") << RecordKind::Leave << d(12) << d(13) << "leave";
    QTest::newRow("leave on the course") << RecordKind::Leave << d(24) << d(26) << "course";
    // When a period hits both records, the one of the same kind as the record being approved is
    // named; the course row below does the same for courses.
    QTest::newRow("leave on both: the leave") << RecordKind::Leave << d(9) << d(28) << "leave";
    QTest::newRow("course, free") << RecordKind::Course << d(13) << d(19) << "";
    QTest::newRow("course on the leave") << RecordKind::Course << d(1) << d(10) << "leave";
    QTest::newRow("course on both: the course") << RecordKind::Course << d(9) << d(28) << "course";
}

void tst_Approval::approvalStoresOrNamesTheConflict()
{
    QFETCH(RecordKind, kind);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, inTheWay);
    const int leave = addLeave(Emp, QDate(2010, 3, 10), QDate(2010, 3, 12), true);
    const int course = addCourse(Emp, QStringLiteral("دورة قيادة"), QDate(2010, 3, 20), QDate(2010, 3, 25), true);
    // The record under approval starts unapproved.
    const int tested = add(kind, from, to, false);

    const rules::ApprovalResult result = rules::approve(form(), kind, tested);
    // approve must leave no unit of work open, whether it stored the approval or refused it.
    QVERIFY(!form().inUnitOfWork());
    if (inTheWay.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.failure));
        QVERIFY(!result.conflict);
        QCOMPARE(column(kind, tested, "IsApproval").toInt(), 1);
        // The stored approval date is today as set by tk::setToday.
        QCOMPARE(column(kind, tested, dateOf(kind)).toDate(), kToday);
        return;
    }
    QVERIFY(!result.ok);
    QVERIFY(result.conflict);
    const QString sentence = kind == RecordKind::Course ? kCourseConflict : kLeaveConflict;
    if (inTheWay == QLatin1String("leave")) {
        QCOMPARE(result.conflict->kind, RecordKind::Leave);
        QCOMPARE(result.conflict->number, leave);
        // The text is the conflict sentence followed by the record in the way: its number, the
        // leave type name or course name, and both dates as yyyy/MM/dd.
        QCOMPARE(result.conflict->text,
                 sentence + QStringLiteral("الإجازة %1: اعتيادية من: 2010/03/10 إلى: 2010/03/12").arg(leave));
    } else {
        QCOMPARE(result.conflict->kind, RecordKind::Course);
        QCOMPARE(result.conflict->number, course);
        QCOMPARE(result.conflict->text,
                 sentence + QStringLiteral("الدورة %1: دورة قيادة من: 2010/03/20 إلى: 2010/03/25").arg(course));
    }
    // A refused approval leaves the record unapproved and with no approval date.
    QCOMPARE(column(kind, tested, "IsApproval").toInt(), 0);
    QVERIFY(column(kind, tested, dateOf(kind)).isNull());
}

void tst_Approval::withdrawalClearsWithoutACheck()
{
    for (RecordKind kind : {RecordKind::Leave, RecordKind::Course}) {
        // Two approved records sharing days: withdrawing never looks.
        add(kind, QDate(2010, 3, 1), QDate(2010, 3, 5), true);
        const int tested = add(kind, QDate(2010, 3, 3), QDate(2010, 3, 8), true);
        // Gives the record an older approval date, so clearing it is visible.
        QVERIFY(m_db->exec(QStringLiteral("update %1 set %2=? where %3=?").arg(tableOf(kind), dateOf(kind), keyOf(kind)),
                           {QDate(2010, 2, 1), tested}));
        const rules::ApprovalResult result = rules::withdrawApproval(form(), kind, tested);
        QVERIFY2(result.ok, qPrintable(result.failure));
        QVERIFY(!form().inUnitOfWork());
        QCOMPARE(column(kind, tested, "IsApproval").toInt(), 0);
        QVERIFY(column(kind, tested, dateOf(kind)).isNull());

        // Approved meanwhile (the first record would stand in the way):
        // approving finds it so and leaves it as it is.
        QVERIFY(m_db->exec(QStringLiteral("update %1 set IsApproval=1, %2=? where %3=?")
                               .arg(tableOf(kind), dateOf(kind), keyOf(kind)),
                           {QDate(2010, 2, 1), tested}));
        // Succeeds even though the first record shares 3..5 March with this one, and the February
        // date left in place shows that nothing was rewritten.
        QVERIFY(rules::approve(form(), kind, tested).ok);
        QCOMPARE(column(kind, tested, dateOf(kind)).toDate(), QDate(2010, 2, 1));
    }
}

void tst_Approval::refusals_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("failure");

    // The permission text and the changed-elsewhere text come from the rules, not from literals.
    const QString notPermitted = rules::notPermittedText();
    QTest::newRow("leave, an ordinary user") << RecordKind::Leave << "clerk" << notPermitted;
    QTest::newRow("course, nobody signed in") << RecordKind::Course << "nobody" << notPermitted;
    QTest::newRow("leave gone") << RecordKind::Leave << "gone" << rules::changedElsewhereText();
    QTest::newRow("leave without its first day") << RecordKind::Leave << "no first day"
                                                 << QStringLiteral("يجب إدخال تاريخ بداية الإجازة");
    QTest::newRow("course without its last day") << RecordKind::Course << "no last day"
                                                 << QStringLiteral("لا يمكن اعتماد الدورة قبل إدخال تاريخ بدايتها ومدتها");
    QTest::newRow("leave of 0 days") << RecordKind::Leave << "0 days"
                                     << QStringLiteral("عدد الأيام يجب أن يكون رقماً صحيحاً أكبر من صفر");
}

void tst_Approval::refusals()
{
    QFETCH(RecordKind, kind);
    QFETCH(QString, situation);
    QFETCH(QString, failure);
    // A five-day unapproved record, which the chosen situation then spoils.
    const int tested = add(kind, QDate(2010, 3, 1), QDate(2010, 3, 5), false);
    // arg fills %1 with the table and %2 with the key; %3 stays open for the set clause that each
    // case fills with update.arg.
    const QString update = QStringLiteral("update %1 set %3 where %2=?").arg(tableOf(kind), keyOf(kind));
    if (situation == QLatin1String("clerk"))
        form().session().signIn({5, "clerk", "clerk", false, false});
    else if (situation == QLatin1String("nobody"))
        form().session().signOut();
    else if (situation == QLatin1String("gone"))
        QVERIFY(m_db->exec(QStringLiteral("delete from %1 where %2=?").arg(tableOf(kind), keyOf(kind)), {tested}));
    else if (situation == QLatin1String("no first day"))
        QVERIFY(m_db->exec(update.arg(kind == RecordKind::Course ? "FromDate=null" : "VFrom=null"), {tested}));
    else if (situation == QLatin1String("no last day"))
        QVERIFY(m_db->exec(update.arg(kind == RecordKind::Course ? "ToDate=null" : "VTo=null"), {tested}));
    else if (situation == QLatin1String("0 days"))
        QVERIFY(m_db->exec(update.arg("Days=0"), {tested}));

    // Every situation must be refused before anything is stored, without a conflict.
    const rules::ApprovalResult result = rules::approve(form(), kind, tested);
    QVERIFY(!result.ok);
    QVERIFY(!result.conflict);
    QCOMPARE(result.failure, failure);
    QVERIFY(!form().inUnitOfWork());
    QCOMPARE(column(kind, tested, "IsApproval").toInt(), 0);
    // For the two permission cases, withdrawing is refused too: the record is first marked
    // approved, and it must stay approved.
    if (situation == QLatin1String("clerk") || situation == QLatin1String("nobody")) {
        QVERIFY(m_db->exec(update.arg("IsApproval=1"), {tested}));
        QCOMPARE(rules::withdrawApproval(form(), kind, tested).failure, failure);
        QCOMPARE(column(kind, tested, "IsApproval").toInt(), 1);
    }
}

// Another workstation approves an overlapping leave of the same employee in
// its unit of work: this approval waits for it and then sees it in the way.
void tst_Approval::approvalWaitsForAnOverlapApprovedElsewhere()
{
    // Two leaves of Emp sharing 5 March, neither of them approved yet.
    const int first = addLeave(Emp, QDate(2010, 3, 1), QDate(2010, 3, 5), false);
    const int second = addLeave(Emp, QDate(2010, 3, 5), QDate(2010, 3, 9), false);
    // The constructor returns only after the other connection has run its update inside its unit
    // of work, which it then keeps open for the default hold.
    OtherWorkstation elsewhere(form().connectionName(), form().isPostgres(), Emp,
                               QStringLiteral("update vacation set IsApproval=1 where VacID=?"), {first});
    // Runs while the other unit of work is still held, so approve has to wait for its commit
    // before it sees the first leave as approved.
    const rules::ApprovalResult result = rules::approve(form(), RecordKind::Leave, second);
    // Joins the other thread, which has committed by then.
    elsewhere.finish();
    QVERIFY(elsewhere.wrote());
    QVERIFY(!result.ok);
    QVERIFY(result.conflict);
    QCOMPARE(result.conflict->number, first);
    QCOMPARE(column(RecordKind::Leave, second, "IsApproval").toInt(), 0);
}

QTEST_MAIN(tst_Approval)
#include "tst_approval.moc"
