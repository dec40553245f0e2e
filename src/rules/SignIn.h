#pragma once
// Signing in: whether the typed password is the named account's own, the
// stronger hash an old account gets once it has signed in, and whether the
// catalog has an administrator account yet (without one, the program signs
// in by itself as the first-time administrator).

#include <QSqlDatabase>
#include <QString>

namespace rules {

struct Account {
    int uid = 0;
    QString userName;        // as stored
    QString name;            // his employee's name; the user name when that row is gone
    bool admin = false;
};

struct SignInResult {
    enum class Outcome { SignedIn, Refused, CouldNotAsk };
    Outcome outcome = Outcome::Refused;
    Account user;            // on SignedIn
    bool needsRehash = false;  // on SignedIn: store rehash(typed) for him
};

// Whether `typed` is the password of the account named `name`. Refused for
// a name without an account, a wrong password and an empty one alike;
// CouldNotAsk when the catalog could not be asked, which says nothing of
// the password. An account signs in whether or not his employee's row is
// still there.
SignInResult signIn(const QSqlDatabase &db, const QString &name, const QString &typed);

// Stores a fresh hash of `typed` as the password of account `uid`; false
// when it was not stored (the old value then stays and still signs in).
bool rehash(const QSqlDatabase &db, int uid, const QString &typed);

// Whether `typed` is the password account `uid` holds now, read afresh;
// false for no account (0) or when it cannot be read.
bool isAccountPassword(const QSqlDatabase &db, int uid, const QString &typed);

enum class Administrator { Exists, None, Failed };
// Whether the catalog has an administrator account. Only the accounts are
// read: an administrator counts whatever became of his employee's row.
Administrator administratorExists(const QSqlDatabase &db);

} // namespace rules
