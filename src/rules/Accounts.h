#pragma once
// What an account must hold to be stored, whichever window stores it.

#include <QString>

class DataModule;

namespace tk {
class Dataset;
}

namespace rules {

// Why the pending row of a dataset on the accounts (users) cannot be
// stored: a new account, or one moved to another employee, must belong to
// an employee who exists (employeeProblem's messages; employee 0 is none).
// Empty when it can.
QString accountProblem(DataModule &data, const tk::Dataset &account);

} // namespace rules
