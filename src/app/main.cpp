// Program body: show the main window and make the others, then run the loop
// until the main window closes.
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

    startProgram();
    const int rc = app.exec();
    destroyWindows();
    return rc;
}
