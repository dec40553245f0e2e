#include "shell/Accounts.h"

#include "data/DataModule.h"
#include "data/Rights.h"
#include "data/TableDataset.h"
#include "rules/Accounts.h"
#include "toolkit/Dataset.h"

tk::Dataset *newAccountsDataset(DataModule &data, const QString &objectName, QObject *parent)
{
    tk::Dataset *users = data::newTableDataset(objectName, data.connectionName(), QStringLiteral("users"), parent);
    users->setHeading(QStringLiteral("UName"), QStringLiteral("اسم المستخدم"));
    users->setDisplayFormat(QStringLiteral("IsAdm"), QStringLiteral("مدير نظام ;مستخدم عادي"));
    data::accountRights(*users, data.session());
    users->onBeforePost([&data](tk::Dataset &account) {
        const QString problem = rules::accountProblem(data, account);
        if (!problem.isEmpty())
            account.refusePost(problem);
    });
    return users;
}
