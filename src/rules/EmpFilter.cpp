/*
 * Turns the lists' one-number code into an employee filter, and gives that filter's SQL condition
 * and its bound value.
 */
#include "rules/EmpFilter.h"

EmpFilter EmpFilter::fromCode(int code)
{
    if (code >= 1 && code <= 9)
        return group(code);
    if (code >= 11 && code <= 99)
        return office(code - 10);
    // Code 100 itself falls through to everybody; 101 gives branch 1.
    if (code > 100)
        return branch(code - 100);
    return EmpFilter();
}

QString EmpFilter::condition() const
{
    switch (m_kind) {
    case Kind::Group:
        return QStringLiteral(" and E.GID=?");
    case Kind::Office:
        return QStringLiteral(" and E.OfficeID=?");
    case Kind::Branch:
        return QStringLiteral(" and E.BranchID=?");
    case Kind::All:
        break;
    }
    return QString();
}

QVariantList EmpFilter::params() const
{
    // Everybody binds nothing, which matches the empty condition.
    return m_kind == Kind::All ? QVariantList() : QVariantList{m_id};
}
