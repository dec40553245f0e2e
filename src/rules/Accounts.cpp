#include "rules/Accounts.h"

#include "rules/RecordRules.h"
#include "toolkit/Dataset.h"

namespace rules {

QString accountProblem(DataModule &data, const tk::Dataset &account)
{
    const QString employeeField = QStringLiteral("EID");
    if (account.state() != tk::Dataset::State::Insert
        && !account.changedFields().contains(employeeField, Qt::CaseInsensitive))
        return {};
    // An account with no employee could never be given one: its editing
    // shows the employee and does not change him.
    const QVariant employee = account.value(employeeField);
    return employeeProblem(data, employee.toLongLong() == 0 ? QVariant() : employee);
}

} // namespace rules
