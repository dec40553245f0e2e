/*
 * Checks which form rules::leaveRequestForm picks for one stored leave, from the employee's rank,
 * the leave type's flags and whether the men's command form is shown. Each case opens a fresh
 * database. init seeds one military and one civilian rank, and four leave types that cover every
 * pairing of MinistOrder and CardOrder. It also adds one employee per rank, with ID rank*100. The
 * test then inserts a single leave and asks for its form by VacID.
 */
#include "../data/DataModuleFixture.h"
#include "rules/PrintRouting.h"

#include <QtTest>

using rules::LeaveRequestForm;
// Lets LeaveRequestForm serve as a QTest data column and as a QFETCH target.
Q_DECLARE_METATYPE(LeaveRequestForm)

namespace {

enum { Sergeant = 1, Clerk = 2 };                     // ranks: military, civilian
// NoSuchType has no vactype row, so it covers a type lookup that finds nothing.
enum { Ordinary = 1, Ministry = 2, Voucher = 3, Both = 4, NoSuchType = 99 };

} // namespace

// Which form "طباعة طلب" prints for a leave; no window takes part.
class tst_PrintRouting : public QObject {
    Q_OBJECT

private slots:
    // Rows added in initTestCase_data are global, so the whole case list runs once for each row
    // testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Dropping the fixture after each case keeps its rows from reaching the next one.
    void cleanup() { m_db.reset(); }

    void leaveRequestForm_data();
    void leaveRequestForm();

private:
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_PrintRouting::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    // Madany is 0 for Sergeant and 1 for Clerk, which is what makes Clerk the civilian rank.
    QVERIFY(m_db->exec("insert into range (RangeID, RangeName, Madany) values (?, ?, 0)", {Sergeant, "رقيب"}));
    QVERIFY(m_db->exec("insert into range (RangeID, RangeName, Madany) values (?, ?, 1)", {Clerk, "كاتب"}));
    const QString type = "insert into vactype (VacTID, VacName, MinistOrder, CardOrder) values (?, ?, ?, ?)";
    QVERIFY(m_db->exec(type, {Ordinary, "دورية", 0, 0}));
    QVERIFY(m_db->exec(type, {Ministry, "سنوية", 1, 0}));
    QVERIFY(m_db->exec(type, {Voucher, "عارضة", 0, 1}));
    QVERIFY(m_db->exec(type, {Both, "خاصة", 1, 1}));
    // Gives employee 100 the rank Sergeant and employee 200 the rank Clerk; the test rebuilds
    // these IDs from its rank column.
    for (int rank : {Sergeant, Clerk})
        QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID) values (?, ?, ?)", {rank * 100, "م", rank}));
}

void tst_PrintRouting::leaveRequestForm_data()
{
    // Besides 0, a rank of -1 means the leave is deleted before the lookup.
    QTest::addColumn<int>("rank");            // 0: a leave of nobody
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("menFormShown");
    QTest::addColumn<LeaveRequestForm>("form");

    QTest::newRow("ordinary type: letter") << int(Sergeant) << int(Ordinary) << true << LeaveRequestForm::Letter;
    QTest::newRow("ministry, men's command shown") << int(Sergeant) << int(Ministry) << true
                                                   << LeaveRequestForm::MenMinistry;
    QTest::newRow("ministry, officers' command shown") << int(Sergeant) << int(Ministry) << false
                                                       << LeaveRequestForm::OfficersMinistry;
    QTest::newRow("voucher type") << int(Sergeant) << int(Voucher) << false << LeaveRequestForm::Voucher;
    // Both flags set, with the men's form shown, gives MenMinistry, so the ministry flag wins over
    // the voucher flag.
    QTest::newRow("both flags: ministry") << int(Sergeant) << int(Both) << true << LeaveRequestForm::MenMinistry;
    // A Clerk gets Civilian even with both type flags set, so the civilian rank is decided before
    // the type.
    QTest::newRow("civilian first, whatever the type") << int(Clerk) << int(Both) << false
                                                       << LeaveRequestForm::Civilian;
    QTest::newRow("no such type: letter") << int(Sergeant) << int(NoSuchType) << true << LeaveRequestForm::Letter;
    QTest::newRow("no employee: by the type") << 0 << int(Voucher) << true << LeaveRequestForm::Voucher;
    QTest::newRow("leave gone") << -1 << int(Ordinary) << true << LeaveRequestForm::NoLeave;
}

void tst_PrintRouting::leaveRequestForm()
{
    QFETCH(int, rank);
    QFETCH(int, type);
    QFETCH(bool, menFormShown);
    QFETCH(LeaveRequestForm, form);
    // For rank 0 a typed null int is bound, so the leave is stored with a null EmployeeID.
    // Otherwise it is bound as 100 or 200.
    const QVariant employee = rank > 0 ? QVariant(rank * 100) : QVariant(QMetaType(QMetaType::Int));
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, Days) values (?, ?, 3)", {employee, type}));
    // max(VacID) is the leave just inserted, because each case starts from an empty vacation table
    // in a fresh fixture.
    const int vacId = m_db->scalar("select max(VacID) from vacation").toInt();
    if (rank < 0)
        QVERIFY(m_db->exec("delete from vacation where VacID=?", {vacId}));
    // The rule is asked through the form's own connection, which is the one that holds the seeded
    // rows.
    QCOMPARE(rules::leaveRequestForm(m_db->form().database(), vacId, menFormShown), form);
}

QTEST_MAIN(tst_PrintRouting)
#include "tst_printrouting.moc"
