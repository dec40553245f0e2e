#include "reports/AttendanceLists.h"

#include "data/Presence.h"
#include "rules/Count.h"
#include "rules/Presence.h"
#include "toolkit/Dataset.h"

#include <QSqlQuery>

namespace {

// The present employees as the presence rule defines them, with their rank
// where they have one.
const QString kPresent = QStringLiteral(
    "select E.ID,E.Ename,R.RangeName from employee E left join range R on R.RangeID=E.RangeID");

// One select per away state. Each keeps every employee of its state, also
// one without a record of that kind (overdue from a leave that is over, he
// is in state 3 with no absence row), and dates him by the record that
// keeps him away today, as the presence recomputation found it: not by a
// later leave or an earlier absence.
const QString kAwayOnLeave = QStringLiteral(
    "select ID,Ename,RangeName,MAX(V.BackDate) as BackDate , 'إجازة' AS BackName"
    " from Employee E join range R on E.RangeID=R.RangeID"
    " left join Vacation V on V.EmployeeID=E.ID and V.IsApproval=1 and ? between V.VFrom and V.VTo"
    " where EmpCase=2");
const QString kAwayAbsent = QStringLiteral(
    " UNION select ID,Ename,RangeName,MAX(NI.BackDate) as BackDate , 'تغيب' AS BackName"
    " from Employee E join range R on E.RangeID=R.RangeID"
    " left join NotIn NI on NI.EmpID=E.ID and NI.IsApproval=1 and ((NI.ToDate Is Null) or (? <= NI.ToDate))"
    " where EmpCase=3");
const QString kAwayOnCourse = QStringLiteral(
    " UNION select ID,Ename,RangeName,MAX(D.BackDate) as BackDate , 'دورة' AS BackName"
    " from Employee E join range R on E.RangeID=R.RangeID"
    " left join Dora D on D.EmpID=E.ID and D.IsApproval=1 and ? between D.FromDate and D.ToDate"
    " where EmpCase=4");
const QString kAwayGroupBy = QStringLiteral(" group by ID,Ename,RangeName");
const QString kAwayOrder = QStringLiteral(" order by ID");

std::function<void()> &presenceRecomputation()
{
    static std::function<void()> recompute;
    return recompute;
}

} // namespace

// Opens `rows` on `sql`; a failure leaves them closed.
bool openList(tk::Dataset &rows, const QString &sql, const QVariantList &params)
{
    rows.close();
    rows.setSql(sql, params);
    return rows.open();
}

bool openAlignedList(tk::Dataset &rows, const QString &sql, const QVariantList &params)
{
    const bool ok = openList(rows, sql, params);
    if (ok)
        rows.setAllAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return ok;
}

int LoadPresentList(tk::Dataset &rows, const EmpFilter &set)
{
    const rules::PresentSet present = rules::presentEmployees(tk::today(), set);
    const QString sql = kPresent + present.join + QStringLiteral(" where ") + present.condition
                        + QStringLiteral(" order by E.ID");
    // A failure leaves the list closed: the print shows no older rows.
    return openAlignedList(rows, sql, present.params) ? rows.recordCount() : -1;
}

namespace {

// The away list's select (without its order) and its values.
QString awaySelect(const EmpFilter &set, QVariantList *params)
{
    const QVariant today = tk::today();
    for (int i = 0; i < 3; ++i) {
        params->append(today);
        params->append(set.params());
    }
    const QString band = set.condition() + kAwayGroupBy;
    return kAwayOnLeave + band + kAwayAbsent + band + kAwayOnCourse + band;
}

} // namespace

int LoadNotPresentList(tk::Dataset &rows, const EmpFilter &set, bool recomputePresence)
{
    if (recomputePresence) {
        if (presenceRecomputation())
            presenceRecomputation()();
        else
            presence::recompute(QSqlDatabase::database(rows.connectionName(), false), tk::today());
    }
    QVariantList params;
    const QString sql = awaySelect(set, &params) + kAwayOrder;
    return openList(rows, sql, params) ? rows.recordCount() : -1;
}

int CountAway(const QSqlDatabase &db, const EmpFilter &set)
{
    // A list that cannot be read is not counted: its statement is compiled
    // by the engine, not run.
    QVariantList listParams;
    if (!QSqlQuery(db).prepare(awaySelect(set, &listParams)))
        return -1;
    // It holds one row per employee in state 2, 3 or 4 who has a rank:
    // counted from the state's index, without building the list.
    if (set.kind() == EmpFilter::Kind::All)
        return rules::awayWithRankCount(db);
    const auto n = rules::count(db,
                                QStringLiteral("select count(*) from employee E join range R on E.RangeID=R.RangeID"
                                               " where E.EmpCase in (2,3,4)")
                                    + set.condition(),
                                set.params());
    return n ? int(*n) : -1;
}

void setPresenceRecomputation(std::function<void()> recompute) { presenceRecomputation() = std::move(recompute); }
