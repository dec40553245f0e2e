#pragma once
// Who is present on a day: the one definition behind every count and list
// of present employees (the employee window's and the query window's).

#include "rules/EmpFilter.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace rules {

// The serving employees of a set who are present on a day: not retired, on
// no approved leave or course covering the day, not absent and not overdue
// from a leave (the away sets of the presence recomputation). As parts of a
// statement over the employee alias E:
//   "select ... from employee E" + join + " where " + condition
// with `params` bound in that order (join first).
struct PresentSet {
    QString join;
    QString condition;
    QVariantList params;
};
PresentSet presentEmployees(const QDate &day, const EmpFilter &set = {});

// How many they are; -1 when the count cannot be read.
int presentCount(const QSqlDatabase &db, const QDate &day, const EmpFilter &set = {});

// How many serving employees are on approved leave or an approved course
// covering the day, each once; -1 when the count cannot be read.
int onLeaveOrCourseCount(const QSqlDatabase &db, const QDate &day);

// How many serving employees have no rank or no group that exists (none, or
// a number that no rank or group has); -1 when the count cannot be read.
// Those with a rank and a group are the rest of the serving employees. The
// engine finds them in the indexes of the two columns, outside the keys of
// the rank and group tables, without reading every employee.
int servingWithoutRankOrGroup(const QSqlDatabase &db);

// How many employees are in state 2, 3 or 4 (the last recomputation's away,
// and the retired who kept such a state) with a rank that exists; -1 when
// the count cannot be read. Counted from the state's index, less those the
// rank's index finds outside the rank table's keys, without joining every
// one of them to the ranks.
int awayWithRankCount(const QSqlDatabase &db);

} // namespace rules
