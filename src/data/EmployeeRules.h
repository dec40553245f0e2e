#pragma once
// What every dataset of employees and of opening balances holds to,
// whichever window or module edits them.

namespace tk {
class Dataset;
}

namespace data {

// A military number is a positive whole number. A store the catalog refuses
// says that the number may be another employee's or data are missing,
// unless the server could not be reached (the caller says that); the row
// stays for correcting.
void installEmployeeRules(tk::Dataset &employees);

// A store of an opening balance the catalog refuses drops the typed days.
void installOpeningBalanceRules(tk::Dataset &opening);

} // namespace data
