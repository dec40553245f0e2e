/*
 * Lists user accounts and lets an administrator add, edit or delete them, through globals shared
 * with other windows. The grid and the kind label show DataForm's UserTB dataset, and that same
 * dataset is what AddUserForm edits: the add and edit handlers put it into insert or edit state,
 * hide this window and open AddUserForm in the matching mode. EditOwnAccount does the same for one
 * account chosen by UID, without the administrator check. Deleting confirms with the account's
 * name and removes the current row.
 */
#include "shell/UsersU.h"

#include "data/DataU.h"
#include "shell/AddUserU.h"
#include "shell/MainU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

// Null until assigned outside this code; other windows reach the users window through it.
TUsersForm *UsersForm = nullptr;

namespace {
// False while there is no main form.
bool signedInAdmin() { return MainForm && MainForm->IsAdmin(); }
} // namespace

TUsersForm::TUsersForm(QWidget *parent)
    : tk::Form(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("UsersForm"));
    setWindowTitle(QStringLiteral("مستخدمو النظام"));
    buildWidgets();
}

void TUsersForm::buildWidgets()
{
    m_Label4 = new QLabel(QStringLiteral("مستخدمو النظام"), this);
    m_Label4->setObjectName(QStringLiteral("Label4"));
    QFont headFont = m_Label4->font();
    headFont.setBold(true);
    headFont.setPixelSize(16);
    m_Label4->setFont(headFont);

    m_DBGrid1 = new tk::DbGrid(this);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_DBGrid1->verticalHeader()->hide();

    m_Label5 = new QLabel(QStringLiteral("نوع المستخدم"), this);
    m_Label5->setObjectName(QStringLiteral("Label5"));
    m_DBText1 = new tk::DbText(this);
    m_DBText1->setObjectName(QStringLiteral("DBText1"));
    m_DBText1->setFont(headFont);

    m_BitBtn1 = new QPushButton(QStringLiteral("إضافة مستخدم"), this);
    m_BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_EditBtn = new QPushButton(QStringLiteral("تعديل المستخدم"), this);
    m_EditBtn->setObjectName(QStringLiteral("EditBtn"));
    m_BitBtn3 = new QPushButton(QStringLiteral("حذف مستخدم"), this);
    m_BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    connect(m_BitBtn1, &QPushButton::clicked, this, &TUsersForm::BitBtn1Click);
    connect(m_EditBtn, &QPushButton::clicked, this, &TUsersForm::EditBtnClick);
    connect(m_BitBtn3, &QPushButton::clicked, this, &TUsersForm::BitBtn3Click);

    // Without DataForm the grid and kind label stay unbound.
    if (DataForm) {
        tk::Dataset &users = DataForm->UserTB();
        users.setHeading(QStringLiteral("UName"), QStringLiteral("اسم المستخدم"));
        m_DBGrid1->setDataset(&users);
        m_DBGrid1->setColumns({QStringLiteral("UName")});
        m_DBText1->bind(&users, QStringLiteral("IsAdm"));
    }

    // Right to left: the account's kind and the commands, then the list at
    // the left.
    auto *side = new QVBoxLayout;
    // Spacing as tall as the title pushes the side column down so that its first line starts level
    // with the grid.
    side->addSpacing(m_Label4->sizeHint().height());
    side->addWidget(m_Label5);
    side->addWidget(m_DBText1);
    side->addSpacing(16);
    side->addWidget(m_BitBtn1);
    side->addWidget(m_EditBtn);
    side->addWidget(m_BitBtn3);
    side->addStretch(1);
    auto *list = new QVBoxLayout;
    list->addWidget(m_Label4, 0, Qt::AlignHCenter);
    list->addWidget(m_DBGrid1, 1);
    auto *all = new QHBoxLayout(this);
    all->addLayout(side);
    all->addLayout(list, 1);
    resize(460, 340);
}

void TUsersForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Only shows by the program re-centre the window and move focus to the list.
    if (event->spontaneous())
        return;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    m_DBGrid1->setFocus();
}

void TUsersForm::BitBtn1Click()
{
    // Non-administrators and missing forms get no message; the click does nothing.
    if (!signedInAdmin() || !DataForm || !AddUserForm)
        return;
    // The new row is started on the shared dataset, which AddUserForm then fills in.
    if (!DataForm->UserTB().insert())
        return;
    // The list window is hidden while the account window is open.
    hide();
    AddUserForm->Open(TAddUserForm::Mode::Add);
}

void TUsersForm::EditBtnClick()
{
    if (!signedInAdmin() || !DataForm || !AddUserForm)
        return;
    tk::Dataset &users = DataForm->UserTB();
    // Editing an empty list would start a new account instead.
    if (users.isEmpty() || !users.edit())
        return;
    hide();
    AddUserForm->Open(TAddUserForm::Mode::Edit);
}

bool TUsersForm::EditOwnAccount(int uid)
{
    if (!DataForm || !AddUserForm || uid <= 0)
        return false;
    tk::Dataset &users = DataForm->UserTB();
    // The filter narrows the shared dataset to the one account; on failure it is removed again, on
    // success it stays while AddUserForm edits that row.
    users.setFilter(QStringLiteral("UID=%1").arg(uid));
    users.setFiltered(true);
    if (users.isEmpty() || !users.edit()) {
        users.setFiltered(false);
        return false;
    }
    hide();
    AddUserForm->Open(TAddUserForm::Mode::OwnAccount);
    return true;
}

void TUsersForm::BitBtn3Click()
{
    if (!signedInAdmin() || !DataForm)
        return;
    tk::Dataset &users = DataForm->UserTB();
    // Nothing happens for an empty list or an unconfirmed question; only a failed remove shows the
    // dataset's error.
    if (!users.isEmpty()
        && tk::msg::confirm(QStringLiteral("هل أنت متأكد من حذف المستخدم")
                            + users.asString(QStringLiteral("UName")) + QStringLiteral("ـ"))
        && !users.remove())
        tk::msg::error(users.lastError());
    // Focus returns to the list whatever the outcome.
    m_DBGrid1->setFocus();
}
