/*
 * Builds the leave-entry dialog and its field panel. TVacFields lays out one leave's fields in
 * Entry or Record mode and binds them once to the data module's VacTB and lookup datasets.
 * TAddVacForm embeds an Entry panel with store and cancel buttons. When the program shows it, it
 * reopens the officers list filtered, limits the employees list to serving ones, and stamps
 * today's order date onto a leave being edited. The officers list always leaves out the leave's
 * own employee. On close it cancels unposted edits, refreshes the leave window and makes the same
 * leave current again.
 */
#include "records/AddVacU.h"

#include "data/DataU.h"
#include "data/DateTexts.h"
#include "data/DateU.h"
#include "data/OptionsU.h"
#include "records/VacU.h"
#include "shell/MainU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPair>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

TAddVacForm *AddVacForm = nullptr;

namespace {

// Serving employees only: a new leave is not entered for a retired one.
const QString kServingEmployees = QStringLiteral(
    "select * from employee E,range R where E.RangeID=R.RangeID  and E.Retire<>1");
// FormClose compares this with MainForm->OpenedFrom(); only on a match is the leave window closed
// and shown afresh.
constexpr int kOpenedFromLeaveWindow = 2;

// Builds the Why text around the day count as given, for example "( 5 )" followed by OptionsForm's
// word for 5; without OptionsForm the word is empty, leaving two spaces.
QString deductionSentence(const QString &days)
{
    const QString word = OptionsForm ? OptionsForm->DaysWord(days) : QString();
    return QStringLiteral("لا مانع من إجازة المذكور أعلاه ( ") + days + QStringLiteral(" ) ") + word
        + QStringLiteral(" على أن تحسم من رصيد إجازته السنوية");
}

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

// Lookups that show one person's fields (by ID) for the same key field.
void bindLookups(tk::Dataset *record, const QString &keyField, tk::Dataset *people,
                 std::initializer_list<QPair<tk::DbLookupCombo *, QString>> lookups)
{
    // Every combo is bound to the same key field and lists `people` by ID, each showing its own
    // column; null combos are skipped because the civilian lookup exists only in Record mode.
    for (const auto &[combo, shown] : lookups) {
        if (!combo)
            continue;
        combo->bind(record, keyField);
        combo->setList(people, QStringLiteral("ID"), {shown});
    }
}

QToolButton *dateButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    // No focus, so Tab and Enter skip the "..." buttons and move between the edits.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// ==== TVacFields ============================================================

TVacFields::TVacFields(Mode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    // Record mode adds the leave number, the civilian lookup and the two flag checkboxes, and
    // leaves out every "..." button; the accessors for whatever a mode lacks return null.
    const bool record = mode == Record;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(8);
    int row = 0;

    // The order date with its Hijri counterpart (and, in the record view, the number).
    auto *dateLine = new QHBoxLayout;
    if (record) {
        m_VacIdText = new tk::DbText(this);
        m_VacIdText->setObjectName(QStringLiteral("VacIdText"));
        m_VacIdText->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Wide enough for seven digits.
        m_VacIdText->setMinimumWidth(m_VacIdText->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        dateLine->addWidget(label(QStringLiteral("رقم الإجازة"), this));
        dateLine->addWidget(m_VacIdText);
        dateLine->addSpacing(24);
    }
    // A width of 11 is eleven digit widths plus 16 pixels, enough for a date.
    m_OrderDateEd = newEdit(QStringLiteral("OrderDateEd"), false, 11);
    dateLine->addWidget(label(QStringLiteral("التاريخ:"), this));
    dateLine->addWidget(m_OrderDateEd);
    if (!record) {
        m_OrderDateBtn = dateButton(QStringLiteral("OrderDateBtn"), this);
        dateLine->addWidget(m_OrderDateBtn);
    }
    dateLine->addSpacing(4);
    dateLine->addWidget(label(QStringLiteral("م"), this));
    dateLine->addSpacing(16);
    dateLine->addWidget(label(QStringLiteral("الموافق:"), this));
    m_HijriLB = new QLabel(this);
    m_HijriLB->setObjectName(QStringLiteral("HijriLB"));
    dateLine->addSpacing(4);
    dateLine->addWidget(m_HijriLB);
    dateLine->addSpacing(4);
    dateLine->addWidget(label(QStringLiteral("هـ"), this));
    dateLine->addStretch();
    grid->addLayout(dateLine, row++, 0, 1, 4);

    m_VacTypeCombo = newLookup(QStringLiteral("VacTypeCombo"), false);
    grid->addWidget(label(QStringLiteral("نوع الإجازة"), this), row, 0);
    grid->addWidget(m_VacTypeCombo, row++, 1);

    // The employee: by number or by name, with his rank.
    auto *employee = new QHBoxLayout;
    m_EmpIdCombo = newLookup(QStringLiteral("EmpIdCombo"), false);
    m_EmpNameCombo = newLookup(QStringLiteral("EmpNameCombo"), false);
    m_EmpNameCombo->setMinimumWidth(m_EmpNameCombo->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    // The rank lookups are read-only and unfocusable; they only show the chosen employee's rank.
    m_RankCombo = newLookup(QStringLiteral("RankCombo"), true);
    m_RankKindCombo = newLookup(QStringLiteral("RankKindCombo"), true);
    employee->addWidget(m_EmpIdCombo);
    employee->addWidget(label(QStringLiteral("الاسم"), this));
    employee->addWidget(m_EmpNameCombo, 1);
    employee->addWidget(label(QStringLiteral("الرتبة"), this));
    employee->addWidget(m_RankCombo);
    employee->addWidget(m_RankKindCombo);
    if (record) {
        m_CivilianCombo = newLookup(QStringLiteral("CivilianCombo"), true);
        employee->addWidget(m_CivilianCombo);
    }
    grid->addWidget(label(QStringLiteral("الرقم"), this), row, 0);
    grid->addLayout(employee, row++, 1, 1, 3);

    // The period: days, first day, last day.
    auto *period = new QHBoxLayout;
    // e1 holds the Days count; in the dialog, each change of its text runs e1Change.
    m_e1 = newEdit(QStringLiteral("e1"), false, 5);
    m_VFromEd = newEdit(QStringLiteral("VFromEd"), false, 11);
    // The last day is read-only in both modes, so the panel only shows VTo.
    m_VToEd = newEdit(QStringLiteral("VToEd"), true, 11);
    period->addWidget(m_e1);
    period->addSpacing(16);
    period->addWidget(label(QStringLiteral("تاريخ الإجازة"), this));
    period->addWidget(m_VFromEd);
    if (!record) {
        m_VFromBtn = dateButton(QStringLiteral("VFromBtn"), this);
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
    m_BackDateEd = newEdit(QStringLiteral("BackDateEd"), false, 11);
    back->addWidget(m_DayNameLB);
    back->addWidget(m_BackDateEd);
    back->addStretch();
    grid->addWidget(label(QStringLiteral("يباشر المذكور عمله يوم"), this), row, 0);
    grid->addLayout(back, row++, 1, 1, 3);

    // Zero characters means no fixed width, so the address stretches across columns 1 to 3.
    m_AddressEd = newEdit(QStringLiteral("AddressEd"), false, 0);
    grid->addWidget(label(QStringLiteral("العنوان خلال الإجازة"), this), row, 0);
    grid->addWidget(m_AddressEd, row++, 1, 1, 3);

    m_WhyMemo = new tk::DbMemo(this);
    m_WhyMemo->setObjectName(QStringLiteral("WhyMemo"));
    // Tab leaves the memo rather than typing a tab character.
    m_WhyMemo->setTabChangesFocus(true);
    m_WhyMemo->setMaximumHeight(m_WhyMemo->fontMetrics().lineSpacing() * 4);
    grid->addWidget(label(QStringLiteral("التعليق 1- في الطلب"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_WhyMemo, row++, 1, 1, 3);

    m_NoteMemo = new tk::DbMemo(this);
    m_NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    m_NoteMemo->setTabChangesFocus(true);
    m_NoteMemo->setMaximumHeight(m_NoteMemo->fontMetrics().lineSpacing() * 3);
    grid->addWidget(label(QStringLiteral("ملاحظات"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_NoteMemo, row++, 1, 1, 3);

    grid->addWidget(buildApproverBox(), row++, 0, 1, 4);

    m_MPosCombo = newLookup(QStringLiteral("MPosCombo"), false);
    grid->addWidget(label(QStringLiteral("منصب معتمد الإجازة"), this), row, 0);
    grid->addWidget(m_MPosCombo, row++, 1, 1, 2);

    if (record) {
        auto *flags = new QHBoxLayout;
        m_IsApprovalChk = new tk::DbCheckBox(this);
        m_IsApprovalChk->setObjectName(QStringLiteral("IsApprovalChk"));
        m_IsApprovalChk->setText(QStringLiteral("معتمدة"));
        m_IsBackChk = new tk::DbCheckBox(this);
        m_IsBackChk->setObjectName(QStringLiteral("IsBackChk"));
        m_IsBackChk->setText(QStringLiteral("باشر عمله"));
        flags->addWidget(m_IsApprovalChk);
        flags->addSpacing(24);
        flags->addWidget(m_IsBackChk);
        flags->addStretch();
        grid->addLayout(flags, row++, 1, 1, 3);
    }
    // Column 3 and the empty row below the last one take the spare space, so the fields stay
    // packed at the top.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    // The labels follow the edits' text, but they read the dataset fields, so they are empty until
    // bindData runs.
    connect(m_OrderDateEd, &QLineEdit::textChanged, this, &TVacFields::showHijri);
    connect(m_BackDateEd, &QLineEdit::textChanged, this, &TVacFields::showDayName);
}

// Headings and controls are paired by index, so both lists must stay the same length; the
// rank-kind column has an empty heading.
QWidget *TVacFields::buildApproverBox()
{
    auto *box = new QGroupBox(QStringLiteral("الضابط المسؤول:"), this);
    box->setObjectName(QStringLiteral("ApproverBox"));
    auto *grid = new QGridLayout(box);
    m_AppIdCombo = newLookup(QStringLiteral("AppIdCombo"), false);
    m_AppRankCombo = newLookup(QStringLiteral("AppRankCombo"), true);
    m_AppNameCombo = newLookup(QStringLiteral("AppNameCombo"), false);
    m_AppNameCombo->setMinimumWidth(m_AppNameCombo->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    m_AppRankKindCombo = newLookup(QStringLiteral("AppRankKindCombo"), true);
    m_ApprovDateEd = newEdit(QStringLiteral("ApprovDateEd"), true, 11);
    // Only the two editable approver lookups get clear-on-delete.
    m_AppIdCombo->setClearOnDelete(true);
    m_AppNameCombo->setClearOnDelete(true);
    const QStringList headings{QStringLiteral("الرقم"), QStringLiteral("الرتبة"), QStringLiteral("الاسم"),
                               QString(), QStringLiteral("تاريخ الاعتماد")};
    const QList<QWidget *> controls{m_AppIdCombo, m_AppRankCombo, m_AppNameCombo, m_AppRankKindCombo,
                                    m_ApprovDateEd};
    for (int c = 0; c < controls.size(); ++c) {
        grid->addWidget(new QLabel(headings.at(c), box), 0, c);
        grid->addWidget(controls.at(c), 1, c);
    }
    grid->setColumnStretch(2, 1);
    return box;
}

// Read-only lookups also lose focus, so keyboard movement skips them; each combo sizes to its
// contents, at least six characters wide.
tk::DbLookupCombo *TVacFields::newLookup(const QString &name, bool readOnly)
{
    auto *combo = new tk::DbLookupCombo(this);
    combo->setObjectName(name);
    combo->setReadOnly(readOnly);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(6);
    if (readOnly)
        combo->setFocusPolicy(Qt::NoFocus);
    return combo;
}

// A positive `chars` fixes the width at that many digit widths plus 16 pixels; zero leaves the
// width to the layout.
tk::DbEdit *TVacFields::newEdit(const QString &name, bool readOnly, int chars)
{
    auto *edit = new tk::DbEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    if (chars > 0)
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
    return edit;
}

void TVacFields::bindData()
{
    // Without the data module this returns without marking the panel bound, so a later call can
    // still bind it.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset *leave = &DataForm->VacTB();
    tk::Dataset *employees = &DataForm->EmpFullTB();
    tk::Dataset *officers = &DataForm->OfficersTB();
    const QString id = QStringLiteral("ID");

    m_OrderDateEd->bind(leave, QStringLiteral("OrderDate"));
    m_VacTypeCombo->bind(leave, QStringLiteral("VKindID"));
    m_VacTypeCombo->setList(&DataForm->VacTypeTB(), QStringLiteral("VacTID"), {QStringLiteral("VacName")});

    // The employee lookups follow EmployeeID and list EmpFullTB; the approver lookups below follow
    // ApprovalEmpID and list OfficersTB.
    bindLookups(leave, QStringLiteral("EmployeeID"), employees,
                {{m_EmpIdCombo, id},
                 {m_EmpNameCombo, QStringLiteral("EName")},
                 {m_RankCombo, QStringLiteral("RangeName")},
                 {m_RankKindCombo, QStringLiteral("RKindLocal")},
                 {m_CivilianCombo, QStringLiteral("Madany")}});

    m_e1->bind(leave, QStringLiteral("Days"));
    m_VFromEd->bind(leave, QStringLiteral("VFrom"));
    m_VToEd->bind(leave, QStringLiteral("VTo"));
    m_BackDateEd->bind(leave, QStringLiteral("BackDate"));
    m_AddressEd->bind(leave, QStringLiteral("Address"));
    m_WhyMemo->bind(leave, QStringLiteral("Why"));
    m_NoteMemo->bind(leave, QStringLiteral("Note"));

    bindLookups(leave, QStringLiteral("ApprovalEmpID"), officers,
                {{m_AppIdCombo, id},
                 {m_AppRankCombo, QStringLiteral("RangeName")},
                 {m_AppNameCombo, QStringLiteral("EName")},
                 {m_AppRankKindCombo, QStringLiteral("RKindLocal")}});
    m_ApprovDateEd->bind(leave, QStringLiteral("ApprovDate"));
    m_MPosCombo->bind(leave, QStringLiteral("MPosID"));
    m_MPosCombo->setList(&DataForm->MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});

    // The record-only controls are null in Entry mode, so they can only be bound here.
    if (m_mode == Record) {
        m_VacIdText->bind(leave, QStringLiteral("VacID"));
        m_IsApprovalChk->bind(leave, QStringLiteral("IsApproval"));
        m_IsBackChk->bind(leave, QStringLiteral("IsBack"));
        // A new current leave with the same order date still needs its label.
        connect(leave, &tk::Dataset::currentChanged, this, &TVacFields::showHijri);
    }
    // Fills both labels for whatever leave is current at binding time.
    showHijri();
    showDayName();
}

void TVacFields::showHijri()
{
    // Reads OrderDate from the dataset, not the edit's text; with no dataset or an invalid date,
    // the label is cleared.
    const QDate date = m_OrderDateEd->dataset() ? m_OrderDateEd->dataset()->asDate(QStringLiteral("OrderDate"))
                                                : QDate();
    m_HijriLB->setText(date.isValid() ? HijriDateText(date) : QString());
}

void TVacFields::showDayName()
{
    // Same as showHijri, but with BackDate and the Arabic weekday name.
    const QDate date = m_BackDateEd->dataset() ? m_BackDateEd->dataset()->asDate(QStringLiteral("BackDate"))
                                               : QDate();
    m_DayNameLB->setText(date.isValid() ? ArabicDayName(date) : QString());
}

// ==== TAddVacForm ===========================================================

TAddVacForm::TAddVacForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("AddVacForm"));
    setWindowTitle(QStringLiteral("إضافة إجازة"));
    setEnterMovesFocus(true);
    resize(900, 640);
    setWindowState(Qt::WindowMaximized);
    buildWidgets();
    // If the data module does not exist yet, binding waits for the first FormShow.
    bindData();
}

TAddVacForm::~TAddVacForm() = default;

void TAddVacForm::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    m_fields = new TVacFields(TVacFields::Entry, this);
    root->addWidget(m_fields, 1);

    // The hidden VacID edit makes DBEdit5Change run whenever the current leave's VacID text
    // changes, so the officer filter follows the current leave.
    m_DBEdit5 = new tk::DbEdit(this);
    m_DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
    m_DBEdit5->setReadOnly(true);
    m_DBEdit5->hide();

    auto *buttons = new QHBoxLayout;
    m_BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                QStringLiteral("تخزين F10 "), this);
    m_BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    m_BitBtn4 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral("تجاهل"), this);
    m_BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    buttons->addStretch();
    buttons->addWidget(m_BitBtn3);
    buttons->addWidget(m_BitBtn4);
    buttons->addStretch();
    root->addLayout(buttons);

    m_actions = new tk::ActionList(this, QStringLiteral("AddVacActions"));
    // F10 and Escape run the same handlers as the two buttons.
    m_actions->add(QStringLiteral("StoreAction"), m_BitBtn3->text(), QKeySequence(Qt::Key_F10),
                   [this] { BitBtn3Click(); });
    m_actions->add(QStringLiteral("CancelAction"), m_BitBtn4->text(), QKeySequence(Qt::Key_Escape),
                   [this] { BitBtn4Click(); });

    connect(m_BitBtn3, &QPushButton::clicked, this, &TAddVacForm::BitBtn3Click);
    connect(m_BitBtn4, &QPushButton::clicked, this, &TAddVacForm::BitBtn4Click);
    // The panel is in Entry mode, so the order-date and first-day buttons exist and these
    // connections have senders.
    connect(m_fields->OrderDateBtn(), &QToolButton::clicked, this, &TAddVacForm::OrderDateBtnClick);
    connect(m_fields->VFromBtn(), &QToolButton::clicked, this, &TAddVacForm::VFromBtnClick);
    connect(m_fields->e1(), &QLineEdit::textChanged, this, &TAddVacForm::e1Change);
    connect(m_DBEdit5, &QLineEdit::textChanged, this, &TAddVacForm::DBEdit5Change);
}

void TAddVacForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    m_fields->bindData();
    m_DBEdit5->bind(&DataForm->VacTB(), QStringLiteral("VacID"));
    // Nobody approves his own leave: the approvers follow the employee as
    // soon as he is chosen, not only when the leave changes.
    connect(&DataForm->VacTB(), &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        // The field name is matched without regard to case.
        if (field.compare(QStringLiteral("EmployeeID"), Qt::CaseInsensitive) != 0)
            return;
        DBEdit5Change();
        tk::Dataset &leave = DataForm->VacTB();
        const QVariant employee = leave.value(QStringLiteral("EmployeeID"));
        // For example, choosing employee 120 while 120 is the approver clears the approver, and
        // the filter set just before drops 120 from the list.
        if (leave.isEditing() && !employee.isNull()
            && leave.value(QStringLiteral("ApprovalEmpID")) == employee)
            leave.clearValue(QStringLiteral("ApprovalEmpID"));
    });
    // Sets the filter once for the leave that is current at binding.
    DBEdit5Change();
}

void TAddVacForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Shown by the program, not restored by the window system.
    if (!event->spontaneous())
        FormShow();
}

void TAddVacForm::FormShow()
{
    // Retries binding if the data module did not exist at construction.
    bindData();
    if (!DataForm)
        return;
    tk::Dataset &officers = DataForm->OfficersTB();
    // Each list is closed before its filter or SQL is changed, then reopened, so the change takes
    // effect.
    officers.close();
    officers.setFiltered(true);
    // Every leave type is offered, whatever filter VacTypeTB had.
    DataForm->VacTypeTB().setFiltered(false);
    officers.open();

    tk::Dataset &employees = DataForm->EmpFullTB();
    employees.close();
    employees.setSql(kServingEmployees);
    employees.open();

    tk::Dataset &leave = DataForm->VacTB();
    // Any leave in edit mode, new or existing, gets today as its order date; a leave only being
    // browsed keeps its date.
    if (leave.isEditing())
        leave.setValue(QStringLiteral("OrderDate"), tk::today());
    m_fields->VacTypeCombo()->setFocus();
}

void TAddVacForm::DBEdit5Change()
{
    if (!DataForm)
        return;
    const tk::Dataset &leave = DataForm->VacTB();
    const QVariant employee = leave.isOpen() ? leave.value(QStringLiteral("EmployeeID")) : QVariant();
    // With no employee, or with VacTB closed, the filter is ID<>0.
    DataForm->OfficersTB().setFilter(QStringLiteral("ID<>?"),
                                     {employee.isNull() ? QVariant(0) : employee});
}

void TAddVacForm::e1Change(const QString &text)
{
    if (text.isEmpty() || !DataForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    // Nothing is written unless a leave is being edited and has a type.
    if (!leave.isEditing() || leave.isNull(QStringLiteral("VKindID")))
        return;
    // The type's row is read into sql1; if the query fails, nothing changes.
    if (!DataForm->DoSql(QStringLiteral("select MinistOrder from vactype where VacTID=?"),
                         {leave.value(QStringLiteral("VKindID"))}))
        return;
    const tk::Dataset &type = DataForm->sql1();
    if (!type.isOpen() || type.isEmpty() || !type.asBool(QStringLiteral("MinistOrder")))
        return;
    // Every change of the count replaces Why in full, so typing "14" writes the sentence for "1"
    // and then for "14", and text typed earlier is lost.
    leave.setValue(QStringLiteral("Why"), deductionSentence(text));
}

void TAddVacForm::BitBtn3Click()
{
    if (!DataForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    // If posting fails, the error is shown and the dialog stays open with the edit intact.
    if (leave.isEditing() && !leave.post()) {
        tk::msg::error(leave.lastError());
        return;
    }
    // The leave list is reopened so it includes what was just stored; the close that follows runs
    // FormClose, which finds nothing to cancel.
    tk::Dataset &list = DataForm->VacSQL();
    list.close();
    list.open();
    close();
}

void TAddVacForm::BitBtn4Click()
{
    // Open dropdowns are closed first; closing the form then runs FormClose, which drops the edit.
    for (QComboBox *combo : {static_cast<QComboBox *>(m_fields->VacTypeCombo()),
                             static_cast<QComboBox *>(m_fields->EmpIdCombo()),
                             static_cast<QComboBox *>(m_fields->EmpNameCombo())})
        combo->hidePopup();
    close();
}

void TAddVacForm::closeEvent(QCloseEvent *event)
{
    // FormClose runs before the base close handling.
    FormClose();
    tk::Form::closeEvent(event);
}

void TAddVacForm::FormClose()
{
    // m_closing keeps a nested call from running this again while it is still working.
    if (m_closing || !DataForm)
        return;
    m_closing = true;
    tk::Dataset &leave = DataForm->VacTB();
    // The current VacID is read before the cancel, and a null one becomes 0; that is the value the
    // final locate uses.
    const QVariant stored = leave.isOpen() ? leave.value(QStringLiteral("VacID")) : QVariant();
    const QVariant vacId = stored.isNull() ? QVariant(0) : stored;
    if (leave.isEditing())
        leave.cancel();
    // The lookup lists stay open while the leave window is visible.
    if (!VacForm || !VacForm->isVisible()) {
        DataForm->OfficersTB().close();
        DataForm->EmpFullTB().close();
    }
    if (VacForm) {
        // Only when the main window reports the leave window as the opener is that window closed
        // and shown again; ShowAll runs whenever the leave window exists.
        if (MainForm && MainForm->OpenedFrom() == kOpenedFromLeaveWindow) {
            VacForm->close();
            VacForm->show();
        }
        VacForm->ShowAll();
    }
    // Makes the leave that was current before the cancel current again.
    leave.locate(QStringLiteral("VacID"), vacId);
    m_closing = false;
}

void TAddVacForm::OrderDateBtnClick()
{
    // Opens the date picker on the order-date edit, titled "تاريخ الطلب".
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->OrderDateEd(), false, QStringLiteral("تاريخ الطلب"));
}

void TAddVacForm::VFromBtnClick()
{
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->VFromEd(), false, QStringLiteral("تاريخ بدء الإجازة"));
}
