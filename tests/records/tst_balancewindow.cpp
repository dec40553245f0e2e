/*
 * Exercises the opening-balance panel, the add-balance window and the balances window against a
 * fixture database, once for each engine row. Each test gets a fresh DataModuleFixture with a
 * fixed today and a dd/MM/yyyy short date format. The fixture is seeded with four leave types:
 * three keep balances, and one of those is marked every-Sunday. Windows are reached through their
 * object names with child. signIn builds one MainWindow lazily and switches its session between
 * administrator and ordinary user, which the windows consult for their rights. cleanup destroys
 * the main window before the fixture and then undoes the global date settings.
 */
#include "../data/DataModuleFixture.h"
#include "data/DateTexts.h"
#include "records/AddBalanceWindow.h"
#include "records/BalanceWindow.h"
#include "records/OpeningBalancePanel.h"
#include "shell/MainWindow.h"
#include "toolkit/DbControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Leave types of the fixture.
enum { Annual = 1, Urgent = 2, Sunday = 3, Sick = 4 };
// Passed to tk::setToday in init, so the add-balance window's date field starts out as 17/01/2010.
const QDate kToday(2010, 1, 17);

// A part of a window by its object name; the test stops when it is missing.
template <typename T>
T *child(QObject *window, const char *name)
{
    // findChild searches every descendant, not only direct children, so widgets nested in panels
    // are found as well.
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    // qFatal ends the whole process rather than failing one test, so a renamed widget stops the
    // run at once.
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

// QtTest runs each private slot with init before it and cleanup after it; initTestCase_data adds
// global rows, so every test runs once for each database engine.
class tst_BalanceWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void openingBalanceStep();

    void saveBalance_data();
    void saveBalance();
    void saveBalanceRefusals();

    void balanceWindowRights();

private:
    // hasBalance and everySunday are written as 1 or 0 into HasBalance and EverySun1.
    void addType(int id, const QString &name, bool hasBalance, bool everySunday = false);
    void addEmployee(int id, int group, bool retired, const QDate &appointed = QDate(2009, 6, 10));
    void addBalance(int emp, int type, int days);
    void signIn(bool admin);

    // m_main is built on m_db->form(), so it must be reset first; cleanup keeps that order.
    std::unique_ptr<DataModuleFixture> m_db;
    std::unique_ptr<MainWindow> m_main;
};

void tst_BalanceWindow::init()
{
    // The date and format are set before the fixture opens, so everything built later reads them.
    tk::setToday(kToday);
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    addType(Annual, QStringLiteral("اعتيادية"), true);
    addType(Urgent, QStringLiteral("اضطرارية"), true);
    addType(Sunday, QStringLiteral("يوم الأحد"), true, true);
    addType(Sick, QStringLiteral("مرضية"), false);
}

void tst_BalanceWindow::cleanup()
{
    // The main window goes before the fixture whose form it was built on.
    m_main.reset();
    m_db.reset();
    // Passes empty values in place of those set in init, so no later test inherits them.
    tk::setToday(QDate());
    setShortDateFormat(QString());
}

void tst_BalanceWindow::addType(int id, const QString &name, bool hasBalance, bool everySunday)
{
    // The explicit VacTID keeps the enum values equal to the row keys that the tests locate and
    // compare.
    QVERIFY(m_db->insertWithKey("vactype", {"VacTID", "VacName", "HasBalance", "EverySun1"},
                                {id, name, hasBalance ? 1 : 0, everySunday ? 1 : 0}));
}

void tst_BalanceWindow::addEmployee(int id, int group, bool retired, const QDate &appointed)
{
    // The generated name, for example "موظف 25", is the text the lookup combos show later in
    // balanceWindowRights.
    QVERIFY(m_db->exec("insert into employee (ID, EName, GID, Retire, AppointDate) values (?, ?, ?, ?, ?)",
                       {id, QStringLiteral("موظف %1").arg(id), group, retired ? 1 : 0, appointed}));
}

void tst_BalanceWindow::addBalance(int emp, int type, int days)
{
    // Every balance row gets the same date, 2009-12-01, and the same reason; only employee, type
    // and days vary.
    QVERIFY(m_db->exec("insert into balance (EmpID, VacKindID, Days, ADate, Why) values (?, ?, ?, ?, ?)",
                       {emp, type, days, QDate(2009, 12, 1), QStringLiteral("بأمر")}));
}

void tst_BalanceWindow::signIn(bool admin)
{
    // The window is created once per test; later calls only switch who is signed in on the same
    // window.
    if (!m_main) {
        m_main = std::make_unique<MainWindow>(m_db->form());
    }
    m_main->LogIn(admin, QStringLiteral("tester"));
}

// ---- the opening-balance step -----------------------------------------------------

void tst_BalanceWindow::openingBalanceStep()
{
    // Employee 25 in group 1 is the only employee this panel can be pointed at.
    addEmployee(25, 1, false);
    DataModule &f = m_db->form();
    OpeningBalancePanel panel(f, f.session());
    qint64 employee = 0;
    // The callback captures the local by reference, so later assignments to employee change what
    // the panel sees without registering again.
    panel.setEmployee([&employee] { return employee; });
    auto *types = panel.findChild<tk::Dataset *>(QStringLiteral("OpeningBalanceTypes"));
    auto *opening = panel.findChild<tk::Dataset *>(QStringLiteral("OpeningBalance"));
    panel.readTypes();
    // The types that keep balances, the Sunday-leave type among them, listed
    // by name.
    QCOMPARE(types->recordCount(), 3);
    // Three rows, because the sick type has HasBalance 0 while the Sunday type still counts.
    QAbstractItemModel *listed = child<tk::DbLookupList>(&panel, "DBLookupListBox1")->model();
    QCOMPARE(listed->rowCount(), 3);
    QCOMPARE(listed->index(0, 0).data().toString(), QStringLiteral("اعتيادية"));
    // Makes the urgent type current; showOpeningBalance works on whichever type row is current.
    QVERIFY(types->locate(QStringLiteral("VacTID"), int(Urgent)));

    // Nothing happens for no employee.
    panel.showOpeningBalance();
    // With the callback returning 0, no FirstBalance row is created.
    QCOMPARE(m_db->scalar("select count(*) from FirstBalance").toInt(), 0);

    // The first visit creates the row with 0 days and shows only that row.
    employee = 25;
    panel.showOpeningBalance();
    // The second call for the same employee and type finds the existing row and adds none.
    panel.showOpeningBalance();
    QCOMPARE(m_db->scalar("select count(*) from FirstBalance").toInt(), 1);
    QCOMPARE(opening->recordCount(), 1);
    QCOMPARE(opening->asInt(QStringLiteral("Days")), 0);

    // A typed balance is stored when another type is chosen.
    QVERIFY(opening->setValue(QStringLiteral("Days"), 15));
    QVERIFY(types->locate(QStringLiteral("VacTID"), int(Annual)));
    // Moving to the annual type and showing again posts the pending 15 for the urgent type, then
    // creates and shows the annual row with 0 days.
    panel.showOpeningBalance();
    QCOMPARE(m_db->scalar("select Days from FirstBalance where EmpID=25 and VacTID=?", {int(Urgent)}).toInt(), 15);
    QCOMPARE(opening->recordCount(), 1);
    QCOMPARE(opening->asInt(QStringLiteral("VacTID")), int(Annual));

    // Only an administrator changes an opening balance.
    f.session().signIn({0, QStringLiteral("user"), QStringLiteral("user"), false, false});
    QVERIFY(opening->setValue(QStringLiteral("Days"), 9));
    // The post is refused for a non-administrator; cancel discards the edit, so the stored annual
    // balance stays 0.
    QVERIFY(!opening->post());
    opening->cancel();
    QCOMPARE(m_db->scalar("select Days from FirstBalance where EmpID=25 and VacTID=?", {int(Annual)}).toInt(), 0);
}

// ---- the add-balance window --------------------------------------------------------

void tst_BalanceWindow::saveBalance_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QList<int>>("written");
    // Employees: 1, 3 and 4 serve in groups 1, 2, 1; 2 (group 1) is retired.
    // The group list starts on group 1, the employee choice is number 3.
    QTest::newRow("all") << int(AddBalanceWindow::All) << QList<int>{1, 3, 4};
    QTest::newRow("group") << int(AddBalanceWindow::Group) << QList<int>{1, 4};
    QTest::newRow("employee") << int(AddBalanceWindow::Employee) << QList<int>{3};
}

void tst_BalanceWindow::saveBalance()
{
    QFETCH(int, scope);
    QFETCH(QList<int>, written);
    QVERIFY(m_db->exec("insert into groups (GName) values (?), (?)",
                       {QStringLiteral("الأولى"), QStringLiteral("الثانية")}));
    // Group keys are generated, so the first group is taken as the smallest GID and the second is
    // assumed to be the next one.
    const int group1 = m_db->scalar("select min(GID) from groups").toInt();
    addEmployee(1, group1, false);
    addEmployee(2, group1, true);
    addEmployee(3, group1 + 1, false);
    addEmployee(4, group1, false);
    signIn(true);

    DataModule &f = m_db->form();
    AddBalanceWindow window(f, f.session());
    // The balances window shows what was written.
    BalanceWindow balances(f, f.session());
    // Linking stored to reload lets the final grid count show that the balances window refreshed
    // after the save.
    connect(&window, &AddBalanceWindow::stored, &balances, &BalanceWindow::reload);
    balances.show();
    // No balance rows exist before the save.
    QCOMPARE(child<tk::DbGrid>(&balances, "DBGrid1")->model()->rowCount(), 0);
    window.show();
    // The Sunday-leave type gets no added balance; the first listed type is current.
    QCOMPARE(child<QComboBox>(&window, "VacTypeCombo")->count(), 2);
    QCOMPARE(child<QComboBox>(&window, "VacTypeCombo")->currentText(), QStringLiteral("اعتيادية"));
    // The date field starts at today, shown in the dd/MM/yyyy format set in init.
    QCOMPARE(child<QLineEdit>(&window, "DateED")->text(), QStringLiteral("17/01/2010"));
    window.setScope(AddBalanceWindow::Scope(scope));
    // Only the panel that matches the scope is shown; All shows neither.
    QCOMPARE(child<QWidget>(&window, "GroupPanel")->isVisible(), scope == AddBalanceWindow::Group);
    QCOMPARE(child<QWidget>(&window, "EmpPanel")->isVisible(), scope == AddBalanceWindow::Employee);
    // Locating employee 3 in the serving dataset is the choice the Employee scope writes for; the
    // other scopes ignore it.
    QVERIFY(child<tk::Dataset>(&window, "AddBalanceServing")->locate(QStringLiteral("ID"), 3));
    // Moving the type dataset must move the combo with it, as the next check shows.
    QVERIFY(child<tk::Dataset>(&window, "AddBalanceVacTypes")->locate(QStringLiteral("VacTID"), int(Urgent)));
    QCOMPARE(child<QComboBox>(&window, "VacTypeCombo")->currentText(), QStringLiteral("اضطرارية"));
    child<QLineEdit>(&window, "DaysEd")->setText(QStringLiteral("7"));
    // Read with the dd/MM format, so this means 5 January 2010, as checked below, not 1 May.
    child<QLineEdit>(&window, "DateED")->setText(QStringLiteral("05/01/2010"));
    // The reason holds quotes and an or-clause; the check below requires it to be stored exactly
    // as typed.
    const QString reason = QStringLiteral("بأمر القائد رقم 5' or '1'='1");
    child<QLineEdit>(&window, "WhyEd")->setText(reason);

    window.saveAndClose();
    QVERIFY(!window.isVisible());

    QSqlQuery q(m_db->form().database());
    // Ordered by EmpID so the ids can be compared with the expected list in data order.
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
    QCOMPARE(child<tk::DbGrid>(&balances, "DBGrid1")->model()->rowCount(), written.size());
}

void tst_BalanceWindow::saveBalanceRefusals()
{
    addEmployee(1, 1, false);
    signIn(true);
    AddBalanceWindow window(m_db->form(), m_db->form().session());
    window.show();

    // Days that are no whole number: an error, nothing written, the window stays.
    child<QLineEdit>(&window, "DaysEd")->setText(QStringLiteral("3.5"));
    // The log is cleared first so the count below covers only this save.
    tk::msg::clearLog();
    window.saveAndClose();
    QVERIFY(window.isVisible());
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);

    // Days beyond the column's range are refused alike on both engines.
    child<QLineEdit>(&window, "DaysEd")->setText(QStringLiteral("70000"));
    tk::msg::clearLog();
    window.saveAndClose();
    QVERIFY(window.isVisible());
    QCOMPARE(tk::msg::lastText(),
             QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً من -32768 إلى 32767"));
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);

    // Only administrators store, whatever reaches the handler.
    child<QLineEdit>(&window, "DaysEd")->setText(QStringLiteral("2"));
    // The same main window is switched to an ordinary user while the window stays open; calling
    // saveBalance directly skips the UI, yet still writes nothing.
    signIn(false);
    QVERIFY(!window.saveBalance());
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);
    signIn(true);
    // After signing in as administrator again, the same input writes exactly one row, for the only
    // employee.
    QVERIFY(window.saveBalance());
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 1);
}

// ---- the balances window ---------------------------------------------------------

void tst_BalanceWindow::balanceWindowRights()
{
    addEmployee(25, 1, false);
    // One annual balance of 30 days for employee 25 gives the grid a row to test deletion on.
    addBalance(25, Annual, 30);

    signIn(false);
    BalanceWindow window(m_db->form(), m_db->form().session());
    int addOpened = 0;
    // The callback only counts how often the add-balance window would be opened.
    window.setAddBalance([&addOpened] { ++addOpened; });
    window.show();
    QVERIFY(child<QLabel>(&window, "NoChangeLB")->isVisible());
    QVERIFY(!child<QPushButton>(&window, "AddBtn")->isVisible());
    QVERIFY(!child<tk::DbGrid>(&window, "DBGrid1")->isEnabled());
    QVERIFY(child<tk::DbNavigator>(&window, "DBNavigator1")->button(tk::DbNavigator::Delete)->isHidden());
    // The lookup combos show the type name and employee name for the ids stored in the row.
    QCOMPARE(child<tk::DbLookupCombo>(&window, "VacKindIDShown")->currentText(), QStringLiteral("اعتيادية"));
    QCOMPARE(child<tk::DbLookupCombo>(&window, "EmpIDShown")->currentText(), QStringLiteral("موظف 25"));
    // Neither the handler, the navigator's own button nor the rows delete for him.
    QVERIFY(!window.deleteBalance());
    QVERIFY(!child<tk::Dataset>(&window, "Balance")->remove());
    child<tk::DbNavigator>(&window, "DBNavigator1")->button(tk::DbNavigator::Delete)->click();
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 1);

    // The window is hidden and shown again around the sign-in, and the checks below test the
    // administrator layout after that showing.
    window.hide();
    signIn(true);
    window.show();
    QVERIFY(!child<QLabel>(&window, "NoChangeLB")->isVisible());
    QVERIFY(child<QPushButton>(&window, "AddBtn")->isVisible());
    QVERIFY(child<tk::DbGrid>(&window, "DBGrid1")->isEnabled());
    QVERIFY(!child<tk::DbNavigator>(&window, "DBNavigator1")->button(tk::DbNavigator::Delete)->isHidden());
    // "إضافة رصيد" opens the add-balance window for him only.
    window.addBalance();
    QCOMPARE(addOpened, 1);
    signIn(false);
    // After switching to an ordinary user, addBalance no longer calls the callback, so the count
    // stays at 1.
    window.addBalance();
    QCOMPARE(addOpened, 1);
    signIn(true);

    // Deleting asks first: No keeps the row, Yes deletes it.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    QVERIFY(!window.deleteBalance());
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // The navigator's Delete goes through the same question; answering Yes removes the only row.
    child<tk::DbNavigator>(&window, "DBNavigator1")->button(tk::DbNavigator::Delete)->click();
    QCOMPARE(m_db->scalar("select count(*) from balance").toInt(), 0);

    // storeAndClose hides the window.
    window.storeAndClose();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_BalanceWindow)
#include "tst_balancewindow.moc"
