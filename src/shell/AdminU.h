#pragma once
// The main window's database administration: backup, restore, emptying the
// database and bringing an older catalog forward; and starting the program
// again. The handlers are TMainForm's (N28Click, RestoreMClick, N16Click,
// N21Click); the rest are free functions.

#include <QString>
#include <QStringList>
#include <functional>

namespace tk {
class Dataset;
}

// Attaches backup, restore, delete-all, upgrade, help and about to the main
// window's commands. Called once, after every window exists.
void connectAdminCommands();

// Password gate, then every table emptied in a fixed order, in one
// transaction: all of them or, on a failure, none ("خطأ لم يتم حذف شيء").
void DeleteAllData();
// Adds what older catalogs lack; what is there already is left alone, so a
// second run changes nothing. Then RestartProgram.
void UpgradeSchema();
// Closes the table dataset, deletes its rows and opens it again; false when
// the delete or the reopening failed. A refused delete leaves the dataset
// closed, for the caller to reopen once it has rolled back.
bool EmptyTable(tk::Dataset &table);
// Closes the main window without the exit question and starts the program
// again with its arguments.
void RestartProgram();
// The program's own file is started (no shell); web and mail links are
// opened through Qt; anything else is refused. How the started program
// shows itself is its own affair on this platform: `shown` is not used.
void RunFile(const QString &fileName, bool shown);
// Tests: receives what RunFile would start instead of starting it; empty
// starts for real.
void setProgramStarter(std::function<void(const QString &program, const QStringList &arguments)> starter);
