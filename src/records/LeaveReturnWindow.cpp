/*
 * Specialises the shared return window for leaves. leaveReturn tells the base which leave fields
 * to use, and the window keeps its own vacation rows and a list of leave types. recordReturn,
 * browseReturns and ShowFromMain pick editable or browsing mode and call load to read one leave or
 * all of them; searchRecords reads by employee number instead. Every post, every deletion and
 * every hide that is not spontaneous emits returnChanged, so other windows can refresh that leave.
 * storeReturnOf and PrintActionExecute post the pending typing first, since notices are printed
 * from stored rows.
 */
#include "records/LeaveReturnWindow.h"

#include "data/DataModule.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QHideEvent>
#include <QLineEdit>

namespace {

// Describes the leave table's field names and captions to the base, which reads the employee and
// kind through them.
ReturnWindowBase::Kind leaveReturn()
{
    ReturnWindowBase::Kind kind;
    kind.objectName = QStringLiteral("LeaveReturnWindow");
    kind.caption = QStringLiteral("إضافة مباشرة إجازة");
    kind.sideTitle = QStringLiteral("مباشرة إجازة");
    kind.employeeField = QStringLiteral("EmployeeID");
    kind.kindLabel = QStringLiteral("نوع الإجازة");
    kind.kindField = QStringLiteral("VKindID");
    kind.record = rules::RecordKind::Leave;
    return kind;
}

} // namespace

LeaveReturnWindow::LeaveReturnWindow(DataModule &data, QWidget *parent)
    : ReturnWindowBase(leaveReturn(), data, parent)
{
    // The window's own rows, separate from the leave window's and the dialog's datasets.
    m_leave = new tk::Dataset(QStringLiteral("LeaveReturnRows"), this);
    m_leave->setConnectionName(m_data.connectionName());
    m_leave->setTableName(QStringLiteral("vacation"));
    rules::installWriteRules(m_data);
    // The data module's leave list (the query window's) shows what was stored.
    m_leave->onAfterPost([this](tk::Dataset &ds) { emit returnChanged(ds.value(QStringLiteral("VacID"))); });
    m_types = new tk::Dataset(QStringLiteral("LeaveTypes"), this);
    m_types->setConnectionName(m_data.connectionName());
    // The same query as the leave fields' type list, ordered by VacTID.
    m_types->setSql(QStringLiteral("select VacTID, VacName from vactype order by VacTID"));
    // Called only after both datasets exist.
    bindData();
}

void LeaveReturnWindow::bindKind(tk::DbLookupCombo *combo)
{
    combo->setList(m_types, QStringLiteral("VacTID"), {QStringLiteral("VacName")});
}

// Every showing reads the leave types again.
void LeaveReturnWindow::beforeOfficersReopen()
{
    // Closing and reopening reruns the type query on every showing.
    m_types->close();
    m_types->open();
}

void LeaveReturnWindow::load(const QVariant &vacId, bool every)
{
    // What was typed on the rows on show is stored first (the base's hook
    // on closing them).
    m_leave->close();
    // Every leave reads the table unfiltered; otherwise only the one VacID.
    if (every)
        m_leave->setWhere(QString());
    else
        m_leave->setWhere(QStringLiteral("VacID=?"), {vacId});
    // One leave with a null VacID reads nothing, and the rows stay closed.
    if (!every && vacId.isNull())
        return;   // no leave: nothing to read
    // After a successful read the named leave is made current; with every leave and no VacID, the
    // current row is whichever row the open left current.
    if (!m_leave->open())
        tk::msg::error(m_leave->lastError());
    else if (!vacId.isNull())
        m_leave->locate(QStringLiteral("VacID"), vacId);
}

void LeaveReturnWindow::searchRecords(const QString &text)
{
    // "*" reads every leave. Any other text giving number 0 closes the rows and reads nothing.
    // "1234" reads employee 1234's leaves.
    const qint64 number = tk::searchNumber(text);
    const bool every = text == QLatin1String("*");
    m_leave->close();
    if (!every && number == 0)
        return;   // nobody: nothing to read
    m_leave->setWhere(every ? QString() : QStringLiteral("EmployeeID=?"), every ? QVariantList() : QVariantList{number});
    if (!m_leave->open())
        tk::msg::error(m_leave->lastError());
}

void LeaveReturnWindow::recordReturn(const QVariant &vacId)
{
    setFieldsEditable(true, QStringLiteral("إضافة مباشرة"));
    load(vacId, false);
    // BackOrderDate is defaulted to today only when the leave was read, edit began and the field
    // is still empty, so a stored date is kept.
    if (m_leave->isOpen() && !m_leave->isEmpty() && m_leave->edit()
        && m_leave->isNull(QStringLiteral("BackOrderDate")))
        m_leave->setValue(QStringLiteral("BackOrderDate"), tk::today());
    showMaximizedFront();
}

void LeaveReturnWindow::browseReturns(const QVariant &vacId)
{
    setFieldsEditable(false, QStringLiteral("استعلام المباشرة"));
    load(vacId, true);
    showMaximizedFront();
}

void LeaveReturnWindow::ShowFromMain(const QVariant &vacId)
{
    // A return being typed here stays as it is. With no leave named, every
    // leave is there to reach, as when browsing.
    const bool typing = isVisible() && m_leave->isEditing();
    // Browsing mode or no leave named reads every leave; editable mode with leave 17 reads only
    // leave 17.
    if (!typing)
        load(vacId, !fieldsEditable() || vacId.isNull());
    showMaximizedFront();
}

bool LeaveReturnWindow::storeReturnOf(const QVariant &vacId)
{
    // Nothing pending, or a return pending for another leave, counts as success.
    if (!m_leave->isEditing() || m_leave->value(QStringLiteral("VacID")) != vacId)
        return true;
    // Success once the pending row is posted; otherwise the error is shown and false stops the
    // caller.
    if (postPending())
        return true;
    tk::msg::error(m_leave->lastError());
    return false;
}

void LeaveReturnWindow::deleteReturnOf(const QVariant &vacId)
{
    // The leave is read first unless it is already on show, so the base's delete acts on vacId.
    if (recordKey() != vacId)
        load(vacId, false);
    DelBackBtnClick();
    // Announced after the delete attempt.
    emit returnChanged(vacId);
}

void LeaveReturnWindow::PrintActionExecute()
{
    // The notice is read from the stored leave.
    postPending();
    const QVariant vacId = recordKey();
    // No row on show gives the "no record" message instead of a print.
    if (vacId.isNull())
        tk::msg::info(rules::noRecordText(rules::RecordKind::Leave));
    else if (m_printReturnNotice)
        m_printReturnNotice(vacId.toInt());
}

void LeaveReturnWindow::hideEvent(QHideEvent *event)
{
    ReturnWindowBase::hideEvent(event);
    // Only hides the program causes, such as close(), emit; hides from the window system, such as
    // minimising, do not.
    if (!event->spontaneous())
        emit returnChanged(recordKey());
}
