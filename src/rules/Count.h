#pragma once
// The one number a rule asks the catalog for.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

namespace rules {

// The first column of the first row of `sql` (a count) with `params` bound
// in order; nothing when it cannot be read (the engine's text is logged).
std::optional<qint64> count(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

} // namespace rules
