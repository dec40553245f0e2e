/*
 * Builds the three people lists as toolkit lookup models keyed by ID, over one select of employees
 * joined to their ranks. Each list adds its own condition to that select's where clause. The
 * models are children of this object, and invalidate() drops what all three have read.
 */
#include "data/EmployeeLookups.h"

#include "toolkit/LookupModel.h"

namespace {

const QString kPeople = QStringLiteral(
    "select E.ID,E.EName,R.RangeName,R.RKindLocal,R.Madany from employee E,range R where E.RangeID=R.RangeID");

tk::LookupModel *people(const QString &connectionName, const QString &condition, QObject *parent)
{
    // The condition is appended after the join's where, so it must begin with " and"; an empty
    // condition keeps every employee. In SQL a null Retire fails Retire<>1, so such employees are
    // left out of the serving lists.
    auto *list = new tk::LookupModel(connectionName, kPeople + condition, QStringLiteral("ID"),
                                     {QStringLiteral("ID"), QStringLiteral("EName"), QStringLiteral("RangeName"),
                                      QStringLiteral("RKindLocal"), QStringLiteral("Madany")},
                                     parent);
    list->setDisplayFormat(QStringLiteral("RKindLocal"), QStringLiteral("محلي;عسكري"));
    list->setDisplayFormat(QStringLiteral("Madany"), QStringLiteral("مدني;-"));
    return list;
}

} // namespace

EmployeeLookups::EmployeeLookups(const QString &connectionName, QObject *parent)
    : QObject(parent),
      m_all(people(connectionName, QString(), this)),
      m_serving(people(connectionName, QStringLiteral(" and E.Retire<>1"), this)),
      m_officers(people(connectionName, QStringLiteral(" and R.IsOfficer=1 and E.Retire<>1"), this))
{
}

EmployeeLookups::~EmployeeLookups() = default;

void EmployeeLookups::invalidate()
{
    for (tk::LookupModel *list : {m_all, m_serving, m_officers})
        list->invalidate();
}
