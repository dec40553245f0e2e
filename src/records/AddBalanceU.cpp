/*
 * Builds the add-balance window on the global data module. It has a leave-type combo that mirrors
 * a private query of types with a balance, a three-way scope choice that reveals a group list or
 * an employee list, and boxes for days, date and reason. Each show reopens the lists and sets
 * today's date. Saving is allowed only for administrators: it checks every input, then runs one
 * INSERT…SELECT that writes one balance row per serving employee in the scope. BalanceTB is closed
 * around the insert and reopened afterwards, whatever the outcome.
 */
#include "records/AddBalanceU.h"

#include "data/DataU.h"
#include "data/DateTexts.h"
#include "data/DateU.h"
#include "shell/MainU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TAddBalanceForm *AddBalanceForm = nullptr;

namespace {

// The Sunday-leave type earns its days by the calendar, not by orders.
const QString kVacTypes = QStringLiteral(
    "select VacTID, VacName from vactype where HasBalance=1 and EverySun1<>1 order by VacTID");
// Serving means Retire is not 1; the same rule filters the insert below.
const QString kServing = QStringLiteral(
    "select ID, EName from employee where Retire<>1 order by ID");
// The four placeholders take type, days, reason and date, in that order. One where clause is
// appended after them; the group and employee clauses each add one more placeholder.
const QString kInsert = QStringLiteral(
    "INSERT INTO balance (EmpID,VacKindID,Days,Why,ADate) select E.ID,?,?,?,? from employee E ");
const QString kAllServing = QStringLiteral(" where Retire<>1");
const QString kGroupServing = QStringLiteral(" where Retire<>1 AND GID=?");
const QString kOneServing = QStringLiteral(" where Retire<>1 AND ID=?");

// Creates a query owned by the window on the data module's connection, so it must only be called
// while DataForm exists.
tk::Dataset *listOf(QObject *owner, const QString &name, const QString &sql)
{
    auto *ds = new tk::Dataset(name, owner);
    ds->setConnectionName(DataForm->connectionName());
    ds->setSql(sql);
    return ds;
}

void reopen(tk::Dataset &ds)
{
    ds.close();
    ds.open();
}

// The value of the current row, or an invalid value when there is none.
QVariant currentKey(tk::Dataset &ds, const QString &field)
{
    // A closed or empty list gives an invalid value, so callers can refuse with a message instead
    // of writing a null key.
    if (!ds.isOpen() || ds.isEmpty())
        return {};
    const QVariant v = ds.value(field);
    // A null field counts as no choice too.
    return v.isNull() ? QVariant() : v;
}

// The hidden panel of one scope: a caption over the list to choose from.
QGroupBox *scopePanel(QWidget *parent, const QString &caption, const QString &name,
                      const QString &listName, tk::DbLookupList **list)
{
    auto *panel = new QGroupBox(caption, parent);
    panel->setObjectName(name);
    *list = new tk::DbLookupList(panel);
    (*list)->setObjectName(listName);
    (new QVBoxLayout(panel))->addWidget(*list);
    // Hidden at first, because the scope starts as all.
    panel->hide();
    return panel;
}

} // namespace

TAddBalanceForm::TAddBalanceForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("AddBalanceForm"));
    setWindowTitle(QStringLiteral("إضافة رصيد"));
    setEnterMovesFocus(true);
    resize(380, 440);
    buildWidgets();
    bindData();
}

void TAddBalanceForm::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    m_VacTypeCombo = new QComboBox(this);
    m_VacTypeCombo->setObjectName(QStringLiteral("VacTypeCombo"));
    form->addRow(QStringLiteral("نوع الإجازة"), m_VacTypeCombo);

    m_RadioGroup1 = new QGroupBox(QStringLiteral("إضافة رصيد لـ"), this);
    m_RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *radios = new QHBoxLayout(m_RadioGroup1);
    auto *group = new QButtonGroup(this);
    const QStringList items{QStringLiteral("الكل"), QStringLiteral("مجموعة"), QStringLiteral("موظف")};
    for (int i = 0; i < 3; ++i) {
        m_scopeButtons[i] = new QRadioButton(items.at(i), m_RadioGroup1);
        // Each button's id equals its Scope value: 0 for all, 1 for group, 2 for employee.
        group->addButton(m_scopeButtons[i], i);
        radios->addWidget(m_scopeButtons[i]);
    }
    // All is the starting scope, which matches both panels being hidden.
    m_scopeButtons[All]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &TAddBalanceForm::RadioGroup1Click);
    form->addRow(m_RadioGroup1);

    m_GroupPanel = scopePanel(this, QStringLiteral("للمجموعة"), QStringLiteral("GroupPanel"),
                              QStringLiteral("GroupList"), &m_GroupList);
    form->addRow(m_GroupPanel);
    m_EmpPanel = scopePanel(this, QStringLiteral("للموظف"), QStringLiteral("EmpPanel"),
                            QStringLiteral("EmpList"), &m_EmpList);
    form->addRow(m_EmpPanel);

    m_DaysEd = new QLineEdit(QStringLiteral("1"), this);
    m_DaysEd->setObjectName(QStringLiteral("DaysEd"));
    // The range of a 16-bit signed number; insertBalances checks the same range again when saving.
    tk::acceptWholeNumbersOnly(m_DaysEd, -32768, 32767);
    form->addRow(QStringLiteral("الرصيد المضاف"), m_DaysEd);

    auto *dateRow = new QHBoxLayout;
    m_DateED = new QLineEdit(this);
    m_DateED->setObjectName(QStringLiteral("DateED"));
    tk::acceptDatesOnly(m_DateED);
    m_DateBtn = new QToolButton(this);
    m_DateBtn->setObjectName(QStringLiteral("DateBtn"));
    m_DateBtn->setText(QStringLiteral("..."));
    dateRow->addWidget(m_DateED, 1);
    dateRow->addWidget(m_DateBtn);
    form->addRow(QStringLiteral("تاريخ الإضافة"), dateRow);

    m_WhyEd = new QLineEdit(QStringLiteral("بأمر"), this);
    m_WhyEd->setObjectName(QStringLiteral("WhyEd"));
    // The reason is limited to 100 characters.
    m_WhyEd->setMaxLength(100);
    form->addRow(QStringLiteral("سبب الإضافة"), m_WhyEd);
    root->addLayout(form);

    auto *buttons = new QHBoxLayout;
    m_SaveBtn = new QPushButton(QStringLiteral("خروج وتخزين"), this);
    m_SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    m_CancelBtn = new QPushButton(QStringLiteral("تجاهل"), this);
    m_CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(m_SaveBtn);
    buttons->addWidget(m_CancelBtn);
    root->addLayout(buttons);

    connect(m_DateBtn, &QToolButton::clicked, this, &TAddBalanceForm::DateBtnClick);
    connect(m_SaveBtn, &QPushButton::clicked, this, &TAddBalanceForm::SaveBtnClick);
    connect(m_CancelBtn, &QPushButton::clicked, this, &TAddBalanceForm::CancelBtnClick);
}

// The lists are the window's own: the leave-type and employee datasets of the
// data module keep the filters other windows set on them.
void TAddBalanceForm::bindData()
{
    // Needs the data module. Until it exists the combo and lists stay empty and SaveBalance
    // refuses.
    if (m_bound || !DataForm)
        return;
    m_VacTypes = listOf(this, QStringLiteral("AddBalanceVacTypes"), kVacTypes);
    m_Serving = listOf(this, QStringLiteral("AddBalanceServing"), kServing);
    // The combo is rebuilt whenever the type query reloads or closes, and it follows the query's
    // current row. Choosing an item moves that row, so the current row is the type that gets
    // saved.
    connect(m_VacTypes, &tk::Dataset::rowsReset, this, &TAddBalanceForm::fillVacTypes);
    connect(m_VacTypes, &tk::Dataset::closed, this, &TAddBalanceForm::fillVacTypes);
    connect(m_VacTypes, &tk::Dataset::currentChanged, this, &TAddBalanceForm::showCurrentVacType);
    connect(m_VacTypeCombo, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { m_VacTypes->moveTo(row); });
    // Groups come from the data module's shared GroupTB, so its current row decides which group is
    // used.
    m_GroupList->setList(&DataForm->GroupTB(), QStringLiteral("GID"), QStringLiteral("GName"));
    m_EmpList->setList(m_Serving, QStringLiteral("ID"), QStringLiteral("EName"));
    // Set only after the lists exist, so m_bound guards both against re-entry and against every
    // later use of them.
    m_bound = true;
}

// One item per listed type, in the list's order: item i is row i.
void TAddBalanceForm::fillVacTypes()
{
    // For example, three types give items 0 to 2, and recNo 1 selects the second item. A closed
    // list leaves the combo empty with index -1.
    m_VacTypeCombo->clear();
    if (m_VacTypes->isOpen())
        for (int r = 0, n = m_VacTypes->recordCount(); r < n; ++r)
            m_VacTypeCombo->addItem(m_VacTypes->value(r, QStringLiteral("VacName")).toString());
    showCurrentVacType();
}

void TAddBalanceForm::showCurrentVacType()
{
    m_VacTypeCombo->setCurrentIndex(m_VacTypes->isOpen() ? m_VacTypes->recNo() : -1);
}

void TAddBalanceForm::showEvent(QShowEvent *event)
{
    // Retries binding, for a data module created after the window.
    bindData();
    m_DateED->setText(DateToShortText(tk::today()));
    if (m_bound) {
        // Reads types and serving employees afresh on every show; GroupTB is opened through the
        // data module's helper.
        reopen(*m_VacTypes);
        reopen(*m_Serving);
        TDataForm::OpenTable(DataForm->GroupTB());
        // Refills the combo from the reopened type list.
        fillVacTypes();
    }
    tk::Form::showEvent(event);
}

TAddBalanceForm::Scope TAddBalanceForm::scope() const
{
    // Falls back to All if no button is checked.
    for (int i = 0; i < 3; ++i)
        if (m_scopeButtons[i]->isChecked())
            return Scope(i);
    return All;
}

void TAddBalanceForm::setScope(Scope scope)
{
    // Checking a button from code does not emit idClicked, so the panels are updated here
    // directly.
    m_scopeButtons[scope]->setChecked(true);
    RadioGroup1Click();
}

void TAddBalanceForm::RadioGroup1Click()
{
    m_GroupPanel->setVisible(scope() == Group);
    m_EmpPanel->setVisible(scope() == Employee);
}

void TAddBalanceForm::DateBtnClick()
{
    if (DateForm)
        DateForm->SetEditDate(m_DateED, false, QStringLiteral("تاريخ الإضافة"));
}

bool TAddBalanceForm::SaveBalance()
{
    if (!DataForm || !m_bound)
        return false;
    // Checked before any input is read, so a non-administrator sees only this refusal.
    if (!MainForm || !MainForm->IsAdmin()) {
        tk::msg::error(QStringLiteral("لا يمكنك التعديل!!!!!"));
        return false;
    }
    tk::Dataset &balance = DataForm->BalanceTB();
    // BalanceTB is closed while rows are inserted and reopened afterwards. It shows the new rows
    // on success and is open again on failure too.
    balance.close();
    const bool ok = insertBalances();
    TDataForm::OpenTable(balance);
    return ok;
}

bool TAddBalanceForm::insertBalances()
{
    // The same reading as every other number and date box; balance days
    // are a small whole number (a deduction is negative).
    QString refusal;
    // For example, "-5" passes as a deduction, "40000" parses but is out of range, and "abc" fails
    // with the parser's reason or the generic bad-number text.
    const std::optional<qint64> days = tk::parseInteger(m_DaysEd->text(), &refusal);
    if (!days || *days < -32768 || *days > 32767) {
        tk::msg::error(days ? tk::numberOutOfRangeMessage(-32768, 32767)
                            : refusal.isEmpty() ? tk::badNumberMessage() : refusal);
        return false;
    }
    const QDate date = tk::parseDate(m_DateED->text(), &refusal);
    if (!date.isValid()) {
        tk::msg::error(refusal.isEmpty() ? tk::badDateMessage() : refusal);
        return false;
    }
    // Only the reason is checked here; days and date were already parsed.
    if (tk::hasForbiddenCharacter(m_WhyEd->text())) {
        tk::msg::error(tk::badCharacterMessage());
        return false;
    }
    const QVariant type = currentKey(*m_VacTypes, QStringLiteral("VacTID"));
    if (!type.isValid()) {
        tk::msg::error(QStringLiteral("لا يوجد نوع إجازة له رصيد"));
        return false;
    }

    QString sql = kInsert;
    // Days are narrowed to int after the range check, so no value is lost.
    QVariantList params{type, int(*days), m_WhyEd->text(), date};
    switch (scope()) {
    case All:
        sql += kAllServing;
        break;
    case Group: {
        // The group is whichever row is current in the shared GroupTB.
        const QVariant gid = currentKey(DataForm->GroupTB(), QStringLiteral("GID"));
        if (!gid.isValid()) {
            tk::msg::error(QStringLiteral("لا توجد مجموعة مختارة"));
            return false;
        }
        sql += kGroupServing;
        params.append(gid);
        break;
    }
    case Employee: {
        // The employee is the current row of the window's own serving list, which the employee
        // list shows.
        const QVariant id = currentKey(*m_Serving, QStringLiteral("ID"));
        if (!id.isValid()) {
            tk::msg::error(QStringLiteral("لا يوجد موظف مختار"));
            return false;
        }
        sql += kOneServing;
        params.append(id);
        break;
    }
    }
    // One statement writes a row for every matching employee. For example, All with 120 serving
    // employees adds 120 balance rows.
    if (DataForm->DoSql(sql, params))
        return true;
    tk::msg::error(QStringLiteral("تعذر تخزين الرصيد"));
    return false;
}

void TAddBalanceForm::SaveBtnClick()
{
    // A refused or failed save leaves the window open with its inputs as typed.
    if (SaveBalance())
        close();
}

void TAddBalanceForm::CancelBtnClick() { close(); }
