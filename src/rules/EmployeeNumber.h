#pragma once
// An employee's military number is the key every record of his refers to:
// when it changes, those records follow; while he holds a user account his
// row stays.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace rules {

// Changes employee `from`'s number to `to` and moves every row that refers
// to him (his account, his leave with its substitutes, absences, courses,
// balances, evaluations, and the records he approved) in one transaction.
// Refused, with nothing changed, when `to` is another employee's number or
// a statement fails; `why` then says so to the operator.
bool renumberEmployee(QSqlDatabase db, const QVariant &from, const QVariant &to, QString *why);

// Why the employee cannot be deleted (he holds a user account); empty when
// he can.
QString employeeDeletionRefusal(const QSqlDatabase &db, const QVariant &id);

// The renumbering's statements inside a unit of work already open (the
// store of the employee's row); empty when they went through, else why not
// for the operator (the engine's text goes to the log).
QString moveEmployee(QSqlDatabase db, const QVariant &from, const QVariant &to);

} // namespace rules
