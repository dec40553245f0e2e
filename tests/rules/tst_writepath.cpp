// Every change of the catalog passes one write path: a refusal at any step
// leaves nothing open, and whichever route a change takes, the same rules
// run.
#include "../data/DataModuleFixture.h"
#include "OtherWorkstation.h"
#include "data/Schema.h"
#include "rules/Substitutes.h"
#include "rules/WriteRules.h"
#include "toolkit/Failures.h"

#include <QtTest>
#include <memory>

// Each test gets its own DataModuleFixture per engine row, with the write rules installed on its
// form. m_form points into m_fx and stays valid only between init and cleanup.
class tst_WritePath : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { m_fx.reset(); }

    void refusalLeavesNothingOpen_data();
    void refusalLeavesNothingOpen();
    void everyRouteRunsTheSameRule();
    void nobodyStandsInForHimself();
    void otherWorkstationsLeaveNoOrphans_data();
    void otherWorkstationsLeaveNoOrphans();

private:
    // Reads a single number from the catalog; a null result counts as 0.
    int count(const QString &sql, const QVariantList &values = {}) { return m_fx->scalar(sql, values).toInt(); }
    // A plain dataset on `table`, as any window could make one.
    std::unique_ptr<tk::Dataset> plain(const QString &table);

    std::unique_ptr<DataModuleFixture> m_fx;
    DataModule *m_form = nullptr;
};

namespace {

// The first day of the seeded leave 10.
const QDate kFirst(2026, 3, 1);
// The refusal text for an employee standing in for himself, compared word for word.
const QString kOwnSubstitute = QStringLiteral("لا يمكن أن يكون الموظف بديلاً عن نفسه في إجازته");

} // namespace

void tst_WritePath::init()
{
    m_fx = std::make_unique<DataModuleFixture>();
    QVERIFY(m_fx->open());
    m_form = &m_fx->form();
    // The rules go on the form before any dataset opens. The seed rows below are written as plain
    // SQL.
    rules::installWriteRules(*m_form);
    QVERIFY(m_fx->exec(QStringLiteral("insert into employee (ID, EName) values (1, 'a'), (2, 'b'), (3, 'c')")));
    // The account of employee 2, so renumbering or deleting employee 2 touches users too.
    QVERIFY(m_fx->exec(QStringLiteral("insert into users (EID, UName, IsAdm, Pass) values (2, 'clerk', 0, 'x')")));
    // Leave 10 for employee 1, three days and not approved. Its key is given outright so the tests
    // can name it.
    QVERIFY(m_fx->insertWithKey(QStringLiteral("vacation"), {"VacID", "EmployeeID", "VFrom", "VTo", "Days", "IsApproval"},
                                {10, 1, kFirst, kFirst.addDays(2), 3, 0}));
    // Employee 2 stands in for employee 1 during leave 10.
    QVERIFY(m_fx->exec(QStringLiteral("insert into badel (VacID, EmployeeID, FromD, ToD) values (10, 2, ?, ?)"),
                       {kFirst, kFirst.addDays(2)}));
}

std::unique_ptr<tk::Dataset> tst_WritePath::plain(const QString &table)
{
    auto ds = std::make_unique<tk::Dataset>();
    ds->setConnectionName(m_form->connectionName());
    ds->setTableName(table);
    // Tables the schema knows get their key columns; for any other table the dataset has none.
    if (const schema::Table *t = schema::table(table))
        ds->setKeyFields(t->keyColumns());
    return ds;
}

// Refused by the rights, by a record rule, or by the catalog, on a store or
// a delete: the unit of work is over, another workstation writes the same
// employees at once, and what is stored next is committed.
void tst_WritePath::refusalLeavesNothingOpen_data()
{
    QTest::addColumn<QString>("route");
    // A leave posted after signing out.
    QTest::newRow("leave: rights") << "rights";
    // A leave with zero days.
    QTest::newRow("leave: record rule") << "record rule";
    // A leave whose Why text is wider than its column.
    QTest::newRow("leave: catalog") << "catalog";
    // Employee 2 renumbered to 3, an ID that already exists.
    QTest::newRow("employee renumbered onto another") << "renumber";
    // Employee 2 deleted while the clerk account still points at him.
    QTest::newRow("employee with an account deleted") << "employee delete";
    // Employee 1 added as a substitute on his own leave.
    QTest::newRow("own substitute") << "own substitute";
    // An absence deleted after signing out.
    QTest::newRow("absence deleted by nobody") << "absence delete";
}

void tst_WritePath::refusalLeavesNothingOpen()
{
    QFETCH(QString, route);
    // The catalog route needs the server to refuse text too long for its column.
    if (route == QLatin1String("catalog") && !m_form->isPostgres())
        QSKIP("the embedded engine stores text of any length");
    // An absence for employee 3, which gives the absence route a row to delete.
    QVERIFY(m_fx->exec(QStringLiteral("insert into notin (EmpID, FromDate) values (3, ?)"), {kFirst}));
    // The data module's own datasets, as a dialog left open across a
    // sign-out would store through them, and plain ones.
    tk::Dataset *refused = nullptr;
    std::unique_ptr<tk::Dataset> owned;
    if (route == QLatin1String("renumber") || route == QLatin1String("employee delete")) {
        // The form's own employee dataset is reopened so it reads the seeded rows.
        refused = &m_form->EmpTB();
        refused->close();
        QVERIFY(refused->open());
        QVERIFY(refused->locate(QStringLiteral("ID"), 2));
        if (route == QLatin1String("renumber")) {
            QVERIFY(refused->setValue(QStringLiteral("ID"), 3));
            QVERIFY(!refused->post());
        } else {
            QVERIFY(!refused->remove());
        }
    } else if (route == QLatin1String("own substitute")) {
        owned = plain(QStringLiteral("badel"));
        refused = owned.get();
        QVERIFY(refused->open());
        QVERIFY(refused->append());
        QVERIFY(refused->setValue(QStringLiteral("VacID"), 10));
        QVERIFY(refused->setValue(QStringLiteral("EmployeeID"), 1));
        QVERIFY(!refused->post());
    } else if (route == QLatin1String("absence delete")) {
        owned = plain(QStringLiteral("notin"));
        refused = owned.get();
        QVERIFY(refused->open());
        // With nobody signed in, the delete is refused by the rights check.
        m_form->session().signOut();
        QVERIFY(!refused->remove());
    } else {
        refused = &m_form->VacTB();
        refused->close();
        QVERIFY(refused->open());
        QVERIFY(refused->append());
        QVERIFY(refused->setValue(QStringLiteral("EmployeeID"), 1));
        QVERIFY(refused->setValue(QStringLiteral("VFrom"), kFirst.addDays(10)));
        // Zero days is refused by a record rule, while 2 passes every rule, so the other routes
        // are refused for their own reason.
        QVERIFY(refused->setValue(QStringLiteral("Days"), route == QLatin1String("record rule") ? 0 : 2));
        if (route == QLatin1String("rights"))
            m_form->session().signOut();
        if (route == QLatin1String("catalog"))
            QVERIFY(refused->setValue(QStringLiteral("Why"), QString(400, QLatin1Char('x'))));   // wider than the column
        QVERIFY(!refused->post());
    }
    // The central check: after any refusal, no unit of work is left open on the form.
    QVERIFY(!m_form->inUnitOfWork());
    refused->cancel();

    // Another workstation writes every employee at once: nothing is held.
    QSqlDatabase other = m_fx->otherConnection();
    QSqlQuery q(other);
    if (m_form->isPostgres())
        QVERIFY(q.exec(QStringLiteral("set lock_timeout = '2s'")));
    // Updating every employee row would run into any lock the refused write on employee left
    // behind.
    QVERIFY2(q.exec(QStringLiteral("update employee set Tel='1'")), qPrintable(q.lastError().text()));

    // Sign in again so the next store passes the rights check.
    m_form->session().signIn({0, QStringLiteral("tester"), QStringLiteral("tester"), true, false});
    auto groups = plain(QStringLiteral("groups"));
    QVERIFY(groups->open());
    QVERIFY(groups->append());
    QVERIFY(groups->setValue(QStringLiteral("GName"), QStringLiteral("المجموعة")));
    QVERIFY2(groups->post(), qPrintable(groups->lastError()));
    // The other connection sees the groups row, so the store was committed and is not pending in a
    // leftover transaction.
    QVERIFY(q.exec(QStringLiteral("select count(*) from groups")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

// A leave deleted through any dataset takes its substitutes; a military
// number changed through any dataset takes the account along.
void tst_WritePath::everyRouteRunsTheSameRule()
{
    // One pass with a plain dataset and one with the form's own leave dataset. The plain one is
    // released to a raw pointer so both fit one list.
    for (tk::Dataset *leave : {plain(QStringLiteral("vacation")).release(), &m_form->VacTB()}) {
        // Only the plain dataset is owned again and deleted at the end of the pass. The form's
        // dataset is never handed to unique_ptr.
        std::unique_ptr<tk::Dataset> owned(leave == &m_form->VacTB() ? nullptr : leave);
        // Leave 11 and its substitute are stored afresh for each pass.
        QVERIFY(m_fx->insertWithKey(QStringLiteral("vacation"), {"VacID", "EmployeeID", "VFrom", "VTo", "Days"},
                                    {11, 3, kFirst, kFirst, 1}));
        QVERIFY(m_fx->exec(QStringLiteral("insert into badel (VacID, EmployeeID) values (11, 1)")));
        leave->close();
        QVERIFY(leave->open());
        QVERIFY(leave->locate(QStringLiteral("VacID"), 11));
        QVERIFY2(leave->remove(), qPrintable(leave->lastError()));
        // Deleting the leave also deleted its substitute.
        QCOMPARE(count(QStringLiteral("select count(*) from badel where VacID=11")), 0);
    }
    // Leave 10's substitute was not touched.
    QCOMPARE(count(QStringLiteral("select count(*) from badel where VacID=10")), 1);

    tk::Dataset &employees = m_form->EmpTB();
    employees.close();
    QVERIFY(employees.open());
    QVERIFY(employees.locate(QStringLiteral("ID"), 2));
    // Renumbering employee 2 to 20 through the dataset.
    QVERIFY(employees.setValue(QStringLiteral("ID"), 20));
    QVERIFY2(employees.post(), qPrintable(employees.lastError()));
    // The clerk account follows the new number.
    QCOMPARE(count(QStringLiteral("select EID from users where UName='clerk'")), 20);
    // So does employee 2's substitute row on leave 10.
    QCOMPARE(count(QStringLiteral("select EmployeeID from badel where VacID=10")), 20);
}

// Neither a new substitute nor a leave given to another employee makes an
// officer his own substitute.
void tst_WritePath::nobodyStandsInForHimself()
{
    auto substitutes = plain(QStringLiteral("badel"));
    QVERIFY(substitutes->open());
    QVERIFY(substitutes->append());
    QVERIFY(substitutes->setValue(QStringLiteral("VacID"), 10));
    QVERIFY(substitutes->setValue(QStringLiteral("EmployeeID"), 1));
    // Employee 1 owns leave 10, so he cannot stand in for it.
    QVERIFY(!substitutes->post());
    QCOMPARE(substitutes->lastError(), kOwnSubstitute);
    substitutes->cancel();

    auto leave = plain(QStringLiteral("vacation"));
    QVERIFY(leave->open());
    QVERIFY(leave->locate(QStringLiteral("VacID"), 10));
    // Giving leave 10 to employee 2 would make its substitute stand in for himself.
    QVERIFY(leave->setValue(QStringLiteral("EmployeeID"), 2));   // 2 stands in for this leave
    QVERIFY(!leave->post());
    QCOMPARE(leave->lastError(), kOwnSubstitute);
    // No stored substitute equals the employee of his own leave.
    QCOMPARE(count(QStringLiteral("select count(*) from badel B, vacation V "
                                  "where B.VacID=V.VacID and B.EmployeeID=V.EmployeeID")),
             0);
    // The refused leave post leaves no unit of work open.
    QVERIFY(!m_form->inUnitOfWork());
}

// Another workstation deletes the leave, or renumbers the officer, while
// a substitute is stored here: the substitute is refused, not orphaned.
void tst_WritePath::otherWorkstationsLeaveNoOrphans_data()
{
    // An ID passed to OtherWorkstation together with the statement it runs.
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::newRow("leave deleted") << 1 << "delete from vacation where VacID=?" << QVariantList{10};
    QTest::newRow("officer renumbered") << 3 << "update employee set ID=? where ID=?" << QVariantList{30, 3};
}

void tst_WritePath::otherWorkstationsLeaveNoOrphans()
{
    QFETCH(int, held);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    // Emptying badel means the orphan count below can only find the row tried here.
    QVERIFY(m_fx->exec(QStringLiteral("delete from badel")));
    auto substitutes = plain(QStringLiteral("badel"));
    QVERIFY(substitutes->open());
    {
        // The other connection has written but has not finished when the post below runs. finish
        // is called only after the post.
        OtherWorkstation other(m_form->connectionName(), m_form->isPostgres(), held, sql, params);
        QVERIFY(other.wrote());
        QVERIFY(substitutes->append());
        QVERIFY(substitutes->setValue(QStringLiteral("VacID"), 10));
        QVERIFY(substitutes->setValue(QStringLiteral("EmployeeID"), 3));
        // The post's result is left unchecked. The check that counts is that no orphan ends up
        // stored.
        substitutes->post();
        other.finish();
    }
    QVERIFY(!m_form->inUnitOfWork());
    // Counts substitutes whose leave or officer no longer exists.
    QCOMPARE(count(QStringLiteral("select count(*) from badel B where not exists "
                                  "(select 1 from vacation V where V.VacID=B.VacID) or not exists "
                                  "(select 1 from employee E where E.ID=B.EmployeeID)")),
             0);
}

QTEST_MAIN(tst_WritePath)
#include "tst_writepath.moc"
