#pragma once
// What the operator is told when the database refuses something, by class of
// failure, and where the engine's own text goes instead: the program's log
// (a file of bounded size, and standard error).
//
// A connection that was lost is regained by whoever owns it: the owner
// registers how (setRecovery); reads that found the connection lost are
// tried once more after a successful recovery, writes are not.

#include <QString>
#include <functional>

class QSqlDatabase;
class QSqlError;

namespace tk::failure {

enum class Kind {
    None,
    ConnectionLost,      // the server stopped answering during a command
    NoConnection,        // the server could not be reached
    ChangedElsewhere,    // the row was changed or deleted by another workstation
    Duplicate,           // a key or unique value exists already
    MissingReference,    // a row refers to one that does not exist, or is referred to
    LockTimeout,         // another workstation held the rows too long
    CatalogNotCreated,   // the catalog's tables could not be made
    ReadOnly,            // the data may not be changed here
    NotOpen,             // the data were not read (their window must be opened again)
    NotPermitted,        // the signed-in user may not make this change
    NotSaved,            // the change was not written (cancelled by a rule)
    Other,
};

// The class of an engine error. Where the engine names no class (a
// PostgreSQL error without a state), `db` is asked whether it still answers.
Kind classify(const QSqlError &error, const QSqlDatabase &db);
// The operator's message for a class; empty for None.
QString text(Kind kind);
// The message after a write that found the connection lost: it was not
// written; the connection was regained (or not).
QString notWrittenText(bool reconnected);

// ---- log -----------------------------------------------------------------
// The log file (empty: standard error only). Kept below a bounded size: a
// full file is moved aside to "<name>.1", replacing the older one.
void setLogFile(const QString &path);
QString logFile();
void setLogLimit(qint64 bytes);
// One line: what was done, what the engine said, and the statement (values
// are bound, never part of it).
void log(const QString &what, const QString &engineText, const QString &statement = QString());

// ---- regaining a lost connection ---------------------------------------------
// Returns whether the connection of that name answers again.
using Recovery = std::function<bool(const QString &connectionName)>;
void setRecovery(const QString &connectionName, Recovery recovery);
void clearRecovery(const QString &connectionName);
bool hasRecovery(const QString &connectionName);
// Runs the registered recovery (false when there is none, or while one is
// already running for that connection).
bool recover(const QString &connectionName);

} // namespace tk::failure
