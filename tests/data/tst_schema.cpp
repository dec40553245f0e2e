/*
 * Tests the catalog that schema::ensureCatalog builds, once for each engine row. init makes a
 * fresh catalog, connects to it under the name "schema" and ensures the catalog; cleanup
 * disconnects both connection names. The tests check that every table in schema::tables() exists
 * and that kVersion is recorded. They check that ensuring again keeps the rows, that identifiers
 * match in any case, and that keys, defaults and identity columns behave. They also check that
 * dates stored as ISO text compare correctly, that sumVac session tables are per connection, how
 * server type names map to engine types, and that missing indexes come back on opening and on
 * upgrade.
 */
#include "data/Schema.h"
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class tst_Schema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void createsEveryTableOnce();
    void mixedCaseIdentifiers();
    void keysAndDefaults();
    void datesCompareAsIsoText();
    void sumVacIsPerConnection();
    void engineType_data();
    void engineType();
    void indexesOfFreshAndOlderCatalogs();

private:
    // A default, invalid `db` means m_db. A failure is logged with the engine's error, because
    // several tests expect a statement to fail.
    bool exec(const QString &sql, QSqlDatabase db = {});
    int count(const QString &sql, QSqlDatabase db = {});
    // Holds the fresh catalog from init, so a test can open a second connection to the same
    // catalog.
    testdb::Catalog m_catalog;
    QSqlDatabase m_db;
};

void tst_Schema::init()
{
    m_catalog = testdb::fresh(testdb::engine());
    m_db = testdb::connect(m_catalog, QStringLiteral("schema"));
    QVERIFY2(m_db.isOpen(), qPrintable(m_db.lastError().text()));
    QString error;
    QVERIFY2(schema::ensureCatalog(m_db, &error), qPrintable(error));
}

void tst_Schema::cleanup()
{
    // The member's copy is dropped first, so the named connection has no holder left when it is
    // disconnected. "schema2" is disconnected even in tests that never open it.
    m_db = QSqlDatabase();
    testdb::disconnect(QStringLiteral("schema"));
    testdb::disconnect(QStringLiteral("schema2"));
}

bool tst_Schema::exec(const QString &sql, QSqlDatabase db)
{
    // An invalid `db` falls back to the test's own connection.
    QSqlQuery q(db.isValid() ? db : m_db);
    const bool ok = q.exec(sql);
    if (!ok)
        qDebug() << sql << q.lastError().text();
    return ok;
}

int tst_Schema::count(const QString &sql, QSqlDatabase db)
{
    QSqlQuery q(db.isValid() ? db : m_db);
    // Returns -1 when the query fails or returns no row, which is different from a count of 0.
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Every declared table must be present, and the recorded version must equal kVersion.
void tst_Schema::createsEveryTableOnce()
{
    const QStringList present = schema::existingTables(m_db);
    for (const schema::Table &t : schema::tables())
        QVERIFY2(present.contains(t.name), qPrintable(t.name));
    QCOMPARE(schema::catalogVersion(m_db), schema::kVersion);

    // A row put in before the second ensureCatalog: running it again must keep the row, leave one
    // schema_version row and create no extra table.
    QVERIFY(exec("insert into employee (ID, EName) values (7, 'x')"));
    QString error;
    QVERIFY2(schema::ensureCatalog(m_db, &error), qPrintable(error));
    QCOMPARE(count("select count(*) from employee"), 1);
    QCOMPARE(count("select count(*) from schema_version"), 1);
    QCOMPARE(schema::existingTables(m_db).size(), present.size());
}

void tst_Schema::mixedCaseIdentifiers()
{
    // Table and column names are written in varying case; each must resolve to the same table and
    // column.
    QVERIFY(exec("insert into Employee (ID, EName, EmpCAse) values (1, 'a', 2)"));
    QVERIFY(exec("insert into IDIn (EmpID) values (1)"));
    // Employee 1 is the only employee, so this copies one row into IdDora.
    QVERIFY(exec("insert into IdDora select ID from EMPLOYEE"));
    QCOMPARE(count("select count(*) from IdIn"), 1);
    QVERIFY(exec("delete from IDIn"));
    QCOMPARE(count("select count(*) from idin"), 0);
    // Reads the EmpCase value 2 of the single joined row, not a count.
    QCOMPARE(count("select EmpCase from employee E, IDDora D where E.ID = D.EmpID"), 2);
    // An update that matches no row still succeeds, which is enough to show the names resolve.
    QVERIFY(exec("update FirstBalance set Days = 1 where VacTID = 0"));
    // A cross join that only checks that every one of these table names resolves.
    QVERIFY(exec("select * from VacType VT, Range R, Groups G, MPos, Badel, NotIn, Dora, Evaluate"));
}

void tst_Schema::keysAndDefaults()
{
    QVERIFY(exec("insert into employee (ID, EName) values (5, 'first')"));
    // ID is a key, so a second row with ID 5 is refused.
    QVERIFY(!exec("insert into employee (ID, EName) values (5, 'second')"));
    // The three flags, left unset, must sum to 0.
    QCOMPARE(count("select Retire + NeedBadel + IsMrried from employee where ID = 5"), 0);

    // Identity columns are numbered by the engine.
    QVERIFY(exec("insert into vacation (EmployeeID, Days) values (5, 3)"));
    QVERIFY(exec("insert into vacation (EmployeeID, Days) values (5, 4)"));
    // VacID is never given here; the engine fills it with two distinct values.
    QCOMPARE(count("select count(distinct VacID) from vacation where VacID is not null"), 2);
    // IsApproval left unset is not 1.
    QCOMPARE(count("select count(*) from vacation where IsApproval=1"), 0);

    QVERIFY(exec("insert into users (EID, UName, Pass) values (5, 'adm', 'x')"));
    // UName is unique even across different EID values.
    QVERIFY(!exec("insert into users (EID, UName, Pass) values (6, 'adm', 'y')"));
    // The Pass column must take a 161-character value shaped like an argon2id hash.
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QString(43, 'a')
                         + '$' + QString(86, 'b');
    QSqlQuery q(m_db);
    q.prepare("update users set Pass = ? where UName = 'adm'");
    q.addBindValue(hash);
    QVERIFY(q.exec());
    // IsAdm defaults to 0.
    QCOMPARE(count("select count(*) from users where IsAdm = 0"), 1);

    QVERIFY(exec("insert into FirstBalance (EmpID, VacTID, Days) values (5, 1, 10)"));
    // A second FirstBalance row for the same EmpID and VacTID is refused.
    QVERIFY(!exec("insert into FirstBalance (EmpID, VacTID, Days) values (5, 1, 20)"));
    // IdV.EmpID refuses NULL.
    QVERIFY(!exec("insert into IdV (EmpID) values (NULL)"));
}

void tst_Schema::datesCompareAsIsoText()
{
    // Dates are written as ISO text, and the range crosses a month end.
    QVERIFY(exec("insert into vacation (EmployeeID, VFrom, VTo, IsApproval) "
                 "values (1, '2024-01-30', '2024-02-02', 1)"));
    // ISO text sorts in date order, so text comparison finds '2024-02-01' inside the range that
    // ends on '2024-02-02' and puts '2024-02-03' after it.
    QCOMPARE(count("select count(*) from vacation where '2024-02-01' between VFrom and VTo"), 1);
    QCOMPARE(count("select count(*) from vacation where '2024-02-03' between VFrom and VTo"), 0);
    QCOMPARE(count("select count(*) from vacation where '2024-02-03' > VTo"), 1);
}

void tst_Schema::sumVacIsPerConnection()
{
    // A second connection to the same catalog.
    QSqlDatabase other = testdb::connect(m_catalog, QStringLiteral("schema2"));
    QVERIFY(other.isOpen());
    QString error;
    // Called twice on m_db to check that creating the session tables again succeeds.
    QVERIFY2(schema::createSessionTables(m_db, &error), qPrintable(error));
    QVERIFY2(schema::createSessionTables(m_db, &error), qPrintable(error));
    QVERIFY2(schema::createSessionTables(other, &error), qPrintable(error));

    // Each connection writes its own row. The names differ in case but still reach the same
    // session table.
    QVERIFY(exec("insert into sumVac (VacTID, VacName, days) values (1, 'a', 10)"));
    QVERIFY(exec("insert into SUMVAC (VacTID, VacName, days) values (2, 'b', 5)", other));
    QCOMPARE(count("select sum(days) from sumVac"), 10);
    QCOMPARE(count("select sum(days) from sumvac", other), 5);
    // A delete through `other` empties only its own copy; m_db still sees its one row.
    QVERIFY(exec("delete from sumVac", other));
    QCOMPARE(count("select count(*) from sumVac"), 1);
    // The catalog's own table stays untouched.
    QVERIFY(!schema::existingTables(m_db).isEmpty());
    // The catalog's permanent sumvac, in Postgres's public schema or SQLite's main database, must
    // still be empty, so the session rows went elsewhere.
    QCOMPARE(count(schema::engineOf(m_db) == schema::Engine::Postgres
                       ? "select count(*) from public.sumvac"
                       : "select count(*) from main.sumvac"),
             0);
}

// Server type names and the engine type each must become; the expected values do not depend on the
// engine.
void tst_Schema::engineType_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tinyint") << "tinyint" << "smallint";
    QTest::newRow("bit") << "bit" << "smallint";
    QTest::newRow("smalldatetime") << "smalldatetime" << "date";
    // Names are matched without regard to case.
    QTest::newRow("datetime") << "DateTime" << "date";
    QTest::newRow("char") << "char(50)" << "varchar(50)";
    // Spaces inside the size are dropped, and the size is kept.
    QTest::newRow("nvarchar") << "NVarChar( 20 )" << "varchar(20)";
    // Names that need no mapping come back unchanged, keeping their case.
    QTest::newRow("varchar kept") << "VarChar(50)" << "VarChar(50)";
    QTest::newRow("smallInt kept") << "smallInt" << "smallInt";
}

void tst_Schema::engineType()
{
    QFETCH(QString, server);
    QFETCH(QString, expected);
    // The engine comes from the connection, so the same rows run on both engines.
    QCOMPARE(schema::engineType(server, schema::engineOf(m_db)), expected);
}

// A fresh catalog has every index; one made before some of them gets them
// when it is opened, and from the upgrade; running either again changes nothing.
void tst_Schema::indexesOfFreshAndOlderCatalogs()
{
    // Names are lowercased because the existing indexes are compared in lower case.
    QStringList wanted;
    for (const schema::Table &t : schema::tables())
        for (const schema::Index &ix : t.indexes)
            wanted << ix.name.toLower();
    QVERIFY(wanted.contains("ix_vacation_employeeid"));
    QVERIFY(wanted.contains("ix_employee_empcase"));
    // Lists the declared indexes that the catalog lacks right now.
    auto missing = [&] {
        QStringList out;
        const QStringList present = schema::existingIndexes(m_db);
        for (const QString &name : wanted)
            if (!present.contains(name))
                out << name;
        return out;
    };
    QCOMPARE(missing(), QStringList());
    // The index count of a fresh catalog, which neither repair may change.
    const int fresh = int(schema::existingIndexes(m_db).size());
    // A row that must survive both repairs.
    QVERIFY(exec("insert into employee (ID, EName) values (1, 'x')"));

    // The same three indexes are dropped and restored once by each of the two ways.
    for (const char *way : {"opened", "upgraded"}) {
        for (const QString &name : {QStringLiteral("ix_vacation_employeeid"), QStringLiteral("ix_employee_empcase"),
                                    QStringLiteral("ix_dora_todate")})
            QVERIFY(exec("drop index " + name));
        QCOMPARE(missing().size(), 3);
        QString error;
        // The QByteArray comparison matches the text; comparing the two `const char*` values
        // directly would compare pointers.
        if (way == QByteArray("opened")) {
            QVERIFY2(schema::ensureCatalog(m_db, &error), qPrintable(error));
        } else {
            // Without schema_version the catalog reads as one at version 0, and upgrade starts
            // from there.
            QVERIFY(exec("drop table schema_version"));
            QVERIFY2(schema::upgrade(m_db, 0, &error), qPrintable(error));
        }
        QCOMPARE(missing(), QStringList());
        // Ensuring again after the repair must change nothing, so the index count stays equal to
        // `fresh`.
        QVERIFY2(schema::ensureCatalog(m_db, &error), qPrintable(error));
        QCOMPARE(int(schema::existingIndexes(m_db).size()), fresh);
        QCOMPARE(count("select count(*) from employee"), 1);
    }
    // The upgrade recreated schema_version with the current version.
    QCOMPARE(schema::catalogVersion(m_db), schema::kVersion);
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
