/*
 * Fills and prints the leave request form for non-commissioned officers and men. The applicant is
 * filled from the leave row. The order date and the approver ID are read with SqlFieldDate and
 * SqlFieldText after that fill, and the print is finished with the leave row. The free function
 * goes through the PrVacNamoSafForm global.
 */
#include "reports/PrVacNamoSafU.h"

#include "data/DataU.h"
#include "toolkit/Dataset.h"

TPrVacNamoSafForm *PrVacNamoSafForm = nullptr;

TPrVacNamoSafForm::TPrVacNamoSafForm(QObject *parent)
    : TPrVacNamoBase(Kind::Men, QStringLiteral("PrVacNamoSafForm"), QStringLiteral("نموذج طلب إجازة لصف الضباط والأفراد"),
                     QStringLiteral("نموذج إجازة صف ضباط وأفراد"), parent)
{
}

void TPrVacNamoSafForm::PrintNamoSaf(tk::Dataset &vac)
{
    // Without DataForm no part of the form is filled or printed.
    if (!DataForm)
        return;
    fillApplicant(vac);
    const QString approver = SqlFieldText(QStringLiteral("ApprovalEmpID"));
    fillHijriDate(SqlFieldDate(QStringLiteral("OrderDate")));
    // The approver is read before the date fill and passed in here, with the rank prefix and the
    // "0" argument fixed for this form.
    fillApprover(approver, QStringLiteral("/ال"), QStringLiteral("0"));
    finish(vac);
}

void PrintVacNamoSaf(tk::Dataset &vac)
{
    // Nothing is printed while the form pointer is null.
    if (PrVacNamoSafForm)
        PrVacNamoSafForm->PrintNamoSaf(vac);
}
