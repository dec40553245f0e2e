/*
 * Builds the field panel of an absence (Entry mode for the dialog that enters one, Record mode
 * otherwise) and the notin dataset such panels bind to. The constructor lays out the widgets, with
 * helpers for the order-date line and the period line; bind then attaches each widget to its
 * column, once. showStillAbsent, setDayNames and showCurrentDays switch between the last-day edit
 * and the still-absent label and fill the day names. Entry mode adds date and clear buttons;
 * Record mode instead has day-name labels, binds the Days column and shows the IsBack box.
 */
#include "records/AbsenceFields.h"

#include "data/DataModule.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The still-absent label's two texts, one per mode; they differ only in spacing.
const QString kStillAbsentEntry = QStringLiteral("اليوم الحالي /     مازال غائباً");
const QString kStillAbsentRecord = QStringLiteral("اليوم الحالي / مازال غائباً");
// Display format of the two flag columns: two texts separated by ';'.
const QString kYesNo = QStringLiteral("نعم;لا");

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

namespace absences {

// Returns the dataset unopened; the caller sets its filter and opens it. Each call also runs
// rules::installWriteRules on the data module, before any row of this dataset can be posted.
tk::Dataset *newDataset(DataModule &data, const QString &name, QObject *owner)
{
    auto *absence = new tk::Dataset(name, owner);
    absence->setConnectionName(data.connectionName());
    // Its key and the number the engine gives a new row are the catalog's;
    // dates show as yyyy/mm/dd, every dataset's default.
    absence->setTableName(QStringLiteral("notin"));
    // Heading of each field, by field name.
    const std::initializer_list<std::pair<const char *, const char *>> headings{
        {"NotInID", "م"},
        {"NotInOrderDate", "تاريخ الطلب"},
        {"EmpID", "رقم الموظف"},
        {"FromDate", "من تاريخ"},
        {"ToDate", "إلى تاريخ"},
        {"Days", "عدد الأيام"},
        {"ApprovalEmpID", "رقم المعتمد"},
        {"ApprovalDate", "تاريخ الاعتماد"},
        {"IsApproval", "معتمدة"},
        {"Why", "التعليق في الطلب"},
        {"Note", "ملاحظات"},
        {"MPosID", "منصب المعتمد"},
        {"IsBack", "باشر"},
        {"BackOrderDate", "تاريخ طلب المباشرة"},
        {"BackDate", "تاريخ المباشرة"},
        {"BackApprovalEmpID", "م المعتمد"},
        {"BackApprovDate", "تاريخ اعتماد المباشرة"},
        {"BackNote", "ملاحظات المباشرة"},
        {"MPosIDBack", "منصب معتمد المباشرة"}};
    // Field names are ASCII, so fromLatin1; the headings are Arabic, so fromUtf8.
    for (const auto &[field, heading] : headings)
        absence->setHeading(QString::fromLatin1(field), QString::fromUtf8(heading));
    for (const char *flag : {"IsApproval", "IsBack"})
        absence->setDisplayFormat(QString::fromLatin1(flag), kYesNo);
    rules::installWriteRules(data);
    return absence;
}

void excludeFromApprovers(const tk::Dataset &absence)
{
    const QVariant employee = absence.isOpen() ? absence.value(QStringLiteral("EmpID")) : QVariant();
}

void reloadLists(const tk::Dataset &absence)
{
    excludeFromApprovers(absence);
}

} // namespace absences

// Widgets are made here and bound later in bind; grid column 0 holds the labels, column 1 the
// fields.
AbsenceFields::AbsenceFields(Mode mode, DataModule &data, QWidget *parent) : QWidget(parent), m_data(data), m_mode(mode)
{
    using recordparts::edit;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(10);
    int row = 0;
    // The helper also sets m_orderDate and m_orderDateButton, which bind and the dialog use.
    grid->addLayout(buildDateLine(), row++, 0, 1, 2);

    // The employee is fixed when the absence starts: shown, never chosen here.
    grid->addWidget(label(QStringLiteral("الرقم"), this), row, 0);
    grid->addLayout(recordparts::personRow(&m_employee, QStringLiteral("EmpIdCombo"), QStringLiteral("EmpNameCombo"),
                                           true, this),
                    row++, 1);
    m_employee.id->setEnabled(false);
    m_employee.name->setEnabled(false);

    grid->addWidget(label(QStringLiteral("تغيب المذكور عن عمله من "), this), row, 0);
    grid->addLayout(buildPeriodLine(), row++, 1);

    auto *count = new QHBoxLayout;
    m_days = edit(QStringLiteral("DaysED"), true, 5, this);
    // Display only: the dialog writes the count into it as text.
    m_days->setEnabled(false);
    m_approved = new tk::DbCheckBox(this);
    m_approved->setObjectName(QStringLiteral("IsApprovalChk"));
    m_approved->setText(QStringLiteral("معتمد"));
    // The approval flag is shown, never toggled here.
    m_approved->setEnabled(false);
    count->addWidget(m_days);
    count->addSpacing(32);
    count->addWidget(m_approved);
    count->addStretch();
    grid->addWidget(label(mode == Record ? QStringLiteral("عدد الأيام:") : QStringLiteral("عدد الأيام"), this),
                    row, 0);
    grid->addLayout(count, row++, 1);

    // The approval date is set only by the approval command.
    m_approvalDate = edit(QStringLiteral("ApprovalDateEd"), false, 11, this);
    grid->addWidget(recordparts::approverBox(QStringLiteral("الضابط المسؤول عن التغيب"),
                                             QStringLiteral("تاريخ الاعتماد"), &m_approver,
                                             QStringLiteral("AppIdCombo"), QStringLiteral("AppNameCombo"),
                                             m_approvalDate, this),
                    row++, 0, 1, 2);

    // Its list of positions is set in bind, from MPosTB.
    m_title = recordparts::lookup(QStringLiteral("MPosCombo"), false, this);
    m_title->setClearOnDelete(true);
    m_title->setMinimumContentsLength(24);
    grid->addWidget(label(QStringLiteral("منصب معتمد التغيب"), this), row, 0);
    grid->addWidget(m_title, row++, 1, Qt::AlignLeading);

    m_reason = edit(QStringLiteral("ReasonEd"), false, 0, this);
    grid->addWidget(label(QStringLiteral("التعليق 1- في الطلب"), this), row, 0);
    grid->addWidget(m_reason, row++, 1);
    m_note = edit(QStringLiteral("NoteEd"), false, 0, this);
    grid->addWidget(label(QStringLiteral("ملاحظات"), this), row, 0);
    grid->addWidget(m_note, row++, 1);

    // Only Record mode shows whether the employee went back to work, read-only.
    if (mode == Record) {
        m_back = new tk::DbCheckBox(this);
        m_back->setObjectName(QStringLiteral("IsBackChk"));
        m_back->setText(QStringLiteral("باشر عمله"));
        m_back->setReadOnly(true);
        grid->addWidget(m_back, row++, 1);
    }
    // Column 1 takes the extra width, so the fields widen and the labels do not.
    grid->setColumnStretch(1, 1);
    // Extra height goes to the empty row after the last field, keeping the fields at the top.
    grid->setRowStretch(row, 1);

    // Both stay hidden until a day count says which one applies.
    m_toDate->hide();
    m_stillAbsent->hide();
}

// Keeps the edit and its button for bind and the dialog; the Hijri label only gets its object name
// here.
QLayout *AbsenceFields::buildDateLine()
{
    const recordparts::OrderDateLine line =
        recordparts::orderDateLine(QStringLiteral("OrderDateED"), m_mode == Entry, this);
    m_orderDate = line.edit;
    m_orderDateButton = line.button;
    line.hijri->setObjectName(QStringLiteral("HDateLB"));
    return line.layout;
}

QLayout *AbsenceFields::buildPeriodLine()
{
    const bool entry = m_mode == Entry;
    auto *line = new QHBoxLayout;
    line->setSpacing(6);      // "إلى" and the still-absent words keep apart
    m_fromDate = recordparts::edit(QStringLiteral("FromDateEd"), false, 11, this);
    line->addWidget(m_fromDate);
    // Entry mode puts a date button after the first day; Record mode a label for the day's name,
    // filled by setDayNames.
    if (entry) {
        m_fromDateButton = tk::dateButton(QStringLiteral("FromDateBtn"), this);
        line->addWidget(m_fromDateButton);
    } else {
        m_fromDay = new QLabel(this);
        m_fromDay->setObjectName(QStringLiteral("DayLB1"));
        line->addSpacing(6);
        line->addWidget(m_fromDay);
    }
    line->addSpacing(16);
    line->addWidget(label(QStringLiteral("إلى"), this));
    m_toDate = recordparts::edit(QStringLiteral("ToDateED"), false, 11, this);
    // Shares the slot with the last-day edit; showStillAbsent shows one of the two.
    m_stillAbsent = new QLabel(entry ? kStillAbsentEntry : kStillAbsentRecord, this);
    m_stillAbsent->setObjectName(QStringLiteral("ToDateLB"));
    // The still-absent text is drawn in red.
    QPalette red = m_stillAbsent->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_stillAbsent->setPalette(red);
    line->addWidget(m_toDate);
    line->addWidget(m_stillAbsent);
    if (entry) {
        // The date button stays while the edit hides: choosing a last day
        // ends an open absence.
        m_toDateButton = tk::dateButton(QStringLiteral("ToDateBtn"), this);
        // Built as a date button, then retitled "X"; the dialog connects it to clearLastDay.
        m_clearToDate = tk::dateButton(QStringLiteral("ClearToDateBtn"), this);
        m_clearToDate->setText(QStringLiteral("X"));
        m_clearToDate->setToolTip(QStringLiteral("الغاء تاريخ إلى، تغيب مفتوح"));
        line->addWidget(m_toDateButton);
        line->addWidget(m_clearToDate);
    } else {
        // Record mode's label for the last day's name, filled by setDayNames.
        m_toDay = new QLabel(this);
        m_toDay->setObjectName(QStringLiteral("DayLb2"));
        line->addSpacing(6);
        line->addWidget(m_toDay);
    }
    line->addStretch();
    return line;
}

// Binds once: a later call returns at once and keeps the first dataset, since each widget is bound
// to it.
void AbsenceFields::bind(tk::Dataset *absence)
{
    if (m_absence)
        return;
    m_absence = absence;
    m_orderDate->bind(absence, QStringLiteral("NotInOrderDate"));
    // The employee combos read the serving employees; the approver combos below read the serving
    // officers, keyed by EmpID.
    m_employee.bind(absence, QStringLiteral("EmpID"), &m_data.lookups().servingEmployees());
    m_fromDate->bind(absence, QStringLiteral("FromDate"));
    m_toDate->bind(absence, QStringLiteral("ToDate"));
    // Only Record mode binds Days to its column; in Entry mode the edit only shows the count the
    // dialog works out.
    if (m_mode == Record)
        m_days->bind(absence, QStringLiteral("Days"));
    m_approved->bind(absence, QStringLiteral("IsApproval"));
    m_approver.bind(absence, QStringLiteral("ApprovalEmpID"), &m_data.lookups().servingOfficers(),
                    QStringLiteral("EmpID"));
    m_approvalDate->bind(absence, QStringLiteral("ApprovalDate"));
    m_title->bind(absence, QStringLiteral("MPosID"));
    m_title->setList(&m_data.MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});
    m_reason->bind(absence, QStringLiteral("Why"));
    m_note->bind(absence, QStringLiteral("Note"));
    // m_back exists in Record mode only.
    if (m_back)
        m_back->bind(absence, QStringLiteral("IsBack"));
}

void AbsenceFields::showStillAbsent(bool stillAbsent)
{
    // Exactly one of the two is visible afterwards.
    m_toDate->setVisible(!stillAbsent);
    m_stillAbsent->setVisible(stillAbsent);
}

void AbsenceFields::setDayNames(const QString &fromDay, const QString &toDay)
{
    // The day labels exist in Record mode only, so in Entry mode this changes nothing.
    if (m_fromDay)
        m_fromDay->setText(fromDay);
    if (m_toDay)
        m_toDay->setText(toDay);
}

void AbsenceFields::showCurrentDays()
{
    // No open row, or none read: the day names are cleared and which of the last-day edit and the
    // label shows stays as it was.
    if (!m_absence || !m_absence->isOpen() || m_absence->isEmpty()) {
        setDayNames(QString(), QString());
        return;
    }
    // A null ToDate is an open absence, shown as still absent.
    showStillAbsent(m_absence->isNull(QStringLiteral("ToDate")));
    setDayNames(recordparts::dayNameOf(m_absence, QStringLiteral("FromDate")),
                recordparts::dayNameOf(m_absence, QStringLiteral("ToDate")));
}

