#pragma once
// The return to work of a leave, a course or an absence: recorded,
// withdrawn or deleted on the stored record, in the unit of work of its
// employee. It is every signed-in user's.

#include "rules/RecordRules.h"
#include "rules/StoredRecord.h"

#include <QVariant>

class DataModule;

namespace rules {

// Flips IsBack of stored record `key` of `kind`: returned, with today as
// its return approval date, or not returned, with none. A return dated
// before the record's first day is not recorded (returnDateProblem).
WriteResult toggleReturn(DataModule &data, RecordKind kind, const QVariant &key);

// Takes the record back to not returned: IsBack 0, no return approval date,
// no return note, approver 0; an absence also loses its return order date.
// The return day and the approver's title stay.
WriteResult deleteReturn(DataModule &data, RecordKind kind, const QVariant &key);

} // namespace rules
