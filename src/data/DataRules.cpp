// Dataset rules of the data module (lists that follow a store, post errors,
// typed dates), and the presence recomputation. What a record derives from
// its typed values are rules (rules/RecordPeriods), hung on these datasets
// from above.
#include "DataU.h"

#include "data/DateTexts.h"
#include "data/EmployeeRules.h"
#include "data/Presence.h"

#include <QSqlDatabase>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace {

// Closes and reopens a list query so that it shows the rows just stored; its
// filter survives. A list that no window has opened is left closed.
void reopen(tk::Dataset &query)
{
    if (!query.isOpen())
        return;
    query.close();
    query.open();
}

} // namespace

void TDataForm::InstallRules()
{
    VacTB().onAfterPost([this](tk::Dataset &) { VacTBAfterPost(); });
    MPosTB().onAfterPost([this](tk::Dataset &) { VacTBAfterPost(); });
    DoraTB().onAfterPost([this](tk::Dataset &) { DoraTBAfterPost(); });

    // The employee and balance windows hold their own datasets to the same.
    FBalanceTB().onPostError([](tk::Dataset &, const QString &) {
        return tk::Dataset::PostErrorAction::Abort;
    });
    data::installEmployeeRules(EmpTB());
}

void TDataForm::VacTBAfterPost()
{
    reopen(VacSQL());
}

void TDataForm::DoraTBAfterPost()
{
    reopen(DoraSQL());
}

bool TDataForm::UpdatePresence()
{
    return presence::recompute(database(), tk::today());
}
