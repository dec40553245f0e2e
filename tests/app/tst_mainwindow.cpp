/*
 * Tests the main window's start-up, sign-in and sign-out, the rights each user gets, the exit
 * question and where other windows open. Each test builds its own ShellFixture, usually connects
 * it and seeds employees and accounts, then calls start() and signIn(). Outcomes are read from
 * mainWindow's panels, menus and actions, from dataModule's session, and from fx.messages(), which
 * collects the messages the program showed. FirstPaint is an event filter that records the
 * window's state at its first paint. init pins today's date so that date labels are predictable,
 * and cleanup clears it again.
 */
#include "ShellFixture.h"

#include "data/DateTexts.h"
#include "toolkit/ActionList.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

namespace {
// The message expected for every refused sign-in, compared as exact text.
const QString kWrong = QStringLiteral("خطأ في اسم المستخدم أو كلمة المرور");
const QString kUser = QStringLiteral("المستخدم الحالي: ");

// Reads visibility from the menu's own action, which is what hides a whole menu in the bar.
bool menuShown(const char *name) { return mainWindow->menu(QString::fromLatin1(name))->menuAction()->isVisible(); }
bool enabled(const char *name) { return mainWindow->action(QString::fromLatin1(name))->isEnabled(); }

// What the main window looks like when it first paints.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool connected = false;
    bool signInShown = false;
    bool commandsShown = false;
    bool otherWindowsMade = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first paint is recorded; later paints leave the flags as they were.
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            connected = dataModule->connected();
            signInShown = mainWindow->UserInPanel()->isVisible();
            commandsShown = menuShown("m1") || mainWindow->ToolBar1()->isEnabled();
            // The window pointers stay null until those windows are made, so any non-null one
            // means it was made before the first paint.
            otherWindowsMade = leaveWindow || queryWindow || employeeWindow;
        }
        // The event passes on unchanged, so the filter never blocks painting.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

namespace {
// The program started with one administrator, "ali", signed in.
void startAsAdministrator(ShellFixture &fx)
{
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    fx.start();
    fx.signIn(QStringLiteral("ali"), QStringLiteral("secret1"));
}
} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    // A fixed today makes the date labels and any date-dependent states the same on every run.
    void init() { tk::setToday(QDate(2024, 3, 11)); }
    // An invalid date clears the override for the tests that follow.
    void cleanup() { tk::setToday(QDate()); }

    void startsAsAutomaticAdministrator_data();
    void startsAsAutomaticAdministrator();
    void startsSignedOutWithAnAdministrator();
    void paintsSignedOutBeforeConnecting();
    void failedConnectionSignsNobodyIn();
    void refusedSignIn_data();
    void refusedSignIn();
    void signInRights_data();
    void signInRights();
    void administratorAccountStopsTheAutomaticSignIn_data();
    void administratorAccountStopsTheAutomaticSignIn();
    void realSignInEndsTheFirstTimeNotice();
    void signInThatCannotAskSaysSo();
    void signOutSuspendsEveryShortcut();
    void exitQuestion();
    void legacyAccountIsRehashedAtSignIn();
    void editEmployee();
    void savedConnectionReconnects();
    void windowsWithoutPlaceOpenOverMainWindow();
    void leaveWindowOpensOnItsSearchBox();
};

void tst_MainWindow::startsAsAutomaticAdministrator_data()
{
    // Neither row has an administrator account, and both must start with the automatic
    // administrator.
    QTest::addColumn<int>("accounts");
    QTest::newRow("no account") << 0;
    QTest::newRow("ordinary users only") << 1;
}

void tst_MainWindow::startsAsAutomaticAdministrator()
{
    QFETCH(int, accounts);
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(7, QStringLiteral("سالم")));
    if (accounts == 1)
        QVERIFY(fx.addUser(7, QStringLiteral("salem"), QStringLiteral("pw"), false));
    fx.start();

    // The automatic administrator shows as "adm".
    QCOMPARE(mainWindow->UNameLb()->text(), kUser + QStringLiteral("adm"));
    QVERIFY(mainWindow->IsAdmin());
    QVERIFY(mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(!mainWindow->UserOutPanel()->isVisible());
    QVERIFY(!mainWindow->UserInPanel()->isVisible());
    QVERIFY(menuShown("m1") && menuShown("AdditionMenu") && menuShown("BackMenu"));
    QVERIFY(mainWindow->menu(QStringLiteral("AdditionMenu"))->menuAction()->isEnabled());
    QVERIFY(enabled("UsersAction"));
    QVERIFY(mainWindow->ToolBar1()->isEnabled());
    // Commands are not suspended, so shortcuts work at once.
    QVERIFY(!mainWindow->ActionList1()->isSuspended());
    // The automatic administrator has no password to confirm a gate with.
    QVERIFY(!mainWindow->VerifySignedInPassword(QString()));
    QVERIFY(!mainWindow->VerifySignedInPassword(QStringLiteral("pw")));
    // Starting this way shows no message.
    QVERIFY(fx.messages().isEmpty());
}

void tst_MainWindow::startsSignedOutWithAnAdministrator()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(7, QStringLiteral("سالم")));
    QVERIFY(fx.addUser(7, QStringLiteral("salem"), QStringLiteral("pw"), true));
    fx.start();

    QVERIFY(!mainWindow->IsAdmin());
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->UserOutPanel()->isVisible());
    QVERIFY(!mainWindow->FirstTimePanel()->isVisible());
    // While signed out, every command menu is hidden; only the help and about items stay visible.
    for (const char *m : {"m1", "m2", "m3", "m5", "AdditionMenu", "BackMenu"})
        QVERIFY2(!menuShown(m), m);
    QVERIFY(!mainWindow->action(QStringLiteral("m4"))->isVisible());
    QVERIFY(mainWindow->action(QStringLiteral("HelpM"))->isVisible());
    QVERIFY(mainWindow->action(QStringLiteral("AboutM"))->isVisible());
    QVERIFY(!mainWindow->ToolBar1()->isEnabled());
    QVERIFY(mainWindow->ActionList1()->isSuspended());

    // The first date label shows the Hijri date, and the second shows the same day in the
    // Gregorian calendar.
    QCOMPARE(mainWindow->DateLB()->text(),
             QStringLiteral("التاريخ: ") + HijriDateText(QDate(2024, 3, 11)) + QStringLiteral(" هـ"));
    QVERIFY(mainWindow->DateLB()->text().contains(QStringLiteral("رمضان/1445")));
    QCOMPARE(mainWindow->DateLB1()->text(), QStringLiteral("الموافق: 2024/03/11 م"));
    // The file's preview line is 0, yet every run starts with the preview on.
    QVERIFY(optionsWindow->preview());
    // The start page takes the file's colour (navy).
    QCOMPARE(mainWindow->startColor(), QColor(0, 0, 128));
}

// The program's start: the window paints signed out before the other
// windows are made and before the catalog is connected and its data
// loaded; the start-up then goes on as before (here: no account, so the
// automatic administrator).
void tst_MainWindow::paintsSignedOutBeforeConnecting()
{
    ShellFixture fx(false);
    // The filter is installed after startProgram returns, so the flags come from a paint in a
    // later turn of the event loop. The start-up must therefore leave connecting and making the
    // other windows until after that paint.
    startProgram();
    FirstPaint probe;
    mainWindow->centralWidget()->installEventFilter(&probe);
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QTRY_VERIFY(probe.painted);
    QVERIFY(!probe.connected);
    QVERIFY(probe.signInShown);
    QVERIFY(!probe.commandsShown);
    QVERIFY(!probe.otherWindowsMade);
    // The start page already wears the options' colour (navy).
    QCOMPARE(mainWindow->startColor(), QColor(0, 0, 128));

    // Waits while the event loop carries the start-up on to its end.
    QTRY_VERIFY(mainWindow->isStarted());
    QVERIFY(leaveWindow && queryWindow && employeeWindow && courseNominationForm);
    QVERIFY(optionsWindow->preview());
    QVERIFY(dataModule->connected());
    // The reference lists are read on connecting; employees wait for
    // their first user.
    QVERIFY(dataModule->MPosTB().isOpen());
    QVERIFY(!dataModule->EmpTB().isOpen());
    QVERIFY(mainWindow->IsAdmin());
    QVERIFY(mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(fx.messages().isEmpty());
}

void tst_MainWindow::failedConnectionSignsNobodyIn()
{
    // For PostgreSQL the options name port 1 on the local machine, a server that cannot be
    // reached; other engines get an empty server.
    ShellFixture fx;
    // Neither the options' server nor the embedded catalog can be reached.
    fx.writeOptions(testdb::engine() == QLatin1String("postgres") ? QStringLiteral("127.0.0.1:1")
                                                                   : QString());
    // /dev/null is a file, so nothing can be created beneath it and the embedded catalog cannot
    // open.
    DataModule::setEmbeddedPath(QStringLiteral("/dev/null/staffrec"));
    fx.start();

    QVERIFY(!mainWindow->IsAdmin());
    QVERIFY(mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->UserOutPanel()->isVisible());
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    QVERIFY(!menuShown("m1"));
    // The user label carries no name when nobody could sign in.
    QCOMPARE(mainWindow->UNameLb()->text(), QStringLiteral("المستخدم الحالي   "));
    // The failed connection is reported by exactly one message.
    QCOMPARE(fx.messages().size(), 1);
}

void tst_MainWindow::refusedSignIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "ali" << "secret2";
    QTest::newRow("unknown user") << "nobody" << "secret1";
    // Names carrying quotes, which would change a query assembled by pasting text, must be refused
    // like any unknown name.
    QTest::newRow("quote that would widen the query") << "a' or '1'='1" << "secret1";
    QTest::newRow("quote that would cut the query") << "ali' --" << "secret1";
    // Passwords are compared with case taken into account.
    QTest::newRow("case of the password") << "ali" << "SECRET1";
    // Empty boxes get the same refusal message.
    QTest::newRow("nothing typed") << "" << "";
}

void tst_MainWindow::refusedSignIn()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    fx.start();

    fx.signIn(name, password);
    QCOMPARE(fx.messages(), QStringList{kWrong});
    QVERIFY(!mainWindow->IsAdmin());
    // No user id is kept after a refusal.
    QCOMPARE(mainWindow->SignedInUid(), 0);
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->UserOutPanel()->isVisible());
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    // The password stays, selected for retyping.
    QCOMPARE(mainWindow->PEdit()->selectedText(), password);
}

void tst_MainWindow::signInRights_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << "ali" << "secret1" << true;
    QTest::newRow("ordinary user") << "sara" << "0123456789" << false;
    // A quote inside a real account name does not stop that user from signing in.
    QTest::newRow("quote in the name") << "o'neil" << "x" << false;
    // Arabic names and passwords sign in too; this account is an administrator.
    QTest::newRow("Arabic password") << "سعيد" << "كلمةسر" << true;
}

void tst_MainWindow::signInRights()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, admin);
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addEmployee(2, QStringLiteral("سارة")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    QVERIFY(fx.addUser(2, QStringLiteral("sara"), QStringLiteral("0123456789"), false));
    QVERIFY(fx.addUser(2, QStringLiteral("o'neil"), QStringLiteral("x"), false));
    // addUser returns the new account's id, so 0 means the account was not added.
    const int uid = fx.addUser(1, QStringLiteral("سعيد"), QStringLiteral("كلمةسر"), true);
    QVERIFY(uid);
    // Commands of later windows, attached so that their rights show.
    for (const char *c : {"EditEmpAction", "RestoreM"})
        QVERIFY(mainWindow->setCommand(QString::fromLatin1(c), [] {}));
    // The commands attached above and this list's edit action are set up before start, so the
    // sign-in sets their enabled state along with the built-in ones.
    tk::ActionList vacList(mainWindow);
    QAction *editVac = vacList.add(QStringLiteral("EditVacAction"), QStringLiteral("تعديل الإجازة F7"));
    mainWindow->setVacActions(&vacList, editVac);
    fx.start();

    // Windows that follow the session hear of the sign-in once the session
    // holds the new user.
    int heard = 0;
    // Connected before signing in. The handler checks the session while the signal is being
    // emitted, so the session must already hold the new user by then.
    QObject::connect(mainWindow, &MainWindow::signedIn, mainWindow, [&] {
        ++heard;
        QCOMPARE(dataModule->session().userName(), name);
        QCOMPARE(dataModule->session().isAdmin(), admin);
    });
    fx.signIn(name, password);
    QCOMPARE(heard, 1);
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(mainWindow->IsAdmin(), admin);
    QCOMPARE(mainWindow->SignedInUserName(), name);
    // The user label shows the name of the employee behind the account, not the account name.
    const QString employee = fx.scalar(QStringLiteral("select EName from employee E, users U "
                                                      "where U.EID=E.ID and U.UName=?"), {name}).toString();
    QCOMPARE(mainWindow->UNameLb()->text(), kUser + employee);
    // The letters print the session's line: the same text.
    QCOMPARE(dataModule->session().userLine(), mainWindow->UNameLb()->text());
    QVERIFY(!mainWindow->UserInPanel()->isVisible());
    QVERIFY(mainWindow->UserOutPanel()->isVisible());
    QVERIFY(mainWindow->PEdit()->text().isEmpty());
    QVERIFY(menuShown("m1") && menuShown("m2") && menuShown("AdditionMenu"));
    QVERIFY(mainWindow->ToolBar1()->isEnabled());
    QVERIFY(!mainWindow->ActionList1()->isSuspended() && !vacList.isSuspended());

    // The administrator-only commands follow the account's right.
    QCOMPARE(enabled("UsersAction"), admin);
    QCOMPARE(enabled("EditEmpAction"), admin);
    QCOMPARE(enabled("RestoreM"), admin);
    QCOMPARE(editVac->isEnabled(), admin);
    QCOMPARE(mainWindow->menu(QStringLiteral("AdditionMenu"))->menuAction()->isEnabled(), admin);
    // These stay enabled for every signed-in user.
    QVERIFY(enabled("OptAction") && enabled("ExitUser") && enabled("N1"));

    QVERIFY(mainWindow->VerifySignedInPassword(password));
    // Any other text, here the password with one letter added, is refused.
    QVERIFY(!mainWindow->VerifySignedInPassword(password + QLatin1Char('x')));
}

void tst_MainWindow::administratorAccountStopsTheAutomaticSignIn_data()
{
    QTest::addColumn<QString>("change");
    // Both changes leave the administrator account without a matching employee row.
    QTest::newRow("his number corrected") << "update employee set ID=101 where ID=1";
    QTest::newRow("his employee row deleted") << "delete from employee where ID=1";
}

// The catalog has an administrator account, whatever became of the
// employee behind it: nobody is signed in by himself, and the administrator
// can still sign in.
void tst_MainWindow::administratorAccountStopsTheAutomaticSignIn()
{
    QFETCH(QString, change);
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    QVERIFY(fx.exec(change));
    fx.start();

    QVERIFY(!mainWindow->IsAdmin());
    QVERIFY(!dataModule->session().signedIn());
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    QVERIFY(fx.messages().isEmpty());

    fx.signIn(QStringLiteral("ali"), QStringLiteral("secret1"));
    QVERIFY(fx.messages().isEmpty());
    QVERIFY(mainWindow->IsAdmin());
    QVERIFY(dataModule->session().isAdmin());
    QVERIFY(!dataModule->session().automatic());
    // With no employee row behind it, the label shows the account name instead.
    QCOMPARE(mainWindow->UNameLb()->text(), kUser + QStringLiteral("ali"));
}

void tst_MainWindow::realSignInEndsTheFirstTimeNotice()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    fx.start();
    QVERIFY(mainWindow->FirstTimePanel()->isVisible());
    // There is no account yet, so the program signed in the automatic administrator.
    QVERIFY(dataModule->session().automatic());

    // The automatic administrator makes the first account, then signs out.
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    // Ctrl+F1 signs out.
    QTest::keyClick(mainWindow, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(!dataModule->session().signedIn());
    // The sign-in boxes alone, without the first-time notice under them.
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->FirstTimePanel()->isVisible());
    fx.signIn(QStringLiteral("ali"), QStringLiteral("secret1"));

    QVERIFY(fx.messages().isEmpty());
    QVERIFY(!mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(mainWindow->UserOutPanel()->isVisible());
    QVERIFY(mainWindow->findChild<QWidget *>(QStringLiteral("SignOutBtn"))->isVisible());
    QCOMPARE(mainWindow->UNameLb()->text(), kUser + QStringLiteral("علي"));
    QVERIFY(dataModule->session().isAdmin());
    QVERIFY(!dataModule->session().automatic());
}

void tst_MainWindow::signInThatCannotAskSaysSo()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    fx.start();
    // Closing the database after start leaves the sign-in unable to query the accounts.
    dataModule->CloseDB();

    fx.signIn(QStringLiteral("ali"), QStringLiteral("secret1"));
    const QStringList said = fx.messages();
    QCOMPARE(said.size(), 1);
    // The message must tell of the database rather than claim a wrong name or password.
    QVERIFY(said.first() != kWrong);
    QVERIFY(said.first().contains(QStringLiteral("قاعدة البيانات")));
    QVERIFY(!mainWindow->IsAdmin());
    QVERIFY(mainWindow->UserInPanel()->isVisible());
}

void tst_MainWindow::signOutSuspendsEveryShortcut()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    QStringList ran;
    const char *commands[] = {"VacAction", "AddVacAction", "BAckVac", "BackNotIn", "ViewNotInAction",
                              "DoraAction", "EmployeeAction", "NewEmpAction"};
    // Each handler appends its command's name to ran, so the order of ran shows which key reached
    // which command.
    for (const char *c : commands)
        QVERIFY(mainWindow->setCommand(QString::fromLatin1(c), [&ran, c] { ran << QString::fromLatin1(c); }));
    // A window of its own with its list, as the leave window has.
    QWidget leave;
    tk::ActionList vacList(&leave);
    // The leave window's own list binds F5 too, so F5 on that window must go to its list rather
    // than to the main window's command.
    vacList.add(QStringLiteral("ApproveAction"), QStringLiteral("اعتماد"), QKeySequence(Qt::Key_F5),
                [&ran] { ran << QStringLiteral("leave F5"); });
    mainWindow->setVacActions(&vacList, nullptr);
    fx.start();
    // In this order the keys reach VacAction, BAckVac, BackNotIn, ViewNotInAction, DoraAction,
    // AddVacAction, EmployeeAction and NewEmpAction; F7 is not pressed.
    const QList<Qt::Key> keys{Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6,
                              Qt::Key_F8, Qt::Key_F9, Qt::Key_F10};

    fx.signIn(QStringLiteral("ali"), QStringLiteral("secret1"));
    for (Qt::Key k : keys)
        QTest::keyClick(mainWindow, k);
    QTest::keyClick(&leave, Qt::Key_F5);
    QCOMPARE(ran, (QStringList{"VacAction", "BAckVac", "BackNotIn", "ViewNotInAction", "DoraAction",
                               "AddVacAction", "EmployeeAction", "NewEmpAction", "leave F5"}));

    ran.clear();
    QTest::keyClick(mainWindow, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->IsAdmin());
    // Signing out empties both sign-in boxes.
    QVERIFY(mainWindow->UEdit()->text().isEmpty());
    QVERIFY(mainWindow->PEdit()->text().isEmpty());
    for (Qt::Key k : keys)
        QTest::keyClick(mainWindow, k);
    QTest::keyClick(&leave, Qt::Key_F5);
    // Triggering each action directly also runs nothing, so suspension stops the commands
    // themselves and not just their keys.
    for (QAction *a : mainWindow->ActionList1()->actions())
        a->trigger();
    QVERIFY2(ran.isEmpty(), qPrintable(ran.join(QLatin1Char(','))));
}

void tst_MainWindow::exitQuestion()
{
    ShellFixture fx;
    startAsAdministrator(fx);
    // The options file is removed so that its return shows the program wrote it on exit.
    QVERIFY(QFile::remove(fx.optionsPath()));
    QSignalSpy ending(mainWindow, &MainWindow::programEnding);

    // Answering no keeps everything as it was: the window stays open, the user stays signed in, no
    // options file is written, the connection stays open and no ending signal is sent.
    fx.answerYes = false;
    QVERIFY(!mainWindow->close());
    QCOMPARE(fx.messages(), QStringList{QStringLiteral("هل أنت متأكد أنك تريد الخروج من البرنامج؟ـ")});
    QVERIFY(mainWindow->isVisible());
    QVERIFY(mainWindow->IsAdmin());
    QVERIFY(mainWindow->UserOutPanel()->isVisible());
    QVERIFY(!QFile::exists(fx.optionsPath()));
    QVERIFY(dataModule->connected());
    QCOMPARE(ending.count(), 0);

    // Answering yes writes the options, disconnects, signs out and emits programEnding once.
    fx.answerYes = true;
    QVERIFY(mainWindow->close());
    QVERIFY(QFile::exists(fx.optionsPath()));
    QVERIFY(!dataModule->connected());
    QVERIFY(!mainWindow->IsAdmin());
    QCOMPARE(ending.count(), 1);
}

void tst_MainWindow::legacyAccountIsRehashedAtSignIn()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("boss"), QStringLiteral("boss1"), true));
    // An account stored with the legacy encoding rather than created through addUser.
    const int uid = fx.addAccount(1, QStringLiteral("old"), legacyEncode(QStringLiteral("pw12")), false);
    QVERIFY(uid);
    auto stored = [&] { return fx.scalar(QStringLiteral("select Pass from users where UID=?"), {uid}).toString(); };
    fx.start();

    fx.signIn(QStringLiteral("old"), QStringLiteral("pw13"));
    QCOMPARE(fx.messages(), QStringList{kWrong});
    // A refused attempt leaves the legacy value in place, at the same length.
    QCOMPARE(stored().size(), 101);

    fx.signIn(QStringLiteral("old"), QStringLiteral("pw12"));
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(mainWindow->SignedInUid(), uid);
    // The first successful sign-in rewrites the stored value as an Argon2id hash, and the same
    // password still verifies afterwards.
    QVERIFY(stored().startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(mainWindow->VerifySignedInPassword(QStringLiteral("pw12")));

    mainWindow->LogOut();
    // After signing out, both the refusal and the acceptance now run against the new hash.
    fx.signIn(QStringLiteral("old"), QStringLiteral("pw13"));
    QCOMPARE(fx.messages(), QStringList{kWrong});
    fx.signIn(QStringLiteral("old"), QStringLiteral("pw12"));
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(mainWindow->SignedInUid(), uid);
}

void tst_MainWindow::editEmployee()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addEmployee(2, QStringLiteral("سارة")));
    fx.start();
    // The program hands the employee window's editor over: it shows him in
    // edit mode on its own dataset.
    tk::Dataset &emp = *employeeWindow->findChild<tk::Dataset *>(QStringLiteral("Employee"));

    mainWindow->EditEmployee(2);
    // Only the requested employee is loaded.
    QCOMPARE(emp.recordCount(), 1);
    QCOMPARE(emp.asString(QStringLiteral("EName")), QStringLiteral("سارة"));
    QCOMPARE(emp.state(), tk::Dataset::State::Edit);
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::EditMode));
    QVERIFY(employeeWindow->isVisible());
    // Cancelled so that the next call starts from browse state.
    emp.cancel();

    // A number that names nobody opens no new row.
    mainWindow->EditEmployee(99);
    // The unknown number leaves the dataset in browse state, and the table still holds two rows.
    QCOMPARE(emp.state(), tk::Dataset::State::Browse);
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from employee")).toInt(), 2);
}

// "Save Changes" in the options signs out and opens the data module again on
// the settings saved.
void tst_MainWindow::savedConnectionReconnects()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    fx.start();
    dataModule->CloseDB();
    QVERIFY(!dataModule->connected());
    // The options must be unlocked before Save will act.
    optionsWindow->findChild<QPushButton *>(QStringLiteral("UnlockBtn"))->click();
    optionsWindow->findChild<QPushButton *>(QStringLiteral("SaveBtn"))->click();
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    // Saving reconnects even though the database was closed, and the user stays signed out.
    QVERIFY(dataModule->connected());
}

void tst_MainWindow::windowsWithoutPlaceOpenOverMainWindow()
{
    ShellFixture fx;
    // The main window is placed before start, so each placement is measured against a known
    // centre.
    mainWindow->setGeometry(QRect(140, 100, 620, 560));
    startAsAdministrator(fx);
    const QPoint centre = mainWindow->frameGeometry().center();

    struct Opened {
        const char *command;
        QWidget *window;
    };
    for (const Opened &o : {Opened{"Balance", balanceWindow}, Opened{"OptM", optionsWindow}, Opened{"m4", queryWindow},
                            Opened{"HelpM", helpWindow}}) {
        QAction *item = mainWindow->action(QString::fromLatin1(o.command));
        QVERIFY2(item, o.command);
        item->trigger();
        QVERIFY2(o.window->isVisible(), o.command);
        // Centred over the main window, within the screen (a window wider or
        // taller than the screen fills that side of it).
        const QRect shown = o.window->frameGeometry();
        const QRect screen = o.window->screen()->availableGeometry();
        // Four pixels of slack on each side allow for the window frame.
        QVERIFY2(screen.adjusted(-4, -4, 4, 4).contains(shown), o.command);   // a frame's width aside
        // A window as wide or as tall as the screen cannot be centred along that side, so centring
        // is checked only where the window fits.
        const bool fitsAcross = shown.width() < screen.width(), fitsDown = shown.height() < screen.height();
        // Centres may differ by up to two pixels along each axis.
        QVERIFY2(!fitsAcross || qAbs(shown.center().x() - centre.x()) <= 2, qPrintable(QStringLiteral("%1 at x %2").arg(o.command).arg(shown.center().x())));
        QVERIFY2(!fitsDown || qAbs(shown.center().y() - centre.y()) <= 2, qPrintable(QStringLiteral("%1 at y %2").arg(o.command).arg(shown.center().y())));
        // The window is never smaller than its size hint.
        QVERIFY2(o.window->width() >= o.window->sizeHint().width() && o.window->height() >= o.window->sizeHint().height(),
                 o.command);
        // Hidden so that the next window opens over the main window alone.
        o.window->hide();
    }
    // The add-balance window from the balances window, over the main window too.
    balanceWindow->show();
    balanceWindow->addBalance();
    QVERIFY(addBalanceWindow->isVisible());
    // The add-balance window, opened from another window, still centres on the main window, within
    // four pixels in all.
    QVERIFY((addBalanceWindow->frameGeometry().center() - centre).manhattanLength() <= 4);
}

void tst_MainWindow::leaveWindowOpensOnItsSearchBox()
{
    ShellFixture fx;
    startAsAdministrator(fx);
    for (int round = 0; round < 2; ++round) {     // the first showing and a later one
        // F2 opens the leave window.
        QTest::keyClick(mainWindow, Qt::Key_F2);
        QVERIFY(leaveWindow->isVisible());
        // The search box has focus on each showing.
        QCOMPARE(leaveWindow->focusWidget(), leaveWindow->Edit1());
        leaveWindow->Edit1()->setFocus();     // as it is once the window is active
        // Typed keys go to the focused widget, so the digit must land in the search box.
        QTest::keyClicks(leaveWindow->focusWidget(), "1");
        QCOMPARE(leaveWindow->Edit1()->text(), QStringLiteral("1"));
        leaveWindow->Edit1()->clear();
        // Focus is moved off the search box before closing, so the second round checks that
        // showing the window puts focus back on it.
        leaveWindow->closeButton()->setFocus();
        leaveWindow->close();
    }
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
