#pragma once
// Approving leave and courses. A leave or course is approved only when no
// approved leave or course of its employee shares a day with it; the check
// and the write are one unit of work under the employee's lock, so two
// workstations cannot approve overlapping records of one employee.
// Withdrawing an approval is never checked. Both are the administrators'.

#include "rules/RecordRules.h"
#include "rules/StoredRecord.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

class DataModule;

namespace rules {

// The first approved record of kind `approved` (a leave or a course) of
// `employee` that shares at least one day with [from, to], both ends
// included: its number; 0 when there is none; -1 when the lookup failed.
int findOverlap(const QSqlDatabase &db, RecordKind approved, const QVariant &employee, const QDate &from,
                const QDate &to);
// The same for the employee and period of stored leave or course `key` of
// `kind`: 0 also when there is no such record or it names no employee; -1
// also when it lacks its first or last day.
int findOverlap(const QSqlDatabase &db, RecordKind kind, const QVariant &key, RecordKind approved);

// The approved record that stops an approval.
struct ApprovalConflict {
    RecordKind kind = RecordKind::Leave;
    int number = 0;
    // "لا يمكن اعتماد الإجازة بسبب تعارضها مع " (or الدورة) LF CR, then what
    // it is (الإجازة, الدورة), its number, ": ", its name (the leave's type,
    // the course's name) and " من: " first day " إلى: " last day (yyyy/mm/dd).
    QString text;
};

// Not ok: `conflict` names the record in the way, or else `failure` says
// why (not an administrator, the record gone or without its period, the
// check or the write failed, the employee held elsewhere).
struct ApprovalResult : WriteResult {
    std::optional<ApprovalConflict> conflict;
};

// Approves stored leave or course `key`: IsApproval set and its approval
// date stamped with today, unless its period is wanting (periodProblem; a
// course without its first or last day) or it overlaps an approved record:
// for a leave an approved leave first, then an approved course; for a
// course the other way round. A record found approved already is left as
// it is.
ApprovalResult approve(DataModule &data, RecordKind kind, const QVariant &key);
// IsApproval cleared and the approval date emptied, without a check.
ApprovalResult withdrawApproval(DataModule &data, RecordKind kind, const QVariant &key);

} // namespace rules
