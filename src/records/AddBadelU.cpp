/*
 * Builds the substitute dialog as a tool window kept on top of other windows. Three lookup combos
 * all write BadelTB's EmployeeID while listing BodalaSQL's ID, Ename and RangeName. Two date edits
 * with picker buttons write FromD and ToD. Binding waits for the data module and happens once.
 * Saving posts an inserted row only when it names an employee, then reloads BadelSQL and closes.
 * Every close cancels a row still in insert state, so Esc, the cancel button and the window frame
 * all discard it.
 */
#include "records/AddBadelU.h"

#include "data/DataU.h"
#include "data/DateU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TAddBadelForm *AddBadelForm = nullptr;

namespace {

// Shown when the inserted row has no EmployeeID.
const QString kChooseSubstitute = QStringLiteral("اختر الموظف البديل");

} // namespace

TAddBadelForm::TAddBadelForm(QWidget *parent)
    : tk::Form(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AddBadelForm"));
    setWindowTitle(QStringLiteral("إضافة بديل"));
    setEnterMovesFocus(true);
    buildWidgets();
    bindData();
}

void TAddBadelForm::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Each lookup sizes itself to its contents and keeps room for at least six characters. The
    // name combo later widens this to 22.
    auto lookup = [this](const char *name) {
        auto *combo = new tk::DbLookupCombo(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(6);
        return combo;
    };
    m_IdCombo = lookup("IdCombo");
    m_NameCombo = lookup("NameCombo");
    m_NameCombo->setMinimumContentsLength(22);
    m_RankCombo = lookup("RankCombo");
    // The rank only shows the chosen substitute's rank. It takes no typing and no focus.
    m_RankCombo->setReadOnly(true);
    m_RankCombo->setFocusPolicy(Qt::NoFocus);

    grid->addWidget(new QLabel(QStringLiteral("الموظف البديل"), this), 0, 0, 1, 3);
    const QStringList headings{QStringLiteral("الرقم"), QStringLiteral("الاسم"), QStringLiteral("الرتبة")};
    const QList<QWidget *> controls{m_IdCombo, m_NameCombo, m_RankCombo};
    for (int c = 0; c < controls.size(); ++c) {
        grid->addWidget(new QLabel(headings.at(c), this), 1, c);
        grid->addWidget(controls.at(c), 2, c);
    }
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    // Fills both out-pointers: a date edit sized for eleven digit widths plus 16 pixels, and a
    // picker button that takes no focus.
    auto dateLine = [this](const char *editName, const char *buttonName, tk::DbEdit **edit,
                           QToolButton **button) {
        *edit = new tk::DbEdit(this);
        (*edit)->setObjectName(QString::fromLatin1(editName));
        (*edit)->setFixedWidth((*edit)->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11 + 16);
        *button = new QToolButton(this);
        (*button)->setObjectName(QString::fromLatin1(buttonName));
        (*button)->setText(QStringLiteral("..."));
        (*button)->setFocusPolicy(Qt::NoFocus);
    };
    dateLine("FromDEd", "FromDBtn", &m_FromDEd, &m_FromDBtn);
    dateLine("ToDEd", "ToDBtn", &m_ToDEd, &m_ToDBtn);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("من تاريخ"), this));
    period->addWidget(m_FromDEd);
    period->addWidget(m_FromDBtn);
    period->addSpacing(16);
    period->addWidget(new QLabel(QStringLiteral("إلى"), this));
    period->addWidget(m_ToDEd);
    period->addWidget(m_ToDBtn);
    period->addStretch();
    root->addLayout(period);

    auto *buttons = new QHBoxLayout;
    m_SaveBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("تخزين"), this);
    m_SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    m_CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("تجاهل"),
                                  this);
    m_CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(m_SaveBtn);
    buttons->addWidget(m_CancelBtn);
    buttons->addStretch();
    root->addLayout(buttons);

    m_actions = new tk::ActionList(this, QStringLiteral("AddBadelActions"));
    // Esc reaches the same cancel path as the button, through the action list.
    m_actions->add(QStringLiteral("CancelAction"), m_CancelBtn->text(), QKeySequence(Qt::Key_Escape),
                   [this] { CancelBtnClick(); });
    connect(m_SaveBtn, &QPushButton::clicked, this, &TAddBadelForm::SaveBtnClick);
    connect(m_CancelBtn, &QPushButton::clicked, this, &TAddBadelForm::CancelBtnClick);
    connect(m_FromDBtn, &QToolButton::clicked, this, &TAddBadelForm::FromDBtnClick);
    connect(m_ToDBtn, &QToolButton::clicked, this, &TAddBadelForm::ToDBtnClick);
}

void TAddBadelForm::bindData()
{
    // Guards against binding twice and against binding before the data module exists.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset *substitute = &DataForm->BadelTB();
    tk::Dataset *candidates = &DataForm->BodalaSQL();
    const QString id = QStringLiteral("ID");
    // All three combos write the same EmployeeID and look it up by ID among the candidates. They
    // differ only in the column each one shows.
    const QList<QPair<tk::DbLookupCombo *, QString>> lookups{
        {m_IdCombo, id}, {m_NameCombo, QStringLiteral("Ename")}, {m_RankCombo, QStringLiteral("RangeName")}};
    for (const auto &[combo, shown] : lookups) {
        combo->bind(substitute, QStringLiteral("EmployeeID"));
        combo->setList(candidates, id, {shown});
    }
    m_FromDEd->bind(substitute, QStringLiteral("FromD"));
    m_ToDEd->bind(substitute, QStringLiteral("ToD"));
}

void TAddBadelForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore from minimised. They
    // leave size, position and focus as the user had them.
    if (event->spontaneous())
        return;
    bindData();
    adjustSize();
    // Centres the dialog on the primary screen's available area. For example, with a 1920×1040
    // area and a 400×200 dialog, the two centres are (959,519) and (199,99), so the top-left lands
    // at (760,420).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_IdCombo->setFocus();
}

void TAddBadelForm::SaveBtnClick()
{
    if (!DataForm)
        return;
    tk::Dataset &substitute = DataForm->BadelTB();
    // The date edits push their text into the row first, so text typed but not yet committed is
    // included in the post.
    m_FromDEd->updateRecord();
    m_ToDEd->updateRecord();
    // Outside insert state nothing is posted, yet the list still reloads and the dialog closes.
    if (substitute.state() == tk::Dataset::State::Insert) {
        // A row naming no one would cover no day and show in no list.
        if (substitute.isNull(QStringLiteral("EmployeeID"))) {
            tk::msg::error(kChooseSubstitute);
            return;
        }
        if (!substitute.post()) {
            tk::msg::error(substitute.lastError());
            return;
        }
    }
    // Closing and reopening BadelSQL makes it read the row that was just posted.
    tk::Dataset &list = DataForm->BadelSQL();
    list.close();
    list.open();
    close();
}

void TAddBadelForm::CancelBtnClick()
{
    // Any open drop-down of the name combo is closed before the dialog goes.
    m_NameCombo->hidePopup();
    close();
}

void TAddBadelForm::closeEvent(QCloseEvent *event)
{
    // This runs on every close, including after a successful save. A posted row is then no longer
    // in insert state, so only unsaved rows are cancelled.
    if (DataForm && DataForm->BadelTB().state() == tk::Dataset::State::Insert)
        DataForm->BadelTB().cancel();
    tk::Form::closeEvent(event);
}

void TAddBadelForm::FromDBtnClick()
{
    // Does nothing when the date dialog does not exist.
    if (DateForm)
        DateForm->SetDbEditDate(m_FromDEd, false, QStringLiteral("البديل من تاريخ"));
}

void TAddBadelForm::ToDBtnClick()
{
    if (DateForm)
        DateForm->SetDbEditDate(m_ToDEd, false, QStringLiteral("البديل حتى تاريخ"));
}
