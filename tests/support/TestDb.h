#pragma once
// Fresh catalogs for database tests, on SQLite and on the throwaway
// PostgreSQL server that the CTest fixture starts.
//
//   void initTestCase_data() { testdb::addEngineRows(); }
//   void init() { auto c = testdb::fresh(testdb::engine()); ... }

#include <QSqlDatabase>
#include <QString>

namespace testdb {

struct Catalog {
    QString engine;      // "sqlite" or "postgres"
    QString server;      // empty for SQLite; "127.0.0.1:PORT" for PostgreSQL
    QString user;
    QString password;
    QString name;        // catalog (database) name
    QString sqlitePath;  // file of the SQLite catalog
};

// Adds the global "engine" column with one row per engine. The PostgreSQL row
// is always there when PGTEST_DIR is set (ctest) or CI is set.
void addEngineRows();
// The engine of the running global data row.
QString engine();
bool postgresAvailable();
// An empty catalog of its own for the calling test on that engine.
Catalog fresh(const QString &engine);
// A plain Qt connection to the catalog under the given connection name.
QSqlDatabase connect(const Catalog &catalog, const QString &connectionName);
// Removes a connection made by connect().
void disconnect(const QString &connectionName);

} // namespace testdb
