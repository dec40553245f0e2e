#pragma once
// An employee's leave balances and his opening balances.
//
// His balance of a leave type that keeps balances = the days added to it
// (balance) + his opening days (FirstBalance) + for the Sunday-leave type,
// one day per Sunday − the days of his approved leave of a type of that
// name.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

class Session;

namespace rules {

// The Sundays from max(appointed, countStart) to max(retired, today), both
// ends included. An invalid `appointed` counts as the earliest date, an
// invalid `retired` as today; an invalid countStart or today gives 0.
int countSundays(const QDate &appointed, const QDate &retired, const QDate &countStart, const QDate &today);

// The Sundays employee `employee` has earned by `today`, counted from
// countStart with his appointment and retirement dates as stored; 0 when
// there is no such employee. Nothing when they could not be read.
std::optional<int> sundaysOf(const QSqlDatabase &db, qint64 employee, const QDate &today, const QDate &countStart);

// One balance: a leave type that keeps balances and has days added to it
// or opening days, and the Sunday-leave type while Sundays were earned.
// `days` is empty when none of the added or opening rows holds a number.
struct Balance {
    int type = 0;
    QString name;
    std::optional<int> days;
};

// The statement of an employee's balances, one row per balance with the
// columns VacTID, VacName, days, in the order of the leave types; `sundays`
// as sundaysOf gives them.
struct BalancesQuery {
    QString sql;
    QVariantList params;
};
BalancesQuery balancesQuery(qint64 employee, int sundays);

// The statement for `employee` with his Sundays to `today`; nothing when
// his Sundays could not be read.
std::optional<BalancesQuery> balancesQuery(const QSqlDatabase &db, qint64 employee, const QDate &today,
                                           const QDate &countStart);

// His balances as rows; nothing when they could not be read.
std::optional<QList<Balance>> balancesOf(const QSqlDatabase &db, qint64 employee, const QDate &today,
                                         const QDate &countStart);

// What ensureOpeningBalance found or did.
enum class OpeningBalance { Existed, Created, Refused, Failed };

// Makes sure employee `employee` has an opening-balance row for leave type
// `type`: creates it with 0 days when there is none. Anyone signed in may;
// nobody else (Refused).
OpeningBalance ensureOpeningBalance(const QSqlDatabase &db, const Session &session, qint64 employee, qint64 type);

} // namespace rules
