/*
 * Adds a user account or changes one in a tool window that stays on top. It edits its own account
 * dataset holding at most one row and uses a read-only employee dataset as the list for the two
 * lookup boxes. openNew and openAccount prepare those datasets, then present sets the mode's title
 * and enabled parts, and showEvent clears the password boxes and sets focus. store checks the
 * entries, hashes a new password and posts the row; done then cancels any row still pending and,
 * unless the mode is OwnAccount or Abandon is running, emits backToList with the stored account's
 * UID or 0.
 */
#include "shell/UserDialog.h"

#include "data/DataModule.h"
#include "data/TableDataset.h"
#include "rules/Passwords.h"
#include "rules/Rows.h"
#include "shell/Accounts.h"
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

namespace {
// One message serves every kind of bad entry in store; a failed post shows the dataset's own error
// instead.
const QString kBadEntry = QStringLiteral("خطأ في البيانات المدخلة");
}

UserDialog::UserDialog(DataModule &data, QWidget *parent)
    : tk::Dialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_data(data)
{
    setObjectName(QStringLiteral("AddUserForm"));
    m_account = newAccountsDataset(m_data, QStringLiteral("Account"), this);
    m_employees = data::newTableDataset(QStringLiteral("Employees"), m_data.connectionName(),
                                        QStringLiteral("employee"), this);
    // The employees are a list to choose from here.
    m_employees->setReadOnly(true);
    // The widgets are built after both datasets exist, because buildWidgets binds controls to
    // them.
    buildWidgets();
}

QString UserDialog::Encode(const QString &password) { return legacyEncode(password); }
QString UserDialog::Decode(const QString &stored) { return legacyDecode(stored); }

void UserDialog::buildWidgets()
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
    // User names are cut at 10 characters in the box.
    m_ed1->setMaxLength(10);
    // Shown in red only outside Add mode, when the panel above it is disabled.
    m_lb1 = new QLabel(QStringLiteral("لا يمكن تغيير هذه البيانات"), m_Panel2);
    m_lb1->setObjectName(QStringLiteral("lb1"));
    QPalette warn = m_lb1->palette();
    warn.setColor(QPalette::WindowText, Qt::red);
    m_lb1->setPalette(warn);

    auto *panel = new QGridLayout(m_Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(m_Label7, 0, 0, 1, 2);
    // Both lookup boxes write the account's EID field, one listing the employees by ID and the
    // other by EName.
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
    // Both password boxes mask their text and take at most MaxPasswordLength characters; store
    // compares them for equality.
    for (QLineEdit *e : {m_ed2, m_ed3}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(MaxPasswordLength);
    }
    m_IsAdmChk = new tk::DbCheckBox(this);
    m_IsAdmChk->setObjectName(QStringLiteral("IsAdmChk"));
    m_IsAdmChk->setText(QStringLiteral("مدير نظام"));

    m_storeBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("تخزين"), this);
    m_storeBtn->setObjectName(QStringLiteral("StoreBtn"));
    m_discardBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("تجاهل"), this);
    m_discardBtn->setObjectName(QStringLiteral("DiscardBtn"));
    // Neither button becomes the default by taking focus, so Enter in a box does not press store
    // or discard.
    m_storeBtn->setAutoDefault(false);
    m_discardBtn->setAutoDefault(false);
    connect(m_storeBtn, &QPushButton::clicked, this, &UserDialog::store);
    connect(m_discardBtn, &QPushButton::clicked, this, &UserDialog::discard);

    m_DBLookupComboBox3->bind(m_account, QStringLiteral("EID"));
    m_DBLookupComboBox3->setList(m_employees, QStringLiteral("ID"), {QStringLiteral("ID")});
    m_DBLookupComboBox1->bind(m_account, QStringLiteral("EID"));
    m_DBLookupComboBox1->setList(m_employees, QStringLiteral("ID"), {QStringLiteral("EName")});
    m_ed1->bind(m_account, QStringLiteral("UName"));
    m_IsAdmChk->bind(m_account, QStringLiteral("IsAdm"));

    auto *grid = new QGridLayout;
    grid->addWidget(label2, 0, 0);
    grid->addWidget(m_ed2, 0, 1);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(m_ed3, 1, 1);
    grid->addWidget(m_IsAdmChk, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_storeBtn);
    buttons->addWidget(m_discardBtn);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_Panel2);
    all->addSpacing(8);
    all->addLayout(grid);
    all->addStretch(1);
    all->addLayout(buttons);
}

void UserDialog::openNew()
{
    // Any employee may get an account.
    m_employees->setWhere(QString());
    m_employees->isOpen() ? m_employees->refresh() : m_employees->open();
    // The condition matches no row, so the account dataset opens empty and append adds the single
    // new row; if opening or appending fails the dialog is not shown.
    m_account->setWhere(QStringLiteral("1=0"));
    if (!(m_account->isOpen() ? m_account->refresh() : m_account->open()) || !m_account->append())
        return;
    present(Mode::Add);
}

bool UserDialog::openAccount(int uid, Mode mode)
{
    // UIDs below 1 are refused before any query, which also lets nameTaken use 0 for a new
    // account.
    if (uid <= 0)
        return false;
    m_account->setWhere(QStringLiteral("UID=?"), {uid});
    // False when the dataset cannot open, no account has this UID or the row cannot be put into
    // editing.
    if (!(m_account->isOpen() || m_account->open()) || m_account->isEmpty() || !m_account->edit())
        return false;
    // The account's employee is shown, not chosen.
    m_employees->setWhere(QStringLiteral("ID=?"), {m_account->value(QStringLiteral("EID"))});
    if (!m_employees->isOpen())
        m_employees->open();
    present(mode);
    return true;
}

void UserDialog::present(Mode mode)
{
    m_mode = mode;
    // Reset on every showing, so a dialog closed without a successful store reports 0 in
    // backToList.
    m_storedUid = 0;
    setWindowTitle(mode == Mode::Add ? QStringLiteral("إضافة مستخدم جديد")
                                     : QStringLiteral("تعديل بيانات مستخدم"));
    // Add enables the employee and name panel and hides the warning; Edit disables the panel and
    // shows the warning; OwnAccount additionally disables the administrator box, so only the
    // password can change there.
    m_lb1->setVisible(mode != Mode::Add);
    m_Panel2->setEnabled(mode == Mode::Add);
    m_IsAdmChk->setEnabled(mode != Mode::OwnAccount);
    setEnabled(true);
    showFront();
}

void UserDialog::showEvent(QShowEvent *event)
{
    tk::Dialog::showEvent(event);
    // Shows coming from the window system, such as a restore, keep what the boxes hold; only a
    // show by the program resets them.
    if (event->spontaneous())
        return;
    m_ed2->clear();
    m_ed3->clear();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // The panel is enabled only in Add mode, so a new account starts at the employee ID box and an
    // existing one at the password box.
    if (m_Panel2->isEnabled())
        m_DBLookupComboBox3->setFocus();
    else
        m_ed2->setFocus();
}

bool UserDialog::nameTaken(const QString &name, int uid) const
{
    // The account's own UID is excluded, so keeping an existing name is not a clash; a new account
    // passes 0, which no account has.
    const auto rows = rules::readRows(m_data.database(),
                                      QStringLiteral("select UID from users where UName=? and UID<>?"), {name, uid});
    // Unasked, the unique key still refuses it on post.
    return rows && !rows->isEmpty();
}

void UserDialog::store()
{
    tk::Dataset &users = *m_account;
    // Copies the name box into the row first, so UName below is what is typed now.
    m_ed1->updateRecord();
    const bool isNew = users.state() == tk::Dataset::State::Insert;
    const QString password = m_ed2->text();
    const QString name = users.asString(QStringLiteral("UName"));
    // An existing account keeps its password when both boxes stay empty.
    bool bad = password != m_ed3->text() || name.trimmed().isEmpty()
        || (isNew && password.isEmpty());
    // The database is queried only after the local checks pass.
    if (!bad)
        bad = nameTaken(name, isNew ? 0 : users.asInt(QStringLiteral("UID")));
    if (bad) {
        tk::msg::error(kBadEntry);
        return;
    }
    // The row gets hashPassword's result, never the typed text; an empty hash or a refused field
    // stops the store.
    if (!password.isEmpty()) {
        const QString hash = hashPassword(password);
        if (hash.isEmpty() || !users.setValue(QStringLiteral("Pass"), hash)) {
            tk::msg::error(kBadEntry);
            return;
        }
    }
    // On a failed post the dialog stays open with the row still pending, so the user can correct
    // it.
    if (users.isEditing() && !users.post()) {
        tk::msg::error(users.lastError());
        return;
    }
    // Read after the post so that backToList reports the row as stored.
    m_storedUid = users.asInt(QStringLiteral("UID"));
    m_ed2->clear();
    m_ed3->clear();
    // accept leads to done, which sends backToList.
    accept();
}

void UserDialog::discard()
{
    // Closes the name list's popup, if open, before the dialog rejects.
    m_DBLookupComboBox1->hidePopup();
    reject();
}

void UserDialog::Abandon()
{
    // A hidden dialog has nothing pending to drop.
    if (!isVisible())
        return;
    // Set only for the span of discard, so the done it triggers skips backToList.
    m_abandoning = true;
    discard();
    m_abandoning = false;
}

void UserDialog::done(int result)
{
    // Runs on every way of closing, so no typed password remains in the boxes.
    m_ed2->clear();
    m_ed3->clear();
    // After a successful post the dataset is no longer editing, so only an unstored row is
    // cancelled.
    if (m_account->isEditing())
        m_account->cancel();
    tk::Dialog::done(result);
    // Emitted after the dialog has closed; closing on one's own account returns nowhere.
    if (m_mode != Mode::OwnAccount && !m_abandoning)
        emit backToList(m_storedUid);
}
