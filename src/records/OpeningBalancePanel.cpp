/*
 * Builds the opening-balance editor. A query of the leave types that keep balances feeds the
 * lookup list and the type name, and a firstbalance table, narrowed to one employee and one type,
 * feeds the days edit. Moving to another type runs showOpeningBalance, which stores a pending
 * edit, makes sure the row exists through rules::ensureOpeningBalance and narrows the table to
 * that row. The m_inStep flag stops the step from re-entering while readTypes reopens the query or
 * while a step is already running, and typeChanged also skips the step while the window is hidden.
 */
#include "records/OpeningBalancePanel.h"

#include "data/DataModule.h"
#include "data/EmployeeRules.h"
#include "data/Session.h"
#include "records/WindowData.h"
#include "rules/Balances.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kBalanceTypes = QStringLiteral(
    "select VacTID, VacName from vactype where HasBalance=1 order by VacTID");

} // namespace

using records::queryOf;
using records::tableOf;

// ---- the opening-balance panel ------------------------------------------------

OpeningBalancePanel::OpeningBalancePanel(DataModule &data, Session &session, QWidget *parent)
    : QWidget(parent), m_data(data), m_session(session)
{
    setObjectName(QStringLiteral("FBPanel"));
    m_types = queryOf(this, data, QStringLiteral("OpeningBalanceTypes"), kBalanceTypes);
    m_opening = tableOf(this, data, QStringLiteral("OpeningBalance"), QStringLiteral("firstbalance"));
    // The table starts on the pair 0, 0 and shows no real balance until showOpeningBalance sets an
    // employee and a type.
    m_opening->setWhere(QStringLiteral("EmpID=? and VacTID=?"), {0, 0});
    data::installOpeningBalanceRules(*m_opening);
    buildWidgets();
    // Every move of the current type comes here, including the moves the query makes when
    // readTypes reopens it.
    connect(m_types, &tk::Dataset::currentChanged, this, &OpeningBalancePanel::typeChanged);
}

OpeningBalancePanel::~OpeningBalancePanel() = default;

void OpeningBalancePanel::readTypes()
{
    // The employee window runs the step once after it has read everything.
    m_inStep = true;
    // Reopening moves the current type, and with m_inStep set typeChanged ignores those moves, so
    // nothing is stored or created during the read.
    m_types->close();
    m_types->open();
    m_inStep = false;
}

void OpeningBalancePanel::showOpeningBalance()
{
    // With no employee getter, or with the type query closed, the value is 0 and the step returns
    // at once. For example, employee 12 with no types read does nothing.
    const qint64 emp = m_employee ? m_employee() : 0;
    const qint64 type = m_types->isOpen() ? m_types->value(QStringLiteral("VacTID")).toLongLong() : 0;
    if (emp == 0 || type == 0)
        return;
    // A pending days value is stored first. If storing fails the edit is dropped, so the narrowing
    // below never runs with the row still in edit.
    if (m_opening->isEditing() && !m_opening->post())
        m_opening->cancel();
    // The editor shows the one row, made first when there is none.
    rules::ensureOpeningBalance(m_data.database(), m_session, emp, type);
    // Narrowing by the pair shows exactly the row that was just made sure of. The table is opened
    // here only the first time.
    m_opening->setWhere(QStringLiteral("EmpID=? and VacTID=?"), {emp, type});
    if (!m_opening->isOpen())
        m_opening->open();
}

void OpeningBalancePanel::buildWidgets()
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
    // The days edit is as wide as six zero digits, plus 16 pixels for its frame.
    m_DBEdit8->setMaximumWidth(m_DBEdit8->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    edit->addWidget(m_VacTypeName);
    edit->addWidget(m_DBEdit8);
    edit->addStretch();
    row->addWidget(m_FBalanceEditPanel);
    box->addLayout(row, 1);

    connect(m_DBLookupListBox1, &tk::DbLookupList::chosen, this, &OpeningBalancePanel::typeChosen);
    m_DBLookupListBox1->setList(m_types, QStringLiteral("VacTID"), QStringLiteral("VacName"));
    m_VacTypeName->bind(m_types, QStringLiteral("VacName"));
    m_DBEdit8->bind(m_opening, QStringLiteral("Days"));
}

void OpeningBalancePanel::setEmployee(std::function<qint64()> employee) { m_employee = std::move(employee); }

void OpeningBalancePanel::showPanels()
{
    show();
    m_FBalanceEditPanel->show();
}

void OpeningBalancePanel::hidePanels()
{
    hide();
    m_FBalanceEditPanel->hide();
}

void OpeningBalancePanel::typeChanged()
{
    // The step is skipped inside readTypes, during a running step, and while the employee window
    // is hidden, so type moves in those cases neither store nor create rows.
    if (m_inStep || !window()->isVisible())
        return;
    m_inStep = true;
    showOpeningBalance();
    m_inStep = false;
}

void OpeningBalancePanel::typeChosen()
{
    // After a type is clicked, its days are selected so that typing replaces the old count.
    m_DBEdit8->setFocus();
    m_DBEdit8->selectAll();
}

