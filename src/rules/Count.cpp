#include "rules/Count.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace rules {

std::optional<qint64> count(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (ok && q.exec() && q.next())
        return q.value(0).toLongLong();
    qWarning().noquote() << "count failed:" << q.lastError().text().trimmed() << "| statement:" << sql;
    return std::nullopt;
}

} // namespace rules
