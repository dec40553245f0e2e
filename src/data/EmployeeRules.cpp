/*
 * Hangs post-error handlers and the ID range rule on the employee dataset, and a post-error
 * handler on the opening balance dataset.
 */
#include "data/EmployeeRules.h"

#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"

#include <limits>

namespace data {

namespace {

const QString kBadMilitaryNumber = QStringLiteral("الرقم العسكري يجب أن يكون رقماً صحيحاً أكبر من صفر");

const QString kEmployeePostError = QStringLiteral("خطأ في إضافة الموظف، قد يكون السبب أن")
    + QStringLiteral("\n\r") + QStringLiteral(" رقم الموظف موجود سابقاً") + QStringLiteral("\n\r")
    + QStringLiteral("أو نقص في البيانات المدخلة");

} // namespace

void installEmployeeRules(tk::Dataset &employees)
{
    employees.onPostError([](tk::Dataset &ds, const QString &) {
        const tk::failure::Kind kind = ds.failureKind();
        // A lost or absent connection gets no message here, because the caller reports it; any
        // other refusal shows the possible causes.
        if (kind != tk::failure::Kind::ConnectionLost && kind != tk::failure::Kind::NoConnection)
            tk::msg::error(kEmployeePostError);
        // Fail keeps the row for correcting, unlike the Abort that opening balances use to drop
        // the typed days.
        return tk::Dataset::PostErrorAction::Fail;
    });
    // Typed numbers take the toolkit's one reading, as every field does.
    employees.setFieldRange(QStringLiteral("ID"), 1, std::numeric_limits<qint32>::max(), kBadMilitaryNumber);
}

void installOpeningBalanceRules(tk::Dataset &opening)
{
    opening.onPostError([](tk::Dataset &, const QString &) { return tk::Dataset::PostErrorAction::Abort; });
}

} // namespace data
