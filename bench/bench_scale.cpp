// What the operator waits for, and the memory of a session, on generated
// catalogs of 1k, 10k and 100k employees, on SQLite and on PostgreSQL: one
// table per engine with each figure at each size, its ratio and its goal.
//
//   bench_scale [--scales 1000,10000,100000] [--engines sqlite,postgres]
//
// PostgreSQL runs when BENCH_PG_SERVER names a server ("host:port"; also
// BENCH_PG_USER, BENCH_PG_PASSWORD). Generated SQLite catalogs are kept in
// catalogs/ beside this program and made again only when the generator or
// the catalog's shape changes.
//
// Every measurement runs in a process of its own (this program with
// --worker): a start-up is a start-up, and the peak memory is one session's.
// Times are medians of a few runs; a run that takes long is not repeated.

#include "BenchCatalog.h"
#include "BenchClient.h"
#include "BenchProgram.h"

#include "data/Schema.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <numeric>

using namespace bench;

namespace {

// ---- small helpers ------------------------------------------------------------------

QString listed(const QList<double> &values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'g', 4);
    return texts.join(QLatin1Char(' '));
}

// A figure from its runs: the median goes to the driver, the runs to the log.
void report(const QString &key, const QList<double> &runs, double divisor = 1);

void report(const QString &key, double value)
{
    std::printf("RESULT\t%s\t%.17g\n", qPrintable(key), value);
    std::fflush(stdout);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return NAN;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

void report(const QString &key, const QList<double> &runs, double divisor)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(key), qPrintable(listed(runs)));
    report(key, median(runs) / divisor);
}

// Runs `run` (which returns its own milliseconds) up to `maxRuns` times,
// stopping once `budgetMs` is spent; at least once.
QList<double> repeat(const std::function<double()> &run, int maxRuns, double budgetMs)
{
    QList<double> times;
    double spent = 0;
    while (times.size() < maxRuns && (times.isEmpty() || spent < budgetMs)) {
        times << run();
        spent += times.last();
    }
    return times;
}

// Gives freed memory back to the system and resets the peak resident memory
// to what the process holds then; returns that in MiB (-1 when the kernel
// cannot). Without giving it back, what a step allocates again would not
// show as growth.
double resetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return peakMemoryMiB();
}

void likeTheProgram()
{
    QApplication::setApplicationName(QStringLiteral("staffrec"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

// The generated SQLite catalogs are kept beside the work folder, which each
// run empties.
QString catalogFolder(const QString &work) { return QDir::cleanPath(work + QStringLiteral("/../catalogs")); }

struct WorkerArgs {
    QString mode, engine, work;
    int employees = 0;

    Target target() const
    {
        return engine == QLatin1String("postgres") ? postgresTarget(employees)
                                                   : sqliteTarget(employees, catalogFolder(work));
    }
    QString statementsFile(const QString &what) const
    {
        return QStringLiteral("%1/%2-%3.sql").arg(work, what).arg(employees);
    }
};

// ---- the figures against the engine's own client --------------------------------------

// What the client runs before the timed rounds: the session's own table and,
// on SQLite, what the program sets on its connection.
QStringList clientSetup(const Target &t)
{
    const schema::Engine engine = t.isPostgres() ? schema::Engine::Postgres : schema::Engine::SQLite;
    QStringList setup{schema::createTableSql(*schema::table(QStringLiteral("sumvac")), engine, true)};
    if (!t.isPostgres())
        setup.prepend(QStringLiteral("pragma foreign_keys = on"));
    return setup;
}

// A per-item figure of the program and of the engine's client: `items` runs
// of `one` make a round. The first round is not timed; on SQLite it records
// the statements, which the PostgreSQL run reads back, so that both clients
// run what the program ran on SQLite (the program's statements are the same
// on both engines).
void compareWithClient(const WorkerArgs &args, const Session &session, const QString &key, int items,
                       const std::function<void(int item)> &prepareItem, const std::function<void(int item)> &one,
                       int maxRounds, double budgetMs)
{
    QStringList statements;
    for (int i = 0; i < items; ++i) {
        prepareItem(i);
        if (session.target().isPostgres())
            one(i);
        else
            statements += recordStatements(programDatabase(), [&] { one(i); });
    }
    if (!session.target().isPostgres())
        saveStatements(args.statementsFile(key), statements);
    else
        statements = loadStatements(args.statementsFile(key));

    const QList<double> rounds = repeat(
        [&] {
            double ms = 0;
            for (int i = 0; i < items; ++i) {
                prepareItem(i);
                const qint64 start = nowNs();
                one(i);
                ms += msSince(start);
            }
            return ms;
        },
        maxRounds, budgetMs);
    report(key + QStringLiteral(".program"), rounds, items);

    QString error;
    const QList<double> client = runInClient(session.target(), clientSetup(session.target()), statements,
                                             int(rounds.size()), &error);
    if (client.isEmpty())
        std::fprintf(stderr, "%s: the engine's client did not run: %s\n", qPrintable(key), qPrintable(error));
    else
        report(key + QStringLiteral(".client"), client, items);
}

// Employees spread over the catalog.
QList<int> sampleEmployees(int employees, int count)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << int((qint64(i) * 7919 % count) * employees / count + employees / (2 * count)) + 1;
    return ids;
}

// ---- workers ----------------------------------------------------------------------------

// The start-up figures count from the moment the driver starts the worker
// process to the first paint (the worker's own preparation, copying the
// catalog, left out): the clock is the system's monotonic one, which both
// processes read.
int emptyPaintWorker(int argc, char **argv, bool withText)
{
    QApplication app(argc, argv);
    likeTheProgram();
    const qint64 started = nowNs();
    report(QStringLiteral("paint.at"), double(started) + showEmptyWindow(started, withText) * 1e6);
    return 0;
}

// The program started as its body does, on the worker's catalog, its
// start-up reported; then `then`, signed in.
int runProgram(int argc, char **argv, const WorkerArgs &args, const std::function<void(Session &)> &then = {})
{
    const qint64 begin = nowNs();
    std::unique_ptr<QApplication> app;   // outlives the session's windows
    Session session(args.target());
    report(QStringLiteral("paint.setup"), msSince(begin));
    app = std::make_unique<QApplication>(argc, argv);
    likeTheProgram();
    const qint64 started = nowNs();
    report(QStringLiteral("paint.at"), double(started) + session.start(started) * 1e6);
    if (then) {
        if (!session.signIn())
            qFatal("cannot sign in");
        then(session);
    }
    return 0;
}

// Longer than any recomputation at the largest catalog, on either engine.
constexpr double kPresenceHeldMs = 1500;

void timeWindows(int employees)
{
    // A search that finds records costs about twice one that finds none,
    // so the median must fall among employees who have records at every
    // size: of five, three had no course at 1k and none at 100k, and of
    // twenty, half had an absence at 1k. Of these twenty-five, at least
    // sixteen have records of each kind at each size.
    const QList<int> searched = sampleEmployees(employees, 25);
    for (const WindowUse &w : recordWindows()) {
        // Each opening less the presence recomputation it ran.
        int presenceRuns = 0;
        const auto timeOpens = [&] {
            QList<double> opens;
            for (;;) {
                resetPresenceUse();
                const double ms = openWindow(w) - presenceUse().ms;
                if (opens.isEmpty())
                    presenceRuns = presenceUse().runs;
                opens << ms;
                if (opens.size() >= 5 || std::accumulate(opens.cbegin(), opens.cend(), 0.0) >= 5000)
                    return opens;
                closeWindow(w);
            }
        };
        report(QStringLiteral("open.") + w.name, timeOpens());
        report(QStringLiteral("presence.runs.") + w.name, presenceRuns);
        if (presenceRuns > 0) {
            // What the window does after 0.7 s of recomputation at 100k runs
            // slower than after 10 ms at 1k, though it executes the same
            // instructions: spinning for 0.7 s in place of the recomputation
            // at 1k slows it as much. Held to one duration at every size,
            // the recomputation is left out of the ratio.
            closeWindow(w);
            holdPresenceTo(kPresenceHeldMs);
            report(QStringLiteral("open.held.") + w.name, timeOpens());
            holdPresenceTo(0);
        }
        if (w.searchBox) {
            int next = 0;
            const QList<double> searches =
                repeat([&] { return searchByNumber(w, searched.at(next++ % searched.size())); },
                       int(searched.size()), 5000);
            report(QStringLiteral("search.") + w.name, searches);
        }
        if (w.showList)
            report(QStringLiteral("shows.") + w.name, repeat(w.showList, 3, 5000));
        closeWindow(w);
    }
}

void timePerRecordWork(const WorkerArgs &args, const Session &session)
{
    const QList<WindowUse> windows = recordWindows();
    const WindowUse &employeesWindow = windows.first();
    openWindow(employeesWindow);

    const QList<double> presence = repeat(
        [] {
            const qint64 start = nowNs();
            recomputePresence();
            return msSince(start);
        },
        5, 10000);
    report(QStringLiteral("presence.program"), presence);
    {
        QStringList statements;
        if (!session.target().isPostgres()) {
            statements = recordStatements(programDatabase(), recomputePresence);
            saveStatements(args.statementsFile(QStringLiteral("presence")), statements);
        } else {
            statements = loadStatements(args.statementsFile(QStringLiteral("presence")));
        }
        QString error;
        const QList<double> client = runInClient(session.target(), clientSetup(session.target()), statements,
                                                 int(presence.size()), &error);
        if (client.isEmpty())
            std::fprintf(stderr, "presence: the engine's client did not run: %s\n", qPrintable(error));
        else
            report(QStringLiteral("presence.client"), client);
    }

    const QList<int> ids = sampleEmployees(args.employees, 20);
    compareWithClient(
        args, session, QStringLiteral("refresh"), int(ids.size()), [&](int i) { showEmployee(ids.at(i)); },
        [](int) { refreshEmployee(); }, 5, 10000);
    compareWithClient(
        args, session, QStringLiteral("balance"), int(ids.size()), [&](int i) { selectForBalance(ids.at(i)); },
        [&](int i) { refreshBalance(ids.at(i)); }, 5, 10000);
    closeWindow(employeesWindow);
}

void timeLongList(const WorkerArgs &args)
{
    double before = resetPeakMemory();
    const QList<double> previews = repeat(previewLargeGroup, 3, 5000);
    report(QStringLiteral("list.rows"), lastListRows());
    report(QStringLiteral("list.preview"), previews);
    if (before >= 0)
        report(QStringLiteral("list.preview_memory"), peakMemoryMiB() - before);

    QTemporaryDir pdf(args.work + QStringLiteral("/pdf-XXXXXX"));
    before = resetPeakMemory();
    report(QStringLiteral("list.print"), printLastListToPdf(pdf.path()));
    if (before >= 0)
        report(QStringLiteral("list.print_memory"), peakMemoryMiB() - before);
}

int timingWorker(int argc, char **argv, const WorkerArgs &args)
{
    return runProgram(argc, argv, args, [&](Session &session) {
        timePerRecordWork(args, session);
        timeLongList(args);
    });
}

// An operator's session: start-up, every window opened (and reopened while
// that is quick) and searched by number, then the attendance list
// previewed and printed; its peak memory last.
int sessionWorker(int argc, char **argv, const WorkerArgs &args)
{
    return runProgram(argc, argv, args, [&](Session &) {
        timeWindows(args.employees);
        resetPresenceUse();
        previewAttendance();
        report(QStringLiteral("presence.runs.attendance"), presenceUse().runs);
        QTemporaryDir pdf(args.work + QStringLiteral("/pdf-XXXXXX"));
        printLastListToPdf(pdf.path());
        report(QStringLiteral("session.memory"), peakMemoryMiB());
    });
}

// ---- the driver ----------------------------------------------------------------------------

using Results = QMap<QString, double>;   // "engine/employees/key" -> value

class Driver {
public:
    Driver(const QList<int> &scales, const QStringList &engines, const QString &work)
        : m_scales(scales), m_engines(engines), m_work(work)
    {
        m_clock.start();
    }

    bool prepareAll()
    {
        bool ok = true;
        for (int employees : m_scales)
            for (const QString &engine : m_engines)
                ok = prepareCatalog(target(engine, employees)) && ok;
        return ok;
    }

    void run()
    {
        for (int i = 0; i < 5; ++i) {
            worker(QStringLiteral("empty-paint"), QString(), 0, QStringLiteral("all"));
            worker(QStringLiteral("text-paint"), QString(), 0, QStringLiteral("all"));
        }
        for (int employees : m_scales) {
            for (const QString &engine : m_engines) {
                if (!prepareCatalog(target(engine, employees)))
                    continue;
                // Each of these starts the program: more start-ups while they are quick.
                worker(QStringLiteral("session"), engine, employees, engine);
                worker(QStringLiteral("timing"), engine, employees, engine);
                double spent = 0;
                for (int run = 0; run < 3 && spent < 10000; ++run) {
                    QElapsedTimer t0;
                    t0.start();
                    worker(QStringLiteral("main-paint"), engine, employees, engine);
                    spent += double(t0.elapsed());
                }
            }
        }
        for (const QString &engine : m_engines)
            printTable(engine);
        std::printf("\n(%s in all)\n", qPrintable(duration(double(m_clock.elapsed()))));
    }

private:
    Target target(const QString &engine, int employees) const
    {
        return engine == QLatin1String("postgres") ? postgresTarget(employees)
                                                   : sqliteTarget(employees, catalogFolder(m_work));
    }

    bool prepareCatalog(const Target &t)
    {
        progress(QStringLiteral("%1: catalog").arg(t.label()));
        QString error;
        if (prepare(t, &error))
            return true;
        std::fprintf(stderr, "%s: no catalog: %s\n", qPrintable(t.label()), qPrintable(error));
        return false;
    }

    void progress(const QString &what)
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(duration(double(m_clock.elapsed()))), qPrintable(what));
    }

    void worker(const QString &mode, const QString &engine, int employees, const QString &resultsOf)
    {
        progress(QStringLiteral("%1 %2 %3").arg(resultsOf, employees ? scaleName(employees) : QString(), mode));
        QProcess p;
        const qint64 spawned = nowNs();
        const QString log = QStringLiteral("%1/%2-%3-%4.log").arg(m_work, resultsOf, scaleName(employees), mode);
        p.setStandardErrorFile(log, QIODevice::Append);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--worker"), mode, QStringLiteral("--engine"), engine, QStringLiteral("--employees"),
                 QString::number(employees), QStringLiteral("--work"), m_work});
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            std::fprintf(stderr, "  the %s run failed; see %s\n", qPrintable(mode), qPrintable(log));
        QMap<QString, double> results;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 3 && parts.at(0) == "RESULT")
                results.insert(QString::fromUtf8(parts.at(1)), parts.at(2).toDouble());
        }
        // A start-up: from starting the process to its first paint.
        if (results.contains(QStringLiteral("paint.at"))) {
            const double ms = (results.take(QStringLiteral("paint.at")) - double(spawned)) / 1e6
                              - results.take(QStringLiteral("paint.setup"));
            results.insert(mode == QLatin1String("empty-paint")  ? QStringLiteral("paint.empty")
                           : mode == QLatin1String("text-paint") ? QStringLiteral("paint.text")
                                                                 : QStringLiteral("paint.main"),
                           ms);
        }
        const QString prefix = QStringLiteral("%1/%2/").arg(resultsOf).arg(employees);
        for (auto r = results.cbegin(); r != results.cend(); ++r)
            m_samples[prefix + r.key()] << r.value();
    }

    double value(const QString &engine, int employees, const QString &key) const
    {
        return median(m_samples.value(QStringLiteral("%1/%2/%3").arg(engine).arg(employees).arg(key)));
    }

    static QString duration(double ms)
    {
        if (std::isnan(ms))
            return QStringLiteral("-");
        if (ms < 1)
            return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
        if (ms < 100)
            return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
        if (ms < 1000)
            return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
        if (ms < 120000)
            return QString::number(ms / 1000, 'f', 2) + QStringLiteral(" s");
        return QString::number(ms / 60000, 'f', 1) + QStringLiteral(" min");
    }
    static QString mib(double v) { return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', 0) + QStringLiteral(" MiB"); }
    static QString times(double v) { return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', 2) + QStringLiteral("×"); }
    static QString count(double v) { return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', 0); }

    struct Row {
        QString figure;
        QList<QString> cells;
        QString ratio, goal;
    };

    // A figure at each size, with its ratio largest size / smallest size.
    Row scaled(const QString &engine, const QString &figure, const QString &key, const QString &goal,
               QString (*format)(double) = duration) const
    {
        Row r{figure, {}, {}, goal};
        for (int n : m_scales)
            r.cells << format(value(engine, n, key));
        r.ratio = times(value(engine, m_scales.last(), key) / value(engine, m_scales.first(), key));
        return r;
    }

    // The quotient of two figures at each size; the ratio column holds the largest.
    Row quotient(const QString &figure, const std::function<double(int)> &q,
                 const QString &goal) const
    {
        Row r{figure, {}, {}, goal};
        double worst = NAN;
        for (int n : m_scales) {
            const double v = q(n);
            r.cells << times(v);
            if (!std::isnan(v) && (std::isnan(worst) || v > worst))
                worst = v;
        }
        r.ratio = times(worst) + QStringLiteral(" max");
        return r;
    }

    void printTable(const QString &engine) const
    {
        const QString ratioHead = QStringLiteral("%1/%2").arg(scaleName(m_scales.last()), scaleName(m_scales.first()));
        QList<Row> rows;
        const double empty = value(QStringLiteral("all"), 0, QStringLiteral("paint.empty"));
        Row emptyRow{QStringLiteral("first paint: empty maximised Qt window"), {}, {}, {}};
        for (int i = 0; i < m_scales.size(); ++i)
            emptyRow.cells << duration(empty);
        rows << emptyRow;
        // What showing any text costs first (the fonts' loading): the floor
        // under every window of the program.
        const double text = value(QStringLiteral("all"), 0, QStringLiteral("paint.text"));
        Row textRow{QStringLiteral("  the same with one line of Arabic text"), {}, {}, {}};
        for (int i = 0; i < m_scales.size(); ++i)
            textRow.cells << duration(text);
        textRow.ratio = QString::number(text / empty, 'f', 2) + QStringLiteral("× empty");
        rows << textRow;
        rows << scaled(engine, QStringLiteral("first paint: signed-out main window"), QStringLiteral("paint.main"), {});
        rows << quotient(QStringLiteral("  main window / empty window"),
                         [&](int n) { return value(engine, n, QStringLiteral("paint.main")) / empty; },
                         QStringLiteral("≤ 2× each size"));
        for (const WindowUse &w : recordWindows()) {
            const bool held = !std::isnan(value(engine, m_scales.first(), QStringLiteral("open.held.") + w.name));
            rows << scaled(engine, QStringLiteral("open ") + w.name, QStringLiteral("open.") + w.name,
                           held ? QString() : QStringLiteral("≤ 1.5× ") + ratioHead);
            if (held)
                rows << scaled(engine, QStringLiteral("  recomputation held to %1 s at every size").arg(kPresenceHeldMs / 1000),
                               QStringLiteral("open.held.") + w.name, QStringLiteral("≤ 1.5× ") + ratioHead);
        }
        for (const WindowUse &w : recordWindows())
            if (w.searchBox)
                rows << scaled(engine, QStringLiteral("search by number: ") + w.name, QStringLiteral("search.") + w.name,
                               QStringLiteral("≤ 1.5× ") + ratioHead);
        for (const WindowUse &w : recordWindows())
            if (w.showList)
                rows << scaled(engine, w.name + QStringLiteral(": ") + w.listName, QStringLiteral("shows.") + w.name, {});
        for (const WindowUse &w : recordWindows())
            if (value(engine, m_scales.first(), QStringLiteral("presence.runs.") + w.name) > 0)
                rows << scaled(engine, QStringLiteral("  presence runs on opening ") + w.name,
                               QStringLiteral("presence.runs.") + w.name, QStringLiteral("1"), count);
        rows << scaled(engine, QStringLiteral("  presence runs: attendance list"), QStringLiteral("presence.runs.attendance"),
                       QStringLiteral("1"), count);

        auto versusClient = [&](const QString &figure, const QString &key, const QString &goal) {
            rows << scaled(engine, figure, key + QStringLiteral(".program"), {});
            rows << scaled(engine, QStringLiteral("  the same statements in the engine's client"),
                           key + QStringLiteral(".client"), {});
            rows << quotient(QStringLiteral("  program / client"),
                             [&](int n) {
                                 return value(engine, n, key + QStringLiteral(".program"))
                                        / value(engine, n, key + QStringLiteral(".client"));
                             },
                             goal);
        };
        versusClient(QStringLiteral("presence recomputation"), QStringLiteral("presence"), QStringLiteral("≤ 1.2× each size"));
        versusClient(QStringLiteral("employee window: per-record refresh"), QStringLiteral("refresh"),
                     QStringLiteral("≤ 1.5× each size"));
        versusClient(QStringLiteral("balance refresh"), QStringLiteral("balance"), QStringLiteral("≤ 1.5× each size"));

        rows << scaled(engine, QStringLiteral("long list: rows (serving employees of a group)"), QStringLiteral("list.rows"), {},
                       count);
        rows << scaled(engine, QStringLiteral("  first page in the preview"), QStringLiteral("list.preview"),
                       QStringLiteral("≤ 1 s at 100k"));
        rows << scaled(engine, QStringLiteral("  memory added by the preview"), QStringLiteral("list.preview_memory"), {}, mib);
        rows << scaled(engine, QStringLiteral("  printing it to PDF"), QStringLiteral("list.print"), {});
        rows << scaled(engine, QStringLiteral("  memory added by printing"), QStringLiteral("list.print_memory"),
                       QStringLiteral("pages streamed"), mib);
        rows << scaled(engine, QStringLiteral("peak memory: every window, attendance list printed"),
                       QStringLiteral("session.memory"), QStringLiteral("< 300 MiB at 100k"), mib);

        QStringList head{engine == QLatin1String("postgres") ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")};
        for (int n : m_scales)
            head << scaleName(n);
        head << ratioHead << QStringLiteral("goal");
        QList<QStringList> lines{head};
        for (const Row &r : std::as_const(rows))
            lines << (QStringList{r.figure} << r.cells << r.ratio << r.goal);
        QList<int> widths(head.size(), 0);
        for (const QStringList &l : std::as_const(lines))
            for (int i = 0; i < l.size(); ++i)
                widths[i] = std::max(widths[i], int(l.at(i).size()));
        std::printf("\n");
        for (const QStringList &l : std::as_const(lines)) {
            QString text;
            for (int i = 0; i < l.size(); ++i)
                text += i == 0 ? l.at(i).leftJustified(widths[i] + 2) : l.at(i).rightJustified(widths[i] + 2);
            std::printf("%s\n", qPrintable(text));
        }
    }

    QList<int> m_scales;
    QStringList m_engines;
    QString m_work;
    QMap<QString, QList<double>> m_samples;
    QElapsedTimer m_clock;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Workers: read their arguments before any application object exists
    // (the start-up figures count from the application's making).
    WorkerArgs args;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (name == QLatin1String("--worker"))
            args.mode = value;
        else if (name == QLatin1String("--engine"))
            args.engine = value;
        else if (name == QLatin1String("--employees"))
            args.employees = value.toInt();
        else if (name == QLatin1String("--work"))
            args.work = value;
    }
    if (args.mode == QLatin1String("empty-paint") || args.mode == QLatin1String("text-paint"))
        return emptyPaintWorker(argc, argv, args.mode == QLatin1String("text-paint"));
    if (args.mode == QLatin1String("main-paint"))
        return runProgram(argc, argv, args);
    if (args.mode == QLatin1String("timing"))
        return timingWorker(argc, argv, args);
    if (args.mode == QLatin1String("session"))
        return sessionWorker(argc, argv, args);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("scales"), QStringLiteral("Catalog sizes in employees."), QStringLiteral("list"),
                      QStringLiteral("1000,10000,100000")});
    parser.addOption({QStringLiteral("engines"), QStringLiteral("sqlite, postgres or both."), QStringLiteral("list"),
                      QStringLiteral("sqlite,postgres")});
    parser.addOption({QStringLiteral("catalogs-only"), QStringLiteral("Only generate the catalogs.")});
    // The script passes its arguments to every benchmark: others' options are no error here.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();

    QList<int> scales;
    for (const QString &s : parser.value(QStringLiteral("scales")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        scales << s.toInt();
    std::sort(scales.begin(), scales.end());
    QStringList engines = parser.value(QStringLiteral("engines")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The client comparison on PostgreSQL replays what the SQLite run recorded.
    std::sort(engines.begin(), engines.end(), [](const QString &a, const QString &b) { return a > b; });
    if (engines.contains(QStringLiteral("postgres")) && qEnvironmentVariableIsEmpty("BENCH_PG_SERVER")) {
        std::fprintf(stderr, "PostgreSQL skipped: BENCH_PG_SERVER is not set\n");
        engines.removeAll(QStringLiteral("postgres"));
    }
    if (scales.isEmpty() || engines.isEmpty())
        return 2;

    const QString work = QCoreApplication::applicationDirPath() + QStringLiteral("/work");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    Driver driver(scales, engines, work);
    if (parser.isSet(QStringLiteral("catalogs-only")))
        return driver.prepareAll() ? 0 : 1;
    driver.run();
    return 0;
}
