#pragma once
// The program as the operator meets it, for the benchmarks: its windows made
// and shown as the program body does, on a generated catalog, and driven by
// their own commands. Every place that names a window, a command or a
// control of the program is in this file's functions, so that renaming them
// touches only these.

#include "BenchCatalog.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QDialog;
class QLineEdit;
class QWidget;

namespace bench {

// The system's monotonic clock in nanoseconds (the same in every process),
// and the milliseconds since a reading of it.
qint64 nowNs();
double msSince(qint64 startNs);
// The process's peak resident memory (VmHWM) in MiB.
double peakMemoryMiB();

// Hands the events already queued to their receivers (repaints included).
void settle();

// The presence recomputation as the windows run it: how often it ran and how
// long it took since the last reset.
struct PresenceUse {
    int runs = 0;
    double ms = 0;
};
void resetPresenceUse();
PresenceUse presenceUse();
// While non-zero, each recomputation keeps the processor busy until this many
// milliseconds have passed since it began, so that what a window does after
// it starts from the same state at every catalog size.
void holdPresenceTo(double ms);

// ---- the program's session --------------------------------------------------

class Session {
public:
    // Writes the options file naming `target` in a private folder; an
    // SQLite catalog is copied there first, so the cached one stays as
    // generated. No window exists yet.
    explicit Session(const Target &target);
    ~Session();

    // The catalog this session's program uses (for the engine's client).
    const Target &target() const { return m_target; }

    // Starts as the program body does (the main window shown maximised, the
    // other windows made after its first paint, then the catalog connected);
    // returns the milliseconds from `sinceNs` (see nowNs) until the main
    // window first painted.
    double start(qint64 sinceNs = nowNs());
    // Signs in with the generated administrator's account.
    bool signIn();
    // Message boxes and modal dialogs are answered without showing; the
    // boxes' texts go to the log.
    static void answerDialogs(std::function<int(QDialog *)> responder = {});

private:
    Target m_target;
    QTemporaryDir m_dir;
    bool m_started = false;
};

// An empty maximised main window, or one that shows a line of Arabic text
// in the program's font; the milliseconds from `sinceNs` until it first
// painted.
double showEmptyWindow(qint64 sinceNs = nowNs(), bool withText = false);

// ---- the record windows, the query window and their searches ----------------

struct WindowUse {
    QString name;                        // as the table shows it
    QString command;                     // the main window's command that opens it
    std::function<QWidget *()> window;
    // The search box by military number; none for the windows without one.
    std::function<QLineEdit *()> searchBox;
    // A list the open window shows on request (the query window's leave
    // list): its milliseconds.
    QString listName;
    std::function<double()> showList;
};
// Employees, leave, absence, courses, balances, the leave and absence
// returns and the query window, in that order.
QList<WindowUse> recordWindows();

// Runs the window's command as the operator does and waits until the window
// has painted; the milliseconds it took.
double openWindow(const WindowUse &w);
void closeWindow(const WindowUse &w);
// Types `number` into the window's search box at once and lets the window
// show the result; the milliseconds it took.
double searchByNumber(const WindowUse &w, int number);

// ---- per-record work of the employee window ------------------------------------

// Makes `id` the employee window's current employee (the window open).
void showEmployee(int id);
// The employee window's per-record refresh of the current employee.
void refreshEmployee();
// The balance refresh of employee `id`: his leave taken per type and his
// balances (the employee made current first, not timed).
void selectForBalance(int id);
void refreshBalance(int id);
// The presence recomputation on its own.
void recomputePresence();
// The program's connection.
QSqlDatabase programDatabase();

// ---- lists and printing ------------------------------------------------------------

// The attendance list of everybody (the main window's command), through the
// preview: the milliseconds until the preview first painted.
double previewAttendance();
// The list of every serving employee of the large group, through the
// preview; the milliseconds until the preview first painted.
double previewLargeGroup();
// Prints the list last previewed to a PDF file in `folder`; the
// milliseconds it took.
double printLastListToPdf(const QString &folder);
// Rows of the list last shown.
int lastListRows();

} // namespace bench
