/*
 * Fills and prints the officers' form. It writes the applicant's block and position from the
 * leave's row, the Hijri date from `vac`'s order date and the approver with no rank prefix. It
 * then fills up to two substitutes from the rows of the substitutes' select. All ten substitute
 * labels are cleared before they are filled, so a blank form never shows an earlier leave's
 * substitutes.
 */
#include "reports/OfficersLeaveForm.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "toolkit/Dataset.h"

#include <optional>

namespace {

// In the order they were entered, so the same two print every time.
const QString kSubstitutes = QStringLiteral(
    "select * from employee E,vacation V,Badel B, range R where B.EmployeeID=E.ID and B.VacID=V.VacID and"
    " E.RangeID=R.RangeID and V.VacID=? order by B.BadelID");

// A read of the substitutes' chain: nothing once a value cannot be read.
std::optional<QString> chainText(const RecordRow &row, const QString &column)
{
    // An empty text counts as unreadable, so a substitute stored with an empty name also stops the
    // chain.
    const QString text = row.text(column);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> chainDate(const RecordRow &row, const QString &column)
{
    // A date that is null or invalid stops the chain; a valid one is written as Gregorian date
    // text.
    const QDate date = row.date(column);
    if (!date.isValid())
        return std::nullopt;
    return GregorianDateText(date);
}

} // namespace

OfficersLeaveForm::OfficersLeaveForm(DataModule &data, QObject *parent)
    : MinistryLeaveForm(data, Kind::Officers, QStringLiteral("PrVacNamoForm"), QStringLiteral("نموذج طلب إجازة للضباط "),
                     QStringLiteral("نموذج إجازة ضباط"), parent)
{
}

void OfficersLeaveForm::PrintNamo(tk::Dataset &vac)
{
    const RecordRow leave = fillApplicant(vac);
    setText(QStringLiteral("PosLB"), leave.text(QStringLiteral("PositionSt")));
    const QString approver = leave.text(QStringLiteral("ApprovalEmpID"));
    fillHijriDate(vac.asDate(QStringLiteral("OrderDate")));
    // With an empty prefix the rank prints alone, and a number that cannot be read prints nothing.
    fillApprover(approver, QString(), QString());
    fillSubstitutes(vac.value(QStringLiteral("VacID")));
    finish(vac);
}

void OfficersLeaveForm::fillSubstitutes(const QVariant &vacId)
{
    const QStringList labels{QStringLiteral("b11"), QStringLiteral("b12"), QStringLiteral("b13"), QStringLiteral("b14"),
                             QStringLiteral("b15"), QStringLiteral("b21"), QStringLiteral("b22"), QStringLiteral("b23"),
                             QStringLiteral("b24"), QStringLiteral("b25")};
    for (const QString &name : labels)
        setText(name, QString());
    const QList<RecordRow> rows = RecordRow::readAll(database(), kSubstitutes, {vacId});
    // One guard over both rows, read in order: the first value that cannot
    // be read leaves it and every later label empty.
    for (int row = 0; row < 2; ++row) {
        // A single row fills only the first substitute. With no rows, the first pass still reads a
        // default-constructed RecordRow from rows.value(0).
        if (row == 1 && rows.size() < 2)
            return;
        const RecordRow substitute = rows.value(row);
        const QString prefix = QStringLiteral("b%1").arg(row + 1);
        const std::optional<QString> id = chainText(substitute, QStringLiteral("ID"));
        if (!id)
            return;
        setText(prefix + QLatin1Char('1'), *id);
        // The rank is written without a guard, so a substitute whose name cannot be read still
        // shows his number and rank.
        setText(prefix + QLatin1Char('2'), substitute.rankOrProfession());
        const std::optional<QString> name = chainText(substitute, QStringLiteral("EName"));
        if (!name)
            return;
        setText(prefix + QLatin1Char('3'), *name);
        const std::optional<QString> from = chainDate(substitute, QStringLiteral("FromD"));
        if (!from)
            return;
        setText(prefix + QLatin1Char('4'), *from);
        const std::optional<QString> to = chainDate(substitute, QStringLiteral("ToD"));
        if (!to)
            return;
        setText(prefix + QLatin1Char('5'), *to);
    }
}
