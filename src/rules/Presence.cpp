#include "rules/Presence.h"

#include "data/Presence.h"
#include "rules/Count.h"

namespace rules {

namespace {

// The set of those away joined to the serving employees, which the engine
// answers from its indexes.
const QString kOnLeaveOrCourseSql = QStringLiteral(
    "select count(*) from employee E join ("
    "select V.EmployeeID as EmpID from vacation V where V.IsApproval=1 and ? between V.VFrom and V.VTo "
    "union select D.EmpID from dora D where D.IsApproval=1 and ? between D.FromDate and D.ToDate"
    ") A on A.EmpID=E.ID where E.Retire<>1");

} // namespace

PresentSet presentEmployees(const QDate &day, const EmpFilter &set)
{
    // Everybody away today once, joined to the serving employees: those
    // whom it does not name are present.
    QStringList away;
    QVariantList params;
    for (const presence::DaySet &s : {presence::onLeave(), presence::absent(), presence::onCourse()}) {
        away << s.select;
        for (int i = 0; i < s.dayParams; ++i)
            params << day;
    }
    PresentSet present;
    present.join = QStringLiteral(" left join (") + away.join(QStringLiteral(" union "))
                   + QStringLiteral(") Away on Away.EmpID=E.ID");
    present.condition = QStringLiteral("E.Retire<>1 and Away.EmpID is null") + set.condition();
    present.params = params + set.params();
    return present;
}

int presentCount(const QSqlDatabase &db, const QDate &day, const EmpFilter &set)
{
    const PresentSet present = presentEmployees(day, set);
    const auto n = count(db, QStringLiteral("select count(*) from employee E") + present.join
                                 + QStringLiteral(" where ") + present.condition,
                         present.params);
    return n ? int(*n) : -1;
}

int onLeaveOrCourseCount(const QSqlDatabase &db, const QDate &day)
{
    const auto n = count(db, kOnLeaveOrCourseSql, {day, day});
    return n ? int(*n) : -1;
}

} // namespace rules
