// The leave window's approval toggle, the substitutes of a leave, and the
// ways into the leave return window.
#include "records/VacU.h"

#include "data/DataU.h"
#include "records/AddBackU1.h"
#include "records/AddBadelU.h"
#include "records/AddVacU.h"
#include "rules/RecordRules.h"
#include "rules/Substitutes.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

namespace {

// Gives a null QVariant for an invalid date, so the substitute's FromD or ToD is left null when
// the leave lacks that date.
QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

// ---- approval ------------------------------------------------------------------

void TVacForm::AddApproveActionExecute()
{
    // Nothing to toggle until the data module exists.
    if (!DataForm)
        return;
    // The list is reloaded only when toggleApproval reports a change.
    if (toggleApproval(DataForm->VacTB(), rules::RecordKind::Leave, AddVacForm)) {
        // The list shows the approval too.
        tk::Dataset &list = DataForm->VacSQL();
        // The list is reopened only if it was already open, so this never opens a closed list.
        if (list.isOpen()) {
            list.close();
            list.open();
        }
    }
    // The return command follows the approval at once.
    DBEdit1Change();
}

// ---- substitutes ---------------------------------------------------------------

void TVacForm::AddBadelActionExecute()
{
    // Needs both the data module and the substitute dialog.
    if (!DataForm || !AddBadelForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    // A substitute needs a current, stored leave, because both the candidate query and the new row
    // depend on its VacID.
    if (!leave.isOpen() || leave.isEmpty() || leave.isNull(QStringLiteral("VacID")))
        return;
    tk::Dataset &substitute = DataForm->BadelTB();
    // A substitute already being entered is finished first.
    if (substitute.state() == tk::Dataset::State::Insert && AddBadelForm->isVisible()) {
        AddBadelForm->showFront();
        return;
    }
    // The leave's dates serve twice: to find who is free during the leave, and as the substitute's
    // starting period.
    const QDate from = leave.asDate(QStringLiteral("VFrom"));
    const QDate to = leave.asDate(QStringLiteral("VTo"));
    tk::Dataset &candidates = DataForm->BodalaSQL();
    // Closed before the SQL changes so that open() runs the query for this leave.
    candidates.close();
    const rules::CandidatesQuery free = rules::substituteCandidates(
        leave.value(QStringLiteral("EmployeeID")), leave.value(QStringLiteral("VacID")), from, to);
    candidates.setSql(free.sql, free.params);
    candidates.open();

    // A failed open or insert shows the error, and the dialog is not shown.
    if (!substitute.open() || !substitute.insert()) {
        tk::msg::error(substitute.lastError());
        return;
    }
    substitute.setValue(QStringLiteral("FromD"), dateParam(from));
    substitute.setValue(QStringLiteral("ToD"), dateParam(to));
    AddBadelForm->showFront();
}

// Collects the FromD and ToD of each listed substitute and passes them to rules::substitutesMisfit
// with the leave's VFrom, VTo and Days. A non-empty result is shown as an error; an empty one
// means the substitutes fit and nothing is shown.
void TVacForm::ChkBodalaBtnClick()
{
    if (!DataForm)
        return;
    const tk::Dataset &leave = DataForm->VacTB();
    const tk::Dataset &substitutes = DataForm->BadelSQL();
    QList<rules::SubstitutePeriod> periods;
    // A closed substitute list counts as zero rows, so the check runs against no periods at all.
    const int rows = substitutes.isOpen() ? substitutes.recordCount() : 0;
    for (int row = 0; row < rows; ++row)
        periods.append({substitutes.value(row, QStringLiteral("FromD")).toDate(),
                        substitutes.value(row, QStringLiteral("ToD")).toDate()});
    const QString misfit = rules::substitutesMisfit(leave.asDate(QStringLiteral("VFrom")),
                                                    leave.asDate(QStringLiteral("VTo")),
                                                    leave.asInt(QStringLiteral("Days")), periods);
    if (!misfit.isEmpty())
        tk::msg::error(misfit);
}

// Deletes the current substitute row by its BadelID after the operator confirms, then refreshes
// BadelTB if it is open.
void TVacForm::DelBadelExecute()
{
    if (!DataForm)
        return;
    tk::Dataset &substitutes = DataForm->BadelSQL();
    if (substitutes.isOpen() && !substitutes.isEmpty()) {
        const QVariant badelId = substitutes.value(QStringLiteral("BadelID"));
        const QString question = QStringLiteral("هل أنت متأكد من حذف البديل ") + badelId.toString()
            + QStringLiteral(": ") + substitutes.asString(QStringLiteral("Ename"));
        // Short-circuit order matters: the delete runs only after confirmation, and the refresh
        // only after the delete succeeds.
        if (tk::msg::confirm(question)
            && DataForm->DoSql(QStringLiteral("delete from badel where BadelID=?"), {badelId})
            && DataForm->BadelTB().isOpen())
            DataForm->BadelTB().refresh();
    }
    // The list is reloaded on every path, including a refused confirmation or a failed delete.
    substitutes.close();
    substitutes.open();
}

// ---- return to work ------------------------------------------------------------

void TVacForm::AddBackActionExecute()
{
    // A return to work can be recorded only for an approved leave.
    if (!DataForm || !AddBackVacForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (!leave.isOpen() || leave.isEmpty() || !leave.asBool(QStringLiteral("IsApproval")))
        return;
    // Makes sure the leave window is visible before the return window opens over it.
    show();
    AddBackVacForm->setFieldsEditable(true, QStringLiteral("إضافة مباشرة"));
    // BackOrderDate defaults to today only when it is empty and the row could be put into edit. An
    // existing date is kept.
    if (leave.edit() && leave.isNull(QStringLiteral("BackOrderDate")))
        leave.setValue(QStringLiteral("BackOrderDate"), tk::today());
    AddBackVacForm->showMaximizedFront();
}

// Shows the return window read-only over every leave. The leave window is hidden, and VacTB loses
// its filter and is opened.
void TVacForm::ViewBackActionExecute()
{
    if (!DataForm || !AddBackVacForm)
        return;
    hide();
    AddBackVacForm->setFieldsEditable(false, QStringLiteral("استعلام المباشرة"));
    tk::Dataset &leave = DataForm->VacTB();
    leave.setFiltered(false);
    leave.open();
    AddBackVacForm->showMaximizedFront();
}

// The return window's "حذف المباشرة" does the same.
void TVacForm::DelBackActionExecute()
{
    // Does nothing while the return window does not exist.
    if (AddBackVacForm)
        AddBackVacForm->DelBackBtnClick();
}
