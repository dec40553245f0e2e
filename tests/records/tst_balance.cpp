#include "../data/DataFormFixture.h"
#include "data/DateTexts.h"
#include "records/AddBalanceU.h"
#include "records/BalanceU.h"
#include "shell/MainU.h"
#include "toolkit/DbControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The data module opened its tables before the fixture rows were added.
void reopen(tk::Dataset &ds)
{
    ds.close();
    QVERIFY(ds.open());
}

// Leave types of the fixture.
enum { Annual = 1, Urgent = 2, Sunday = 3, Sick = 4 };
// Sunday 2010-01-17: the count start date 1/1/2010 gives three Sundays.
const QDate kToday(2010, 1, 17);

const QString kEmpVacSql = QStringLiteral(
    "select VacName,sum(Days) as days from vacation as V,vactype VT where V.IsApproval=1 "
    "and V.EmployeeID=? and  V.VKindID=VT.VacTID Group By VacName");

} // namespace

class tst_Balance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void countSundays_data();
    void countSundays();

    void refillSumsAddedOpeningSundaysAndLeave();
    void refillKeepsOutWhatIsNotTheEmployees();
    void refillDoesNothingWhileInserting();

    void openingBalanceStep();

    void saveBalance_data();
    void saveBalance();
    void saveBalanceRefusals();

    void balanceWindowRights();

private:
    void addType(int id, const QString &name, bool hasBalance, bool everySunday = false);
    void addEmployee(int id, int group, bool retired, const QDate &appointed = QDate(2009, 6, 10));
    void addBalance(int emp, int type, int days);
    void addOpening(int emp, int type, int days);
    void addApprovedLeave(int emp, int type, int days);
    // Runs the per-record refresh the employee window runs for `emp`.
    void refresh(int emp);
    QMap<QString, int> sumVac();
    void signIn(bool admin);

    std::unique_ptr<DataFormFixture> m_db;
    std::unique_ptr<TMainForm> m_main;
};

void tst_Balance::init()
{
    tk::setToday(kToday);
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    m_db = std::make_unique<DataFormFixture>();
    QVERIFY(m_db->open());
    addType(Annual, QStringLiteral("اعتيادية"), true);
    addType(Urgent, QStringLiteral("اضطرارية"), true);
    addType(Sunday, QStringLiteral("يوم الأحد"), true, true);
    addType(Sick, QStringLiteral("مرضية"), false);
    reopen(m_db->form().VacTypeTB());
}

void tst_Balance::cleanup()
{
    m_main.reset();
    MainForm = nullptr;
    m_db.reset();
    tk::setToday(QDate());
    setShortDateFormat(QString());
}

void tst_Balance::addType(int id, const QString &name, bool hasBalance, bool everySunday)
{
    // Explicit keys: the identity column takes them on both engines.
    QVERIFY(m_db->exec(m_db->form().isPostgres()
                           ? "insert into vactype (VacTID, VacName, HasBalance, EverySun1) "
                             "overriding system value values (?, ?, ?, ?)"
                           : "insert into vactype (VacTID, VacName, HasBalance, EverySun1) "
                             "values (?, ?, ?, ?)",
                       {id, name, hasBalance ? 1 : 0, everySunday ? 1 : 0}));
}

void tst_Balance::addEmployee(int id, int group, bool retired, const QDate &appointed)
{
    QVERIFY(m_db->exec("insert into employee (ID, EName, GID, Retire, AppointDate) values (?, ?, ?, ?, ?)",
                       {id, QStringLiteral("موظف %1").arg(id), group, retired ? 1 : 0, appointed}));
}

void tst_Balance::addBalance(int emp, int type, int days)
{
    QVERIFY(m_db->exec("insert into balance (EmpID, VacKindID, Days, ADate, Why) values (?, ?, ?, ?, ?)",
                       {emp, type, days, QDate(2009, 12, 1), QStringLiteral("بأمر")}));
}

void tst_Balance::addOpening(int emp, int type, int days)
{
    QVERIFY(m_db->exec("insert into FirstBalance (EmpID, VacTID, Days) values (?, ?, ?)",
                       {emp, type, days}));
}

void tst_Balance::addApprovedLeave(int emp, int type, int days)
{
    const QDate from(2009, 12, 20);
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval) "
                       "values (?, ?, ?, ?, ?, 1)",
                       {emp, type, from, from.addDays(days - 1), days}));
}

void tst_Balance::refresh(int emp)
{
    TDataForm &f = m_db->form();
    f.EmpTB().close();
    QVERIFY(f.EmpTB().open());
    QVERIFY(f.EmpTB().locate(QStringLiteral("ID"), emp));
    f.EmpVacSqlTB().close();
    f.EmpVacSqlTB().setSql(kEmpVacSql, {emp});
    QVERIFY(f.EmpVacSqlTB().open());
    RefillSumVac(QString::number(emp));
}

QMap<QString, int> tst_Balance::sumVac()
{
    QMap<QString, int> rows;
    tk::Dataset &ds = m_db->form().SumVacTB();
    if (!ds.isOpen())
        return rows;
    for (ds.first(); !ds.eof(); ds.next())
        rows.insert(ds.asString(QStringLiteral("VacName")), ds.asInt(QStringLiteral("days")));
    return rows;
}

void tst_Balance::signIn(bool admin)
{
    if (!m_main) {
        m_main = std::make_unique<TMainForm>();
        MainForm = m_main.get();
    }
    m_main->LogIn(admin, QStringLiteral("tester"));
}

// ---- CountSundays ---------------------------------------------------------------

void tst_Balance::countSundays_data()
{
    QTest::addColumn<QDate>("appointed");
    QTest::addColumn<QDate>("retired");
    QTest::addColumn<QDate>("countStart");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("sundays");

    const QDate start(2010, 1, 1);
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
}

void tst_Balance::countSundays()
{
    QFETCH(QDate, appointed);
    QFETCH(QDate, retired);
    QFETCH(QDate, countStart);
    QFETCH(QDate, today);
    QFETCH(int, sundays);
    QCOMPARE(CountSundays(appointed, retired, countStart, today), sundays);
}

// ---- RefillSumVac ---------------------------------------------------------------

void tst_Balance::refillSumsAddedOpeningSundaysAndLeave()
{
    addEmployee(25, 1, false);
    addBalance(25, Annual, 30);
    addOpening(25, Annual, 30);

    refresh(25);
    // Added 30 and opening 30; the Sunday type earns its three Sundays with a
    // row of its own; a type with nothing added shows nothing.
    QCOMPARE(sumVac(), (QMap<QString, int>{{QStringLiteral("اعتيادية"), 60},
                                           {QStringLiteral("يوم الأحد"), 3}}));

    // Approved leave is subtracted by type; leave of a type without a balance
    // row changes nothing; an unapproved leave is not counted.
    addApprovedLeave(25, Annual, 5);
    addApprovedLeave(25, Urgent, 2);
    addApprovedLeave(25, Sunday, 1);
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, Days, IsApproval) values (25, ?, 7, 0)",
                       {Annual}));
    // An approved leave stored with a count below one, before counts were
    // checked, adds nothing to the balance.
    addApprovedLeave(25, Annual, -5);
    addOpening(25, Sunday, 4);
    refresh(25);
    QCOMPARE(sumVac(), (QMap<QString, int>{{QStringLiteral("اعتيادية"), 55},
                                           {QStringLiteral("يوم الأحد"), 4 + 3 - 1}}));
}

void tst_Balance::refillKeepsOutWhatIsNotTheEmployees()
{
    addEmployee(25, 1, false);
    addEmployee(26, 1, false, QDate(2010, 2, 1));
    addBalance(25, Annual, 30);
    addBalance(25, Sick, 9);          // no balance kept for this type
    addBalance(26, Urgent, 12);
    addOpening(26, Urgent, 12);

    refresh(25);
    QCOMPARE(sumVac().value(QStringLiteral("اعتيادية")), 30);
    QVERIFY(!sumVac().contains(QStringLiteral("مرضية")));

    // The next employee replaces the rows; appointed after today: no Sundays.
    // An approved leave without a number of days takes nothing.
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VKindID, IsApproval) values (26, ?, 1)", {Urgent}));
    refresh(26);
    QCOMPARE(sumVac(), (QMap<QString, int>{{QStringLiteral("اضطرارية"), 24}}));

    // An ID text that is no number leaves the table empty.
    RefillSumVac(QStringLiteral("2x"));
    QCOMPARE(m_db->scalar("select count(*) from sumVac").toInt(), 0);
}

void tst_Balance::refillDoesNothingWhileInserting()
{
    addEmployee(25, 1, false);
    addBalance(25, Annual, 30);
    refresh(25);
    tk::Dataset &emp = m_db->form().EmpTB();
    QVERIFY(emp.insert());
    RefillSumVac(25);
    emp.cancel();
    QCOMPARE(m_db->scalar("select days from sumVac where VacTID=?", {int(Annual)}).toInt(), 30);
}

// ---- the opening-balance step -----------------------------------------------------

void tst_Balance::openingBalanceStep()
{
    addEmployee(25, 1, false);
    TDataForm &f = m_db->form();
    QVERIFY(f.VacTypeTB().locate(QStringLiteral("VacTID"), int(Urgent)));

    // Nothing happens for no employee or a text that is no number.
    FirstBalanceStep(QString());
    FirstBalanceStep(QStringLiteral("0"));
    FirstBalanceStep(QStringLiteral("2x"));
    QCOMPARE(m_db->scalar("select count(*) from FirstBalance").toInt(), 0);

    // The first visit creates the row with 0 days and shows only that row.
    FirstBalanceStep(QStringLiteral("25"));
    FirstBalanceStep(QStringLiteral("25"));
    QCOMPARE(m_db->scalar("select count(*) from FirstBalance").toInt(), 1);
    QCOMPARE(f.FBalanceTB().recordCount(), 1);
    QCOMPARE(f.FBalanceTB().asInt(QStringLiteral("Days")), 0);

    // A typed balance is stored when another type is chosen.
    QVERIFY(f.FBalanceTB().setValue(QStringLiteral("Days"), 15));
    QVERIFY(f.VacTypeTB().locate(QStringLiteral("VacTID"), int(Annual)));
    FirstBalanceStep(QStringLiteral("25"));
    QCOMPARE(m_db->scalar("select Days from FirstBalance where EmpID=25 and VacTID=?", {int(Urgent)}).toInt(), 15);
    QCOMPARE(f.FBalanceTB().recordCount(), 1);
    QCOMPARE(f.FBalanceTB().asInt(QStringLiteral("VacTID")), int(Annual));

    // The panel hides with every completed refresh.
    TFirstBalancePanel panel;
    panel.showPanels();
    QVERIFY(!panel.isHidden());
    f.EmpVacSqlTB().close();
    RefillSumVac(25);
    QVERIFY(panel.isHidden());
    QVERIFY(panel.FBalanceEditPanel()->isHidden());
}

// ---- the add-balance window --------------------------------------------------------

void tst_Balance::saveBalance_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QList<int>>("written");
    // Employees: 1, 3 and 4 serve in groups 1, 2, 1; 2 (group 1) is retired.
    // The group list starts on group 1, the employee choice is number 3.
    QTest::newRow("all") << int(TAddBalanceForm::All) << QList<int>{1, 3, 4};
    QTest::newRow("group") << int(TAddBalanceForm::Group) << QList<int>{1, 4};
    QTest::newRow("employee") << int(TAddBalanceForm::Employee) << QList<int>{3};
}

void tst_Balance::saveBalance()
{
    QFETCH(int, scope);
    QFETCH(QList<int>, written);
    QVERIFY(m_db->exec("insert into groups (GName) values (?), (?)",
                       {QStringLiteral("الأولى"), QStringLiteral("الثانية")}));
    const int group1 = m_db->scalar("select min(GID) from groups").toInt();
    reopen(m_db->form().GroupTB());
    addEmployee(1, group1, false);
    addEmployee(2, group1, true);
    addEmployee(3, group1 + 1, false);
    addEmployee(4, group1, false);
    signIn(true);

    TAddBalanceForm window;
    window.show();
    // The Sunday-leave type gets no added balance; the first listed type is current.
    QCOMPARE(window.VacTypeCombo()->count(), 2);
    QCOMPARE(window.VacTypeCombo()->currentText(), QStringLiteral("اعتيادية"));
    QCOMPARE(window.DateED()->text(), QStringLiteral("17/01/2010"));
    window.setScope(TAddBalanceForm::Scope(scope));
    QCOMPARE(window.GroupPanel()->isVisible(), scope == TAddBalanceForm::Group);
    QCOMPARE(window.EmpPanel()->isVisible(), scope == TAddBalanceForm::Employee);
    QVERIFY(window.Serving()->locate(QStringLiteral("ID"), 3));
    QVERIFY(window.VacTypes()->locate(QStringLiteral("VacTID"), int(Urgent)));
    QCOMPARE(window.VacTypeCombo()->currentText(), QStringLiteral("اضطرارية"));
    window.DaysEd()->setText(QStringLiteral("7"));
    window.DateED()->setText(QStringLiteral("05/01/2010"));
    const QString reason = QStringLiteral("بأمر القائد رقم 5' or '1'='1");
    window.WhyEd()->setText(reason);

    window.SaveBtnClick();
    QVERIFY(!window.isVisible());

    QSqlQuery q(m_db->form().database());
    QVERIFY(q.exec("select EmpID, VacKindID, Days, Why, ADate from balance order by EmpID"));
    QList<int> ids;
    while (q.next()) {
        ids.append(q.value(0).toInt());
        QCOMPARE(q.value(1).toInt(), int(Urgent));
        QCOMPARE(q.value(2).toInt(), 7);
        QCOMPARE(q.value(3).toString(), reason);
        QCOMPARE(q.value(4).toDate(), QDate(2010, 1, 5));
    }
    QCOMPARE(ids, written);
    QVERIFY(m_db->form().BalanceTB().isOpen());
    QCOMPARE(m_db->form().BalanceTB().recordCount(), written.size());
}

void tst_Balance::saveBalanceRefusals()
{
    addEmployee(1, 1, false);
    signIn(true);
    TAddBalanceForm window;
    window.show();

    // Days that are no whole number: an error, nothing written, the window stays.
    window.DaysEd()->setText(QStringLiteral("3.5"));
    tk::msg::clearLog();
    window.SaveBtnClick();
    QVERIFY(window.isVisible());
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
    QVERIFY(m_db->form().BalanceTB().isOpen());

    // Days beyond the column's range are refused alike on both engines.
    window.DaysEd()->setText(QStringLiteral("70000"));
    tk::msg::clearLog();
    window.SaveBtnClick();
    QVERIFY(window.isVisible());
    QCOMPARE(tk::msg::lastText(),
             QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً من -32768 إلى 32767"));
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);

    // Only administrators store, whatever reaches the handler.
    window.DaysEd()->setText(QStringLiteral("2"));
    signIn(false);
    QVERIFY(!window.SaveBalance());
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);
    signIn(true);
    QVERIFY(window.SaveBalance());
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 1);
}

// ---- the balances window ---------------------------------------------------------

void tst_Balance::balanceWindowRights()
{
    addEmployee(25, 1, false);
    addBalance(25, Annual, 30);
    reopen(m_db->form().BalanceTB());
    AddBalanceForm = nullptr;

    signIn(false);
    TBalanceForm window;
    window.show();
    QVERIFY(window.NoChangeLB()->isVisible());
    QVERIFY(!window.AddBtn()->isVisible());
    QVERIFY(!window.DBGrid1()->isEnabled());
    QVERIFY(window.DBNavigator1()->button(tk::DbNavigator::Delete)->isHidden());
    QCOMPARE(window.VacTypeLookup()->currentText(), QStringLiteral("اعتيادية"));
    QCOMPARE(window.EmpLookup()->currentText(), QStringLiteral("موظف 25"));
    // Neither the handler nor the navigator's own button deletes for him.
    QVERIFY(!window.DeleteBalance());
    window.DBNavigator1()->button(tk::DbNavigator::Delete)->click();
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 1);

    window.hide();
    signIn(true);
    window.show();
    QVERIFY(!window.NoChangeLB()->isVisible());
    QVERIFY(window.AddBtn()->isVisible());
    QVERIFY(window.DBGrid1()->isEnabled());
    QVERIFY(!window.DBNavigator1()->button(tk::DbNavigator::Delete)->isHidden());

    // Deleting asks first: No keeps the row, Yes deletes it.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    QVERIFY(!window.DeleteBalance());
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    window.DBNavigator1()->button(tk::DbNavigator::Delete)->click();
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);

    window.BackBtnClick();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_Balance)
#include "tst_balance.moc"
