/*
 * Drives the account screens (the users window, the user dialog and the main window's own-account
 * command) against a fresh catalog per test. Each test checks both what the windows show and what
 * the users table holds afterwards. Every test builds its own ShellFixture and calls setUp, which
 * seeds three employees and two accounts, starts the program and can sign someone in. The helpers
 * in the anonymous namespace reach the dialog's controls and datasets by object name through the
 * global usersWindow and userDialog. Stored passwords are read back with raw SQL and checked with
 * verifyPassword, not compared as typed text, because the store keeps a hash string.
 */
#include "ShellFixture.h"

#include "toolkit/ActionList.h"
#include "toolkit/DbControls.h"
#include "toolkit/Failures.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
// The one message the dialog raises for each refused entry in this file: passwords that differ, an
// empty password, an empty or taken user name, and a single filled password box.
const QString kBadEntry = QStringLiteral("خطأ في البيانات المدخلة");

// The accounts the users window lists, and the one the user dialog edits.
tk::Dataset &users() { return *usersWindow->findChild<tk::Dataset *>(QStringLiteral("Users")); }
// The dialog's dataset is separate from the list's, so the state checks below read both to show
// that the dialog's row and the list are each back in Browse.
tk::Dataset &account() { return *userDialog->findChild<tk::Dataset *>(QStringLiteral("Account")); }

QString storedPass(ShellFixture &fx, const QString &name)
{
    // Tests compare this text before and after an edit to prove a password was kept. They also
    // pass it to verifyPassword to prove a new one was set.
    return fx.scalar(QStringLiteral("select Pass from users where UName=?"), {name}).toString();
}

// A control of the user dialog by its name.
template <typename T>
T *part(const char *name)
{
    // Gives null when no child of that type and name exists; callers dereference the result
    // directly.
    return userDialog->findChild<T *>(QString::fromLatin1(name));
}

// Each refused or cancelled store is checked against this count staying at 2, the two accounts
// setUp seeds.
int accountCount(ShellFixture &fx) { return fx.scalar(QStringLiteral("select count(*) from users")).toInt(); }

void typePasswords(const QString &first, const QString &second)
{
    // ed2 and ed3 take the password and its repetition. setText replaces whatever each box held,
    // and an empty QString leaves a box empty, which the one-box mismatch check relies on.
    part<QLineEdit>("ed2")->setText(first);
    part<QLineEdit>("ed3")->setText(second);
}
} // namespace

class tst_Users : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every test once per global data row that testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }

    void addAccount();
    void refusedEntries_data();
    void refusedEntries();
    void accountNeedsAnEmployee();
    void editWithEmptyBoxesKeepsPassword();
    void ownAccountChangesOnlyThePassword();
    void deleteAsksFirst();
    void ordinaryUserCannotManageAccounts();
    void userDialogEndsWithTheSession_data();
    void userDialogEndsWithTheSession();

private:
    // An administrator "ali" (employee 1) and an ordinary user "sara"
    // (employee 2); signed in as `who` unless empty.
    void setUp(ShellFixture &fx, const QString &who);
};

void tst_Users::setUp(ShellFixture &fx, const QString &who)
{
    // A QVERIFY failing here only returns from setUp; the calling test goes on and then fails on
    // its own later checks.
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addEmployee(2, QStringLiteral("سارة")));
    // Employee 3 gets no account here, so it is the one free for a new account in the add tests.
    QVERIFY(fx.addEmployee(3, QStringLiteral("خالد")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    QVERIFY(fx.addUser(2, QStringLiteral("sara"), QStringLiteral("old1"), false));
    // The program is started only after the rows exist, so start-up already sees two accounts
    // including an administrator.
    fx.start();
    if (!who.isEmpty())
        fx.signIn(who, who == QLatin1String("ali") ? QStringLiteral("secret1") : QStringLiteral("old1"));
    // Confirms that start-up and sign-in raised no box before the test's own steps begin.
    QVERIFY(fx.messages().isEmpty());
}

void tst_Users::addAccount()
{
    ShellFixture fx;
    setUp(fx, QStringLiteral("ali"));
    // Runs the users command through the main window's action list, the same path the menu takes.
    mainWindow->ActionList1()->execute(QStringLiteral("UsersAction"));
    QVERIFY(usersWindow->isVisible());
    // The list holds the two seeded accounts, ali and sara.
    QCOMPARE(users().recordCount(), 2);

    // Adding hides the list and shows the dialog in its place.
    usersWindow->addUser();
    QVERIFY(!usersWindow->isVisible());
    QVERIFY(userDialog->isVisible());
    QCOMPARE(userDialog->windowTitle(), QStringLiteral("إضافة مستخدم جديد"));
    // For a new account lb1 is hidden, Panel2 and the admin box are enabled, and both password
    // boxes start empty.
    QVERIFY(!part<QLabel>("lb1")->isVisible());
    QVERIFY(part<QWidget>("Panel2")->isEnabled() && part<tk::DbCheckBox>("IsAdmChk")->isEnabled());
    QVERIFY(part<QLineEdit>("ed2")->text().isEmpty() && part<QLineEdit>("ed3")->text().isEmpty());

    // The employee is set through the dataset rather than the combo; the lookup combo then follows
    // with employee 3's name.
    QVERIFY(account().setValue(QStringLiteral("EID"), 3));
    QCOMPARE(part<tk::DbLookupCombo>("DBLookupComboBox1")->currentText(), QStringLiteral("خالد"));
    QTest::keyClicks(part<tk::DbEdit>("ed1"), QStringLiteral("khaled"));
    // One click turns the admin flag on, which the IsAdm=1 check and IsAdmin after sign-in both
    // depend on.
    part<tk::DbCheckBox>("IsAdmChk")->click();
    typePasswords(QStringLiteral("pw1"), QStringLiteral("pw1"));
    // A successful store closes the dialog and brings the list back with no box raised.
    userDialog->store();

    QVERIFY(fx.messages().isEmpty());
    QVERIFY(!userDialog->isVisible());
    QVERIFY(usersWindow->isVisible());
    QCOMPARE(accountCount(fx), 3);
    QCOMPARE(fx.scalar(QStringLiteral("select IsAdm from users where UName='khaled'")).toInt(), 1);
    const QString stored = storedPass(fx, QStringLiteral("khaled"));
    // The table holds an argon2id hash string, never the typed "pw1".
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(verifyPassword(QStringLiteral("pw1"), stored));

    // The new account signs in.
    mainWindow->LogOut();
    fx.signIn(QStringLiteral("khaled"), QStringLiteral("pw1"));
    QVERIFY(fx.messages().isEmpty());
    QVERIFY(mainWindow->IsAdmin());
}

void tst_Users::refusedEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    // Each row breaks exactly one rule; "user name taken" reuses sara, whom setUp seeds.
    QTest::newRow("passwords differ") << "khaled" << "pw1" << "pw2";
    QTest::newRow("empty password") << "khaled" << "" << "";
    QTest::newRow("empty user name") << "" << "pw1" << "pw1";
    QTest::newRow("user name taken") << "sara" << "pw1" << "pw1";
}

void tst_Users::refusedEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, again);
    ShellFixture fx;
    setUp(fx, QStringLiteral("ali"));
    mainWindow->ActionList1()->execute(QStringLiteral("UsersAction"));
    usersWindow->addUser();
    // Employee 3 is set in every row so that only the row's own fault can refuse the store.
    QVERIFY(account().setValue(QStringLiteral("EID"), 3));
    QTest::keyClicks(part<tk::DbEdit>("ed1"), name);
    typePasswords(password, again);
    userDialog->store();

    // A refused store keeps the dialog open with its row still in Insert, and writes nothing.
    QCOMPARE(fx.messages(), QStringList{kBadEntry});
    QVERIFY(userDialog->isVisible());
    QCOMPARE(account().state(), tk::Dataset::State::Insert);
    QCOMPARE(accountCount(fx), 2);

    // "تجاهل" drops the row and brings the list back.
    userDialog->discard();
    QVERIFY(!userDialog->isVisible());
    QVERIFY(usersWindow->isVisible());
    QCOMPARE(account().state(), tk::Dataset::State::Browse);
    QCOMPARE(users().state(), tk::Dataset::State::Browse);
    QCOMPARE(users().recordCount(), 2);
    QCOMPARE(accountCount(fx), 2);
}

// An account without an employee could never be given one ("تعديل المستخدم"
// shows the employee without changing him): it is not stored.
void tst_Users::accountNeedsAnEmployee()
{
    ShellFixture fx;
    setUp(fx, QStringLiteral("ali"));
    mainWindow->ActionList1()->execute(QStringLiteral("UsersAction"));
    usersWindow->addUser();
    QTest::keyClicks(part<tk::DbEdit>("ed1"), QStringLiteral("khaled"));
    typePasswords(QStringLiteral("pw1"), QStringLiteral("pw1"));
    // EID is left unset, so the refusal comes from the employee check with its own message instead
    // of the bad-entry one.
    userDialog->store();

    QCOMPARE(fx.messages(), QStringList{QStringLiteral("يجب اختيار الموظف قبل التخزين")});
    QVERIFY(userDialog->isVisible());
    QCOMPARE(account().state(), tk::Dataset::State::Insert);
    QCOMPARE(accountCount(fx), 2);

    // Chosen, it is stored.
    QVERIFY(account().setValue(QStringLiteral("EID"), 3));
    userDialog->store();
    QVERIFY(fx.messages().isEmpty());
    QVERIFY(!userDialog->isVisible());
    // The stored row carries employee 3.
    QCOMPARE(fx.scalar(QStringLiteral("select EID from users where UName='khaled'")).toInt(), 3);
}

void tst_Users::editWithEmptyBoxesKeepsPassword()
{
    ShellFixture fx;
    setUp(fx, QStringLiteral("ali"));
    const QString before = storedPass(fx, QStringLiteral("sara"));
    mainWindow->ActionList1()->execute(QStringLiteral("UsersAction"));
    // locate makes sara the current row, so editUser opens the dialog on her account.
    QVERIFY(users().locate(QStringLiteral("UName"), QStringLiteral("sara")));

    usersWindow->editUser();
    QCOMPARE(userDialog->windowTitle(), QStringLiteral("تعديل بيانات مستخدم"));
    QVERIFY(part<QLabel>("lb1")->isVisible());
    // In edit mode lb1 shows and Panel2 is disabled, while the admin box stays enabled for an
    // administrator.
    QVERIFY(!part<QWidget>("Panel2")->isEnabled());
    QVERIFY(part<tk::DbCheckBox>("IsAdmChk")->isEnabled());
    // No stored password is ever shown.
    QVERIFY(part<QLineEdit>("ed2")->text().isEmpty() && part<QLineEdit>("ed3")->text().isEmpty());
    // Turns sara into an administrator with both password boxes empty. The stored hash must then
    // stay exactly the same text.
    part<tk::DbCheckBox>("IsAdmChk")->click();
    userDialog->store();
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(storedPass(fx, QStringLiteral("sara")), before);
    QCOMPARE(fx.scalar(QStringLiteral("select IsAdm from users where UName='sara'")).toInt(), 1);
    // The list comes back on the account stored, with what was stored.
    QVERIFY(usersWindow->isVisible());
    // The list is repositioned on sara and shows the stored IsAdm of 1.
    QCOMPARE(users().asString(QStringLiteral("UName")), QStringLiteral("sara"));
    QCOMPARE(users().asInt(QStringLiteral("IsAdm")), 1);

    // One box filled is a mismatch; both filled change the password.
    usersWindow->editUser();
    // Only the first box is filled, so the store is refused and the dialog stays open for the next
    // attempt.
    typePasswords(QStringLiteral("new1"), QString());
    userDialog->store();
    QCOMPARE(fx.messages(), QStringList{kBadEntry});
    // Both boxes filled with the same text change the hash, and still no account is added.
    typePasswords(QStringLiteral("new1"), QStringLiteral("new1"));
    userDialog->store();
    QVERIFY(fx.messages().isEmpty());
    QVERIFY(verifyPassword(QStringLiteral("new1"), storedPass(fx, QStringLiteral("sara"))));
    QCOMPARE(accountCount(fx), 2);
}

void tst_Users::ownAccountChangesOnlyThePassword()
{
    ShellFixture fx;
    setUp(fx, QStringLiteral("sara"));
    // The N1 action is enabled for an ordinary user; the own-account command is then called
    // directly.
    QVERIFY(mainWindow->action(QStringLiteral("N1"))->isEnabled());

    mainWindow->editOwnAccount();
    QVERIFY(userDialog->isVisible());
    QVERIFY(!usersWindow->isVisible());
    // Both Panel2 and the admin box are disabled, so only the password can change here.
    QVERIFY(!part<QWidget>("Panel2")->isEnabled());
    QVERIFY(!part<tk::DbCheckBox>("IsAdmChk")->isEnabled());
    // The dialog's dataset holds one row, the signed-in account.
    QCOMPARE(account().recordCount(), 1);
    QCOMPARE(account().asString(QStringLiteral("UName")), QStringLiteral("sara"));
    typePasswords(QStringLiteral("mine2"), QStringLiteral("mine2"));
    userDialog->store();

    QVERIFY(fx.messages().isEmpty());
    QVERIFY(!userDialog->isVisible());
    QVERIFY(!usersWindow->isVisible());
    QCOMPARE(account().state(), tk::Dataset::State::Browse);
    // The session accepts the new password, while IsAdm stays 0 because the admin box could not be
    // touched.
    QVERIFY(mainWindow->VerifySignedInPassword(QStringLiteral("mine2")));
    QCOMPARE(fx.scalar(QStringLiteral("select IsAdm from users where UName='sara'")).toInt(), 0);

    // Cancelling changes nothing and leaves the list unfiltered as well.
    const QString before = storedPass(fx, QStringLiteral("sara"));
    mainWindow->editOwnAccount();
    typePasswords(QStringLiteral("x"), QStringLiteral("x"));
    // Discarding closes the dialog without bringing the list back, since the list was never shown
    // in this path.
    userDialog->discard();
    QVERIFY(!usersWindow->isVisible());
    QCOMPARE(account().state(), tk::Dataset::State::Browse);
    QCOMPARE(storedPass(fx, QStringLiteral("sara")), before);

    // The accounts list was never narrowed to the own account: it lists
    // every account.
    usersWindow->show();
    // Two rows show the list has no own-account filter left on it.
    QCOMPARE(users().recordCount(), 2);
}

void tst_Users::deleteAsksFirst()
{
    ShellFixture fx;
    setUp(fx, QStringLiteral("ali"));
    mainWindow->ActionList1()->execute(QStringLiteral("UsersAction"));
    QVERIFY(users().locate(QStringLiteral("UName"), QStringLiteral("sara")));

    // answerYes sets the fixture's reply to the confirmation box; with No, both accounts remain.
    fx.answerYes = false;
    usersWindow->deleteUser();
    // The confirmation text carries the user name of the current row.
    QCOMPARE(fx.messages(), QStringList{QStringLiteral("هل أنت متأكد من حذف المستخدمsaraـ")});
    QCOMPARE(accountCount(fx), 2);

    fx.answerYes = true;
    usersWindow->deleteUser();
    // With Yes, only ali is left.
    QCOMPARE(accountCount(fx), 1);
    QCOMPARE(fx.scalar(QStringLiteral("select UName from users")).toString(), QStringLiteral("ali"));
}

void tst_Users::ordinaryUserCannotManageAccounts()
{
    ShellFixture fx;
    setUp(fx, QStringLiteral("sara"));
    // The users action is disabled for an ordinary user.
    QVERIFY(!mainWindow->action(QStringLiteral("UsersAction"))->isEnabled());
    // Calling the handler directly bypasses the disabled action, and it still opens nothing.
    mainWindow->UsersActionExecute();
    QVERIFY(!usersWindow->isVisible());

    // The commands check the right themselves, not only through the menu.
    usersWindow->show();
    // ali is made current so that edit and delete would have a target if they ran.
    QVERIFY(users().locate(QStringLiteral("UName"), QStringLiteral("ali")));
    usersWindow->addUser();
    usersWindow->editUser();
    usersWindow->deleteUser();
    QVERIFY(!userDialog->isVisible());
    // No Insert or Edit was begun and no box was raised: each command refuses without a message.
    QCOMPARE(users().state(), tk::Dataset::State::Browse);
    QCOMPARE(accountCount(fx), 2);
    QVERIFY(fx.messages().isEmpty());
}

void tst_Users::userDialogEndsWithTheSession_data()
{
    QTest::addColumn<QString>("opened");
    // edit and add run as ali from the users list; own runs as sara from the main window.
    QTest::newRow("editing an account") << "edit";
    QTest::newRow("adding an account") << "add";
    QTest::newRow("own account") << "own";
}

// A dialog left open at sign-out is closed with its pending row; the next
// user finds nothing of it, and the account store refuses him whatever the
// dialog's controls say.
void tst_Users::userDialogEndsWithTheSession()
{
    QFETCH(QString, opened);
    ShellFixture fx;
    // Only the own-account case signs in as sara; the others need an administrator to open the
    // dialog.
    setUp(fx, opened == QLatin1String("own") ? QStringLiteral("sara") : QStringLiteral("ali"));
    if (opened == QLatin1String("own")) {
        mainWindow->editOwnAccount();
    } else {
        mainWindow->ActionList1()->execute(QStringLiteral("UsersAction"));
        // sara is made current so that edit opens on her account; add ignores the current row.
        QVERIFY(users().locate(QStringLiteral("UName"), QStringLiteral("sara")));
        if (opened == QLatin1String("edit"))
            usersWindow->editUser();
        else
            usersWindow->addUser();
    }
    QVERIFY(userDialog->isVisible());

    // Ctrl+F1 signs out. The dialog and the list must both close, and neither dataset may keep an
    // Insert or Edit.
    QTest::keyClick(mainWindow, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(!userDialog->isVisible());
    QVERIFY(!usersWindow->isVisible());
    QVERIFY(!account().isEditing());
    QVERIFY(!users().isEditing());

    // The next user is ordinary; a store through the dialog's controls (as
    // if it had stayed open) changes no account.
    fx.signIn(QStringLiteral("sara"), QStringLiteral("old1"));
    QVERIFY(fx.messages().isEmpty());
    // Looks up an account's UID by user name for openAccount.
    const auto uid = [&fx](const char *name) {
        return fx.scalar(QStringLiteral("select UID from users where UName=?"), {QString::fromLatin1(name)}).toInt();
    };
    // openAccount is called directly, as stale controls would. Storing ali's account as an
    // ordinary sara fails with the NotPermitted text.
    QVERIFY(userDialog->openAccount(uid("ali"), UserDialog::Mode::Edit));
    QVERIFY(account().setValue(QStringLiteral("IsAdm"), 0));
    typePasswords(QStringLiteral("mine"), QStringLiteral("mine"));
    userDialog->store();
    QCOMPARE(fx.messages(), QStringList{tk::failure::text(tk::failure::Kind::NotPermitted)});
    userDialog->discard();
    // Even sara's own row cannot be raised to administrator.
    QVERIFY(userDialog->openAccount(uid("sara"), UserDialog::Mode::Edit));
    QVERIFY(account().setValue(QStringLiteral("IsAdm"), 1));
    userDialog->store();
    QCOMPARE(fx.messages(), QStringList{tk::failure::text(tk::failure::Kind::NotPermitted)});
    userDialog->discard();
    // Exactly one administrator remains, still ali, and his password still verifies as secret1.
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from users where IsAdm=1")).toInt(), 1);
    QCOMPARE(fx.scalar(QStringLiteral("select IsAdm from users where UName='ali'")).toInt(), 1);
    QVERIFY(verifyPassword(QStringLiteral("secret1"), storedPass(fx, QStringLiteral("ali"))));

    // Nobody signed in: no account can be added either.
    mainWindow->LogOut();
    // With no session at all, openNew still fills a row, but the store adds nothing and the count
    // stays at the seeded 2.
    userDialog->openNew();
    QVERIFY(account().setValue(QStringLiteral("EID"), 3));
    QVERIFY(account().setValue(QStringLiteral("UName"), QStringLiteral("intruder")));
    QVERIFY(account().setValue(QStringLiteral("IsAdm"), 1));
    typePasswords(QStringLiteral("x"), QStringLiteral("x"));
    userDialog->store();
    userDialog->discard();
    QCOMPARE(accountCount(fx), 2);
}

QTEST_MAIN(tst_Users)
#include "tst_users.moc"
