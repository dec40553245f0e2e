#include "reports/EmployeeLeaveList.h"

namespace {

// The employee window's approved leave (AppVacSQL) for one employee: each
// approved leave with its approver's name (empty when it has none).
const QString kApprovedLeave = QStringLiteral(
    "select VT.VacName,V.Days,V.VFrom,V.VTo,EA.EName as EApName,V.IsBack"
    " from vacation V join vactype VT on VT.VacTID=V.VKindID"
    " left join employee EA on EA.ID=V.ApprovalEmpID"
    " where V.EmployeeID=? and V.IsApproval=1"
    " order by V.VacID desc");

} // namespace

EmployeeLeaveList::EmployeeLeaveList(DataModule &data, QObject *parent)
    : EmployeeRecordList(data, QStringLiteral("PrEmpVacForm"), QStringLiteral("إجازات موظف"), QStringLiteral("تفصيل الإجازات"),
                   detailColumns(ListColumn::field(QStringLiteral("نوع الإجازة"), QStringLiteral("QRDBText1"), 150,
                                                   QStringLiteral("VacName")),
                                 QStringLiteral("VFrom"), QStringLiteral("VTo")),
                   kApprovedLeave, parent)
{
}
