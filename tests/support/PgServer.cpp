/*
 * Runs a PostgreSQL server private to one test. create picks the newest installed server programs,
 * makes a directory with mktemp, runs initdb with trust authentication, then tries random ports
 * until pg_ctl starts. Every outside command goes through run, which wraps it in runuser as
 * postgres when the effective user is root and records failure output in m_why. start and stop do
 * nothing if already in the wanted state. The destructor stops the server and removes the
 * directory.
 */
#include "PgServer.h"

#include <QCollator>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <unistd.h>

namespace testdb {

namespace {

// Sorts version directories in descending numeric order, so "16" comes before "9" (a plain string
// order would put "9" first). Returns the first bin folder with both pg_ctl and initdb, or an
// empty string when none exists.
QString newestBin()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
              [&numeric](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")) && QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// PostgreSQL refuses to run its server as root, hence the switch to the postgres user in run.
bool asRoot() { return ::geteuid() == 0; }

} // namespace

bool PgServer::available() { return !newestBin().isEmpty(); }

bool PgServer::run(const QStringList &command, int timeoutMs)
{
    QStringList full = command;
    QString program = full.takeFirst();
    // For example, mktemp -d ... becomes runuser -u postgres -- mktemp -d ..., so the directory
    // belongs to the user the server runs as.
    if (asRoot()) {
        full.prepend(program);
        full = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + full;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setWorkingDirectory(QStringLiteral("/tmp"));
    p.start(program, full);
    // Failure covers a timeout, a crash and a non-zero exit. Stderr and stdout are joined into
    // m_why, with a generic message if both are empty.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_why = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput()).trimmed();
        if (m_why.isEmpty())
            m_why = program + QStringLiteral(" failed");
        return false;
    }
    // Set only on success; create reads it to learn the path mktemp printed.
    m_lastOutput = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

bool PgServer::create()
{
    m_bin = newestBin();
    if (m_bin.isEmpty()) {
        m_why = QStringLiteral("the PostgreSQL server programs are not installed");
        return false;
    }
    if (!run({QStringLiteral("mktemp"), QStringLiteral("-d"), QStringLiteral("-p"), QStringLiteral("/tmp"),
              QStringLiteral("staffrec-pgown.XXXXXX")}))
        return false;
    m_dir = m_lastOutput;
    if (!run({m_bin + QStringLiteral("/initdb"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync"),
              QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-D"), m_dir + QStringLiteral("/data")}))
        return false;
    // Up to 8 random ports from 20000 to 59999; a port already in use makes pg_ctl fail, and
    // another is tried. After 8 failures m_why holds the last error.
    for (int attempt = 0; attempt < 8; ++attempt) {
        m_port = 20000 + int(QRandomGenerator::global()->bounded(40000));
        if (start())
            return true;
    }
    return false;
}

bool PgServer::start()
{
    if (m_running)
        return true;
    // -w with -t 30 waits up to 30 seconds for the server to accept connections. -k puts the Unix
    // socket in the private directory, and fsync=off speeds up the disposable data.
    m_running = run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir + QStringLiteral("/data"),
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-l"),
                     m_dir + QStringLiteral("/server.log"), QStringLiteral("-o"),
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir),
                     QStringLiteral("start")});
    return m_running;
}

bool PgServer::stop()
{
    if (!m_running)
        return true;
    // If stopping fails, m_running stays true, so the destructor's stop tries again.
    m_running = !run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir + QStringLiteral("/data"),
                      QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    return !m_running;
}

bool PgServer::createDatabase(const QString &name)
{
    // A new connection name per call keeps this from colliding with any other registered
    // QSqlDatabase connection.
    const QString connection = QStringLiteral("pgserver_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        admin.setHostName(QStringLiteral("127.0.0.1"));
        admin.setPort(m_port);
        admin.setUserName(QStringLiteral("postgres"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        ok = admin.open();
        if (ok) {
            QSqlQuery q(admin);
            ok = q.exec(QStringLiteral("create database ") + name + QStringLiteral(" encoding 'UTF8' template template0"));
            if (!ok)
                m_why = q.lastError().text();
        } else {
            m_why = admin.lastError().text();
        }
        admin.close();
    }
    // The inner block has already destroyed the admin handle; otherwise removeDatabase would find
    // the connection still in use.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

PgServer::~PgServer()
{
    stop();
    // The prefix check limits rm -rf to a directory that create's mktemp made.
    if (!m_dir.isEmpty() && m_dir.startsWith(QStringLiteral("/tmp/staffrec-pgown.")))
        run({QStringLiteral("rm"), QStringLiteral("-rf"), m_dir});
}

} // namespace testdb
