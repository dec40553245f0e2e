#pragma once
// The dates and counts a leave, course or absence record derives from what
// is typed into it, and the defaults a leave takes from its type.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class DataModule;

namespace tk {
class Dataset;
}

namespace rules {

// A leave's or course's last day and day of return.
struct PeriodDates {
    QDate last;
    QDate back;
};

// Last day = first day + days − 1; the day of return is the day after,
// moved from a Friday or a Saturday on to the Sunday. Both invalid when
// `first` is, or the last day falls outside the calendar.
PeriodDates periodDates(const QDate &first, int days);

// The days of an absence from `from` to `to`, both counted, in whichever
// order they were typed; one without a last day (`to` invalid) runs on to
// `today`. 0 without a first day.
int absenceDays(const QDate &from, const QDate &to, const QDate &today);

// The reason a leave of type `type` takes when the type is chosen: the
// type's own (empty when it holds an empty one). Nothing when there is no
// type, no such type, the type has no reason, or it could not be read:
// then the leave keeps the reason it has.
std::optional<QString> defaultReason(const QSqlDatabase &db, const QVariant &type);

// A leave is approved once it has a date of approval: its IsApproval flag
// (1 or 0) for the approval date `approvalDate` (null: none).
int approvalFlag(const QVariant &approvalDate);

// Hangs these rules on the data module's records (once; repeating is
// harmless), so that they hold whatever sets the values:
// - a leave's first day or days (VFrom, Days) give its VTo and BackDate, a
//   course's (FromDate, Days) its ToDate and BackDate; without a first day
//   or days, an edited row's last day and day of return are emptied;
// - a leave's approver (ApprovalEmpID) sets IsApproval from ApprovDate;
// - a leave's type (VKindID) sets its reason (Why) to the type's default.
void installRecordPeriods(DataModule &data);
// A course's period rule (FromDate and Days give ToDate and BackDate) on a
// window's own course dataset.
void installCoursePeriod(tk::Dataset &course);
// The leave's part of these rules on a window's own leave dataset.
void installLeavePeriods(DataModule &data, tk::Dataset &leave);

// What an absence's record panel shows beside its days: whether he is still
// absent, the first day's name and the last day's (none while still absent).
struct AbsenceDayNames {
    bool stillAbsent = false;
    QString from;
    QString to;
};

// Brings the day count of the current absence of `absence` (a dataset of
// the notin table) up to date, an open one running on to `today`, and says
// what its panel shows. Nothing without an absence.
std::optional<AbsenceDayNames> updateAbsenceDays(tk::Dataset &absence, const QDate &today);

// Hangs the count on `absence`, so that it holds whatever sets the values:
// its first or last day (FromDate, ToDate) recounts its Days as
// updateAbsenceDays does, and `shown` (when given) gets the names.
void installAbsenceDays(tk::Dataset &absence, std::function<void(const AbsenceDayNames &)> shown = {});

} // namespace rules
