/*
 * Picks the printed form for one stored leave from a single statement that reads the employee's
 * civilian-rank flag and the leave type's ministry and voucher flags, then tests them in a fixed
 * order: civilian first, then ministry, then voucher, else the letter.
 */
#include "rules/PrintRouting.h"

#include "toolkit/Dataset.h"

namespace rules {

LeaveRequestForm leaveRequestForm(const QSqlDatabase &db, const QVariant &vacId, bool menFormShown)
{
    tk::Dataset leave;
    leave.setConnectionName(db.connectionName());
    // The left joins keep the leave's row even when its employee, rank or type is gone, so an
    // empty result means only that the leave itself is missing.
    leave.setSql(QStringLiteral("select R.Madany, VT.MinistOrder, VT.CardOrder from vacation V"
                                " left join employee E on E.ID=V.EmployeeID left join range R on R.RangeID=E.RangeID"
                                " left join vactype VT on VT.VacTID=V.VKindID where V.VacID=?"),
                 {vacId});
    if (!leave.open())
        return LeaveRequestForm::Letter;
    if (leave.isEmpty())
        return LeaveRequestForm::NoLeave;
    if (leave.asBool(QStringLiteral("Madany")))
        return LeaveRequestForm::Civilian;
    if (leave.asBool(QStringLiteral("MinistOrder")))
        return menFormShown ? LeaveRequestForm::MenMinistry : LeaveRequestForm::OfficersMinistry;
    if (leave.asBool(QStringLiteral("CardOrder")))
        return LeaveRequestForm::Voucher;
    return LeaveRequestForm::Letter;
}

} // namespace rules
