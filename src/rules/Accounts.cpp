#include "rules/Accounts.h"

#include "rules/RecordRules.h"
#include "toolkit/WritePath.h"

namespace rules {

QString accountProblem(DataModule &data, const tk::Change &account)
{
    const QString employeeField = QStringLiteral("EID");
    if (account.kind == tk::Dataset::Write::Delete
        || (account.kind == tk::Dataset::Write::Update && !account.changes(employeeField)))
        return {};
    // An account with no employee could never be given one: its editing
    // shows the employee and does not change him.
    const QVariant employee = account.value(employeeField);
    return employeeProblem(data, employee.toLongLong() == 0 ? QVariant() : employee);
}

} // namespace rules
