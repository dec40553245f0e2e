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

// The serving employees whose column `key` names no row of `table` (keyed
// by the same name): those between two neighbouring keys, or before the
// first or after the last, each stretch read from the column's index.
QString servingBetweenKeys(const QString &table, const QString &key)
{
    const QString end = QStringLiteral("9223372036854775807");
    return QStringLiteral("select E.ID from (select K.%2 as lo, coalesce((select min(N.%2) from %1 N where N.%2>K.%2), "
                          "%3) as hi from %1 K union all select -%3, coalesce((select min(%2) from %1), %3)) G "
                          "join employee E on E.%2>G.lo and E.%2<G.hi where E.Retire<>1")
        .arg(table, key, end);
}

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

int servingWithoutRankOrGroup(const QSqlDatabase &db)
{
    const auto n = count(db, QStringLiteral("select count(*) from ("
                                            "select ID from employee where Retire<>1 and (RangeID is null or GID is null)"
                                            " union ")
                                 + servingBetweenKeys(QStringLiteral("range"), QStringLiteral("RangeID"))
                                 + QStringLiteral(" union ")
                                 + servingBetweenKeys(QStringLiteral("groups"), QStringLiteral("GID"))
                                 + QStringLiteral(") B"));
    return n ? int(*n) : -1;
}

} // namespace rules
