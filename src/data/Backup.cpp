#include "data/Backup.h"

#include "data/DataModule.h"
#include "data/Schema.h"
#include "toolkit/Failures.h"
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
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>
#include <sys/stat.h>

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

// An empty file beside `target` that only this call uses, readable by its
// owner only: a backup holds every password hash and the whole register.
QString reserveSibling(const QString &target, QString *error)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(error, QStringLiteral("cannot write in %1: %2").arg(info.absolutePath(), file.errorString()));
        return {};
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.fileName();
}

// Whether two names reach one file (links included).
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The embedded catalog's own file and the files SQLite keeps beside it
// while it works: a copy written there would destroy the catalog.
bool isLiveCatalog(const QSqlDatabase &db, const QString &file)
{
    if (schema::engineOf(db) != schema::Engine::SQLite)
        return false;
    const QString catalog = db.databaseName();
    const QString target = QFileInfo(file).absoluteFilePath();
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString live = QFileInfo(catalog + suffix).absoluteFilePath();
        if (live == target || sameFile(live, target))
            return true;
    }
    return false;
}

bool usable(const schema::Inspection &found, QString *error)
{
    if (found.usable)
        return true;
    fail(error, QStringLiteral("not a catalog this program can use: ") + found.problem);
    return false;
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

// Checks a copy of a backup and brings it forward when it is older: it is
// the copy that is put in place.
bool checkSqliteCopy(const QString &file, QString *error)
{
    const QString name = QStringLiteral("backup_check_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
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
                ok = true;
            q.finish();
            schema::Inspection found;
            if (ok) {
                found = schema::inspect(db);
                ok = usable(found, error);
            }
            if (ok && found.needsUpgrade) {
                ok = schema::upgrade(db, schema::firstSectionNumber(db), error)
                     && usable(schema::inspect(db), error);
            }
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

// The schema that holds the archive's employee table; empty when the
// archive has none (it is no backup of a catalog).
QString archiveSchema(const QByteArray &listing)
{
    // "215; 1259 16386 TABLE public employee owner"
    static const QRegularExpression tableLine(
        QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE\\s+(\\S+)\\s+(\\S+)\\s"),
        QRegularExpression::MultilineOption);
    for (auto it = tableLine.globalMatch(QString::fromUtf8(listing)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).toLower() == QLatin1String("employee"))
            return m.captured(1);
    }
    return {};
}

// The archive's statements with its schema renamed to `scratch`. Only
// statements change: the rows between COPY and "\." are left as they are.
QByteArray intoSchema(const QByteArray &script, const QString &schema, const QString &scratch)
{
    const bool plain = QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_$]*$")).match(schema).hasMatch();
    QString quoted = schema;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QRegularExpression qualifier(
        plain ? QStringLiteral("(?<![\\w$\"])%1\\.").arg(QRegularExpression::escape(schema))
              : QStringLiteral("\"%1\"\\.").arg(QRegularExpression::escape(quoted)));
    const QRegularExpression createSchema(QStringLiteral("^(CREATE|ALTER|COMMENT ON) SCHEMA "));
    QByteArray out;
    bool inRows = false;
    for (const QByteArray &rawLine : script.split('\n')) {
        if (inRows) {
            out += rawLine + '\n';
            inRows = rawLine != "\\.";
            continue;
        }
        QString line = QString::fromUtf8(rawLine);
        if (createSchema.match(line).hasMatch())
            continue;
        line.replace(qualifier, scratch + QLatin1Char('.'));
        inRows = line.startsWith(QLatin1String("COPY ")) && line.endsWith(QLatin1String("FROM stdin;"));
        out += line.toUtf8() + '\n';
    }
    return out;
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool exec(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    fail(error, q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return false;
}

// ---- what a restore takes from a backup ----------------------------------------

const QString kRowsDoNotFit = QStringLiteral("بيانات النسخة الاحتياطية لا تطابق قواعد قاعدة البيانات");

// Whether `sql` finds a row; false with `error` when it cannot run.
bool findsRow(const QSqlDatabase &db, const QString &sql, bool *found, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        fail(error, q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
        return false;
    }
    *found = q.next();
    return true;
}

// The first rule of the catalog that a row of the backup's tables in `from`
// (a schema, or SQLite's attached file) breaks, as the operator is told it;
// empty when every row keeps them. The constraints of the tables the rows
// are copied into catch the rest, but SQLite checks no text length and
// neither engine can name the rule in the operator's words.
QString brokenRule(const QSqlDatabase &db, const QString &from, QString *error)
{
    const QString prefix = from + QLatin1Char('.');
    struct Check {
        QString sql;
        QString reason;
    };
    for (const schema::Table &t : schema::tables()) {
        if (t.name == QLatin1String("schema_version"))
            continue;
        const QString table = prefix + t.name;
        QVector<Check> checks;
        for (const schema::Column &c : t.columns) {
            const QString column = c.name.toLower();
            if (c.notNull || c.type == schema::Type::Flag)
                checks.append({QStringLiteral("select 1 from %1 where %2 is null").arg(table, column),
                               QStringLiteral("في النسخة الاحتياطية حقل إلزامي فارغ: %1 في الجدول %2")
                                   .arg(c.name, t.name)});
            if (c.type == schema::Type::VarChar)
                checks.append({QStringLiteral("select 1 from %1 where length(%2) > %3").arg(table, column).arg(c.size),
                               QStringLiteral("في النسخة الاحتياطية نص أطول مما يتسع له الحقل %1 في الجدول %2 (%3 حرفاً)")
                                   .arg(c.name, t.name)
                                   .arg(c.size)});
            if (c.unique)
                checks.append({QStringLiteral("select 1 from %1 where %2 is not null group by %2 having count(*) > 1")
                                   .arg(table, column),
                               t.name == QLatin1String("users")
                                   ? QStringLiteral("في النسخة الاحتياطية أكثر من حساب باسم المستخدم نفسه")
                                   : QStringLiteral("في النسخة الاحتياطية قيم مكررة في الحقل %1 من الجدول %2")
                                         .arg(c.name, t.name)});
        }
        const QString key = t.keyColumns().join(QLatin1Char(',')).toLower();
        if (!key.isEmpty())
            checks.append({QStringLiteral("select 1 from %1 group by %2 having count(*) > 1").arg(table, key),
                           QStringLiteral("في النسخة الاحتياطية سجلات مكررة المفتاح في الجدول %1").arg(t.name)});
        for (const schema::ForeignKey &fk : t.foreignKeys)
            checks.append({QStringLiteral("select 1 from %1 c where c.%2 is not null and not exists "
                                          "(select 1 from %3%4 r where r.%5 = c.%2)")
                               .arg(table, fk.column.toLower(), prefix, fk.refTable, fk.refColumn.toLower()),
                           QStringLiteral("في النسخة الاحتياطية سجلات في الجدول %1 تشير إلى سجلات غير موجودة في الجدول %2")
                               .arg(t.name, fk.refTable)});
        for (const Check &check : checks) {
            bool found = false;
            if (!findsRow(db, check.sql, &found, error))
                return kRowsDoNotFit;
            if (found) {
                fail(error, QStringLiteral("rule broken: ") + check.sql);
                return check.reason;
            }
        }
    }
    return {};
}

// Copies the rows of the catalog's own tables from `from` into the tables
// the program made in `to`: nothing else of the backup (no trigger, view,
// function, index or changed column) comes along. On PostgreSQL the
// engine then numbers on after the copied rows.
bool copyRows(QSqlDatabase &db, const QString &from, const QString &to, QString *error)
{
    const bool postgres = schema::engineOf(db) == schema::Engine::Postgres;
    for (const schema::Table &t : schema::tables()) {
        if (t.name == QLatin1String("schema_version"))
            continue;
        QStringList columns;
        for (const schema::Column &c : t.columns)
            columns << c.name.toLower();
        // The text of an older date column that did not read as a date
        // stays beside it, as the upgrade leaves it in a live catalog.
        QSqlQuery shape(db);
        if (!shape.exec(QStringLiteral("select * from %1.%2 where 1 = 0").arg(from, t.name))) {
            fail(error, shape.lastError().text());
            return false;
        }
        const QSqlRecord found = shape.record();
        for (const schema::Column &c : t.columns) {
            const QString kept = c.name.toLower() + QStringLiteral("old");
            if (c.type == schema::Type::Date && found.contains(kept)) {
                if (!exec(db, QStringLiteral("alter table %1.%2 add %3 text").arg(to, t.name, kept), error))
                    return false;
                columns << kept;
            }
        }
        const QString list = columns.join(QLatin1Char(','));
        if (!exec(db, QStringLiteral("insert into %1.%2 (%3) select %3 from %4.%2").arg(to, t.name, list, from), error))
            return false;
        const QString identity = t.identityColumn().toLower();
        if (postgres && !identity.isEmpty()
            && !exec(db,
                     QStringLiteral("select setval(pg_get_serial_sequence('%1.%2', '%3'), coalesce(max(%3), 0) + 1, "
                                    "false) from %1.%2")
                         .arg(to, t.name, identity),
                     error))
            return false;
    }
    return true;
}

// Fills the new catalog file `fresh` with the program's tables and the
// rows of the checked copy `source`. `reason` gets what the operator is
// told when the rows break the catalog's rules.
bool fillSqliteCatalog(const QString &fresh, const QString &source, QString *reason, QString *error)
{
    const QString name = QStringLiteral("restore_fill_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fresh);
        if (!db.open()) {
            fail(error, db.lastError().text());
        } else {
            QSqlQuery attach(db);
            ok = attach.prepare(QStringLiteral("attach database ? as source"));
            attach.addBindValue(source);
            ok = ok && attach.exec();
            if (!ok)
                fail(error, attach.lastError().text());
            ok = ok && db.transaction() && schema::createCatalogInTransaction(db, error);
            if (ok) {
                *reason = brokenRule(db, QStringLiteral("source"), error);
                ok = reason->isEmpty();
            }
            if (ok && !copyRows(db, QStringLiteral("source"), QStringLiteral("main"), error)) {
                *reason = kRowsDoNotFit;
                ok = false;
            }
            ok = ok && db.commit();
            if (!ok)
                db.rollback();
            QSqlQuery(db).exec(QStringLiteral("detach database source"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The archive's table of contents less everything but tables, their rows
// and their numbering: no trigger, view, function, rule or policy of the
// backup is ever made, not even beside the catalog.
QByteArray tablesAndRowsOnly(const QByteArray &listing)
{
    static const QRegularExpression kept(
        QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+(TABLE|TABLE DATA|SEQUENCE|SEQUENCE SET|SEQUENCE OWNED BY|DEFAULT)\\s"));
    QByteArray out;
    for (const QByteArray &line : listing.split('\n')) {
        if (kept.match(QString::fromUtf8(line)).hasMatch())
            out += line + '\n';
    }
    return out;
}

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
    if (isLiveCatalog(db, file)) {
        fail(error, QStringLiteral("the backup file would be the catalog itself: ") + file);
        return false;
    }
    return schema::engineOf(db) == schema::Engine::Postgres ? writePostgres(db, file, error)
                                                            : writeSqlite(db, file, error);
}

PendingRestore::~PendingRestore()
{
    for (const QString &file : {m_checkedCopy, m_freshCopy})
        if (!file.isEmpty())
            QFile::remove(file);
    dropScratch();
    if (!m_connection.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void PendingRestore::dropScratch()
{
    if (m_scratch.isEmpty() || m_connection.isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isOpen() || db.open()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("drop schema if exists %1 cascade").arg(m_scratch));
        q.exec(QStringLiteral("drop schema if exists %1 cascade").arg(freshSchema()));
    }
    m_scratch.clear();
}

bool PendingRestore::prepare(const QSqlDatabase &db, const QString &file, QString *error)
{
    m_reason.clear();
    if (!db.isValid() || !db.isOpen()) {
        fail(error, QStringLiteral("no database connection"));
        return false;
    }
    m_postgres = schema::engineOf(db) == schema::Engine::Postgres;
    if (m_postgres)
        return preparePostgres(db, file, error);
    m_catalogFile = db.databaseName();
    if (!QFileInfo(file).isFile()) {
        fail(error, QStringLiteral("no such file: ") + file);
        return false;
    }
    // The backup is checked and brought forward in a copy of its own; a new
    // catalog made by the program beside the live one takes its rows, and
    // that is what is put in place.
    m_checkedCopy = reserveSibling(m_catalogFile, error);
    if (m_checkedCopy.isEmpty() || !copyFile(file, m_checkedCopy, error) || !checkSqliteCopy(m_checkedCopy, error))
        return false;
    m_freshCopy = reserveSibling(m_catalogFile, error);
    return !m_freshCopy.isEmpty() && fillSqliteCatalog(m_freshCopy, m_checkedCopy, &m_reason, error);
}

bool PendingRestore::preparePostgres(const QSqlDatabase &db, const QString &file, QString *error)
{
    if (!QFileInfo(file).isFile()) {
        fail(error, QStringLiteral("no such file: ") + file);
        return false;
    }
    const QProcessEnvironment env = postgresEnvironment(db);
    QByteArray listing;
    // "--" ends the options: a file name that starts with "-" stays a name.
    if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("-l"), QStringLiteral("--"), file}, env, error,
                 &listing))
        return false;
    const QString schemaName = archiveSchema(listing);
    if (schemaName.isEmpty()) {
        fail(error, QStringLiteral("the backup has no table employee"));
        return false;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        fail(error, dir.errorString());
        return false;
    }
    const QString contents = dir.filePath(QStringLiteral("contents.list"));
    {
        QFile list(contents);
        if (!list.open(QIODevice::WriteOnly) || list.write(tablesAndRowsOnly(listing)) < 0 || !list.flush()) {
            fail(error, list.errorString());
            return false;
        }
    }
    const QString archiveScript = dir.filePath(QStringLiteral("archive.sql"));
    // Owners and grants of the machine the backup came from do not apply here.
    if (!runTool(QStringLiteral("pg_restore"),
                 {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("-L"), contents,
                  QStringLiteral("-f"), archiveScript, QStringLiteral("--"), file},
                 env, error))
        return false;
    QFile in(archiveScript);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(error, in.errorString());
        return false;
    }
    m_scratch = QStringLiteral("staffrec_restore_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString script = dir.filePath(QStringLiteral("restore.sql"));
    QFile out(script);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(intoSchema(in.readAll(), schemaName, m_scratch)) < 0 || !out.flush()) {
        fail(error, out.errorString());
        m_scratch.clear();
        return false;
    }
    out.close();

    m_connection = QStringLiteral("restore_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase own = QSqlDatabase::cloneDatabase(db, m_connection);
    QSqlQuery current(db);
    if (!own.open() || !current.exec(QStringLiteral("select current_schema()")) || !current.next()) {
        fail(error, own.isOpen() ? current.lastError().text() : own.lastError().text());
        m_scratch.clear();
        return false;
    }
    m_liveSchema = current.value(0).toString();
    // Loaded beside the catalog, in a transaction of its own: nothing of
    // the catalog changes here.
    if (!runTool(QStringLiteral("psql"),
                 {QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-q"), QStringLiteral("-v"),
                  QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"), QStringLiteral("-c"),
                  QStringLiteral("create schema ") + m_scratch, QStringLiteral("-f"), script},
                 env, error)) {
        m_scratch.clear();
        return false;
    }
    // Checked and brought forward where it was loaded; then the program's
    // own tables are made in a second schema and take its rows. Only that
    // second schema's tables replace the catalog's.
    if (!own.transaction()) {
        fail(error, own.lastError().text());
        return false;
    }
    bool ok = exec(own, QStringLiteral("set local search_path to ") + m_scratch, error);
    schema::Inspection found;
    if (ok) {
        found = schema::inspect(own);
        ok = usable(found, error);
    }
    if (ok && found.needsUpgrade) {
        ok = schema::upgradeInTransaction(own, schema::firstSectionNumber(own), error);
        found = schema::inspect(own);
        if (ok && (!usable(found, error) || found.needsUpgrade)) {
            fail(error, QStringLiteral("the backup could not be brought forward"));
            ok = false;
        }
    }
    if (ok) {
        m_reason = brokenRule(own, m_scratch, error);
        ok = m_reason.isEmpty();
    }
    ok = ok && exec(own, QStringLiteral("create schema ") + freshSchema(), error)
         && exec(own, QStringLiteral("set local search_path to ") + freshSchema(), error)
         && schema::createCatalogInTransaction(own, error);
    if (ok && !copyRows(own, m_scratch, freshSchema(), error)) {
        m_reason = kRowsDoNotFit;
        ok = false;
    }
    if (ok && own.commit())
        return true;
    if (ok)
        fail(error, own.lastError().text());
    own.rollback();
    return false;
}

bool PendingRestore::replace(QString *error)
{
    if (!m_postgres) {
        if (m_freshCopy.isEmpty() || !replaceFile(m_freshCopy, m_catalogFile, error))
            return false;
        m_freshCopy.clear();
        return true;
    }
    if (m_scratch.isEmpty() || m_connection.isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() && !db.open()) {
        fail(error, db.lastError().text());
        return false;
    }
    // One transaction: the catalog's tables dropped and the new ones moved
    // into their place. A workstation holding a lock makes it fail rather
    // than wait for ever.
    if (!db.transaction()) {
        fail(error, db.lastError().text());
        return false;
    }
    bool ok = exec(db, QStringLiteral("set local lock_timeout = '10s'"), error);
    const QString live = quoteIdentifier(m_liveSchema);
    QStringList present;
    if (ok) {
        QSqlQuery q(db);
        ok = q.prepare(QStringLiteral("select tablename from pg_tables where schemaname = ?"));
        q.addBindValue(m_liveSchema);
        ok = ok && q.exec();
        while (ok && q.next())
            present << q.value(0).toString();
        if (!ok)
            fail(error, q.lastError().text());
    }
    for (int i = 0; ok && i < present.size(); ++i)
        ok = exec(db, QStringLiteral("drop table if exists %1.%2 cascade").arg(live, quoteIdentifier(present[i])),
                  error);
    for (const schema::Table &t : schema::tables()) {
        if (!ok)
            break;
        ok = exec(db, QStringLiteral("alter table %1.%2 set schema %3").arg(freshSchema(), t.name, live), error);
    }
    ok = ok && exec(db, QStringLiteral("drop schema %1 cascade").arg(freshSchema()), error)
         && exec(db, QStringLiteral("drop schema %1 cascade").arg(m_scratch), error);
    if (ok && db.commit()) {
        m_scratch.clear();
        return true;
    }
    if (ok)
        fail(error, db.lastError().text());
    db.rollback();
    return false;
}

} // namespace backup

// ---- the data module's operations ---------------------------------------------

namespace {
const QString kCopyError = QStringLiteral("خطأ في النسخ");
const QString kNothingRestored = QStringLiteral("خطأ لم يتم استرجاع شيء");
} // namespace

bool DataModule::BackUp(const QString &fileName)
{
    // The copy holds every account and the whole register.
    if (!m_session.signedIn()) {
        tk::msg::error(tk::failure::text(tk::failure::Kind::NotPermitted));
        return false;
    }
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
    tk::failure::log(QStringLiteral("backup to ") + fileName + QStringLiteral(" failed"), error);
    tk::msg::error(kCopyError);
    return false;
}

DataModule::RestoreResult DataModule::Restore(const QString &fileName,
                                            const std::function<bool()> &passwordGate)
{
    if (tk::hasForbiddenCharacter(fileName)) {
        tk::msg::error(tk::badFileNameMessage());
        return RestoreResult::Refused;
    }
    // Whoever asks, only an administrator's restore replaces the catalog.
    if (!m_session.isAdmin() || (passwordGate && !passwordGate())) {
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
    tk::failure::log(QStringLiteral("restore from ") + fileName + QStringLiteral(" failed"), error);
    tk::msg::error(pending.reason().isEmpty() ? kCopyError : kCopyError + QLatin1Char('\n') + pending.reason());
    return RestoreResult::Failed;
}
