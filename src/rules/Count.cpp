/*
 * Reads one number from the catalog through a prepared statement, and logs the engine's text and
 * the statement when it cannot.
 */
#include "rules/Count.h"

#include "toolkit/Statements.h"

#include <QDebug>
#include <QSqlError>

namespace rules {

std::optional<qint64> count(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    tk::Statement statement(db, sql);
    // A statement that returns no row counts as a failure, not as zero.
    if (statement.exec(params) && statement.query().next())
        return statement.query().value(0).toLongLong();
    qWarning().noquote() << "count failed:" << statement.lastError().text().trimmed() << "| statement:" << sql;
    return std::nullopt;
}

} // namespace rules
