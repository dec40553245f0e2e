#pragma once
// What an account must hold to be stored, whichever window stores it.

#include <QString>

class DataModule;

namespace tk {
struct Change;
}

namespace rules {

// Why a change of the accounts (users) cannot be stored: a new account, or
// one moved to another employee, must belong to an employee who exists
// (employeeProblem's messages; employee 0 is none). Empty when it can.
QString accountProblem(DataModule &data, const tk::Change &account);

} // namespace rules
