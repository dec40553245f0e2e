/*
 * Edits one row of table notin through a dataset of its own: newAbsence or editAbsence reads the
 * row and opens it, the bound AbsenceFields show it, store posts it and reports its number, and
 * every close cancels what was not posted and runs the opener's back. The dataset gets the
 * absence-days rule and the fields are bound once, in the constructor. m_back is set by each
 * successful opening and taken out at FormClose, so each back runs once.
 */
#include "records/AbsenceDialog.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "records/AbsenceFields.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QComboBox>
#include <QToolButton>

AbsenceDialog::AbsenceDialog(DataModule &data, QWidget *parent)
    : RecordDialogBase({QStringLiteral("AbsenceDialog"), QStringLiteral("إضافة تغيب")}, parent, Qt::WindowFlags()),
      m_data(data)
{
    // The dataset is owned by the dialog and gets the days rule before any row is read.
    m_absence = absences::newDataset(data, QStringLiteral("Absence"), this);
    rules::installAbsenceDays(*m_absence);
    setEntry(m_absence);
    m_fields = new AbsenceFields(AbsenceFields::Entry, data, this);
    m_fields->setObjectName(QStringLiteral("Fields"));
    setFields(m_fields);
    m_fields->bind(m_absence);
    connect(m_fields->orderDateButton(), &QToolButton::clicked, this, &AbsenceDialog::chooseOrderDate);
    connect(m_fields->fromDateButton(), &QToolButton::clicked, this, &AbsenceDialog::chooseFirstDay);
    connect(m_fields->toDateButton(), &QToolButton::clicked, this, &AbsenceDialog::chooseLastDay);
    connect(m_fields->clearToDateButton(), &QToolButton::clicked, this, &AbsenceDialog::clearLastDay);
    // The count follows the fields, whatever sets them (typing, the date
    // window, "X", a new absence's defaults).
    connect(m_absence, &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("FromDate"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("ToDate"), Qt::CaseInsensitive) == 0)
            showDays();
    });
}

AbsenceDialog::~AbsenceDialog() = default;

void AbsenceDialog::setStored(std::function<void(int)> stored)
{
    m_stored = std::move(stored);
}

bool AbsenceDialog::read(const QVariant &notInId)
{
    // Closed first so the new filter applies at the next open.
    m_absence->close();
    // A new absence reads no stored row at all.
    m_absence->setWhere(QStringLiteral("NotInID=?"), {notInId.isNull() ? QVariant(0) : notInId});
    if (!m_absence->open()) {
        tk::msg::error(m_absence->lastError());
        return false;
    }
    return true;
}

// ---- interfaces ----------------------------------------------------------------

bool AbsenceDialog::newAbsence(int empId, Back back)
{
    // An absence already being entered is finished first, not replaced.
    if (isVisible() && m_absence->isEditing()) {
        showMaximizedFront();
        return false;
    }
    // An absence names an employee who exists.
    const QString noEmployee = rules::employeeProblem(m_data, empId);
    if (!noEmployee.isEmpty()) {
        tk::msg::error(noEmployee);
        return false;
    }
    // An empty result opens, ready for the insert below.
    if (!read(QVariant()))
        return false;
    // Without the new row the values below would land nowhere.
    if (!m_absence->insert()) {
        tk::msg::error(m_absence->lastError());
        return false;
    }
    // Set only after every refusal above, so a refused call leaves the current opening's back
    // untouched.
    m_back = std::move(back);

    // Shown before the values are set: showDays skips a hidden dialog, and each fieldChanged below
    // recounts only once visible.
    showMaximizedFront();
    const QDate today = tk::today();
    m_absence->setValue(QStringLiteral("EmpID"), empId);
    m_absence->setValue(QStringLiteral("NotInOrderDate"), today);
    m_absence->setValue(QStringLiteral("FromDate"), today);
    // First and last day both today count as 1 day.
    m_absence->setValue(QStringLiteral("ToDate"), today);
    m_absence->setValue(QStringLiteral("Why"), m_reason ? m_reason() : QString());
    absences::excludeFromApprovers(*m_absence);
    showDays();
    entryOpened();
    return true;
}

bool AbsenceDialog::editAbsence(int notInId, Back back)
{
    if (isVisible() && m_absence->isEditing()) {
        showMaximizedFront();
        return false;
    }
    // With no such absence, editing would start a blank one without an
    // employee.
    if (!read(notInId) || m_absence->isEmpty())
        return false;
    m_back = std::move(back);
    // The row enters Edit state, which holds() and FormShow test for.
    m_absence->edit();
    showMaximizedFront();
    showDays();
    entryOpened();
    return true;
}

bool AbsenceDialog::holds(int notInId) const
{
    // Only Edit state counts, so a new absence being inserted is never held.
    return isVisible() && m_absence->state() == tk::Dataset::State::Edit
        && m_absence->asInt(QStringLiteral("NotInID")) == notInId;
}

// ---- handlers ------------------------------------------------------------------

void AbsenceDialog::FormShow()
{
    // A row being edited keeps its lists as they stand.
    if (m_absence->state() == tk::Dataset::State::Edit)
        return;
    absences::reloadLists(*m_absence);
    showDays();
}

void AbsenceDialog::showDays()
{
    // Skipped while hidden or closed; newAbsence and editAbsence call it again once shown.
    if (!isVisible() || !m_absence->isOpen())
        return;
    const QDate today = tk::today();
    const QDate from = m_absence->asDate(QStringLiteral("FromDate"));
    const QDate to = m_absence->asDate(QStringLiteral("ToDate"));
    // A missing last day shows as still absent and is counted up to today.
    m_fields->showStillAbsent(!to.isValid());
    const QDate first = from.isValid() ? from : today;
    const QDate last = to.isValid() ? to : today;
    // From day 1 to day 3: daysTo gives 2, so 3 days; with the dates reversed qAbs gives the same
    // count.
    m_fields->daysEdit()->setText(QString::number(qAbs(first.daysTo(last)) + 1));
}

void AbsenceDialog::store()
{
    // Posts only while editing; a failed post keeps the dialog open and the row unsaved.
    if (m_absence->isEditing() && !m_absence->post()) {
        tk::msg::error(m_absence->lastError());
        return;
    }
    // Read after posting so a new row reports the number the engine gave it; a closed dataset or
    // null number skips the callback.
    const QVariant stored = m_absence->isOpen() ? m_absence->value(QStringLiteral("NotInID")) : QVariant();
    if (!stored.isNull() && m_stored)
        m_stored(stored.toInt());
    close();
}

void AbsenceDialog::cancel()
{
    // Any open combo popup is closed first, so none is left showing.
    for (QComboBox *combo : {static_cast<QComboBox *>(m_fields->employeeIdCombo()),
                             static_cast<QComboBox *>(m_fields->employeeNameCombo()),
                             static_cast<QComboBox *>(m_fields->approverIdCombo()),
                             static_cast<QComboBox *>(m_fields->approverNameCombo())})
        combo->hidePopup();
    m_absence->cancel();
    closeDiscarding();
}

void AbsenceDialog::FormClose()
{
    // Every way of closing ends here, so a row not posted is always dropped.
    if (m_absence->isEditing())
        m_absence->cancel();
    // Each opening goes back its own way, never an earlier one's.
    const Back back = std::move(m_back);
    // Cleared before the call, so a back that opens the dialog again keeps the back it sets.
    m_back = {};
    if (back)
        back();
}

void AbsenceDialog::clearLastDay()
{
    // Clearing ToDate fires fieldChanged, so the count turns to an open absence up to today.
    if (m_absence->isOpen())
        m_absence->clearValue(QStringLiteral("ToDate"));
}

void AbsenceDialog::chooseOrderDate()
{
    chooseDbEditDate(m_fields->orderDateEdit(), QStringLiteral("تاربخ طلب التغيب"));
}

void AbsenceDialog::chooseFirstDay()
{
    chooseDbEditDate(m_fields->fromDateEdit(), QStringLiteral("تاريخ التغيب"));
}

void AbsenceDialog::chooseLastDay()
{
    chooseDbEditDate(m_fields->toDateEdit(), QStringLiteral("تغيب حتى تاريخ"));
}
