#pragma once
// An employee's military number is the key every record of his refers to:
// when it changes, those records follow; while he holds a user account his
// row stays.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tk {
class Dataset;
}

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

// On the employee dataset: storing a changed number renumbers the employee
// as above before the rest of the row is stored (refused with the reason
// otherwise, the row still pending), and deleting an employee with an
// account is refused with the reason.
void followEmployeeNumber(tk::Dataset &employees);

} // namespace rules
