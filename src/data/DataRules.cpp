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
#include <utility>

namespace {

const QString kBadDateText = QStringLiteral("التاريخ المدخل غير صحيح");

const QString kEmployeePostError = QStringLiteral("خطأ في إضافة الموظف، قد يكون السبب أن")
    + QStringLiteral("\n\r") + QStringLiteral(" رقم الموظف موجود سابقاً") + QStringLiteral("\n\r")
    + QStringLiteral("أو نقص في البيانات المدخلة");

// Typed dates: an empty entry clears the field; a text that is no date is
// refused with a message and the field keeps its value.
bool setTypedDate(tk::Dataset &dataset, const QString &field, const QString &text)
{
    if (text.trimmed().isEmpty())
        return dataset.setValue(field, QVariant());
    const QDate date = TextToDate(text);
    if (!date.isValid()) {
        tk::msg::error(kBadDateText);
        return false;
    }
    return dataset.setValue(field, date);
}

void installTypedDates(std::initializer_list<std::pair<tk::Dataset *, QStringList>> fields)
{
    for (const auto &[dataset, names] : fields)
        for (const QString &name : names)
            dataset->onSetText(name, setTypedDate);
}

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
    BadelTB().onAfterPost([this](tk::Dataset &) { BadelTBAfterPost(); });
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

    installTypedDates({
        {&VacTB(), {"VFrom", "BackDate", "OrderDate", "BackOrderDate"}},
        {&BadelTB(), {"FromD", "ToD"}},
        {&DoraTB(), {"OrderDate", "FromDate", "ToDate", "BackDate"}},
        {&NotInTb(),
         {"NotInOrderDate", "FromDate", "ToDate", "ApprovalDate", "BackOrderDate", "BackDate",
          "BackApprovDate"}},
        {&EmpTB(), {"LastPromotionDate", "AppointDate", "RetireDate", "BirthDate", "CerDate"}},
    });
}

void TDataForm::VacTBAfterPost()
{
    reopen(VacSQL());
}

void TDataForm::DoraTBAfterPost()
{
    reopen(DoraSQL());
}

void TDataForm::BadelTBAfterPost()
{
    if (onBadelPosted)
        onBadelPosted();
}

bool TDataForm::UpdatePresence()
{
    return presence::recompute(database(), tk::today());
}
