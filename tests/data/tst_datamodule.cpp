/*
 * Qt Test suite that runs DataModule against each catalog engine row, either PostgreSQL or the
 * embedded SQLite file. Before every test, init builds a fresh catalog, points the embedded folder
 * at a new temporary directory, installs a message responder that answers yes to everything and
 * clears the message log. It then creates the module and signs a session in; cleanup destroys them
 * in reverse order. Tests connect through the open helper, run statements with DoSql and read any
 * result rows from the sql1 dataset, usually through scalar. They then check datasets, schema
 * changes, fallback to the embedded catalog and failure reporting.
 */
#include "data/DataModule.h"
#include "data/Schema.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"
#include "toolkit/Statements.h"
#include "TestDb.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Text expected as the last logged message after OpenDB has fallen back to the embedded catalog.
const QString kLocalMessage = QStringLiteral("تم الاتصال بقاعدة البيانات المحلية");
}

class tst_DataModule : public QObject {
    Q_OBJECT

private slots:
    // The rows added here make every test run once per engine row; init reads the current engine
    // through testdb::engine().
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void createsCatalogOnceAndReopens();
    void statementsEndWithTheirConnection();
    void datasetsAndQueryTexts();
    void duplicateEmployeeFailsToPost();
    void doSqlContract();
    void schemaOperations();
    void fallsBackToEmbeddedCatalog();
    void bothConnectionsFail();
    void catalogThatCannotBeMadeFailsToOpen();
    void passwordWithSeparatorsIsOneValue();

private:
    bool open(DataModule &form, QString *error = nullptr);
    // Returns -1 when DoSql fails or yields no rows; otherwise it returns the first field of the
    // current row as an int, so "select count(*) from idin" on an empty table gives 0.
    int scalar(DataModule &form, const QString &sql);
    bool isPostgres() const { return m_catalog.engine == QLatin1String("postgres"); }

    testdb::Catalog m_catalog;
    // Per-test folder that holds the embedded catalog file, named after the catalog with a ".db"
    // suffix.
    std::unique_ptr<QTemporaryDir> m_embedded;
    std::unique_ptr<DataModule> m_form;
};

void tst_DataModule::init()
{
    // A fresh catalog per test keeps rows posted by one test out of the next.
    m_catalog = testdb::fresh(testdb::engine());
    m_embedded = std::make_unique<QTemporaryDir>();
    // Set before the module is constructed, so any embedded catalog it makes lands in this test's
    // folder.
    DataModule::setEmbeddedPath(m_embedded->path());
    // Answering true to every message keeps dialogs from blocking; tests inspect tk::msg::log for
    // what was said.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    tk::msg::clearLog();
    // Any "still in use" warning, which Qt gives when a database connection is removed while
    // handles to it remain, fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    m_form = std::make_unique<DataModule>();
    m_form->session().signIn({0, QStringLiteral("tester"), QStringLiteral("tester"), true, false});
}

void tst_DataModule::cleanup()
{
    // The module is destroyed before the temporary folder, so its connection is gone before the
    // catalog file beneath it is deleted.
    m_form.reset();
    m_embedded.reset();
    // An empty responder removes the auto-yes handler installed in init.
    tk::msg::setResponder({});
}

bool tst_DataModule::open(DataModule &form, QString *error)
{
    return form.OpenDB(m_catalog.server, m_catalog.user, m_catalog.password, m_catalog.name, error);
}

int tst_DataModule::scalar(DataModule &form, const QString &sql)
{
    if (!form.DoSql(sql) || form.sql1().isEmpty())
        return -1;
    // fieldNames().value(0) takes the first column whatever its name, which makes aggregate
    // queries without aliases usable.
    return form.sql1().value(form.sql1().fieldNames().value(0)).toInt();
}

void tst_DataModule::createsCatalogOnceAndReopens()
{
    DataModule &f = *m_form;
    QVERIFY(!f.connected());
    QString error;
    QVERIFY2(open(f, &error), qPrintable(error));
    QCOMPARE(f.isPostgres(), isPostgres());
    // An open that reaches the configured engine logs nothing; the fallback test expects
    // kLocalMessage instead.
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(scalar(f, "select version from schema_version"), schema::kVersion);

    // The small reference lists are read on opening; the tables that grow
    // with the catalog wait for their first user.
    const QList<tk::Dataset *> references{&f.BranchTB(), &f.SecTB(),     &f.DepTB(), &f.OfficeTB(),
                                          &f.RangeTB(),  &f.GroupTB(),   &f.VacTypeTB(), &f.MPosTB()};
    for (tk::Dataset *ds : references)
        QVERIFY2(ds->isOpen(), qPrintable(ds->objectName() + ": " + ds->lastError()));
    const QList<tk::Dataset *> large{&f.EmpTB(),     &f.VacTB(),   &f.BadelTB(), &f.BalanceTB(), &f.UserTB(),
                                     &f.FBalanceTB(), &f.NotInTb(), &f.DoraTB(),  &f.EValTB()};
    for (tk::Dataset *ds : large)
        QVERIFY2(!ds->isOpen(), qPrintable(ds->objectName()));

    // One posted employee proves that data survives closing and reopening.
    QVERIFY(f.EmpTB().open());
    QVERIFY(f.EmpTB().insert());
    f.EmpTB().setValue("ID", 4001);
    f.EmpTB().setValue("EName", QStringLiteral("سالم"));
    QVERIFY2(f.EmpTB().post(), qPrintable(f.EmpTB().lastError()));

    f.CloseDB();
    QVERIFY(!f.connected());
    // CloseDB closes the reference datasets as well as the connection.
    QVERIFY(!f.MPosTB().isOpen());

    QVERIFY2(open(f, &error), qPrintable(error));
    // A count of 1 shows the second open reused the catalog instead of inserting another version
    // row.
    QCOMPARE(scalar(f, "select count(*) from schema_version"), 1);
    QCOMPARE(scalar(f, "select version from schema_version"), schema::kVersion);
    // Reopening reads only the reference lists again; the employee table stays closed until
    // opened.
    QVERIFY(!f.EmpTB().isOpen());
    QVERIFY(f.EmpTB().open());
    QCOMPARE(f.EmpTB().recordCount(), 1);
    QCOMPARE(f.EmpTB().asString("EName"), QStringLiteral("سالم"));
    if (!isPostgres())
        QVERIFY(QFile::exists(m_embedded->filePath(m_catalog.name + ".db")));
}

// What the module prepared on a connection is forgotten when it closes it
// (a restore does, before the catalog is replaced), and prepared again on
// the next one.
void tst_DataModule::statementsEndWithTheirConnection()
{
    DataModule &f = *m_form;
    QVERIFY(open(f));
    const QString name = QStringLiteral("select EName from employee where ID=?");
    QVERIFY(f.DoSql("insert into employee (ID, EName) values (?, ?)", {1, QStringLiteral("a")}));
    QVERIFY(f.DoSql(name, {1}));
    QCOMPARE(f.sql1().asString("EName"), QStringLiteral("a"));
    // keptStatements counts the prepared statements held for this connection name.
    QVERIFY(tk::keptStatements(f.connectionName()) > 0);

    f.CloseDB();
    QCOMPARE(tk::keptStatements(f.connectionName()), 0);
    QVERIFY(open(f));
    QVERIFY(f.DoSql("update employee set EName=? where ID=?", {QStringLiteral("b"), 1}));
    // The same query text is prepared anew on the new connection and sees the update made there.
    QVERIFY(f.DoSql(name, {1}));
    QCOMPARE(f.sql1().asString("EName"), QStringLiteral("b"));
}

void tst_DataModule::datasetsAndQueryTexts()
{
    DataModule &f = *m_form;
    QVERIFY(open(f));
    // Employees refer to a rank, so one range row is made first; max(RangeID) on a fresh catalog
    // is the row just added.
    QVERIFY(f.DoSql("insert into range (RangeName, IsOfficer) values (?, 1)", {QStringLiteral("رائد")}));
    const int rank = scalar(f, "select max(RangeID) from range");
    QVERIFY(f.DoSql("insert into employee (ID, EName, RangeID) values (1, 'a', ?), (2, 'b', ?)",
                    {rank, rank}));
    QVERIFY(f.DoSql("insert into vactype (VacName) values ('x')"));
    const int type = scalar(f, "select max(VacTID) from vactype");
    // Employee 1's leave is approved by employee 2, which is why EApName below reads "b".
    QVERIFY(f.DoSql("insert into vacation (EmployeeID, ApprovalEmpID, IsApproval, VFrom, VTo, Days, VKindID) "
                    "values (1, 2, 1, '2024-01-05', '2024-01-06', 2, ?)", {type}));
    QVERIFY(f.DoSql("insert into dora (EmpID, DName, FromDate, ToDate) values (1, 'c', '2024-02-01', '2024-02-03')"));
    QVERIFY(f.DoSql("insert into FirstBalance (EmpID, VacTID, Days) values (1, ?, 3)", {type}));
    QVERIFY(f.DoSql("insert into users (EID, UName, IsAdm) values (1, 'adm', 1)"));

    // Every fixed query text runs on this engine and finds its row; the
    // approved-leave statement lists the employee bound to it.
    f.AppVacSQL().setSql(f.AppVacSQL().sql(), {1});
    const QList<tk::Dataset *> queries{&f.AppVacSQL()};
    for (tk::Dataset *ds : queries) {
        QVERIFY2(ds->open(), qPrintable(ds->objectName() + ": " + ds->lastError()));
        QVERIFY2(ds->recordCount() >= 1, qPrintable(ds->objectName()));
    }
    QCOMPARE(f.AppVacSQL().asString("EApName"), QStringLiteral("b"));
    // Dates display as yyyy/MM/dd: the stored '2024-01-05' shows as "2024/01/05", while
    // IsApproval=1 shows its lookup text.
    QCOMPARE(f.AppVacSQL().displayText("VFrom"), QStringLiteral("2024/01/05"));
    QCOMPARE(f.AppVacSQL().displayText("IsApproval"), QStringLiteral("نعم"));

    QVERIFY(f.UserTB().refresh());
    QCOMPARE(f.UserTB().displayText("IsAdm"), QStringLiteral("مدير نظام "));
    QVERIFY(f.EmpTB().refresh());
    QCOMPARE(f.EmpTB().fieldInfo("ID").heading, QStringLiteral("الرقم العسكري"));
    // Compared in lower case because the engines report identifier case differently.
    QCOMPARE(f.VacTB().identityField().toLower(), QStringLiteral("vacid"));

    // BadelTB follows the current leave.
    QVERIFY(f.VacTB().refresh());
    QVERIFY(f.BadelTB().open());
    QVERIFY(f.VacTB().append());
    f.VacTB().setValue("EmployeeID", 2);
    QVERIFY2(f.VacTB().post(), qPrintable(f.VacTB().lastError()));
    // VacID is the identity field, filled once the post succeeds.
    const int second = f.VacTB().asInt("VacID");
    QVERIFY(second > 0);
    QVERIFY(f.BadelTB().append());
    f.BadelTB().setValue("EmployeeID", 1);
    QVERIFY2(f.BadelTB().post(), qPrintable(f.BadelTB().lastError()));
    // A detail row appended to BadelTB takes its VacID from the current VacTB row.
    QCOMPARE(f.BadelTB().asInt("VacID"), second);
    QVERIFY(f.VacTB().locate("VacID", second - 1));
    // Moving VacTB to another leave refilters BadelTB, so the detail row disappears and returns
    // when the leave is located again.
    QCOMPARE(f.BadelTB().recordCount(), 0);
    QVERIFY(f.VacTB().locate("VacID", second));
    QCOMPARE(f.BadelTB().recordCount(), 1);
}

void tst_DataModule::duplicateEmployeeFailsToPost()
{
    DataModule &f = *m_form;
    QVERIFY(open(f));
    tk::Dataset &emp = f.EmpTB();
    QVERIFY(emp.open());
    QVERIFY(emp.insert());
    emp.setValue("ID", 77);
    QVERIFY(emp.post());
    QVERIFY(emp.insert());
    emp.setValue("ID", 77);
    emp.setValue("EName", "other");
    // The second row repeats ID 77 and is refused; cancel drops the pending insert, so only one
    // employee remains.
    QVERIFY(!emp.post());
    emp.cancel();
    QCOMPARE(scalar(f, "select count(*) from employee"), 1);
}

void tst_DataModule::doSqlContract()
{
    DataModule &f = *m_form;
    QVERIFY(open(f));
    QVERIFY(f.DoSql("insert into employee (ID, EName) values (1, 'a'), (2, 'b')"));
    // A statement that returns no rows leaves sql1 closed.
    QVERIFY(!f.sql1().isOpen());

    // Identifiers in any letter case; bound values.
    QVERIFY(f.DoSql("select * from Employee where ID > ? order by ID", {0}));
    QVERIFY(f.sql1().isOpen());
    QCOMPARE(f.sql1().recordCount(), 2);
    QCOMPARE(f.sql1().asString("EName"), QStringLiteral("a"));

    QVERIFY(f.DoSql("insert into IDIn select ID from EMPLOYEE"));
    // Table and column names are written in mixed case to show the engine matches them regardless
    // of letter case.
    QVERIFY(f.DoSql("UPDATE Employee SET EmpCAse=1 where ID in(select EmpID from IdIn)"));
    QVERIFY(!f.sql1().isOpen());
    QVERIFY(f.DoSql("delete from IDIn"));
    QVERIFY(!f.sql1().isOpen());
    QCOMPARE(scalar(f, "select count(*) from idin"), 0);
    QCOMPARE(scalar(f, "select sum(EmpCase) from employee"), 2);

    // A quote inside a bound value changes nothing.
    QVERIFY(f.DoSql("update employee set EName = ? where ID = ?", {QStringLiteral("o'x"), 1}));
    // The stored name holds one quote, found here with the doubled quote of an SQL literal.
    QCOMPARE(scalar(f, "select count(*) from employee where EName = 'o''x'"), 1);

    // Failures warn with "DoSql failed" for statements and "sql1 failed" for queries, each naming
    // the faulty text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DoSql failed.*nosuch"));
    QVERIFY(!f.DoSql("delete from nosuch"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sql1 failed.*nosuch"));
    QVERIFY(!f.DoSql("select * from nosuch"));
    QVERIFY(!f.sql1().isOpen());
    // A failed statement leaves the connection usable (PostgreSQL aborts only a transaction).
    QVERIFY(f.DoSql("select ID from employee"));
}

void tst_DataModule::schemaOperations()
{
    DataModule &f = *m_form;
    QVERIFY(open(f));
    const QSqlDatabase db = f.database();
    // Column count before the refused change, to show nothing was added.
    const int officeColumns = db.record("office").count();

    // A column that exists: refused, nothing changes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DoSql failed"));
    QVERIFY(!f.Add2Table(f.OfficeTB(), "PartOf", "VarChar(50)", false, {}, false));
    QCOMPARE(db.record("office").count(), officeColumns);

    // An existing row shows that the new NOT NULL column with a default fills old rows: Extra
    // reads 3.
    QVERIFY(f.DoSql("insert into dora (EmpID) values (1)"));
    QVERIFY(f.Add2Table(f.DoraTB(), "Extra", "tinyint", true, "3", true));
    // sql1 keeps the last statement text: tinyint becomes smallint and the default and NOT NULL
    // follow the type.
    QCOMPARE(f.sql1().sql(), QStringLiteral("ALTER TABLE dora ADD Extra smallint DEFAULT 3 NOT NULL "));
    QCOMPARE(scalar(f, "select Extra from Dora"), 3);
    QVERIFY(f.Add2Table(f.DoraTB(), "Later", "smalldatetime", false, {}, false));
    QVERIFY(f.DoSql("update dora set Later = '2024-03-01'"));
    QVERIFY(f.DelFromTable(f.DoraTB(), "Extra"));
    // Looked up in lower case, matching how the engines report the dropped column.
    QVERIFY(!f.database().record("dora").contains("extra"));

    // The foreign key exists already on a new catalog; SQLite cannot add one.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DoSql failed"));
    // The call fails because the key already exists on PostgreSQL and SQLite cannot add
    // constraints, yet sql1 still holds the text it tried.
    QVERIFY(!f.AddRelation(f.BranchTB(), f.SecTB(), "BSectionID", "SectionID", "FK_branch_section"));
    QCOMPARE(f.sql1().sql(), QStringLiteral("ALTER TABLE branch ADD CONSTRAINT FK_branch_section "
                                            "FOREIGN KEY(BSectionID) REFERENCES section(SectionID)"));
    // A branch must name an existing section, on both engines.
    QVERIFY(f.DoSql("insert into section (SectionName) values ('s')"));
    const int section = scalar(f, "select max(SectionID) from section");
    QVERIFY(f.DoSql("insert into branch (BranchName, BSectionID) values ('b', ?)", {section}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DoSql failed"));
    // section + 50 names no section, so the foreign key refuses the row.
    QVERIFY(!f.DoSql("insert into branch (BranchName, BSectionID) values ('c', ?)", {section + 50}));
    if (isPostgres()) {
        // On PostgreSQL the constraint can be dropped, after which the same insert passes.
        QVERIFY(f.DelRelation(f.BranchTB(), "FK_branch_section"));
        QVERIFY(f.DoSql("insert into branch (BranchName, BSectionID) values ('c', ?)", {section + 50}));
    }
}

void tst_DataModule::fallsBackToEmbeddedCatalog()
{
    if (isPostgres())
        QSKIP("engine-independent");
    DataModule &f = *m_form;
    QList<bool> panel;
    // Records each call so the test can check when the first-time panel was asked to show or hide.
    f.showFirstTimePanel = [&panel](bool show) { panel << show; };
    QString error;
    // Port 1 on the local host is unreachable, so OpenDB opens the embedded catalog instead and
    // still succeeds.
    QVERIFY2(f.OpenDB("127.0.0.1:1", "sa", "pw", "staffrec", &error), qPrintable(error));
    QVERIFY(f.connected());
    QVERIFY(!f.isPostgres());
    QCOMPARE(tk::msg::lastText(), kLocalMessage);
    QCOMPARE(panel, QList<bool>{false});
    QVERIFY(f.MPosTB().isOpen());
    QVERIFY(QFile::exists(m_embedded->filePath("staffrec.db")));

    // A catalog name that would leave the data folder is not a file name.
    tk::msg::clearLog();
    // With no server details the module opens the embedded catalog, but the name "../outside"
    // creates no file above the data folder.
    QVERIFY(f.OpenDB("", "", "", "../outside", &error));
    QCOMPARE(tk::msg::lastText(), kLocalMessage);
    QVERIFY(!QFile::exists(m_embedded->filePath("../outside.db")));
}

void tst_DataModule::bothConnectionsFail()
{
    if (isPostgres())
        QSKIP("engine-independent");
    DataModule &f = *m_form;
    QVERIFY(open(f));
    QList<bool> panel;
    f.showFirstTimePanel = [&panel](bool show) { panel << show; };
    // The data folder cannot be made: a file stands in its place.
    const QString blocked = m_embedded->filePath("file");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DataModule::setEmbeddedPath(blocked + "/sub");
    QString error;
    QVERIFY(!f.OpenDB("127.0.0.1:1", "sa", "", "staffrec", &error));
    QVERIFY(!error.isEmpty());
    // The panel is hidden on trying and shown again once both connections fail.
    QCOMPARE(panel, (QList<bool>{false, true}));
    QVERIFY(!f.connected());
    QVERIFY(!f.MPosTB().isOpen());
    // This failure is reported only through error; no message is logged.
    QVERIFY(tk::msg::log().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DoSql failed.*no database connection"));
    QVERIFY(!f.DoSql("delete from employee"));
}

void tst_DataModule::catalogThatCannotBeMadeFailsToOpen()
{
    // Something of another program stands where a table must go.
    {
        // A view named mpos occupies the name of a table the module must create, so building the
        // catalog fails.
        QSqlDatabase db = isPostgres() ? testdb::connect(m_catalog, QStringLiteral("blocker"))
                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("blocker"));
        if (!isPostgres()) {
            db.setDatabaseName(m_embedded->filePath(QStringLiteral("staffrec.db")));
            QVERIFY(db.open());
        }
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("create view mpos as select 1 as mpid")));
        db.close();
    }
    // Removed only after db has left scope, so no handle remains and no "still in use" warning
    // arises.
    QSqlDatabase::removeDatabase(QStringLiteral("blocker"));
    QList<bool> panel;
    m_form->showFirstTimePanel = [&panel](bool show) { panel << show; };

    QString error;
    QVERIFY(!open(*m_form, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_form->connected());
    QVERIFY(!m_form->MPosTB().isOpen());
    QCOMPARE(panel, (QList<bool>{false, true}));
    QStringList said;
    for (const tk::msg::Record &r : tk::msg::log())
        said << r.text;
    // Exactly one message is shown, the catalog-not-created failure text.
    QCOMPARE(said, QStringList{tk::failure::text(tk::failure::Kind::CatalogNotCreated)});
    // Half a catalog is not left behind.
    QSqlDatabase db = isPostgres() ? testdb::connect(m_catalog, QStringLiteral("look"))
                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
    if (!isPostgres()) {
        db.setDatabaseName(m_embedded->filePath(QStringLiteral("staffrec.db")));
        QVERIFY(db.open());
    }
    // No employee table means the tables made before the failure were not kept.
    QVERIFY(!schema::existingTables(db).contains(QStringLiteral("employee")));
    // The handle is released before disconnecting so no connection is still in use.
    db = QSqlDatabase();
    testdb::disconnect(QStringLiteral("look"));
}

void tst_DataModule::passwordWithSeparatorsIsOneValue()
{
    if (!isPostgres())
        QSKIP("the embedded catalog takes no password");
    // The test server trusts every password: a joined connection text would
    // read the pieces after ";" as settings of their own and reach another
    // database.
    m_catalog.password = QStringLiteral("p;w=1' dbname=postgres host=nowhere");
    QString error;
    QVERIFY2(open(*m_form, &error), qPrintable(error));
    QVERIFY(m_form->isPostgres());
    QVERIFY(tk::msg::log().isEmpty());
    QVERIFY(m_form->DoSql("select current_database() as db"));
    // current_database() matching the catalog name shows the connection reached the intended
    // database.
    QCOMPARE(m_form->sql1().asString("db"), m_catalog.name);
}

QTEST_GUILESS_MAIN(tst_DataModule)
#include "tst_datamodule.moc"
