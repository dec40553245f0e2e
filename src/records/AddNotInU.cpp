/*
 * Lays out one absence's fields for the editable dialog and the read-only record view, and runs
 * the dialog that enters or edits an absence in the data module's NotInTb. NewNotIn checks the
 * employee, inserts a row and fills today's dates; OpenNotIn filters the table to one absence and
 * puts it into edit. While the dialog is visible, FromDateEdChange keeps the day count and the
 * still-absent caption in step with FromDate and ToDate, from the edits and from dataset field
 * changes. store posts and reloads, cancel drops the edit, and FormClose removes the filter,
 * returns to the opener and closes the shared lookups when no window that uses them is visible.
 */
#include "records/AddNotInU.h"

#include "data/DataU.h"
#include "data/DateU.h"
#include "data/OptionsU.h"
#include "records/EmployeeU.h"
#include "records/NotInU.h"
#include "rules/RecordRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TAddNotInForm *AddNotInForm = nullptr;

namespace {

// Two captions shown in place of the last day of an open absence: the first for the entry view,
// the second for the record view.
const QString kStillAbsentEntry = QStringLiteral("اليوم الحالي /     مازال غائباً");
const QString kStillAbsentRecord = QStringLiteral("اليوم الحالي / مازال غائباً");

// Null while the data module does not exist.
tk::Dataset *absences()
{
    return DataForm ? &DataForm->NotInTb() : nullptr;
}

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

bool visible(const QWidget *window)
{
    return window && window->isVisible();
}

} // namespace

// Keeps the absent employee out of the approver list: with EmpID 42 the officers are filtered on
// ID<>42; with a closed table or no employee the filter uses 0.
void ExcludeAbsentFromApprovers()
{
    if (!DataForm)
        return;
    const tk::Dataset &absence = DataForm->NotInTb();
    const QVariant employee = absence.isOpen() ? absence.value(QStringLiteral("EmpID")) : QVariant();
    DataForm->OfficersTB().setFilter(QStringLiteral("ID<>?"), {employee.isNull() ? QVariant(0) : employee});
}

// The approver filter is set from the current absence before the approver and employee lookups are
// reopened through recordparts.
void ReloadNotInLists()
{
    ExcludeAbsentFromApprovers();
    recordparts::reopenApprovers();
    recordparts::reopenEmployees(true);
}

// ==== TNotInFields ==========================================================

TNotInFields::TNotInFields(Mode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    using recordparts::edit;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(10);
    int row = 0;
    grid->addLayout(buildDateLine(), row++, 0, 1, 2);

    // The employee is fixed by NewNotIn: shown, never chosen here.
    grid->addWidget(label(QStringLiteral("الرقم"), this), row, 0);
    grid->addLayout(recordparts::personRow(&m_employee, QStringLiteral("EmpIdCombo"), QStringLiteral("EmpNameCombo"),
                                           true, this),
                    row++, 1);
    m_employee.id->setEnabled(false);
    m_employee.name->setEnabled(false);

    grid->addWidget(label(QStringLiteral("تغيب المذكور عن عمله من "), this), row, 0);
    grid->addLayout(buildPeriodLine(), row++, 1);

    auto *count = new QHBoxLayout;
    m_DaysED = edit(QStringLiteral("DaysED"), true, 5, this);
    // The count is never typed: the edit is disabled, and in Entry it is not bound to Days, so
    // FromDateEdChange writes its text directly.
    m_DaysED->setEnabled(false);
    m_IsApprovalChk = new tk::DbCheckBox(this);
    m_IsApprovalChk->setObjectName(QStringLiteral("IsApprovalChk"));
    m_IsApprovalChk->setText(QStringLiteral("معتمد"));
    // The approval flag is shown disabled here.
    m_IsApprovalChk->setEnabled(false);
    count->addWidget(m_DaysED);
    count->addSpacing(32);
    count->addWidget(m_IsApprovalChk);
    count->addStretch();
    grid->addWidget(label(mode == Record ? QStringLiteral("عدد الأيام:") : QStringLiteral("عدد الأيام"), this),
                    row, 0);
    grid->addLayout(count, row++, 1);

    // The approval date is set only by the approval command.
    m_ApprovalDateEd = edit(QStringLiteral("ApprovalDateEd"), false, 11, this);
    grid->addWidget(recordparts::approverBox(QStringLiteral("الضابط المسؤول عن التغيب"),
                                             QStringLiteral("تاريخ الاعتماد"), &m_approver,
                                             QStringLiteral("AppIdCombo"), QStringLiteral("AppNameCombo"),
                                             m_ApprovalDateEd, this),
                    row++, 0, 1, 2);

    m_MPosCombo = recordparts::lookup(QStringLiteral("MPosCombo"), false, this);
    m_MPosCombo->setClearOnDelete(true);
    m_MPosCombo->setMinimumContentsLength(24);
    grid->addWidget(label(QStringLiteral("منصب معتمد التغيب"), this), row, 0);
    grid->addWidget(m_MPosCombo, row++, 1, Qt::AlignLeading);

    m_DBEdit1 = edit(QStringLiteral("DBEdit1"), false, 0, this);
    grid->addWidget(label(QStringLiteral("التعليق 1- في الطلب"), this), row, 0);
    grid->addWidget(m_DBEdit1, row++, 1);
    m_DBEdit7 = edit(QStringLiteral("DBEdit7"), false, 0, this);
    grid->addWidget(label(QStringLiteral("ملاحظات"), this), row, 0);
    grid->addWidget(m_DBEdit7, row++, 1);

    // The back-to-work flag exists only in the record view; in Entry m_IsBackChk stays null, which
    // bindData checks.
    if (mode == Record) {
        m_IsBackChk = new tk::DbCheckBox(this);
        m_IsBackChk->setObjectName(QStringLiteral("IsBackChk"));
        m_IsBackChk->setText(QStringLiteral("باشر عمله"));
        m_IsBackChk->setReadOnly(true);
        grid->addWidget(m_IsBackChk, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    // Both stay hidden until a day count says which one applies.
    m_ToDateED->hide();
    m_ToDateLB->hide();
    connect(m_OrderDateED, &QLineEdit::textChanged, this, &TNotInFields::showHijri);
}

QLayout *TNotInFields::buildDateLine()
{
    const recordparts::OrderDateLine line =
        recordparts::orderDateLine(QStringLiteral("OrderDateED"), m_mode == Entry, this);
    m_OrderDateED = line.edit;
    m_OrderDateBtn = line.button;
    m_HDateLB = line.hijri;
    m_HDateLB->setObjectName(QStringLiteral("HDateLB"));
    return line.layout;
}

QLayout *TNotInFields::buildPeriodLine()
{
    const bool entry = m_mode == Entry;
    auto *line = new QHBoxLayout;
    line->setSpacing(6);      // "إلى" and the still-absent words keep apart
    m_FromDateEd = recordparts::edit(QStringLiteral("FromDateEd"), false, 11, this);
    line->addWidget(m_FromDateEd);
    // Entry gets a button for the first day; the record view shows that day's weekday in DayLB1
    // instead.
    if (entry) {
        m_FromDateBtn = tk::dateButton(QStringLiteral("FromDateBtn"), this);
        line->addWidget(m_FromDateBtn);
    } else {
        m_DayLB1 = new QLabel(this);
        m_DayLB1->setObjectName(QStringLiteral("DayLB1"));
        line->addSpacing(6);
        line->addWidget(m_DayLB1);
    }
    line->addSpacing(16);
    line->addWidget(label(QStringLiteral("إلى"), this));
    m_ToDateED = recordparts::edit(QStringLiteral("ToDateED"), false, 11, this);
    // The caption is drawn in red through its own palette and stands in for the last-day edit
    // while ToDate is empty.
    m_ToDateLB = new QLabel(entry ? kStillAbsentEntry : kStillAbsentRecord, this);
    m_ToDateLB->setObjectName(QStringLiteral("ToDateLB"));
    QPalette red = m_ToDateLB->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_ToDateLB->setPalette(red);
    line->addWidget(m_ToDateED);
    line->addWidget(m_ToDateLB);
    if (entry) {
        // The date button stays while the edit hides: choosing a last day
        // ends an open absence.
        m_ToDateBtn = tk::dateButton(QStringLiteral("ToDateBtn"), this);
        // Built with the date-button helper but relabelled X; in the dialog it is wired to clear
        // ToDate, reopening the absence.
        m_ClearToDateBtn = tk::dateButton(QStringLiteral("ClearToDateBtn"), this);
        m_ClearToDateBtn->setText(QStringLiteral("X"));
        m_ClearToDateBtn->setToolTip(QStringLiteral("الغاء تاريخ إلى، تغيب مفتوح"));
        line->addWidget(m_ToDateBtn);
        line->addWidget(m_ClearToDateBtn);
    } else {
        m_DayLb2 = new QLabel(this);
        m_DayLb2->setObjectName(QStringLiteral("DayLb2"));
        line->addSpacing(6);
        line->addWidget(m_DayLb2);
    }
    line->addStretch();
    return line;
}

void TNotInFields::bindData()
{
    // Binding waits until DataForm exists and then runs once; the dialog's constructor, NewNotIn,
    // OpenNotIn and FormShow all call it.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset *absence = &DataForm->NotInTb();
    m_OrderDateED->bind(absence, QStringLiteral("NotInOrderDate"));
    // The employee lookups resolve EmpID in EmpFullTB, which NewNotIn opens and FormClose may
    // close.
    m_employee.bind(absence, QStringLiteral("EmpID"), &DataForm->EmpFullTB());
    m_FromDateEd->bind(absence, QStringLiteral("FromDate"));
    m_ToDateED->bind(absence, QStringLiteral("ToDate"));
    // Only the record view ties the count to the Days column.
    if (m_mode == Record)
        m_DaysED->bind(absence, QStringLiteral("Days"));
    m_IsApprovalChk->bind(absence, QStringLiteral("IsApproval"));
    // Approvers come from OfficersTB, which ExcludeAbsentFromApprovers filters on the absent
    // employee.
    m_approver.bind(absence, QStringLiteral("ApprovalEmpID"), &DataForm->OfficersTB());
    m_ApprovalDateEd->bind(absence, QStringLiteral("ApprovalDate"));
    m_MPosCombo->bind(absence, QStringLiteral("MPosID"));
    m_MPosCombo->setList(&DataForm->MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});
    m_DBEdit1->bind(absence, QStringLiteral("Why"));
    m_DBEdit7->bind(absence, QStringLiteral("Note"));
    if (m_IsBackChk)
        m_IsBackChk->bind(absence, QStringLiteral("IsBack"));
    // Another absence with the same order date still needs its label.
    connect(absence, &tk::Dataset::currentChanged, this, &TNotInFields::showHijri);
    // Drawn once now for the row current at binding time.
    showHijri();
}

void TNotInFields::showStillAbsent(bool stillAbsent)
{
    // Exactly one of the two shows: the last-day edit for a closed absence, the red caption for an
    // open one.
    m_ToDateED->setVisible(!stillAbsent);
    m_ToDateLB->setVisible(stillAbsent);
}

void TNotInFields::setDayNames(const QString &fromDay, const QString &toDay)
{
    // Only the record view has weekday labels; in Entry both are null and nothing is set.
    if (m_DayLB1)
        m_DayLB1->setText(fromDay);
    if (m_DayLb2)
        m_DayLb2->setText(toDay);
}

void TNotInFields::showCurrentDays()
{
    const tk::Dataset *absence = absences();
    // With no data module, a closed table or no rows, the weekday labels are blanked and the
    // last-day visibility is left as it was.
    if (!absence || !absence->isOpen() || absence->isEmpty()) {
        setDayNames(QString(), QString());
        return;
    }
    // A null ToDate marks an absence that is still open.
    showStillAbsent(absence->isNull(QStringLiteral("ToDate")));
    setDayNames(recordparts::dayNameOf(absence, QStringLiteral("FromDate")),
                recordparts::dayNameOf(absence, QStringLiteral("ToDate")));
}

void TNotInFields::showHijri()
{
    m_HDateLB->setText(recordparts::hijriOf(m_OrderDateED->dataset(), QStringLiteral("NotInOrderDate")));
}

// ==== TAddNotInForm =========================================================

TAddNotInForm::TAddNotInForm(QWidget *parent)
    : RecordDialogBase({QStringLiteral("AddNotInForm"), QStringLiteral("إضافة تغيب")}, parent, Qt::WindowFlags())
{
    m_fields = new TNotInFields(TNotInFields::Entry, this);
    m_fields->setObjectName(QStringLiteral("Fields"));
    setFields(m_fields);
    // All four buttons exist because the fields are built in Entry mode.
    connect(m_fields->OrderDateBtn(), &QToolButton::clicked, this, &TAddNotInForm::OrderDateBtnClick);
    connect(m_fields->FromDateBtn(), &QToolButton::clicked, this, &TAddNotInForm::FromDateBtnClick);
    connect(m_fields->ToDateBtn(), &QToolButton::clicked, this, &TAddNotInForm::ToDateBtnClick);
    connect(m_fields->ClearToDateBtn(), &QToolButton::clicked, this, &TAddNotInForm::SpeedButton4Click);
    // Both date edits trigger the same recount.
    connect(m_fields->FromDateEd(), &QLineEdit::textChanged, this, &TAddNotInForm::FromDateEdChange);
    connect(m_fields->ToDateED(), &QLineEdit::textChanged, this, &TAddNotInForm::FromDateEdChange);
    bindData();
}

TAddNotInForm::~TAddNotInForm() = default;

void TAddNotInForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    m_fields->bindData();
    // The count follows the fields, also when code sets them (NewNotIn, the
    // date window, "X"), not only what the edits show.
    connect(&DataForm->NotInTb(), &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        // Field names are compared ignoring case; any other field changing does not recount.
        if (field.compare(QStringLiteral("FromDate"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("ToDate"), Qt::CaseInsensitive) == 0)
            FromDateEdChange();
    });
}

void TAddNotInForm::setCourseWindow(QWidget *window)
{
    m_courseWindow = window;
}

// ---- interfaces ----------------------------------------------------------------

void TAddNotInForm::NewNotIn(int empId, QWidget *returnTo)
{
    tk::Dataset *absence = absences();
    if (!absence)
        return;
    // An absence already being entered is finished first, not replaced.
    if (isVisible() && absence->isEditing()) {
        showMaximizedFront();
        return;
    }
    // An absence names an employee who exists.
    const QString noEmployee = rules::employeeProblem(*DataForm, empId);
    if (!noEmployee.isEmpty()) {
        tk::msg::error(noEmployee);
        return;
    }
    bindData();
    if (!absence->isOpen())
        absence->open();
    // Without the new row the values below would land on the current absence.
    if (!absence->insert()) {
        tk::msg::error(absence->lastError());
        return;
    }
    // The opener is remembered for FormClose, which shows it again.
    setReturnWindow(returnTo);
    if (EmployeeForm)
        EmployeeForm->hide();
    if (m_leaveWindow)
        m_leaveWindow->hide();
    tk::Dataset &officers = DataForm->OfficersTB();
    if (!officers.isOpen())
        officers.open();
    tk::Dataset &employees = DataForm->EmpFullTB();
    if (!employees.isOpen())
        employees.open();

    // Shown before the values are set, because FromDateEdChange does nothing while hidden; with
    // FromDate and ToDate both today the final call writes a count of 1.
    showMaximizedFront();
    const QDate today = tk::today();
    absence->setValue(QStringLiteral("EmpID"), empId);
    absence->setValue(QStringLiteral("NotInOrderDate"), today);
    absence->setValue(QStringLiteral("FromDate"), today);
    absence->setValue(QStringLiteral("ToDate"), today);
    absence->setValue(QStringLiteral("Why"), OptionsForm ? OptionsForm->notInSentence() : QString());
    // The approver filter needs the EmpID set just above.
    ExcludeAbsentFromApprovers();
    FromDateEdChange();
}

void TAddNotInForm::OpenNotIn(int notInId)
{
    tk::Dataset *absence = absences();
    if (!absence)
        return;
    bindData();
    setReturnWindow(NotInForm);
    if (NotInForm)
        NotInForm->hide();
    // The filter leaves at most the one absence with this key, which edit then opens.
    absence->setFilter(QStringLiteral("NotInID=?"), {notInId});
    absence->setFiltered(true);
    // With no such absence, editing would start a blank one without an
    // employee: the absence window comes back instead.
    if (!absence->isOpen() || absence->isEmpty()) {
        absence->setFiltered(false);
        if (NotInForm)
            NotInForm->showMaximizedFront();
        return;
    }
    // The table is put into edit before showing; FormShow skips its reload in that state, so the
    // lists stay as they are for the row being edited.
    absence->edit();
    showMaximizedFront();
    // Counted after showing, when FromDateEdChange no longer returns early.
    FromDateEdChange();
}

// ---- handlers ------------------------------------------------------------------

void TAddNotInForm::FormShow()
{
    bindData();
    tk::Dataset *absence = absences();
    // In edit, OpenNotIn has already prepared the row and will count it; otherwise, as after
    // NewNotIn's insert, the lists are reloaded with the approver filter and the count redrawn.
    if (!absence || absence->state() == tk::Dataset::State::Edit)
        return;
    ReloadNotInLists();
    FromDateEdChange();
}

void TAddNotInForm::FromDateEdChange()
{
    // Nothing is computed while hidden; NewNotIn and OpenNotIn call this again once the dialog is
    // shown.
    if (!isVisible())
        return;
    const tk::Dataset *absence = absences();
    if (!absence || !absence->isOpen())
        return;
    const QDate today = tk::today();
    const QDate from = absence->asDate(QStringLiteral("FromDate"));
    const QDate to = absence->asDate(QStringLiteral("ToDate"));
    // An invalid ToDate, as a null one reads, shows the still-absent caption.
    m_fields->showStillAbsent(!to.isValid());
    // A missing end counts from or to today, and the count is inclusive and ignores order: from a
    // Sunday to the following Tuesday is 2 days apart, so 3; the same two days in reverse order
    // also give 3.
    const QDate first = from.isValid() ? from : today;
    const QDate last = to.isValid() ? to : today;
    m_fields->DaysED()->setText(QString::number(qAbs(first.daysTo(last)) + 1));
}

void TAddNotInForm::store()
{
    tk::Dataset *absence = absences();
    if (!absence)
        return;
    // A refused post keeps the dialog open with the message shown and the row still pending.
    if (absence->isEditing() && !absence->post()) {
        tk::msg::error(absence->lastError());
        return;
    }
    // The key is read before the reload so the table can be moved back onto the stored absence; if
    // it is still null the locate is skipped.
    const QVariant stored = absence->value(QStringLiteral("NotInID"));
    // Closing and reopening reloads the rows; OpenNotIn's filter is removed only later, in
    // FormClose.
    absence->close();
    absence->open();
    if (!stored.isNull())
        absence->locate(QStringLiteral("NotInID"), stored);
    close();
}

void TAddNotInForm::cancel()
{
    // Open drop-downs of the four lookups are closed before the pending row is cancelled.
    for (QComboBox *combo : {static_cast<QComboBox *>(m_fields->EmpIdCombo()),
                             static_cast<QComboBox *>(m_fields->EmpNameCombo()),
                             static_cast<QComboBox *>(m_fields->AppIdCombo()),
                             static_cast<QComboBox *>(m_fields->AppNameCombo())})
        combo->hidePopup();
    if (tk::Dataset *absence = absences())
        absence->cancel();
    close();
}

void TAddNotInForm::FormClose()
{
    tk::Dataset *absence = absences();
    if (!absence)
        return;
    // The key is read before cancel changes the row, so the opener can be moved back onto it.
    const QVariant notInId = absence->isOpen() ? absence->value(QStringLiteral("NotInID")) : QVariant();
    if (absence->isEditing())
        absence->cancel();
    // OpenNotIn's one-absence filter is removed before the opener shows the table.
    absence->setFiltered(false);
    showOpener(notInId);
    setReturnWindow(nullptr);
    // The course window keeps its lookups as well as the two windows of
    // absences and leave.
    if (!visible(m_leaveWindow) && !visible(NotInForm) && !visible(m_courseWindow)) {
        DataForm->OfficersTB().close();
        DataForm->EmpFullTB().close();
    }
}

void TAddNotInForm::showOpener(const QVariant &notInId)
{
    // Without a remembered opener nothing is shown.
    QWidget *opener = returnWindow();
    if (!opener)
        return;
    if (opener == NotInForm) {
        // The absence first, so that the window's showing counts its days.
        if (!notInId.isNull())
            absences()->locate(QStringLiteral("NotInID"), notInId);
    } else if (opener == m_courseWindow) {
        // Shown again, its showing step reloads the lists this dialog replaced.
        opener->hide();
    }
    // Whichever branch ran, the opener is then shown maximized in front.
    tk::showMaximizedFront(opener);
}

void TAddNotInForm::SpeedButton4Click()
{
    // Clearing ToDate makes the absence open; the recount follows through the fieldChanged
    // connection made in bindData.
    if (tk::Dataset *absence = absences(); absence && absence->isOpen())
        absence->clearValue(QStringLiteral("ToDate"));
}

void TAddNotInForm::OrderDateEDChange()
{
    m_fields->showHijri();
}

void TAddNotInForm::OrderDateBtnClick()
{
    // Each date button opens the shared date window on its own edit with its own title; without
    // that window the button does nothing.
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->OrderDateED(), false, QStringLiteral("تاربخ طلب التغيب"));
}

void TAddNotInForm::FromDateBtnClick()
{
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->FromDateEd(), false, QStringLiteral("تاريخ التغيب"));
}

void TAddNotInForm::ToDateBtnClick()
{
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->ToDateED(), false, QStringLiteral("تغيب حتى تاريخ"));
}
