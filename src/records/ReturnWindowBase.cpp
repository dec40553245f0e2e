/*
 * Builds and runs the shared return-to-work window: the constructor lays out a command panel and a
 * fields panel and wires the buttons, the F5/F4/Esc actions and the change handlers, while
 * bindData later attaches each control to the subclass's records() dataset. Search, F5, delete,
 * close and a closing of the dataset by another window each call postPending first, so typed
 * values are posted, or the failure is shown and the edit kept. Records change through
 * rules::toggleReturn and rules::deleteReturn by the record's key, and the row is then refreshed.
 * m_bound lets binding happen once; m_editable keeps a state set before binding.
 */
#include "records/ReturnWindowBase.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "rules/ReturnToWork.h"
#include "toolkit/ActionList.h"
#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد أنك تريد الحذف");
const QString kSearchHint = QStringLiteral("بحث بالرقم العسكري");

} // namespace

ReturnWindowBase::ReturnWindowBase(const Kind &kind, DataModule &data, QWidget *parent)
    : tk::Form(parent), m_data(data), m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    setEnterMovesFocus(true);
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    buildWidgets();
}

ReturnWindowBase::~ReturnWindowBase() = default;

void ReturnWindowBase::buildWidgets()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(buildCommandPanel());
    root->addWidget(buildFieldsPanel(), 1);

    // Comes after buildCommandPanel, because the F5 and F4 actions take their captions from
    // m_AppBtn and m_PrintBtn.
    m_actions = new tk::ActionList(this, objectName() + QStringLiteral("Actions"));
    QAction *app = m_actions->add(QStringLiteral("AppAction"), m_AppBtn->text(), Qt::Key_F5,
                                  [this] { AppActionExecute(); });
    QAction *print = m_actions->add(QStringLiteral("PrintAction"), m_PrintBtn->text(), Qt::Key_F4,
                                    [this] { PrintActionExecute(); });
    // Esc goes through BackBtnClick and so through closeEvent: the same store-or-ask path as the
    // back button.
    m_actions->add(QStringLiteral("CloseAction"), QString(), Qt::Key_Escape, [this] { BackBtnClick(); });
    tk::bindButton(m_AppBtn, app, false);
    tk::bindButton(m_PrintBtn, print, false);
    connect(m_DelBackBtn, &QPushButton::clicked, this, &ReturnWindowBase::DelBackBtnClick);
    connect(m_SaveBtn, &QPushButton::clicked, this, &ReturnWindowBase::SaveBtnClick);
    connect(m_BackBtn, &QPushButton::clicked, this, &ReturnWindowBase::BackBtnClick);
    // Every edit of the search text runs a search, so each keystroke may post a pending edit and
    // re-query.
    connect(m_Edit1, &QLineEdit::textChanged, this, &ReturnWindowBase::Edit1Change);
    connect(m_BackOrderDateBtn, &QToolButton::clicked, this, &ReturnWindowBase::BackOrderDateBtnClick);
    connect(m_BackDateBtn, &QToolButton::clicked, this, &ReturnWindowBase::BackDateBtnClick);
    // The weekday label follows each change of the return date's text.
    connect(m_BackDateEd, &QLineEdit::textChanged, this, &ReturnWindowBase::showDayName);
    // A change of the approval date's text sets IsBack while the record is in edit.
    connect(m_BackApprovDateEd, &QLineEdit::textChanged, this, &ReturnWindowBase::BackApprovDateChange);
}

QWidget *ReturnWindowBase::buildCommandPanel()
{
    m_CommandPanel = new QWidget(this);
    m_CommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    auto *column = new QVBoxLayout(m_CommandPanel);

    QLabel *title = tk::panelTitle(m_kind.sideTitle, m_CommandPanel);
    title->setObjectName(QStringLiteral("SideTitle"));
    // Twice the title's own height gives the side title room above the search box.
    title->setMinimumHeight(title->sizeHint().height() * 2);
    column->addWidget(title);

    m_Edit1 = new tk::SearchEdit(m_CommandPanel);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setSelectOnClick(false);
    m_Edit1->setToolTip(kSearchHint);
    m_Edit1->setPlaceholderText(kSearchHint);
    column->addWidget(m_Edit1);

    m_Navigator = tk::moveNavigator(QStringLiteral("Navigator"), m_CommandPanel);
    column->addWidget(m_Navigator, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    // Each command button gets 10 pixels more than its size hint and joins the column in creation
    // order.
    auto button = [this, column](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, m_CommandPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(b->sizeHint().height() + 10);
        column->addWidget(b);
        return b;
    };
    m_AppBtn = button("AppBtn", QStringLiteral("اعتماد / فك F5"));
    m_PrintBtn = button("PrintBtn", QStringLiteral("طباعة مباشرة F4"));
    m_DelBackBtn = button("DelBackBtn", QStringLiteral("حذف المباشرة"));
    m_SaveBtn = button("SaveBtn", QStringLiteral("حفظ"));
    m_BackBtn = button("BackBtn", QStringLiteral("    عودة"));
    m_SaveBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_BackBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    column->addStretch();
    // At least 200 pixels wide, wider if the buttons' captions need it.
    m_CommandPanel->setFixedWidth(qMax(200, m_CommandPanel->sizeHint().width()));
    return m_CommandPanel;
}

QWidget *ReturnWindowBase::buildFieldsPanel()
{
    using recordparts::edit;
    using recordparts::lookup;
    m_FieldsPanel = new QWidget(this);
    m_FieldsPanel->setObjectName(QStringLiteral("FieldsPanel"));
    QWidget *p = m_FieldsPanel;
    auto *grid = m_fieldsGrid = new QGridLayout(p);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(10);
    int row = 0;

    // The order date line is row 0 across both columns; addRecordLine inserts a subclass's lines
    // starting at row 1, under it.
    const recordparts::OrderDateLine date = recordparts::orderDateLine(QStringLiteral("BackOrderDateEd"), true, p);
    m_BackOrderDateEd = date.edit;
    m_BackOrderDateBtn = date.button;
    m_BackOrderDateBtn->setObjectName(QStringLiteral("BackOrderDateBtn"));
    m_HDateLB = date.hijri;
    m_HDateLB->setObjectName(QStringLiteral("HDateLB"));
    grid->addLayout(date.layout, row++, 0, 1, 2);

    // Without a kind field no combo is built and m_KindCombo stays nullptr, which bindData checks
    // before binding it.
    if (!m_kind.kindField.isEmpty()) {
        m_KindCombo = lookup(QStringLiteral("KindCombo"), true, p);
        grid->addWidget(new QLabel(m_kind.kindLabel, p), row, 0);
        grid->addWidget(m_KindCombo, row++, 1, Qt::AlignLeading);
    }

    // The employee is the record's: shown, never chosen here.
    grid->addWidget(new QLabel(QStringLiteral("الرقم"), p), row, 0);
    grid->addLayout(recordparts::personRow(&m_employee, QStringLiteral("EmpIdCombo"), QStringLiteral("EmpNameCombo"),
                                           false, p),
                    row++, 1);
    m_employee.id->setEnabled(false);
    m_employee.name->setEnabled(false);

    auto *back = new QHBoxLayout;
    m_BackDateEd = edit(QStringLiteral("BackDateEd"), false, 11, p);
    m_BackDateBtn = tk::dateButton(QStringLiteral("BackDateBtn"), p);
    m_DayLB = new QLabel(p);
    m_DayLB->setObjectName(QStringLiteral("DayLB"));
    m_IsBackChk = new tk::DbCheckBox(p);
    m_IsBackChk->setObjectName(QStringLiteral("IsBackChk"));
    m_IsBackChk->setText(QStringLiteral("معتمدة"));
    // Read-only and unfocusable: IsBack changes only through BackApprovDateChange and the rules
    // calls, never by a click.
    m_IsBackChk->setReadOnly(true);
    m_IsBackChk->setFocusPolicy(Qt::NoFocus);
    back->addWidget(m_BackDateEd);
    back->addWidget(m_BackDateBtn);
    back->addWidget(m_DayLB);
    back->addSpacing(32);
    back->addWidget(m_IsBackChk);
    back->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("باشر المذكور عمله يوم"), p), row, 0);
    grid->addLayout(back, row++, 1);

    m_BackApprovDateEd = edit(QStringLiteral("BackApprovDateEd"), false, 11, p);
    grid->addWidget(recordparts::approverBox(QStringLiteral("الضابط المسؤول عن المباشرة:"),
                                             QStringLiteral("تاريخ الاعتماد للمباشرة"), &m_approver,
                                             QStringLiteral("AppIdCombo"), QStringLiteral("AppNameCombo"),
                                             m_BackApprovDateEd, p),
                    row++, 0, 1, 2);

    m_MPosCombo = lookup(QStringLiteral("MPosCombo"), false, p);
    m_MPosCombo->setClearOnDelete(true);
    m_MPosCombo->setMinimumContentsLength(24);
    grid->addWidget(new QLabel(QStringLiteral("منصب معتمد المباشرة"), p), row, 0);
    grid->addWidget(m_MPosCombo, row++, 1, Qt::AlignLeading);

    m_BackNoteEd = edit(QStringLiteral("BackNoteEd"), false, 0, p);
    grid->addWidget(new QLabel(QStringLiteral("ملاحظات المباشرة"), p), row, 0);
    grid->addWidget(m_BackNoteEd, row++, 1);

    // Column 1 takes the extra width; the empty row after the last line takes the extra height,
    // keeping the lines at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    p->setAutoFillBackground(true);
    return p;
}

void ReturnWindowBase::addRecordLine(const QString &caption, QLayout *line)
{
    // The first call fills row 1 and the second row 2, so the lines appear in call order straight
    // under the order date line.
    const int row = 1 + m_recordLines++;
    tk::insertGridRow(m_fieldsGrid, row);
    m_fieldsGrid->addWidget(new QLabel(caption, m_FieldsPanel), row, 0);
    m_fieldsGrid->addLayout(line, row, 1);
}

void ReturnWindowBase::bindData()
{
    // m_bound is set only once records() exists, so a call made before the dataset exists returns
    // early and binding happens on a later call.
    if (m_bound)
        return;
    tk::Dataset *record = records();
    if (!record)
        return;
    m_bound = true;
    // Every record may be asked for (the search's "*", the main window's
    // command with none current): a page at a time, as the navigator moves.
    record->setPageSize(tk::kListPageSize);
    m_BackOrderDateEd->bind(record, QStringLiteral("BackOrderDate"));
    if (m_KindCombo) {
        m_KindCombo->bind(record, m_kind.kindField);
        bindKind(m_KindCombo);
    }
    // The employee combos list all employees, while the approver combos below list serving
    // officers.
    m_employee.bind(record, m_kind.employeeField, &m_data.lookups().allEmployees());
    m_BackDateEd->bind(record, QStringLiteral("BackDate"));
    m_IsBackChk->bind(record, QStringLiteral("IsBack"));

    m_approver.bind(record, QStringLiteral("BackApprovalEmpID"), &m_data.lookups().servingOfficers(),
                    m_kind.employeeField);
    m_BackApprovDateEd->bind(record, QStringLiteral("BackApprovDate"));
    m_MPosCombo->bind(record, QStringLiteral("MPosIDBack"));
    m_MPosCombo->setList(&m_data.MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});
    m_BackNoteEd->bind(record, QStringLiteral("BackNote"));
    m_Navigator->setDataset(record);
    // Another record with the same dates still needs its labels.
    connect(record, &tk::Dataset::currentChanged, this, &ReturnWindowBase::showDayName);
    // Before another window closes the dataset, what was typed here is posted or its failure
    // shown.
    connect(record, &tk::Dataset::aboutToClose, this, &ReturnWindowBase::recordsClosing);
    // Reapplies an editable state that may have been set before binding; the title is passed back
    // unchanged.
    setFieldsEditable(m_editable, windowTitle());
    // Fills the weekday label for the record current at binding time, since no change signal has
    // fired for it yet.
    showDayName();
}

void ReturnWindowBase::setFieldsEditable(bool editable, const QString &caption)
{
    m_editable = editable;
    m_FieldsPanel->setEnabled(editable);
    // Editable fields stand on white; read-only fields stand on the button-face color of this
    // window's palette.
    tk::setPanelColor(m_FieldsPanel, editable ? QColor(Qt::white)
                                              : tk::toQColor(tk::clr::clBtnFace, palette()));
    setWindowTitle(caption);
}

bool ReturnWindowBase::fieldsEditable() const { return m_editable; }

bool ReturnWindowBase::hasRecord() const
{
    const tk::Dataset *record = records();
    // An open dataset with no rows counts as no record, so edit, toggle and delete all do nothing
    // on it.
    return record && record->isOpen() && !record->isEmpty();
}

bool ReturnWindowBase::postPending()
{
    tk::Dataset *record = records();
    // False only when a dataset is in edit and its post fails; no dataset, or one not in edit,
    // counts as success.
    return !record || !record->isEditing() || record->post();
}

QVariant ReturnWindowBase::recordKey() const
{
    // The key field's name comes from the record kind's table in rules, so each kind of window
    // reads its own key.
    return hasRecord() ? records()->value(rules::recordTable(m_kind.record).key) : QVariant();
}

// ---- handlers ------------------------------------------------------------

void ReturnWindowBase::FormShow()
{
    // Runs on every showing, but binds only the first time the dataset exists.
    bindData();
    // The subclass's step runs before the record goes into edit.
    beforeOfficersReopen();
    // With no record on show there is nothing to edit: editing would start
    // an empty record that the next store would keep.
    tk::Dataset *record = records();
    if (hasRecord() && !record->isEditing())
        record->edit();
}

void ReturnWindowBase::Edit1Change()
{
    tk::Dataset *record = records();
    if (!record)
        return;
    // Moving on would drop what was typed.
    if (!postPending()) {
        tk::msg::error(record->lastError());
        return;
    }
    // Searches only after the pending edit was posted.
    searchRecords(m_Edit1->text());
}

void ReturnWindowBase::searchRecords(const QString &text)
{
    tk::Dataset *record = records();
    if (!record)
        return;
    // "*" gives an empty condition and no parameters, so every record is read; any other text
    // becomes "<employeeField>=?" bound to the number tk::searchNumber makes from it.
    const bool every = text == QLatin1String("*");
    const QString condition = every ? QString() : m_kind.employeeField + QStringLiteral("=?");
    const QVariantList params = every ? QVariantList() : QVariantList{tk::searchNumber(text)};
    // The dataset is opened only if the new condition leaves it closed; a failure of either step
    // shows the dataset's last error.
    if (!record->setWhere(condition, params) || (!record->isOpen() && !record->open()))
        tk::msg::error(record->lastError());
}

void ReturnWindowBase::AppActionExecute()
{
    if (!hasRecord())
        return;
    tk::Dataset *record = records();
    // postPending is false only when a dataset exists, so the record pointer used for the error is
    // never null here.
    if (!postPending()) {
        tk::msg::error(record->lastError());
        return;
    }
    const QVariant key = recordKey();
    if (key.isNull())
        return;
    // The toggle is written by rules, not through the bound dataset, so the row is refreshed
    // afterwards to show what was stored.
    const rules::WriteResult result = rules::toggleReturn(m_data, m_kind.record, key);
    if (!result.ok)
        tk::msg::error(result.failure);
    else
        record->refreshRow();
}

void ReturnWindowBase::SaveBtnClick()
{
    // As in AppActionExecute, records() is non-null whenever postPending fails.
    if (!postPending())
        tk::msg::error(records()->lastError());
}

void ReturnWindowBase::BackBtnClick()
{
    close();
}

void ReturnWindowBase::closeEvent(QCloseEvent *event)
{
    tk::Dataset *record = records();
    // Only a visible window posts on closing; a hidden one closes without touching the dataset.
    if (isVisible() && !postPending()) {
        if (!tk::msg::confirm(record->lastError() + QStringLiteral("\n\r")
                              + recordparts::closeWithoutStoringQuestion(QStringLiteral("بيانات المباشرة")))) {
            event->ignore();
            return;
        }
        // Once the user agrees to close without storing, the pending edit is dropped so that no
        // half-typed row is left in edit.
        record->cancel();
    }
    tk::Form::closeEvent(event);
}

void ReturnWindowBase::recordsClosing()
{
    tk::Dataset *record = records();
    // Only reports: the dataset closes whatever the outcome, so a failed post loses what was
    // typed.
    if (isVisible() && !postPending())
        tk::msg::error(record->lastError());
}

void ReturnWindowBase::DelBackBtnClick()
{
    if (tk::msg::confirm(kDeleteQuestion))
        DeleteReturn();
}

void ReturnWindowBase::DeleteReturn()
{
    // A pending edit that cannot be stored is asked about on closing.
    if (hasRecord() && postPending() && !recordKey().isNull()) {
        const rules::WriteResult result = rules::deleteReturn(m_data, m_kind.record, recordKey());
        if (!result.ok)
            tk::msg::error(result.failure);
        else
            records()->refreshRow();
    }
    // Closes even when nothing was deleted, so a failed post is then asked about by closeEvent.
    close();
}

void ReturnWindowBase::BackApprovDateChange()
{
    tk::Dataset *record = records();
    // Acts only while the record is in edit; otherwise IsBack is left untouched.
    if (!record || !record->isEditing())
        return;
    // A null approval date gives 0, a filled one 1; for example, filling the date while IsBack is
    // 0 sets it to 1, and clearing it sets it back to 0.
    const int back = record->isNull(QStringLiteral("BackApprovDate")) ? 0 : 1;
    // Writes only when IsBack is null or differs, so a text change that leaves the state unchanged
    // does not touch the field.
    if (record->isNull(QStringLiteral("IsBack")) || record->asInt(QStringLiteral("IsBack")) != back)
        record->setValue(QStringLiteral("IsBack"), back);
}

void ReturnWindowBase::BackOrderDateBtnClick()
{
    chooseDbEditDate(m_BackOrderDateEd, QStringLiteral("تاريخ الطلب"));
}

void ReturnWindowBase::BackDateBtnClick()
{
    chooseDbEditDate(m_BackDateEd, QStringLiteral("تاريخ المباشرة"));
}

// The weekday of the return (the Hijri label follows its own box).
void ReturnWindowBase::showDayName()
{
    // The dataset comes from the order date edit's binding, and BackDate is read from the record
    // rather than from the return date box's text.
    const tk::Dataset *record = m_BackOrderDateEd->dataset();
    m_DayLB->setText(recordparts::dayNameOf(record, QStringLiteral("BackDate")));
}
