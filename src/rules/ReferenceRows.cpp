/*
 * Maps each reference table to the column that names its rows and the caption the operator knows
 * that name by, and builds the refusal for a row whose name is blank from that caption.
 */
#include "rules/ReferenceRows.h"


namespace rules {

ReferenceName referenceName(const QString &table)
{
    // Table names are matched case-insensitively and spelled exactly as here, "departmen"
    // included.
    static const struct {
        const char *table, *column, *caption;
    } names[] = {
        {"departmen", "DepName", "اسم الإدارة"},
        {"section", "SectionName", "اسم القسم"},
        {"branch", "BranchName", "اسم الفرع"},
        {"range", "RangeName", "اسم الرتبة أو الوظيفة"},
        {"vactype", "VacName", "اسم الإجازة"},
        {"office", "OfficeName", "اسم المكتب"},
        {"groups", "GName", "اسم المجموعة"},
        {"mpos", "ManagerPos", "المسمى"},
    };
    for (const auto &n : names)
        if (table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(n.column), QString::fromUtf8(n.caption)};
    // Tables not listed get an empty column, which referenceRowRefusal reads as having no naming
    // rule.
    return {};
}

QString referenceRowRefusal(const QString &table, const QVariant &name)
{
    const ReferenceName reference = referenceName(table);
    // A null name reads as an empty string and is refused. For example, table "Section" with name
    // "  " trims to empty and is refused with the section caption, while a table not in the list
    // passes whatever its name.
    if (reference.column.isEmpty() || !name.toString().trimmed().isEmpty())
        return {};
    return QStringLiteral("يجب إدخال ") + reference.caption + QStringLiteral(" قبل التخزين");
}

} // namespace rules
