// Program body: create every window once, in order, then run the loop until
// the main window closes.
#include "shell/MainWindow.h"
#include "app/Program.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("staffrec"));
    tk::setUpApplication();

    createWindows();
    tk::showMaximizedFront(mainWindow);
    const int rc = app.exec();
    destroyWindows();
    return rc;
}
