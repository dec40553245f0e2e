#include "data/Backup.h"

#include "data/DataU.h"
#include "data/Schema.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"

#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>

namespace backup {

namespace {

const QString kPostgresRoot = QStringLiteral("/usr/lib/postgresql");

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// rename(2) replaces the target in one step; QFile::rename does not overwrite.
bool replaceFile(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    fail(error, QStringLiteral("cannot rename %1 to %2").arg(from, to));
    return false;
}

// An empty file beside `target` that only this call uses.
QString reserveSibling(const QString &target, QString *error)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(error, QStringLiteral("cannot write in %1: %2").arg(info.absolutePath(), file.errorString()));
        return {};
    }
    // A backup is an ordinary file, readable as the folder's other files are.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return file.fileName();
}

bool holdsEssentialTables(const QStringList &present, QString *error)
{
    for (const QString &name : schema::essentialTables()) {
        if (!present.contains(name)) {
            fail(error, QStringLiteral("the backup has no table %1").arg(name));
            return false;
        }
    }
    return true;
}

// ---- SQLite ----------------------------------------------------------------

bool writeSqlite(const QSqlDatabase &db, const QString &file, QString *error)
{
    const QString copy = reserveSibling(file, error);
    if (copy.isEmpty())
        return false;
    // VACUUM INTO takes an empty file and leaves a consistent copy in it.
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("vacuum into ?"));
    q.addBindValue(copy);
    ok = ok && q.exec();
    if (!ok)
        fail(error, q.lastError().text());
    ok = ok && replaceFile(copy, file, error);
    if (!ok)
        QFile::remove(copy);
    return ok;
}

bool checkSqlite(const QString &file, QString *error)
{
    const QString name = QStringLiteral("backup_check_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!QFileInfo(file).isFile()) {
            fail(error, QStringLiteral("no such file: ") + file);
        } else if (!db.open()) {
            fail(error, db.lastError().text());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("pragma quick_check")) || !q.next())
                fail(error, q.lastError().text());
            else if (q.value(0).toString() != QLatin1String("ok"))
                fail(error, q.value(0).toString());
            else
                ok = holdsEssentialTables(schema::existingTables(db), error);
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool copyFile(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(error, in.isOpen() ? out.errorString() : in.errorString());
        return false;
    }
    char buffer[1 << 16];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;) {
        if (out.write(buffer, n) != n) {
            fail(error, out.errorString());
            return false;
        }
    }
    if (in.error() != QFile::NoError || !out.flush()) {
        fail(error, in.error() != QFile::NoError ? in.errorString() : out.errorString());
        return false;
    }
    return true;
}

// ---- PostgreSQL ------------------------------------------------------------

// Connection values travel in libpq's variables: none of them is parsed as a
// connection string, whatever it holds.
QProcessEnvironment postgresEnvironment(const QSqlDatabase &db)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"PGHOST", "PGHOSTADDR", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE",
                             "PGSERVICE", "PGOPTIONS"})
        env.remove(QString::fromLatin1(name));
    if (!db.hostName().isEmpty())
        env.insert(QStringLiteral("PGHOST"), db.hostName());
    if (db.port() > 0)
        env.insert(QStringLiteral("PGPORT"), QString::number(db.port()));
    if (!db.userName().isEmpty())
        env.insert(QStringLiteral("PGUSER"), db.userName());
    if (!db.password().isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), db.password());
    env.insert(QStringLiteral("PGDATABASE"), db.databaseName());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    return env;
}

// Runs a client program without a shell; -w everywhere: a program that
// wanted a password would otherwise wait on the terminal.
bool runTool(const QString &tool, const QStringList &arguments, const QProcessEnvironment &env,
             QString *error, QByteArray *output = nullptr)
{
    const QString program = postgresTool(tool);
    if (program.isEmpty()) {
        fail(error, tool + QStringLiteral(" is not installed"));
        return false;
    }
    QProcess process;
    process.setProcessEnvironment(env);
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        fail(error, process.errorString());
        return false;
    }
    process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    fail(error, said.isEmpty() ? QStringLiteral("%1: exit code %2").arg(tool).arg(process.exitCode()) : said);
    return false;
}

bool writePostgres(const QSqlDatabase &db, const QString &file, QString *error)
{
    const QString copy = reserveSibling(file, error);
    if (copy.isEmpty())
        return false;
    const bool ok = runTool(QStringLiteral("pg_dump"),
                            {QStringLiteral("-w"), QStringLiteral("--format=custom"), QStringLiteral("-f"), copy},
                            postgresEnvironment(db), error)
                    && replaceFile(copy, file, error);
    if (!ok)
        QFile::remove(copy);
    return ok;
}

bool checkPostgres(const QSqlDatabase &db, const QString &file, QString *error)
{
    if (!QFileInfo(file).isFile()) {
        fail(error, QStringLiteral("no such file: ") + file);
        return false;
    }
    QByteArray listing;
    // "--" ends the options: a file name that starts with "-" stays a name.
    if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("-l"), QStringLiteral("--"), file},
                 postgresEnvironment(db), error, &listing))
        return false;
    // "215; 1259 16386 TABLE public employee owner"
    static const QRegularExpression tableLine(
        QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE\\s+\\S+\\s+(\\S+)\\s"),
        QRegularExpression::MultilineOption);
    QStringList tables;
    for (auto it = tableLine.globalMatch(QString::fromUtf8(listing)); it.hasNext();)
        tables << it.next().captured(1).toLower();
    return holdsEssentialTables(tables, error);
}

// Every table of the catalog's schema goes, in the transaction that then
// loads the archive: the catalog ends exactly as the backup has it.
const QString kDropEveryTable = QStringLiteral(
    "DO $$ DECLARE r record; BEGIN "
    "FOR r IN SELECT tablename FROM pg_tables WHERE schemaname = current_schema() LOOP "
    "EXECUTE 'DROP TABLE IF EXISTS ' || quote_ident(r.tablename) || ' CASCADE'; "
    "END LOOP; END $$");

} // namespace

QString postgresTool(const QString &name)
{
    // The newest client reads archives of every older server.
    QStringList versions = QDir(kPostgresRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
              [&numeric](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &version : versions) {
        const QFileInfo tool(QStringLiteral("%1/%2/bin/%3").arg(kPostgresRoot, version, name));
        if (tool.isFile() && tool.isExecutable())
            return tool.filePath();
    }
    return QStandardPaths::findExecutable(name);
}

bool write(const QSqlDatabase &db, const QString &file, QString *error)
{
    if (!db.isOpen()) {
        fail(error, QStringLiteral("no database connection"));
        return false;
    }
    return schema::engineOf(db) == schema::Engine::Postgres ? writePostgres(db, file, error)
                                                            : writeSqlite(db, file, error);
}

bool check(const QSqlDatabase &db, const QString &file, QString *error)
{
    return schema::engineOf(db) == schema::Engine::Postgres ? checkPostgres(db, file, error)
                                                            : checkSqlite(file, error);
}

PendingRestore::~PendingRestore()
{
    if (!m_checkedCopy.isEmpty())
        QFile::remove(m_checkedCopy);
    if (!m_script.isEmpty())
        QDir(QFileInfo(m_script).absolutePath()).removeRecursively();
}

bool PendingRestore::prepare(const QSqlDatabase &db, const QString &file, QString *error)
{
    if (!db.isValid() || !db.isOpen()) {
        fail(error, QStringLiteral("no database connection"));
        return false;
    }
    m_postgres = schema::engineOf(db) == schema::Engine::Postgres;
    if (!m_postgres) {
        // The copy that is checked is the one put in place.
        m_catalogFile = db.databaseName();
        m_checkedCopy = reserveSibling(m_catalogFile, error);
        return !m_checkedCopy.isEmpty() && copyFile(file, m_checkedCopy, error)
               && checkSqlite(m_checkedCopy, error);
    }
    m_environment = postgresEnvironment(db);
    if (!checkPostgres(db, file, error))
        return false;
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    if (!dir.isValid()) {
        fail(error, dir.errorString());
        return false;
    }
    m_script = dir.filePath(QStringLiteral("restore.sql"));
    // Owners and grants of the machine the backup came from do not apply here.
    return runTool(QStringLiteral("pg_restore"),
                   {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("-f"),
                    m_script, QStringLiteral("--"), file},
                   m_environment, error);
}

bool PendingRestore::replace(QString *error)
{
    if (!m_postgres) {
        if (m_checkedCopy.isEmpty() || !replaceFile(m_checkedCopy, m_catalogFile, error))
            return false;
        m_checkedCopy.clear();
        return true;
    }
    if (m_script.isEmpty())
        return false;
    // One transaction: psql rolls it all back at the first error. A
    // workstation holding a lock makes it fail rather than wait for ever.
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-q"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"),
                    QStringLiteral("-c"), QStringLiteral("SET lock_timeout = '10s'"), QStringLiteral("-c"),
                    kDropEveryTable, QStringLiteral("-f"), m_script},
                   m_environment, error);
}

} // namespace backup

// ---- the data module's operations ---------------------------------------------

namespace {
const QString kCopyError = QStringLiteral("خطأ في النسخ");
const QString kNothingRestored = QStringLiteral("خطأ لم يتم استرجاع شيء");
} // namespace

bool TDataForm::BackUp(const QString &fileName)
{
    // The file system would take the name only up to a NUL.
    if (tk::hasForbiddenCharacter(fileName)) {
        tk::msg::error(tk::badFileNameMessage());
        return false;
    }
    // An account being edited goes into the copy as it stands.
    if (UserTB().isEditing())
        UserTB().post();
    QString error;
    if (backup::write(database(), fileName, &error))
        return true;
    qWarning().noquote() << "backup to" << fileName << "failed:" << error;
    tk::msg::error(kCopyError);
    return false;
}

TDataForm::RestoreResult TDataForm::Restore(const QString &fileName,
                                            const std::function<bool()> &passwordGate)
{
    if (tk::hasForbiddenCharacter(fileName)) {
        tk::msg::error(tk::badFileNameMessage());
        return RestoreResult::Refused;
    }
    if (passwordGate && !passwordGate()) {
        tk::msg::error(kNothingRestored);
        return RestoreResult::Refused;
    }
    backup::PendingRestore pending;
    QString error;
    bool ok = pending.prepare(database(), fileName, &error);
    if (ok) {
        CloseDB();
        ok = pending.replace(&error);
    }
    if (ok)
        return RestoreResult::Restored;
    qWarning().noquote() << "restore from" << fileName << "failed:" << error;
    tk::msg::error(kCopyError);
    return RestoreResult::Failed;
}
