#pragma once
// Who may stand in for an employee on leave, and the rows of the
// substitutes table (badel) that may be stored.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tk {
class Dataset;
}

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

// Why `officer` cannot be stored as a substitute of `leave` in the row
// `substituteRow` (null for a new row); empty when he can.
QString substituteRefusal(const QSqlDatabase &db, const QVariant &leave, const QVariant &officer,
                          const QVariant &substituteRow);

// Makes every post of the substitutes dataset refuse a row that
// substituteRefusal refuses, with its reason; the row stays pending.
void guardSubstitutes(tk::Dataset &substitutes);

} // namespace rules
