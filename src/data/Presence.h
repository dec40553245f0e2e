#pragma once
// Who is away on a day, and the recomputation of every employee's presence
// state (employee.EmpCase with the sets IdIn, IdV, IdNotIn, IdDora).

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace presence {

// A select of employee numbers (column EmpID) with the day bound to each of
// its `dayParams` "?" placeholders.
struct DaySet {
    QString select;
    int dayParams = 0;
};

// Approved leave whose first to last day covers the day (state 2).
DaySet onLeave();
// Absent or not back (state 3): an approved absence with no last day or one
// on or after the day, whatever its first day; or an approved leave over
// before the day whose return is not both flagged and approved.
DaySet absent();
// An approved course whose first to last day covers the day (state 4).
DaySet onCourse();

// What a recomputation found about the serving employees, read from the
// rows its own statements changed: the counts the windows show, without
// another pass over the catalog.
struct Summary {
    QDate day;
    // Not retired.
    qint64 serving = 0;
    // In none of the away sets (rules::presentCount of everybody).
    qint64 present = 0;
    // On approved leave or an approved course covering the day, each once.
    qint64 onLeaveOrCourse = 0;
};

// Rewrites the presence sets and every serving employee's EmpCase for the
// day in one transaction: 4 over 3 over 2, else 1; retired employees keep
// their state. A statement that fails is skipped and the rest still run
// (false is returned). Recomputations of several workstations on one server
// take turns, so that none of them meets another's half-written sets.
// `summary`, when given, is filled only when every statement ran and the
// transaction was committed.
bool recompute(QSqlDatabase db, const QDate &day, Summary *summary = nullptr);

} // namespace presence
