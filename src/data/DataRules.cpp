// Dataset rules of the data module (post errors, the employee rules), and
// the presence recomputation. What a record derives from
// its typed values are rules (rules/RecordPeriods), hung on these datasets
// from above.
#include "DataModule.h"

#include "data/DateTexts.h"
#include "data/EmployeeRules.h"
#include "data/Presence.h"

#include <QSqlDatabase>
#include <QStringList>
#include <initializer_list>
#include <utility>

void DataModule::InstallRules()
{
    // The employee and balance windows hold their own datasets to the same.
    FBalanceTB().onPostError([](tk::Dataset &, const QString &) {
        return tk::Dataset::PostErrorAction::Abort;
    });
    data::installEmployeeRules(EmpTB());
}

bool DataModule::UpdatePresence(presence::Summary *summary)
{
    return presence::recompute(database(), tk::today(), summary);
}
