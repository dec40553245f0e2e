/*
 * Sets up the absence list as an EmployeeRecordList. Its subject column prints the fixed text
 * "تغيب" on every row, followed by the from and to date columns, and one query keyed on the
 * employee's id fills the rows.
 */
#include "reports/EmployeeAbsenceList.h"

namespace {

// Approved absences of the employee bound to ?, in NotInID order. The plain join on the approver
// drops any absence whose ApprovalEmpID matches no employee.
const QString kApprovedAbsences = QStringLiteral(
    "select Days,FromDate,ToDate,E2.Ename AS EApName,IsBack from Employee E1,Employee  E2, NotIn NI "
    " where NI.EmpID=E1.ID and E1.ID=? and NI.IsApproval=1 and NI.ApprovalEmpID=E2.ID order by NI.NotInID");

} // namespace

EmployeeAbsenceList::EmployeeAbsenceList(DataModule &data, QObject *parent)
    : EmployeeRecordList(data, QStringLiteral("PrEmpNotInForm"), QStringLiteral("تغيب موظف"), QStringLiteral("تفصيل التغيب"),
                   detailColumns(ListColumn::fixed(QStringLiteral("الموضوع"), QStringLiteral("QRLabel9"), 150,
                                                   QStringLiteral("تغيب")),
                                 QStringLiteral("FromDate"), QStringLiteral("ToDate")),
                   kApprovedAbsences, parent)
{
}
