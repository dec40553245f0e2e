/*
 * Qt Test cases for the opening-balance step, the add-balance window and the balances window, each
 * run against a fresh database fixture. Every test gets a new DataFormFixture, a fixed today and a
 * dd/MM/yyyy short date format from init, and four leave types are inserted before the vactype
 * dataset is reopened. Tests insert their own employees, groups or balances, reopen the datasets
 * that must see them, sign in as administrator or not, drive the window, and then check the stored
 * rows with SQL. cleanup tears down the main form, the fixture and the global settings in that
 * order.
 */
#include "../data/DataFormFixture.h"
#include "data/DateTexts.h"
#include "records/AddBalanceU.h"
#include "records/BalanceU.h"
#include "shell/MainU.h"
#include "toolkit/DbControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The data module opened its tables before the fixture rows were added.
void reopen(tk::Dataset &ds)
{
    // Closing and reopening makes the dataset query again, so rows the fixture inserted after it
    // opened become visible. QVERIFY inside a helper records the failure but only returns from the
    // helper, so the caller goes on.
    ds.close();
    QVERIFY(ds.open());
}

// Leave types of the fixture.
enum { Annual = 1, Urgent = 2, Sunday = 3, Sick = 4 };
// Set as today in init, which is why the add-balance window's date box starts as 17/01/2010.
const QDate kToday(2010, 1, 17);

} // namespace

class tst_Balance : public QObject {
    Q_OBJECT

private slots:
    // Qt runs every test function once for each global data row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void openingBalanceStep();

    void saveBalance_data();
    void saveBalance();
    void saveBalanceRefusals();

    void balanceWindowRights();

private:
    void addType(int id, const QString &name, bool hasBalance, bool everySunday = false);
    void addEmployee(int id, int group, bool retired, const QDate &appointed = QDate(2009, 6, 10));
    void addBalance(int emp, int type, int days);
    void signIn(bool admin);

    // Recreated in init and destroyed in cleanup, so no rows carry over between tests.
    std::unique_ptr<DataFormFixture> m_db;
    // Created on the first signIn of a test; the global MainForm points at it while it lives.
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
    // Only the type table is reopened here; each test reopens the other tables it fills.
    reopen(m_db->form().VacTypeTB());
}

void tst_Balance::cleanup()
{
    // The main form goes first and the global pointer is cleared, so the next test never sees a
    // destroyed form; the fixture is dropped after that.
    m_main.reset();
    MainForm = nullptr;
    m_db.reset();
    tk::setToday(QDate());
    setShortDateFormat(QString());
}

void tst_Balance::addType(int id, const QString &name, bool hasBalance, bool everySunday)
{
    // Booleans are stored as 1 or 0.
    QVERIFY(m_db->insertWithKey("vactype", {"VacTID", "VacName", "HasBalance", "EverySun1"},
                                {id, name, hasBalance ? 1 : 0, everySunday ? 1 : 0}));
}

void tst_Balance::addEmployee(int id, int group, bool retired, const QDate &appointed)
{
    // Names follow the id, so employee 25 is the text the balances window's employee lookup is
    // checked against.
    QVERIFY(m_db->exec("insert into employee (ID, EName, GID, Retire, AppointDate) values (?, ?, ?, ?, ?)",
                       {id, QStringLiteral("موظف %1").arg(id), group, retired ? 1 : 0, appointed}));
}

void tst_Balance::addBalance(int emp, int type, int days)
{
    // Every fixture balance gets the same date and reason.
    QVERIFY(m_db->exec("insert into balance (EmpID, VacKindID, Days, ADate, Why) values (?, ?, ?, ?, ?)",
                       {emp, type, days, QDate(2009, 12, 1), QStringLiteral("بأمر")}));
}

void tst_Balance::signIn(bool admin)
{
    // Later calls reuse the form and only log in again, which lets a test switch rights in the
    // middle.
    if (!m_main) {
        m_main = std::make_unique<TMainForm>();
        MainForm = m_main.get();
    }
    m_main->LogIn(admin, QStringLiteral("tester"));
}

// ---- the opening-balance step -----------------------------------------------------

void tst_Balance::openingBalanceStep()
{
    addEmployee(25, 1, false);
    TDataForm &f = m_db->form();
    // Urgent is made current first, so the row the step creates is for Urgent, as the check on
    // stored days expects.
    QVERIFY(f.VacTypeTB().locate(QStringLiteral("VacTID"), int(Urgent)));

    // Nothing happens for no employee or a text that is no number.
    FirstBalanceStep(QString());
    // A text of zero is treated like no employee, as are the empty text and the non-number.
    FirstBalanceStep(QStringLiteral("0"));
    FirstBalanceStep(QStringLiteral("2x"));
    QCOMPARE(m_db->scalar("select count(*) from FirstBalance").toInt(), 0);

    // The first visit creates the row with 0 days and shows only that row.
    FirstBalanceStep(QStringLiteral("25"));
    // A second visit with the same employee and type must not add a row; the count stays 1.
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
    // The second group is taken as group1 + 1, the id after the first insert.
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
    // Locating in the window's own datasets picks employee 3 and type Urgent; the combo follows
    // the dataset, as the next check shows.
    QVERIFY(window.Serving()->locate(QStringLiteral("ID"), 3));
    QVERIFY(window.VacTypes()->locate(QStringLiteral("VacTID"), int(Urgent)));
    QCOMPARE(window.VacTypeCombo()->currentText(), QStringLiteral("اضطرارية"));
    window.DaysEd()->setText(QStringLiteral("7"));
    // Typed in the dd/MM/yyyy format set in init and read back as 5 January 2010.
    window.DateED()->setText(QStringLiteral("05/01/2010"));
    // The quotes in the reason must come back unchanged in the stored text.
    const QString reason = QStringLiteral("بأمر القائد رقم 5' or '1'='1");
    window.WhyEd()->setText(reason);

    // A successful save hides the window.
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
    // The form's balance dataset stays open and already holds the new rows.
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
    // Calling SaveBalance directly skips the button, so the rights check must happen in the
    // handler itself.
    signIn(false);
    QVERIFY(!window.SaveBalance());
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);
    signIn(true);
    // With administrator rights the same input stores one row, for the only employee.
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
    // Without administrator rights the window shows the notice, hides the add and delete buttons
    // and disables the grid.
    QVERIFY(window.NoChangeLB()->isVisible());
    QVERIFY(!window.AddBtn()->isVisible());
    QVERIFY(!window.DBGrid1()->isEnabled());
    QVERIFY(window.DBNavigator1()->button(tk::DbNavigator::Delete)->isHidden());
    // The lookups show the names for the single row's type 1 and employee 25.
    QCOMPARE(window.VacTypeLookup()->currentText(), QStringLiteral("اعتيادية"));
    QCOMPARE(window.EmpLookup()->currentText(), QStringLiteral("موظف 25"));
    // Neither the handler nor the navigator's own button deletes for him.
    QVERIFY(!window.DeleteBalance());
    // The count still being 1 afterwards shows the navigator's button also refuses.
    window.DBNavigator1()->button(tk::DbNavigator::Delete)->click();
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 1);

    // The window is hidden and shown again around the sign-in, and the checks that follow expect
    // the administrator layout.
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
    // The navigator's button goes through the same question, here answered Yes.
    window.DBNavigator1()->button(tk::DbNavigator::Delete)->click();
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);

    window.BackBtnClick();
    QVERIFY(!window.isVisible());
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(tst_Balance)
#include "tst_balance.moc"
