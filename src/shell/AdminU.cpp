/*
 * Administrator commands of the main window: backup, restore, deleting all data, upgrading the
 * schema and restarting. connectAdminCommands binds the menu command names to TMainForm handlers,
 * which check IsAdmin and ask for confirmation before calling into TDataForm. Restore and delete
 * also want the signed-in administrator's password typed again, except a restore while no
 * administrator account exists yet; the delete runs in one transaction over a fixed table order
 * and reopens what it touched when anything fails. An upgrade or restore ends in RestartProgram,
 * which closes the main window and starts the same executable with the same arguments.
 */
#include "shell/AdminU.h"

#include "data/DataU.h"
#include "data/Schema.h"
#include "shell/AboutU.h"
#include "shell/HelpU.h"
#include "shell/MainU.h"
#include "shell/Passwords.h"
#include "shell/ProDlgs.h"
#include "shell/ProUrl.h"
#include "toolkit/Dataset.h"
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
// The main window's own test for an administrator who can sign in.
const QString kAdminSql =
    QStringLiteral("select * from users U, employee E where U.EID=E.ID and U.IsAdm=1");

// A function-local static, so the starter exists on first use whatever the order of static
// initialisation; it stays empty until setProgramStarter sets it, and RunFile then falls back to
// QProcess.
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

// An empty string both when the query fails and when the UID has no row.
QString storedPassword(int uid)
{
    QSqlQuery q(DataForm->database());
    q.prepare(QStringLiteral("select Pass from users where UID=?"));
    q.addBindValue(uid);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool accountExists(int uid)
{
    QSqlQuery q(DataForm->database());
    q.prepare(QStringLiteral("select 1 from users where UID=?"));
    q.addBindValue(uid);
    // A failed query proves nothing: the account counts as there.
    return !q.exec() || q.next();
}

// The main window's own check comes first; the fallback serves a session whose account row went
// with the last delete, and accepts only when the same UID and user name are still signed in, the
// database is connected, the row is really gone and the typed password matches the hash saved
// before deleting.
bool isSignedInPassword(const QString &typed)
{
    if (MainForm->VerifySignedInPassword(typed))
        return true;
    const ConfirmedAccount &last = lastConfirmed();
    return last.uid > 0 && last.uid == MainForm->SignedInUid()
           && last.userName == MainForm->SignedInUserName() && DataForm && DataForm->connected()
           && !accountExists(last.uid) && verifyPassword(typed, last.stored);
}

// The administrator's own password, typed again: checked against the stored
// hash of the signed-in account. The prompt starts empty every time.
bool passwordConfirmed()
{
    // The prompt belongs to the main window and is reused, so it is emptied first; IsAdmin is
    // checked after Execute returns, so the answer counts only if the session is still an
    // administrator's then.
    TProPasswordDialog *prompt = MainForm->ProPasswordDialog1();
    prompt->setPassword(QString());
    return prompt->Execute() && MainForm->IsAdmin() && isSignedInPassword(prompt->Password());
}

// The restore asks no password while the first-time panel shows because
// nobody could sign in as administrator; never because the connection or
// the query failed.
bool noAdministratorYet()
{
    // False when the first-time panel is hidden or the module is missing or disconnected, and
    // false when the query fails; only a query that succeeds with no rows returns true.
    if (!MainForm->FirstTimePanel()->isVisibleTo(MainForm) || !DataForm || !DataForm->connected())
        return false;
    QSqlQuery q(DataForm->database());
    return q.exec(kAdminSql) && !q.next();
}

// Add2Table where the column is still missing.
void addColumn(tk::Dataset &table, const QString &column, const QString &type,
               const QString &defaultText = QString(), bool notNull = false)
{
    // Checked first so a second upgrade does not add the column again; a default is passed only
    // when defaultText is not empty.
    if (!schema::hasColumn(DataForm->database(), table.tableName(), column))
        DataForm->Add2Table(table, column, type, !defaultText.isEmpty(), defaultText, notNull);
}

} // namespace

void setProgramStarter(std::function<void(const QString &, const QStringList &)> starter)
{
    programStarter() = std::move(starter);
}

void connectAdminCommands()
{
    // Each lambda captures nothing and reads the global MainForm when the command fires.
    MainForm->setCommand(QStringLiteral("N28"), [] { MainForm->N28Click(); });
    MainForm->setCommand(QStringLiteral("RestoreM"), [] { MainForm->RestoreMClick(); });
    MainForm->setCommand(QStringLiteral("N16"), [] { MainForm->N16Click(); });
    MainForm->setCommand(QStringLiteral("N21"), [] { MainForm->N21Click(); });
    MainForm->setCommand(QStringLiteral("HelpM"), [] {
        // Help and about show their windows only once the globals exist; before that the command
        // does nothing.
        if (HelpForm)
            HelpForm->showFront();
    });
    MainForm->setCommand(QStringLiteral("AboutM"), [] {
        if (AboutBox)
            AboutBox->showFront();
    });
}

// ---- backup and restore ----------------------------------------------------------

void TMainForm::N28Click()
{
    if (!DataForm)
        return;
    const QString file = chooseBackupFile(this, tk::FileDialog::Mode::Save);
    if (!file.isEmpty())
        DataForm->BackUp(file);
}

void TMainForm::RestoreMClick()
{
    // A non-administrator gets the same message as a restore that failed.
    if (!IsAdmin()) {
        tk::msg::error(kNothingRestored);
        return;
    }
    if (!DataForm)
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
    // An empty gate lets Restore run without a password; it is set whenever an administrator could
    // sign in.
    std::function<bool()> gate;
    if (!noAdministratorYet())
        gate = passwordConfirmed;
    // Restarts on every result other than Refused, a failed restore included.
    if (DataForm->Restore(file, gate) != TDataForm::RestoreResult::Refused)
        RestartProgram();
}

// ---- delete all data -----------------------------------------------------------

void TMainForm::N16Click()
{
    if (!IsAdmin()) {
        tk::msg::error(kNothingDeleted);
        return;
    }
    if (tk::msg::confirm(kDeleteQuestion))
        DeleteAllData();
}

bool EmptyTable(tk::Dataset &table)
{
    // Closed before the delete so the dataset holds none of the rows being removed, and reopened
    // afterwards to show the empty table.
    table.close();
    // After a refused delete the transaction is lost on PostgreSQL: the
    // caller rolls back before the dataset can be read again.
    if (!DataForm->DoSql(QStringLiteral("delete from ") + table.tableName()))
        return false;
    // A reopen that fails is reported here and still counts as a failure, which stops the whole
    // delete.
    if (!table.open()) {
        tk::msg::error(table.lastError());
        return false;
    }
    return true;
}

void DeleteAllData()
{
    if (!MainForm || !DataForm)
        return;
    if (!passwordConfirmed()) {
        tk::msg::error(kNothingDeleted);
        return;
    }
    // The hash is read before the users table is emptied, so isSignedInPassword can still check
    // this session afterwards; an empty read keeps the earlier record.
    const int uid = MainForm->SignedInUid();
    const QString stored = storedPassword(uid);
    if (!stored.isEmpty())
        lastConfirmed() = {uid, MainForm->SignedInUserName(), stored};
    TDataForm &d = *DataForm;
    // Rows first, then what they refer to; employees once more at the end.
    const QList<tk::Dataset *> order{
        &d.EValTB(),   &d.SumVacTB(),  &d.NotInTb(),   &d.DoraTB(),     &d.BalanceTB(),
        &d.FBalanceTB(), &d.UserTB(),  &d.BadelTB(),   &d.VacTB(),      &d.VacTypeTB(),
        &d.EmpTB(),    &d.RangeTB(),   &d.GroupTB(),   &d.OfficeTB(),   &d.BranchTB(),
        &d.SecTB(),    &d.DepTB(),     &d.MPosTB(),    &d.EmpTB()};
    QSqlDatabase db = d.database();
    // Nothing is deleted unless the database is open and a transaction starts; inTransaction
    // remembers whether a rollback is needed.
    bool ok = db.isOpen() && db.transaction();
    const bool inTransaction = ok;
    int emptied = 0;
    // The increment runs even after a failure, so emptied ends one past the failing table: if the
    // fourth table fails, emptied is 4 and tables 0 to 3 are reopened; if only the commit fails,
    // all 19 are.
    for (; ok && emptied < order.size(); ++emptied)
        ok = EmptyTable(*order[emptied]);
    if (ok)
        ok = db.commit();
    // Success shows no message.
    if (ok)
        return;
    if (inTransaction)
        db.rollback();
    // Show the rows that the rollback brought back.
    for (int i = 0; i < emptied && i < order.size(); ++i) {
        // EmpTB stands twice in the order, so it can be reopened twice here.
        order[i]->close();
        order[i]->open();
    }
    tk::msg::error(kNothingDeleted);
}

// ---- schema upgrade ----------------------------------------------------------------

void TMainForm::N21Click()
{
    // A non-administrator gets no message here, unlike restore and delete.
    if (!IsAdmin())
        return;
    if (tk::msg::confirm(kUpgradeQuestion))
        UpgradeSchema();
}

void UpgradeSchema()
{
    // Without a connection nothing is upgraded, but the program still restarts.
    if (DataForm && DataForm->connected()) {
        TDataForm &d = *DataForm;
        const QSqlDatabase db = d.database();
        // The first section is where existing branches belong.
        QString section = QStringLiteral("0");
        // With the sections dataset closed or empty the default stays "0".
        tk::Dataset &sections = d.SecTB();
        if (sections.isOpen() && !sections.isEmpty()) {
            sections.first();
            section = QString::number(sections.asInt(QStringLiteral("SectionID")));
        }
        // Not null with the section as default, so every branch row already stored gets a value
        // when the column appears.
        addColumn(d.BranchTB(), QStringLiteral("BSectionID"), QStringLiteral("smallInt"), section, true);
        // SQLite takes foreign keys only when a table is created: an upgraded
        // SQLite catalog goes on without this one.
        if (schema::engineOf(db) == schema::Engine::Postgres
            && !schema::hasForeignKey(db, QStringLiteral("branch"), QStringLiteral("BSectionID"),
                                      QStringLiteral("section")))
            d.AddRelation(d.BranchTB(), d.SecTB(), QStringLiteral("BSectionID"), QStringLiteral("SectionID"),
                          QStringLiteral("FK_branch_section"));
        addColumn(d.OfficeTB(), QStringLiteral("PartOf"), QStringLiteral("VarChar(50)"));
        // Certificate dates keep their values: added when missing, converted
        // when of an older type, left alone when they already are dates.
        if (!schema::hasColumn(db, QStringLiteral("employee"), QStringLiteral("CerDate"))) {
            d.Add2Table(d.EmpTB(), QStringLiteral("CerDate"), QStringLiteral("smalldatetime"), false,
                        QString(), false);
        } else {
            QString error;
            if (!schema::convertToDateColumn(db, QStringLiteral("employee"), QStringLiteral("CerDate"), &error))
                qWarning().noquote() << "converting employee.CerDate failed:" << error;
        }
        addColumn(d.DoraTB(), QStringLiteral("MPosID"), QStringLiteral("tinyint"));
        addColumn(d.DoraTB(), QStringLiteral("MPosIDBack"), QStringLiteral("tinyint"));
        addColumn(d.DoraTB(), QStringLiteral("BackOrderDate"), QStringLiteral("smalldatetime"));
        addColumn(d.DoraTB(), QStringLiteral("BackApprovalEmpID"), QStringLiteral("int"));
        addColumn(d.DoraTB(), QStringLiteral("BackNote"), QStringLiteral("VarChar(100)"));
        addColumn(d.DoraTB(), QStringLiteral("BackApprovDate"), QStringLiteral("smalldatetime"));
        addColumn(d.DoraTB(), QStringLiteral("Why0"), QStringLiteral("VarChar(100)"));
        addColumn(d.DoraTB(), QStringLiteral("result"), QStringLiteral("VarChar(25)"));
        // The table is looked for as "iddora" in lower case and created only when that name is
        // missing.
        if (!schema::existingTables(db).contains(QStringLiteral("iddora")))
            d.DoSql(QStringLiteral("create table IDDora(EmpID int,Primary Key(EmpID))"));
        QString error;
        // A failure to record the version is only logged; the restart still follows.
        if (!schema::recordVersion(db, &error))
            qWarning().noquote() << "recording the schema version failed:" << error;
    }
    RestartProgram();
}

// ---- restart ------------------------------------------------------------------------

void RestartProgram()
{
    if (MainForm) {
        // Exit confirmation is turned off so closing for the restart does not ask the user.
        MainForm->setConfirmExit(false);
        MainForm->close();
    }
    // RunFile recognises the running executable and starts it again instead of opening it as a
    // link.
    RunFile(QCoreApplication::applicationFilePath(), true);
}

void RunFile(const QString &fileName, bool)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so such a path never matches and
    // goes to OpenLink; symbolic links and relative paths to the executable still match.
    if (!canonical.isEmpty() && canonical == QFileInfo(program).canonicalFilePath()) {
        // Everything after the program name is passed on unchanged.
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        if (programStarter())
            programStarter()(program, arguments);
        else
            QProcess::startDetached(program, arguments);
        return;
    }
    OpenLink(fileName);
}
