#pragma once
// The engine's own client as the yardstick: the statements the program sent
// for an action, recorded on SQLite with their values written in, are run
// again in one open session of `sqlite3` or `psql`, timed inside that session
// between two clock readings (its start-up is not counted).

#include "BenchCatalog.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

namespace bench {

// Runs `action` and returns the statements it ran on `db` (an SQLite
// connection), each with its bound values as literals, in order.
QStringList recordStatements(QSqlDatabase db, const std::function<void()> &action);

// One timed run in the engine's client: `setup` once (not timed), then
// `rounds` times the `block` between two clock readings. Returns each
// round's milliseconds; empty when the client failed (`error` says why).
QList<double> runInClient(const Target &target, const QStringList &setup, const QStringList &block, int rounds,
                          QString *error);

// Statements to store and read back between the SQLite and the PostgreSQL
// runs: one statement per line.
bool saveStatements(const QString &path, const QStringList &statements);
QStringList loadStatements(const QString &path);

} // namespace bench
