/*
 * Records and replays statements for the client yardstick. recordStatements hooks SQLite's
 * statement trace on the program's connection and captures each statement with its bound values
 * expanded. saveStatements and loadStatements keep them one per line between runs. runInClient
 * writes them into a script framed by clock queries, runs it in sqlite3 or psql, and turns each
 * pair of printed clock readings into one round's milliseconds.
 */
#include "BenchClient.h"

#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QTextStream>
#include <sqlite3.h>

namespace bench {

namespace {

int traceStatement(unsigned type, void *context, void *statement, void *sql)
{
    // Only statement-start events are used. sql is the prepared text, and statements run by
    // triggers arrive starting with "--"; they are skipped so only the program's own statements
    // are replayed.
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // Statements of triggers come as comments.
    if (static_cast<const char *>(sql)[0] == '-' && static_cast<const char *>(sql)[1] == '-')
        return 0;
    // The expanded text has bound values written as literals. SQLite allocates it, so it is freed
    // with sqlite3_free, and a null result drops the statement.
    char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    if (expanded) {
        // Newlines become spaces so each statement fits the one-per-line files.
        static_cast<QStringList *>(context)->append(QString::fromUtf8(expanded).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        sqlite3_free(expanded);
    }
    return 0;
}

sqlite3 *handleOf(QSqlDatabase db)
{
    // Qt's SQLite driver gives its handle as a QVariant typed sqlite3*. Any other type, such as
    // another driver's handle, yields null and recording is skipped.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

QString terminated(const QString &statement)
{
    // Both clients run a statement only once it is terminated by a semicolon.
    return statement.endsWith(QLatin1Char(';')) ? statement : statement + QLatin1Char(';');
}

// What each client reads and writes between the clock readings.
struct Dialect {
    QString quiet, loud, clock;
};

Dialect dialectOf(const Target &t)
{
    // In psql, \o /dev/null discards query output, \o sends it back to stdout, and the clock
    // prints milliseconds since the epoch.
    if (t.isPostgres())
        return {QStringLiteral("\\o /dev/null"), QStringLiteral("\\o"),
                QStringLiteral("select extract(epoch from clock_timestamp()) * 1000;")};
    // The SQLite clock subtracts the Julian day of the Unix epoch and scales days to milliseconds,
    // printed with three decimals.
    return {QStringLiteral(".output /dev/null"), QStringLiteral(".output stdout"),
            QStringLiteral("select printf('%.3f', (julianday('now') - 2440587.5) * 86400000.0);")};
}

} // namespace

QStringList recordStatements(QSqlDatabase db, const std::function<void()> &action)
{
    QStringList statements;
    sqlite3 *handle = handleOf(db);
    if (!handle) {
        action();
        return statements;
    }
    // The trace points at the local list, so it is removed before the list goes out of scope.
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, &statements);
    action();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return statements;
}

QList<double> runInClient(const Target &target, const QStringList &setup, const QStringList &block, int rounds,
                          QString *error)
{
    QList<double> times;
    QStringList statements = block;
    if (target.isPostgres()) {
        // The engine's own statements stay with it.
        statements.removeIf([](const QString &s) { return s.startsWith(QLatin1String("pragma"), Qt::CaseInsensitive); });
    }
    if (statements.isEmpty()) {
        *error = QStringLiteral("no statements recorded");
        return times;
    }
    const Dialect d = dialectOf(target);
    QTemporaryFile script;
    if (!script.open()) {
        *error = QStringLiteral("cannot write the client's script");
        return times;
    }
    {
        // Output is off except around each clock query, so stdout holds only the readings: setup
        // once, then per round the clock, the block and the clock. Three rounds should print six
        // numbers.
        QTextStream out(&script);
        out << d.quiet << '\n';
        for (const QString &s : setup)
            out << terminated(s) << '\n';
        for (int round = 0; round < rounds; ++round) {
            out << d.loud << '\n' << d.clock << '\n' << d.quiet << '\n';
            for (const QString &s : std::as_const(statements))
                out << terminated(s) << '\n';
            out << d.loud << '\n' << d.clock << '\n';
        }
    }
    script.close();

    QProcess client;
    if (target.isPostgres()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!target.password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), target.password);
        client.setProcessEnvironment(env);
        const QString host = target.server.section(QLatin1Char(':'), 0, 0);
        const QString port = target.server.section(QLatin1Char(':'), 1);
        // -X skips the user's startup file, and -A and -t print bare values. ON_ERROR_STOP makes a
        // failing statement end psql with a non-zero exit.
        QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host,
                         QStringLiteral("-U"), target.user, QStringLiteral("-d"), target.database,
                         QStringLiteral("-f"), script.fileName()};
        if (!port.isEmpty())
            args << QStringLiteral("-p") << port;
        client.start(QStringLiteral("psql"), args);
    } else {
        client.setStandardInputFile(script.fileName());
        // -bail stops at the first error, and the script arrives on standard input.
        client.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), target.file});
    }
    if (!client.waitForFinished(30 * 60 * 1000) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0) {
        *error = QString::fromUtf8(client.readAllStandardError()).trimmed().section(QLatin1Char('\n'), 0, 2);
        if (error->isEmpty())
            *error = client.errorString();
        return times;
    }
    QList<double> marks;
    for (const QByteArray &line : client.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const double v = line.trimmed().toDouble(&ok);
        if (ok)
            marks << v;
    }
    // Round r is marks[2r+1] minus marks[2r], so readings of 100.0 and 142.5 give 42.5 ms. A count
    // other than twice the rounds means the run stopped early.
    if (marks.size() != 2 * rounds) {
        *error = QStringLiteral("the client's clock readings are missing");
        return times;
    }
    for (int round = 0; round < rounds; ++round)
        times << marks.at(2 * round + 1) - marks.at(2 * round);
    return times;
}

bool saveStatements(const QString &path, const QStringList &statements)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString &s : statements)
        f.write(QString(s).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n');
    return true;
}

QStringList loadStatements(const QString &path)
{
    QFile f(path);
    QStringList statements;
    if (!f.open(QIODevice::ReadOnly))
        return statements;
    // Blank lines are skipped, including the empty piece after the final newline.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            statements << QString::fromUtf8(line);
    return statements;
}

} // namespace bench
