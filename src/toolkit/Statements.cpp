#include "toolkit/Statements.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace tk {

namespace {

// Beyond this many texts per connection the least recently used goes.
constexpr int kKeptPerConnection = 256;

// A schema version that could not be read: nothing kept is run on it.
constexpr qint64 kUnknownShape = -1;

// The engine's own connection (sqlite3*, PGconn*): a connection closed and
// opened again has another one.
const void *nativeHandle(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant h = driver->handle();
    return h.isValid() && h.constData() ? *static_cast<const void *const *>(h.constData()) : nullptr;
}

bool prepares(const QString &sql)
{
    // Several statements in one text run only unprepared.
    if (sql.contains(QLatin1Char(';')))
        return false;
    static const QStringList words{QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values"),
                                   QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")};
    return words.contains(leadingWord(sql));
}

bool changesTables(const QString &sql)
{
    static const QStringList words{QStringLiteral("alter"), QStringLiteral("drop"), QStringLiteral("create")};
    return words.contains(leadingWord(sql));
}

// PostgreSQL refuses a prepared statement whose tables changed shape under it
// ("cached plan must not change result type").
bool staleShape(const QSqlError &error) { return error.nativeErrorCode() == QLatin1String("0A000"); }

// Per connection name: the statements kept for reuse, keyed by their text.
// An entry belongs to one driver object and one open connection of it.
class Cache {
public:
    std::unique_ptr<QSqlQuery> take(const QSqlDatabase &db, const QString &sql, quint64 *generation, qint64 *shape)
    {
        const QMutexLocker lock(&m_mutex);
        dropOrphansOfGoneDrivers();
        Entry &e = m_entries[db.connectionName()];
        const void *handle = nativeHandle(db);
        if (!e.generation || e.driver != db.driver() || e.handle != handle) {
            retire(e);
            e.driver = db.driver();
            e.handle = handle;
        }
        *generation = e.generation;
        *shape = shapeVersion(db, e);
        auto it = e.kept.find(sql);
        if (it == e.kept.end())
            return nullptr;
        std::unique_ptr<QSqlQuery> q = std::move(it->second.query);
        const bool sameShape = it->second.shape == *shape && *shape != kUnknownShape;
        e.kept.erase(it);
        if (!sameShape)
            return nullptr;                       // prepared on another shape: freed, and prepared afresh
        return q;
    }

    // A statement back from its user: kept when it still belongs to the
    // connection's entry and no other of its text is kept already.
    void give(const QString &connection, const QString &sql, quint64 generation, qint64 shape,
              std::unique_ptr<QSqlQuery> q)
    {
        const QMutexLocker lock(&m_mutex);
        auto found = m_entries.find(connection);
        if (found == m_entries.end() || found->second.generation != generation) {
            park(std::move(q));
            return;
        }
        Entry &e = found->second;
        if (e.kept.count(sql))
            return;                               // a second one of the text: freed as it goes
        e.kept.emplace(sql, Kept{std::move(q), ++m_clock, shape});
        if (e.kept.size() > kKeptPerConnection) {
            auto oldest = e.kept.begin();
            for (auto i = e.kept.begin(); i != e.kept.end(); ++i)
                if (i->second.used < oldest->second.used)
                    oldest = i;
            e.kept.erase(oldest);
        }
    }

    // A statement that failed: not lent again, and not freed while its
    // driver lives (its connection may be the one that was lost).
    void setAside(std::unique_ptr<QSqlQuery> q)
    {
        const QMutexLocker lock(&m_mutex);
        park(std::move(q));
    }

    void forget(const QString &connection)
    {
        const QMutexLocker lock(&m_mutex);
        for (auto e = m_entries.begin(); e != m_entries.end();) {
            if (!connection.isEmpty() && e->first != connection) {
                ++e;
                continue;
            }
            retire(e->second);
            e = m_entries.erase(e);
        }
        dropOrphansOfGoneDrivers();
    }

    int count(const QString &connection)
    {
        const QMutexLocker lock(&m_mutex);
        const auto e = m_entries.find(connection);
        return e == m_entries.end() ? 0 : int(e->second.kept.size());
    }

private:
    struct Kept {
        std::unique_ptr<QSqlQuery> query;
        quint64 used = 0;
        qint64 shape = 0;                 // the catalog's schema version it was prepared on
    };
    struct Entry {
        QPointer<QSqlDriver> driver;
        const void *handle = nullptr;
        quint64 generation = 0;
        std::unordered_map<QString, Kept> kept;
        qint64 shapeRead = kUnknownShape;         // the version the connection has read the shape of
    };

    // The catalog's schema version, which every change of a table's shape
    // moves, by this connection or another. SQLite prepares a statement
    // again by itself when the shape changed since its prepare, but the
    // driver keeps the column count it read at the prepare and then fills
    // the first row past its end: such a statement must be prepared afresh
    // instead, and on a connection that has read the new shape (a change by
    // another connection reaches this one's copy of the shape only when a
    // statement runs). PostgreSQL refuses a statement prepared on another
    // shape (staleShape), and it is prepared again then; its version is
    // always 0.
    static qint64 shapeVersion(const QSqlDatabase &db, Entry &e)
    {
        if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite)
            return 0;
        if (!e.handle)
            return kUnknownShape;
        // Asked of the engine itself: a statement of Qt's for it would cost
        // every kept statement's run as much again. It is prepared each time
        // so that nothing of it is left to hold the connection open.
        sqlite3 *handle = static_cast<sqlite3 *>(const_cast<void *>(e.handle));
        sqlite3_stmt *pragma = nullptr;
        qint64 version = kUnknownShape;
        if (sqlite3_prepare_v2(handle, "pragma schema_version", -1, &pragma, nullptr) == SQLITE_OK
            && sqlite3_step(pragma) == SQLITE_ROW)
            version = sqlite3_column_int64(pragma, 0);
        sqlite3_finalize(pragma);
        if (version != kUnknownShape && version != e.shapeRead) {
            // Reading the schema's table makes the connection read the new shape.
            if (sqlite3_exec(handle, "select 1 from sqlite_master limit 1", nullptr, nullptr, nullptr) != SQLITE_OK)
                return kUnknownShape;
            e.shapeRead = version;
        }
        return version;
    }

    struct Orphan {
        QPointer<QSqlDriver> driver;
        std::unique_ptr<QSqlQuery> query;
    };

    // The entry's statements are not lent again. They are not freed while
    // their driver lives either: freeing one names it to the engine, which
    // on a lost connection fails, and on PostgreSQL naming one that a new
    // session never had fails the transaction in progress. The session's
    // end frees them on the server; here they go with their driver.
    void retire(Entry &e)
    {
        // Never used before by any entry: a statement lent by an entry that
        // was retired or forgotten since is not taken back.
        e.generation = ++m_generations;
        for (auto &k : e.kept)
            park(std::move(k.second.query));
        e.kept.clear();
        e.shapeRead = kUnknownShape;
    }

    void park(std::unique_ptr<QSqlQuery> q)
    {
        auto *driver = const_cast<QSqlDriver *>(q->driver());
        if (driver)
            m_orphans.push_back(Orphan{driver, std::move(q)});
    }

    void dropOrphansOfGoneDrivers()
    {
        m_orphans.erase(std::remove_if(m_orphans.begin(), m_orphans.end(), [](const Orphan &o) { return !o.driver; }),
                        m_orphans.end());
    }

    QMutex m_mutex;
    std::unordered_map<QString, Entry> m_entries;
    std::vector<Orphan> m_orphans;
    quint64 m_clock = 0;
    quint64 m_generations = 0;
};

Cache &cache()
{
    // Never destroyed: at exit the drivers may be gone or going, and what
    // is kept then is the engine's to free with the session.
    static Cache *c = new Cache;
    return *c;
}

} // namespace

Statement::Statement(const QSqlDatabase &db, const QString &sql)
    : m_connection(db.connectionName()), m_sql(sql), m_kept(prepares(sql))
{
    if (m_kept) {
        m_query = cache().take(db, sql, &m_generation, &m_shape);
        m_prepared = bool(m_query);
        m_reused = m_prepared;
    }
    if (!m_query) {
        m_query = std::make_unique<QSqlQuery>(db);
        m_query->setForwardOnly(true);
    }
}

Statement::~Statement()
{
    if (!m_kept || !m_prepared)
        return;
    if (m_failed) {
        cache().setAside(std::move(m_query));
        return;
    }
    m_query->finish();
    cache().give(m_connection, m_sql, m_generation, m_shape, std::move(m_query));
}

bool Statement::exec(const QVariantList &values)
{
    return run(!values.isEmpty(), [&values](QSqlQuery &q) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
    });
}

bool Statement::exec(const QVariantMap &values)
{
    return run(!values.isEmpty(), [&values](QSqlQuery &q) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    });
}

bool Statement::prepare()
{
    m_prepared = m_query->prepare(m_sql);
    return m_prepared;
}

bool Statement::run(bool hasValues, const std::function<void(QSqlQuery &)> &bind)
{
    bool ok;
    if (!m_kept && !hasValues) {
        // PostgreSQL prepares no statement that changes tables or settings.
        ok = m_query->exec(m_sql);
        if (ok && changesTables(m_sql))
            forgetStatements(m_connection);
    } else {
        ok = (m_prepared || prepare());
        if (ok) {
            bind(*m_query);
            ok = m_query->exec();
        }
        // Prepared on a table that has changed shape since: once more, afresh.
        if (!ok && m_reused && staleShape(m_query->lastError())) {
            const QSqlError first = m_query->lastError();
            cache().setAside(std::move(m_query));
            m_query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
            m_query->setForwardOnly(true);
            m_reused = false;
            ok = prepare();
            if (ok) {
                bind(*m_query);
                ok = m_query->exec();
            }
            if (!ok) {
                m_failed = true;
                m_error = first;
                return false;
            }
        }
    }
    m_failed = !ok;
    m_error = ok ? QSqlError() : m_query->lastError();
    return ok;
}

void forgetStatements(const QString &connectionName) { cache().forget(connectionName); }

int keptStatements(const QString &connectionName) { return cache().count(connectionName); }

QString leadingWord(const QString &sql)
{
    static const QRegularExpression lead(QStringLiteral("^(?:\\s|\\(|--[^\\n]*\\n|/\\*.*?\\*/)*(\\w+)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return lead.match(sql).captured(1).toLower();
}

} // namespace tk
