/*
 * Records, withdraws or clears an employee's return on a stored leave, course or absence. Each
 * public function hands writeReturn a lambda that changes the record. writeReturn checks the
 * sign-in, opens a StoredRecord (read under the employee's lock), runs the lambda, and commits
 * only when the lambda succeeded.
 */
#include "rules/ReturnToWork.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"

#include <functional>

namespace rules {

namespace {

// What `write` changes on the stored record, for a signed-in user.
WriteResult writeReturn(DataModule &data, RecordKind kind, const QVariant &key,
                        const std::function<bool(StoredRecord &)> &write)
{
    WriteResult result;
    // Without a signed-in user nothing is read or locked.
    if (!data.session().signedIn()) {
        result.failure = notPermittedText();
        return result;
    }
    StoredRecord record(data, kind, key);
    // Short-circuit: commit runs only after `write` returned true; otherwise the record's own
    // failure text is reported.
    result.ok = write(record) && record.commit();
    if (!result.ok)
        result.failure = record.failure();
    return result;
}

} // namespace

WriteResult toggleReturn(DataModule &data, RecordKind kind, const QVariant &key)
{
    return writeReturn(data, kind, key, [kind](StoredRecord &record) {
        // Withdrawing an existing return needs no date check.
        if (record.flag(QStringLiteral("IsBack")))
            return record.update(QStringLiteral("IsBack=0, BackApprovDate=null"));
        // The record's first-day column, named by recordTable(kind).first, is checked against the
        // stored BackDate.
        const QString problem = returnDateProblem(kind, record.value(recordTable(kind).first),
                                                  record.value(QStringLiteral("BackDate")));
        if (!problem.isEmpty())
            return record.refuse(problem);
        return record.update(QStringLiteral("IsBack=1, BackApprovDate=?"), {tk::today()});
    });
}

WriteResult deleteReturn(DataModule &data, RecordKind kind, const QVariant &key)
{
    QString assignments = QStringLiteral("IsBack=0, BackApprovDate=null, BackNote=null, BackApprovalEmpID=0");
    if (kind == RecordKind::Absence)
        assignments += QStringLiteral(", BackOrderDate=null");
    // `assignments` is captured by reference; this is fine because writeReturn calls the lambda
    // before returning.
    return writeReturn(data, kind, key, [&assignments](StoredRecord &record) { return record.update(assignments); });
}

} // namespace rules
