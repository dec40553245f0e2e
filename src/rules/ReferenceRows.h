#pragma once
// The reference tables (departments, sections, branches, ranks, leave types,
// offices, groups, approver titles): what a row needs before it is stored.

#include <QString>
#include <QVariant>

namespace rules {

// The column that names a row of a reference table and the caption the
// operator knows it by; both empty for any other table.
struct ReferenceName {
    QString column;
    QString caption;
};
ReferenceName referenceName(const QString &table);

// Why a row of the reference table with this name cannot be stored; empty
// when it can. A name of blanks only is no name.
QString referenceRowRefusal(const QString &table, const QVariant &name);

} // namespace rules
