#pragma once
// Who may write what, hung on a dataset: checked right before a change is
// written, whichever window, dialog or navigator asked for it, against
// whoever is signed in at that moment.

class Session;

namespace tk {
class Dataset;
}

namespace data {

// Writes are refused unless an administrator is signed in.
void administratorsOnly(tk::Dataset &ds, const Session &session);
// Accounts: administrators; a user changes his own password only.
void accountRights(tk::Dataset &users, const Session &session);

} // namespace data
