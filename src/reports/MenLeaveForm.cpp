/*
 * Fills the men's form and prints it: the applicant's block, then the Hijri date from the row's
 * order date, then the approver's rank prefixed with "/ال" and his number shown as "0" when it
 * cannot be read.
 */
#include "reports/MenLeaveForm.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"

MenLeaveForm::MenLeaveForm(DataModule &data, QObject *parent)
    : MinistryLeaveForm(data, Kind::Men, QStringLiteral("PrVacNamoSafForm"), QStringLiteral("نموذج طلب إجازة لصف الضباط والأفراد"),
                     QStringLiteral("نموذج إجازة صف ضباط وأفراد"), parent)
{
}

void MenLeaveForm::PrintNamoSaf(tk::Dataset &vac)
{
    const RecordRow leave = fillApplicant(vac);
    const QString approver = leave.text(QStringLiteral("ApprovalEmpID"));
    fillHijriDate(leave.date(QStringLiteral("OrderDate")));
    fillApprover(approver, QStringLiteral("/ال"), QStringLiteral("0"));
    finish(vac);
}
