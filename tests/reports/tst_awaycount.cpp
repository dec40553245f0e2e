#include "../data/DataModuleFixture.h"
#include "data/DataModule.h"
#include "reports/AttendanceLists.h"
#include "toolkit/Dataset.h"

#include <QtTest>

// The query window's away count is the number of rows of the away list,
// for everybody and for one group: employees away today with a rank, a
// retired one in the state he kept included.
class tst_AwayCount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void countsTheAwayList_data();
    void countsTheAwayList();

private:
    std::unique_ptr<DataModuleFixture> m_db;
};

static const QDate kToday(2024, 1, 10);

void tst_AwayCount::init()
{
    tk::setToday(kToday);
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    QVERIFY(m_db->insertWithKey("range", {"RangeID", "RangeName"}, {1, QStringLiteral("رقيب")}));
    QVERIFY(m_db->insertWithKey("range", {"RangeID", "RangeName"}, {5, QStringLiteral("عريف")}));
    const QVariant none;
    // id, rank, group, retired, state kept
    const QVariantList people[] = {
        {1, 1, 1, 0, none},   // on leave
        {2, 1, 2, 0, none},   // absent
        {3, none, 1, 0, none},   // on a course, no rank: not listed
        {4, 7, 1, 0, none},   // on leave, a rank that does not exist: not listed
        {5, 1, 1, 1, 2},      // retired, keeps his state on leave
        {6, 1, 2, 0, none},   // on leave and on a course
        {7, 1, 1, 0, none},   // present
        {8, 1, 1, 1, none},   // retired, no state
        {9, 3, 2, 0, none},   // on leave, a rank between two that exist: not listed
        {10, 5, 1, 1, 4},     // retired, keeps his state on a course
    };
    for (const QVariantList &p : people)
        QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID, GID, Retire, EmpCase) values (?, 'e', ?, ?, ?, ?)",
                           p));
    const QString leave = "insert into vacation (EmployeeID, VFrom, VTo, IsApproval, IsBack) values (?, ?, ?, 1, 0)";
    const QString course = "insert into dora (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, 1)";
    for (int id : {1, 4, 6, 9, 99})
        QVERIFY(m_db->exec(leave, {id, kToday, kToday}));
    for (int id : {3, 6})
        QVERIFY(m_db->exec(course, {id, kToday, kToday}));
    QVERIFY(m_db->exec("insert into notin (EmpID, FromDate, IsApproval) values (?, ?, 1)", {2, kToday}));
    QVERIFY(m_db->form().UpdatePresence());
}

void tst_AwayCount::cleanup()
{
    m_db.reset();
    tk::setToday(QDate());
}

void tst_AwayCount::countsTheAwayList_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("away");
    QTest::newRow("everybody") << 0 << 5;   // 1, 2, 5, 6, 10
    QTest::newRow("group 1") << 1 << 3;     // 1, 5, 10
    QTest::newRow("group 2") << 2 << 2;     // 2, 6
    QTest::newRow("an empty group") << 3 << 0;
}

void tst_AwayCount::countsTheAwayList()
{
    QFETCH(int, code);
    QFETCH(int, away);
    const EmpFilter set = EmpFilter::fromCode(code);
    tk::Dataset &rows = m_db->form().sql1();
    QCOMPARE(LoadNotPresentList(rows, set, false), away);
    QCOMPARE(CountAway(m_db->form().database(), set), away);
}

QTEST_MAIN(tst_AwayCount)
#include "tst_awaycount.moc"
