#include "../data/DataModuleFixture.h"
#include "rules/Balances.h"

#include <QMap>

// An employee's balances: added, opening and Sunday days less his approved
// leave, per leave type that keeps balances; and the opening-balance row.
class tst_Balances : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void countSundays_data();
    void countSundays();
    void sundaysOfTheStoredEmployee();

    void balancesSumAddedOpeningSundaysAndLeave();
    void balancesKeepOutWhatIsNotTheEmployees();
    void daysWithoutANumber();
    void twoWorkstationsNeverMix();

    void openingBalanceRow();

private:
    void addType(int id, const QString &name, bool hasBalance, bool everySunday = false);
    void addEmployee(int id, const QDate &appointed = QDate(2009, 6, 10), const QDate &retired = QDate());
    void addBalance(int emp, int type, const QVariant &days);
    void addOpening(int emp, int type, const QVariant &days);
    void addApprovedLeave(int emp, int type, int days);
    // The balances of `emp` by leave name, days as text ("" for none).
    QMap<QString, QString> balances(int emp, const QSqlDatabase &db);
    QMap<QString, QString> balances(int emp) { return balances(emp, m_db->form().database()); }

    std::unique_ptr<DataModuleFixture> m_db;
};

namespace {
enum { Annual = 1, Urgent = 2, Sunday = 3, Sick = 4 };
// Sunday 2010-01-17: counting from 1/1/2010 gives three Sundays.
const QDate kToday(2010, 1, 17);
const QDate kCountStart(2010, 1, 1);
} // namespace

void tst_Balances::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    addType(Annual, QStringLiteral("اعتيادية"), true);
    addType(Urgent, QStringLiteral("اضطرارية"), true);
    addType(Sunday, QStringLiteral("يوم الأحد"), true, true);
    addType(Sick, QStringLiteral("مرضية"), false);
}

void tst_Balances::cleanup() { m_db.reset(); }

void tst_Balances::addType(int id, const QString &name, bool hasBalance, bool everySunday)
{
    QVERIFY(m_db->insertWithKey("vactype", {"VacTID", "VacName", "HasBalance", "EverySun1"},
                                {id, name, hasBalance ? 1 : 0, everySunday ? 1 : 0}));
}

void tst_Balances::addEmployee(int id, const QDate &appointed, const QDate &retired)
{
    QVERIFY(m_db->exec("insert into employee (ID, EName, AppointDate, RetireDate) values (?, ?, ?, ?)",
                       {id, QStringLiteral("موظف %1").arg(id), appointed,
                        retired.isValid() ? QVariant(retired) : QVariant(QMetaType(QMetaType::QDate))}));
}

void tst_Balances::addBalance(int emp, int type, const QVariant &days)
{
    QVERIFY(m_db->exec("insert into balance (EmpID, VacKindID, Days, ADate) values (?, ?, ?, ?)",
                       {emp, type, days, QDate(2009, 12, 1)}));
}

void tst_Balances::addOpening(int emp, int type, const QVariant &days)
{
    QVERIFY(m_db->exec("insert into FirstBalance (EmpID, VacTID, Days) values (?, ?, ?)", {emp, type, days}));
}

void tst_Balances::addApprovedLeave(int emp, int type, int days)
{
    const QDate from(2009, 12, 20);
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval) "
                       "values (?, ?, ?, ?, ?, 1)",
                       {emp, type, from, from.addDays(days - 1), days}));
}

QMap<QString, QString> tst_Balances::balances(int emp, const QSqlDatabase &db)
{
    QMap<QString, QString> shown;
    const auto rows = rules::balancesOf(db, emp, kToday, kCountStart);
    [&] { QVERIFY(rows); }();
    for (const rules::Balance &b : rows.value_or(QList<rules::Balance>()))
        shown.insert(b.name, b.days ? QString::number(*b.days) : QString());
    return shown;
}

// ---- Sundays -------------------------------------------------------------------

void tst_Balances::countSundays_data()
{
    QTest::addColumn<QDate>("appointed");
    QTest::addColumn<QDate>("retired");
    QTest::addColumn<QDate>("countStart");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("sundays");

    const QDate start = kCountStart;
    QTest::newRow("start moves to the first Sunday") << QDate(2009, 6, 10) << QDate() << start << kToday << 3;
    QTest::newRow("appointed on a Sunday counts it") << QDate(2010, 1, 10) << QDate() << start << kToday << 2;
    QTest::newRow("appointed next month") << QDate(2010, 2, 3) << QDate() << start << kToday << 0;
    QTest::newRow("no appointment date") << QDate() << QDate() << start << kToday << 3;
    QTest::newRow("past retirement still runs to today")
        << QDate(2009, 6, 10) << QDate(2010, 1, 5) << start << kToday << 3;
    QTest::newRow("future retirement extends the count")
        << QDate(2009, 6, 10) << QDate(2010, 1, 31) << start << kToday << 5;
    QTest::newRow("today a Saturday") << QDate(2009, 6, 10) << QDate() << start << QDate(2010, 1, 16) << 2;
    QTest::newRow("no count start date") << QDate(2009, 6, 10) << QDate() << QDate() << kToday << 0;
    QTest::newRow("no today") << QDate(2009, 6, 10) << QDate() << start << QDate() << 0;
}

void tst_Balances::countSundays()
{
    QFETCH(QDate, appointed);
    QFETCH(QDate, retired);
    QFETCH(QDate, countStart);
    QFETCH(QDate, today);
    QFETCH(int, sundays);
    QCOMPARE(rules::countSundays(appointed, retired, countStart, today), sundays);
}

void tst_Balances::sundaysOfTheStoredEmployee()
{
    addEmployee(25);
    addEmployee(26, QDate(2010, 1, 10), QDate(2010, 1, 31));
    const QSqlDatabase db = m_db->form().database();
    QCOMPARE(rules::sundaysOf(db, 25, kToday, kCountStart), std::optional<int>(3));
    QCOMPARE(rules::sundaysOf(db, 26, kToday, kCountStart), std::optional<int>(4));
    QCOMPARE(rules::sundaysOf(db, 99, kToday, kCountStart), std::optional<int>(0));
    m_db->form().CloseDB();
    QCOMPARE(rules::sundaysOf(db, 25, kToday, kCountStart), std::nullopt);
    QCOMPARE(rules::balancesOf(db, 25, kToday, kCountStart), std::nullopt);
}

// ---- balances ------------------------------------------------------------------

void tst_Balances::balancesSumAddedOpeningSundaysAndLeave()
{
    addEmployee(25);
    addBalance(25, Annual, 30);
    addOpening(25, Annual, 30);
    // Added 30 and opening 30; the Sunday type earns its three Sundays with a
    // row of its own; a type with nothing added shows nothing.
    QCOMPARE(balances(25), (QMap<QString, QString>{{QStringLiteral("اعتيادية"), "60"},
                                                    {QStringLiteral("يوم الأحد"), "3"}}));

    // Approved leave is subtracted by type; leave of a type without a balance
    // row changes nothing; an unapproved leave is not counted.
    addApprovedLeave(25, Annual, 5);
    addApprovedLeave(25, Urgent, 2);
    addApprovedLeave(25, Sunday, 1);
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, Days, IsApproval) values (25, ?, 7, 0)", {Annual}));
    // An approved leave stored with a count below one, before counts were
    // checked, adds nothing to the balance.
    addApprovedLeave(25, Annual, -5);
    addOpening(25, Sunday, 4);
    addBalance(25, Annual, 2);
    QCOMPARE(balances(25), (QMap<QString, QString>{{QStringLiteral("اعتيادية"), "57"},
                                                    {QStringLiteral("يوم الأحد"), QString::number(4 + 3 - 1)}}));

    // In the order of the leave types, with their numbers.
    const auto rows = rules::balancesOf(m_db->form().database(), 25, kToday, kCountStart);
    QVERIFY(rows);
    QCOMPARE(rows->size(), 2);
    QCOMPARE(rows->at(0).type, int(Annual));
    QCOMPARE(rows->at(1).type, int(Sunday));
}

void tst_Balances::balancesKeepOutWhatIsNotTheEmployees()
{
    addEmployee(25);
    addEmployee(26, QDate(2010, 2, 1));
    addBalance(25, Annual, 30);
    addBalance(25, Sick, 9);          // no balance kept for this type
    addBalance(26, Urgent, 12);
    addOpening(26, Urgent, 12);
    addApprovedLeave(26, Annual, 3);
    QCOMPARE(balances(25), (QMap<QString, QString>{{QStringLiteral("اعتيادية"), "30"},
                                                    {QStringLiteral("يوم الأحد"), "3"}}));

    // Appointed after today: no Sundays. An approved leave without a number
    // of days takes nothing.
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, IsApproval) values (26, ?, 1)", {Urgent}));
    QCOMPARE(balances(26), (QMap<QString, QString>{{QStringLiteral("اضطرارية"), "24"}}));

    // No such employee, or no Sunday type: what his rows give.
    QCOMPARE(balances(99), (QMap<QString, QString>()));
    QVERIFY(m_db->exec("update vactype set EverySun1=0"));
    QCOMPARE(balances(25), (QMap<QString, QString>{{QStringLiteral("اعتيادية"), "30"}}));
}

// A type whose rows hold no number of days shows no number, even with
// Sundays or leave taken; one number among them counts.
void tst_Balances::daysWithoutANumber()
{
    const QVariant none(QMetaType(QMetaType::Int));
    addEmployee(25);
    addOpening(25, Annual, none);
    addOpening(25, Sunday, none);
    addApprovedLeave(25, Annual, 2);
    QCOMPARE(balances(25), (QMap<QString, QString>{{QStringLiteral("اعتيادية"), QString()},
                                                    {QStringLiteral("يوم الأحد"), QString()}}));
    addBalance(25, Annual, 10);
    QCOMPARE(balances(25).value(QStringLiteral("اعتيادية")), QStringLiteral("8"));
}

// Each workstation reads the balances of its own employee, whatever the
// other asks for in between.
void tst_Balances::twoWorkstationsNeverMix()
{
    addEmployee(25);
    addEmployee(26, QDate(2010, 2, 1));
    addBalance(25, Annual, 30);
    addBalance(26, Urgent, 12);
    const QSqlDatabase other = m_db->otherConnection();
    QVERIFY(other.isOpen());
    const QMap<QString, QString> of25{{QStringLiteral("اعتيادية"), "30"}, {QStringLiteral("يوم الأحد"), "3"}};
    const QMap<QString, QString> of26{{QStringLiteral("اضطرارية"), "12"}};
    QCOMPARE(balances(25), of25);
    QCOMPARE(balances(26, other), of26);
    QCOMPARE(balances(25), of25);
    QCOMPARE(balances(26, other), of26);
}

// ---- the opening-balance row -------------------------------------------------------

void tst_Balances::openingBalanceRow()
{
    using rules::OpeningBalance;
    addEmployee(25);
    const QSqlDatabase db = m_db->form().database();
    Session &session = m_db->form().session();
    auto rows = [&] { return m_db->scalar("select count(*) from FirstBalance").toInt(); };

    // Made once, with 0 days; a stored balance is left as it is.
    QCOMPARE(rules::ensureOpeningBalance(db, session, 25, Urgent), OpeningBalance::Created);
    QCOMPARE(rules::ensureOpeningBalance(db, session, 25, Urgent), OpeningBalance::Existed);
    QCOMPARE(m_db->scalar("select Days from FirstBalance where EmpID=25 and VacTID=?", {int(Urgent)}).toInt(), 0);
    QVERIFY(m_db->exec("update FirstBalance set Days=15"));
    QCOMPARE(rules::ensureOpeningBalance(db, session, 25, Urgent), OpeningBalance::Existed);
    QCOMPARE(m_db->scalar("select Days from FirstBalance").toInt(), 15);
    QCOMPARE(rows(), 1);

    // Any user signed in makes the empty row; nobody signed in does not.
    session.signIn({5, QStringLiteral("clerk"), QStringLiteral("clerk"), false, false});
    QCOMPARE(rules::ensureOpeningBalance(db, session, 25, Annual), OpeningBalance::Created);
    session.signOut();
    QCOMPARE(rules::ensureOpeningBalance(db, session, 25, Sunday), OpeningBalance::Refused);
    QCOMPARE(rows(), 2);

    // A statement that cannot run says so.
    session.signIn({0, QStringLiteral("tester"), QStringLiteral("tester"), true, false});
    m_db->form().CloseDB();
    QCOMPARE(rules::ensureOpeningBalance(db, session, 25, Sunday), OpeningBalance::Failed);
}

QTEST_MAIN(tst_Balances)
#include "tst_balances.moc"
