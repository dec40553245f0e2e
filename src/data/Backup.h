#pragma once
// Copies of the whole catalog in a file, and putting one back.
//
// A file name never becomes SQL or shell text: SQLite writes its copy with
// "VACUUM INTO ?" (the name bound); PostgreSQL's pg_dump, pg_restore and psql
// run with argument lists and take the connection from the environment.
// SQLite backups are SQLite files; PostgreSQL backups are pg_dump custom-format
// archives. Either engine restores only its own kind.
//
// A restore keeps nothing of the file but the rows of the catalog's own
// tables: the backup is checked and brought forward in a copy of its own
// (SQLite) or a schema beside the catalog (PostgreSQL); its rows are checked
// against the catalog's rules and copied into tables the program makes
// itself, and those take the catalog's place in one step.

#include <QSqlDatabase>
#include <QString>

namespace backup {

// Writes a copy of the catalog on `db` to `file`, readable by its owner
// only (it holds every account and the whole register). The copy is made
// beside the file and renamed over it, so a failure leaves an older file as
// it was. The live catalog's own file is never a target.
bool write(const QSqlDatabase &db, const QString &file, QString *error = nullptr);

// A checked backup, ready to replace the catalog. Prepared while the
// connection is still open; put in place after it has been closed.
class PendingRestore {
public:
    PendingRestore() = default;
    PendingRestore(const PendingRestore &) = delete;
    PendingRestore &operator=(const PendingRestore &) = delete;
    ~PendingRestore();

    // Checks `file` (the tables and columns the program reads, and the
    // version: an older one is brought forward, a newer or unknown one
    // refused; then its rows against the catalog's rules) and makes a new
    // catalog of the program's own tables holding its rows. False (with
    // `error`, and reason() when a rule is broken) when the file is bad:
    // the catalog has not changed.
    bool prepare(const QSqlDatabase &db, const QString &file, QString *error = nullptr);
    // Puts the new catalog in place in one step: the SQLite file by an
    // atomic rename; the PostgreSQL tables in one transaction. The
    // catalog's connection must be closed. False (with `error`) when it
    // failed: the catalog is as it was.
    bool replace(QString *error = nullptr);
    // Why prepare() refused the backup in the operator's words, when a row
    // breaks the catalog's rules (a duplicate user name, a missing key, text
    // wider than its column, an empty flag, a reference to nothing); empty
    // otherwise.
    QString reason() const { return m_reason; }

private:
    bool preparePostgres(const QSqlDatabase &db, const QString &file, QString *error);
    void dropScratch();
    QString freshSchema() const { return m_scratch + QStringLiteral("_rows"); }

    bool m_postgres = false;
    QString m_catalogFile;          // SQLite: the catalog's file
    QString m_checkedCopy;          // SQLite: the checked copy beside it
    QString m_freshCopy;            // SQLite: the new catalog with its rows
    QString m_connection;           // PostgreSQL: a connection of its own
    QString m_scratch;              // PostgreSQL: the schema the backup was loaded into
    QString m_liveSchema;           // PostgreSQL: the catalog's schema
    QString m_reason;
};

// The newest installed PostgreSQL client program of that name (pg_dump,
// pg_restore, psql); empty when there is none.
QString postgresTool(const QString &name);

} // namespace backup
