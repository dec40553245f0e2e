/*
 * Holds three pieces of balance handling. FirstBalanceStep narrows FBalanceTB to the single row
 * for one employee and leave type, first having rules::ensureOpeningBalance make that row when
 * there is none. TFirstBalancePanel lists leave types and edits the Days of that row, rerunning
 * the step whenever the current type changes while its window is visible. TBalanceForm browses
 * BalanceTB through read-only fields, a navigator and a grid. Only an admin may add balances
 * (through AddBalanceForm) or delete them, and rights are reapplied on every show and window
 * activation.
 */
#include "records/BalanceU.h"

#include "data/DataU.h"
#include "records/AddBalanceU.h"
#include "rules/Balances.h"
#include "shell/MainU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Starts null.
TBalanceForm *BalanceForm = nullptr;

namespace {

const QString kNoChange = QStringLiteral("لا يمكنك التعديل!!!!!");
// Without MainForm nobody counts as admin.
bool signedInAdmin() { return MainForm && MainForm->IsAdmin(); }

} // namespace

// ---- the opening-balance step ----------------------------------------------------

void FirstBalanceStep(const QString &empIdText)
{
    if (!DataForm)
        return;
    tk::Dataset &types = DataForm->VacTypeTB();
    tk::Dataset &first = DataForm->FBalanceTB();
    bool empOk = false;
    bool typeOk = false;
    // Both ids must parse and be nonzero. For example, " 0042 " gives 42, while an empty text or a
    // closed type table makes the step return without change.
    const qint64 emp = empIdText.trimmed().toLongLong(&empOk);
    const qint64 type = types.isOpen() ? types.value(QStringLiteral("VacTID")).toString().toLongLong(&typeOk) : 0;
    if (!empOk || !typeOk || !first.isOpen() || emp == 0 || type == 0)
        return;

    // A pending edit of the previous row is posted, or dropped if the post fails, before the
    // filter moves to the new row.
    if (first.isEditing() && !first.post())
        first.cancel();

    // The editor shows the one row, made first when there is none.
    rules::ensureOpeningBalance(DataForm->database(), DataForm->session(), emp, type);
    // The same condition and parameters are given to both setFilter and setWhere.
    const QString oneRow = QStringLiteral("EmpID=? and VacTID=?");
    const QVariantList key{emp, type};
    first.setFilter(oneRow, key);
    first.setFiltered(true);
    first.setWhere(oneRow, key);
}

// ---- the opening-balance panel ------------------------------------------------

TFirstBalancePanel::TFirstBalancePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FBPanel"));
    buildWidgets();
    bindData();
}

TFirstBalancePanel::~TFirstBalancePanel() = default;

void TFirstBalancePanel::buildWidgets()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    m_heading = new QLabel(QStringLiteral("الإجازة                         رصيد أول المدة"), this);
    box->addWidget(m_heading);

    auto *row = new QHBoxLayout;
    m_DBLookupListBox1 = new tk::DbLookupList(this);
    m_DBLookupListBox1->setObjectName(QStringLiteral("DBLookupListBox1"));
    row->addWidget(m_DBLookupListBox1, 1);

    m_FBalanceEditPanel = new QWidget(this);
    m_FBalanceEditPanel->setObjectName(QStringLiteral("FBalanceEditPanel"));
    auto *edit = new QVBoxLayout(m_FBalanceEditPanel);
    edit->setContentsMargins(0, 0, 0, 0);
    m_VacTypeName = new tk::DbText(m_FBalanceEditPanel);
    m_VacTypeName->setObjectName(QStringLiteral("VacTypeName"));
    m_DBEdit8 = new tk::DbEdit(m_FBalanceEditPanel);
    m_DBEdit8->setObjectName(QStringLiteral("DBEdit8"));
    // Wide enough for six digits plus 16 px.
    m_DBEdit8->setMaximumWidth(m_DBEdit8->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    edit->addWidget(m_VacTypeName);
    edit->addWidget(m_DBEdit8);
    edit->addStretch();
    row->addWidget(m_FBalanceEditPanel);
    box->addLayout(row, 1);

    connect(m_DBLookupListBox1, &tk::DbLookupList::chosen, this,
            &TFirstBalancePanel::DBLookupListBox1Click);
}

void TFirstBalancePanel::bindData()
{
    if (m_bound || !DataForm)
        return;
    tk::Dataset &types = DataForm->VacTypeTB();
    m_DBLookupListBox1->setList(&types, QStringLiteral("VacTID"), QStringLiteral("VacName"));
    m_VacTypeName->bind(&types, QStringLiteral("VacName"));
    m_DBEdit8->bind(&DataForm->FBalanceTB(), QStringLiteral("Days"));
    // Each change of the current leave type reaches FirstBalanceStep through VacTypeChange.
    connect(&types, &tk::Dataset::currentChanged, this, &TFirstBalancePanel::VacTypeChange);
    m_bound = true;
}

void TFirstBalancePanel::setEmployeeIdText(std::function<QString()> idText)
{
    // An empty provider makes employeeIdText fall back to the ID of EmpTB's current row.
    m_idText = std::move(idText);
}

QString TFirstBalancePanel::employeeIdText() const
{
    if (m_idText)
        return m_idText();
    return DataForm ? DataForm->EmpTB().asString(QStringLiteral("ID")) : QString();
}

void TFirstBalancePanel::showPanels()
{
    show();
    m_FBalanceEditPanel->show();
}

void TFirstBalancePanel::hidePanels()
{
    hide();
    m_FBalanceEditPanel->hide();
}

void TFirstBalancePanel::VacTypeChange()
{
    // m_inStep blocks a nested run while a step is under way. Nothing happens while the window is
    // hidden.
    if (m_inStep || !window()->isVisible())
        return;
    m_inStep = true;
    FirstBalanceStep(employeeIdText());
    m_inStep = false;
}

void TFirstBalancePanel::DBLookupListBox1Click()
{
    // Choosing a type moves straight to its Days, selected so typing replaces it.
    m_DBEdit8->setFocus();
    m_DBEdit8->selectAll();
}

void TFirstBalancePanel::showEvent(QShowEvent *event)
{
    // Binds before the base show, which covers DataForm being missing when the panel was
    // constructed.
    bindData();
    QWidget::showEvent(event);
}

// ---- the balances window -------------------------------------------------------

TBalanceForm::TBalanceForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("BalanceForm"));
    setWindowTitle(QStringLiteral("الأرصدة المضافة"));
    setEnterMovesFocus(true);
    resize(640, 480);
    buildWidgets();
    bindData();
}

TBalanceForm::~TBalanceForm() = default;

void TBalanceForm::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    auto *record = new QGridLayout;
    const QStringList captions{QStringLiteral("م"),           QStringLiteral("نوع الإجازة"),
                               QStringLiteral("للموظف"),      QStringLiteral("الرصيد المضاف"),
                               QStringLiteral("تاريخ الإضافة"), QStringLiteral("سبب الإضافة")};
    const QStringList fields{QStringLiteral("BID"),  QStringLiteral("VacKindID"),
                             QStringLiteral("EmpID"), QStringLiteral("Days"),
                             QStringLiteral("ADate"), QStringLiteral("Why")};
    for (int i = 0; i < captions.size(); ++i) {
        QWidget *shown = nullptr;
        // Indexes 1 and 2 get lookups. Every other field gets a DbText appended to m_record in
        // order, named field + "Shown".
        if (i == 1 || i == 2) {
            auto *lookup = new tk::DbLookupCombo(this);
            lookup->setReadOnly(true);
            (i == 1 ? m_VacTypeLookup : m_EmpLookup) = lookup;
            shown = lookup;
        } else {
            auto *text = new tk::DbText(this);
            text->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
            m_record.append(text);
            shown = text;
        }
        shown->setObjectName(fields.at(i) + QStringLiteral("Shown"));
        // Two fields per grid row. For i=3 that means row 1, label in column 2, value in column 3.
        record->addWidget(new QLabel(captions.at(i), this), i / 2, (i % 2) * 2);
        record->addWidget(shown, i / 2, (i % 2) * 2 + 1);
    }
    record->setColumnStretch(1, 1);
    record->setColumnStretch(3, 1);
    root->addLayout(record);

    auto *strip = new QHBoxLayout;
    m_DBNavigator1 = new tk::DbNavigator(this);
    m_DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    m_DBNavigator1->setButtons(tk::DbNavigator::Moves);
    // Deleting goes through DeleteBalance, which checks the user's rights.
    QToolButton *del = m_DBNavigator1->button(tk::DbNavigator::Delete);
    // Removes every connection from this button's clicked signal to the navigator, so only
    // DeleteBalance handles it.
    disconnect(del, &QToolButton::clicked, m_DBNavigator1, nullptr);
    connect(del, &QToolButton::clicked, this, &TBalanceForm::DeleteBalance);
    m_NoChangeLB = new QLabel(kNoChange, this);
    m_NoChangeLB->setObjectName(QStringLiteral("NoChangeLB"));
    m_NoChangeLB->setStyleSheet(QStringLiteral("color: red"));
    m_AddBtn = new QPushButton(QStringLiteral("إضافة رصيد"), this);
    m_AddBtn->setObjectName(QStringLiteral("AddBtn"));
    m_BackBtn = new QPushButton(QStringLiteral("عودة"), this);
    m_BackBtn->setObjectName(QStringLiteral("BackBtn"));
    strip->addWidget(m_DBNavigator1);
    strip->addWidget(m_NoChangeLB);
    strip->addStretch();
    strip->addWidget(m_AddBtn);
    strip->addWidget(m_BackBtn);
    root->addLayout(strip);

    m_DBGrid1 = new tk::DbGrid(this);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setReadOnly(true);
    m_DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_DBGrid1->setColumns(fields);
    // The filter catches Ctrl+Delete in the grid.
    m_DBGrid1->installEventFilter(this);
    root->addWidget(m_DBGrid1, 1);

    connect(m_AddBtn, &QPushButton::clicked, this, &TBalanceForm::AddBtnClick);
    connect(m_BackBtn, &QPushButton::clicked, this, &TBalanceForm::BackBtnClick);
}

void TBalanceForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    tk::Dataset &balance = DataForm->BalanceTB();
    // chopped(5) strips "Shown" from the object name to get the field, for example "DaysShown"
    // gives Days.
    for (tk::DbText *text : std::as_const(m_record))
        text->bind(&balance, text->objectName().chopped(5));
    // A dataset of its own on DataForm's connection feeds the employee lookup, and it is requeried
    // on every show.
    m_EmpNames = new tk::Dataset(QStringLiteral("BalanceEmpNames"), this);
    m_EmpNames->setConnectionName(DataForm->connectionName());
    m_EmpNames->setSql(QStringLiteral("select ID, EName from employee order by ID"));
    m_VacTypeLookup->bind(&balance, QStringLiteral("VacKindID"));
    m_VacTypeLookup->setList(&DataForm->VacTypeTB(), QStringLiteral("VacTID"), {QStringLiteral("VacName")});
    m_EmpLookup->bind(&balance, QStringLiteral("EmpID"));
    m_EmpLookup->setList(m_EmpNames, QStringLiteral("ID"), {QStringLiteral("EName")});
    m_DBNavigator1->setDataset(&balance);
    m_DBGrid1->setDataset(&balance);
    m_bound = true;
}

void TBalanceForm::applyRights()
{
    // An admin gets the add button, an enabled grid and a Delete button in the navigator. Everyone
    // else sees the no-change label instead.
    const bool admin = signedInAdmin();
    m_AddBtn->setVisible(admin);
    m_NoChangeLB->setVisible(!admin);
    m_DBGrid1->setEnabled(admin);
    m_DBNavigator1->setButtons(admin ? tk::DbNavigator::Moves | tk::DbNavigator::Delete
                                     : tk::DbNavigator::Moves);
}

void TBalanceForm::showEvent(QShowEvent *event)
{
    bindData();
    if (DataForm) {
        // Opens the balance and leave-type tables and requeries the employee names before rights
        // are applied and the base show runs.
        TDataForm::OpenTable(DataForm->BalanceTB());
        TDataForm::OpenTable(DataForm->VacTypeTB());
        if (m_EmpNames) {
            m_EmpNames->close();
            m_EmpNames->open();
        }
    }
    applyRights();
    tk::Form::showEvent(event);
}

void TBalanceForm::hideEvent(QHideEvent *event)
{
    // Hiding cancels a pending edit, unlike the back button, which posts it.
    if (DataForm && DataForm->BalanceTB().isEditing())
        DataForm->BalanceTB().cancel();
    tk::Form::hideEvent(event);
}

bool TBalanceForm::event(QEvent *event)
{
    // Rights may change while the window stays open (sign-out, sign-in).
    if (event->type() == QEvent::WindowActivate)
        applyRights();
    return tk::Form::event(event);
}

bool TBalanceForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl+Delete is consumed. A plain Delete key goes on to the base filter.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            DeleteBalance();
            return true;
        }
    }
    return tk::Form::eventFilter(watched, event);
}

void TBalanceForm::AddBtnClick()
{
    // Does nothing for a non-admin or when AddBalanceForm is missing.
    if (!signedInAdmin() || !AddBalanceForm)
        return;
    AddBalanceForm->showFront();
}

bool TBalanceForm::DeleteBalance()
{
    if (!signedInAdmin() || !DataForm)
        return false;
    tk::Dataset &balance = DataForm->BalanceTB();
    // Returns true only when the user confirms and the row is removed. A failed removal shows the
    // dataset's error.
    if (!balance.isOpen() || balance.isEmpty()
        || !tk::msg::confirm(m_DBNavigator1->deleteQuestion()))
        return false;
    if (balance.remove())
        return true;
    tk::msg::error(balance.lastError());
    return false;
}

void TBalanceForm::BackBtnClick()
{
    if (DataForm) {
        tk::Dataset &balance = DataForm->BalanceTB();
        // A failed post keeps the window open and shows the error.
        if (balance.isEditing() && !balance.post()) {
            tk::msg::error(balance.lastError());
            return;
        }
    }
    close();
}
