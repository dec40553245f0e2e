#pragma once
// The benchmarks' generated catalogs: N employees with ranks, groups,
// offices and branches, 20 leave rows per employee (with substitutes), one
// absence and one course per employee, added and opening balances, and a
// signed-out administrator account. The same seed gives the same rows on
// both engines.
//
// SQLite catalogs are generated once into a cache folder beside the
// benchmark programs and copied for each run; PostgreSQL catalogs live in
// a database of their own (kept while its rows are complete).

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace bench {

// The day every benchmark takes as today.
inline const QDate kToday(2024, 1, 10);

// The account the benchmarks sign in with.
inline const QString kUserName = QStringLiteral("bench");
inline const QString kPassword = QStringLiteral("bench");

// Group 1 holds two employees in five (no retired ones among them): its
// list of serving employees is 40,000 rows at 100,000.
inline const QString kLargeGroupName = QStringLiteral("المجموعة الأولى");
constexpr int kLargeGroupCode = 1;
inline int largeGroupRows(int employees) { return employees / 5 * 2; }

struct Target {
    QString engine;              // "sqlite" or "postgres"
    int employees = 0;
    // SQLite: the cached catalog file. PostgreSQL: server "host:port",
    // account and database.
    QString file;
    QString server, user, password, database;

    bool isPostgres() const { return engine == QLatin1String("postgres"); }
    QString label() const;       // "sqlite 10k"
};

// "1k", "10k", "100k".
QString scaleName(int employees);

// The PostgreSQL server named by BENCH_PG_SERVER (BENCH_PG_USER,
// BENCH_PG_PASSWORD); empty server when unset.
Target postgresTarget(int employees);
// The cached SQLite catalog of that size in `cacheFolder`.
Target sqliteTarget(int employees, const QString &cacheFolder);

// Makes sure the target's catalog exists with all its rows, generating it
// when it does not. False with `error` set on failure.
bool prepare(const Target &target, QString *error);

// A plain Qt connection to the target under `connectionName`.
QSqlDatabase connect(const Target &target, const QString &connectionName, QString *error = nullptr);

} // namespace bench
