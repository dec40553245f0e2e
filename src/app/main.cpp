// Program body: create every window once, in order, then run the loop.
#include "data/DataU.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("staffrec"));
    QApplication::setLayoutDirection(Qt::RightToLeft);

    DataForm = new TDataForm(&app);
    QString error;
    QTextStream out(stdout);
    if (!DataForm->OpenDB(QString(), QString(), QString(), QStringLiteral("staffrec"), &error)) {
        out << "cannot open the catalog: " << error << Qt::endl;
        return 1;
    }
    out << "catalog open: " << TDataForm::embeddedPath() << "/staffrec.db" << Qt::endl;
    DataForm->CloseDB();
    return 0;
}
