/*
 * Drives the main window's administration commands (restoring a backup, deleting all data and
 * upgrading the catalog) through a ShellFixture once per database engine row. Each test checks the
 * messages shown, the password prompts answered, the restarts requested and the rows and table
 * shapes left behind. init installs a recording program starter and a dialog responder. The
 * responder answers file dialogs from m_file and password prompts from m_password, so a test sets
 * those members before calling a command; cleanup removes both hooks. startAs builds the shared
 * starting state, and the upgrade tests build an older table shape by hand before starting the
 * shell.
 */
#include "ShellFixture.h"

#include "data/Schema.h"
#include "shell/Administration.h"
#include "shell/LabelControls.h"
#include "shell/PasswordPrompt.h"

#include "app/ShellWindows.h"
#include "data/OptionsWindow.h"
#include "toolkit/Failures.h"
#include "toolkit/FileDialog.h"
#include <QLabel>
#include <QtTest>

namespace {

// Texts the commands show. They are compared verbatim with the fixture's message list, so any
// change to the window's wording has to be made here too.
const QString kNothingDeleted = QStringLiteral("خطأ لم يتم حذف شيء");
const QString kNothingRestored = QStringLiteral("خطأ لم يتم استرجاع شيء");
const QString kNoSuchFile = QStringLiteral("الملف غير موجود. لم يتم استرجاع شيء");
const QString kCopyError = QStringLiteral("خطأ في النسخ");
const QString kRestoreQuestion =
    QStringLiteral("سيتم حذف البيانات الحالية واسترجاع البيانات من الملف. هل أنت متأكد");
// The line break is "\n" followed by "\r", and matching is exact, so the order of those two
// characters matters.
const QString kDeleteQuestion = QStringLiteral(
    "هل أنت متأكد أنك تريد حذف كل البيانات المدخلة إلى قاعدة البيانات\n\rهذا الإجراء خطير جداً !!!!!!!");
// The runs of 17 and 21 spaces are part of the expected text and must match the window's question
// character for character.
const QString kUpgradeQuestion = QStringLiteral("قم بهذه العملية عند استخدام نسخة جديدة من البرنامج\n\r")
                                 + QString(17, QLatin1Char(' ')) + QStringLiteral("سيتم إعادة تشغيل البرنامج\n\r")
                                 + QString(21, QLatin1Char(' ')) + QStringLiteral("هل تريد الاستمرار");

// Who runs the command.
enum class Who { Administrator, OrdinaryUser, FirstTime };

// Every table that deleting all data empties, with a row for each.
const char *const kSeed[] = {
    "insert into departmen (DepName) values ('d')",
    "insert into section (SectionName) values ('s')",
    "insert into branch (BranchName, BSectionID) values ('b', (select max(SectionID) from section))",
    "insert into office (OfficeName) values ('o')",
    "insert into groups (GName) values ('g')",
    "insert into range (RangeName) values ('r')",
    "insert into mpos (ManagerPos) values ('m')",
    "insert into vactype (VacName) values ('v')",
    "insert into vacation (EmployeeID) values (1)",
    "insert into badel (EmployeeID) values (1)",
    "insert into firstbalance (EmpID, VacTID, Days) values (1, 1, 5)",
    "insert into balance (EmpID) values (1)",
    "insert into dora (EmpID) values (1)",
    "insert into notin (EmpID) values (1)",
    "insert into evaluate (EmpID) values (1)",
};
// Tables that must be empty after a successful delete-all and still hold rows after a failed one.
// users and employee are filled by startAs rather than by kSeed.
const char *const kEmptied[] = {"evaluate", "notin", "dora", "balance", "firstbalance",
                                "users", "badel", "vacation", "vactype", "employee", "range",
                                "groups", "office", "branch", "section", "departmen", "mpos"};

} // namespace

// Lets Who be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Who)

class tst_Administration : public QObject {
    Q_OBJECT
private slots:
    // Global data rows make every test in this class run once for each engine row that
    // testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void restoreCommand_data();
    void restoreCommand();
    void restartKeepsTheOptions();
    void backupNeedsASignedInUser();
    void deleteAllGates_data();
    void deleteAllGates();
    void deleteAllTwice();
    void deleteAllIsAllOrNothing();
    void upgradeBringsAnOldCatalogForward_data();
    void upgradeBringsAnOldCatalogForward();
    void upgradeIsAllOrNothing();

private:
    // Employees 1 and 2 with the accounts the row needs, then the first showing.
    void startAs(ShellFixture &fx, Who who);
    // Answers the file dialogs with `m_file` (none when empty) and the
    // password prompt with `m_password` (cancelled when null).
    void answerDialogs();
    // Builds the SQL by concatenating the table name, so only the fixed names used in this file
    // are passed in.
    int count(ShellFixture &fx, const QString &table);
    // Statements without values, as they are (PostgreSQL prepares no DDL).
    bool ddl(const QString &sql);
    // Returns one string per column with its name, type, nullability and default, in column order.
    // Nullability comes from is_nullable on Postgres but from the notnull flag on the other
    // engine, so these strings only compare within one engine. They are used to prove that a
    // second upgrade run leaves each table's shape unchanged.
    QStringList columns(ShellFixture &fx, const QString &table);

    // Path the responder selects in any file dialog; when it is empty, the dialog is rejected.
    QString m_file;
    // A null string cancels the prompt, but an empty non-null string is typed and submitted like
    // any other text.
    QString m_password;
    // Counts every password prompt shown since init, including cancelled and refused ones.
    int m_prompts = 0;
    // Programs the starter was asked to launch; a restart appears here as the application's own
    // file path.
    QStringList m_started;
};

// Runs before every test and every data row, so dialog answers, prompt counts and recorded starts
// never carry over from one row to the next.
void tst_Administration::init()
{
    m_file.clear();
    m_password = QString();
    m_prompts = 0;
    m_started.clear();
    // Stands in for launching a process: the arguments are ignored and only the program path is
    // recorded.
    setProgramStarter([this](const QString &program, const QStringList &) { m_started << program; });
    answerDialogs();
}

// Empty functions remove both hooks, so nothing calls back into this object once the test is over.
void tst_Administration::cleanup()
{
    setProgramStarter({});
    tk::msg::setDialogResponder({});
}

void tst_Administration::answerDialogs()
{
    // Each dialog the shell shows is handed to this lambda, and its int return is used as that
    // dialog's result.
    tk::msg::setDialogResponder([this](QDialog *dialog) {
        if (auto *files = qobject_cast<tk::FileDialog *>(dialog)) {
            if (m_file.isEmpty())
                return int(QDialog::Rejected);
            // Selecting and accepting the file makes the dialog's own result Accepted, and that
            // result is what gets returned.
            files->selectFile(m_file);
            files->accept();
            return files->result();
        }
        // A prompt that already holds text when it opens is refused, so a test's expected messages
        // fail if a gate reuses a filled box.
        if (auto *prompt = qobject_cast<PasswordPromptForm *>(dialog)) {
            // Counted before any check, so cancelled and refused prompts are included in the count
            // the tests compare.
            ++m_prompts;
            // Every gate starts with an empty box.
            if (!prompt->PasswordEdit()->text().isEmpty())
                return int(QDialog::Rejected);
            // An empty non-null password gets past this check and is submitted, which the "no
            // administrator yet" row of deleteAllGates relies on.
            if (m_password.isNull())
                return int(QDialog::Rejected);
            prompt->PasswordEdit()->setText(m_password);
            // Clicking OK leaves the accept-or-refuse decision to the prompt itself, so a wrong
            // password gives whatever result the prompt sets.
            prompt->OKButton()->click();
            return prompt->result();
        }
        // Any other kind of dialog is rejected.
        return int(QDialog::Rejected);
    });
}

// Used at the start of most tests. A failed QVERIFY returns from this helper only, so the calling
// test keeps running after a setup failure, which is then reported.
void tst_Administration::startAs(ShellFixture &fx, Who who)
{
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addEmployee(2, QStringLiteral("سالم")));
    // FirstTime leaves the users table empty, which the tests treat as the state with an automatic
    // administrator.
    if (who != Who::FirstTime) {
        // Account 1 gets administrator rights and account 2 does not.
        QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
        QVERIFY(fx.addUser(2, QStringLiteral("salem"), QStringLiteral("secret2"), false));
    }
    fx.start();
    if (who == Who::Administrator)
        fx.signIn(QStringLiteral("ali"), QStringLiteral("secret1"));
    if (who == Who::OrdinaryUser)
        fx.signIn(QStringLiteral("salem"), QStringLiteral("secret2"));
    // A first-time start must report administrator rights even though nobody signs in.
    QCOMPARE(mainWindow->IsAdmin(), who != Who::OrdinaryUser);
    // Takes away the start-up and sign-in messages, so each test compares only the messages of its
    // own command.
    fx.messages();
}

bool tst_Administration::ddl(const QString &sql)
{
    QSqlQuery q(dataModule->database());
    if (q.exec(sql))
        return true;
    // Logs both the statement and the driver's error, so a failed setup step shows which statement
    // failed and why.
    qWarning() << sql << q.lastError().text();
    return false;
}

int tst_Administration::count(ShellFixture &fx, const QString &table)
{
    return fx.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

QStringList tst_Administration::columns(ShellFixture &fx, const QString &table)
{
    const bool pg = schema::engineOf(dataModule->database()) == schema::Engine::Postgres;
    QSqlQuery q = fx.run(
        pg ? QStringLiteral("select column_name || ' ' || data_type || ' ' || is_nullable || ' ' || "
                            "coalesce(column_default, '') from information_schema.columns "
                            "where table_schema = current_schema() and table_name = ? order by ordinal_position")
           : QStringLiteral("select name || ' ' || lower(type) || ' ' || \"notnull\" || ' ' || "
                            "coalesce(dflt_value, '') from pragma_table_info(?) order by cid"),
        {table});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// ---- restore --------------------------------------------------------------------

void tst_Administration::restoreCommand_data()
{
    QTest::addColumn<Who>("who");
    QTest::addColumn<QString>("file");          // "good", "bad", "missing" or none
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("password");      // null: the prompt is cancelled
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("restarted");
    QTest::addColumn<int>("employees");         // 2 once the backup is back

    // asked means only the question was shown; refused means the question followed by the
    // nothing-restored message.
    const QStringList asked{kRestoreQuestion};
    const QStringList refused{kRestoreQuestion, kNothingRestored};
    // An ordinary user is refused before any file dialog, question or prompt.
    QTest::newRow("not an administrator") << Who::OrdinaryUser << "good" << true << "secret2"
                                          << QStringList{kNothingRestored} << 0 << false << 1;
    // Rejecting the file dialog ends the command with no message at all.
    QTest::newRow("no file chosen") << Who::Administrator << "" << true << "secret1" << QStringList{} << 0
                                    << false << 1;
    // A chosen path that does not exist is reported before the question is asked.
    QTest::newRow("missing file") << Who::Administrator << "missing" << true << "secret1"
                                  << QStringList{kNoSuchFile} << 0 << false << 1;
    QTest::newRow("answered no") << Who::Administrator << "good" << false << "secret1" << asked << 0 << false << 1;
    QTest::newRow("prompt cancelled") << Who::Administrator << "good" << true << QString() << refused << 1
                                      << false << 1;
    // The other account's password is refused even though that account exists.
    QTest::newRow("wrong password") << Who::Administrator << "good" << true << "secret2" << refused << 1
                                    << false << 1;
    // Typing the account name in place of the password is refused.
    QTest::newRow("the sign-in name") << Who::Administrator << "good" << true << "ali" << refused << 1
                                      << false << 1;
    // Only the administrator's own password lets the restore run; the restart is then requested
    // and employee 2 is back.
    QTest::newRow("own password") << Who::Administrator << "good" << true << "secret1" << asked << 1 << true << 2;
    // With no accounts, no prompt is shown at all, and the restore still runs and restarts.
    QTest::newRow("no administrator yet") << Who::FirstTime << "good" << true << QString() << asked << 0
                                          << true << 2;
    // A file that is not a backup gets past the question and the prompt, fails at the copy, and
    // still leads to a restart, leaving the single employee in place.
    QTest::newRow("bad file") << Who::Administrator << "bad" << true << "secret1"
                              << QStringList{kRestoreQuestion, kCopyError} << 1 << true << 1;
}

void tst_Administration::restoreCommand()
{
    QFETCH(Who, who);
    QFETCH(QString, file);
    QFETCH(bool, yes);
    QFETCH(QString, password);
    QFETCH(QStringList, said);
    QFETCH(int, prompts);
    QFETCH(bool, restarted);
    QFETCH(int, employees);

    ShellFixture fx;
    startAs(fx, who);
    QTemporaryDir dir;
    const QString backupFile = dir.filePath(QStringLiteral("copy.bak"));
    // The backup is taken while both employees exist, and employee 2 is deleted afterwards. A
    // restore that works therefore shows as the count going from 1 back to 2.
    QVERIFY(dataModule->BackUp(backupFile));
    QVERIFY(fx.exec(QStringLiteral("delete from employee where ID=2")));

    if (file == QLatin1String("good")) {
        m_file = backupFile;
    } else if (file == QLatin1String("missing")) {
        m_file = dir.filePath(QStringLiteral("gone.bak"));
    } else if (file == QLatin1String("bad")) {
        m_file = dir.filePath(QStringLiteral("bad.bak"));
        // A file that exists but holds arbitrary bytes gets past the missing-file check, so the
        // failure comes at the copy.
        QFile bad(m_file);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a backup");
    }
    m_password = password;
    // The fixture gives this as the answer to the restore question.
    fx.answerYes = yes;
    mainWindow->restoreCatalog();

    QCOMPARE(fx.messages(), said);
    QCOMPARE(m_prompts, prompts);
    // The program starts again after the restore, whether it worked or not.
    QCOMPARE(m_started, restarted ? QStringList{QCoreApplication::applicationFilePath()} : QStringList{});
    // ConfirmExit must be off exactly when a restart was requested, and on otherwise.
    QCOMPARE(mainWindow->ConfirmExit(), !restarted);
    // The restore can leave the data module disconnected, so the test reconnects before counting.
    if (!dataModule->connected())
        QVERIFY(fx.connect());
    QCOMPARE(count(fx, QStringLiteral("employee")), employees);
}

// Margins and a logo chosen since the start are saved before the program
// starts again, as a confirmed exit saves them.
void tst_Administration::restartKeepsTheOptions()
{
    ShellFixture fx;
    startAs(fx, Who::Administrator);
    QTemporaryDir dir;
    m_file = dir.filePath(QStringLiteral("copy.bak"));
    QVERIFY(dataModule->BackUp(m_file));
    // Both widgets are found by object name. The options file is read back below to show that
    // these values were saved before the restart.
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("ed1"))->setText(QStringLiteral("15"));
    optionsWindow->findChild<QLabel *>(QStringLiteral("LogoLB"))->setText(dir.filePath(QStringLiteral("logo.png")));
    m_password = QStringLiteral("secret1");
    mainWindow->restoreCatalog();
    QCOMPARE(m_started, QStringList{QCoreApplication::applicationFilePath()});

    QFile options(fx.optionsPath());
    QVERIFY(options.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(options.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("15"));
    QCOMPARE(lines.value(8), dir.filePath(QStringLiteral("logo.png")));
}

// Nobody signed in: the copy is not made and no file is asked for.
void tst_Administration::backupNeedsASignedInUser()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("secret1"), true));
    // Started without signing in, even though an administrator account exists.
    fx.start();
    fx.messages();
    QTemporaryDir dir;
    // m_file is set so a file dialog, if shown, would be answered; the file's absence shows that
    // no copy was made.
    m_file = dir.filePath(QStringLiteral("copy.bak"));
    mainWindow->backUpCatalog();
    QCOMPARE(fx.messages(), QStringList{tk::failure::text(tk::failure::Kind::NotPermitted)});
    QVERIFY(!QFile::exists(m_file));
}

// ---- delete all data -------------------------------------------------------------

void tst_Administration::deleteAllGates_data()
{
    // The same gates as restore, without the file step.
    QTest::addColumn<Who>("who");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("prompts");

    const QStringList refused{kDeleteQuestion, kNothingDeleted};
    QTest::newRow("not an administrator") << Who::OrdinaryUser << true << "secret2"
                                          << QStringList{kNothingDeleted} << 0;
    QTest::newRow("answered no") << Who::Administrator << false << "secret1" << QStringList{kDeleteQuestion} << 0;
    QTest::newRow("prompt cancelled") << Who::Administrator << true << QString() << refused << 1;
    QTest::newRow("wrong password") << Who::Administrator << true << "secret2" << refused << 1;
    // The automatic administrator has no password: the gate holds him too.
    QTest::newRow("no administrator yet") << Who::FirstTime << true << "" << refused << 1;
    QTest::newRow("no administrator yet, any text") << Who::FirstTime << true << "x" << refused << 1;
}

// Every row must leave both employees in place, proving no gate let the delete through.
void tst_Administration::deleteAllGates()
{
    QFETCH(Who, who);
    QFETCH(bool, yes);
    QFETCH(QString, password);
    QFETCH(QStringList, said);
    QFETCH(int, prompts);

    ShellFixture fx;
    startAs(fx, who);
    fx.answerYes = yes;
    m_password = password;
    mainWindow->confirmDeleteAllData();
    QCOMPARE(fx.messages(), said);
    QCOMPARE(m_prompts, prompts);
    QCOMPARE(count(fx, QStringLiteral("employee")), 2);
}

void tst_Administration::deleteAllTwice()
{
    ShellFixture fx;
    startAs(fx, Who::Administrator);
    for (const char *sql : kSeed)
        QVERIFY2(fx.exec(QString::fromLatin1(sql)), sql);
    // idin is not among the tables the command empties; this row is checked after every round.
    QVERIFY(fx.exec(QStringLiteral("insert into idin (EmpID) values (1)")));
    m_password = QStringLiteral("secret1");

    // m_prompts grows by one each round. The second round runs on tables emptied by the first,
    // plus the employee added at the end of round one, and it still accepts the signed-in
    // administrator's password although users was emptied.
    for (int round = 1; round <= 2; ++round) {
        mainWindow->confirmDeleteAllData();
        QCOMPARE(fx.messages(), QStringList{kDeleteQuestion});
        QCOMPARE(m_prompts, round);
        for (const char *table : kEmptied)
            QVERIFY2(count(fx, QString::fromLatin1(table)) == 0, table);
        // The presence tables are not the command's.
        QCOMPARE(count(fx, QStringLiteral("idin")), 1);
        // The data module's datasets stay open after the delete, and the employee dataset shows no
        // rows.
        QVERIFY(dataModule->EmpTB().isOpen() && dataModule->EmpTB().isEmpty());
        QVERIFY(dataModule->UserTB().isOpen() && dataModule->EValTB().isOpen());
        QVERIFY(m_started.isEmpty());
        // Shows the tables accept new rows again, and gives the next round and the final refusal a
        // row to act on.
        QVERIFY(fx.addEmployee(5, QStringLiteral("بعد")));
    }
    // Another password does not pass because the account is gone.
    m_password = QStringLiteral("secret2");
    mainWindow->confirmDeleteAllData();
    QCOMPARE(fx.messages(), (QStringList{kDeleteQuestion, kNothingDeleted}));
    // Employee 5, added at the end of round two, is still there, so the refused command deleted
    // nothing.
    QCOMPARE(count(fx, QStringLiteral("employee")), 1);
}

void tst_Administration::deleteAllIsAllOrNothing()
{
    ShellFixture fx;
    startAs(fx, Who::Administrator);
    for (const char *sql : kSeed)
        QVERIFY2(fx.exec(QString::fromLatin1(sql)), sql);
    // A table of another program still refers to the employees.
    QVERIFY(ddl(QStringLiteral("create table keeper (empid int references employee(id))")));
    // keeper's reference to employee 1 makes deleting employees fail. Every table in kEmptied must
    // still hold its rows afterwards, so the whole delete is undone, not just the failing step.
    QVERIFY(fx.exec(QStringLiteral("insert into keeper values (1)")));
    m_password = QStringLiteral("secret1");

    mainWindow->confirmDeleteAllData();
    QCOMPARE(fx.messages(), (QStringList{kDeleteQuestion, kNothingDeleted}));
    for (const char *table : kEmptied)
        QVERIFY2(count(fx, QString::fromLatin1(table)) > 0, table);
    // The windows see the rows again.
    QVERIFY(!dataModule->UserTB().isEmpty());
    // The evaluation dataset is also shown with its rows again.
    QVERIFY(!dataModule->EValTB().isEmpty());
}

// ---- schema upgrade ---------------------------------------------------------------

void tst_Administration::upgradeBringsAnOldCatalogForward_data()
{
    QTest::addColumn<QString>("oldType");          // CerDate's older type; empty: already a date
    QTest::addColumn<QStringList>("stored");       // employees 1 and 2; "" is null
    QTest::addColumn<QStringList>("dates");        // CerDate afterwards
    QTest::addColumn<bool>("keepsOld");            // an unreadable value keeps the old column
    // Whether a section exists whose ID the branch row should get; without one, BSectionID is
    // expected to be 0.
    QTest::addColumn<bool>("withSection");

    // CerDate already has the date type: the value is kept and the NULL stays NULL.
    QTest::newRow("dates stay dates") << "" << QStringList{"2001-05-03", ""} << QStringList{"2001-05-03", ""}
                                      << false << true;
    // A text in the form 2001/05/03 with slashes becomes the ISO date 2001-05-03.
    QTest::newRow("texts") << "varchar(20)" << QStringList{"2001-05-03", "1999/12/31"}
                           << QStringList{"2001-05-03", "1999-12-31"} << false << false;
    // A timestamp keeps only its date part.
    QTest::newRow("date and time") << "timestamp" << QStringList{"2001-05-03 10:30:00", ""}
                                   << QStringList{"2001-05-03", ""} << false << true;
    // A text that is not a date becomes NULL, and the old column is kept with the original text.
    QTest::newRow("unreadable text") << "varchar(20)" << QStringList{"2001-05-03", "قديم"}
                                     << QStringList{"2001-05-03", ""} << true << false;
}

void tst_Administration::upgradeBringsAnOldCatalogForward()
{
    QFETCH(QString, oldType);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, dates);
    QFETCH(bool, keepsOld);
    QFETCH(bool, withSection);

    ShellFixture fx;
    QVERIFY(fx.connect());
    const schema::Engine engine = schema::engineOf(dataModule->database());

    // The shape before the upgrade, made by hand.
    schema::Table oldBranch = *schema::table(QStringLiteral("branch"));
    oldBranch.columns.removeLast();
    oldBranch.foreignKeys.clear();
    QVERIFY(ddl(QStringLiteral("drop table branch")));
    QVERIFY(ddl(schema::createTableSql(oldBranch, engine)));
    // Each dropped column and table must be present again after every upgrade run. schema_version
    // is dropped too, and catalogVersion must equal schema::kVersion afterwards.
    QVERIFY(ddl(QStringLiteral("alter table office drop column partof")));
    for (const char *column : {"mposid", "mposidback", "backorderdate", "backapprovalempid", "backnote",
                               "backapprovdate", "why0", "result"})
        QVERIFY(ddl(QStringLiteral("alter table dora drop column ") + QLatin1String(column)));
    QVERIFY(ddl(QStringLiteral("drop table iddora")));
    QVERIFY(ddl(QStringLiteral("drop table schema_version")));
    if (!oldType.isEmpty()) {
        // Dropped and added again with the older type, because the row's type string is used
        // verbatim.
        QVERIFY(ddl(QStringLiteral("alter table employee drop column cerdate")));
        QVERIFY(ddl(QStringLiteral("alter table employee add cerdate ") + oldType));
    }
    for (int i = 0; i < 2; ++i)
        QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, CerDate) values (?, 'e', ?)"),
                        {i + 1, stored[i].isEmpty() ? QVariant() : QVariant(stored[i])}));
    int section = 0;
    if (withSection) {
        QVERIFY(fx.exec(QStringLiteral("insert into section (SectionName) values ('s')")));
        section = fx.scalar(QStringLiteral("select max(SectionID) from section")).toInt();
    }
    // This branch row has no BSectionID, since the recreated table lacks that column.
    QVERIFY(fx.exec(QStringLiteral("insert into branch (BranchName) values ('b')")));
    QVERIFY(fx.exec(QStringLiteral("insert into office (OfficeName) values ('o')")));
    QVERIFY(fx.exec(QStringLiteral("insert into dora (EmpID) values (1)")));
    fx.start();                                   // no account: the automatic administrator
    fx.messages();
    const QSqlDatabase db = dataModule->database();

    QStringList shapeAfterFirstRun;
    // Running the upgrade twice checks that the second run changes nothing. Each run shows only
    // the question and asks for one more restart, and the shape after run 2 must equal the shape
    // after run 1.
    for (int run = 1; run <= 2; ++run) {
        mainWindow->confirmUpgradeCatalog();
        QCOMPARE(fx.messages(), QStringList{kUpgradeQuestion});
        QCOMPARE(m_started.size(), run);
        // After an upgrade, the program exits for the restart without asking for confirmation.
        QVERIFY(!mainWindow->ConfirmExit());

        QVERIFY(schema::hasColumn(db, QStringLiteral("office"), QStringLiteral("PartOf")));
        for (const char *column : {"MPosID", "MPosIDBack", "BackOrderDate", "BackApprovalEmpID", "BackNote",
                                   "BackApprovDate", "Why0", "result"})
            QVERIFY2(schema::hasColumn(db, QStringLiteral("dora"), QString::fromLatin1(column)), column);
        QCOMPARE(schema::declaredType(db, QStringLiteral("dora"), QStringLiteral("BackOrderDate")),
                 QStringLiteral("date"));
        QVERIFY(schema::existingTables(db).contains(QStringLiteral("iddora")));
        QCOMPARE(schema::catalogVersion(db), schema::kVersion);
        // The branch row made before the upgrade gets the section's ID when a section exists, and
        // 0 otherwise.
        QCOMPARE(fx.scalar(QStringLiteral("select BSectionID from branch")).toInt(), section);
        // The foreign key is checked only on Postgres; there it must exist exactly when a section
        // does.
        if (engine == schema::Engine::Postgres)
            QCOMPARE(schema::hasForeignKey(db, QStringLiteral("branch"), QStringLiteral("BSectionID"),
                                           QStringLiteral("section")),
                     withSection);

        QCOMPARE(schema::declaredType(db, QStringLiteral("employee"), QStringLiteral("CerDate")),
                 QStringLiteral("date"));
        for (int i = 0; i < 2; ++i) {
            const QVariant value =
                fx.scalar(QStringLiteral("select CerDate from employee where ID=?"), {i + 1});
            // Dates are compared in ISO form, with a NULL shown as an empty string.
            QCOMPARE(value.isNull() ? QString() : value.toDate().toString(Qt::ISODate), dates[i]);
        }
        QCOMPARE(schema::hasColumn(db, QStringLiteral("employee"), QStringLiteral("CerDateOld")), keepsOld);
        if (keepsOld)
            QCOMPARE(fx.scalar(QStringLiteral("select CerDateOld from employee where ID=2")).toString(), stored[1]);

        // The sorted table list followed by the column descriptions of the four changed tables.
        QStringList shape = schema::existingTables(db);
        shape.sort();
        for (const char *table : {"branch", "office", "dora", "employee"})
            shape << columns(fx, QString::fromLatin1(table));
        if (run == 1)
            shapeAfterFirstRun = shape;
        else
            QCOMPARE(shape, shapeAfterFirstRun);
    }
}

// A step that fails part of the way (here the certificate dates, whose
// old column's name is taken) leaves the catalog as it was, and says so.
void tst_Administration::upgradeIsAllOrNothing()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(ddl(QStringLiteral("alter table office drop column partof")));
    QVERIFY(ddl(QStringLiteral("alter table dora drop column why0")));
    QVERIFY(ddl(QStringLiteral("drop table iddora")));
    QVERIFY(ddl(QStringLiteral("drop table schema_version")));
    QVERIFY(ddl(QStringLiteral("alter table employee drop column cerdate")));
    QVERIFY(ddl(QStringLiteral("alter table employee add cerdate varchar(20)")));
    // An existing column named CerDateOld makes the certificate-date step fail.
    QVERIFY(ddl(QStringLiteral("alter table employee add cerdateold varchar(20)")));
    QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, CerDate) values (1, 'e', '2001-05-03')")));
    fx.start();
    fx.messages();
    const QSqlDatabase db = dataModule->database();

    mainWindow->confirmUpgradeCatalog();
    const QStringList said = fx.messages();
    // Two messages: the question, then a failure text whose wording is not checked.
    QCOMPARE(said.size(), 2);
    QCOMPARE(said.first(), kUpgradeQuestion);
    // A restart is requested even though the upgrade failed.
    QCOMPARE(m_started.size(), 1);
    // The steps before the failing one are undone too: office, dora, iddora and the version are
    // back as before, and CerDate keeps its text.
    QVERIFY(!schema::hasColumn(db, QStringLiteral("office"), QStringLiteral("PartOf")));
    QVERIFY(!schema::hasColumn(db, QStringLiteral("dora"), QStringLiteral("Why0")));
    QVERIFY(!schema::existingTables(db).contains(QStringLiteral("iddora")));
    QCOMPARE(schema::catalogVersion(db), 0);
    QCOMPARE(fx.scalar(QStringLiteral("select CerDate from employee where ID=1")).toString(),
             QStringLiteral("2001-05-03"));
}

QTEST_MAIN(tst_Administration)
#include "tst_administration.moc"
