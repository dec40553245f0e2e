// Field and dataset rules of the data module, and the presence recomputation.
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

// Last day = first day + days - 1; the day of return is the day after,
// moved from a Friday or a Saturday on to the Sunday. Without a first day or
// a number of days there is no period: the last day and the day of return
// are emptied rather than left from the period before.
void applyPeriodDates(tk::Dataset &dataset, const QString &firstField, const QString &lastField)
{
    const QDate first = dataset.asDate(firstField);
    if (!first.isValid() || dataset.isNull(QStringLiteral("Days"))) {
        if (dataset.isEditing()) {
            if (!dataset.isNull(lastField))
                dataset.clearValue(lastField);
            if (!dataset.isNull(QStringLiteral("BackDate")))
                dataset.clearValue(QStringLiteral("BackDate"));
        }
        return;
    }
    const QDate last = first.addDays(dataset.asInt(QStringLiteral("Days")) - 1);
    if (!last.isValid() || !dataset.setValue(lastField, last))
        return;
    QDate back = last.addDays(1);
    if (back.dayOfWeek() == Qt::Friday)
        back = back.addDays(2);
    if (back.dayOfWeek() == Qt::Saturday)
        back = back.addDays(1);
    dataset.setValue(QStringLiteral("BackDate"), back);
}

QString dayNameOrEmpty(const QDate &date)
{
    return date.isValid() ? ArabicDayName(date) : QString();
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

    VacTB().onFieldChange(QStringLiteral("ApprovalEmpID"),
                          [this](tk::Dataset &, const QString &) { VacTBApprovalEmpIDChange(); });
    for (const QString &field : {QStringLiteral("VFrom"), QStringLiteral("Days")})
        VacTB().onFieldChange(field, [this](tk::Dataset &, const QString &) { VacTBVFromChange(); });
    for (const QString &field : {QStringLiteral("FromDate"), QStringLiteral("Days")})
        DoraTB().onFieldChange(field,
                               [this](tk::Dataset &, const QString &) { DoraTBFromDateChange(); });
    VacTB().onFieldChange(QStringLiteral("VKindID"),
                          [this](tk::Dataset &, const QString &) { VacTBVKindIDChange(); });
    for (const QString &field : {QStringLiteral("FromDate"), QStringLiteral("ToDate")})
        NotInTb().onFieldChange(field,
                                [this](tk::Dataset &, const QString &) { NotInTbFromDateChange(); });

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

void TDataForm::BadelTBAfterPost()
{
    if (onBadelPosted)
        onBadelPosted();
}

void TDataForm::VacTBApprovalEmpIDChange()
{
    VacTB().setValue(QStringLiteral("IsApproval"),
                     VacTB().isNull(QStringLiteral("ApprovDate")) ? 0 : 1);
}

void TDataForm::VacTBVFromChange()
{
    applyPeriodDates(VacTB(), QStringLiteral("VFrom"), QStringLiteral("VTo"));
}

void TDataForm::DoraTBFromDateChange()
{
    applyPeriodDates(DoraTB(), QStringLiteral("FromDate"), QStringLiteral("ToDate"));
}

void TDataForm::VacTBVKindIDChange()
{
    const QVariant kind = VacTB().value(QStringLiteral("VKindID"));
    if (kind.isNull())
        return;
    if (!DoSql(QStringLiteral("select Why from vactype where VacTID=?"), {kind}))
        return;
    tk::Dataset &found = sql1();
    if (!found.isOpen() || found.isEmpty() || found.isNull(QStringLiteral("Why")))
        return;
    VacTB().setValue(QStringLiteral("Why"), found.asString(QStringLiteral("Why")));
}

void TDataForm::NotInTbFromDateChange()
{
    UpdateNotInDays();
}

void TDataForm::UpdateNotInDays()
{
    tk::Dataset &absence = NotInTb();
    // With no absence there is no count to keep; writing one would add a row.
    if (!absence.isOpen() || (absence.isEmpty() && !absence.isEditing()))
        return;

    const QDate from = absence.asDate(QStringLiteral("FromDate"));
    const QDate to = absence.asDate(QStringLiteral("ToDate"));
    const bool stillAbsent = absence.isNull(QStringLiteral("ToDate"));
    const QDate last = stillAbsent ? tk::today() : to;

    int days = 0;
    if (from.isValid() && last.isValid())
        days = int(qAbs(from.daysTo(last))) + 1;
    if (absence.isNull(QStringLiteral("Days")) || absence.asInt(QStringLiteral("Days")) != days)
        absence.setValue(QStringLiteral("Days"), days);

    if (onNotInDays)
        onNotInDays(stillAbsent, dayNameOrEmpty(from), stillAbsent ? QString() : dayNameOrEmpty(to));
}

bool TDataForm::UpdatePresence()
{
    return presence::recompute(database(), tk::today());
}
