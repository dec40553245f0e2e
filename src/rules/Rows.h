#pragma once
// Reading a rule's rows the way the program's datasets read them.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

namespace rules {

// The rows of the select `sql` with `params` bound in order, each row its
// values in the order of the select's columns. A failure is logged; a read
// that found the connection lost runs once more when the connection's owner
// regains it. Nothing when the rows could not be read.
std::optional<QList<QVariantList>> readRows(const QSqlDatabase &db, const QString &sql,
                                            const QVariantList &params = {});

} // namespace rules
