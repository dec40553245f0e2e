#include "rules/Balances.h"

#include "data/Session.h"
#include "rules/Rows.h"
#include "toolkit/Failures.h"
#include "toolkit/Statements.h"

#include <QSqlError>
#include <QSqlQuery>

namespace rules {

namespace {

// The Sunday-leave type: the first one marked.
const QString kSundayType = QStringLiteral("(select min(VacTID) from vactype where EverySun1=1)");

// Added and opening days per leave type (empty when no row of a type holds
// a number), the Sundays on the Sunday-leave type (a row of its own when it
// has neither), less the approved leave taken per leave name: a leave
// without a positive count takes nothing, a name without a balance row
// loses nothing. Parameters: sundays, sundays, employee ×3, sundays.
const QString kBalances = QStringLiteral(
    "select VT.VacTID as VacTID, VT.VacName as VacName,"
    " case when S.vid is null then CAST(? AS INTEGER)"
    " else S.days + case when VT.VacTID=%1 then CAST(? AS INTEGER) else 0 end end"
    " - coalesce(T.taken, 0) as days"
    " from vactype VT"
    " left join (select vid, sum(ex1) as days from"
    " (select B.VacKindID as vid, sum(B.Days) as ex1 from balance B where B.EmpID=? group by B.VacKindID"
    " union all"
    " select FB.VacTID as vid, sum(FB.Days) as ex1 from FirstBalance FB where FB.EmpID=? group by FB.VacTID) D"
    " group by vid) S on S.vid=VT.VacTID"
    " left join (select TT.VacName as vname, sum(case when V.Days>0 then V.Days else 0 end) as taken"
    " from vacation V, vactype TT where V.IsApproval=1 and V.EmployeeID=? and V.VKindID=TT.VacTID"
    " group by TT.VacName) T on T.vname=VT.VacName and VT.VacName<>''"
    " where VT.HasBalance=1 and (S.vid is not null or (CAST(? AS INTEGER)<>0 and VT.VacTID=%1))"
    " order by VT.VacTID").arg(kSundayType);

const QString kEmployeeDates = QStringLiteral("select AppointDate, RetireDate from employee where ID=?");

// The row is made only where none is; the key refuses a second one made at
// the same moment elsewhere.
const QString kOpeningBalance = QStringLiteral(
    "insert into FirstBalance (EmpID, VacTID, Days) select CAST(? AS INTEGER), CAST(? AS INTEGER), 0"
    " where not exists (select EmpID from FirstBalance where EmpID=? and VacTID=?)");

} // namespace

int countSundays(const QDate &appointed, const QDate &retired, const QDate &countStart, const QDate &today)
{
    if (!countStart.isValid() || !today.isValid())
        return 0;
    QDate start = appointed.isValid() ? std::max(appointed, countStart) : countStart;
    const QDate end = retired.isValid() ? std::max(retired, today) : today;
    start = start.addDays((Qt::Sunday - start.dayOfWeek()) % 7);
    if (start > end)
        return 0;
    return int(start.daysTo(end) / 7) + 1;
}

std::optional<int> sundaysOf(const QSqlDatabase &db, qint64 employee, const QDate &today, const QDate &countStart)
{
    const auto rows = readRows(db, kEmployeeDates, {employee});
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return 0;
    const QVariantList &row = rows->constFirst();
    return countSundays(row.value(0).toDate(), row.value(1).toDate(), countStart, today);
}

BalancesQuery balancesQuery(qint64 employee, int sundays)
{
    return {kBalances, {sundays, sundays, employee, employee, employee, sundays}};
}

std::optional<BalancesQuery> balancesQuery(const QSqlDatabase &db, qint64 employee, const QDate &today,
                                           const QDate &countStart)
{
    const std::optional<int> sundays = sundaysOf(db, employee, today, countStart);
    if (!sundays)
        return std::nullopt;
    return balancesQuery(employee, *sundays);
}

std::optional<QList<Balance>> balancesOf(const QSqlDatabase &db, qint64 employee, const QDate &today,
                                         const QDate &countStart)
{
    const std::optional<BalancesQuery> query = balancesQuery(db, employee, today, countStart);
    const auto rows = query ? readRows(db, query->sql, query->params) : std::nullopt;
    if (!rows)
        return std::nullopt;
    QList<Balance> balances;
    for (const QVariantList &row : *rows) {
        Balance b;
        b.type = row.value(0).toInt();
        b.name = row.value(1).toString();
        if (!row.value(2).isNull())
            b.days = row.value(2).toInt();
        balances << b;
    }
    return balances;
}

OpeningBalance ensureOpeningBalance(const QSqlDatabase &db, const Session &session, qint64 employee, qint64 type)
{
    // The empty row is anyone's who is signed in; days are the
    // administrators' (the opening-balance dataset checks those).
    if (!session.signedIn())
        return OpeningBalance::Refused;
    // Run on every employee shown: prepared once per connection.
    tk::Statement q(db, kOpeningBalance);
    if (q.exec(QVariantList{employee, type, employee, type}))
        return q.query().numRowsAffected() > 0 ? OpeningBalance::Created : OpeningBalance::Existed;
    const QSqlError error = q.lastError();
    tk::failure::log(QStringLiteral("making an opening balance failed"), error.text(), kOpeningBalance);
    return tk::failure::classify(error, db) == tk::failure::Kind::Duplicate ? OpeningBalance::Existed
                                                                          : OpeningBalance::Failed;
}

} // namespace rules
