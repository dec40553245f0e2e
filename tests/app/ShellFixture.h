#pragma once
// Every window of the program on a fresh catalog of the running engine:
// the options file points at the catalog, message boxes are answered and
// recorded, and rows are seeded with bound values before the main window
// is first shown.

#include "TestDb.h"
#include "rules/Passwords.h"
#include "app/Program.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class ShellFixture {
public:
    // Answer to Yes/No questions.
    bool answerYes = true;

    // `makeWindows` false leaves making them to the test (the program's own
    // start, say).
    explicit ShellFixture(bool makeWindows = true)
    {
        tk::msg::clearLog();
        tk::msg::setResponder([this](tk::msg::Kind, const QString &) { return answerYes; });
        DataModule::setEmbeddedPath(m_dir.path() + QStringLiteral("/data"));
        OptionsWindow::setOptionsPath(optionsPath());
        const testdb::Catalog c = testdb::fresh(testdb::engine());
        if (c.engine == QLatin1String("postgres")) {
            m_server = c.server;
            m_user = c.user;
            m_password = c.password;
            m_catalog = c.name;
        }
        writeOptions();
        if (makeWindows)
            createWindows();
    }

    ~ShellFixture()
    {
        destroyWindows();
        tk::msg::setResponder({});
        tk::msg::clearLog();
    }

    QString optionsPath() const { return m_dir.path() + QStringLiteral("/options.txt"); }

    // Fifteen lines as the options window writes them; the preview line is 0.
    void writeOptions(const QString &server = QString())
    {
        QFile f(optionsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QStringList lines{QStringLiteral("0"), QStringLiteral("to"), QStringLiteral("1/1/2010"),
                                server.isEmpty() ? m_server : server, m_user, m_password,
                                m_catalog, QStringLiteral("8388608"), QStringLiteral("LogoLB"),
                                QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("b"),
                                QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("0")};
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    // Connects the data module so that rows can be seeded before start().
    bool connect()
    {
        return dataModule->OpenDB(m_server, m_user, m_password, m_catalog);
    }

    // The main window's first showing, and the start-up that follows its
    // first paint (connection, administrator check).
    void start()
    {
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        QTRY_VERIFY(mainWindow->isStarted());
    }

    // A statement with bound values; a failure is logged.
    QSqlQuery run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(dataModule->database());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qWarning() << sql << q.lastError().text();
        return q;
    }
    bool exec(const QString &sql, const QVariantList &values = {}) { return run(sql, values).isActive(); }
    // The first column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q = run(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    bool addEmployee(int id, const QString &name)
    {
        return exec(QStringLiteral("insert into employee (ID, EName) values (?, ?)"), {id, name});
    }

    // An account whose Pass column holds `stored` as given.
    int addAccount(int employeeId, const QString &userName, const QString &stored, bool admin)
    {
        if (!exec(QStringLiteral("insert into users (EID, UName, IsAdm, Pass) values (?, ?, ?, ?)"),
                  {employeeId, userName, admin ? 1 : 0, stored}))
            return 0;
        return scalar(QStringLiteral("select UID from users where UName=?"), {userName}).toInt();
    }

    int addUser(int employeeId, const QString &userName, const QString &password, bool admin)
    {
        return addAccount(employeeId, userName, hashPassword(password), admin);
    }

    void signIn(const QString &userName, const QString &password)
    {
        mainWindow->UEdit()->setText(userName);
        mainWindow->PEdit()->setText(password);
        mainWindow->signIn();
    }

    // The texts of the boxes shown since the last call.
    QStringList messages()
    {
        QStringList texts;
        for (const tk::msg::Record &r : tk::msg::log())
            texts << r.text;
        tk::msg::clearLog();
        return texts;
    }

private:
    QTemporaryDir m_dir;
    QString m_server, m_user, m_password, m_catalog = QStringLiteral("staffrec");
};
