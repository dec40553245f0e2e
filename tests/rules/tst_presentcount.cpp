#include "../data/DataModuleFixture.h"
#include "data/Presence.h"
#include "rules/Presence.h"

// The present count: serving employees on no approved leave or course
// covering the day and not absent or overdue, for everybody or one group,
// office or branch; the same set the presence recomputation leaves in
// state 1.
class tst_PresentCount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void countsBySet_data();
    void countsBySet();
    void sameSetAsTheRecomputation();
    void recomputationCountsAsTheRules();
    void servingWithRankAndGroup();

private:
    std::unique_ptr<DataModuleFixture> m_db;
};

static const QDate kToday(2024, 1, 10);

void tst_PresentCount::init()
{
    tk::setToday(kToday);
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    // id, group, office, branch, retired
    const int people[][5] = {{1, 1, 1, 1, 0}, {2, 1, 1, 0, 0}, {3, 1, 2, 0, 0}, {4, 1, 2, 0, 0}, {5, 2, 1, 1, 0},
                             {6, 2, 0, 0, 0}, {7, 2, 0, 0, 0}, {8, 2, 0, 0, 1}, {9, 2, 0, 0, 0}, {10, 1, 0, 0, 0}};
    for (const auto &p : people)
        QVERIFY(m_db->exec("insert into employee (ID, EName, GID, OfficeID, BranchID, Retire) values (?, 'e', ?, ?, ?, ?)",
                           {p[0], p[1], p[2], p[3], p[4]}));
    const QString leave = "insert into vacation (EmployeeID, VFrom, VTo, IsApproval, IsBack, BackApprovDate)"
                          " values (?, ?, ?, ?, ?, ?)";
    const QVariant noDate = QVariant(QMetaType(QMetaType::QDate));
    QVERIFY(m_db->exec(leave, {2, kToday.addDays(-1), kToday.addDays(1), 1, 0, noDate}));   // on leave
    QVERIFY(m_db->exec(leave, {3, kToday.addDays(-9), kToday.addDays(-1), 1, 0, noDate}));  // overdue
    QVERIFY(m_db->exec(leave, {4, kToday.addDays(-9), kToday.addDays(-1), 1, 1, kToday})); // came back
    QVERIFY(m_db->exec(leave, {5, kToday, kToday, 0, 0, noDate}));                           // not approved
    QVERIFY(m_db->exec(leave, {8, kToday, kToday, 1, 0, noDate}));                           // retired
    QVERIFY(m_db->exec("insert into notin (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)",
                       {6, kToday.addDays(3), noDate}));   // absent, open: whatever its first day
    QVERIFY(m_db->exec("insert into notin (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)",
                       {10, kToday.addDays(-5), kToday.addDays(-1)}));   // absence over
    QVERIFY(m_db->exec("insert into dora (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)",
                       {7, kToday, kToday.addDays(2)}));   // on a course
    // 9: on leave and on a course at once, counted away once.
    QVERIFY(m_db->exec(leave, {9, kToday, kToday, 1, 0, noDate}));
    QVERIFY(m_db->exec("insert into dora (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)",
                       {9, kToday, kToday}));
}

void tst_PresentCount::cleanup()
{
    m_db.reset();
    tk::setToday(QDate());
}

void tst_PresentCount::countsBySet_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("present");
    // Present: 1, 4, 5, 10.
    QTest::newRow("everybody") << 0 << 4;
    QTest::newRow("group 1") << 1 << 3;
    QTest::newRow("group 2") << 2 << 1;
    QTest::newRow("office 1") << 11 << 2;
    QTest::newRow("office 2") << 12 << 1;
    QTest::newRow("branch 1") << 101 << 2;
    QTest::newRow("an empty group") << 5 << 0;
}

void tst_PresentCount::countsBySet()
{
    QFETCH(int, code);
    QFETCH(int, present);
    QCOMPARE(rules::presentCount(m_db->form().database(), kToday, EmpFilter::fromCode(code)), present);
}

void tst_PresentCount::sameSetAsTheRecomputation()
{
    QVERIFY(m_db->form().UpdatePresence());
    const rules::PresentSet present = rules::presentEmployees(kToday);
    QSqlQuery q(m_db->form().database());
    q.prepare("select E.ID from employee E" + present.join + " where " + present.condition + " order by E.ID");
    for (const QVariant &p : present.params)
        q.addBindValue(p);
    QVERIFY(q.exec());
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    QCOMPARE(ids, (QList<int>{1, 4, 5, 10}));
    QCOMPARE(m_db->scalar("select count(*) from employee where Retire<>1 and EmpCase=1").toInt(), ids.size());
    // Tomorrow 2's leave is still on and 7 still on his course.
    QCOMPARE(rules::presentCount(m_db->form().database(), kToday.addDays(1)), 4);
}

// What the recomputation counts from its own statements are the present
// and the away counts of the rules: retired 8 is on leave but counted in
// neither, 9 on leave and on a course is counted once, 2 on leave and absent
// as well is counted away, absent 6 and overdue 3 are not present, and leave
// or a course naming no employee counts nowhere.
void tst_PresentCount::recomputationCountsAsTheRules()
{
    const QVariant noDate = QVariant(QMetaType(QMetaType::QDate));
    QVERIFY(m_db->exec("insert into notin (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)",
                       {2, kToday, noDate}));
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VFrom, VTo, IsApproval, IsBack, BackApprovDate)"
                       " values (?, ?, ?, 1, 0, ?)",
                       {99, kToday, kToday, noDate}));
    QVERIFY(m_db->exec("insert into dora (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)",
                       {98, kToday, kToday}));
    const QSqlDatabase db = m_db->form().database();
    for (int run = 0; run < 2; ++run) {   // the second over the sets the first wrote
        presence::Summary summary;
        QVERIFY(m_db->form().UpdatePresence(&summary));
        QCOMPARE(summary.day, kToday);
        QCOMPARE(summary.present, qint64(rules::presentCount(db, kToday)));
        QCOMPARE(summary.onLeaveOrCourse, qint64(rules::onLeaveOrCourseCount(db, kToday)));
        QCOMPARE(summary.present, qint64(4));           // 1, 4, 5, 10
        QCOMPARE(summary.onLeaveOrCourse, qint64(3));   // 2, 7, 9
    }
}

// The serving employees with a rank and a group that exist are the
// recomputation's serving employees less those the rule finds between the
// keys: before the first, between two, after the last, or none.
void tst_PresentCount::servingWithRankAndGroup()
{
    for (int range : {2, 5, 9})
        QVERIFY(m_db->insertWithKey("range", {"RangeID", "RangeName"}, {range, "r"}));
    for (int group : {1, 2})
        QVERIFY(m_db->insertWithKey("groups", {"GID", "GName"}, {group, "g"}));
    // id, rank, group: 1, 2 and 10 have both; 8 is retired; 9 has neither
    // (a rank between two, a group before the first) and is counted once.
    const QVariant none;
    const QVariantList ranks[] = {{1, 2, 1},    {2, 5, 1}, {3, 2, none}, {4, 1, 1}, {5, 12, 2},
                                  {6, none, 2}, {7, 9, 3}, {8, 3, 2},    {9, 4, 0}, {10, 9, 1}};
    for (const QVariantList &r : ranks)
        QVERIFY(m_db->exec("update employee set RangeID=?, GID=? where ID=?", {r.at(1), r.at(2), r.at(0)}));
    const QString withBoth = "select count(*) from employee E, range R, groups G"
                             " where E.RangeID=R.RangeID and E.Retire<>1 and E.GID=G.GID";
    const QSqlDatabase db = m_db->form().database();
    presence::Summary summary;
    QVERIFY(m_db->form().UpdatePresence(&summary));
    QCOMPARE(summary.serving, qint64(9));
    QCOMPARE(rules::servingWithoutRankOrGroup(db), 6);
    QCOMPARE(m_db->scalar(withBoth).toInt(), 3);
    // No rank at all: nobody has one.
    QVERIFY(m_db->exec("delete from range"));
    QCOMPARE(rules::servingWithoutRankOrGroup(db), 9);
}

QTEST_MAIN(tst_PresentCount)
#include "tst_presentcount.moc"
