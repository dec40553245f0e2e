#pragma once
// Copies of the whole catalog in a file, and putting one back.
//
// A file name never becomes SQL or shell text: SQLite writes its copy with
// "VACUUM INTO ?" (the name bound); PostgreSQL's pg_dump, pg_restore and psql
// run with argument lists and take the connection from the environment.
// SQLite backups are SQLite files; PostgreSQL backups are pg_dump custom-format
// archives. Either engine restores only its own kind.

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>

namespace backup {

// Writes a copy of the catalog on `db` to `file`. The copy is made beside
// the file and renamed over it, so a failure leaves an older file as it was.
bool write(const QSqlDatabase &db, const QString &file, QString *error = nullptr);

// The catalog's tables that the backup file holds; false when the file is no
// backup this engine can restore or lacks one of schema::essentialTables().
bool check(const QSqlDatabase &db, const QString &file, QString *error = nullptr);

// A checked backup, ready to replace the catalog. Prepared while the
// connection is still open; put in place after it has been closed.
class PendingRestore {
public:
    PendingRestore() = default;
    PendingRestore(const PendingRestore &) = delete;
    PendingRestore &operator=(const PendingRestore &) = delete;
    ~PendingRestore();

    // Checks `file` and makes what replace() needs. False (with `error`) when
    // the file is bad: nothing has changed.
    bool prepare(const QSqlDatabase &db, const QString &file, QString *error = nullptr);
    // Replaces the catalog in one step: the SQLite file by an atomic rename,
    // the PostgreSQL tables in one transaction. The catalog's connection must
    // be closed. False (with `error`) when it failed: the catalog is as it was.
    bool replace(QString *error = nullptr);

private:
    bool m_postgres = false;
    QString m_catalogFile;          // SQLite: the catalog's file
    QString m_checkedCopy;          // SQLite: the checked copy beside it
    QString m_script;               // PostgreSQL: the archive as SQL
    QProcessEnvironment m_environment;   // PostgreSQL: connection values
};

// The newest installed PostgreSQL client program of that name (pg_dump,
// pg_restore, psql); empty when there is none.
QString postgresTool(const QString &name);

} // namespace backup
