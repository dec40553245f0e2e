/*
 * Builds a return-to-work window shared by several record kinds, each described by a Kind that
 * gives its names, captions, an optional kind field, the employee field, and whether deleting
 * clears the order date. The constructor only lays out a command column and a fields grid. Binding
 * to the dataset from records() waits for the first non-spontaneous show and happens once. Most
 * handlers post any pending edit before they filter, save, toggle or close. IsBack and
 * BackApprovDate are kept in step by the approve action, the approval-date edit and the delete
 * action. The Hijri order-date label and the weekday label follow both date edits and the current
 * record.
 */
#include "records/BackFormBase.h"

#include "data/DataU.h"
#include "data/DateTexts.h"
#include "data/DateU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد أنك تريد الحذف");
const QString kSearchHint = QStringLiteral("بحث بالرقم العسكري");

// The employee a search text names: digits only, else 0 (which lists none).
qint64 searchNumber(const QString &text)
{
    // Accepts one to eighteen digits, which keeps toLongLong inside the qint64 range. For example,
    // " 12345 " gives 12345, while "12a" or a nineteen-digit text gives 0.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = text.trimmed();
    return digits.match(t).hasMatch() ? t.toLongLong() : 0;
}

tk::DbLookupCombo *lookup(const QString &name, bool enabled, QWidget *parent)
{
    // Shrinks to its contents but never below six characters. The caller decides whether the user
    // can choose a value in it.
    auto *combo = new tk::DbLookupCombo(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(6);
    combo->setEnabled(enabled);
    return combo;
}

tk::DbEdit *dateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new tk::DbEdit(parent);
    edit->setObjectName(name);
    // Room for eleven digit widths plus 16 px. With a 7 px digit, the width is 7*11+16 = 93 px.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11 + 16);
    return edit;
}

// Lookups that share one key field of `record`, each showing one column of
// the rows of `list` (keyed by ID).
void bindLookups(std::initializer_list<QPair<tk::DbLookupCombo *, QString>> lookups, tk::Dataset *record,
                 const QString &field, tk::Dataset *list)
{
    // Every combo writes the same field of record and lists the same rows of list keyed by ID.
    // They differ only in the column each one shows.
    for (const auto &[combo, shown] : lookups) {
        combo->bind(record, field);
        combo->setList(list, QStringLiteral("ID"), {shown});
    }
}

QToolButton *dateButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TBackFormBase::TBackFormBase(const Kind &kind, QWidget *parent) : tk::Form(parent), m_kind(kind)
{
    // No data is bound here. bindData runs on the first show, because the datasets come from
    // DataForm.
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    setEnterMovesFocus(true);
    resize(1000, 640);
    // The resize sets the restored size, which the window uses when it leaves the maximized state.
    setWindowState(Qt::WindowMaximized);
    buildWidgets();
}

TBackFormBase::~TBackFormBase() = default;

void TBackFormBase::buildWidgets()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(buildCommandPanel());
    root->addWidget(buildFieldsPanel(), 1);

    // The actions are created after the panels because they reuse the button captions. Escape goes
    // through BackBtnClick, so a pending edit is posted before the window closes.
    m_actions = new tk::ActionList(this, objectName() + QStringLiteral("Actions"));
    QAction *app = m_actions->add(QStringLiteral("AppAction"), m_AppBtn->text(), Qt::Key_F5,
                                  [this] { AppActionExecute(); });
    QAction *print = m_actions->add(QStringLiteral("PrintAction"), m_PrintBtn->text(), Qt::Key_F4,
                                    [this] { PrintActionExecute(); });
    m_actions->add(QStringLiteral("CloseAction"), QString(), Qt::Key_Escape, [this] { BackBtnClick(); });
    tk::bindButton(m_AppBtn, app, false);
    tk::bindButton(m_PrintBtn, print, false);
    connect(m_DelBackBtn, &QPushButton::clicked, this, &TBackFormBase::DelBackBtnClick);
    connect(m_SaveBtn, &QPushButton::clicked, this, &TBackFormBase::SaveBtnClick);
    connect(m_BackBtn, &QPushButton::clicked, this, &TBackFormBase::BackBtnClick);
    connect(m_Edit1, &QLineEdit::textChanged, this, &TBackFormBase::Edit1Change);
    connect(m_BackOrderDateBtn, &QToolButton::clicked, this, &TBackFormBase::BackOrderDateBtnClick);
    connect(m_BackDateBtn, &QToolButton::clicked, this, &TBackFormBase::BackDateBtnClick);
    // Both date edits refresh the two date labels whenever their text changes.
    connect(m_BackOrderDateEd, &QLineEdit::textChanged, this, &TBackFormBase::showDateLabels);
    connect(m_BackDateEd, &QLineEdit::textChanged, this, &TBackFormBase::showDateLabels);
    // The approval-date edit drives IsBack through BackApprovDateChange.
    connect(m_BackApprovDateEd, &QLineEdit::textChanged, this, &TBackFormBase::BackApprovDateChange);
}

QWidget *TBackFormBase::buildCommandPanel()
{
    m_CommandPanel = new QWidget(this);
    m_CommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    auto *column = new QVBoxLayout(m_CommandPanel);

    auto *title = new QLabel(m_kind.sideTitle, m_CommandPanel);
    title->setObjectName(QStringLiteral("SideTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(title->sizeHint().height() * 2);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    tk::setPanelColor(title, tk::toQColor(tk::clr::clAqua));
    column->addWidget(title);

    m_Edit1 = new QLineEdit(m_CommandPanel);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setToolTip(kSearchHint);
    m_Edit1->setPlaceholderText(kSearchHint);
    // Lets eventFilter turn a double-click in the search box into "*", which shows every record.
    m_Edit1->installEventFilter(this);
    column->addWidget(m_Edit1);

    m_Navigator = new tk::DbNavigator(m_CommandPanel);
    m_Navigator->setObjectName(QStringLiteral("Navigator"));
    // Only movement buttons are shown. Records are not added or deleted from this navigator.
    m_Navigator->setButtons(tk::DbNavigator::Moves);
    column->addWidget(m_Navigator, 0, Qt::AlignHCenter);
    column->addSpacing(8);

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
    // The column is fixed at its natural width, but never narrower than 200 px.
    m_CommandPanel->setFixedWidth(qMax(200, m_CommandPanel->sizeHint().width()));
    return m_CommandPanel;
}

QWidget *TBackFormBase::buildFieldsPanel()
{
    m_FieldsPanel = new QWidget(this);
    m_FieldsPanel->setObjectName(QStringLiteral("FieldsPanel"));
    QWidget *p = m_FieldsPanel;
    auto *grid = new QGridLayout(p);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(10);
    int row = 0;

    auto *dateLine = new QHBoxLayout;
    m_BackOrderDateEd = dateEdit(QStringLiteral("BackOrderDateEd"), p);
    m_BackOrderDateBtn = dateButton(QStringLiteral("BackOrderDateBtn"), p);
    m_HDateLB = new QLabel(p);
    m_HDateLB->setObjectName(QStringLiteral("HDateLB"));
    dateLine->addWidget(new QLabel(QStringLiteral("التاريخ:"), p));
    dateLine->addWidget(m_BackOrderDateEd);
    dateLine->addWidget(m_BackOrderDateBtn);
    dateLine->addWidget(new QLabel(QStringLiteral("م"), p));
    dateLine->addSpacing(16);
    dateLine->addWidget(new QLabel(QStringLiteral("الموافق:"), p));
    dateLine->addWidget(m_HDateLB);
    dateLine->addWidget(new QLabel(QStringLiteral("هـ"), p));
    dateLine->addStretch();
    grid->addLayout(dateLine, row++, 0, 1, 2);

    // The kind row exists only when the Kind names a kind field. Otherwise m_KindCombo is not
    // created here, and bindData tests it before binding.
    if (!m_kind.kindField.isEmpty()) {
        m_KindCombo = lookup(QStringLiteral("KindCombo"), false, p);
        grid->addWidget(new QLabel(m_kind.kindLabel, p), row, 0);
        grid->addWidget(m_KindCombo, row++, 1, Qt::AlignLeading);
    }

    auto *employee = new QHBoxLayout;
    // The employee combos are disabled: they show the record's employee but cannot change it.
    m_EmpIdCombo = lookup(QStringLiteral("EmpIdCombo"), false, p);
    m_EmpNameCombo = lookup(QStringLiteral("EmpNameCombo"), false, p);
    m_EmpNameCombo->setMinimumContentsLength(22);
    m_RankCombo = lookup(QStringLiteral("RankCombo"), false, p);
    m_RankKindCombo = lookup(QStringLiteral("RankKindCombo"), false, p);
    employee->addWidget(m_EmpIdCombo);
    employee->addWidget(new QLabel(QStringLiteral("الاسم"), p));
    employee->addWidget(m_EmpNameCombo, 1);
    employee->addWidget(new QLabel(QStringLiteral("الرتبة"), p));
    employee->addWidget(m_RankCombo);
    employee->addWidget(m_RankKindCombo);
    grid->addWidget(new QLabel(QStringLiteral("الرقم"), p), row, 0);
    grid->addLayout(employee, row++, 1);

    auto *back = new QHBoxLayout;
    m_BackDateEd = dateEdit(QStringLiteral("BackDateEd"), p);
    m_BackDateBtn = dateButton(QStringLiteral("BackDateBtn"), p);
    m_DayLB = new QLabel(p);
    m_DayLB->setObjectName(QStringLiteral("DayLB"));
    m_IsBackChk = new tk::DbCheckBox(p);
    m_IsBackChk->setObjectName(QStringLiteral("IsBackChk"));
    m_IsBackChk->setText(QStringLiteral("معتمدة"));
    // Read-only and unfocusable, so IsBack changes only through the approve action, the approval
    // date, or deletion.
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

    grid->addWidget(buildApproverBox(p), row++, 0, 1, 2);

    // The approver's position can be chosen, and pressing delete in the combo clears it.
    m_MPosCombo = lookup(QStringLiteral("MPosCombo"), true, p);
    m_MPosCombo->setClearOnDelete(true);
    m_MPosCombo->setMinimumContentsLength(24);
    grid->addWidget(new QLabel(QStringLiteral("منصب معتمد المباشرة"), p), row, 0);
    grid->addWidget(m_MPosCombo, row++, 1, Qt::AlignLeading);

    m_BackNoteEd = new tk::DbEdit(p);
    m_BackNoteEd->setObjectName(QStringLiteral("BackNoteEd"));
    grid->addWidget(new QLabel(QStringLiteral("ملاحظات المباشرة"), p), row, 0);
    grid->addWidget(m_BackNoteEd, row++, 1);

    grid->setColumnStretch(1, 1);
    // Stretch is added to the row after the last control, so the rows stay packed at the top.
    grid->setRowStretch(row, 1);
    // Auto-fill is needed for the background set by setFieldsEditable to show.
    p->setAutoFillBackground(true);
    return p;
}

QWidget *TBackFormBase::buildApproverBox(QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("الضابط المسؤول عن المباشرة:"), parent);
    box->setObjectName(QStringLiteral("ApproverBox"));
    auto *grid = new QGridLayout(box);
    m_AppIdCombo = lookup(QStringLiteral("AppIdCombo"), true, box);
    m_AppRankCombo = lookup(QStringLiteral("AppRankCombo"), false, box);
    m_AppNameCombo = lookup(QStringLiteral("AppNameCombo"), true, box);
    m_AppNameCombo->setMinimumContentsLength(22);
    m_AppRankKindCombo = lookup(QStringLiteral("AppRankKindCombo"), false, box);
    m_BackApprovDateEd = dateEdit(QStringLiteral("BackApprovDateEd"), box);
    // The approval date is set by the approve action, not typed.
    m_BackApprovDateEd->setEnabled(false);
    m_AppIdCombo->setClearOnDelete(true);
    m_AppNameCombo->setClearOnDelete(true);
    // Headings pair with controls by index, five of each. The fourth heading is empty and sits
    // over the rank-kind combo.
    const QStringList headings{QStringLiteral("الرقم"), QStringLiteral("الرتبة"), QStringLiteral("الاسم"),
                               QString(), QStringLiteral("تاريخ الاعتماد للمباشرة")};
    const QList<QWidget *> controls{m_AppIdCombo, m_AppRankCombo, m_AppNameCombo, m_AppRankKindCombo,
                                    m_BackApprovDateEd};
    for (int c = 0; c < controls.size(); ++c) {
        grid->addWidget(new QLabel(headings.at(c), box), 0, c);
        grid->addWidget(controls.at(c), 1, c);
    }
    grid->setColumnStretch(2, 1);
    return box;
}

void TBackFormBase::bindData()
{
    // Runs at most once. m_bound is set only after records() returns a dataset, so a later show
    // retries if it did not.
    if (m_bound || !DataForm)
        return;
    tk::Dataset *record = records();
    if (!record)
        return;
    m_bound = true;
    m_BackOrderDateEd->bind(record, QStringLiteral("BackOrderDate"));
    if (m_KindCombo) {
        m_KindCombo->bind(record, m_kind.kindField);
        bindKind(m_KindCombo);
    }
    // The employee combos use the Kind's employee field and list EmpFullTB. The approver combos
    // further down use BackApprovalEmpID and list OfficersTB.
    bindLookups({{m_EmpIdCombo, QStringLiteral("ID")},
                 {m_EmpNameCombo, QStringLiteral("EName")},
                 {m_RankCombo, QStringLiteral("RangeName")},
                 {m_RankKindCombo, QStringLiteral("RKindLocal")}},
                record, m_kind.employeeField, &DataForm->EmpFullTB());
    m_BackDateEd->bind(record, QStringLiteral("BackDate"));
    m_IsBackChk->bind(record, QStringLiteral("IsBack"));

    bindLookups({{m_AppIdCombo, QStringLiteral("ID")},
                 {m_AppRankCombo, QStringLiteral("RangeName")},
                 {m_AppNameCombo, QStringLiteral("EName")},
                 {m_AppRankKindCombo, QStringLiteral("RKindLocal")}},
                record, QStringLiteral("BackApprovalEmpID"), &DataForm->OfficersTB());
    m_BackApprovDateEd->bind(record, QStringLiteral("BackApprovDate"));
    m_MPosCombo->bind(record, QStringLiteral("MPosIDBack"));
    m_MPosCombo->setList(&DataForm->MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});
    m_BackNoteEd->bind(record, QStringLiteral("BackNote"));
    m_Navigator->setDataset(record);
    // Another record with the same dates still needs its labels.
    connect(record, &tk::Dataset::currentChanged, this, &TBackFormBase::showDateLabels);
    // Reapplies the stored editable state and the current title now that the controls have data.
    setFieldsEditable(m_editable, windowTitle());
    showDateLabels();
}

void TBackFormBase::setFieldsEditable(bool editable, const QString &caption)
{
    m_editable = editable;
    // Disabling the whole panel locks every bound control at once. The background switches between
    // white and the button-face colour, and the caption replaces the window title.
    m_FieldsPanel->setEnabled(editable);
    tk::setPanelColor(m_FieldsPanel, editable ? QColor(Qt::white)
                                              : tk::toQColor(tk::clr::clBtnFace, palette()));
    setWindowTitle(caption);
}

bool TBackFormBase::fieldsEditable() const { return m_editable; }

bool TBackFormBase::hasRecord() const
{
    const tk::Dataset *record = records();
    return record && record->isOpen() && !record->isEmpty();
}

bool TBackFormBase::postPending()
{
    tk::Dataset *record = records();
    // True when there is nothing to post, meaning no dataset or not in edit mode. Otherwise it
    // returns the result of the post.
    return !record || !record->isEditing() || record->post();
}

// ---- handlers ------------------------------------------------------------

void TBackFormBase::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Spontaneous shows, such as a restore from the window system, skip FormShow so the tables are
    // not reopened.
    if (!event->spontaneous())
        FormShow();
}

void TBackFormBase::FormShow()
{
    bindData();
    if (!DataForm)
        return;
    tk::Dataset &officers = DataForm->OfficersTB();
    officers.close();
    // beforeOfficersReopen runs between close and open with the filter on, so whatever it sets
    // applies when the officers table opens.
    officers.setFiltered(true);
    beforeOfficersReopen();
    officers.open();
    tk::Dataset &employees = DataForm->EmpFullTB();
    employees.close();
    // The employee table is reopened so the lookups see current rows.
    employees.open();
    // With no record on show there is nothing to edit: editing would start
    // an empty record that the next store would keep.
    tk::Dataset *record = records();
    if (hasRecord() && !record->isEditing())
        record->edit();
}

void TBackFormBase::Edit1Change()
{
    tk::Dataset *record = records();
    if (!record)
        return;
    // The pending edit is posted before the filter changes which rows exist. A failed post is not
    // reported here.
    postPending();
    const QString text = m_Edit1->text();
    // "*" switches the filter off. Any other text filters on the employee field, for example
    // "1234" gives employeeField=1234. Non-numeric text gives 0, which lists none.
    const bool all = text == QLatin1String("*");
    if (!all)
        record->setFilter(m_kind.employeeField + QStringLiteral("=?"), {searchNumber(text)});
    record->setFiltered(!all);
}

bool TBackFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        // Consumes the double-click. The new text reaches Edit1Change through textChanged.
        m_Edit1->setText(QStringLiteral("*"));
        return true;
    }
    return tk::Form::eventFilter(watched, event);
}

void TBackFormBase::AppActionExecute()
{
    if (!hasRecord())
        return;
    tk::Dataset *record = records();
    if (!record->edit())
        return;
    // IsBack flips. Going from 0 to 1 stamps today as the approval date, and going from 1 to 0
    // clears it. A failed post shows the dataset's error.
    const bool back = !record->asBool(QStringLiteral("IsBack"));
    record->setValue(QStringLiteral("IsBack"), back ? 1 : 0);
    record->setValue(QStringLiteral("BackApprovDate"), back ? QVariant(tk::today()) : QVariant());
    if (!postPending())
        tk::msg::error(record->lastError());
}

void TBackFormBase::SaveBtnClick()
{
    postPending();
}

void TBackFormBase::BackBtnClick()
{
    postPending();
    close();
}

void TBackFormBase::DelBackBtnClick()
{
    // Deletion only runs after the user confirms.
    if (tk::msg::confirm(kDeleteQuestion))
        DeleteReturn();
}

void TBackFormBase::DeleteReturn()
{
    if (hasRecord()) {
        tk::Dataset *record = records();
        // Edit mode is reopened after posting only if it was open before, matching the state
        // FormShow leaves.
        const bool wasEditing = record->isEditing();
        if (record->edit()) {
            record->setValue(QStringLiteral("IsBack"), 0);
            record->clearValue(QStringLiteral("BackApprovDate"));
            record->setValue(QStringLiteral("BackNote"), QString());
            record->setValue(QStringLiteral("BackApprovalEmpID"), 0);
            // Whether the order date is also cleared depends on the Kind.
            if (m_kind.deleteClearsOrderDate)
                record->clearValue(QStringLiteral("BackOrderDate"));
            if (record->post() && wasEditing)
                record->edit();
        }
    }
    // The window closes whether or not there was a record to clear.
    close();
}

void TBackFormBase::BackApprovDateChange()
{
    tk::Dataset *record = records();
    // Acts only while the record is in edit mode, so text changes outside editing never write.
    if (!record || !record->isEditing())
        return;
    // A present date means 1 and an empty date means 0. IsBack is written only when it is null or
    // differs, so no needless change is made.
    const int back = record->isNull(QStringLiteral("BackApprovDate")) ? 0 : 1;
    if (record->isNull(QStringLiteral("IsBack")) || record->asInt(QStringLiteral("IsBack")) != back)
        record->setValue(QStringLiteral("IsBack"), back);
}

void TBackFormBase::BackOrderDateBtnClick()
{
    // The date helper is used only when DateForm exists.
    if (DateForm)
        DateForm->SetDbEditDate(m_BackOrderDateEd, false, QStringLiteral("تاريخ الطلب"));
}

void TBackFormBase::BackDateBtnClick()
{
    if (DateForm)
        DateForm->SetDbEditDate(m_BackDateEd, false, QStringLiteral("تاريخ المباشرة"));
}

// The Hijri date of the return order and the weekday of the return.
void TBackFormBase::showDateLabels()
{
    // Reads from the dataset bound to the order-date edit. Before binding there is none, so both
    // labels are cleared.
    const tk::Dataset *record = m_BackOrderDateEd->dataset();
    const QDate ordered = record ? record->asDate(QStringLiteral("BackOrderDate")) : QDate();
    const QDate back = record ? record->asDate(QStringLiteral("BackDate")) : QDate();
    m_HDateLB->setText(ordered.isValid() ? HijriDateText(ordered) : QString());
    m_DayLB->setText(back.isValid() ? ArabicDayName(back) : QString());
}
