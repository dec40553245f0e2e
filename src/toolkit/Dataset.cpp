/*
 * Keeps the rows of one table or one SQL statement in memory, read through a named Qt SQL
 * connection, and moves a cursor over the subset a master dataset's current row lets through.
 * Editing changes the cached row first: edit or insert begins a change, setValue and setText alter
 * the row and run field hooks, and post writes it with an insert or update "returning *" inside
 * the connection's write path before taking the engine's values back. Large results can be read a
 * page at a time, by key for tables and by offset otherwise. Table descriptions from the engine's
 * catalogue are cached per connection, and signals keep bound views in step.
 */
#include "Dataset.h"

#include "toolkit/ValueOrder.h"
#include "Failures.h"
#include "Messages.h"
#include "TypedInput.h"
#include "Statements.h"
#include "WritePath.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace tk {

namespace {

using Row = QVector<QVariant>;

// What setHeading, setDisplayFormat and the like asked for, kept by lower-case field name so it
// applies again to fields read by any later open. Each optional is applied only when set, so an
// unset one leaves the field's own value; rangeMessage goes with range.
struct FieldMeta {
    std::optional<QString> heading;
    std::optional<QString> format;
    std::optional<bool> visible;
    std::optional<Qt::Alignment> alignment;
    std::optional<std::pair<qint64, qint64>> range;
    QString rangeMessage;
};

// Lower-case names that read as dates whatever type the engine reports; filled by
// setDateFieldNames and shared by every dataset in the process.
QSet<QString> &dateNames()
{
    static QSet<QString> names;
    return names;
}

// The Qt format for dates with no display format of their own and for asString;
// setDefaultDateFormat changes it for every dataset.
QString &dateFormatDefault()
{
    static QString format = QStringLiteral("yyyy/MM/dd");
    return format;
}

// An invalid QVariant and a typed null both count, so callers need not know which one a driver
// gave.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isFloatType(QMetaType::Type t) { return t == QMetaType::Double || t == QMetaType::Float; }

// SQLite reports most declared types as text; read the declaration instead.
QMetaType::Type sqliteDeclaredType(const QString &decl)
{
    // The tests run in order, so any declaration containing "int" is an integer before the others
    // are tried; "numeric(10,2)" gives Double, an empty declaration gives QByteArray, "datetime"
    // gives QDate, and an unmatched one such as "varchar(20)" falls through to text.
    const QString t = decl.toLower();
    if (t.contains(QLatin1String("int")))
        return QMetaType::Int;
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub"))
        || t.contains(QLatin1String("numeric")) || t.contains(QLatin1String("decimal")))
        return QMetaType::Double;
    if (t.contains(QLatin1String("blob")) || t.isEmpty())
        return QMetaType::QByteArray;
    if (t == QLatin1String("date") || t.startsWith(QLatin1String("datetime"))
        || t.startsWith(QLatin1String("smalldatetime")))
        return QMetaType::QDate;
    if (t.startsWith(QLatin1String("bool")))
        return QMetaType::Bool;
    return QMetaType::QString;
}

// What an integer column holds, by its declared type (SQLite) or the
// engine's type number (PostgreSQL: 21 int2, 23 int4, 20 int8).
std::pair<qint64, qint64> integerRange(const QString &declared, int engineTypeId, bool postgres)
{
    constexpr std::pair<qint64, qint64> small{-32768, 32767};
    constexpr std::pair<qint64, qint64> normal{std::numeric_limits<qint32>::min(),
                                               std::numeric_limits<qint32>::max()};
    constexpr std::pair<qint64, qint64> big{std::numeric_limits<qint64>::min(),
                                            std::numeric_limits<qint64>::max()};
    // On PostgreSQL only the type number decides: 21 is 16-bit, 23 is 32-bit, and every other
    // number gets the 64-bit range.
    if (postgres)
        return engineTypeId == 21 ? small : engineTypeId == 23 ? normal : big;
    const QString t = declared.toLower();
    if (t.contains(QLatin1String("smallint")) || t.contains(QLatin1String("tinyint")))
        return small;
    // Only the exact word "integer" or an empty declaration gets 64 bits here; "int" or
    // "mediumint" fall through to the 32-bit range.
    if (t.contains(QLatin1String("bigint")) || t.isEmpty() || t == QLatin1String("integer"))
        return big;   // an SQLite integer key holds 64 bits
    return normal;
}

// Every integer width is folded into Int, so columns typed from SQLite values match fields typed
// from declarations.
QMetaType::Type valueType(const QVariant &v)
{
    const auto t = static_cast<QMetaType::Type>(v.typeId());
    if (isIntegerType(t))
        return QMetaType::Int;
    return t;
}

// Display formats as the program writes them ("yyyy/mm/dd", minutes never
// meant) to Qt's ("yyyy/MM/dd").
QString qtDateFormat(const QString &f)
{
    QString out;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('m'))
            out += QLatin1Char('M');
        else if (c == QLatin1Char('D'))
            out += QLatin1Char('d');
        else if (c == QLatin1Char('Y'))
            out += QLatin1Char('y');
        else
            out += c;
    }
    return out;
}

// "0.00" and "#,##0" style number formats.
QString formatNumber(double v, const QString &format)
{
    // The decimals are the characters after the dot: "0.00" gives 2, so 3.14159 shows as "3.14"; a
    // format without a dot gives none. The C locale keeps the digits Latin whatever the program's
    // locale.
    const int dot = format.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    const bool grouped = format.contains(QLatin1Char(','));
    QLocale c = QLocale::c();
    if (!grouped)
        c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(v, 'f', decimals);
}

// "yyyy/mm/dd" and the like.
bool looksLikeDateFormat(const QString &f)
{
    // A format containing ";" is a true/false pair, which displayOf handles before it would reach
    // the date case.
    return f.contains(QLatin1String("yy"), Qt::CaseInsensitive) && !f.contains(QLatin1Char(';'));
}

bool looksLikeNumberFormat(const QString &f)
{
    // Only "#", "0" and "," then an optional dot with "#" or "0" after it: "0.00" and "#,##0"
    // match, "0.0%" does not.
    static const QRegularExpression re(QStringLiteral("^[#0,]*(\\.[#0]+)?$"));
    return !f.isEmpty() && re.match(f).hasMatch();
}

// What the engine's catalogue tells about a table. On PostgreSQL every
// question is a round trip, so it is asked once per connection and table.
struct TableInfo {
    QStringList primaryKey;
    QString identity;                 // the column the engine numbers; empty: none
    QHash<QString, QString> declared; // SQLite: declared type by lower-case column name
};

// A prepare or exec that fails leaves the matching part empty without an error: no declared types,
// no identity. The primary key comes from Qt's own primaryIndex on every engine.
TableInfo askCatalogue(const QSqlDatabase &db, const QString &table)
{
    TableInfo info;
    const QSqlIndex pk = db.primaryIndex(table);
    for (int i = 0; i < pk.count(); ++i)
        info.primaryKey << pk.fieldName(i);
    QSqlQuery q(db);
    if (db.driverName() == QLatin1String("QSQLITE")) {
        if (q.prepare(QStringLiteral("select name, type from pragma_table_info(?)"))) {
            q.addBindValue(table);
            if (q.exec())
                while (q.next())
                    if (!q.value(1).toString().trimmed().isEmpty())
                        info.declared.insert(q.value(0).toString().toLower(), q.value(1).toString());
        }
        // The identity is the integer primary-key column, and only when the table's stored
        // creation text, in the main or the temporary schema, mentions autoincrement.
        if (q.prepare(QStringLiteral(
                "select p.name from pragma_table_info(?) p where p.pk = 1 and lower(p.type) = 'integer' "
                "and exists (select 1 from sqlite_master m where lower(m.name) = ? "
                "and lower(m.sql) like '%autoincrement%' union all select 1 from sqlite_temp_master t "
                "where lower(t.name) = ? and lower(t.sql) like '%autoincrement%')"))) {
            q.addBindValue(table);
            q.addBindValue(table);
            q.addBindValue(table);
            if (q.exec() && q.next())
                info.identity = q.value(0).toString();
        }
    } else if (q.prepare(QStringLiteral(
                   "select column_name from information_schema.columns where table_name = ? "
                   "and (is_identity = 'YES' or column_default like 'nextval(%') "
                   "and table_schema = any (current_schemas(true)) order by ordinal_position"))) {
        // Other engines: the first column, by position, that is an identity or defaults to a
        // sequence, looked for in every schema on the search path; the table name must match the
        // catalogue's spelling, which is why callers pass it in lower case.
        q.addBindValue(table);
        if (q.exec() && q.next())
            info.identity = q.value(0).toString();
    }
    return info;
}

// Table descriptions per connection name. An entry belongs to one driver
// object and one set of connection settings: a connection removed, replaced
// or pointed at another catalog under the same name starts afresh.
class TableInfoCache {
public:
    // A copy of the stored description. An entry made on another driver object or with other
    // settings reads as missing; it stays until store replaces it.
    std::optional<TableInfo> find(const QString &connection, const QSqlDatabase &db, const QString &table)
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_connections.constFind(connection);
        if (it == m_connections.constEnd() || !sameConnection(*it, db))
            return std::nullopt;
        const auto t = it->tables.constFind(table);
        if (t == it->tables.constEnd())
            return std::nullopt;
        return *t;
    }

    // operator[] creates an absent entry. When the connection differs from the one recorded, every
    // table of the old one is dropped before this one goes in, so one name never mixes tables of
    // two databases.
    void store(const QString &connection, const QSqlDatabase &db, const QString &table, const TableInfo &info)
    {
        const QMutexLocker lock(&m_mutex);
        Entry &e = m_connections[connection];
        if (!sameConnection(e, db)) {
            e.driver = db.driver();
            e.settings = settingsOf(db);
            e.tables.clear();
        }
        e.tables.insert(table, info);
    }

    // An empty name forgets every connection.
    void forget(const QString &connection)
    {
        const QMutexLocker lock(&m_mutex);
        if (connection.isEmpty())
            m_connections.clear();
        else
            m_connections.remove(connection);
    }

private:
    struct Entry {
        QPointer<QSqlDriver> driver;   // null once the connection's driver is gone
        QString settings;
        QHash<QString, TableInfo> tables;
    };

    // The parts are joined with NUL so no part's text can run into the next and make two different
    // connections look alike.
    static QString settingsOf(const QSqlDatabase &db)
    {
        return QStringList{db.driverName(), db.hostName(), QString::number(db.port()), db.databaseName(),
                           db.userName()}
            .join(QChar(0));
    }

    // A null pointer, after the driver was destroyed, never matches, so a connection removed and
    // added again under the same name starts afresh.
    static bool sameConnection(const Entry &e, const QSqlDatabase &db)
    {
        return e.driver && e.driver == db.driver() && e.settings == settingsOf(db);
    }

    // Every member takes this lock before touching the hash.
    QMutex m_mutex;
    QHash<QString, Entry> m_connections;
};

// One cache for the whole process, built on first use.
TableInfoCache &tableInfoCache()
{
    static TableInfoCache cache;
    return cache;
}

} // namespace

// The state of one dataset. rows holds every row read plus pending inserts, visible holds indices
// into rows in display order, and cur is an index into visible.
struct Dataset::Private {
    // The public object, used to emit its signals, run its hooks and reach its public members.
    Dataset *q = nullptr;

    // Looked up by name on each use, so the dataset follows whatever connection currently has the
    // name.
    QString connection;
    QString table;
    // Placeholders in the condition take whereParams, bound before any paging values.
    QString where;                    // table datasets: the rows read
    QVariantList whereParams;
    // A query dataset's text; useNamed decides whether positional or named supplies its values.
    QString sql;
    QVariantList positional;
    QVariantMap named;
    bool useNamed = false;
    // Set by the caller; when empty, effectiveKey from the catalogue decides rows' order and
    // identity.
    QStringList keyFields;
    QString identity;                 // as set; empty: the one the catalogue names
    QString detectedIdentity;         // resolved on open
    // Replaced by each load: from the cache, the catalogue, or empty for a statement.
    TableInfo described;              // the table as the catalogue describes it

    // One per result column, in the result's order; rows hold their values at the same indices.
    QVector<FieldInfo> fields;
    // Kept so setFieldRange can return a field to its column's own limits before narrowing it
    // again.
    QVector<std::pair<qint64, qint64>> columnRanges;   // per field: what an integer column holds
    // When a statement gives two columns of one name, lookups by name reach the first.
    QHash<QString, int> index;        // lower-case name -> first column of that name
    // Given out by fieldInfo for unknown names or indices so callers always get a reference; reset
    // on each unknown lookup by name.
    FieldInfo dummy;
    QHash<QString, FieldMeta> meta;   // lower-case name
    std::optional<Qt::Alignment> allAlignment;
    // The key found on open when keyFields is empty: the primary key, else the identity column.
    QStringList effectiveKey;         // resolved on open

    QVector<Row> rows;
    QVector<int> visible;             // indices into rows
    // -1 when nothing is current: closed, empty, or filtered to nothing.
    int cur = -1;
    // Both start true: a closed dataset is at both ends.
    bool eof = true;
    bool bof = true;
    State state = State::Inactive;
    bool isOpen = false;
    bool readOnly = false;

    // The update's where clause finds the row by these values, cancel puts them back, and writes()
    // compares with them.
    Row original;                     // the row before edit
    // Sized to the fields when a change begins; an insert writes a null column only when it was
    // assigned.
    QVector<bool> assigned;           // columns set since edit/insert began
    bool modified = false;            // set by code or user after the row's defaults
    // Where cancelling an insert returns, bounded to the rows still visible.
    int curBeforeInsert = -1;

    // What the operator reads; engineError keeps the detail the log gets.
    QString lastError;
    // Set by a before-post or before-delete hook through refuse().
    std::optional<QString> refusal;
    QString engineError;
    failure::Kind lastKind = failure::Kind::None;

    // Keyed by lower-case field name; several change hooks per field run in order, while one
    // set-text hook per field replaces the one before.
    QHash<QString, QVector<FieldHook>> fieldHooks;
    QHash<QString, SetTextHook> textHooks;
    QVector<Hook> newRecordHooks, beforePostHooks, afterPostHooks, beforeDeleteHooks, afterDeleteHooks, deleteErrorHooks,
        afterScrollHooks;
    QVector<PostErrorHook> postErrorHooks;
    // A hook that sets its own field does not start that field's hooks again.
    QSet<QString> firing;             // fields whose change hooks are running


    // QPointer, so a destroyed master reads as null and the link then lets every row through.
    QPointer<Dataset> master;
    QStringList detailFields, masterFields;
    // The master values visible was last filtered with; followMaster compares them with the
    // master's current ones to decide whether to filter again.
    QVariantList linkedValues;
    QVector<QMetaObject::Connection> masterConnections;

    // Count of disableControls calls not yet matched; while above zero, currentChanged and
    // rowChanged are held back.
    int disabled = 0;

    // Pages (pageSize 0: every row at once).
    int pageSize = 0;
    int readAtLeast = 0;              // refresh: rows the first page reads at least
    bool morePages = false;           // the last page read came full
    int readCount = 0;                // rows the statement gave so far
    // Empty means later pages are read by position with an offset instead of after a key.
    QVector<int> pageKey;             // table pages: the key's columns; empty: by position
    Row lastKeyRead;                  // the key of the last row a page gave
    // Key texts from keyText; a later page that gives one of these rows again skips it.
    QSet<QString> storedHere;         // keys of rows posted here since open

    // ---- helpers ------------------------------------------------------
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }
    // Asks the connection each time, so it follows the driver currently registered under the name.
    bool sqlite() const { return db().driverName() == QLatin1String("QSQLITE"); }
    bool hasRow() const { return cur >= 0 && cur < visible.size(); }
    int rowIndex() const { return hasRow() ? visible.at(cur) : -1; }
    bool controlsEnabled() const { return disabled == 0; }

    // A failure of the Other class, kept without logging, unlike fail.
    void setError(const QString &e)
    {
        lastError = e;
        engineError = e;
        lastKind = failure::Kind::Other;
    }
    void clearError()
    {
        lastError.clear();
        engineError.clear();
        lastKind = failure::Kind::None;
    }

    // A failure of a class: the operator reads the class's message, the log
    // the detail.
    void fail(failure::Kind kind, const QString &detail, const QString &statement = QString())
    {
        // Refusals for a read-only or unopened dataset are kept but not logged.
        lastKind = kind;
        engineError = detail;
        lastError = failure::text(kind);
        if (kind != failure::Kind::ReadOnly && kind != failure::Kind::NotOpen)
            failure::log(q->objectName() + QStringLiteral(" failed"), detail, statement);
    }
    void failSql(const QSqlError &error, const QString &statement)
    {
        // failure::classify picks the class from the error and the connection.
        fail(failure::classify(error, db()), error.text(), statement);
    }
    bool connectionGone() const
    {
        return lastKind == failure::Kind::ConnectionLost || lastKind == failure::Kind::NoConnection;
    }
    // After a failure for want of the connection: whether its owner got it
    // back, so that a read may run again.
    bool regainConnection()
    {
        // Only a failure for want of the connection, on a name that has a recovery registered,
        // tries. A recovery that fails leaves NoConnection and its text, whatever the first class
        // was.
        if (!connectionGone() || !failure::hasRecovery(connection))
            return false;
        if (failure::recover(connection))
            return true;
        lastKind = failure::Kind::NoConnection;
        lastError = failure::text(lastKind);
        return false;
    }
    // A read that found the connection gone runs again once it is back
    // (regaining it may have opened the dataset already).
    bool readAgainOnceConnected() { return regainConnection() && (isOpen || load(true)); }

    bool refuseReadOnly()
    {
        // Sets ReadOnly as the last failure when it refuses, so callers just return false.
        if (!readOnly)
            return false;
        fail(failure::Kind::ReadOnly, QStringLiteral("the dataset is read-only"));
        return true;
    }

    void setStatement(const QString &text, const QVariantList &byPosition, const QVariantMap &byName, bool named)
    {
        // Closing first means no rows outlive the statement that read them; clearing the table
        // makes this a query dataset.
        q->close();
        sql = text;
        positional = byPosition;
        this->named = byName;
        useNamed = named;
        table.clear();
    }

    // A misspelt field name reads as null; say so once, for the developer.
    void warnUnknown(const QString &name) const
    {
        // Process-wide and keyed by object and field name, so each pair warns once a run however
        // many datasets share it.
        static QSet<QString> warned;
        const QString key = q->objectName() + QLatin1Char('.') + name.toLower();
        if (!warned.contains(key)) {
            warned.insert(key);
            qWarning("Dataset %s: no field \"%s\"", qPrintable(q->objectName()), qPrintable(name));
        }
    }

    void setState(State s)
    {
        // Emits only on a real change.
        if (state == s)
            return;
        state = s;
        emit q->stateChanged(s);
    }
    void notifyCurrent()
    {
        // Held back while controls are disabled; enableControls then sends one reset instead.
        if (controlsEnabled())
            emit q->currentChanged();
    }
    void notifyReset()
    {
        // rowsReset goes out even while controls are disabled; only the current-row signal waits.
        emit q->rowsReset();
        notifyCurrent();
    }
    void notifyRow()
    {
        if (controlsEnabled() && hasRow())
            emit q->rowChanged(cur);
    }
    void scrolled()
    {
        // After-scroll hooks run whether or not controls are disabled.
        for (const Hook &h : afterScrollHooks)
            h(*q);
    }

    int columnOf(const QString &name) const
    {
        // Before open every lookup fails, so the warning waits until there are fields to misspell.
        const int i = index.value(name.toLower(), -1);
        if (i < 0 && isOpen)
            warnUnknown(name);
        return i;
    }

    QVariant fieldValue(int row, const QString &name) const
    {
        // `row` indexes rows, not visible.
        const int i = columnOf(name);
        if (i < 0 || row < 0 || row >= rows.size())
            return {};
        return rows.at(row).at(i);
    }

    void applyMeta(FieldInfo &f) const
    {
        // The common alignment goes first so a field's own alignment, set later, overrides it.
        if (allAlignment)
            f.alignment = *allAlignment;
        const auto it = meta.constFind(f.name.toLower());
        if (it == meta.constEnd())
            return;
        if (it->heading)
            f.heading = *it->heading;
        if (it->format)
            f.displayFormat = *it->format;
        if (it->visible)
            f.visible = *it->visible;
        if (it->alignment)
            f.alignment = *it->alignment;
        // A set range only narrows the column's own: a 16-bit column (-32768 to 32767) given 0 to
        // 100000 ends as 0 to 32767.
        if (it->range && isIntegerType(f.type)) {
            f.minimum = qMax(f.minimum, it->range->first);
            f.maximum = qMin(f.maximum, it->range->second);
            f.rangeMessage = it->rangeMessage;
        }
    }

    // Values as the program sees them: dates as QDate, whatever the engine.
    QVariant normalise(int field, const QVariant &v) const
    {
        // Nulls keep a type: date fields get a null QDate, other fields the type the driver gave.
        if (isNullValue(v))
            return QVariant(fields.at(field).isDate ? QMetaType(QMetaType::QDate) : v.metaType());
        if (fields.at(field).isDate) {
            const QDate d = toDate(v);
            return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
        }
        return v;
    }

    // A value set by code, brought to the field's type where that is clear.
    std::optional<QVariant> coerce(int field, const QVariant &v) const
    {
        // Empty optional means the value cannot be brought to the type and setValue refuses it; a
        // null QVariant inside means set the field to null.
        const FieldInfo &f = fields.at(field);
        if (isNullValue(v))
            return f.isDate ? QVariant(QMetaType(QMetaType::QDate)) : QVariant();
        const bool blankText = v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
        // Blank text stays text only in a text field; anywhere else it is null.
        if (blankText && f.type != QMetaType::QString)
            return QVariant();
        if (f.isDate) {
            const QDate d = toDate(v);
            if (!d.isValid())
                return std::nullopt;
            return QVariant(d);
        }
        // true gives 1, " 12 " gives 12, 2.5 gives 3 (qRound64 rounds halves away from zero); text
        // that is no whole number is refused.
        if (isIntegerType(f.type)) {
            if (v.typeId() == QMetaType::Bool)
                return QVariant(v.toBool() ? 1 : 0);
            if (v.typeId() == QMetaType::QString) {
                bool ok = false;
                const qlonglong n = v.toString().trimmed().toLongLong(&ok);
                if (!ok)
                    return std::nullopt;
                return QVariant(n);
            }
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                return QVariant(qlonglong(qRound64(v.toDouble())));
            return v;
        }
        if (isFloatType(f.type) && v.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return QVariant(d);
        }
        if (f.type == QMetaType::QString && v.typeId() != QMetaType::QString)
            return QVariant(v.toString());
        return v;
    }

    // What goes to the engine for a value: ISO text for SQLite dates, a
    // QDate for PostgreSQL; flags as numbers.
    QVariant bindValue(int field, const QVariant &v) const
    {
        // A null is bound typed so the driver sends a null of the column's kind; an unknown type
        // binds as a null string.
        const FieldInfo &f = fields.at(field);
        if (isNullValue(v)) {
            if (f.isDate)
                return sqlite() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QMetaType(QMetaType::QDate));
            if (f.type == QMetaType::QByteArray)
                return QVariant(QMetaType(QMetaType::QByteArray));
            if (isIntegerType(f.type))
                return QVariant(QMetaType(QMetaType::Int));
            return QVariant(QMetaType(f.type == QMetaType::UnknownType ? QMetaType::QString : f.type));
        }
        if (f.isDate) {
            const QDate d = toDate(v);
            return sqlite() ? QVariant(d.toString(Qt::ISODate)) : QVariant(d);
        }
        // Flags go to non-flag columns as 1 or 0.
        if (v.typeId() == QMetaType::Bool && f.type != QMetaType::Bool)
            return QVariant(v.toBool() ? 1 : 0);
        return v;
    }

    // What decides whether a row is on show: the master link, its field
    // names resolved to columns once per pass.
    struct RowTest {
        // False when there is no master or no link fields, and then every row is shown.
        bool linked = false;
        QVector<int> linkColumns;        // -1: the rows lack the field
    };

    RowTest rowTest() const
    {
        RowTest t;
        t.linked = master && !detailFields.isEmpty();
        if (t.linked)
            for (const QString &f : detailFields)
                t.linkColumns << columnOf(f);
        return t;
    }

    bool rowMatches(const Row &row, const RowTest &t) const
    {
        // A link field the rows lack compares as null, as does a master value missing from
        // linkedValues; values compareValues cannot order count as a mismatch.
        if (t.linked) {
            static const QVariant none;
            for (int i = 0; i < t.linkColumns.size(); ++i) {
                const int c = t.linkColumns.at(i);
                const QVariant &mv = i < linkedValues.size() ? linkedValues.at(i) : none;
                const auto cmp = compareValues(c >= 0 ? row.at(c) : none, mv);
                if (!cmp || *cmp != 0)
                    return false;
            }
        }
        return true;
    }

    // Recomputes the visible rows. A row being edited stays visible and
    // current; otherwise the first row becomes current.
    void rebuildVisible(bool keepCurrent = false)
    {
        // A pending row stays visible even when it no longer fits the link. Example: rows 0 to 4,
        // only 1 and 3 match, row 4 is being inserted: visible becomes [1, 3, 4] and cur becomes
        // 2.
        const int pending = (state == State::Edit || state == State::Insert) ? rowIndex() : -1;
        const int keep = keepCurrent ? rowIndex() : -1;
        visible.clear();
        const RowTest test = rowTest();
        for (int i = 0; i < rows.size(); ++i)
            if (i == pending || rowMatches(rows.at(i), test))
                visible.append(i);
        int target = pending >= 0 ? pending : keep;
        cur = target >= 0 ? int(visible.indexOf(target)) : -1;
        if (cur < 0)
            cur = visible.isEmpty() ? -1 : 0;
        bof = true;
        eof = visible.isEmpty();
    }

    // With no master every value is null.
    void readMasterValues()
    {
        linkedValues.clear();
        for (const QString &f : masterFields)
            linkedValues << (master ? master->value(f) : QVariant());
    }

    // Null equals only null; values compareValues cannot order count as changed.
    bool sameLinkValues() const
    {
        if (!master)
            return true;
        for (int i = 0; i < masterFields.size(); ++i) {
            const QVariant now = master->value(masterFields.at(i));
            const QVariant was = i < linkedValues.size() ? linkedValues.at(i) : QVariant();
            if (isNullValue(now) != isNullValue(was))
                return false;
            if (!isNullValue(now)) {
                const auto c = compareValues(now, was);
                if (!c || *c != 0)
                    return false;
            }
        }
        return true;
    }

    void followMaster(bool force)
    {
        // `force` comes from the master opening or closing, so even unchanged values filter again.
        if (!isOpen || !master)
            return;
        if (!force && sameLinkValues())
            return;
        // A pending detail row is saved first; one that cannot be saved
        // belongs to the old master row and is dropped (its error went to
        // the post-error hooks).
        if (!checkBrowseMode())
            q->cancel();
        readMasterValues();
        rebuildVisible();
        notifyReset();
        scrolled();
    }

    bool checkBrowseMode()
    {
        // aboutToPost goes first so editors can put their typed text into the row before
        // isModified is asked. A pending row that nothing changed is cancelled, which drops an
        // untouched insert; the result is post's, so a row that cannot be saved stops the caller.
        if (state != State::Edit && state != State::Insert)
            return true;
        emit q->aboutToPost();
        if (q->isModified())
            return q->post();
        q->cancel();
        return true;
    }

    void moveCursor(int to, bool atStart, bool atEnd)
    {
        // bof and eof are always set, but notification and after-scroll hooks only run when the
        // row actually changed.
        const int before = cur;
        cur = to;
        bof = atStart;
        eof = atEnd;
        if (before != cur) {
            notifyCurrent();
            scrolled();
        }
    }

    // The dataset's open connection in `base`; false, and the failure, when
    // there is none.
    bool openConnection(QSqlDatabase &base)
    {
        // Cleared first so a success leaves no stale error behind.
        clearError();
        base = db();
        if (base.isValid() && base.isOpen())
            return true;
        fail(failure::Kind::NoConnection, QStringLiteral("no open connection \"%1\"").arg(connection));
        return false;
    }

    // The table's rows under its condition and `after` (an SQL condition
    // taking `afterBinds`), in `order`, at most `limit` (0: all) from
    // `offset`; `binds` gets the values in their order.
    QString tableStatement(const QStringList &order, const QString &after, const QVariantList &afterBinds, int limit,
                           int offset, QVariantList &binds) const
    {
        // The table name goes in lower case. The condition is bracketed only when `after` joins
        // it, so an "or" inside cannot bind to the page condition. Binds follow the placeholders:
        // whereParams, afterBinds, limit, offset; e.g. "select * from t where (a = ? or b = ?) and
        // (k > ?) order by k limit ?".
        QString text = QStringLiteral("select * from ") + table.toLower();
        QStringList conditions;
        binds = whereParams;
        if (!where.trimmed().isEmpty())
            conditions << (after.isEmpty() ? where : QLatin1Char('(') + where + QLatin1Char(')'));
        if (!after.isEmpty()) {
            conditions << after;
            binds << afterBinds;
        }
        if (!conditions.isEmpty())
            text += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
        if (!order.isEmpty())
            text += QStringLiteral(" order by ") + order.join(QLatin1Char(',')).toLower();
        if (limit > 0) {
            text += QStringLiteral(" limit ?");
            binds << limit;
        }
        if (offset > 0) {
            text += QStringLiteral(" offset ?");
            binds << offset;
        }
        return text;
    }

    bool execBound(Statement &statement, const QString &text, const QVariantList &binds)
    {
        // On failure the error is classified and logged with the statement text.
        if (!statement.exec(binds)) {
            failSql(statement.lastError(), text);
            return false;
        }
        return true;
    }

    bool readFieldsAndRows(QSqlQuery &query, int limit);
    bool readRows(QSqlQuery &query, QVector<Row> &out);
    bool pagedQuery() const;
    QString pagedQueryText() const;
    bool runQuery(Statement &statement, const QString &text, int limit, int offset);
    QString keyText(const Row &row) const;
    void startPages(const QStringList &order, int limit);
    bool readPage();
    bool fetchUntilMore();
    bool locate(const QStringList &fields, const QVariantList &values, bool readOn);
    bool reread(bool asManyRows);
    void detectIdentityAndKey();
    bool runInsert(Row &row);
    bool runUpdate(Row &row);
    bool runDelete(const Row &row);
    QStringList whereClause(const Row &values, QVariantList &binds) const;
    bool readBack(QSqlQuery &query, Row &row);
    bool failPost(const QString &error);
    // Asks the connection's write path for the unit of work of the current
    // row's change; false, with the refusal as the last error, when refused.
    bool beginWrite(Write kind, std::unique_ptr<UnitOfWork> *unit);
    // Ends the unit of work of a change that was `written` or not: commits
    // it, or rolls it back. Whether the change is stored.
    bool endWrite(std::unique_ptr<UnitOfWork> unit, bool written);
    // Column i of `row` goes into the pending insert or update.
    bool writes(int i, const Row &row) const;
    bool startInsert(bool atEnd);
    bool load(bool requireRows);
};

// ---- construction --------------------------------------------------------

Dataset::Dataset(const QString &objectName, QObject *parent) : QObject(parent), d(new Private)
{
    d->q = this;
    setObjectName(objectName);
}

Dataset::~Dataset()
{
    for (const auto &c : std::as_const(d->masterConnections))
        disconnect(c);
}

void Dataset::setConnectionName(const QString &name) { d->connection = name; }
QString Dataset::connectionName() const { return d->connection; }

void Dataset::setTableName(const QString &table)
{
    close();
    d->table = table;
    d->where.clear();
    d->whereParams.clear();
    d->sql.clear();
}
QString Dataset::tableName() const { return d->table; }

bool Dataset::setWhere(const QString &condition, const QVariantList &params)
{
    d->where = condition;
    d->whereParams = params;
    // Other rows: a paged dataset starts again from its first page.
    return !d->isOpen || d->reread(false);
}

QString Dataset::where() const { return d->where; }

// A new statement closes the dataset, so the rows on show always belong to it.
void Dataset::setSql(const QString &sql, const QVariantList &params)
{
    d->setStatement(sql, params, {}, false);
}

void Dataset::setSql(const QString &sql, const QVariantMap &params)
{
    d->setStatement(sql, {}, params, true);
}

bool Dataset::showSql(const QString &sql, const QVariantList &params)
{
    if (!d->isOpen || sql != d->sql || !d->table.isEmpty() || d->useNamed || isEditing()) {
        setSql(sql, params);
        return open();
    }
    d->positional = params;
    if (d->load(true))
        return true;
    // As setSql and open would leave it.
    close();
    return d->readAgainOnceConnected();
}

QString Dataset::sql() const { return d->sql; }
bool Dataset::isTable() const { return !d->table.isEmpty(); }
void Dataset::setKeyFields(const QStringList &fields) { d->keyFields = fields; }
QStringList Dataset::keyFields() const { return d->keyFields.isEmpty() ? d->effectiveKey : d->keyFields; }
void Dataset::setIdentityField(const QString &field) { d->identity = field; }
QString Dataset::identityField() const { return d->identity.isEmpty() ? d->detectedIdentity : d->identity; }

void Dataset::forgetTableInfo(const QString &connectionName)
{
    tableInfoCache().forget(connectionName);
    // Statements prepared on the old shape may not run on the new one.
    forgetStatements(connectionName);
}

void Dataset::setDateFieldNames(const QStringList &names)
{
    dateNames().clear();
    for (const QString &n : names)
        dateNames().insert(n.toLower());
}

bool Dataset::isDateFieldName(const QString &name) { return dateNames().contains(name.toLower()); }
void Dataset::setDefaultDateFormat(const QString &qtFormat) { dateFormatDefault() = qtFormat; }
QString Dataset::defaultDateFormat() { return dateFormatDefault(); }

// ---- open / close ----------------------------------------------------------

bool Dataset::Private::readRows(QSqlQuery &query, QVector<Row> &out)
{
    // Values are normalised by field, so fields must already be set up. Rows read before a failure
    // stay in `out`, yet the read as a whole fails.
    while (query.next()) {
        Row r(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            r[i] = normalise(i, query.value(i));
        out.append(r);
    }
    if (query.lastError().isValid()) {
        failSql(query.lastError(), query.lastQuery());
        return false;
    }
    return true;
}

bool Dataset::Private::readFieldsAndRows(QSqlQuery &query, int limit)
{
    // A field's type comes from the driver, integer widths folded into Int, then from an SQLite
    // declaration when there is one; a date name or date type makes it a date field.
    const QSqlRecord rec = query.record();
    fields.clear();
    index.clear();
    const QHash<QString, QString> &declared = described.declared;
    for (int i = 0; i < rec.count(); ++i) {
        FieldInfo f;
        f.name = rec.fieldName(i);
        f.type = static_cast<QMetaType::Type>(rec.field(i).metaType().id());
        if (isIntegerType(f.type))
            f.type = QMetaType::Int;
        f.size = qMax(0, rec.field(i).length());
        const auto decl = declared.constFind(f.name.toLower());
        if (decl != declared.constEnd()) {
            f.type = sqliteDeclaredType(*decl);
            // "varchar(20)" gives a text field 20 characters wide; a number in brackets on other
            // types is ignored.
            static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
            const auto m = width.match(*decl);
            if (m.hasMatch() && f.type == QMetaType::QString)
                f.size = m.captured(1).toInt();
        }
        f.isDate = isDateFieldName(f.name) || f.type == QMetaType::QDate || f.type == QMetaType::QDateTime;
        if (f.isDate)
            f.type = QMetaType::QDate;
        // Every column of a query dataset is read-only.
        f.readOnly = table.isEmpty();
        const QString key = f.name.toLower();
        if (!index.contains(key))
            index.insert(key, i);
        fields.append(f);
    }
    rows.clear();
    if (!readRows(query, rows))
        return false;
    readCount = int(rows.size());
    // A full page means more may follow: a limit of 50 with 50 rows read is true, 49 is false, so
    // a table of exactly 50 costs one more, empty, read.
    morePages = limit > 0 && readCount == limit;
    // SQLite declares no types for expressions: take them from the values.
    if (sqlite()) {
        for (int i = 0; i < fields.size(); ++i) {
            FieldInfo &f = fields[i];
            if (f.isDate || declared.contains(f.name.toLower()))
                continue;
            for (const Row &r : std::as_const(rows)) {
                if (!isNullValue(r.at(i))) {
                    f.type = valueType(r.at(i));
                    break;
                }
            }
        }
    }
    // Drivers report byte sizes for other types (4 for a PostgreSQL int or date).
    columnRanges.fill({0, 0}, fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        FieldInfo &f = fields[i];
        // The width is kept for text only; setText checks typed text against it.
        if (f.type != QMetaType::QString || f.isDate)
            f.size = 0;
        if (isIntegerType(f.type)) {
            // Any engine other than SQLite is asked by its type number.
            columnRanges[i] = integerRange(declared.value(f.name.toLower()), rec.field(i).typeID(), !sqlite());
            std::tie(f.minimum, f.maximum) = columnRanges.at(i);
        }
        applyMeta(f);
    }
    return true;
}

void Dataset::Private::detectIdentityAndKey()
{
    effectiveKey.clear();
    detectedIdentity.clear();
    if (table.isEmpty())
        return;
    // An identity set by the caller overrides the catalogue's, and its column becomes read-only so
    // setValue refuses it.
    detectedIdentity = identity.isEmpty() ? described.identity : identity;
    if (!detectedIdentity.isEmpty()) {
        const int i = index.value(detectedIdentity.toLower(), -1);
        if (i >= 0)
            fields[i].readOnly = true;
    }
    // With key fields set, effectiveKey stays empty and keyFields() gives the caller's.
    if (!keyFields.isEmpty())
        return;
    effectiveKey = described.primaryKey;
    if (effectiveKey.isEmpty() && !detectedIdentity.isEmpty())
        effectiveKey << detectedIdentity;
}

bool Dataset::open()
{
    // Already open reads nothing again; a failed read is tried once more after the connection
    // comes back.
    return d->isOpen || d->load(true) || d->readAgainOnceConnected();
}

bool Dataset::execSql()
{
    // Closed first, and only table datasets require rows, so a statement that changes data
    // succeeds and leaves the dataset closed.
    close();
    if (d->load(isTable()))
        return true;
    return d->regainConnection() && d->load(isTable());
}

// Reads the rows. A statement that returns none counts as success only
// where rows are not required (execSql); the dataset then stays closed.
bool Dataset::Private::load(bool requireRows)
{
    QSqlDatabase base;
    if (!openConnection(base))
        return false;
    std::optional<Statement> statement;
    QStringList order;
    // Paged, the first read takes a page or as many rows as refresh asks for, whichever is more:
    // page size 50 with 120 rows before a refresh reads 120.
    int limit = pageSize > 0 ? qMax(pageSize, readAtLeast) : 0;
    if (!table.isEmpty()) {
        const QString lower = table.toLower();
        const std::optional<TableInfo> cached = tableInfoCache().find(connection, base, lower);
        described = cached ? *cached : askCatalogue(base, lower);
        // The key is known before reading so that rows come in key order.
        order = keyFields.isEmpty() ? described.primaryKey : keyFields;
        QVariantList binds;
        const QString text = tableStatement(order, QString(), {}, limit, 0, binds);
        statement.emplace(base, text);
        if (!execBound(*statement, text, binds))
            return false;
        // Kept only for a table that exists: one made later is asked afresh.
        if (!cached)
            tableInfoCache().store(connection, base, lower, described);
    } else {
        described = TableInfo();
        if (sql.trimmed().isEmpty()) {
            setError(QStringLiteral("no table or statement to open"));
            return false;
        }
        // A statement that cannot be wrapped is read whole.
        if (!pagedQuery())
            limit = 0;
        const QString text = limit > 0 ? pagedQueryText() : sql;
        statement.emplace(base, text);
        if (!runQuery(*statement, text, limit, 0))
            return false;
        if (!statement->query().isSelect()) {
            // Non-row statements: success for execSql, an error for open.
            if (!requireRows)
                return true;
            setError(QStringLiteral("the statement returned no rows"));
            return false;
        }
    }
    QSqlQuery &query = statement->query();
    // A failed read drops the statement rather than keeping it for reuse.
    if (!readFieldsAndRows(query, limit)) {
        statement->discard();
        return false;
    }
    // The statement is released before paging starts, as each page runs its own.
    statement.reset();
    startPages(order, limit);
    detectIdentityAndKey();
    // Set directly and signalled outright: showSql reloads a dataset already in Browse, where
    // setState would stay quiet.
    isOpen = true;
    state = State::Browse;
    if (master)
        readMasterValues();
    rebuildVisible();
    emit q->stateChanged(state);
    emit q->opened();
    notifyReset();
    scrolled();
    return true;
}

// ---- pages -------------------------------------------------------------------

// Only a statement that gives rows can be wrapped in a paged one.
bool Dataset::Private::pagedQuery() const
{
    static const QStringList words{QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values")};
    // More than one statement, or one not starting with a row-giving word, is read whole.
    return pageSize > 0 && table.isEmpty() && !sql.contains(QLatin1Char(';')) && words.contains(leadingWord(sql));
}

// The placeholders take the statement's own style, so runQuery adds limit and offset to the same
// list or map: "select * from (select a from t) tk_page limit ? offset ?".
QString Dataset::Private::pagedQueryText() const
{
    // Both engines read the inner statement in its own order.
    return QStringLiteral("select * from (") + sql + QStringLiteral(") tk_page limit ")
           + (useNamed ? QStringLiteral(":tk_limit offset :tk_offset") : QStringLiteral("? offset ?"));
}

// Runs the query dataset's statement (paged when `limit` > 0) with its
// values, prepared once per connection where the engine can prepare it.
bool Dataset::Private::runQuery(Statement &statement, const QString &text, int limit, int offset)
{
    // Positional values get the limit and offset after the statement's own, matching the two
    // placeholders at the end of the wrapped text.
    bool ok;
    if (useNamed) {
        QVariantMap values = named;
        if (limit > 0) {
            values.insert(QStringLiteral("tk_limit"), limit);
            values.insert(QStringLiteral("tk_offset"), offset);
        }
        ok = statement.exec(values);
    } else {
        ok = statement.exec(limit > 0 ? positional + QVariantList{limit, offset} : positional);
    }
    if (!ok)
        failSql(statement.lastError(), text);
    return ok;
}

QString Dataset::Private::keyText(const Row &row) const
{
    // Dates in ISO form so one date gives one text, whatever type it came as; the 0x1f separator
    // keeps "1" + "23" apart from "12" + "3".
    QStringList parts;
    for (const int c : pageKey) {
        const QVariant &v = row.at(c);
        parts << (isNullValue(v) ? QString() : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                               : v.toString());
    }
    return parts.join(QChar(0x1f));
}

// After the first page: how the next ones are read.
void Dataset::Private::startPages(const QStringList &order, int limit)
{
    // Any key column missing from the fields, or no key at all, means paging by offset.
    pageKey.clear();
    lastKeyRead.clear();
    storedHere.clear();
    if (limit <= 0)
        return;
    for (const QString &name : order) {
        const int c = index.value(name.toLower(), -1);
        if (c < 0) {
            pageKey.clear();
            break;
        }
        pageKey << c;
    }
    if (!pageKey.isEmpty() && !rows.isEmpty())
        for (const int c : std::as_const(pageKey))
            lastKeyRead << rows.constLast().at(c);
}

// Reads the next page and appends its rows; false when the read failed.
bool Dataset::Private::readPage()
{
    // Table pages run in key order after the last key read. Key (a, b) with last (5, 7) gives "((a
    // > ?) or (a = ? and b > ?))" bound to 5, 5, 7; with no key, an offset of the rows read so
    // far.
    QSqlDatabase base;
    if (!openConnection(base))
        return false;
    std::optional<Statement> statement;
    if (!table.isEmpty()) {
        QStringList order;
        for (const int c : std::as_const(pageKey))
            order << fields.at(c).name.toLower();
        // After the last key read: (k1 > a) or (k1 = a and k2 > b) ...
        QStringList after;
        QVariantList afterBinds;
        for (int i = 0; i < pageKey.size(); ++i) {
            QStringList terms;
            for (int j = 0; j < i; ++j) {
                terms << order.at(j) + QStringLiteral(" = ?");
                afterBinds << bindValue(pageKey.at(j), lastKeyRead.value(j));
            }
            terms << order.at(i) + QStringLiteral(" > ?");
            afterBinds << bindValue(pageKey.at(i), lastKeyRead.value(i));
            after << QLatin1Char('(') + terms.join(QStringLiteral(" and ")) + QLatin1Char(')');
        }
        const QString afterKey =
            after.isEmpty() ? QString() : QLatin1Char('(') + after.join(QStringLiteral(" or ")) + QLatin1Char(')');
        QVariantList binds;
        const QString text =
            tableStatement(order, afterKey, afterBinds, pageSize, pageKey.isEmpty() ? readCount : 0, binds);
        statement.emplace(base, text);
        if (!execBound(*statement, text, binds))
            return false;
    } else {
        const QString text = pagedQueryText();
        statement.emplace(base, text);
        if (!runQuery(*statement, text, pageSize, readCount))
            return false;
    }
    QVector<Row> page;
    if (!readRows(statement->query(), page)) {
        statement->discard();
        return false;
    }
    statement.reset();
    readCount += int(page.size());
    // Set from every page: a short page ends the reading.
    morePages = page.size() == pageSize;
    // An empty page leaves the last key as it was.
    if (!pageKey.isEmpty() && !page.isEmpty()) {
        lastKeyRead.clear();
        for (const int c : std::as_const(pageKey))
            lastKeyRead << page.constLast().at(c);
    }

    // Every new row goes into rows, but only those that fit the master link become visible; views
    // hear of the appended range before and after visible grows.
    const RowTest test = rowTest();
    QVector<int> shown;
    for (const Row &row : std::as_const(page)) {
        // Rows stored here since they were read are on show already.
        if (!storedHere.isEmpty() && storedHere.contains(keyText(row)))
            continue;
        rows.append(row);
        if (rowMatches(row, test))
            shown << int(rows.size()) - 1;
    }
    if (shown.isEmpty())
        return true;
    const int first = int(visible.size());
    const int last = first + int(shown.size()) - 1;
    emit q->rowsAboutToBeAppended(first, last);
    visible += shown;
    emit q->rowsAppended(first, last);
    // A dataset whose rows were all hidden gets a current row from the first page that shows one.
    if (cur < 0) {
        cur = 0;
        bof = true;
        eof = false;
        notifyCurrent();
        scrolled();
    }
    return true;
}

// Reads pages until one adds a visible row; whether one did.
bool Dataset::Private::fetchUntilMore()
{
    // Loops because a page may add only rows the master link hides.
    const qsizetype before = visible.size();
    while (visible.size() == before && q->canFetchMore())
        if (!readPage())
            return false;
    return visible.size() > before;
}

// Negative sizes become 0, reading everything; takes effect on the next open.
void Dataset::setPageSize(int rows) { d->pageSize = qMax(0, rows); }
int Dataset::pageSize() const { return d->pageSize; }
bool Dataset::canFetchMore() const { return d->isOpen && d->pageSize > 0 && d->morePages; }
bool Dataset::fetchMore() { return canFetchMore() && d->readPage(); }

bool Dataset::fetchAll()
{
    while (canFetchMore())
        if (!d->readPage())
            return false;
    return true;
}

void Dataset::close()
{
    if (!d->isOpen)
        return;
    // A handler of aboutToClose may close the dataset itself, so the state is checked again after
    // it.
    emit aboutToClose();
    if (!d->isOpen)
        return;
    // A pending change is cancelled, not saved. Settings in meta survive and apply on the next
    // open.
    if (isEditing())
        cancel();
    d->isOpen = false;
    d->rows.clear();
    d->visible.clear();
    d->morePages = false;
    d->readCount = 0;
    d->storedHere.clear();
    d->cur = -1;
    d->eof = d->bof = true;
    d->fields.clear();
    d->index.clear();
    d->effectiveKey.clear();
    d->setState(State::Inactive);
    emit closed();
    emit rowsReset();
    d->notifyCurrent();
}

bool Dataset::isOpen() const { return d->isOpen; }

bool Dataset::refresh() { return d->reread(true); }

// Reads the rows again and stays on the same key where it is among them; a
// paged dataset reads as many rows as it had (`asManyRows`) or one page.
bool Dataset::Private::reread(bool asManyRows)
{
    // The current row's key values are saved before closing, or all its values when there is no
    // key, to find it again after reading.
    if (!isOpen)
        return q->open();
    if (!checkBrowseMode())
        return false;
    QStringList key = q->keyFields();
    if (key.isEmpty())
        key = q->fieldNames();
    QVariantList keyValues;
    const bool had = hasRow();
    for (const QString &k : key)
        keyValues << q->value(k);
    const int oldRecNo = cur;

    // Controls are disabled around close and open, so views get one reset at the end instead of
    // several.
    const bool wasDisabled = disabled > 0;
    ++disabled;
    // As many rows as were read: 120 read with a page size of 50 come back as 120.
    readAtLeast = asManyRows ? int(rows.size()) : 0;
    q->close();
    const bool ok = q->open();
    readAtLeast = 0;
    --disabled;
    if (!ok)
        return false;
    // With no row before, or the row gone, the cursor keeps its old position bounded to the rows
    // now visible; only rows just read are searched, never further pages.
    if (!had || !locate(key, keyValues, false)) {
        if (!visible.isEmpty())
            cur = qBound(0, oldRecNo, int(visible.size()) - 1);
    }
    bof = eof = visible.isEmpty();
    // A caller who disabled controls gets its reset from its own enableControls.
    if (!wasDisabled)
        notifyReset();
    return true;
}

bool Dataset::refreshRow()
{
    // One row is read again by its identifying values; anything that prevents it (closed, a query,
    // no row, no identifying columns) falls back to a full refresh.
    if (!d->isOpen || !isTable() || !d->hasRow())
        return refresh();
    if (!d->checkBrowseMode())
        return false;
    Row row = d->rows.at(d->rowIndex());
    QVariantList binds;
    const QStringList where = d->whereClause(row, binds);
    if (where.isEmpty())
        return refresh();
    const QString statement = QStringLiteral("select * from ") + d->table.toLower() + QStringLiteral(" where ")
        + where.join(QStringLiteral(" and "));
    Statement query(d->db(), statement);
    if (!d->execBound(query, statement, binds))
        return false;
    const bool found = d->readBack(query.query(), row);
    // A row no longer found means the table changed under it, so everything is read again.
    if (!found)
        return refresh();
    d->clearError();
    d->rows[d->rowIndex()] = row;
    d->notifyRow();
    d->notifyCurrent();
    return true;
}

QString Dataset::lastError() const { return d->lastError; }
QString Dataset::engineError() const { return d->engineError; }
failure::Kind Dataset::failureKind() const { return d->lastKind; }

// ---- state and navigation --------------------------------------------------

Dataset::State Dataset::state() const { return d->state; }
bool Dataset::isEditing() const { return d->state == State::Edit || d->state == State::Insert; }
// Counts visible rows only: pages not read yet and rows hidden by the master are not included.
int Dataset::recordCount() const { return d->visible.size(); }
bool Dataset::isEmpty() const { return d->visible.isEmpty(); }
int Dataset::recNo() const { return d->cur; }
bool Dataset::eof() const { return d->eof; }
bool Dataset::bof() const { return d->bof; }

void Dataset::first()
{
    // A pending change is saved or dropped first; when saving fails the cursor does not move.
    if (!d->isOpen || !d->checkBrowseMode())
        return;
    d->moveCursor(d->visible.isEmpty() ? -1 : 0, true, d->visible.isEmpty());
}

void Dataset::last()
{
    if (!d->isOpen || !d->checkBrowseMode())
        return;
    // Every page is read first so the last row is the real last one.
    fetchAll();
    d->moveCursor(int(d->visible.size()) - 1, d->visible.isEmpty(), true);
}

void Dataset::next()
{
    if (!d->isOpen || !d->checkBrowseMode())
        return;
    // At the end of what is read, pages are read until one shows a row; when none does, eof is set
    // without moving.
    if (d->cur + 1 >= d->visible.size())
        d->fetchUntilMore();
    if (d->cur + 1 < d->visible.size())
        d->moveCursor(d->cur + 1, false, false);
    else
        d->eof = true;
}

void Dataset::prior()
{
    if (!d->isOpen || !d->checkBrowseMode())
        return;
    // At the first row only bof changes.
    if (d->cur > 0)
        d->moveCursor(d->cur - 1, false, false);
    else
        d->bof = true;
}

bool Dataset::moveTo(int visibleRow)
{
    if (!d->isOpen || visibleRow < 0 || visibleRow >= d->visible.size())
        return false;
    if (visibleRow == d->cur)
        return true;
    if (!d->checkBrowseMode())
        return false;
    // Saving or dropping a pending insert may remove a row, so the bound is checked again.
    if (visibleRow >= d->visible.size())
        return false;
    d->moveCursor(visibleRow, false, false);
    return true;
}

bool Dataset::locate(const QString &field, const QVariant &value)
{
    return locate(QStringList{field}, QVariantList{value});
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values)
{
    return d->locate(fields, values, true);
}

// Among the rows read, then, where `readOn`, page by page among those not
// read yet.
bool Dataset::Private::locate(const QStringList &fields, const QVariantList &values, bool readOn)
{
    // Unknown fields make it fail at once rather than compare nulls.
    if (!isOpen || fields.size() != values.size())
        return false;
    for (const QString &f : fields)
        if (!q->hasField(f))
            return false;
    // With readOn, running past the rows read fetches more pages and the loop goes on among the
    // new rows.
    for (int r = 0; r < visible.size() || (readOn && fetchUntilMore()); ++r) {
        bool all = true;
        for (int i = 0; i < fields.size() && all; ++i) {
            const QVariant v = fieldValue(visible.at(r), fields.at(i));
            // Null matches only null.
            if (isNullValue(v) || isNullValue(values.at(i))) {
                all = isNullValue(v) && isNullValue(values.at(i));
            } else {
                const auto c = compareValues(v, values.at(i));
                all = c && *c == 0;
            }
        }
        if (all) {
            // Moving to another row saves the pending change first; if that fails nothing moves.
            if (r != cur && !checkBrowseMode())
                return false;
            moveCursor(r, false, false);
            return true;
        }
    }
    return false;
}

// ---- fields ----------------------------------------------------------------

int Dataset::fieldCount() const { return d->fields.size(); }

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const FieldInfo &f : d->fields)
        out << f.name;
    return out;
}

bool Dataset::hasField(const QString &name) const { return d->index.contains(name.toLower()); }
int Dataset::fieldIndex(const QString &name) const { return d->index.value(name.toLower(), -1); }

FieldInfo &Dataset::fieldInfo(const QString &name)
{
    // An unknown name gives the dummy, reset and named as asked: changes made through it are lost.
    const int i = fieldIndex(name);
    if (i < 0) {
        d->dummy = FieldInfo();
        d->dummy.name = name;
        return d->dummy;
    }
    return d->fields[i];
}

const FieldInfo &Dataset::fieldInfo(int index) const
{
    if (index < 0 || index >= d->fields.size())
        return d->dummy;
    return d->fields.at(index);
}

void Dataset::setHeading(const QString &field, const QString &heading)
{
    // Stored in meta so every later open applies it; an open field changes at once too.
    d->meta[field.toLower()].heading = heading;
    if (hasField(field))
        fieldInfo(field).heading = heading;
}

void Dataset::setDisplayFormat(const QString &field, const QString &format)
{
    d->meta[field.toLower()].format = format;
    if (hasField(field))
        fieldInfo(field).displayFormat = format;
}

void Dataset::setFieldVisible(const QString &field, bool visible)
{
    d->meta[field.toLower()].visible = visible;
    if (hasField(field))
        fieldInfo(field).visible = visible;
}

void Dataset::setFieldAlignment(const QString &field, Qt::Alignment alignment)
{
    d->meta[field.toLower()].alignment = alignment;
    if (hasField(field))
        fieldInfo(field).alignment = alignment;
}

// The field first returns to its column's own range, so a wider range set after a narrower one
// takes effect: 0 to 10, then 0 to 100, ends as 0 to 100.
void Dataset::setFieldRange(const QString &field, qint64 minimum, qint64 maximum, const QString &message)
{
    FieldMeta &m = d->meta[field.toLower()];
    m.range = std::make_pair(minimum, maximum);
    m.rangeMessage = message;
    const int i = fieldIndex(field);
    if (i >= 0) {
        FieldInfo &f = d->fields[i];
        std::tie(f.minimum, f.maximum) = d->columnRanges.value(i);
        d->applyMeta(f);
    }
}

void Dataset::setAllAlignment(Qt::Alignment alignment)
{
    // Per-field alignments set before are forgotten so the common one holds for every field;
    // setFieldAlignment afterwards overrides it again.
    d->allAlignment = alignment;
    for (auto it = d->meta.begin(); it != d->meta.end(); ++it)
        it->alignment.reset();
    for (FieldInfo &f : d->fields)
        f.alignment = alignment;
}

// Null when there is no current row.
QVariant Dataset::value(const QString &field) const { return d->fieldValue(d->rowIndex(), field); }

QVariant Dataset::value(int visibleRow, const QString &field) const
{
    if (visibleRow < 0 || visibleRow >= d->visible.size())
        return {};
    return d->fieldValue(d->visible.at(visibleRow), field);
}

QVariant Dataset::oldValue(const QString &field) const
{
    // An inserted row has no stored value; while browsing the stored value is the current one;
    // while editing it is the copy taken when the change began.
    if (d->state == State::Insert || !d->hasRow())
        return {};
    if (d->state == State::Browse)
        return value(field);
    const int i = d->columnOf(field);
    return i < 0 ? QVariant() : d->original.value(i);
}

bool Dataset::isNull(const QString &field) const { return isNullValue(value(field)); }

QString Dataset::asString(const QString &field) const
{
    // Dates use the default format, not the field's display format.
    const QVariant v = value(field);
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(dateFormatDefault());
    return v.toString();
}

// Null, and text or values that are no whole number, give 0; flags give 1 or 0.
int Dataset::asInt(const QString &field) const
{
    const QVariant v = value(field);
    if (isNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    if (v.typeId() == QMetaType::QString) {
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}

// Text that is a number is true when non-zero; other text is true only when it reads "true" in any
// case.
bool Dataset::asBool(const QString &field) const
{
    const QVariant v = value(field);
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        bool ok = false;
        const int n = s.toInt(&ok);
        return ok ? n != 0 : s == QLatin1String("true");
    }
    return v.toBool();
}

QDate Dataset::asDate(const QString &field) const { return toDate(value(field)); }

// Tried in order: dates, then "yes;no" pairs, then number formats; byte arrays show nothing.
static QString displayOf(const FieldInfo &f, const QVariant &v)
{
    if (isNullValue(v))
        return {};
    const QString &fmt = f.displayFormat;
    // A column of dates under a name of its own (a title given in the
    // statement) shows them as dates once it is given a date format.
    if (f.isDate || v.typeId() == QMetaType::QDate
        || (looksLikeDateFormat(fmt) && toDate(v).isValid())) {
        const QDate date = toDate(v);
        // A pair format on a date column falls back to the default date format.
        return date.toString(fmt.isEmpty() || fmt.contains(QLatin1Char(';')) ? dateFormatDefault() : qtDateFormat(fmt));
    }
    if (fmt.contains(QLatin1Char(';'))) {
        const QStringList pair = fmt.split(QLatin1Char(';'));
        bool truth = false;
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const int n = v.toString().trimmed().toInt(&ok);
            truth = ok ? n != 0 : v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else {
            truth = v.toBool();
        }
        // "Yes;No" shows "Yes" for 1 or "true" and "No" for 0; an empty second half shows nothing.
        return truth ? pair.value(0) : pair.value(1);
    }
    if (looksLikeNumberFormat(fmt) && isNumber(v))
        return formatNumber(v.toDouble(), fmt);
    if (v.typeId() == QMetaType::QByteArray)
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return v.toString();
}

QString Dataset::displayText(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return {};
    return displayOf(d->fields.at(i), value(field));
}

QString Dataset::displayText(int visibleRow, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= d->fields.size() || visibleRow < 0 || visibleRow >= d->visible.size())
        return {};
    return displayOf(d->fields.at(fieldIndex), d->rows.at(d->visible.at(visibleRow)).at(fieldIndex));
}

bool Dataset::setValue(const QString &field, const QVariant &value)
{
    // Checked in order: open, writable, known field, changeable field, convertible value; each
    // refusal leaves its own error.
    if (!d->isOpen) {
        d->fail(failure::Kind::NotOpen, QStringLiteral("%1 is not open").arg(objectName()));
        return false;
    }
    if (d->refuseReadOnly())
        return false;
    const int i = fieldIndex(field);
    if (i < 0) {
        d->setError(QStringLiteral("no field \"%1\"").arg(field));
        return false;
    }
    if (d->fields.at(i).readOnly) {
        d->setError(QStringLiteral("the field \"%1\" cannot be changed").arg(d->fields.at(i).name));
        return false;
    }
    const auto converted = d->coerce(i, value);
    if (!converted) {
        d->setError(QStringLiteral("\"%1\" is not a valid value for \"%2\"").arg(value.toString(), d->fields.at(i).name));
        return false;
    }
    // Browsing begins an edit here, and on an empty dataset edit starts an insert.
    if (!isEditing() && !edit())
        return false;
    if (!d->hasRow())
        return false;
    d->rows[d->rowIndex()][i] = *converted;
    // Marks the column written and the row worth saving.
    d->assigned[i] = true;
    d->modified = true;
    if (d->controlsEnabled())
        emit fieldChanged(d->fields.at(i).name);
    d->notifyRow();

    const QString key = d->fields.at(i).name.toLower();
    // Fired once per field at a time, so a hook setting its own field does not loop.
    if (d->firing.contains(key))
        return true;
    // A copy of the list, so a hook that adds hooks does not disturb this loop; hooks get the
    // field's name as the dataset spells it.
    const auto hooks = d->fieldHooks.value(key);
    if (hooks.isEmpty())
        return true;
    d->firing.insert(key);
    for (const FieldHook &h : hooks)
        h(*this, d->fields.at(i).name);
    d->firing.remove(key);
    return true;
}

bool Dataset::setText(const QString &field, const QString &text)
{
    // Before the set-text hooks, which may answer the typed text.
    if (d->refuseReadOnly())
        return false;
    const int i = fieldIndex(field);
    if (i < 0) {
        d->setError(QStringLiteral("no field \"%1\"").arg(field));
        return false;
    }
    // A set-text hook takes over entirely: none of the checks below run.
    const auto hook = d->textHooks.constFind(d->fields.at(i).name.toLower());
    if (hook != d->textHooks.constEnd())
        return (*hook)(*this, d->fields.at(i).name, text);

    const FieldInfo &f = d->fields.at(i);
    QString refusal;
    QVariant value;
    // Every refusal is shown to the operator and kept as the error before returning false.
    if (hasForbiddenCharacter(text)) {
        refusal = badCharacterMessage();
    } else if (text.trimmed().isEmpty() && f.type != QMetaType::QString) {
        value = QVariant();
    } else if (f.isDate) {
        value = parseDate(text, &refusal);
    } else if (isIntegerType(f.type)) {
        // A field limited to 0 to 100 refuses "150" with the field's own message when it has one.
        const std::optional<qint64> n = parseInteger(text, &refusal);
        if (n && (*n < f.minimum || *n > f.maximum))
            refusal = f.rangeMessage.isEmpty() ? numberOutOfRangeMessage(f.minimum, f.maximum) : f.rangeMessage;
        else if (n)
            value = *n;
    } else if (isFloatType(f.type)) {
        bool ok = false;
        const double number = latinDigits(text.trimmed()).toDouble(&ok);
        if (ok)
            value = number;
        else
            refusal = badNumberMessage();
    } else if (f.type == QMetaType::QString) {
        // Blank text is null even for a text field; a field 20 wide refuses 21 characters.
        if (text.trimmed().isEmpty())
            value = QVariant();
        else if (f.size > 0 && text.size() > f.size)
            refusal = textTooLongMessage(f.size);
        else
            value = text;
    } else {
        value = text;
    }
    if (!refusal.isEmpty()) {
        d->setError(refusal);
        msg::error(refusal);
        return false;
    }
    return setValue(field, value);
}

// ---- editing -----------------------------------------------------------------

bool Dataset::Private::startInsert(bool atEnd)
{
    // Refused when closed or read-only, or when a pending change cannot be saved.
    Dataset &ds = *q;
    Private &d = *this;
    if (!d.isOpen) {
        d.fail(failure::Kind::NotOpen, QStringLiteral("%1 is not open").arg(q->objectName()));
        return false;
    }
    if (d.refuseReadOnly() || !d.checkBrowseMode())
        return false;
    // Every column starts as a typed null.
    Row row(d.fields.size());
    for (int i = 0; i < d.fields.size(); ++i)
        row[i] = d.normalise(i, QVariant());
    d.assigned = QVector<bool>(d.fields.size(), false);
    if (d.master) {
        // Link fields get the master's current values so the new row stays visible under the link;
        // those that are not null count as assigned and are written.
        for (int k = 0; k < d.detailFields.size() && k < d.masterFields.size(); ++k) {
            const int i = ds.fieldIndex(d.detailFields.at(k));
            if (i < 0)
                continue;
            const auto v = d.coerce(i, d.master->value(d.masterFields.at(k)));
            row[i] = v ? *v : QVariant();
            d.assigned[i] = !isNullValue(row[i]);
        }
    }
    d.curBeforeInsert = d.cur;
    d.rows.append(row);
    const int rowIndex = int(d.rows.size()) - 1;
    // Visible size 5 and cur 2: insert places the row at 2, ahead of the current one, and append
    // at 5.
    const int pos = (atEnd || d.cur < 0) ? int(d.visible.size()) : d.cur;
    d.visible.insert(pos, rowIndex);
    d.cur = pos;
    d.bof = d.eof = false;
    d.original = row;
    d.setState(Dataset::State::Insert);
    // A reset rather than a row signal, as visible has grown in the middle.
    emit ds.rowsReset();
    d.notifyCurrent();
    // New-record hooks set defaults; they run before modified is cleared below.
    for (const Dataset::Hook &h : d.newRecordHooks)
        h(ds);
    // The master's key and the defaults alone do not make the row worth
    // keeping: moving away from it untouched drops it.
    d.modified = false;
    return true;
}

bool Dataset::insert() { return d->startInsert(false); }
bool Dataset::append() { return d->startInsert(true); }

bool Dataset::edit()
{
    if (!d->isOpen) {
        d->fail(failure::Kind::NotOpen, QStringLiteral("%1 is not open").arg(objectName()));
        return false;
    }
    // A change already under way is left as it is.
    if (isEditing())
        return true;
    if (d->refuseReadOnly())
        return false;
    // An empty dataset starts an insert instead.
    if (!d->hasRow())
        return insert();
    if (!isTable()) {
        d->fail(failure::Kind::ReadOnly, QStringLiteral("the rows of a query cannot be changed"));
        return false;
    }
    d->original = d->rows.at(d->rowIndex());
    d->assigned = QVector<bool>(d->fields.size(), false);
    d->modified = false;
    d->setState(State::Edit);
    return true;
}

bool Dataset::isModified() const { return isEditing() && d->modified; }

// Names only the columns post would write, by the same test.
QStringList Dataset::changedFields() const
{
    QStringList names;
    if (!isEditing() || !d->hasRow())
        return names;
    const Row &row = d->rows.at(d->rowIndex());
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->writes(i, row))
            names << d->fields.at(i).name;
    return names;
}

void Dataset::setReadOnly(bool readOnly)
{
    if (d->readOnly == readOnly)
        return;
    // Nothing may be written from now on, so a pending row has no way out.
    if (readOnly)
        cancel();
    d->readOnly = readOnly;
    emit readOnlyChanged(readOnly);
}

bool Dataset::isReadOnly() const { return d->readOnly; }
// Only an open, writable table can be changed; query datasets never can.
bool Dataset::canModify() const { return d->isOpen && isTable() && !d->readOnly; }

bool Dataset::Private::beginWrite(Write kind, std::unique_ptr<UnitOfWork> *unit)
{
    // With no write path registered for the connection the change runs without a unit of work.
    WritePath *path = writePath(connection);
    if (!path)
        return true;
    Change change;
    change.table = table.toLower();
    change.kind = kind;
    change.rows = q;
    if (kind != Write::Delete)
        change.fields = q->changedFields();
    Refusal refusal;
    *unit = path->begin(change, &refusal);
    if (*unit)
        return true;
    lastKind = refusal.kind;
    // The refusal's own text when it has one, else its class's message.
    lastError = engineError = refusal.text.isEmpty() ? failure::text(refusal.kind) : refusal.text;
    return false;
}

bool Dataset::Private::endWrite(std::unique_ptr<UnitOfWork> unit, bool written)
{
    // Only a change that was written and has a unit is committed; a failed commit leaves its text
    // as the error.
    if (written && unit) {
        QString failure;
        written = unit->commit(&failure);
        if (!written)
            lastError = failure;
    }
    unit.reset();
    // Not written again on a new connection: what went before it on the old
    // one (a transaction) is gone.
    if (!written && connectionGone())
        lastError = failure::notWrittenText(regainConnection());
    return written;
}

bool Dataset::Private::failPost(const QString &error)
{
    lastError = error;
    // Any one hook answering Abort drops the pending change.
    PostErrorAction action = PostErrorAction::Fail;
    for (const PostErrorHook &h : std::as_const(postErrorHooks))
        if (h(*q, error) == PostErrorAction::Abort)
            action = PostErrorAction::Abort;
    if (action == PostErrorAction::Abort && q->isEditing())
        q->cancel();
    // Set again because the hooks may have called the dataset and replaced it.
    lastError = error;
    return false;
}

QStringList Dataset::Private::whereClause(const Row &values, QVariantList &binds) const
{
    QStringList where;
    // With no key, every column but byte arrays identifies the row.
    QStringList key = keyFields.isEmpty() ? effectiveKey : keyFields;
    if (key.isEmpty()) {
        for (const FieldInfo &f : fields)
            if (f.type != QMetaType::QByteArray)
                key << f.name;
    }
    for (const QString &k : std::as_const(key)) {
        const int i = index.value(k.toLower(), -1);
        if (i < 0)
            continue;
        const QString col = fields.at(i).name.toLower();
        // Nulls use "is null", as "= null" matches nothing. Key (id) with value 7 gives "id = ?"
        // bound to 7.
        if (isNullValue(values.at(i))) {
            where << col + QStringLiteral(" is null");
        } else {
            where << col + QStringLiteral(" = ?");
            binds << bindValue(i, values.at(i));
        }
    }
    return where;
}

bool Dataset::Private::readBack(QSqlQuery &query, Row &row)
{
    // Columns match by name, so the engine's order does not matter and columns the fields lack are
    // skipped.
    if (!query.next())
        return false;
    const QSqlRecord rec = query.record();
    for (int c = 0; c < rec.count(); ++c) {
        const int i = index.value(rec.fieldName(c).toLower(), -1);
        if (i >= 0)
            row[i] = normalise(i, query.value(c));
    }
    return true;
}

bool Dataset::Private::runInsert(Row &row)
{
    QStringList cols, marks;
    QVariantList binds;
    for (int i = 0; i < fields.size(); ++i) {
        // A null identity is left out so the engine numbers it.
        if (fields.at(i).name.compare(detectedIdentity, Qt::CaseInsensitive) == 0 && isNullValue(row.at(i)))
            continue;
        // Columns never assigned and still null are left out so the engine's defaults apply; none
        // at all gives "default values".
        if (!assigned.value(i) && isNullValue(row.at(i)))
            continue;
        cols << fields.at(i).name.toLower();
        marks << QStringLiteral("?");
        binds << bindValue(i, row.at(i));
    }
    QString statement = QStringLiteral("insert into ") + table.toLower();
    if (cols.isEmpty())
        statement += QStringLiteral(" default values");
    else
        statement += QStringLiteral(" (%1) values (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // "returning *" gives back the engine's numbers and defaults, which readBack puts into the
    // row.
    statement += QStringLiteral(" returning *");
    Statement run(db(), statement);
    if (!execBound(run, statement, binds))
        return false;
    readBack(run.query(), row);
    return true;
}

bool Dataset::Private::writes(int i, const Row &row) const
{
    // An insert writes what was assigned or is not null.
    if (state == State::Insert)
        return assigned.value(i) || !isNullValue(row.at(i));
    // An edit writes a column only when assigned, changeable, and different from the original: set
    // to 5 and back to the original 3, it is not written.
    if (!assigned.value(i) || fields.at(i).readOnly)
        return false;
    const QVariant &now = row.at(i);
    const QVariant &was = original.at(i);
    return !(isNullValue(now) == isNullValue(was) && (isNullValue(now) || now == was));
}

bool Dataset::Private::runUpdate(Row &row)
{
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < fields.size(); ++i) {
        if (!writes(i, row))
            continue;
        sets << fields.at(i).name.toLower() + QStringLiteral(" = ?");
        binds << bindValue(i, row.at(i));
    }
    // Nothing changed: no statement runs and it counts as saved.
    if (sets.isEmpty())
        return true;
    QVariantList whereBinds;
    // The original values find the row, so a change to a key column still reaches it.
    const QStringList where = whereClause(original, whereBinds);
    if (where.isEmpty()) {
        fail(failure::Kind::Other, QStringLiteral("no columns identify the row of ") + table);
        return false;
    }
    const QString statement = QStringLiteral("update %1 set %2 where %3 returning *")
                                  .arg(table.toLower(), sets.join(QStringLiteral(", ")),
                                       where.join(QStringLiteral(" and ")));
    Statement run(db(), statement);
    // Bound in placeholder order: the new values, then the where values.
    if (!execBound(run, statement, binds + whereBinds))
        return false;
    const bool found = readBack(run.query(), row);
    // No row came back: the row was changed or deleted elsewhere since it was read.
    if (!found) {
        fail(failure::Kind::ChangedElsewhere, QStringLiteral("no row of %1 to update").arg(table), statement);
        return false;
    }
    return true;
}

bool Dataset::Private::runDelete(const Row &row)
{
    QVariantList binds;
    const QStringList where = whereClause(row, binds);
    if (where.isEmpty()) {
        fail(failure::Kind::Other, QStringLiteral("no columns identify the row of ") + table);
        return false;
    }
    const QString statement =
        QStringLiteral("delete from %1 where %2").arg(table.toLower(), where.join(QStringLiteral(" and ")));
    Statement run(db(), statement);
    if (!execBound(run, statement, binds))
        return false;
    // Nothing deleted means the row was changed or deleted elsewhere.
    if (run.query().numRowsAffected() == 0) {
        fail(failure::Kind::ChangedElsewhere, QStringLiteral("no row of %1 to delete").arg(table), statement);
        return false;
    }
    return true;
}

bool Dataset::post()
{
    // aboutToPost goes out even when closed or not editing.
    emit aboutToPost();
    if (!d->isOpen) {
        d->fail(failure::Kind::NotOpen, QStringLiteral("%1 is not open").arg(objectName()));
        return false;
    }
    if (!isEditing())
        return true;
    d->refusal.reset();
    // The refusal is taken after each hook; a hook that cancels the change also stops the post.
    for (const Hook &h : std::as_const(d->beforePostHooks)) {
        h(*this);
        if (const auto refusal = std::exchange(d->refusal, std::nullopt)) {
            d->setError(*refusal);
            return false;
        }
        if (!isEditing()) {
            d->fail(failure::Kind::NotSaved, QStringLiteral("a rule of %1 cancelled the change").arg(objectName()));
            return false;
        }
    }
    // A query dataset in an edit state fails through failPost, so post-error hooks hear of it.
    if (!isTable()) {
        d->fail(failure::Kind::ReadOnly, QStringLiteral("the rows of a query cannot be changed"));
        return d->failPost(d->lastError);
    }
    const bool inserting = d->state == State::Insert;
    // Everything the write path took is released when `unit` goes without
    // a commit, whichever way this returns.
    std::unique_ptr<UnitOfWork> unit;
    if (!d->beginWrite(inserting ? Write::Insert : Write::Update, &unit))
        return false;
    // The write works on a copy, so a failed write leaves the cached row as the user left it,
    // still being edited.
    Row row = d->rows.at(d->rowIndex());
    // runInsert or runUpdate runs first, inside the unit begun above; endWrite then commits or
    // rolls back.
    if (!d->endWrite(std::move(unit), inserting ? d->runInsert(row) : d->runUpdate(row)))
        return d->failPost(d->lastError);
    d->clearError();
    d->rows[d->rowIndex()] = row;
    // With keyset paging the key is noted, so a later page does not show the row a second time.
    if (!d->pageKey.isEmpty())
        d->storedHere.insert(d->keyText(row));
    d->assigned.fill(false);
    d->modified = false;
    d->setState(State::Browse);
    d->notifyRow();
    d->notifyCurrent();
    for (const Hook &h : std::as_const(d->afterPostHooks))
        h(*this);
    return true;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (d->state == State::Insert) {
        // The inserted row leaves rows, and every visible index above it moves down by one.
        const int rowIndex = d->rowIndex();
        if (rowIndex >= 0) {
            d->rows.remove(rowIndex);
            d->visible.remove(d->cur);
            for (int &v : d->visible)
                if (v > rowIndex)
                    --v;
        }
        d->cur = d->visible.isEmpty() ? -1 : qBound(0, d->curBeforeInsert, int(d->visible.size()) - 1);
        d->bof = d->eof = d->visible.isEmpty();
        d->assigned.fill(false);
        d->modified = false;
        d->setState(State::Browse);
        d->notifyReset();
        return;
    }
    // An edit puts the original values back.
    if (d->hasRow())
        d->rows[d->rowIndex()] = d->original;
    d->assigned.fill(false);
    d->modified = false;
    d->setState(State::Browse);
    d->notifyRow();
    d->notifyCurrent();
}

bool Dataset::remove()
{
    if (!d->isOpen) {
        d->fail(failure::Kind::NotOpen, QStringLiteral("%1 is not open").arg(objectName()));
        return false;
    }
    if (d->refuseReadOnly())
        return false;
    // A pending insert is just dropped and counts as deleted.
    if (d->state == State::Insert) {
        cancel();
        return true;
    }
    // A pending edit is cancelled first, so the delete finds the row by its stored values.
    if (d->state == State::Edit)
        cancel();
    if (!d->hasRow()) {
        d->setError(QStringLiteral("there is no row to delete"));
        return false;
    }
    if (!isTable()) {
        d->fail(failure::Kind::ReadOnly, QStringLiteral("the rows of a query cannot be changed"));
        return false;
    }
    d->refusal.reset();
    for (const Hook &h : std::as_const(d->beforeDeleteHooks)) {
        h(*this);
        if (const auto refusal = std::exchange(d->refusal, std::nullopt)) {
            d->setError(*refusal);
            return false;
        }
    }
    // A before-delete hook may have moved the cursor off every row.
    if (!d->hasRow())
        return false;
    std::unique_ptr<UnitOfWork> unit;
    if (!d->beginWrite(Write::Delete, &unit))
        return false;
    const int rowIndex = d->rowIndex();
    // Delete-error hooks run for any failure here, whether refused, unmatched or from the engine.
    if (!d->endWrite(std::move(unit), d->runDelete(d->rows.at(rowIndex)))) {
        for (const Hook &h : std::as_const(d->deleteErrorHooks))
            h(*this);
        return false;
    }
    d->clearError();
    // A row gone from the catalog moves the later ones up by one.
    if (d->pageSize > 0 && d->pageKey.isEmpty() && d->readCount > 0)
        --d->readCount;
    d->rows.remove(rowIndex);
    d->visible.remove(d->cur);
    for (int &v : d->visible)
        if (v > rowIndex)
            --v;
    // Deleting the last visible row makes the new last one current.
    if (d->cur >= d->visible.size())
        d->cur = int(d->visible.size()) - 1;
    d->bof = d->eof = d->visible.isEmpty();
    d->notifyReset();
    for (const Hook &h : std::as_const(d->afterDeleteHooks))
        h(*this);
    // Runs even when the position is unchanged, as another row now sits there.
    d->scrolled();
    return true;
}

// ---- hooks -----------------------------------------------------------------

void Dataset::setStoredValue(const QString &field, const QVariant &value)
{
    // Only while editing: it changes the original, which the update's where clause, oldValue and
    // writes() all use. A value that cannot be converted stores null.
    const int i = d->columnOf(field);
    if (d->state != State::Edit || i < 0 || i >= d->original.size())
        return;
    const auto v = d->coerce(i, value);
    d->original[i] = v ? *v : QVariant();
}

void Dataset::refuse(const QString &reason)
{
    // A refusal always says something.
    d->refusal.emplace(reason.isEmpty() ? QStringLiteral("refused") : reason);
}

// Change hooks add up; onSetText below replaces the field's hook.
void Dataset::onFieldChange(const QString &field, FieldHook hook) { d->fieldHooks[field.toLower()].append(std::move(hook)); }
void Dataset::onSetText(const QString &field, SetTextHook hook) { d->textHooks[field.toLower()] = std::move(hook); }
void Dataset::onNewRecord(Hook hook) { d->newRecordHooks.append(std::move(hook)); }
void Dataset::onBeforePost(Hook hook) { d->beforePostHooks.append(std::move(hook)); }
void Dataset::onAfterPost(Hook hook) { d->afterPostHooks.append(std::move(hook)); }
void Dataset::onBeforeDelete(Hook hook) { d->beforeDeleteHooks.append(std::move(hook)); }
void Dataset::onAfterDelete(Hook hook) { d->afterDeleteHooks.append(std::move(hook)); }
void Dataset::onDeleteError(Hook hook) { d->deleteErrorHooks.append(std::move(hook)); }
void Dataset::onAfterScroll(Hook hook) { d->afterScrollHooks.append(std::move(hook)); }
void Dataset::onPostError(PostErrorHook hook) { d->postErrorHooks.append(std::move(hook)); }

// ---- master / detail -------------------------------------------------------

void Dataset::setMaster(Dataset *master, const QStringList &detailFields, const QStringList &masterFields)
{
    // Connections to the old master go before the new ones are made.
    for (const auto &c : std::as_const(d->masterConnections))
        disconnect(c);
    d->masterConnections.clear();
    d->master = master;
    d->detailFields = detailFields;
    d->masterFields = masterFields;
    if (master) {
        // Changes of row compare the link values first; the master opening or closing always
        // filters again.
        d->masterConnections << connect(master, &Dataset::currentChanged, this, [this] { d->followMaster(false); })
                             << connect(master, &Dataset::rowsReset, this, [this] { d->followMaster(false); })
                             << connect(master, &Dataset::rowChanged, this, [this] { d->followMaster(false); })
                             << connect(master, &Dataset::closed, this, [this] { d->followMaster(true); })
                             << connect(master, &Dataset::opened, this, [this] { d->followMaster(true); });
    }
    // An open dataset filters at once; a closed one does so when it opens.
    if (d->isOpen) {
        d->readMasterValues();
        d->rebuildVisible();
        d->notifyReset();
    }
}

Dataset *Dataset::master() const { return d->master; }

void Dataset::disableControls() { ++d->disabled; }

void Dataset::enableControls()
{
    // Extra calls are ignored; the last matching one sends a reset so views catch up on everything
    // held back.
    if (d->disabled == 0)
        return;
    if (--d->disabled == 0)
        d->notifyReset();
}

// ---- today -------------------------------------------------------------------

static QDate &pinnedToday()
{
    // Invalid until setToday pins a date.
    static QDate date;
    return date;
}

QDate today()
{
    // Unpinned, or pinned with an invalid date, gives the system date.
    const QDate pinned = pinnedToday();
    return pinned.isValid() ? pinned : QDate::currentDate();
}

void describe(Dataset &dataset, std::initializer_list<FieldLook> looks)
{
    // A null or empty heading and an empty display format are skipped. Field names are read as
    // Latin-1, headings as UTF-8.
    for (const FieldLook &l : looks) {
        if (l.heading && *l.heading)
            dataset.setHeading(QString::fromLatin1(l.field), QString::fromUtf8(l.heading));
        if (!l.display.isEmpty())
            dataset.setDisplayFormat(QString::fromLatin1(l.field), l.display);
    }
}

void setToday(const QDate &date) { pinnedToday() = date; }

} // namespace tk
