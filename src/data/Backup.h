#pragma once
// Copies of the whole catalog in a file, and putting one back.
//
// A file name never becomes SQL or shell text: SQLite writes its copy with
// "VACUUM INTO ?" (the name bound); PostgreSQL's pg_dump, pg_restore and psql
// run with argument lists and take the connection from the environment.
// SQLite backups are SQLite files; PostgreSQL backups are pg_dump custom-format
// archives. Either engine restores only its own kind.
//
// A PostgreSQL backup is first loaded into a schema of its own beside the
// catalog, checked and brought forward there, and then takes the catalog's
// place in one transaction.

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
    // refused) and makes what replace() needs. False (with `error`) when the
    // file is bad: the catalog has not changed.
    bool prepare(const QSqlDatabase &db, const QString &file, QString *error = nullptr);
    // Replaces the catalog in one step: the SQLite file by an atomic rename
    // of the checked and upgraded copy; the PostgreSQL tables in one
    // transaction that also upgrades them. The catalog's connection must be
    // closed. False (with `error`) when it failed: the catalog is as it was.
    bool replace(QString *error = nullptr);

private:
    bool preparePostgres(const QSqlDatabase &db, const QString &file, QString *error);
    void dropScratch();

    bool m_postgres = false;
    QString m_catalogFile;          // SQLite: the catalog's file
    QString m_checkedCopy;          // SQLite: the checked copy beside it
    QString m_connection;           // PostgreSQL: a connection of its own
    QString m_scratch;              // PostgreSQL: the schema the backup was loaded into
    QString m_liveSchema;           // PostgreSQL: the catalog's schema
    bool m_needsUpgrade = false;
};

// The newest installed PostgreSQL client program of that name (pg_dump,
// pg_restore, psql); empty when there is none.
QString postgresTool(const QString &name);

} // namespace backup
