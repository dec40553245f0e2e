#pragma once
// The catalog: every table and column of the program, described once as data,
// and the DDL that creates it on SQLite (embedded) or PostgreSQL (shared).
//
// Identifiers are lower-case and unquoted so that statements written in any
// letter case find them on both engines. Dates are `date` columns; SQLite keeps
// them as ISO text 'yyyy-mm-dd'.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace schema {

// The shape this build creates and expects.
constexpr int kVersion = 1;

enum class Engine { SQLite, Postgres };
Engine engineOf(const QSqlDatabase &db);

enum class Type {
    SmallInt,   // smallint (also the old tinyint)
    Int,
    Flag,       // smallint NOT NULL DEFAULT 0, the old bit
    VarChar,    // varchar(size)
    Date,       // date; ISO text on SQLite
    Blob,       // picture bytes
};

struct Column {
    QString name;              // as the program writes it ("EmployeeID")
    Type type = Type::Int;
    int size = 0;              // VarChar width
    bool identity = false;     // numbered by the engine (also the primary key)
    bool notNull = false;
    QString defaultValue;      // SQL text; Flag columns default to 0
    bool unique = false;
};

struct Index {
    QString name;
    QStringList columns;
};

struct ForeignKey {
    QString name;
    QString column;
    QString refTable;
    QString refColumn;
};

struct Table {
    QString name;              // lower case, as created
    QVector<Column> columns;
    QStringList primaryKey;    // without an identity column: these columns
    QVector<Index> indexes;
    QVector<ForeignKey> foreignKeys;

    const Column *column(const QString &name) const;   // case-insensitive
    QString identityColumn() const;                    // empty when none
    QStringList keyColumns() const;                    // identity or primary key
};

// Every table in creation order (referenced tables first).
const QVector<Table> &tables();
// The table of that name, without regard to case; nullptr when unknown.
const Table *table(const QString &name);
// Every date column name of the catalog, each once.
QStringList dateFieldNames();

// ---- DDL ----------------------------------------------------------------
QString columnType(const Column &column, Engine engine);
QString columnDefinition(const Column &column, Engine engine);
QString createTableSql(const Table &table, Engine engine, bool temporary = false);
// "create index if not exists", so that running it again changes nothing.
QString createIndexSql(const Table &table, const Index &index);
QStringList createIndexSql(const Table &table);
// Translates a column type as the upgrade names it ("tinyint",
// "smalldatetime", "bit", "char(50)", "image") into the engine's own type,
// so that the upgrade's list of changes serves both engines.
QString engineType(const QString &serverType, Engine engine);

// ---- catalog ------------------------------------------------------------
// Lower-case names of the catalog's own tables (no temporary ones).
QStringList existingTables(const QSqlDatabase &db);
// Lower-case names of the catalog's indexes (those the engine makes for
// keys included).
QStringList existingIndexes(const QSqlDatabase &db);
// Creates every table, index and the version row when the catalog holds none
// of the program's tables; otherwise adds the indexes it lacks
// (addMissingIndexes) and leaves the rest as it is. Idempotent.
bool ensureCatalog(const QSqlDatabase &db, QString *error = nullptr);
// Makes every table and index and the version row in the current schema,
// inside a transaction the caller holds (a restore fills them).
bool createCatalogInTransaction(const QSqlDatabase &db, QString *error = nullptr);
// Makes the catalog's indexes that are missing on its existing tables (a
// catalog made before they were added). They only speed reads up, so one
// the engine refuses (no right to make it, a column an older catalog lacks)
// is left out and the rest are made; the upgrade makes them as well.
void addMissingIndexes(const QSqlDatabase &db);
// The recorded version; 0 when the catalog has none (older catalogs).
int catalogVersion(const QSqlDatabase &db);
// The per-connection work table: a temporary `sumvac` that shadows the
// catalog's, so each workstation sees only its own rows.
bool createSessionTables(const QSqlDatabase &db, QString *error = nullptr);

// ---- bringing older catalogs forward --------------------------------------
// What the upgrade adds to catalogs of version 0: tables and columns that
// such a catalog may lack.
struct Addition {
    QString table;
    QString column;            // empty: the whole table
};
const QVector<Addition> &upgradeAdditions();
// The declared type of a column in lower case ("date", "varchar(10)",
// "timestamp without time zone"); empty when the table has no such column.
QString declaredType(const QSqlDatabase &db, const QString &table, const QString &column);
bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column);
// Whether the table has a foreign key from `column` to `refTable`.
bool hasForeignKey(const QSqlDatabase &db, const QString &table, const QString &column,
                   const QString &refTable);
// Turns a column of another type into a date column, in one transaction:
// every value that reads as a date is carried over; when some do not, the
// old column stays beside the new one as `<column>Old` so that nothing is
// lost. A date column is left as it is. False when a statement failed (the
// catalog is then as it was).
bool convertToDateColumn(const QSqlDatabase &db, const QString &table, const QString &column,
                         QString *error = nullptr);
// Records this build's version (the upgrade has brought the catalog to it).
bool recordVersion(const QSqlDatabase &db, QString *error = nullptr);
// Brings the catalog forward in one transaction: what is missing is added,
// what is there is left as it is, so a second run changes nothing; a
// failure leaves the catalog as it was. `firstSection` is the default of
// the branches' section column (the first section's number, 0 when none).
bool upgrade(const QSqlDatabase &db, int firstSection, QString *error = nullptr);
// The same inside a transaction the caller holds.
bool upgradeInTransaction(const QSqlDatabase &db, int firstSection, QString *error = nullptr);
// The first section's number, 0 when there is none or it cannot be read.
int firstSectionNumber(const QSqlDatabase &db);

// ---- what a catalog holds --------------------------------------------------
struct Inspection {
    int version = 0;           // recorded version; 0 none recorded; -1 unreadable
    bool usable = false;       // this build can use it, after the upgrade where needed
    bool needsUpgrade = false; // older than this build
    QString problem;           // why it is not usable
};
// Checks the tables and the columns the program reads, and the version: a
// catalog of this version must hold all of them; an older one all but the
// upgrade's additions; a newer or unknown version is not usable.
Inspection inspect(const QSqlDatabase &db);

} // namespace schema
