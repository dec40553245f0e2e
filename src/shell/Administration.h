#pragma once
// The main window's database administration: backup, restore, emptying the
// database and bringing an older catalog forward; and starting the program
// again. The handlers are MainWindow's (backUpCatalog, restoreCatalog, confirmDeleteAllData,
// confirmUpgradeCatalog); the rest are free functions.

#include <QString>
#include <QStringList>
#include <functional>

class MainWindow;

// Attaches backup, restore, delete-all and upgrade to the main window's
// commands.
void connectAdminCommands(MainWindow &main);

// Password gate (the signed-in administrator's own password), then every
// table emptied in a fixed order, in one transaction: all of them or, on a
// failure, none ("خطأ لم يتم حذف شيء").
void DeleteAllData(MainWindow &main);
// Adds what older catalogs lack; what is there already is left alone, so a
// second run changes nothing. Then RestartProgram.
void UpgradeSchema(MainWindow &main);
// Closes the main window without the exit question and starts the program
// again with its arguments.
void RestartProgram(MainWindow &main);
// The program's own file is started (no shell); web and mail links are
// opened through Qt; anything else is refused. How the started program
// shows itself is its own affair on this platform: `shown` is not used.
void RunFile(const QString &fileName, bool shown);
// Tests: receives what RunFile would start instead of starting it; empty
// starts for real.
void setProgramStarter(std::function<void(const QString &program, const QStringList &arguments)> starter);
