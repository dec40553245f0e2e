/*
 * Adds or edits one account row of the shared accounts dataset. Open binds the controls on first
 * use, since the data module may not exist when the dialog is built, then sets the title and what
 * can be edited for the mode and shows the dialog; the caller must already have put the dataset
 * into insert or edit. Saving checks the two password boxes and the name, writes a hash of a typed
 * password into the row and posts it. Every close goes through done, which cancels an unposted
 * change, clears the password boxes and then either drops a filter or brings the users window
 * back.
 */
#include "shell/AddUserU.h"

#include "data/DataU.h"
#include "rules/Passwords.h"
#include "rules/Rows.h"
#include "shell/UsersU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

TAddUserForm *AddUserForm = nullptr;

namespace {
const QString kBadEntry = QStringLiteral("خطأ في البيانات المدخلة");
}

TAddUserForm::TAddUserForm(QWidget *parent)
    : tk::Dialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AddUserForm"));
    buildWidgets();
}

// Both forward to the legacy routines; a password saved from this dialog goes through hashPassword
// in BitBtn3Click instead.
QString TAddUserForm::Encode(const QString &password) { return legacyEncode(password); }
QString TAddUserForm::Decode(const QString &stored) { return legacyDecode(stored); }

void TAddUserForm::buildWidgets()
{
    m_Panel2 = new QWidget(this);
    m_Panel2->setObjectName(QStringLiteral("Panel2"));
    m_Label7 = new QLabel(QStringLiteral("رقم الموظف   أو                 اسم الموظف"), m_Panel2);
    m_Label7->setObjectName(QStringLiteral("Label7"));
    m_DBLookupComboBox3 = new tk::DbLookupCombo(m_Panel2);
    m_DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    m_DBLookupComboBox1 = new tk::DbLookupCombo(m_Panel2);
    m_DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    auto *label1 = new QLabel(QStringLiteral("اسم المستخدم"), m_Panel2);
    label1->setObjectName(QStringLiteral("Label1"));
    m_ed1 = new tk::DbEdit(m_Panel2);
    m_ed1->setObjectName(QStringLiteral("ed1"));
    // The user name typed here is cut at ten characters.
    m_ed1->setMaxLength(10);
    m_lb1 = new QLabel(QStringLiteral("لا يمكن تغيير هذه البيانات"), m_Panel2);
    m_lb1->setObjectName(QStringLiteral("lb1"));
    QPalette warn = m_lb1->palette();
    warn.setColor(QPalette::WindowText, Qt::red);
    m_lb1->setPalette(warn);

    auto *panel = new QGridLayout(m_Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(m_Label7, 0, 0, 1, 2);
    panel->addWidget(m_DBLookupComboBox3, 1, 0);
    panel->addWidget(m_DBLookupComboBox1, 1, 1);
    panel->addWidget(label1, 2, 0);
    panel->addWidget(m_ed1, 2, 1);
    panel->addWidget(m_lb1, 3, 0, 1, 2);
    panel->setColumnStretch(1, 1);
    m_DBLookupComboBox3->setMinimumWidth(90);
    m_DBLookupComboBox1->setMinimumWidth(220);

    auto *label2 = new QLabel(QStringLiteral("كلمة المرور"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("أعد كتابة كلمة المرور"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_ed2 = new QLineEdit(this);
    m_ed2->setObjectName(QStringLiteral("ed2"));
    m_ed3 = new QLineEdit(this);
    m_ed3->setObjectName(QStringLiteral("ed3"));
    // Both boxes are masked and share one length limit, so the retyped password is cut at the same
    // point as the first.
    for (QLineEdit *e : {m_ed2, m_ed3}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(MaxPasswordLength);
    }
    m_IsAdmChk = new tk::DbCheckBox(this);
    m_IsAdmChk->setObjectName(QStringLiteral("IsAdmChk"));
    m_IsAdmChk->setText(QStringLiteral("مدير نظام"));
    m_DBText1 = new tk::DbText(this);
    m_DBText1->setObjectName(QStringLiteral("DBText1"));

    m_BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                QStringLiteral("تخزين"), this);
    m_BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    m_BitBtn4 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral("تجاهل"), this);
    m_BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // Not auto-default, so pressing Return in a box does not set off save or cancel by itself.
    m_BitBtn3->setAutoDefault(false);
    m_BitBtn4->setAutoDefault(false);
    connect(m_BitBtn3, &QPushButton::clicked, this, &TAddUserForm::BitBtn3Click);
    connect(m_BitBtn4, &QPushButton::clicked, this, &TAddUserForm::BitBtn4Click);

    auto *grid = new QGridLayout;
    grid->addWidget(label2, 0, 0);
    grid->addWidget(m_ed2, 0, 1);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(m_ed3, 1, 1);
    grid->addWidget(m_IsAdmChk, 2, 0);
    grid->addWidget(m_DBText1, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_BitBtn3);
    buttons->addWidget(m_BitBtn4);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_Panel2);
    all->addSpacing(8);
    all->addLayout(grid);
    all->addStretch(1);
    all->addLayout(buttons);
}

// The data module is created after this window: the controls are bound when
// the dialog is first opened.
void TAddUserForm::bindData()
{
    // Binds only once; while DataForm does not exist nothing is bound, and the next Open tries
    // again.
    if (m_bound || !DataForm)
        return;
    tk::Dataset &users = DataForm->UserTB();
    tk::Dataset &emp = DataForm->EmpTB();
    // Both lookup combos write the same EID field, one listing employees by ID and the other by
    // name, so the employee can be chosen by number or by name.
    m_DBLookupComboBox3->bind(&users, QStringLiteral("EID"));
    m_DBLookupComboBox3->setList(&emp, QStringLiteral("ID"), {QStringLiteral("ID")});
    m_DBLookupComboBox1->bind(&users, QStringLiteral("EID"));
    m_DBLookupComboBox1->setList(&emp, QStringLiteral("ID"), {QStringLiteral("EName")});
    m_ed1->bind(&users, QStringLiteral("UName"));
    m_IsAdmChk->bind(&users, QStringLiteral("IsAdm"));
    m_DBText1->bind(&users, QStringLiteral("IsAdm"));
    m_bound = true;
}

void TAddUserForm::Open(Mode mode)
{
    bindData();
    m_mode = mode;
    setWindowTitle(mode == Mode::Add ? QStringLiteral("إضافة مستخدم جديد")
                                     : QStringLiteral("تعديل بيانات مستخدم"));
    // In Add everything is open; in Edit and OwnAccount the employee and user name panel is locked
    // and the warning shows; only OwnAccount also locks the administrator box, so an account
    // cannot change its own kind.
    m_lb1->setVisible(mode != Mode::Add);
    m_Panel2->setEnabled(mode == Mode::Add);
    m_IsAdmChk->setEnabled(mode != Mode::OwnAccount);
    setEnabled(true);
    showFront();
}

void TAddUserForm::showEvent(QShowEvent *event)
{
    tk::Dialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from minimised; only a
    // show the program asked for clears the boxes, recentres and sets the focus, so a restore
    // keeps what was typed.
    if (event->spontaneous())
        return;
    m_ed2->clear();
    m_ed3->clear();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Panel2 is enabled only in Add, so adding starts at the employee number and editing at the
    // first password box.
    if (m_Panel2->isEnabled())
        m_DBLookupComboBox3->setFocus();
    else
        m_ed2->setFocus();
}

bool TAddUserForm::nameTaken(const QString &name, int uid) const
{
    // Looks for another row with the same name, leaving out the row being edited by its UID; a new
    // account passes 0.
    const auto found = rules::readRows(DataForm->database(),
                                       QStringLiteral("select UID from users where UName=? and UID<>?"), {name, uid});
    // A failed query counts as the name being free.
    if (!found)
        return false;                    // the unique key still refuses it on post
    return !found->isEmpty();
}

void TAddUserForm::BitBtn3Click()
{
    if (!DataForm)
        return;
    tk::Dataset &users = DataForm->UserTB();
    // Pushes the text still being typed into the record before UName is read, so the checks see
    // what the box shows.
    m_ed1->updateRecord();
    const bool isNew = users.state() == tk::Dataset::State::Insert;
    const QString password = m_ed2->text();
    const QString name = users.asString(QStringLiteral("UName"));
    // An existing account keeps its password when both boxes stay empty.
    bool bad = password != m_ed3->text() || name.trimmed().isEmpty()
        || (isNew && password.isEmpty());
    // The database lookup runs only once the checks above have passed.
    if (!bad)
        bad = nameTaken(name, isNew ? 0 : users.asInt(QStringLiteral("UID")));
    if (bad) {
        tk::msg::error(kBadEntry);
        return;
    }
    if (!password.isEmpty()) {
        const QString hash = hashPassword(password);
        // An empty hash or a refused setValue stops the save before posting, so the row is never
        // stored without the password that was typed.
        if (hash.isEmpty() || !users.setValue(QStringLiteral("Pass"), hash)) {
            tk::msg::error(kBadEntry);
            return;
        }
    }
    // Posts only if the dataset is still editing; on failure the dataset's error is shown and the
    // dialog stays open with both boxes filled.
    if (users.isEditing() && !users.post()) {
        tk::msg::error(users.lastError());
        return;
    }
    m_ed2->clear();
    m_ed3->clear();
    accept();
}

void TAddUserForm::BitBtn4Click()
{
    // The name list's popup is closed first so it does not stay open after the dialog goes.
    m_DBLookupComboBox1->hidePopup();
    reject();
}

void TAddUserForm::Abandon()
{
    if (!isVisible())
        return;
    // The flag tells done not to bring the users window back during a sign-out; it can be reset
    // right after, because reject runs done before returning.
    m_abandoning = true;
    BitBtn4Click();
    m_abandoning = false;
}

void TAddUserForm::done(int result)
{
    // Save, cancel, Abandon and closing the window all end here, so the passwords are cleared and
    // an unposted insert or edit is cancelled before the dialog hides.
    m_ed2->clear();
    m_ed3->clear();
    if (DataForm) {
        tk::Dataset &users = DataForm->UserTB();
        if (users.isEditing())
            users.cancel();
        // A filtered accounts dataset only has its filter dropped; the users window comes back
        // only when the dataset was not filtered and the dialog is not being abandoned.
        if (users.filtered())
            users.setFiltered(false);
        else if (UsersForm && !m_abandoning)
            UsersForm->showFront();
    }
    tk::Dialog::done(result);
}
