#pragma once
// The accounts table as the users window and the user dialog show it.

#include <QStringList>

class QObject;
class DataModule;

namespace tk {
class Dataset;
}

// A dataset on the accounts on the data module's connection, not opened
// yet: the account's kind shows as words, who may write follows the
// signed-in session, and an account is stored only for an employee who
// exists (rules::accountProblem).
tk::Dataset *newAccountsDataset(DataModule &data, const QString &objectName, QObject *parent);

// The account's kind as words: an administrator's, then an ordinary user's.
QStringList accountKinds();
