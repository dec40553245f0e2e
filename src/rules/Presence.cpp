#include "rules/Presence.h"

#include "data/Presence.h"
#include "rules/Count.h"
#include "rules/Rows.h"

#include <initializer_list>

namespace rules {

namespace {

// The employees of the sets on the day, each once (column EmpID); the day
// goes into `params`.
QString unionOf(std::initializer_list<presence::DaySet> sets, const QDate &day, QVariantList *params)
{
    QStringList selects;
    for (const presence::DaySet &s : sets) {
        selects << s.select;
        for (int i = 0; i < s.dayParams; ++i)
            *params << day;
    }
    return selects.join(QStringLiteral(" union "));
}

// Adds the selects of the employees of `among` ("select ID from employee
// where ... and ") whose column `key` names no row of `table` (keyed by the
// same name): those before its first key, after its last or between two,
// each stretch bounded by bound values and read from the column's index;
// with no rows, all who name one. `among` must leave the column's index to
// these bounds. False when the keys cannot be read.
bool addOutsideKeys(const QSqlDatabase &db, const QString &among, const QString &table, const QString &key,
                    QStringList *selects, QVariantList *params)
{
    const auto keys = readRows(db, QStringLiteral("select %2 from %1 order by %2").arg(table, key));
    if (!keys)
        return false;
    const QString serving = among + key;
    if (keys->isEmpty()) {
        *selects << serving + QStringLiteral(" is not null");
        return true;
    }
    *selects << serving + QStringLiteral("<?") << serving + QStringLiteral(">?");
    *params << keys->first().value(0) << keys->last().value(0);
    for (int i = 1; i < keys->size(); ++i) {
        *selects << serving + QStringLiteral(">? and ") + key + QStringLiteral("<?");
        *params << keys->at(i - 1).value(0) << keys->at(i).value(0);
    }
    return true;
}

// How many rows the selects give together, each once.
std::optional<qint64> countOfUnion(const QSqlDatabase &db, const QStringList &selects, const QVariantList &params)
{
    return count(db, QStringLiteral("select count(*) from (") + selects.join(QStringLiteral(" union ")) + QStringLiteral(") B"),
                 params);
}

} // namespace

PresentSet presentEmployees(const QDate &day, const EmpFilter &set)
{
    // Everybody away today once, joined to the serving employees: those
    // whom it does not name are present.
    QVariantList params;
    const QString away = unionOf({presence::onLeave(), presence::absent(), presence::onCourse()}, day, &params);
    PresentSet present;
    present.join = QStringLiteral(" left join (") + away + QStringLiteral(") Away on Away.EmpID=E.ID");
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
    // The set of those away joined to the serving employees, which the
    // engine answers from its indexes.
    QVariantList params;
    const QString away = unionOf({presence::onLeave(), presence::onCourse()}, day, &params);
    const auto n = count(db,
                         QStringLiteral("select count(*) from employee E join (") + away
                             + QStringLiteral(") A on A.EmpID=E.ID where E.Retire<>1"),
                         params);
    return n ? int(*n) : -1;
}

int servingWithoutRankOrGroup(const QSqlDatabase &db)
{
    const QString serving = QStringLiteral("select ID from employee where Retire<>1 and ");
    QStringList selects{serving + QStringLiteral("(RangeID is null or GID is null)")};
    QVariantList params;
    if (!addOutsideKeys(db, serving, QStringLiteral("range"), QStringLiteral("RangeID"), &selects, &params)
        || !addOutsideKeys(db, serving, QStringLiteral("groups"), QStringLiteral("GID"), &selects, &params))
        return -1;
    const auto n = countOfUnion(db, selects, params);
    return n ? int(*n) : -1;
}

int awayWithRankCount(const QSqlDatabase &db)
{
    const auto away = count(db, QStringLiteral("select count(*) from employee where EmpCase in (2,3,4)"));
    // The state kept out of the index's choice: the rank's index reads the
    // few outside the rank table's keys.
    const QString awayAmong = QStringLiteral("select ID from employee where +EmpCase in (2,3,4) and ");
    QStringList selects{awayAmong + QStringLiteral("RangeID is null")};
    QVariantList params;
    if (!away || !addOutsideKeys(db, awayAmong, QStringLiteral("range"), QStringLiteral("RangeID"), &selects, &params))
        return -1;
    const auto withoutRank = countOfUnion(db, selects, params);
    return withoutRank ? int(*away - *withoutRank) : -1;
}

} // namespace rules
