/*
 * Tests that changing an employee's ID through the employee dataset, with the write rules
 * installed, rewrites every column that refers to him in one step, that a refused or failing
 * change leaves every row as stored with the dataset still in Edit, and that removing him is
 * refused while a users row names him. init gives each test a fresh fixture with three employees
 * and rows in every table listed in kColumns. holders snapshots the per-column counts, so a test
 * can compare them before and after a post.
 */
#include "../data/DataModuleFixture.h"
#include "rules/WriteRules.h"
#include "rules/EmployeeNumber.h"
#include "toolkit/Dataset.h"

// A changed military number takes every record of the employee with it, in
// one step or not at all; an employee with an account is not deleted.
class tst_EmployeeNumber : public QObject {
    Q_OBJECT

private slots:
    // Each test runs once for every global data row that addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { m_db.reset(); }

    void recordsFollowTheNewNumber();
    void refusedChangeLeavesEverything_data();
    void refusedChangeLeavesEverything();
    void employeeWithAccountIsNotDeleted();

private:
    // How many rows of each referring column hold the number.
    QStringList holders(int id);
    tk::Dataset &employees() { return m_db->form().EmpTB(); }
    std::unique_ptr<DataModuleFixture> m_db;
};

// Every table.column holding an employee ID, read by holders in this order; the last two, both in
// evaluate, are the ones refusedChangeLeavesEverything leaves out once that table is dropped.
static const char *const kColumns[] = {
    "users.EID",        "vacation.EmployeeID", "vacation.ApprovalEmpID", "vacation.BackApprovalEmpID",
    "badel.EmployeeID", "notin.EmpID",         "notin.ApprovalEmpID",    "notin.BackApprovalEmpID",
    "dora.EmpID",       "dora.AppEmpID",       "dora.BackApprovalEmpID", "balance.EmpID",
    "firstbalance.EmpID", "evaluate.EmpID",    "evaluate.AppEmpID"};

QStringList tst_EmployeeNumber::holders(int id)
{
    // Entries read "table.column=count", so two lists are equal only if every column holds the
    // same number of rows for the ID. Table and column names go into the text because they cannot
    // be bound; only the ID is a parameter.
    QStringList out;
    for (const char *c : kColumns) {
        const QStringList parts = QString::fromLatin1(c).split('.');
        out << QStringLiteral("%1=%2").arg(c).arg(
            m_db->scalar(QStringLiteral("select count(*) from %1 where %2=?").arg(parts[0], parts[1]), {id}).toInt());
    }
    return out;
}

void tst_EmployeeNumber::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    for (int id : {1, 2, 3})
        QVERIFY(m_db->exec("insert into employee (ID, EName) values (?, ?)", {id, QStringLiteral("موظف %1").arg(id)}));
    // 1 is on leave approved by 2, and approves 3's leave, absence and course.
    QVERIFY(m_db->exec("insert into users (EID, UName, IsAdm, Pass) values (1, 'chief', 1, 'x')"));
    QVERIFY(m_db->exec("insert into users (EID, UName, IsAdm, Pass) values (2, 'clerk', 0, 'x')"));
    const QString leave = "insert into vacation (EmployeeID, ApprovalEmpID, BackApprovalEmpID) values (?, ?, ?)";
    QVERIFY(m_db->exec(leave, {1, 2, 2}));
    QVERIFY(m_db->exec(leave, {3, 1, 1}));
    // The badel rows name 3 and 1 as the other employee, so badel.EmployeeID counts one row for
    // each of them.
    QVERIFY(m_db->exec("insert into badel (VacID, EmployeeID) values ((select min(VacID) from vacation), 3)"));
    QVERIFY(m_db->exec("insert into badel (VacID, EmployeeID) values ((select max(VacID) from vacation), 1)"));
    const QString absence = "insert into notin (EmpID, ApprovalEmpID, BackApprovalEmpID) values (?, ?, ?)";
    QVERIFY(m_db->exec(absence, {1, 2, 2}));
    QVERIFY(m_db->exec(absence, {3, 1, 1}));
    const QString course = "insert into dora (EmpID, AppEmpID, BackApprovalEmpID) values (?, ?, ?)";
    QVERIFY(m_db->exec(course, {1, 2, 2}));
    QVERIFY(m_db->exec(course, {3, 1, 1}));
    // Only employee 1 has balance and opening rows, so those columns count zero for 2 and 3.
    QVERIFY(m_db->exec("insert into balance (EmpID, Days) values (1, 5)"));
    QVERIFY(m_db->exec("insert into firstbalance (EmpID, VacTID, Days) values (1, 1, 30)"));
    QVERIFY(m_db->exec("insert into evaluate (EmpID, AppEmpID) values (1, 2)"));
    QVERIFY(m_db->exec("insert into evaluate (EmpID, AppEmpID) values (3, 1)"));
    // The dataset is closed and reopened after the rows are seeded and the rules installed, before
    // any test moves in it.
    rules::installWriteRules(m_db->form());
    employees().close();
    QVERIFY(employees().open());
}

void tst_EmployeeNumber::recordsFollowTheNewNumber()
{
    const QStringList before1 = holders(1), before2 = holders(2), before3 = holders(3);
    // An empty opening balance the editor opened for the number while it
    // was typed gives way to his own.
    QVERIFY(m_db->exec("insert into firstbalance (EmpID, VacTID, Days) values (101, 1, 0)"));
    QVERIFY(employees().locate("ID", 1));
    QVERIFY(employees().setValue("ID", 101));
    QVERIFY(employees().setValue("EName", QStringLiteral("المدير")));
    QVERIFY2(employees().post(), qPrintable(employees().lastError()));

    // One equal list proves every count moved. Before the post 101 already had one firstbalance
    // row, and after it holds only one, so the empty row was replaced by 1's row of 30 days.
    QCOMPARE(holders(101), before1);
    QCOMPARE(m_db->scalar("select Days from firstbalance where EmpID=101").toInt(), 30);
    // Every one of the 15 entries for 1 ends in "=0".
    QCOMPARE(holders(1).filter("=0").size(), int(std::size(kColumns)));
    QCOMPARE(holders(2), before2);
    QCOMPARE(holders(3), before3);
    QCOMPARE(m_db->scalar("select EName from employee where ID=101").toString(), QStringLiteral("المدير"));
    // Still three rows: the ID was changed in place, not copied into a new row.
    QCOMPARE(m_db->scalar("select count(*) from employee").toInt(), 3);
    // The dataset stays on him, and a later change of his row finds it.
    QCOMPARE(employees().asInt("ID"), 101);
    QVERIFY(employees().setValue("Tel", "04-1234"));
    QVERIFY2(employees().post(), qPrintable(employees().lastError()));
    QCOMPARE(m_db->scalar("select Tel from employee where ID=101").toString(), QStringLiteral("04-1234"));
}

void tst_EmployeeNumber::refusedChangeLeavesEverything_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("message");
    QTest::newRow("another employee's number") << 2 << QString()
                                               << QStringLiteral("لا يمكن تغيير الرقم العسكري إلى 2، فهو رقم موظف آخر");
    // A statement that fails late undoes the ones before it.
    QTest::newRow("a failing statement") << 101 << QStringLiteral("drop table evaluate")
                                         << QStringLiteral("تعذر تغيير الرقم العسكري، لم يتغير شيء");
}

void tst_EmployeeNumber::refusedChangeLeavesEverything()
{
    QFETCH(int, to);
    QFETCH(QString, spoil);
    QFETCH(QString, message);
    if (!spoil.isEmpty())
        QVERIFY(QSqlQuery(m_db->form().database()).exec(spoil));
    // With evaluate dropped its two counts cannot be read, so only the first 13 entries are
    // compared; mid with -1 keeps the whole list.
    const QStringList before = holders(1).mid(0, spoil.isEmpty() ? -1 : int(std::size(kColumns)) - 2);
    QVERIFY(employees().locate("ID", 1));
    QVERIFY(employees().setValue("ID", to));
    QVERIFY(!employees().post());
    QCOMPARE(employees().lastError(), message);
    // The failed post leaves the row in Edit with the new ID, so it can be corrected or cancelled.
    QCOMPARE(employees().state(), tk::Dataset::State::Edit);
    QCOMPARE(holders(1).mid(0, before.size()), before);
    QCOMPARE(m_db->scalar("select count(*) from employee where ID=1").toInt(), 1);
    // Cancelled, the row is as stored.
    employees().cancel();
    QCOMPARE(employees().asInt("ID"), 1);
}

void tst_EmployeeNumber::employeeWithAccountIsNotDeleted()
{
    QVERIFY(employees().locate("ID", 1));
    // Employee 1 has a users row, so removal is refused with this message and his row stays.
    QVERIFY(!employees().remove());
    QCOMPARE(employees().lastError(),
             QStringLiteral("لا يمكن حذف الموظف لأن له حساب مستخدم، احذف حساب المستخدم أولاً"));
    QCOMPARE(m_db->scalar("select count(*) from employee where ID=1").toInt(), 1);
    QVERIFY(m_db->exec("delete from users where EID=1"));
    QVERIFY(employees().locate("ID", 1));
    QVERIFY2(employees().remove(), qPrintable(employees().lastError()));
    QCOMPARE(m_db->scalar("select count(*) from employee where ID=1").toInt(), 0);
    // Without an account he goes at once.
    QVERIFY(employees().locate("ID", 3));
    QVERIFY(employees().remove());
}

QTEST_MAIN(tst_EmployeeNumber)
#include "tst_employeenumber.moc"
