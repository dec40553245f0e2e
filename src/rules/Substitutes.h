#pragma once
// Who may stand in for an employee on leave, and the rows of the
// substitutes table (badel) that may be stored.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class DataModule;

namespace rules {

// The candidates to stand in for `employee` during his leave `leave` from
// `from` to `to`: serving officers other than himself who are free then,
// that is with no leave (approved or not) sharing a day with the period, no
// approved course sharing a day with it, no approved absence running on
// any day of it (one without a last day runs on), and who are not already
// a substitute of this leave. Columns ID, Ename, RangeName, Profession.
struct CandidatesQuery {
    QString sql;
    QVariantList params;
};
CandidatesQuery substituteCandidates(const QVariant &employee, const QVariant &leave, const QDate &from,
                                     const QDate &to);

// The days one substitute stands in, first and last included.
struct SubstitutePeriod {
    QDate first;
    QDate last;
};
// Why the substitutes of a leave of `days` days from `from` to `to` do not
// fit it, for "فحص البدلاء"; empty when they do. When their days do not add
// up to the leave's: "عدد أيام الإجازة:" days " وعدد أيام البدلاء:" their
// sum; then, when a substitute's first or last day falls outside the leave
// (or is missing): "خطأ بأيام البدلاء" and each such day in the short date
// format, one a line (lines end in LF CR).
QString substitutesMisfit(const QDate &from, const QDate &to, int days, const QList<SubstitutePeriod> &substitutes);

// Why `officer` cannot be stored as a substitute of `leave` in the row
// `substituteRow` (null for a new row); empty when he can.
QString substituteRefusal(const QSqlDatabase &db, const QVariant &leave, const QVariant &officer,
                          const QVariant &substituteRow);

// Deletes substitute row `substituteRow` through the write path; false,
// with `why` set, when refused or when the catalog refused.
bool deleteSubstitute(DataModule &data, const QVariant &substituteRow, QString *why = nullptr);

} // namespace rules
