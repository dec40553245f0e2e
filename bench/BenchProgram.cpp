#include "BenchProgram.h"

#include "report/ReportPainter.h"
#include "app/AbsenceLinks.h"
#include "app/Program.h"
#include "rules/Balances.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <cstdio>

// ---- the presence recomputation, counted where the windows call it -------------
//
// The link step routes the windows' calls of DataModule::UpdatePresence
// through this wrapper (ld --wrap, see CMakeLists.txt), so that the
// recomputation can be counted and timed inside any operator action without
// the program knowing.

namespace {
bench::PresenceUse g_presence;
double g_presenceHeldMs = 0;
}

extern "C" bool __real__ZN10DataModule14UpdatePresenceEPN8presence7SummaryE(DataModule *self,
                                                                            presence::Summary *summary);

extern "C" bool __wrap__ZN10DataModule14UpdatePresenceEPN8presence7SummaryE(DataModule *self,
                                                                            presence::Summary *summary)
{
    const qint64 start = bench::nowNs();
    const bool ok = __real__ZN10DataModule14UpdatePresenceEPN8presence7SummaryE(self, summary);
    if (g_presenceHeldMs > 0) {
        const qint64 until = start + qint64(g_presenceHeldMs * 1e6);
        while (bench::nowNs() < until) {
        }
    }
    g_presence.ms += bench::msSince(start);
    ++g_presence.runs;
    return ok;
}

namespace bench {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double msSince(qint64 startNs) { return double(nowNs() - startNs) / 1e6; }

double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void resetPresenceUse() { g_presence = PresenceUse(); }
void holdPresenceTo(double ms) { g_presenceHeldMs = ms; }
PresenceUse presenceUse() { return g_presence; }

// ---- painting ----------------------------------------------------------------------

namespace {

// Watches for the first paint of a window or any widget in it.
class PaintWatch : public QObject {
public:
    // `window` is asked as paints arrive: it may not exist yet when watching starts.
    explicit PaintWatch(std::function<QWidget *()> window) : m_window(std::move(window))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // The moment the first painting of the window was over, or 0 on a timeout.
    qint64 wait(int timeoutMs)
    {
        const qint64 deadline = nowNs() + qint64(timeoutMs) * 1000000;
        while (!m_paintedAt && nowNs() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return m_paintedAt;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            QWidget *window = m_window();
            if (window && (w == window || window->isAncestorOf(w))) {
                m_seen = true;
                // A window paints all its widgets in one go; what is posted
                // now runs when that is over, before anything the painting
                // itself queued.
                QMetaObject::invokeMethod(this, [this] { m_paintedAt = nowNs(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<QWidget *()> m_window;
    bool m_seen = false;
    qint64 m_paintedAt = 0;
};

// An action on a window, timed until the window has painted and what the
// action queued (an activation, say) has run. `paintedAt`, when given,
// receives the moment of the first paint itself.
double untilPainted(const std::function<QWidget *()> &window, const std::function<void()> &action,
                    qint64 *paintedAt = nullptr)
{
    const qint64 start = nowNs();
    {
        PaintWatch watch(window);
        action();
        const qint64 painted = watch.wait(600000);
        if (!painted)
            std::fprintf(stderr, "no paint of %s\n", window() ? qPrintable(window()->objectName()) : "a window");
        if (paintedAt)
            *paintedAt = painted;
    }
    settle();
    return msSince(start);
}

} // namespace

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double showEmptyWindow(qint64 sinceNs, bool withText)
{
    static QMainWindow *window = nullptr;
    delete window;
    window = new QMainWindow;
    if (withText) {
        auto *line = new QLabel(QStringLiteral("برنامج شؤون الموظفين"));
        QFont font = line->font();
        font.setFamily(QStringLiteral("Noto Sans Arabic"));
        line->setFont(font);
        window->setCentralWidget(line);
    }
    qint64 painted = 0;
    untilPainted([] { return static_cast<QWidget *>(window); }, [] { window->showMaximized(); }, &painted);
    return double(painted - sinceNs) / 1e6;
}

// ---- the session ----------------------------------------------------------------------

namespace {

const QString kCatalogName = QStringLiteral("bench");

void writeLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

} // namespace

Session::Session(const Target &target) : m_target(target)
{
    const QString data = m_dir.path() + QStringLiteral("/data");
    QString server, catalog = kCatalogName;
    if (target.isPostgres()) {
        server = target.server;
        catalog = target.database;
    } else {
        QDir().mkpath(data);
        m_target.file = data + QLatin1Char('/') + kCatalogName + QStringLiteral(".db");
        if (!QFile::copy(target.file, m_target.file))
            qFatal("cannot copy %s", qPrintable(target.file));
        QFile(m_target.file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    DataModule::setEmbeddedPath(data);
    OptionsWindow::setOptionsPath(m_dir.path() + QStringLiteral("/options.txt"));
    // The options window's fifteen lines: the catalog, and no preview switch
    // (the attendance lists preview whatever it says).
    writeLines(OptionsWindow::optionsPath(),
               {QStringLiteral("0"), QStringLiteral("to"), QStringLiteral("1/1/2010"), server,
                target.isPostgres() ? target.user : QString(), target.isPostgres() ? target.password : QString(),
                catalog, QStringLiteral("8388608"), QString(), QStringLiteral("0"), QStringLiteral("a"),
                QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("0")});
    tk::setToday(kToday);
}

Session::~Session()
{
    if (m_started) {
        if (mainWindow)
            mainWindow->setConfirmExit(false);
        destroyWindows();
    }
    tk::msg::setResponder({});
    tk::msg::setDialogResponder({});
}

void Session::answerDialogs(std::function<int(QDialog *)> responder)
{
    tk::msg::setResponder([](tk::msg::Kind, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return false;
    });
    tk::msg::setDialogResponder(responder ? std::move(responder)
                                          : std::function<int(QDialog *)>([](QDialog *) { return int(QDialog::Rejected); }));
}

double Session::start(qint64 sinceNs)
{
    answerDialogs();
    qint64 painted = 0;
    // As the program body starts: the main window shown, the rest made
    // after its first paint; then the catalog connected.
    untilPainted([] { return static_cast<QWidget *>(mainWindow); }, startProgram, &painted);
    m_started = true;
    while (!mainWindow->isStarted())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return double(painted - sinceNs) / 1e6;
}

bool Session::signIn()
{
    mainWindow->UEdit()->setText(kUserName);
    mainWindow->PEdit()->setText(kPassword);
    mainWindow->signIn();
    settle();
    return mainWindow->SignedInUid() > 0;
}

// ---- windows ---------------------------------------------------------------------------

namespace {

// The query window's leave list, chosen on the open window after its first
// choice (not timed).
double queryLeaveList()
{
    queryWindow->setChoice(QueryWindow::Employees);
    settle();
    const qint64 start = nowNs();
    queryWindow->setChoice(QueryWindow::Leave);
    settle();
    return msSince(start);
}

} // namespace

QList<WindowUse> recordWindows()
{
    auto use = [](const char *name, const char *command, QWidget *(*window)(),
                  QLineEdit *(*searchBox)() = nullptr) {
        WindowUse w;
        w.name = QString::fromUtf8(name);
        w.command = QString::fromLatin1(command);
        w.window = window;
        if (searchBox)
            w.searchBox = searchBox;
        return w;
    };
    WindowUse query = use("query window", "m4", []() -> QWidget * { return queryWindow; });
    query.listName = QStringLiteral("leave list");
    query.showList = queryLeaveList;
    return {
        use("employees (F9)", "EmployeeAction", []() -> QWidget * { return employeeWindow; },
            []() -> QLineEdit * { return employeeWindow->searchBox(); }),
        use("leave (F2)", "VacAction", []() -> QWidget * { return leaveWindow; },
            []() -> QLineEdit * { return leaveWindow->Edit1(); }),
        use("absence (F5)", "ViewNotInAction", []() -> QWidget * { return absenceWindow; },
            []() -> QLineEdit * { return absenceWindow->Edit1(); }),
        use("courses (F6)", "DoraAction", []() -> QWidget * { return courseWindow; },
            []() -> QLineEdit * { return courseWindow->Edit1(); }),
        use("balances", "Balance", []() -> QWidget * { return balanceWindow; }),
        use("leave return (F3)", "BAckVac", []() -> QWidget * { return leaveReturnWindow; },
            []() -> QLineEdit * { return leaveReturnWindow->Edit1(); }),
        use("absence return (F4)", "BackNotIn", []() -> QWidget * { return absenceReturnWindow; },
            []() -> QLineEdit * { return absenceReturnWindow->Edit1(); }),
        query,
    };
}

double openWindow(const WindowUse &w)
{
    QAction *command = mainWindow->action(w.command);
    if (!command || !command->isEnabled())
        qFatal("the command %s cannot run", qPrintable(w.command));
    QPointer<QWidget> target = w.window();
    return untilPainted([target] { return target.data(); }, [command] { command->trigger(); });
}

void closeWindow(const WindowUse &w)
{
    w.window()->close();
    settle();
}

double searchByNumber(const WindowUse &w, int number)
{
    QLineEdit *box = w.searchBox();
    const qint64 start = nowNs();
    box->setText(QString::number(number));
    settle();
    return msSince(start);
}


// ---- per-record work ---------------------------------------------------------------------

void showEmployee(int id) { employeeWindow->searchBox()->setText(QString::number(id)); }

void refreshEmployee() { employeeWindow->refreshEmployee(); }

void selectForBalance(int id) { showEmployee(id); }

// What the employee window runs for the balances of one employee: the
// balance rule, which reads his approved leave per type itself.
void refreshBalance(int id)
{
    rules::balancesOf(dataModule->database(), id, tk::today(), SundayCountStart());
}

void recomputePresence() { dataModule->UpdatePresence(); }

QSqlDatabase programDatabase() { return dataModule->database(); }

// ---- lists ------------------------------------------------------------------------------------

namespace {

// A print command through the preview: the preview window is shown until
// it has painted, then closed.
double timePreview(const std::function<void()> &print)
{
    double ms = -1;
    const qint64 start = nowNs();
    Session::answerDialogs([&](QDialog *dialog) {
        PaintWatch watch([dialog] { return static_cast<QWidget *>(dialog); });
        dialog->show();
        watch.wait(600000);
        ms = msSince(start);
        dialog->hide();
        return int(QDialog::Rejected);
    });
    print();
    Session::answerDialogs();
    settle();
    return ms;
}

} // namespace

double previewAttendance() { return timePreview([] { mainWindow->action(QStringLiteral("PrAttendAction"))->trigger(); }); }

double previewLargeGroup()
{
    return timePreview([] { PrintPresentOf(kLargeGroupCode, kLargeGroupName); });
}

double printLastListToPdf(const QString &folder)
{
    rep::setPrintToFolder(folder);
    const qint64 start = nowNs();
    presentList->printReport();
    const double ms = msSince(start);
    rep::setPrintToFolder(QString());
    return ms;
}

int lastListRows()
{
    const auto *rows = presentList ? presentList->findChild<tk::Dataset *>(QStringLiteral("ServingRows")) : nullptr;
    return rows && rows->isOpen() ? rows->recordCount() : 0;
}

} // namespace bench
