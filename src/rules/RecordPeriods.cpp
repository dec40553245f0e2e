/*
 * Derives a record's dates and counts from what is typed into it. periodDates and absenceDays
 * compute the values, applyPeriodDates and updateAbsenceDays write them into a dataset, and the
 * install functions hang these on field-change callbacks, so the values follow whichever code sets
 * the fields. installRecordPeriods marks the data module with a named child object, and a later
 * call that finds that marker installs nothing.
 */
#include "rules/RecordPeriods.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "rules/Rows.h"
#include "toolkit/Dataset.h"

namespace rules {

namespace {

// Without a first day or a number of days there is no period: the last day
// and the day of return are emptied rather than left from the period before.
void applyPeriodDates(tk::Dataset &dataset, const QString &firstField, const QString &lastField)
{
    const QDate first = dataset.asDate(firstField);
    // Clearing happens only while the row is being edited; a row that is only browsed keeps its
    // stored dates.
    if (!first.isValid() || dataset.isNull(QStringLiteral("Days"))) {
        if (dataset.isEditing()) {
            // Each field is written only when it holds a value, so an already empty field gets no
            // write.
            if (!dataset.isNull(lastField))
                dataset.clearValue(lastField);
            if (!dataset.isNull(QStringLiteral("BackDate")))
                dataset.clearValue(QStringLiteral("BackDate"));
        }
        return;
    }
    const PeriodDates period = periodDates(first, dataset.asInt(QStringLiteral("Days")));
    // When the last day is outside the calendar, or cannot be set, the day of return is left as it
    // was.
    if (!period.last.isValid() || !dataset.setValue(lastField, period.last))
        return;
    dataset.setValue(QStringLiteral("BackDate"), period.back);
}

QString dayNameOrEmpty(const QDate &date) { return date.isValid() ? ArabicDayName(date) : QString(); }

} // namespace

PeriodDates periodDates(const QDate &first, int days)
{
    // For example, a first day of 1 March and 5 days give a last day of 5 March; 0 days give the
    // day before the first.
    const QDate last = first.addDays(days - 1);
    if (!last.isValid())
        return {};
    QDate back = last.addDays(1);
    // A Friday moves two days on to Sunday. That result is never a Saturday, so the next test
    // moves only a Saturday that came straight from the last day. For example, a last day on
    // Thursday gives a return on Sunday.
    if (back.dayOfWeek() == Qt::Friday)
        back = back.addDays(2);
    if (back.dayOfWeek() == Qt::Saturday)
        back = back.addDays(1);
    return {last, back};
}

int absenceDays(const QDate &from, const QDate &to, const QDate &today)
{
    // An open absence, with no valid last day, is counted up to today.
    const QDate last = to.isValid() ? to : today;
    if (!from.isValid() || !last.isValid())
        return 0;
    // qAbs makes the order of the two days irrelevant: the 8th to the 10th and the 10th to the 8th
    // both count 3 days.
    return int(qAbs(from.daysTo(last))) + 1;
}

std::optional<QString> defaultReason(const QSqlDatabase &db, const QVariant &type)
{
    // A null type needs no query and keeps the leave's reason.
    if (type.isNull())
        return std::nullopt;
    const auto rows = readRows(db, QStringLiteral("select Why from vactype where VacTID=?"), {type});
    // A failed read, a missing type, or a null Why all give nothing; an empty Why passes as an
    // empty reason.
    if (!rows || rows->isEmpty() || rows->constFirst().value(0).isNull())
        return std::nullopt;
    return rows->constFirst().value(0).toString();
}

int approvalFlag(const QVariant &approvalDate) { return approvalDate.isNull() ? 0 : 1; }

void installRecordPeriods(DataModule &data)
{
    // The marker is a child of the data module, so it lives exactly as long as the rules it
    // guards.
    if (data.findChild<QObject *>(QStringLiteral("RecordPeriods"), Qt::FindDirectChildrenOnly))
        return;
    (new QObject(&data))->setObjectName(QStringLiteral("RecordPeriods"));

    installLeavePeriods(data, data.VacTB());
    installCoursePeriod(data.DoraTB());
}

void installLeavePeriods(DataModule &data, tk::Dataset &leave)
{
    leave.onFieldChange(QStringLiteral("ApprovalEmpID"), [](tk::Dataset &ds, const QString &) {
        ds.setValue(QStringLiteral("IsApproval"), approvalFlag(ds.value(QStringLiteral("ApprovDate"))));
    });
    for (const QString &field : {QStringLiteral("VFrom"), QStringLiteral("Days")})
        leave.onFieldChange(field, [](tk::Dataset &ds, const QString &) {
            applyPeriodDates(ds, QStringLiteral("VFrom"), QStringLiteral("VTo"));
        });
    // The callback keeps a reference to the data module, so the module must outlive the dataset
    // that holds the callback.
    leave.onFieldChange(QStringLiteral("VKindID"), [&data](tk::Dataset &ds, const QString &) {
        // Why is overwritten only when the type has a reason; otherwise the typed reason stays.
        if (const std::optional<QString> why = defaultReason(data.database(), ds.value(QStringLiteral("VKindID"))))
            ds.setValue(QStringLiteral("Why"), *why);
    });
}

void installCoursePeriod(tk::Dataset &course)
{
    for (const QString &field : {QStringLiteral("FromDate"), QStringLiteral("Days")})
        course.onFieldChange(field, [](tk::Dataset &ds, const QString &) {
            applyPeriodDates(ds, QStringLiteral("FromDate"), QStringLiteral("ToDate"));
        });
}

std::optional<AbsenceDayNames> updateAbsenceDays(tk::Dataset &absence, const QDate &today)
{
    // With no absence there is no count to keep; writing one would add a row.
    if (!absence.isOpen() || (absence.isEmpty() && !absence.isEditing()))
        return std::nullopt;

    const QDate from = absence.asDate(QStringLiteral("FromDate"));
    // A null ToDate means the employee is still absent; an invalid `to` is passed on so that the
    // count runs to `today`.
    const bool stillAbsent = absence.isNull(QStringLiteral("ToDate"));
    const QDate to = stillAbsent ? QDate() : absence.asDate(QStringLiteral("ToDate"));
    const int days = absenceDays(from, to, today);
    // Days is written only when it is null or differs from the recount, so an unchanged count
    // causes no write.
    if (absence.isNull(QStringLiteral("Days")) || absence.asInt(QStringLiteral("Days")) != days)
        absence.setValue(QStringLiteral("Days"), days);
    return AbsenceDayNames{stillAbsent, dayNameOrEmpty(from), stillAbsent ? QString() : dayNameOrEmpty(to)};
}

void installAbsenceDays(tk::Dataset &absence, std::function<void(const AbsenceDayNames &)> shown)
{
    for (const QString &field : {QStringLiteral("FromDate"), QStringLiteral("ToDate")})
        absence.onFieldChange(field, [shown](tk::Dataset &ds, const QString &) {
            // The date is taken when the field changes, so an open absence counts up to the day of
            // that change.
            const std::optional<AbsenceDayNames> names = updateAbsenceDays(ds, tk::today());
            if (names && shown)
                shown(*names);
        });
}

} // namespace rules
