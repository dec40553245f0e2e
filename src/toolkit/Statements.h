#pragma once
// Statements prepared once per connection and kept for the next run of the
// same text: the engine parses and plans a statement the first time only (on
// PostgreSQL a prepare is a round trip of its own, and so is freeing it).
//
// The kept statements belong to one open connection. They are forgotten when
// the connection is removed, replaced or closed and opened again (the owner
// says so with forgetStatements before it does; a connection found replaced
// is noticed as well), and when a table's shape changes, as a statement
// prepared on the old shape may not be run on the new one: a kept statement
// is prepared afresh when the catalog's shape changed since its prepare,
// whoever changed it.
//
// A statement is lent to one user at a time and goes back finished, so that
// it holds no rows or locks between runs; the same text asked for while it is
// lent is prepared afresh. Read every row you need before the lease ends.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace tk {

class Statement {
public:
    // The statement `sql` on the connection `db`, from the connection's kept
    // statements or prepared now. Statements that cannot be prepared (those
    // that change the catalog's tables, settings, savepoints) run unprepared
    // when they take no values, and are not kept.
    Statement(const QSqlDatabase &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Runs with the values bound by position ("?") or by name (":name").
    // Returns whether it ran; lastError() says why not.
    bool exec(const QVariantList &values = {});
    bool exec(const QVariantMap &values);
    // The rows and the affected count of the last run.
    QSqlQuery &query() { return *m_query; }
    QSqlError lastError() const { return m_error; }
    // Not kept after this use (its rows could not be read, for instance).
    void discard() { m_failed = true; }

private:
    bool prepare();
    bool run(bool hasValues, const std::function<void(QSqlQuery &)> &bind);

    QString m_connection;
    QString m_sql;
    std::unique_ptr<QSqlQuery> m_query;
    quint64 m_generation = 0;      // of the connection's kept statements when lent
    qint64 m_shape = 0;            // the catalog's schema version when lent
    bool m_kept = false;           // goes back to the kept statements after a run
    bool m_prepared = false;
    bool m_reused = false;         // came from the kept statements
    bool m_failed = false;
    QSqlError m_error;
};

// Frees the statements kept for the connection of that name (every
// connection when the name is empty). Call it before closing or replacing a
// connection, and after changing a table's shape.
void forgetStatements(const QString &connectionName = QString());
// How many statements are kept for the connection (for tests).
int keptStatements(const QString &connectionName);

// The statement's first keyword in lower case ("select", "with", "alter"...),
// past leading blanks, parentheses and comments.
QString leadingWord(const QString &sql);

} // namespace tk
