/*
 * Builds the accounts dataset on the data module's connection without opening it, labels the user
 * name column, shows the kind column through the accountKinds words joined by ';', and makes sure
 * the write rules are installed before the dataset is returned.
 */
#include "shell/Accounts.h"

#include "data/DataModule.h"
#include "data/TableDataset.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"

#include <QStringList>

QStringList accountKinds() { return {QStringLiteral("مدير نظام "), QStringLiteral("مستخدم عادي")}; }

tk::Dataset *newAccountsDataset(DataModule &data, const QString &objectName, QObject *parent)
{
    tk::Dataset *users = data::newTableDataset(objectName, data.connectionName(), QStringLiteral("users"), parent);
    users->setHeading(QStringLiteral("UName"), QStringLiteral("اسم المستخدم"));
    users->setDisplayFormat(QStringLiteral("IsAdm"), accountKinds().join(QLatin1Char(';')));
    // An account belongs to an employee who exists, whichever way it is stored.
    rules::installWriteRules(data);
    return users;
}
