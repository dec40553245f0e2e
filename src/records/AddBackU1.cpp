/*
 * Sets up the leave return window as a ReturnWindowBase configured by leaveReturn, working on the
 * shared DataForm's VacTB and VacTypeTB. Printing is handed to the global VacForm. The global
 * AddBackVacForm pointer starts null.
 */
#include "records/AddBackU1.h"

#include "data/DataU.h"
#include "records/VacU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"

TAddBackVacForm *AddBackVacForm = nullptr;

namespace {

ReturnWindowBase::Kind leaveReturn()
{
    ReturnWindowBase::Kind kind;
    kind.objectName = QStringLiteral("AddBackVacForm");
    kind.caption = QStringLiteral("إضافة مباشرة إجازة");
    kind.sideTitle = QStringLiteral("مباشرة إجازة");
    kind.employeeField = QStringLiteral("EmployeeID");
    kind.kindLabel = QStringLiteral("نوع الإجازة");
    kind.kindField = QStringLiteral("VKindID");
    kind.record = rules::RecordKind::Leave;
    return kind;
}

} // namespace

TAddBackVacForm::TAddBackVacForm(QWidget *parent) : ReturnWindowBase(leaveReturn(), parent)
{
    bindData();
}

tk::Dataset *TAddBackVacForm::records() const
{
    // Null while DataForm is unset.
    return DataForm ? &DataForm->VacTB() : nullptr;
}

void TAddBackVacForm::bindKind(tk::DbLookupCombo *combo)
{
    combo->setList(&DataForm->VacTypeTB(), QStringLiteral("VacTID"), {QStringLiteral("VacName")});
}

void TAddBackVacForm::beforeOfficersReopen()
{
    DataForm->VacTypeTB().setFiltered(false);
}

void TAddBackVacForm::ShowFromMain()
{
    // The window is shown before VacTB is opened.
    showMaximizedFront();
    if (DataForm)
        DataForm->VacTB().open();
}

void TAddBackVacForm::PrintActionExecute()
{
    // The notice is read from the stored leave.
    postPending();
    if (VacForm)
        VacForm->PrintBackActionExecute();
}
