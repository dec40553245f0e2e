/*
 * Builds an add-balance window that takes its data module and session as constructor references.
 * It has a leave-type combo, a three-way scope choice that reveals a group list or an employee
 * list, and boxes for days, date and reason. All three lists are private queries: leave types with
 * a balance, serving employees and groups. They are created at construction and reopened on every
 * show. Saving checks the session's administrator flag, then validates the inputs. It sends one
 * INSERT…SELECT through the write rules as an insert into balance, after recovering a closed
 * connection. Success emits stored().
 */
#include "records/AddBalanceWindow.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "data/DateDialog.h"
#include "data/Session.h"
#include "records/WindowData.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"
#include "toolkit/WritePath.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The Sunday-leave type earns its days by the calendar, not by orders.
const QString kVacTypes = QStringLiteral(
    "select VacTID, VacName from vactype where HasBalance=1 and EverySun1<>1 order by VacTID");
// Serving means Retire is not 1; the same rule filters the insert below.
const QString kServing = QStringLiteral(
    "select ID, EName from employee where Retire<>1 order by ID");
const QString kGroups = QStringLiteral("select GID, GName from groups order by GID");
// Placeholders take type, days, reason and date in that order. The group and employee clauses each
// add one more placeholder.
const QString kInsert = QStringLiteral(
    "INSERT INTO balance (EmpID,VacKindID,Days,Why,ADate) select E.ID,?,?,?,? from employee E ");
const QString kAllServing = QStringLiteral(" where Retire<>1");
const QString kGroupServing = QStringLiteral(" where Retire<>1 AND GID=?");
const QString kOneServing = QStringLiteral(" where Retire<>1 AND ID=?");

void reopen(tk::Dataset &ds)
{
    ds.close();
    ds.open();
}

// The value of the current row, or an invalid value when there is none.
QVariant currentKey(tk::Dataset &ds, const QString &field)
{
    // A closed or empty list gives an invalid value, so callers refuse instead of writing a null
    // key.
    if (!ds.isOpen() || ds.isEmpty())
        return {};
    const QVariant v = ds.value(field);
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

// Keeps references, so the data module and session must outlive the window.
AddBalanceWindow::AddBalanceWindow(DataModule &data, Session &session, QWidget *parent)
    : tk::Form(parent), m_data(data), m_session(session)
{
    setObjectName(QStringLiteral("AddBalanceForm"));
    setWindowTitle(QStringLiteral("إضافة رصيد"));
    setEnterMovesFocus(true);
    resize(380, 440);
    buildWidgets();
    buildData();
}

void AddBalanceWindow::buildWidgets()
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
    m_scopeButtons[All]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &AddBalanceWindow::showScope);
    form->addRow(m_RadioGroup1);

    m_GroupPanel = scopePanel(this, QStringLiteral("للمجموعة"), QStringLiteral("GroupPanel"),
                              QStringLiteral("GroupList"), &m_GroupList);
    form->addRow(m_GroupPanel);
    m_EmpPanel = scopePanel(this, QStringLiteral("للموظف"), QStringLiteral("EmpPanel"),
                            QStringLiteral("EmpList"), &m_EmpList);
    form->addRow(m_EmpPanel);

    m_DaysEd = new QLineEdit(QStringLiteral("1"), this);
    m_DaysEd->setObjectName(QStringLiteral("DaysEd"));
    // The range of a 16-bit signed number; insertBalances checks the same range again.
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

    connect(m_DateBtn, &QToolButton::clicked, this, &AddBalanceWindow::chooseDate);
    connect(m_SaveBtn, &QPushButton::clicked, this, &AddBalanceWindow::saveAndClose);
    connect(m_CancelBtn, &QPushButton::clicked, this, &AddBalanceWindow::discardAndClose);
}

// The lists are the window's own, read when it shows.
void AddBalanceWindow::buildData()
{
    // Built right away, because the data module is present from construction; no deferred binding
    // is needed.
    m_VacTypes = records::queryOf(this, m_data, QStringLiteral("AddBalanceVacTypes"), kVacTypes);
    m_Serving = records::queryOf(this, m_data, QStringLiteral("AddBalanceServing"), kServing);
    // Groups are a private query too, so the chosen group depends on no shared dataset's current
    // row.
    m_Groups = records::queryOf(this, m_data, QStringLiteral("AddBalanceGroups"), kGroups);
    // The combo is rebuilt whenever the type query reloads or closes and follows its current row.
    // Choosing an item moves that row, which is the type saved.
    connect(m_VacTypes, &tk::Dataset::rowsReset, this, &AddBalanceWindow::fillVacTypes);
    connect(m_VacTypes, &tk::Dataset::closed, this, &AddBalanceWindow::fillVacTypes);
    connect(m_VacTypes, &tk::Dataset::currentChanged, this, &AddBalanceWindow::showCurrentVacType);
    connect(m_VacTypeCombo, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { m_VacTypes->moveTo(row); });
    m_GroupList->setList(m_Groups, QStringLiteral("GID"), QStringLiteral("GName"));
    m_EmpList->setList(m_Serving, QStringLiteral("ID"), QStringLiteral("EName"));
}

// One item per listed type, in the list's order: item i is row i.
void AddBalanceWindow::fillVacTypes()
{
    // For example, three types give items 0 to 2, and recNo 2 selects the third. A closed list
    // leaves the combo empty with index -1.
    m_VacTypeCombo->clear();
    if (m_VacTypes->isOpen())
        for (int r = 0, n = m_VacTypes->recordCount(); r < n; ++r)
            m_VacTypeCombo->addItem(m_VacTypes->value(r, QStringLiteral("VacName")).toString());
    showCurrentVacType();
}

void AddBalanceWindow::showCurrentVacType()
{
    m_VacTypeCombo->setCurrentIndex(m_VacTypes->isOpen() ? m_VacTypes->recNo() : -1);
}

void AddBalanceWindow::showEvent(QShowEvent *event)
{
    m_DateED->setText(DateToShortText(tk::today()));
    // Every show reads all three lists afresh before the combo is refilled.
    for (tk::Dataset *list : {m_VacTypes, m_Serving, m_Groups})
        reopen(*list);
    fillVacTypes();
    tk::Form::showEvent(event);
}

AddBalanceWindow::Scope AddBalanceWindow::scope() const
{
    // Falls back to All if no button is checked.
    for (int i = 0; i < 3; ++i)
        if (m_scopeButtons[i]->isChecked())
            return Scope(i);
    return All;
}

void AddBalanceWindow::setScope(Scope scope)
{
    // Checking a button from code does not emit idClicked, so the panels are updated here
    // directly.
    m_scopeButtons[scope]->setChecked(true);
    showScope();
}

void AddBalanceWindow::showScope()
{
    m_GroupPanel->setVisible(scope() == Group);
    m_EmpPanel->setVisible(scope() == Employee);
}

void AddBalanceWindow::chooseDate()
{
    chooseEditDate(m_DateED, QStringLiteral("تاريخ الإضافة"));
}

bool AddBalanceWindow::saveBalance()
{
    // Only the session's administrator flag is checked, before any input is read.
    if (!m_session.isAdmin()) {
        tk::msg::error(QStringLiteral("لا يمكنك التعديل!!!!!"));
        return false;
    }
    if (!insertBalances())
        return false;
    // Emitted only after the insert succeeded.
    emit stored();
    return true;
}

bool AddBalanceWindow::insertBalances()
{
    // The same reading as every other number and date box; balance days
    // are a small whole number (a deduction is negative).
    QString refusal;
    // For example, "-5" passes as a deduction, "40000" parses but is out of range, and "abc" fails
    // with the parser's reason or the generic text.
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
        // The group is the current row of the window's own group list.
        const QVariant gid = currentKey(*m_Groups, QStringLiteral("GID"));
        if (!gid.isValid()) {
            tk::msg::error(QStringLiteral("لا توجد مجموعة مختارة"));
            return false;
        }
        sql += kGroupServing;
        params.append(gid);
        break;
    }
    case Employee: {
        // The employee is the current row of the window's serving list.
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
    // A closed connection held nothing: the balances are written once it is
    // back. Why a write failed goes to the log.
    if (!m_data.database().isOpen() && !tk::failure::recover(m_data.connectionName())) {
        tk::msg::error(QStringLiteral("تعذر تخزين الرصيد"));
        return false;
    }
    // Through the write path: added balances are the administrators' own.
    tk::Change change;
    change.table = QStringLiteral("balance");
    change.kind = tk::Dataset::Write::Insert;
    QString why;
    // The change names the table and the insert kind for the write rules. A reason they return is
    // shown in place of the generic message.
    if (rules::writeThrough(m_data, change, sql, params, &why))
        return true;
    tk::msg::error(why.isEmpty() ? QStringLiteral("تعذر تخزين الرصيد") : why);
    return false;
}

void AddBalanceWindow::saveAndClose()
{
    // Closes only when saveBalance succeeded, so refused input stays on screen for correction.
    if (saveBalance())
        close();
}

void AddBalanceWindow::discardAndClose() { close(); }
