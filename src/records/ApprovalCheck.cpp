/*
 * Supplies what the leave and course approval toggles share: two conflict kinds kept as
 * function-local statics, a reader of a stored record's employee and period, a builder of conflict
 * messages, and the toggle itself. Only toggleApproval writes. When approving, it first takes an
 * employee lock and runs the caller's conflict check while the lock is held. It then flips
 * IsApproval, stamps or empties the date field, posts the row, and commits the lock last. All
 * database access goes through the global DataForm, and each function gives up when DataForm is
 * null.
 */
#include "records/ApprovalCheck.h"

#include "data/DataU.h"
#include "data/DateTexts.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

#include <memory>

namespace approval {

const Kind &leave()
{
    // The static is built on the first call and returned by every later call, so references that
    // callers keep to it stay valid.
    static const Kind kind{QStringLiteral("الإجازة"),
                           QStringLiteral("select * from vacation,VacType where VKindID=VacTID and VacID=?"),
                           QStringLiteral("VacName"), QStringLiteral("VFrom"), QStringLiteral("VTo")};
    return kind;
}

const Kind &course()
{
    static const Kind kind{QStringLiteral("الدورة"), QStringLiteral("select * from dora where DID=?"),
                           QStringLiteral("DName"), QStringLiteral("FromDate"), QStringLiteral("ToDate")};
    return kind;
}

bool readStoredPeriod(const QString &sql, const QVariant &key, const QString &employeeField,
                      const QString &fromField, const QString &toField, StoredPeriod *period)
{
    *period = StoredPeriod();
    // Returns false only when DataForm is missing or the statement fails. Because *period was
    // reset just above, found is false on that path.
    if (!DataForm || !DataForm->DoSql(sql, {key}))
        return false;
    const tk::Dataset &row = DataForm->sql1();
    // A closed or empty result is not a failure. The function returns true with found still false,
    // so a caller can tell "no such record" apart from "query failed".
    if (!row.isOpen() || row.isEmpty())
        return true;
    period->found = true;
    period->employee = row.value(employeeField);
    period->from = row.asDate(fromField);
    period->to = row.asDate(toField);
    return true;
}

QString conflictText(const QString &sentence, const Kind &kind, int number)
{
    QString detail;
    // detail stays empty when the lookup fails or finds no row, and the message is still built.
    // For number 12 it ends with the kind's text followed by " 12: " and nothing after it.
    if (DataForm && DataForm->DoSql(kind.detailSql, {number})) {
        const tk::Dataset &row = DataForm->sql1();
        if (row.isOpen() && !row.isEmpty())
            detail = row.asString(kind.nameField) + QStringLiteral(" من: ")
                + GregorianDateText(row.asDate(kind.fromField)) + QStringLiteral(" إلى: ")
                + GregorianDateText(row.asDate(kind.toField));
    }
    return sentence + QStringLiteral("\n\r") + kind.what + QLatin1Char(' ') + QString::number(number)
        + QStringLiteral(": ") + detail;
}

bool toggleApproval(tk::Dataset &records, const QString &dateField, const QVariant &employee,
                    const std::function<bool()> &conflicts)
{
    if (!DataForm)
        return false;
    // The new state is the opposite of the stored one. A row whose IsApproval reads false is being
    // approved.
    const bool approving = !records.asBool(QStringLiteral("IsApproval"));
    // The lock is made only when approving. When withdrawing it stays null, so the commit step
    // further down is skipped.
    std::unique_ptr<TDataForm::EmployeeLock> lock;
    if (approving) {
        lock = std::make_unique<TDataForm::EmployeeLock>(*DataForm, employee);
        if (!lock->held()) {
            tk::msg::error(lock->error());
            return false;
        }
        // The conflict check runs while the lock is held. A true result stops before the row is
        // touched, and the lock object is destroyed uncommitted when the function returns.
        if (conflicts())
            return false;
    }
    records.edit();
    records.setValue(QStringLiteral("IsApproval"), approving ? 1 : 0);
    records.setValue(dateField, approving ? QVariant(tk::today()) : QVariant());
    if (!records.post()) {
        // The error text is read before cancel, so the message reports why the post failed.
        const QString error = records.lastError();
        records.cancel();
        tk::msg::error(error);
        return false;
    }
    if (lock && !lock->commit()) {
        // The row has already been posted but the lock did not commit. The rows are refreshed
        // before the error is shown, and the function reports no change.
        records.refresh();
        tk::msg::error(lock->error());
        return false;
    }
    return true;
}

} // namespace approval
