/*
 * Helpers that let one database test run on SQLite and on PostgreSQL. addEngineRows adds a global
 * "engine" column, engine() reads it inside a test, fresh makes a new empty catalog, and
 * connect/disconnect open and close a named connection to it. The PostgreSQL side uses a shared
 * server whose port, or start error, is read from files under PGTEST_DIR. Each PostgreSQL database
 * fresh creates is recorded and dropped by a post routine when the application shuts down.
 */
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

namespace testdb {

// Empty when PGTEST_DIR is unset or the file cannot be read; trimming drops a trailing newline.
static QString stateFile(const char *name)
{
    const QString dir = qEnvironmentVariable("PGTEST_DIR");
    if (dir.isEmpty())
        return {};
    QFile f(dir + "/" + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

static QString pgPort() { return stateFile("port"); }

// Only checks that a port file exists, not that the server answers.
bool postgresAvailable() { return !pgPort().isEmpty(); }

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    // CTest registers each database test once per engine and names it here,
    // so that only the PostgreSQL run needs the server.
    const QString only = qEnvironmentVariable("STAFFREC_TEST_ENGINE");
    // With no engine named, SQLite always runs, and PostgreSQL runs if a port file exists or CI is
    // set. On CI, a missing server therefore ends in fresh's failure exit instead of a silent
    // skip.
    if (only.isEmpty() || only == QLatin1String("sqlite"))
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    if (only == QLatin1String("postgres")
        || (only.isEmpty() && (postgresAvailable() || qEnvironmentVariableIsSet("CI"))))
        QTest::newRow("postgres") << QStringLiteral("postgres");
}

QString engine()
{
    // QFETCH_GLOBAL reads the global data table, so addEngineRows has to be called from
    // initTestCase_data.
    QFETCH_GLOBAL(QString, engine);
    return engine;
}

static QString tempRoot()
{
    // One directory per process, made on first use and removed with its SQLite files at exit.
    static QTemporaryDir dir;
    return dir.path();
}

// Every catalog a test program made on the server, dropped when it ends: the
// suite makes hundreds, several gigabytes the server would otherwise keep.
static QStringList &createdCatalogs()
{
    static QStringList names;
    return names;
}

static void dropCreatedCatalogs()
{
    const QString port = pgPort();
    if (port.isEmpty() || createdCatalogs().isEmpty())
        return;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "testdb_cleanup");
        admin.setHostName("127.0.0.1");
        admin.setPort(port.toInt());
        admin.setUserName(QStringLiteral("postgres"));
        admin.setDatabaseName("postgres");
        if (admin.open()) {
            QSqlQuery q(admin);
            for (const QString &name : std::as_const(createdCatalogs()))
                q.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase("testdb_cleanup");
    createdCatalogs().clear();
}

Catalog fresh(const QString &engine)
{
    static int counter = 0;
    Catalog c;
    c.engine = engine;
    // For example, pid 4242 on the third call gives "t4242_3_" plus 8 hex digits. SQLite keeps the
    // fixed name and gets a unique file, while PostgreSQL uses the unique string as the database
    // name.
    const QString unique = QStringLiteral("t%1_%2_%3")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter)
                               .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    if (engine == QLatin1String("sqlite")) {
        c.name = QStringLiteral("staffrec");
        c.sqlitePath = tempRoot() + "/" + unique + ".db";
        return c;
    }
    const QString port = pgPort();
    if (port.isEmpty()) {
        const QString why = stateFile("error");
        // One clear line and a plain failing exit, not a crash report.
        std::fprintf(stderr, "FAIL: %s\n",
                     qPrintable(why.isEmpty()
                                    ? QStringLiteral("PostgreSQL test server is not running (PGTEST_DIR unset or no port file)")
                                    : why));
        // Exits with status 1 instead of a Qt fatal message, as the comment above intends.
        std::exit(1);
    }
    c.server = QStringLiteral("127.0.0.1:") + port;
    c.user = QStringLiteral("postgres");
    // Lowercased to match how PostgreSQL stores an unquoted identifier, so the later DROP and
    // connect name the same database.
    c.name = unique.toLower();
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "testdb_admin_" + unique);
        admin.setHostName("127.0.0.1");
        admin.setPort(port.toInt());
        admin.setUserName(c.user);
        admin.setDatabaseName("postgres");
        if (!admin.open())
            qFatal("cannot reach the PostgreSQL test server: %s", qPrintable(admin.lastError().text()));
        QSqlQuery q(admin);
        if (!q.exec("CREATE DATABASE " + c.name + " ENCODING 'UTF8' TEMPLATE template0"))
            qFatal("cannot create test database: %s", qPrintable(q.lastError().text()));
        // The post routine is registered only for the first catalog, so it runs once.
        if (createdCatalogs().isEmpty())
            qAddPostRoutine(dropCreatedCatalogs);
        createdCatalogs() << c.name;
        admin.close();
    }
    QSqlDatabase::removeDatabase("testdb_admin_" + unique);
    return c;
}

QSqlDatabase connect(const Catalog &c, const QString &connectionName)
{
    if (c.engine == QLatin1String("sqlite")) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        db.setDatabaseName(c.sqlitePath);
        // The open result is not checked here; the returned handle reports isOpen() and
        // lastError().
        db.open();
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    const int colon = c.server.lastIndexOf(':');
    db.setHostName(c.server.left(colon));
    db.setPort(c.server.mid(colon + 1).toInt());
    db.setUserName(c.user);
    db.setPassword(c.password);
    db.setDatabaseName(c.name);
    db.open();
    return db;
}

void disconnect(const QString &connectionName)
{
    {
        // Passing false fetches the handle without opening it. The scope releases it before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace testdb
