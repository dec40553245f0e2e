/*
 * Builds the query for officers free to stand in during a leave, explains why a leave's
 * substitutes' days do not fit it, refuses a duplicate substitute, and deletes a substitute row.
 * Deletion goes through writeThrough, so the rules installed for badel run on it.
 */
#include "rules/Substitutes.h"

#include "data/DateTexts.h"
#include "rules/Count.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/WritePath.h"

namespace rules {

namespace {

const QString kAlreadySubstitute = QStringLiteral("هذا الضابط مضاف بديلاً في هذه الإجازة من قبل");
const QString kCheckFailed = QStringLiteral("تعذر التحقق من بدلاء هذه الإجازة، لم يتم التخزين");

// An invalid date is bound as null.
QVariant dateParam(const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); }

} // namespace

CandidatesQuery substituteCandidates(const QVariant &employee, const QVariant &leave, const QDate &from,
                                     const QDate &to)
{
    // Officers busy during the period, each at most once; a row without an
    // employee must not empty the list (NOT IN over a null matches nothing).
    const QString busy =
        QStringLiteral("select EmployeeID from Vacation as V where V.EmployeeID is not null and ")
        + sharesADay(QStringLiteral("V.VFrom"), QStringLiteral("V.VTo"))
        + QStringLiteral(" union select EmpID from Dora as D where D.EmpID is not null and D.IsApproval=1 and ")
        + sharesADay(QStringLiteral("D.FromDate"), QStringLiteral("D.ToDate"))
        + QStringLiteral(" union select EmpID from NotIn as N where N.EmpID is not null and N.IsApproval=1"
                         " and (N.FromDate is null or N.FromDate<=?) and (N.ToDate is null or N.ToDate>=?)"
                         " union select EmployeeID from Badel as B where B.EmployeeID is not null and B.VacID=?");
    // Each bound date is used several times, so it is converted once.
    const QVariant f = dateParam(from), t = dateParam(to);
    CandidatesQuery query;
    // Candidates must not be retired (Retire<>1), must not be the employee himself, must hold an
    // officer rank, and must not appear in the busy union.
    query.sql = QStringLiteral("select ID,Ename,RangeName,Profession from Employee as E,range as R where E.Retire<>1 "
                               "and E.RangeID=R.RangeID and E.ID<>? and R.IsOfficer=1 and not E.ID in (")
                + busy + QStringLiteral(") order by E.ID");
    // The order follows the placeholders: `employee` for E.ID<>?, then six from/to pairs for the
    // two sharesADay fragments, then `to` and `from` for the absence's FromDate<=? and ToDate>=?,
    // then `leave` for the badel subquery.
    query.params = {employee, f, t, f, t, f, t, f, t, f, t, f, t, t, f, leave};
    return query;
}

// Example: a leave of 1–10 March with days 10 and substitutes 1–5 and 6–10 gives sum 5+5=10 and no
// outside days, so the result is empty. A substitute for 28 Feb–5 Mar gives 6 days, the sum
// becomes 11, and the count line is followed by 28 Feb.
QString substitutesMisfit(const QDate &from, const QDate &to, int days, const QList<SubstitutePeriod> &substitutes)
{
    const QString lineBreak = QStringLiteral("\n\r");
    QString outside;
    qint64 sum = 0;
    for (const SubstitutePeriod &s : substitutes) {
        for (const QDate &day : {s.first, s.last}) {
            // A missing day, or a leave without valid bounds, counts as outside.
            if (day.isValid() && from.isValid() && to.isValid() && day >= from && day <= to)
                continue;
            if (outside.isEmpty())
                outside = QStringLiteral("خطأ بأيام البدلاء");
            outside += lineBreak + DateToShortText(day);
        }
        // Only periods with both dates valid add to the sum, so a missing date also makes the sum
        // fall short.
        if (s.first.isValid() && s.last.isValid())
            sum += s.first.daysTo(s.last) + 1;
    }
    // A matching sum returns only the outside-day list, which may be empty.
    if (sum == days)
        return outside;
    const QString count = QStringLiteral("عدد أيام الإجازة:") + QString::number(days)
        + QStringLiteral(" وعدد أيام البدلاء:") + QString::number(sum);
    return outside.isEmpty() ? count : count + lineBreak + outside;
}

QString substituteRefusal(const QSqlDatabase &db, const QVariant &leave, const QVariant &officer,
                          const QVariant &substituteRow)
{
    // Without both a leave and an officer there is nothing to compare.
    if (leave.isNull() || officer.isNull())
        return {};
    QString sql = QStringLiteral("select count(*) from Badel where VacID=? and EmployeeID=?");
    QVariantList params{leave, officer};
    // When the row is being edited, it is excluded so it does not count against itself.
    if (!substituteRow.isNull()) {
        sql += QStringLiteral(" and BadelID<>?");
        params << substituteRow;
    }
    const auto rows = count(db, sql, params);
    // A failed count refuses the store rather than letting it pass unchecked.
    if (!rows)
        return kCheckFailed;
    return *rows > 0 ? kAlreadySubstitute : QString();
}

bool deleteSubstitute(DataModule &data, const QVariant &substituteRow, QString *why)
{
    tk::Change change;
    change.table = QStringLiteral("badel");
    change.kind = tk::Dataset::Write::Delete;
    // The key is stored under its lower-cased name, as StoredRecord keys change values.
    change.values.insert(QStringLiteral("badelid"), substituteRow);
    return writeThrough(data, change, QStringLiteral("delete from badel where BadelID=?"), {substituteRow}, why);
}

} // namespace rules
