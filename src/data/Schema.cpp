/*
 * Describes the program's database catalog as data and carries it onto SQLite or PostgreSQL. A
 * list of table descriptions is built once, and the list is turned into create-table and
 * create-index statements for the engine in use. ensureCatalog creates every table, its indexes
 * and a version row in one transaction when none of the catalog's tables exist; otherwise it only
 * adds indexes that are missing. upgrade brings an older catalog forward in one transaction: it
 * adds columns, converts CerDate to a date, creates iddora, adds indexes and records the version.
 * inspect compares a catalog's tables, columns and recorded version with this list to say whether
 * it is usable as it is, needs an upgrade, or cannot be used.
 */
#include "data/Schema.h"

#include "data/DateTexts.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace schema {

namespace {

// Builds one column description; only varchar columns use the size. A Flag column becomes not null
// with default 0, so a new row never holds a null flag. For example, flag("Retire") is written as
// "retire smallint not null default 0".
Column col(const QString &name, Type type, int size = 0)
{
    Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    if (type == Type::Flag) {
        c.notNull = true;
        c.defaultValue = QStringLiteral("0");
    }
    return c;
}
// Shorthands for the column types; none of them sets not null, so these columns accept null unless
// a caller sets it afterwards.
Column smallint(const QString &n) { return col(n, Type::SmallInt); }
Column integer(const QString &n) { return col(n, Type::Int); }
Column flag(const QString &n) { return col(n, Type::Flag); }
Column text(const QString &n, int size) { return col(n, Type::VarChar, size); }
Column date(const QString &n) { return col(n, Type::Date); }
// columnDefinition turns an identity column into the table's primary key, so a table with one
// lists no primaryKey of its own.
Column identity(const QString &n, Type type)
{
    Column c = col(n, type);
    c.identity = true;
    c.notNull = true;
    return c;
}
// A not-null column with no numbering, used for keys the caller fills in itself (employee ID,
// firstbalance's pair, the presence tables' EmpID).
Column keyPart(const QString &n, Type type)
{
    Column c = col(n, type);
    c.notNull = true;
    return c;
}

// Named from the table and the lower-cased columns, so index("vacation", {"VFrom", "VTo"}) is
// "ix_vacation_vfrom_vto". Missing indexes are found by this name; renaming an index here would
// make addMissingIndexes build a second one beside the old.
Index index(const QString &table, const QStringList &columns)
{
    return Index{QStringLiteral("ix_%1_%2").arg(table, columns.join('_').toLower()), columns};
}

// A table that holds only a list of distinct employee numbers; EmpID is its primary key, so
// listing an employee twice fails.
Table presenceTable(const QString &name)
{
    return Table{name, {keyPart("EmpID", Type::Int)}, {"EmpID"}, {}, {}};
}

// Catalog creation follows this order, so section must come before branch, whose foreign key
// references section.
QVector<Table> buildTables()
{
    QVector<Table> t;

    t.append({"departmen", {identity("DepartmentID", Type::SmallInt), text("DepName", 50)}, {}, {}, {}});
    t.append({"section",
              {identity("SectionID", Type::SmallInt), smallint("DepartmentID"), text("SectionName", 50)},
              {}, {}, {}});
    {
        // Built by hand because it is a not-null smallint with default 0 rather than a flag; an
        // upgraded catalog gets the first section's number as its default instead.
        Column bsection = smallint("BSectionID");
        bsection.notNull = true;
        bsection.defaultValue = QStringLiteral("0");
        t.append({"branch",
                  {identity("BranchID", Type::SmallInt), text("BranchName", 50), bsection},
                  {}, {},
                  {{"fk_branch_section", "BSectionID", "section", "SectionID"}}});
    }
    t.append({"range",
              {identity("RangeID", Type::SmallInt), text("RangeName", 20), flag("IsOfficer"),
               flag("RKindLocal"), flag("Madany")},
              {}, {}, {}});
    t.append({"vactype",
              {identity("VacTID", Type::SmallInt), text("VacName", 20), flag("HasBalance"),
               text("Why", 200), flag("EverySun1"), flag("MinistOrder"), flag("CardOrder")},
              {}, {}, {}});
    t.append({"office",
              {identity("OfficeID", Type::SmallInt), text("OfficeName", 50), text("PartOf", 50)},
              {}, {}, {}});
    t.append({"groups", {identity("GID", Type::SmallInt), text("GName", 50)}, {}, {}, {}});
    t.append({"mpos", {identity("MPID", Type::SmallInt), text("ManagerPos", 100)}, {}, {}, {}});

    // Keyed by a caller-given ID rather than an identity, so keyColumns gives {"ID"} and inserts
    // must supply it.
    t.append({"employee",
              {keyPart("ID", Type::Int), text("EName", 75), smallint("RangeID"),
               date("AppointDate"), date("LastPromotionDate"), text("Profession", 20),
               smallint("BranchID"), text("Tel", 15), text("Mobile", 15),
               col("Picture", Type::Blob), integer("YearVacationBalance"),
               integer("DepVacationBalance"), smallint("OfficeID"), text("PositionSt", 50),
               text("Moratab", 50), smallint("GID"), flag("NeedBadel"), flag("Retire"),
               text("RetireNote", 50), date("RetireDate"), date("BirthDate"), flag("IsMrried"),
               text("Nat", 20), integer("OldID"), text("certificateName", 50),
               text("CerPlace", 30), text("CerSpecial", 30), text("CerGrade", 10),
               text("Lang1Name", 20), smallint("Lang1Level"), text("Lang2Name", 20),
               smallint("Lang2Level"), smallint("EmpCase"), date("CerDate")},
              {"ID"},
              // The lists of serving employees by state, group, office and
              // branch, and the presence statements' retired employees.
              {index("employee", {"RangeID"}), index("employee", {"EmpCase"}), index("employee", {"Retire"}),
               index("employee", {"GID"}), index("employee", {"OfficeID"}), index("employee", {"BranchID"})},
              {}});

    t.append({"vacation",
              {identity("VacID", Type::Int), integer("EmployeeID"), integer("ApprovalEmpID"),
               flag("IsApproval"), date("VFrom"), date("VTo"), flag("IsBack"), date("BackDate"),
               smallint("Days"), smallint("VKindID"), text("Address", 50), date("OrderDate"),
               date("ApprovDate"), text("Why", 200), text("Note", 100), date("BackOrderDate"),
               integer("BackApprovalEmpID"), text("BackNote", 100), date("BackApprovDate"),
               smallint("MPosID"), smallint("MPosIDBack")},
              {},
              // No index on VTo alone: "ended before a day" matches most
              // leave, which SQLite would then read through it, row by row.
              {index("vacation", {"EmployeeID"}), index("vacation", {"VFrom", "VTo"}),
               index("vacation", {"ApprovalEmpID"})},
              {}});
    t.append({"badel",
              {identity("BadelID", Type::Int), integer("VacID"), integer("EmployeeID"),
               date("FromD"), date("ToD")},
              {},
              {index("badel", {"VacID"}), index("badel", {"EmployeeID"})},
              {}});
    t.append({"notin",
              {identity("NotInID", Type::Int), date("NotInOrderDate"), integer("EmpID"),
               date("FromDate"), date("ToDate"), integer("ApprovalEmpID"), date("ApprovalDate"),
               flag("IsApproval"), text("Why", 200), text("Note", 100), smallint("MPosID"),
               flag("IsBack"), date("BackOrderDate"), date("BackDate"),
               integer("BackApprovalEmpID"), date("BackApprovDate"), text("BackNote", 100),
               smallint("MPosIDBack"), smallint("Days")},
              {},
              // Absences and courses still running on a day, by their last day.
              {index("notin", {"EmpID"}), index("notin", {"ToDate"})},
              {}});
    t.append({"dora",
              {identity("DID", Type::Int), integer("EmpID"), date("OrderDate"), text("DName", 50),
               date("FromDate"), date("ToDate"), text("Place", 100), integer("DSameID1"),
               integer("DSameID2"), integer("DSameID3"), integer("AppEmpID"), date("AppDate"),
               flag("IsApproval"), flag("IsBack"), date("BackDate"), text("Note", 100),
               text("Why", 100), smallint("Days"), smallint("MPosID"), smallint("MPosIDBack"),
               date("BackOrderDate"), integer("BackApprovalEmpID"), text("BackNote", 100),
               date("BackApprovDate"), text("Why0", 100), text("result", 25)},
              {},
              {index("dora", {"EmpID"}), index("dora", {"FromDate", "ToDate"}), index("dora", {"ToDate"})},
              {}});
    // Many rows per employee and leave type; firstbalance below keeps the single opening figure.
    t.append({"balance",
              {identity("BID", Type::Int), integer("EmpID"), smallint("VacKindID"),
               smallint("Days"), date("ADate"), text("Why", 100)},
              {},
              {index("balance", {"EmpID"})},
              {}});
    // One opening balance per employee and leave type: a second one fails to post.
    t.append({"firstbalance",
              {keyPart("EmpID", Type::Int), keyPart("VacTID", Type::SmallInt), smallint("Days")},
              {"EmpID", "VacTID"}, {}, {}});
    // Has no key and no indexes. createCatalogInTransaction makes it as a permanent table, and
    // createSessionTables makes a temporary table of the same shape.
    t.append({"sumvac", {smallint("VacTID"), text("VacName", 20), smallint("days")}, {}, {}, {}});
    {
        // With unique set, the database refuses a second account with the same name.
        Column uname = text("UName", 10);
        uname.unique = true;
        t.append({"users",
                  {identity("UID", Type::SmallInt), integer("EID"), uname, flag("IsAdm"),
                   text("Pass", 255)},
                  {},
                  {index("users", {"EID"})},
                  {}});
    }
    {
        // The columns follow the order written here: L1, L2, AppEmpID, TLevel1 to TLevel11, Con1
        // to Con5, then the rest.
        QVector<Column> c{identity("EvID", Type::Int), integer("EmpID"), text("L1", 200),
                          text("L2", 200), integer("AppEmpID")};
        for (int i = 1; i <= 11; ++i)
            c.append(smallint(QStringLiteral("TLevel%1").arg(i)));
        for (int i = 1; i <= 5; ++i)
            c.append(flag(QStringLiteral("Con%1").arg(i)));
        c << text("L3", 100) << flag("IsToMove") << text("L4", 100) << text("L5", 100)
          << smallint("Recommendation") << flag("NeedTrain") << text("L6", 100)
          << text("L7", 100) << text("L8", 100) << smallint("TotalGrade") << text("L9", 100)
          << text("L10", 100) << flag("GradeOk") << text("L11", 100);
        t.append({"evaluate", c, {}, {index("evaluate", {"EmpID"})}, {}});
    }
    t.append(presenceTable("idin"));
    t.append(presenceTable("idv"));
    t.append(presenceTable("idnotin"));
    t.append(presenceTable("iddora"));
    // Has no key: each recorded version adds a row, and readers take max(version).
    t.append({"schema_version", {keyPart("version", Type::Int)}, {}, {}, {}});
    return t;
}

// Runs a statement and reports failure to the optional error text as the driver's message followed
// by the failing statement in brackets.
bool run(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
}

// Ends a transaction begun with `began`: committed when all went well,
// rolled back otherwise. Whether everything went well.
bool endTransaction(QSqlDatabase &db, bool began, bool ok)
{
    // When db.transaction() refused to begin, nothing was opened, so nothing is committed and ok
    // passes through unchanged.
    if (!began)
        return ok;
    if (ok)
        return db.commit();
    // The result of the rollback is ignored; the outcome is false either way.
    db.rollback();
    return false;
}

// Writes the version this build knows, kVersion, as one new row.
bool insertVersion(QSqlQuery &q, QString *error)
{
    q.prepare(QStringLiteral("insert into schema_version (version) values (?)"));
    q.addBindValue(kVersion);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

// Every driver other than QPSQL is treated as SQLite.
Engine engineOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Engine::Postgres : Engine::SQLite;
}

// Matches names regardless of case and returns the first match, or nullptr. The pointer stays
// valid as long as this Table lives; for the entries of tables() that is the whole run.
const Column *Table::column(const QString &n) const
{
    for (const Column &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Returns the first identity column's name, or an empty string when the table has none.
QString Table::identityColumn() const
{
    for (const Column &c : columns)
        if (c.identity)
            return c.name;
    return {};
}

// The identity column takes precedence over primaryKey. Traced: departmen gives {"DepartmentID"},
// firstbalance gives {"EmpID", "VacTID"}, and sumvac gives an empty list.
QStringList Table::keyColumns() const
{
    const QString id = identityColumn();
    return id.isEmpty() ? primaryKey : QStringList{id};
}

// Built on the first call and shared from then on; the function-local static is initialised once
// even when threads race.
const QVector<Table> &tables()
{
    static const QVector<Table> all = buildTables();
    return all;
}

// Looks a table up by name regardless of case; unknown names give nullptr.
const Table *table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Each date column name appears once, compared regardless of case, and keeps its first spelling in
// catalog order; FromDate, for example, appears in both notin and dora but is listed once.
QStringList dateFieldNames()
{
    QStringList names;
    for (const Table &t : tables())
        for (const Column &c : t.columns)
            if (c.type == Type::Date && !names.contains(c.name, Qt::CaseInsensitive))
                names << c.name;
    return names;
}

// Flags share smallint storage with SmallInt. text("DepName", 50) becomes varchar(50). A Blob
// becomes bytea on PostgreSQL and blob on SQLite.
QString columnType(const Column &c, Engine engine)
{
    switch (c.type) {
    case Type::SmallInt:
    case Type::Flag:
        return QStringLiteral("smallint");
    case Type::Int:
        return QStringLiteral("int");
    case Type::VarChar:
        return QStringLiteral("varchar(%1)").arg(c.size);
    case Type::Date:
        return QStringLiteral("date");
    case Type::Blob:
        return engine == Engine::Postgres ? QStringLiteral("bytea") : QStringLiteral("blob");
    }
    // Reached only for a type value outside the cases above.
    return {};
}

// Names are lower-cased so that the unquoted identifiers match on both engines. An identity column
// skips the not-null, default and unique parts: identity("DepartmentID", SmallInt) becomes
// "departmentid integer primary key autoincrement" on SQLite and "departmentid smallint generated
// by default as identity primary key" on PostgreSQL.
QString columnDefinition(const Column &c, Engine engine)
{
    const QString name = c.name.toLower();
    if (c.identity) {
        // SQLite numbers only an "integer primary key" column.
        if (engine == Engine::SQLite)
            return name + QStringLiteral(" integer primary key autoincrement");
        return name + QLatin1Char(' ') + columnType(c, engine)
               + QStringLiteral(" generated by default as identity primary key");
    }
    // The parts are added in the order not null, default, unique; uname, for example, becomes
    // "uname varchar(10) unique".
    QString def = name + QLatin1Char(' ') + columnType(c, engine);
    if (c.notNull)
        def += QStringLiteral(" not null");
    if (!c.defaultValue.isEmpty())
        def += QStringLiteral(" default ") + c.defaultValue;
    if (c.unique)
        def += QStringLiteral(" unique");
    return def;
}

// Table names are used as written; every name in buildTables is already lower case.
QString createTableSql(const Table &t, Engine engine, bool temporary)
{
    QStringList parts;
    for (const Column &c : t.columns)
        parts << columnDefinition(c, engine);
    // Gives, for example, "primary key (empid,vactid)" for firstbalance. An identity column
    // already declares a primary key, so only tables without one list primaryKey here.
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("primary key (%1)").arg(t.primaryKey.join(',').toLower());
    // Temporary tables get no foreign keys; each foreign key is added under its own constraint
    // name.
    if (!temporary) {
        for (const ForeignKey &fk : t.foreignKeys)
            parts << QStringLiteral("constraint %1 foreign key (%2) references %3(%4)")
                         .arg(fk.name, fk.column.toLower(), fk.refTable, fk.refColumn.toLower());
    }
    // A temporary table lives as long as the session; reopening it is no error.
    const QString head = temporary ? QStringLiteral("create temporary table if not exists ")
                                   : QStringLiteral("create table ");
    return head + t.name + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The "if not exists" makes it no error to run this again when the index is already there.
QString createIndexSql(const Table &t, const Index &ix)
{
    return QStringLiteral("create index if not exists %1 on %2 (%3)")
        .arg(ix.name, t.name, ix.columns.join(',').toLower());
}

QStringList createIndexSql(const Table &t)
{
    QStringList out;
    for (const Index &ix : t.indexes)
        out << createIndexSql(t, ix);
    return out;
}

// Maps a server's column type name onto this engine's. tinyint and bit become smallint, datetime
// types become date, image becomes the blob type, and ntext becomes text. Traced: "nvarchar ( 50
// )" matches the second pattern, its "( 50 )" loses the spaces, and the result is "varchar(50)";
// "nchar(10)" gives "varchar(10)". Anything else, such as "int", comes back trimmed with its
// original case.
QString engineType(const QString &serverType, Engine engine)
{
    const QString type = serverType.trimmed().toLower();
    if (type == QLatin1String("tinyint") || type == QLatin1String("bit"))
        return QStringLiteral("smallint");
    if (type == QLatin1String("smalldatetime") || type == QLatin1String("datetime"))
        return QStringLiteral("date");
    if (type == QLatin1String("image"))
        return engine == Engine::Postgres ? QStringLiteral("bytea") : QStringLiteral("blob");
    if (type == QLatin1String("ntext"))
        return QStringLiteral("text");
    static const QRegularExpression fixedChar(QStringLiteral("^n?char\\s*(\\(\\s*\\d+\\s*\\))$"));
    static const QRegularExpression unicodeVarChar(QStringLiteral("^nvarchar\\s*(\\(\\s*\\d+\\s*\\))$"));
    QRegularExpressionMatch m = fixedChar.match(type);
    if (!m.hasMatch())
        m = unicodeVarChar.match(type);
    if (m.hasMatch())
        return QStringLiteral("varchar") + m.captured(1).remove(QLatin1Char(' '));
    return serverType.trimmed();
}

// Names are lower-cased. On SQLite the escaped underscore drops only SQLite's own "sqlite_"
// tables. A failing query gives an empty list, the same as a database with no tables.
QStringList existingTables(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    const QString sql = engineOf(db) == Engine::Postgres
        ? QStringLiteral("select table_name from information_schema.tables "
                         "where table_schema = current_schema() and table_type = 'BASE TABLE'")
        : QStringLiteral("select name from sqlite_master where type = 'table' "
                         "and name not like 'sqlite\\_%' escape '\\'");
    QStringList names;
    if (q.exec(sql))
        while (q.next())
            names << q.value(0).toString().toLower();
    return names;
}

// Returns the lower-cased index names of the current schema, or an empty list when the query
// fails.
QStringList existingIndexes(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    const QString sql = engineOf(db) == Engine::Postgres
        ? QStringLiteral("select indexname from pg_indexes where schemaname = current_schema()")
        : QStringLiteral("select name from sqlite_master where type = 'index'");
    QStringList names;
    if (q.exec(sql))
        while (q.next())
            names << q.value(0).toString().toLower();
    return names;
}

// Gives the highest recorded version, or 0 when the version table is absent or the query fails.
int catalogVersion(const QSqlDatabase &db)
{
    if (!existingTables(db).contains(QLatin1String("schema_version")))
        return 0;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select max(version) from schema_version")) && q.next())
        return q.value(0).toInt();
    return 0;
}

// Finding even one catalog table counts as an existing catalog. In that case only missing indexes
// are added, with no table or version check. Only a database with none of the catalog's tables
// gets the full creation.
bool ensureCatalog(const QSqlDatabase &constDb, QString *error)
{
    QSqlDatabase db = constDb;
    const QStringList present = existingTables(db);
    for (const Table &t : tables()) {
        if (present.contains(t.name)) {
            addMissingIndexes(db);
            return true;
        }
    }

    // Both engines take DDL inside a transaction: a half-made catalog never stays.
    const bool inTransaction = db.transaction();
    const bool ok = createCatalogInTransaction(db, error);
    return endTransaction(db, inTransaction, ok);
}

// Creates each table and then its indexes, in catalog order, stopping at the first failure, whose
// text goes to error. The version row is written only after everything else succeeded.
bool createCatalogInTransaction(const QSqlDatabase &db, QString *error)
{
    const Engine engine = engineOf(db);
    QSqlQuery q(db);
    bool ok = true;
    for (const Table &t : tables()) {
        ok = run(q, createTableSql(t, engine), error);
        for (const QString &ix : createIndexSql(t)) {
            // Tested before each index, so a table that failed to create gets none of its indexes
            // tried.
            if (!ok)
                break;
            ok = run(q, ix, error);
        }
        if (!ok)
            break;
    }
    return ok && insertVersion(q, error);
}

// The table is temporary, and created only if it does not exist, so calling this again within the
// same connection is no error.
bool createSessionTables(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    return run(q, createTableSql(*table(QStringLiteral("sumvac")), engineOf(db), true), error);
}

// ---- bringing older catalogs forward ---------------------------------------

const QVector<Addition> &upgradeAdditions()
{
    // Lists what an older catalog may lack; an empty column stands for the whole table. inspect
    // forgives these entries while the recorded version is below kVersion. upgradeInTransaction
    // walks only the dora entries of this list and handles the rest by name.
    static const QVector<Addition> additions{
        {QStringLiteral("branch"), QStringLiteral("BSectionID")},
        {QStringLiteral("office"), QStringLiteral("PartOf")},
        {QStringLiteral("employee"), QStringLiteral("CerDate")},
        {QStringLiteral("dora"), QStringLiteral("MPosID")},
        {QStringLiteral("dora"), QStringLiteral("MPosIDBack")},
        {QStringLiteral("dora"), QStringLiteral("BackOrderDate")},
        {QStringLiteral("dora"), QStringLiteral("BackApprovalEmpID")},
        {QStringLiteral("dora"), QStringLiteral("BackNote")},
        {QStringLiteral("dora"), QStringLiteral("BackApprovDate")},
        {QStringLiteral("dora"), QStringLiteral("Why0")},
        {QStringLiteral("dora"), QStringLiteral("result")},
        {QStringLiteral("iddora"), QString()},
        {QStringLiteral("schema_version"), QString()},
    };
    return additions;
}

namespace {

// Binds the values by position, in order, and runs the query. The caller reads the result with
// next(), which is false when prepare or exec failed.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

// Values of an older column: dates and date-times of the engine, ISO texts
// with or without a time, else the user's own short date format.
QDate readDate(const QVariant &value)
{
    // Values of the engine's date or date-time type are taken as they are. Text is tried against
    // the pattern below before it goes to tk::readDateText.
    const int type = value.metaType().id();
    if (type == QMetaType::QDate)
        return value.toDate();
    if (type == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // Accepts a four-digit year, then one- or two-digit month and day separated by '-' or '/',
    // optionally followed by a time that is ignored.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T][0-9:.]*)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    // Out-of-range parts, such as month 13, give an invalid QDate; convertInTransaction then
    // leaves that row unconverted.
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return tk::readDateText(text);
}

} // namespace

// Returns the declared type, trimmed and lower-cased, or an empty string when the column or table
// is not found.
QString declaredType(const QSqlDatabase &db, const QString &table, const QString &column)
{
    const bool pg = engineOf(db) == Engine::Postgres;
    QSqlQuery q = pg
        ? prepared(db,
                   QStringLiteral("select data_type from information_schema.columns where "
                                  "table_schema = current_schema() and table_name = ? and column_name = ?"),
                   {table.toLower(), column.toLower()})
        : prepared(db,
                   QStringLiteral("select type from pragma_table_info(?) where lower(name) = ?"),
                   {table.toLower(), column.toLower()});
    return q.next() ? q.value(0).toString().trimmed().toLower() : QString();
}

// On PostgreSQL, any column with a reported data_type counts as present.
bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // SQLite reports an untyped column with an empty type: ask for the name.
    if (engineOf(db) == Engine::SQLite)
        return prepared(db, QStringLiteral("select 1 from pragma_table_info(?) where lower(name) = ?"),
                        {table.toLower(), column.toLower()})
            .next();
    return !declaredType(db, table, column).isEmpty();
}

// Looks for a foreign key from that column to refTable, whatever the constraint is called; every
// comparison uses lower-cased names.
bool hasForeignKey(const QSqlDatabase &db, const QString &table, const QString &column,
                   const QString &refTable)
{
    const QVariantList values{table.toLower(), column.toLower(), refTable.toLower()};
    if (engineOf(db) == Engine::SQLite)
        return prepared(db,
                        QStringLiteral("select 1 from pragma_foreign_key_list(?) "
                                       "where lower(\"from\") = ? and lower(\"table\") = ?"),
                        values)
            .next();
    return prepared(db,
                    QStringLiteral(
                        "select 1 from information_schema.table_constraints tc "
                        "join information_schema.key_column_usage kcu "
                        "on kcu.constraint_name = tc.constraint_name and kcu.table_schema = tc.table_schema "
                        "join information_schema.constraint_column_usage ccu "
                        "on ccu.constraint_name = tc.constraint_name and ccu.table_schema = tc.table_schema "
                        "where tc.constraint_type = 'FOREIGN KEY' and tc.table_schema = current_schema() "
                        "and tc.table_name = ? and kcu.column_name = ? and ccu.table_name = ?"),
                    values)
        .next();
}

namespace {

// convertToDateColumn inside the caller's transaction.
bool convertInTransaction(QSqlDatabase &db, const QString &tableName, const QString &column, QString *error)
{
    // A column that is already a date is left as it is, which also makes a second run a no-op.
    const QString type = declaredType(db, tableName, column);
    if (type == QLatin1String("date"))
        return true;
    const Table *t = table(tableName);
    // Rows are written back by a single key, so tables keyed on two columns, or none, cannot be
    // converted.
    if (!t || t->keyColumns().size() != 1 || !hasColumn(db, tableName, column)) {
        if (error)
            *error = QStringLiteral("no column %1.%2 to convert").arg(tableName, column);
        return false;
    }
    // Identifiers come from code; they cannot be bound.
    const QString name = t->name;
    const QString key = t->keyColumns().constFirst().toLower();
    const QString newColumn = column.toLower();
    // The old values move to "<column>old", for example cerdateold, and a fresh date column takes
    // the original name.
    const QString oldColumn = newColumn + QStringLiteral("old");

    QSqlQuery q(db);
    bool ok = run(q, QStringLiteral("alter table %1 rename column %2 to %3").arg(name, newColumn, oldColumn), error)
              && run(q, QStringLiteral("alter table %1 add %2 date").arg(name, newColumn), error)
              && run(q, QStringLiteral("select %1, %2 from %3 where %2 is not null").arg(key, oldColumn, name), error);
    QVector<QPair<QVariant, QVariant>> rows;
    // All the rows are read into memory, and the select is finished before any update, so no read
    // stays open on the table being written.
    while (ok && q.next())
        rows.append({q.value(0), q.value(1)});
    q.finish();

    int kept = 0;
    QSqlQuery update(db);
    // Prepared once and then bound again for each row: the date first, then the key.
    ok = ok && update.prepare(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(name, newColumn, key));
    for (int i = 0; ok && i < rows.size(); ++i) {
        const QDate date = readDate(rows[i].second);
        // Unreadable values are not written, and each one is counted. If, say, one row in three
        // cannot be read, kept is 1 and the old column stays, so no value is lost.
        if (!date.isValid()) {
            ++kept;
            continue;
        }
        update.addBindValue(date);
        update.addBindValue(rows[i].first);
        ok = update.exec();
        if (!ok && error)
            *error = update.lastError().text();
    }
    update.finish();
    // The old column is dropped only when every value was carried over.
    if (ok && kept == 0)
        ok = run(q, QStringLiteral("alter table %1 drop column %2").arg(name, oldColumn), error);
    return ok;
}

// Creates the version table when it is absent. A row is added only when the recorded version is
// below kVersion, so repeated calls add no duplicate.
bool recordVersionIn(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    if (!existingTables(db).contains(QLatin1String("schema_version"))
        && !run(q, createTableSql(*table(QStringLiteral("schema_version")), engineOf(db)), error))
        return false;
    return catalogVersion(db) >= kVersion || insertVersion(q, error);
}

// Runs an optional statement: refused, it changes nothing and the
// transaction goes on.
void tryStatement(QSqlDatabase &db, const QString &sql)
{
    // If the savepoint cannot be set, the statement is not run at all. Rolling back to the
    // savepoint undoes only the refused statement, and PostgreSQL, which otherwise aborts the
    // whole transaction after any failure, can go on.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("savepoint optional_step")))
        return;
    if (q.exec(sql))
        q.exec(QStringLiteral("release savepoint optional_step"));
    else
        q.exec(QStringLiteral("rollback to savepoint optional_step"));
}

// The catalog's indexes that the tables lack, each made in its own step
// inside the caller's transaction.
void addMissingIndexesIn(QSqlDatabase &db)
{
    // Indexes of tables that do not exist are skipped, and each missing index is tried as an
    // optional step.
    const QStringList present = existingTables(db);
    const QStringList indexes = existingIndexes(db);
    for (const Table &t : tables()) {
        if (!present.contains(t.name))
            continue;
        for (const Index &ix : t.indexes)
            if (!indexes.contains(ix.name.toLower()))
                tryStatement(db, createIndexSql(t, ix));
    }
}

// Where the column is still missing, adds it with this catalog's type.
bool addMissing(QSqlDatabase &db, const QString &tableName, const QString &column, QString *error,
                const QString &extra = QString())
{
    // An existing column is never altered, so the step can be run again.
    if (hasColumn(db, tableName, column))
        return true;
    const Table *t = table(tableName);
    const Column *c = t ? t->column(column) : nullptr;
    if (!c) {
        if (error)
            *error = QStringLiteral("no column %1.%2 in this build").arg(tableName, column);
        return false;
    }
    QSqlQuery q(db);
    // The extra text follows the type. For example, with firstSection 3 this reads "alter table
    // branch add bsectionid smallint default 3 not null".
    return run(q,
               QStringLiteral("alter table %1 add %2 %3%4")
                   .arg(t->name, c->name.toLower(), columnType(*c, engineOf(db)), extra),
               error);
}

} // namespace

void addMissingIndexes(const QSqlDatabase &constDb)
{
    QSqlDatabase db = constDb;
    // Asked first, so that a catalog that has them all changes nothing and
    // takes no lock.
    const QStringList indexes = existingIndexes(db);
    // Indexes of absent tables count as missing here too; addMissingIndexesIn then skips those
    // tables.
    bool missing = false;
    for (const Table &t : tables())
        for (const Index &ix : t.indexes)
            missing = missing || !indexes.contains(ix.name.toLower());
    if (!missing)
        return;
    const bool inTransaction = db.transaction();
    addMissingIndexesIn(db);
    // Always commits: each failed index was already undone by its own savepoint.
    endTransaction(db, inTransaction, true);
}

// Opens a transaction of its own and commits only when the conversion succeeded; a failure rolls
// back the rename as well.
bool convertToDateColumn(const QSqlDatabase &constDb, const QString &tableName,
                         const QString &column, QString *error)
{
    QSqlDatabase db = constDb;
    const bool inTransaction = db.transaction();
    const bool ok = convertInTransaction(db, tableName, column, error);
    return endTransaction(db, inTransaction, ok);
}

// Opens no transaction: the table creation and the row insert are separate statements.
bool recordVersion(const QSqlDatabase &constDb, QString *error)
{
    QSqlDatabase db = constDb;
    return recordVersionIn(db, error);
}

// Returns the lowest SectionID, or 0 when section is empty or the query fails.
int firstSectionNumber(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select SectionID from section order by SectionID")) && q.next())
        return q.value(0).toInt();
    return 0;
}

// Each step runs only when the steps before it succeeded, and each one skips what already exists,
// so a partly upgraded catalog gets only the remaining work. Existing branches take firstSection
// as their BSectionID; the PostgreSQL foreign key is tried as an optional step, and CerDate is
// converted when present and added when missing.
bool upgradeInTransaction(const QSqlDatabase &constDb, int firstSection, QString *error)
{
    QSqlDatabase db = constDb;
    const Engine engine = engineOf(db);
    // Existing branches belong to the first section.
    bool ok = addMissing(db, QStringLiteral("branch"), QStringLiteral("BSectionID"), error,
                         QStringLiteral(" default %1 not null").arg(firstSection));
    // SQLite takes foreign keys only when a table is created; on PostgreSQL
    // branches that name no section keep the catalog without one.
    if (ok && engine == Engine::Postgres
        && !hasForeignKey(db, QStringLiteral("branch"), QStringLiteral("BSectionID"), QStringLiteral("section")))
        tryStatement(db, QStringLiteral("alter table branch add constraint fk_branch_section "
                                        "foreign key (bsectionid) references section(sectionid)"));
    // Added with no default, so existing offices hold null in it.
    ok = ok && addMissing(db, QStringLiteral("office"), QStringLiteral("PartOf"), error);
    // Certificate dates keep their values: added when missing, converted
    // when of an older type, left alone when they already are dates.
    if (ok && hasColumn(db, QStringLiteral("employee"), QStringLiteral("CerDate")))
        ok = convertInTransaction(db, QStringLiteral("employee"), QStringLiteral("CerDate"), error);
    else
        ok = ok && addMissing(db, QStringLiteral("employee"), QStringLiteral("CerDate"), error);
    // Only the dora entries are added here; branch, office and employee are handled above, and
    // iddora and schema_version below.
    for (const Addition &a : upgradeAdditions())
        if (ok && a.table == QLatin1String("dora"))
            ok = addMissing(db, a.table, a.column, error);
    // Created without indexes here; addMissingIndexesIn below adds those it lacks.
    if (ok && !existingTables(db).contains(QStringLiteral("iddora"))) {
        QSqlQuery q(db);
        ok = run(q, createTableSql(*table(QStringLiteral("iddora")), engine), error);
    }
    // Index failures never fail the upgrade: each one is an optional step.
    if (ok)
        addMissingIndexesIn(db);
    // The version is recorded last, so only a run whose steps all succeeded records kVersion.
    return ok && recordVersionIn(db, error);
}

// Unlike ensureCatalog, this refuses to go on at all without a transaction.
bool upgrade(const QSqlDatabase &constDb, int firstSection, QString *error)
{
    QSqlDatabase db = constDb;
    // Both engines change their tables inside a transaction: a run that is
    // cut short leaves the catalog as it was.
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    const bool ok = upgradeInTransaction(db, firstSection, error);
    return endTransaction(db, true, ok);
}

// ---- what a catalog holds ------------------------------------------------------

namespace {

// The recorded version: 0 when there is no version table, -1 when it holds
// no readable version.
int recordedVersion(const QSqlDatabase &db, const QStringList &present)
{
    // An existing but empty version table gives -1 through the null check below, not 0.
    if (!present.contains(QLatin1String("schema_version")))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select max(version) from schema_version")) || !q.next() || q.isNull(0))
        return -1;
    bool number = false;
    const int version = q.value(0).toInt(&number);
    // Non-numeric values, zero and negative values all give -1.
    return number && version > 0 ? version : -1;
}

// Lower-case column names of every table of the catalog, asked at once.
QHash<QString, QSet<QString>> columnsByTable(const QSqlDatabase &db, const QStringList &present)
{
    // PostgreSQL is asked once for every table of the current schema; SQLite is asked once per
    // present table, reusing one query.
    QHash<QString, QSet<QString>> columns;
    QSqlQuery q(db);
    if (engineOf(db) == Engine::Postgres) {
        if (q.exec(QStringLiteral("select table_name, column_name from information_schema.columns "
                                  "where table_schema = current_schema()")))
            while (q.next())
                columns[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
        return columns;
    }
    for (const QString &name : present) {
        q.prepare(QStringLiteral("select name from pragma_table_info(?)"));
        q.addBindValue(name);
        if (q.exec())
            while (q.next())
                columns[name].insert(q.value(0).toString().toLower());
    }
    return columns;
}

// The table name must match exactly, while the column is compared regardless of case. An empty
// column matches only whole-table entries such as iddora.
bool addedByUpgrade(const QString &tableName, const QString &column)
{
    for (const Addition &a : upgradeAdditions())
        if (a.table == tableName && a.column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Stops at the first problem found, and marks the catalog usable only after every table and column
// passed. For example, an empty database reads version 0 and needs an upgrade, but it fails with
// "no table departmen", because departmen is not an upgrade addition.
Inspection inspect(const QSqlDatabase &db)
{
    Inspection result;
    const QStringList present = existingTables(db);
    result.version = recordedVersion(db, present);
    // Covers both -1 (no readable version) and a version newer than this build.
    if (result.version < 0 || result.version > kVersion) {
        result.problem = QStringLiteral("catalog version %1 is not one this build knows").arg(result.version);
        return result;
    }
    result.needsUpgrade = result.version < kVersion;
    const QHash<QString, QSet<QString>> columns = columnsByTable(db, present);
    for (const Table &t : tables()) {
        if (!present.contains(t.name)) {
            // With an older version, iddora and schema_version may be absent; any other missing
            // table is a problem.
            if (result.needsUpgrade && addedByUpgrade(t.name, QString()))
                continue;
            result.problem = QStringLiteral("no table %1").arg(t.name);
            return result;
        }
        for (const Column &c : t.columns) {
            // Column names are compared lower-cased; dora's later columns, BSectionID, PartOf and
            // CerDate are forgiven only while an upgrade is pending.
            if (columns.value(t.name).contains(c.name.toLower())
                || (result.needsUpgrade && addedByUpgrade(t.name, c.name)))
                continue;
            result.problem = QStringLiteral("no column %1.%2").arg(t.name, c.name);
            return result;
        }
    }
    result.usable = true;
    return result;
}

} // namespace schema
