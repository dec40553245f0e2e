// Dataset rules of the data module (lists that follow a store, post errors,
// typed dates), and the presence recomputation. What a record derives from
// its typed values are rules (rules/RecordPeriods), hung on these datasets
// from above.
#include "DataU.h"

#include "data/DateTexts.h"
#include "data/Presence.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"

#include <QSqlDatabase>
#include <QStringList>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

const QString kBadMilitaryNumber = QStringLiteral("الرقم العسكري يجب أن يكون رقماً صحيحاً أكبر من صفر");

const QString kEmployeePostError = QStringLiteral("خطأ في إضافة الموظف، قد يكون السبب أن")
    + QStringLiteral("\n\r") + QStringLiteral(" رقم الموظف موجود سابقاً") + QStringLiteral("\n\r")
    + QStringLiteral("أو نقص في البيانات المدخلة");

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

    FBalanceTB().onPostError([](tk::Dataset &, const QString &) {
        return tk::Dataset::PostErrorAction::Abort;
    });
    EmpTB().onPostError([](tk::Dataset &ds, const QString &) {
        // The employee's number or data are not at fault when the server
        // could not be reached: the caller says that.
        const tk::failure::Kind kind = ds.failureKind();
        if (kind != tk::failure::Kind::ConnectionLost && kind != tk::failure::Kind::NoConnection)
            tk::msg::error(kEmployeePostError);
        return tk::Dataset::PostErrorAction::Fail;
    });

    // Typed dates and numbers take the toolkit's one reading (every date
    // field alike); a military number is a positive whole number.
    EmpTB().setFieldRange(QStringLiteral("ID"), 1, std::numeric_limits<qint32>::max(), kBadMilitaryNumber);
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
