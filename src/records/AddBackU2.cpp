/*
 * Specialises the shared return window for absences. The Absence record kind and the EmpID field
 * go to ReturnWindowBase, which works on the data module's NotInTb through records(). Printing
 * first stores any pending edit. It then passes the stored absence's NotInID to a handler that the
 * caller sets with setPrintNotInBack.
 */
#include "records/AddBackU2.h"

#include "data/DataU.h"
#include "records/AddNotInU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

TAddBackNotInForm *AddBackNotInForm = nullptr;

namespace {

// Describes this window to the base class: its object name, captions, the employee field and the
// Absence record kind.
ReturnWindowBase::Kind absenceReturn()
{
    ReturnWindowBase::Kind kind;
    kind.objectName = QStringLiteral("AddBackNotInForm");
    kind.caption = QStringLiteral("إضافة مباشرة تغيب");
    kind.sideTitle = QStringLiteral("مباشرة تغيب");
    kind.employeeField = QStringLiteral("EmpID");
    kind.record = rules::RecordKind::Absence;
    return kind;
}

} // namespace

TAddBackNotInForm::TAddBackNotInForm(QWidget *parent) : ReturnWindowBase(absenceReturn(), parent)
{
    // The print is the button's alone: F4 stays the main window's command
    // that opens this window.
    if (QAction *print = Actions()->action(QStringLiteral("PrintAction")))
        print->setShortcut(QKeySequence());
    bindData();
}

tk::Dataset *TAddBackNotInForm::records() const
{
    // Returns null while the data module does not exist, so every caller of records() must check
    // the pointer.
    return DataForm ? &DataForm->NotInTb() : nullptr;
}

void TAddBackNotInForm::beforeOfficersReopen()
{
    ExcludeAbsentFromApprovers();
}

void TAddBackNotInForm::setPrintNotInBack(PrintHandler print)
{
    m_print = std::move(print);
}

void TAddBackNotInForm::ShowFromMain()
{
    showMaximizedFront();
    if (DataForm)
        DataForm->NotInTb().open();
}

void TAddBackNotInForm::PrintActionExecute()
{
    SpeedButton7Click();
}

void TAddBackNotInForm::SpeedButton7Click()
{
    tk::Dataset *absence = records();
    // With no dataset, or a closed one, there is nothing to print and no message is shown.
    if (!absence || !absence->isOpen())
        return;
    // The notice is read from the stored absence.
    if (!postPending()) {
        tk::msg::error(absence->lastError());
        return;
    }
    // Without a handler, or when NotInID is null, the store still happens but nothing is printed.
    if (m_print && !absence->isNull(QStringLiteral("NotInID")))
        m_print(absence->asInt(QStringLiteral("NotInID")));
}
