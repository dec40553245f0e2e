/*
 * Runs the entry of one leave row on the dialog's own vacation dataset. newLeave and editLeave
 * both go through openOn, which reopens that dataset filtered to one VacID, or to none for a new
 * leave. It then starts an insert or an edit before showing the dialog. The shared LeaveFields
 * widget is bound to the dataset, so typing changes the pending row. store posts that row, cancel
 * discards it, and every way of closing ends in FormClose, which cancels what is still pending and
 * emits finished with the row's VacID. Two side effects hang off the dataset: choosing the
 * employee clears a matching approver, and typing the days fills the reason for leave types
 * flagged for a ministry order.
 */
#include "records/LeaveDialog.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "rules/Rows.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Builds the reason text around the typed days and the word that follows them; days "5" puts "( 5
// )" in the middle of the sentence.
QString deductionSentence(const QString &days, const QString &word)
{
    return QStringLiteral("لا مانع من إجازة المذكور أعلاه ( ") + days + QStringLiteral(" ) ") + word
        + QStringLiteral(" على أن تحسم من رصيد إجازته السنوية");
}

} // namespace

// The entry dataset is created and handed to the base before the fields are bound to it; the
// actions and signal hooks come last because they reach into both.
LeaveDialog::LeaveDialog(DataModule &data, QWidget *parent)
    : RecordDialogBase({QStringLiteral("LeaveDialog"), QStringLiteral("إضافة إجازة"), QStringLiteral("تخزين F10 ")},
                        parent, Qt::WindowFlags()),
      m_data(data)
{
    m_leave = new tk::Dataset(QStringLiteral("LeaveEntry"), this);
    m_leave->setConnectionName(m_data.connectionName());
    m_leave->setTableName(QStringLiteral("vacation"));
    rules::installWriteRules(m_data);
    setEntry(m_leave);
    // The data module's leave list (the query window's) shows what was stored.
    rules::installLeavePeriods(m_data, *m_leave);

    // Entry mode creates the date buttons that the connections below attach to; in Record mode
    // VFromBtn would stay null.
    m_fields = new LeaveFields(LeaveFields::Entry, this);
    setFields(m_fields);
    m_fields->bindData(m_data, m_leave);

    m_actions = new tk::ActionList(this, QStringLiteral("LeaveDialogActions"));
    m_actions->add(QStringLiteral("StoreAction"), storeButton()->text(), QKeySequence(Qt::Key_F10),
                   [this] { store(); });
    // Esc closes as the window's frame does: asking first about what was typed.
    m_actions->add(QStringLiteral("CancelAction"), cancelButton()->text(), QKeySequence(Qt::Key_Escape),
                   [this] { close(); });

    connect(m_fields->OrderDateBtn(), &QToolButton::clicked, this, &LeaveDialog::chooseOrderDate);
    connect(m_fields->VFromBtn(), &QToolButton::clicked, this, &LeaveDialog::chooseFirstDay);
    // Every edit of the days text runs daysChanged, so the reason follows the number as it is
    // typed.
    connect(m_fields->DaysEd(), &QLineEdit::textChanged, this, &LeaveDialog::daysChanged);
    // Nobody approves his own leave: the approvers follow the employee as
    // soon as he is chosen.
    connect(m_leave, &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        // fieldChanged fires for every field; only EmployeeID, compared case-insensitively, is
        // acted on.
        if (field.compare(QStringLiteral("EmployeeID"), Qt::CaseInsensitive) != 0)
            return;
        tk::Dataset &leave = *m_leave;
        const QVariant employee = leave.value(QStringLiteral("EmployeeID"));
        // Only while the row is pending and an employee is set. Employee 1234 with approver 1234
        // leaves ApprovalEmpID empty; a different approver is kept.
        if (leave.isEditing() && !employee.isNull()
            && leave.value(QStringLiteral("ApprovalEmpID")) == employee)
            leave.clearValue(QStringLiteral("ApprovalEmpID"));
    });
}

LeaveDialog::~LeaveDialog() = default;

// A new row counts even while the dialog is hidden, but an edit of a stored row counts only while
// the dialog is visible.
bool LeaveDialog::leaveBeingEntered() const
{
    return m_leave->state() == tk::Dataset::State::Insert || (m_leave->isEditing() && isVisible());
}

bool LeaveDialog::editingStoredLeave() const
{
    return m_leave->state() == tk::Dataset::State::Edit;
}

void LeaveDialog::newLeave(QWidget *returnTo, const QVariant &employee)
{
    openOn(true, QVariant(), returnTo, employee);
}

void LeaveDialog::editLeave(const QVariant &vacId, QWidget *returnTo) { openOn(false, vacId, returnTo); }

// A row already pending in the visible dialog is brought to the front and the request is refused
// (false), so the typing in progress is not replaced.
bool LeaveDialog::openOn(bool insert, const QVariant &vacId, QWidget *returnTo, const QVariant &employee)
{
    if (m_leave->isEditing() && isVisible()) {
        showMaximizedFront();
        return false;
    }
    setReturnWindow(returnTo);
    // Its own copy: the one stored leave, or none for a new one.
    m_leave->close();
    // For a new leave the bound VacID is null; "VacID = NULL" matches no row, so nothing stored is
    // read before the insert.
    m_leave->setWhere(QStringLiteral("VacID=?"), {insert ? QVariant() : vacId});
    // A failed open, insert or edit reports the dataset's last error and leaves the dialog
    // unshown.
    if (!m_leave->open() || !(insert ? m_leave->insert() : m_leave->edit())) {
        tk::msg::error(m_leave->lastError());
        return false;
    }
    // The employee is set only after the insert or edit has begun, so the change reaches the
    // approver hook in the constructor.
    if (!employee.isNull())
        m_leave->setValue(QStringLiteral("EmployeeID"), employee);
    showMaximizedFront();
    entryOpened();
    return true;
}

void LeaveDialog::FormShow()
{
    // The leave types are reread on every showing, so types added meanwhile are offered.
    m_fields->reloadLists();

    tk::Dataset &leave = *m_leave;
    // Whenever a row is pending on show, the order date is set to today, also for an edit of a
    // stored leave.
    if (leave.isEditing())
        leave.setValue(QStringLiteral("OrderDate"), tk::today());
    m_fields->VacTypeCombo()->setFocus();
}

void LeaveDialog::daysChanged(const QString &text)
{
    // An emptied days edit leaves the reason as it is.
    if (text.isEmpty())
        return;
    tk::Dataset &leave = *m_leave;
    if (!leave.isEditing() || leave.isNull(QStringLiteral("VKindID")))
        return;
    // The type's MinistOrder flag is read fresh from the database; a failed read, an unknown type
    // or a zero flag leaves Why untouched.
    const auto type = rules::readRows(m_data.database(), QStringLiteral("select MinistOrder from vactype where VacTID=?"),
                                      {leave.value(QStringLiteral("VKindID"))});
    if (!type || type->isEmpty() || type->constFirst().value(0).toInt() == 0)
        return;
    // The reason is overwritten, not appended to; without a days-word function the word between
    // the number and the rest is empty.
    leave.setValue(QStringLiteral("Why"), deductionSentence(text, m_daysWord ? m_daysWord(text) : QString()));
}

// A row that is no longer pending just closes. A refused post shows the error and returns, so the
// dialog stays open with the row still pending.
void LeaveDialog::store()
{
    tk::Dataset &leave = *m_leave;
    if (leave.isEditing() && !leave.post()) {
        tk::msg::error(leave.lastError());
        return;
    }
    close();
}

void LeaveDialog::cancel()
{
    // Open drop-down lists are hidden first so no popup is left on screen after the dialog closes.
    for (QComboBox *combo : {static_cast<QComboBox *>(m_fields->VacTypeCombo()),
                             static_cast<QComboBox *>(m_fields->EmpIdCombo()),
                             static_cast<QComboBox *>(m_fields->EmpNameCombo())})
        combo->hidePopup();
    closeDiscarding();
}

void LeaveDialog::FormClose()
{
    tk::Dataset &leave = *m_leave;
    // VacID is read before the cancel: it is null for a new row that was never posted and the
    // stored key for an edit.
    const QVariant vacId = leave.isOpen() ? leave.value(QStringLiteral("VacID")) : QVariant();
    if (leave.isEditing())
        leave.cancel();
    // The window the dialog was opened from is closed and shown again, then forgotten so the next
    // opening starts without it.
    QWidget *leaveWindow = returnWindow();
    if (leaveWindow) {
        leaveWindow->close();
        leaveWindow->show();
    }
    setReturnWindow(nullptr);
    // Emitted on every close path, after the pending row has been cancelled.
    emit finished(vacId);
}
void LeaveDialog::chooseOrderDate()
{
    // The date is chosen through a date dialog with its caption and written into the bound edit.
    chooseDbEditDate(m_fields->OrderDateEd(), QStringLiteral("تاريخ الطلب"));
}

void LeaveDialog::chooseFirstDay()
{
    chooseDbEditDate(m_fields->VFromEd(), QStringLiteral("تاريخ بدء الإجازة"));
}
