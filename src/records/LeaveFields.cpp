/*
 * Lays out the controls of one leave in a grid, in one of two modes. Entry adds the date buttons
 * and offers only serving employees. Record adds the leave number and the approval and return
 * checkboxes, and offers all employees. The constructor only builds widgets. bindData must then
 * run once to tie every control to a leave dataset's fields and fill the lookup lists, and
 * reloadLists rereads the leave types whenever the owner asks. The weekday label follows the
 * return date through showDayName.
 */
#include "records/LeaveFields.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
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

// Ordered by VacTID so the type list keeps a stable order from one reading to the next.
const QString kLeaveTypes = QStringLiteral("select VacTID, VacName from vactype order by VacTID");

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

LeaveFields::LeaveFields(Mode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    using recordparts::edit;
    using recordparts::lookup;
    // Record mode decides which optional widgets exist; those not built stay null for the whole
    // life of the widget.
    const bool record = mode == Record;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(8);
    int row = 0;

    // The order date with its Hijri counterpart (and, in the record view, the number).
    const recordparts::OrderDateLine date = recordparts::orderDateLine(QStringLiteral("OrderDateEd"), !record, this);
    m_OrderDateEd = date.edit;
    m_OrderDateBtn = date.button;
    if (m_OrderDateBtn)
        m_OrderDateBtn->setObjectName(QStringLiteral("OrderDateBtn"));
    // In Record mode the number goes ahead of the date widgets: its label at position 0, the
    // number at 1 and a 24-pixel gap at 2.
    if (record) {
        m_VacIdText = new tk::DbText(this);
        m_VacIdText->setObjectName(QStringLiteral("VacIdText"));
        m_VacIdText->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Wide enough for seven digits in the current font.
        m_VacIdText->setMinimumWidth(m_VacIdText->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        date.layout->insertWidget(0, label(QStringLiteral("رقم الإجازة"), this));
        date.layout->insertWidget(1, m_VacIdText);
        date.layout->insertSpacing(2, 24);
    }
    // The date line spans all four grid columns.
    grid->addLayout(date.layout, row++, 0, 1, 4);

    m_VacTypeCombo = lookup(QStringLiteral("VacTypeCombo"), false, this);
    grid->addWidget(label(QStringLiteral("نوع الإجازة"), this), row, 0);
    grid->addWidget(m_VacTypeCombo, row++, 1);

    // The employee: by number or by name, with his rank.
    grid->addWidget(label(QStringLiteral("الرقم"), this), row, 0);
    // Fills m_employee with the number and name combos of the employee row, spanning three
    // columns.
    grid->addLayout(recordparts::personRow(&m_employee, QStringLiteral("EmpIdCombo"), QStringLiteral("EmpNameCombo"),
                                           record, this),
                    row++, 1, 1, 3);

    // The period: days, first day, last day.
    auto *period = new QHBoxLayout;
    period->setSpacing(6);
    m_daysEd = edit(QStringLiteral("DaysEd"), false, 5, this);
    m_VFromEd = edit(QStringLiteral("VFromEd"), false, 11, this);
    m_VToEd = edit(QStringLiteral("VToEd"), true, 11, this);
    period->addWidget(m_daysEd);
    period->addSpacing(16);
    period->addWidget(label(QStringLiteral("تاريخ الإجازة"), this));
    period->addWidget(m_VFromEd);
    // The first-day button exists only in Entry mode; in Record mode m_VFromBtn stays null.
    if (!record) {
        m_VFromBtn = tk::dateButton(QStringLiteral("VFromBtn"), this);
        period->addWidget(m_VFromBtn);
    }
    period->addWidget(label(QStringLiteral("إلى"), this));
    period->addWidget(m_VToEd);
    period->addStretch();
    grid->addWidget(label(QStringLiteral("مدة الإجازة"), this), row, 0);
    grid->addLayout(period, row++, 1, 1, 3);

    auto *back = new QHBoxLayout;
    m_DayNameLB = new QLabel(this);
    m_DayNameLB->setObjectName(QStringLiteral("DayNameLB"));
    m_BackDateEd = edit(QStringLiteral("BackDateEd"), false, 11, this);
    back->addWidget(m_DayNameLB);
    back->addWidget(m_BackDateEd);
    back->addStretch();
    grid->addWidget(label(QStringLiteral("يباشر المذكور عمله يوم"), this), row, 0);
    grid->addLayout(back, row++, 1, 1, 3);

    m_AddressEd = edit(QStringLiteral("AddressEd"), false, 0, this);
    grid->addWidget(label(QStringLiteral("العنوان خلال الإجازة"), this), row, 0);
    grid->addWidget(m_AddressEd, row++, 1, 1, 3);

    m_WhyMemo = new tk::DbMemo(this);
    m_WhyMemo->setObjectName(QStringLiteral("WhyMemo"));
    // Tab moves focus to the next field instead of being typed into the memo.
    m_WhyMemo->setTabChangesFocus(true);
    // The reason memo is capped at four lines of its font and the notes memo at three, so the grid
    // keeps its height.
    m_WhyMemo->setMaximumHeight(m_WhyMemo->fontMetrics().lineSpacing() * 4);
    grid->addWidget(label(QStringLiteral("التعليق 1- في الطلب"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_WhyMemo, row++, 1, 1, 3);

    m_NoteMemo = new tk::DbMemo(this);
    m_NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    m_NoteMemo->setTabChangesFocus(true);
    m_NoteMemo->setMaximumHeight(m_NoteMemo->fontMetrics().lineSpacing() * 3);
    grid->addWidget(label(QStringLiteral("ملاحظات"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_NoteMemo, row++, 1, 1, 3);

    m_ApprovDateEd = edit(QStringLiteral("ApprovDateEd"), true, 11, this);
    // Fills m_approver with the approver's number and name combos and places them in one box with
    // the approval date.
    grid->addWidget(recordparts::approverBox(QStringLiteral("الضابط المسؤول:"), QStringLiteral("تاريخ الاعتماد"),
                                             &m_approver, QStringLiteral("AppIdCombo"), QStringLiteral("AppNameCombo"),
                                             m_ApprovDateEd, this),
                    row++, 0, 1, 4);

    m_MPosCombo = lookup(QStringLiteral("MPosCombo"), false, this);
    grid->addWidget(label(QStringLiteral("منصب معتمد الإجازة"), this), row, 0);
    grid->addWidget(m_MPosCombo, row++, 1, 1, 2);

    // The approval and return checkboxes exist only in Record mode, which bindData's mode check
    // relies on.
    if (record)
        grid->addLayout(recordparts::recordFlags(&m_IsApprovalChk, &m_IsBackChk, this), row++, 1, 1, 3);
    // Column 3 takes the extra width and the row after the last takes the extra height, so the
    // fields stay packed at the top.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    // Each change of the return date's text refreshes the weekday label.
    connect(m_BackDateEd, &QLineEdit::textChanged, this, &LeaveFields::showDayName);
}

// Creates the types dataset itself, so it belongs to a single call made after construction.
void LeaveFields::bindData(DataModule &data, tk::Dataset *leave)
{

    m_OrderDateEd->bind(leave, QStringLiteral("OrderDate"));
    m_VacTypeCombo->bind(leave, QStringLiteral("VKindID"));
    // The types dataset is owned by this widget and set up here but not opened; the list stays
    // empty until reloadLists first opens it.
    m_types = new tk::Dataset(QStringLiteral("LeaveTypes"), this);
    m_types->setConnectionName(data.connectionName());
    m_types->setSql(kLeaveTypes);
    m_VacTypeCombo->setList(m_types, QStringLiteral("VacTID"), {QStringLiteral("VacName")});

    // Entry offers serving employees only; Record offers all employees, so the record view can
    // name whoever a stored leave refers to.
    m_employee.bind(leave, QStringLiteral("EmployeeID"), m_mode == Entry ? &data.lookups().servingEmployees()
                                                                         : &data.lookups().allEmployees());

    m_daysEd->bind(leave, QStringLiteral("Days"));
    m_VFromEd->bind(leave, QStringLiteral("VFrom"));
    m_VToEd->bind(leave, QStringLiteral("VTo"));
    m_BackDateEd->bind(leave, QStringLiteral("BackDate"));
    m_AddressEd->bind(leave, QStringLiteral("Address"));
    m_WhyMemo->bind(leave, QStringLiteral("Why"));
    m_NoteMemo->bind(leave, QStringLiteral("Note"));

    // Approvers come from the serving officers' list, matched on its EmployeeID.
    m_approver.bind(leave, QStringLiteral("ApprovalEmpID"), &data.lookups().servingOfficers(),
                    QStringLiteral("EmployeeID"));
    m_ApprovDateEd->bind(leave, QStringLiteral("ApprovDate"));
    m_MPosCombo->bind(leave, QStringLiteral("MPosID"));
    // The position list is the data module's shared positions dataset, keyed by MPID and showing
    // ManagerPos.
    m_MPosCombo->setList(&data.MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});

    // These three controls exist only in Record mode.
    if (m_mode == Record) {
        m_VacIdText->bind(leave, QStringLiteral("VacID"));
        m_IsApprovalChk->bind(leave, QStringLiteral("IsApproval"));
        m_IsBackChk->bind(leave, QStringLiteral("IsBack"));
    }
    // Sets the label once now, to match the BackDate of whatever row is current at binding.
    showDayName();
}

void LeaveFields::reloadLists()
{
    // Closing and reopening reruns the query, so types changed in the database since the last
    // reading appear.
    m_types->close();
    m_types->open();
}

void LeaveFields::showDayName()
{
    // The weekday is worked out from BackDate on the dataset the edit is bound to.
    m_DayNameLB->setText(recordparts::dayNameOf(m_BackDateEd->dataset(), QStringLiteral("BackDate")));
}

// ==== LeaveDialog ===========================================================
