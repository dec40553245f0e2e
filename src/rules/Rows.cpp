/*
 * Runs a select through a tk::Dataset on the caller's connection. It copies each row out as a list
 * of values in field order, so callers handle plain values rather than a dataset.
 */
#include "rules/Rows.h"

#include "toolkit/Dataset.h"

namespace rules {

std::optional<QList<QVariantList>> readRows(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    tk::Dataset read(QStringLiteral("RuleRows"));
    read.setConnectionName(db.connectionName());
    read.setSql(sql, params);
    // Nothing, as opposed to an empty list, tells callers the read failed rather than found no
    // rows.
    if (!read.open())
        return std::nullopt;
    const QStringList fields = read.fieldNames();
    QList<QVariantList> rows;
    rows.reserve(read.recordCount());
    for (int r = 0; r < read.recordCount(); ++r) {
        QVariantList row;
        row.reserve(fields.size());
        for (const QString &field : fields)
            row << read.value(r, field);
        rows << row;
    }
    return rows;
}

} // namespace rules
