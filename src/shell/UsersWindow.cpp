/*
 * Lists user accounts from its own accounts dataset and lets an administrator add, edit or delete
 * them. Adding and editing go through the m_links callbacks: the window hides itself and calls
 * addAccount, or editAccount with the current row's UID, and is shown again when editAccount
 * returns false. showAccount brings the window back with a fresh list and moves to a given
 * account, such as the UID UserDialog::backToList reports. The administrator check comes from the
 * data module's session.
 */
#include "shell/UsersWindow.h"

#include "data/DataModule.h"
#include "shell/Accounts.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>

UsersWindow::UsersWindow(DataModule &data, QWidget *parent)
    : tk::Form(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_data(data)
{
    setObjectName(QStringLiteral("UsersForm"));
    setWindowTitle(QStringLiteral("مستخدمو النظام"));
    m_users = newAccountsDataset(m_data, QStringLiteral("Users"), this);
    buildWidgets();
}

bool UsersWindow::signedInAdmin() const { return m_data.session().isAdmin(); }

void UsersWindow::buildWidgets()
{
    m_titleLabel = new QLabel(QStringLiteral("مستخدمو النظام"), this);
    m_titleLabel->setObjectName(QStringLiteral("Label4"));
    QFont headFont = m_titleLabel->font();
    headFont.setBold(true);
    headFont.setPixelSize(16);
    m_titleLabel->setFont(headFont);

    m_grid = new tk::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    m_kindLabel = new QLabel(QStringLiteral("نوع المستخدم"), this);
    m_kindLabel->setObjectName(QStringLiteral("Label5"));
    m_kind = new tk::DbText(this);
    m_kind->setObjectName(QStringLiteral("DBText1"));
    m_kind->setFont(headFont);
    // As wide as the wider of its two words, so that the window keeps its
    // layout whichever account is chosen.
    int kindWidth = 0;
    // The widest string accountKinds returns, measured in the bold 16-pixel heading font.
    for (const QString &kind : accountKinds())
        kindWidth = qMax(kindWidth, QFontMetrics(headFont).horizontalAdvance(kind));
    // With the widest word 60 pixels across and a margin of 0, the minimum width is 64.
    m_kind->setMinimumWidth(kindWidth + 2 * m_kind->margin() + 4);

    m_addUserBtn = new QPushButton(QStringLiteral("إضافة مستخدم"), this);
    m_addUserBtn->setObjectName(QStringLiteral("AddUserBtn"));
    m_editBtn = new QPushButton(QStringLiteral("تعديل المستخدم"), this);
    m_editBtn->setObjectName(QStringLiteral("EditBtn"));
    m_deleteUserBtn = new QPushButton(QStringLiteral("حذف مستخدم"), this);
    m_deleteUserBtn->setObjectName(QStringLiteral("DeleteUserBtn"));
    connect(m_addUserBtn, &QPushButton::clicked, this, &UsersWindow::addUser);
    connect(m_editBtn, &QPushButton::clicked, this, &UsersWindow::editUser);
    connect(m_deleteUserBtn, &QPushButton::clicked, this, &UsersWindow::deleteUser);

    m_grid->setDataset(m_users);
    m_grid->setColumns({QStringLiteral("UName")});
    m_kind->bind(m_users, QStringLiteral("IsAdm"));

    // Right to left: the account's kind and the commands, then the list at
    // the left.
    auto *side = new QVBoxLayout;
    side->addSpacing(m_titleLabel->sizeHint().height());
    side->addWidget(m_kindLabel);
    side->addWidget(m_kind);
    side->addSpacing(16);
    side->addWidget(m_addUserBtn);
    side->addWidget(m_editBtn);
    side->addWidget(m_deleteUserBtn);
    side->addStretch(1);
    auto *list = new QVBoxLayout;
    list->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    list->addWidget(m_grid, 1);
    auto *all = new QHBoxLayout(this);
    all->addLayout(side);
    all->addLayout(list, 1);
    resize(460, 340);
}

void UsersWindow::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    if (event->spontaneous())
        return;
    // Reloaded on every show by the program, so changes made in the user dialog appear.
    m_users->isOpen() ? m_users->refresh() : m_users->open();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    m_grid->setFocus();
}

void UsersWindow::showAccount(int uid)
{
    // A visible window gets no new show event, so it is refreshed here; a hidden one is refreshed
    // by showEvent when shown.
    if (isVisible())
        m_users->refresh();
    showFront();
    // A UID of 0, as backToList reports after nothing was stored, leaves the current row where it
    // is.
    if (uid > 0)
        m_users->locate(QStringLiteral("UID"), uid);
}

void UsersWindow::addUser()
{
    // A missing callback or non-administrator makes the click do nothing.
    if (!signedInAdmin() || !m_links.addAccount)
        return;
    hide();
    m_links.addAccount();
}

void UsersWindow::editUser()
{
    // An empty list has no account to edit.
    if (!signedInAdmin() || !m_links.editAccount || m_users->isEmpty())
        return;
    hide();
    // When the account cannot be opened the list comes straight back.
    if (!m_links.editAccount(m_users->asInt(QStringLiteral("UID"))))
        showFront();
}

void UsersWindow::deleteUser()
{
    if (!signedInAdmin())
        return;
    // Nothing happens for an empty list or an unconfirmed question; only a failed remove shows the
    // dataset's error.
    if (!m_users->isEmpty()
        && tk::msg::confirm(QStringLiteral("هل أنت متأكد من حذف المستخدم")
                            + m_users->asString(QStringLiteral("UName")) + QStringLiteral("ـ"))
        && !m_users->remove())
        tk::msg::error(m_users->lastError());
    // Focus returns to the list whatever the outcome.
    m_grid->setFocus();
}
