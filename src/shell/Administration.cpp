#include "shell/Administration.h"

#include "data/DataModule.h"
#include "shell/MainWindow.h"
#include "rules/Passwords.h"
#include "rules/SignIn.h"
#include "shell/PasswordPrompt.h"
#include "shell/LinkLabel.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Messages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>

namespace {

const QString kNothingDeleted = QStringLiteral("خطأ لم يتم حذف شيء");
const QString kNothingRestored = QStringLiteral("خطأ لم يتم استرجاع شيء");
const QString kNoSuchFile = QStringLiteral("الملف غير موجود. لم يتم استرجاع شيء");
const QString kRestoreQuestion =
    QStringLiteral("سيتم حذف البيانات الحالية واسترجاع البيانات من الملف. هل أنت متأكد");
const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد أنك تريد حذف كل البيانات المدخلة إلى قاعدة البيانات")
                                + QStringLiteral("\n\r") + QStringLiteral("هذا الإجراء خطير جداً !!!!!!!");
const QString kUpgradeQuestion = QStringLiteral("قم بهذه العملية عند استخدام نسخة جديدة من البرنامج")
                                 + QStringLiteral("\n\r") + QString(17, QLatin1Char(' '))
                                 + QStringLiteral("سيتم إعادة تشغيل البرنامج") + QStringLiteral("\n\r")
                                 + QString(21, QLatin1Char(' ')) + QStringLiteral("هل تريد الاستمرار");

std::function<void(const QString &, const QStringList &)> &programStarter()
{
    static std::function<void(const QString &, const QStringList &)> starter;
    return starter;
}

// The save or open dialog for backup files; empty when nothing was chosen.
QString chooseBackupFile(QWidget *parent, tk::FileDialog::Mode mode)
{
    const bool save = mode == tk::FileDialog::Mode::Save;
    return tk::FileDialog::choose(parent, save ? QStringLiteral("نسخ احتياطي") : QStringLiteral("استرجاع النسخة الاحتياطية"),
                                  mode, QStringLiteral("النسخ الاحتياطية"), {QStringLiteral("*.bak")},
                                  QStringLiteral("bak"));
}

// The account that last confirmed emptying the database. Its row goes with
// the users' table, but its session stays signed in and may confirm again
// with the same password.
struct ConfirmedAccount {
    int uid = 0;
    QString userName;
    QString stored;
};

ConfirmedAccount &lastConfirmed()
{
    static ConfirmedAccount account;
    return account;
}

QString storedPassword(DataModule &data, int uid)
{
    QSqlQuery q(data.database());
    q.prepare(QStringLiteral("select Pass from users where UID=?"));
    q.addBindValue(uid);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool accountExists(DataModule &data, int uid)
{
    QSqlQuery q(data.database());
    q.prepare(QStringLiteral("select 1 from users where UID=?"));
    q.addBindValue(uid);
    // A failed query proves nothing: the account counts as there.
    return !q.exec() || q.next();
}

bool isSignedInPassword(const MainWindow &main, const QString &typed)
{
    if (main.VerifySignedInPassword(typed))
        return true;
    const ConfirmedAccount &last = lastConfirmed();
    DataModule *data = main.dataModule();
    return last.uid > 0 && last.uid == main.SignedInUid()
           && last.userName == main.SignedInUserName() && data && data->connected()
           && !accountExists(*data, last.uid) && verifyPassword(typed, last.stored);
}

// The administrator's own password, typed again: checked against the stored
// hash of the signed-in account. The prompt starts empty every time.
bool passwordConfirmed(const MainWindow &main)
{
    PasswordPrompt *prompt = main.ProPasswordDialog1();
    prompt->setPassword(QString());
    return prompt->Execute() && main.IsAdmin() && isSignedInPassword(main, prompt->Password());
}

// The restore asks no password of the automatic first-time administrator
// of a catalog that has no administrator account at all; never because the
// connection or the question failed.
bool noAdministratorYet(DataModule &data)
{
    if (!data.session().automatic())
        return false;
    return rules::administratorExists(data.database()) == rules::Administrator::None;
}

} // namespace

void setProgramStarter(std::function<void(const QString &, const QStringList &)> starter)
{
    programStarter() = std::move(starter);
}

void connectAdminCommands(MainWindow &main)
{
    MainWindow *m = &main;
    main.setCommand(QStringLiteral("N28"), [m] { m->backUpCatalog(); });
    main.setCommand(QStringLiteral("RestoreM"), [m] { m->restoreCatalog(); });
    main.setCommand(QStringLiteral("N16"), [m] { m->confirmDeleteAllData(); });
    main.setCommand(QStringLiteral("N21"), [m] { m->confirmUpgradeCatalog(); });
}

// ---- backup and restore ----------------------------------------------------------

void MainWindow::backUpCatalog()
{
    if (!m_data)
        return;
    // The copy holds every account and the whole register.
    if (!m_data->session().signedIn()) {
        tk::msg::error(tk::failure::text(tk::failure::Kind::NotPermitted));
        return;
    }
    const QString file = chooseBackupFile(this, tk::FileDialog::Mode::Save);
    if (!file.isEmpty())
        m_data->BackUp(file);
}

void MainWindow::restoreCatalog()
{
    if (!IsAdmin()) {
        tk::msg::error(kNothingRestored);
        return;
    }
    if (!m_data)
        return;
    const QString file = chooseBackupFile(this, tk::FileDialog::Mode::Open);
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        tk::msg::error(kNoSuchFile);
        return;
    }
    if (!tk::msg::confirm(kRestoreQuestion))
        return;
    std::function<bool()> gate;
    if (!noAdministratorYet(*m_data))
        gate = [this] { return passwordConfirmed(*this); };
    if (m_data->Restore(file, gate) != DataModule::RestoreResult::Refused)
        RestartProgram(*this);
}

// ---- delete all data -----------------------------------------------------------

void MainWindow::confirmDeleteAllData()
{
    if (!IsAdmin()) {
        tk::msg::error(kNothingDeleted);
        return;
    }
    if (tk::msg::confirm(kDeleteQuestion))
        DeleteAllData(*this);
}

void DeleteAllData(MainWindow &main)
{
    DataModule *data = main.dataModule();
    if (!data)
        return;
    if (!passwordConfirmed(main)) {
        tk::msg::error(kNothingDeleted);
        return;
    }
    const int uid = main.SignedInUid();
    const QString stored = storedPassword(*data, uid);
    if (!stored.isEmpty())
        lastConfirmed() = {uid, main.SignedInUserName(), stored};
    if (!data->EmptyAllTables())
        tk::msg::error(kNothingDeleted);
}

// ---- schema upgrade ----------------------------------------------------------------

void MainWindow::confirmUpgradeCatalog()
{
    if (!IsAdmin())
        return;
    if (tk::msg::confirm(kUpgradeQuestion))
        UpgradeSchema(*this);
}

void UpgradeSchema(MainWindow &main)
{
    // One transaction: refused or cut short, the catalog stays as it was,
    // and the operator is told.
    QString error;
    DataModule *data = main.dataModule();
    if (data && !data->UpgradeCatalog(&error))
        tk::msg::error(error);
    RestartProgram(main);
}

// ---- restart ------------------------------------------------------------------------

void RestartProgram(MainWindow &main)
{
    // As a confirmed exit does: what was chosen since the start is kept.
    main.writeOptions();
    main.setConfirmExit(false);
    main.close();
    RunFile(QCoreApplication::applicationFilePath(), true);
}

void RunFile(const QString &fileName, bool)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(program).canonicalFilePath()) {
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        if (programStarter())
            programStarter()(program, arguments);
        else
            QProcess::startDetached(program, arguments);
        return;
    }
    OpenLink(fileName);
}
