#include "shell/Accounts.h"

#include "data/DataModule.h"
#include "data/Rights.h"
#include "data/TableDataset.h"
#include "toolkit/Dataset.h"

#include <QStringList>

QStringList accountKinds() { return {QStringLiteral("مدير نظام "), QStringLiteral("مستخدم عادي")}; }

tk::Dataset *newAccountsDataset(DataModule &data, const QString &objectName, QObject *parent)
{
    tk::Dataset *users = data::newTableDataset(objectName, data.connectionName(), QStringLiteral("users"), parent);
    users->setHeading(QStringLiteral("UName"), QStringLiteral("اسم المستخدم"));
    users->setDisplayFormat(QStringLiteral("IsAdm"), accountKinds().join(QLatin1Char(';')));
    data::accountRights(*users, data.session());
    return users;
}
