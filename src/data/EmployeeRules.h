#pragma once
// What every dataset of employees and of opening balances holds to,
// whichever window or module edits them.

class Session;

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
// Opening balances are the administrators' own; the empty row made when a
// leave type has none yet is anyone's who is signed in (as `session` tells
// at the moment of the write).
void installOpeningBalanceRules(tk::Dataset &opening, const Session &session);

// Only an administrator (as `session` tells at the moment of the write)
// changes the rows: employees, added balances.
void installAdministratorsOnly(tk::Dataset &dataset, const Session &session);

} // namespace data
