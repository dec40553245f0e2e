#pragma once
// The record rules of the catalog's tables, installed on the data module's
// write path (data/Writes.h), so that every route a change takes, a
// window's dataset, a shared one or a rule's own statement, obeys them:
// - leave, courses and absences: storeProblem under the lock of the
//   record's employee (the stored one and the new one); a leave that goes
//   takes its substitutes with it; a leave's employee cannot be one of its
//   substitutes;
// - substitutes: the leave and the officer exist, the officer stands in
//   once per leave and never for himself; the leave's employee and the
//   officer are held, so a leave deleted or an officer renumbered at the
//   same moment on another workstation leaves no substitute behind;
// - employees: a new military number takes every row that refers to the
//   employee along; an employee with a user account is not deleted;
// - reference tables: a row has its name;
// - accounts: an account belongs to an employee who exists.

#include <QString>
#include <QVariantList>

class DataModule;

namespace tk {
struct Change;
}

namespace rules {

// Installs the rules on the module's write path; once, however often it is
// called (every window that writes records calls it).
void installWriteRules(DataModule &data);

// Runs a rule's own statement `sql` with `params` as `change`: through the
// write path's rights and rules, in its unit of work. False, with `why`
// set for the operator, when refused or when the statement failed.
bool writeThrough(DataModule &data, const tk::Change &change, const QString &sql, const QVariantList &params,
                  QString *why);

} // namespace rules
