// The shared server stops and comes back while the program runs: commands
// say so in Arabic, the connection is regained without a restart, and the
// program never moves to the embedded catalog.
#include "PgServer.h"
#include "data/DataModule.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <memory>

namespace {
using tk::failure::Kind;
const QString kLost = tk::failure::text(Kind::ConnectionLost);
const QString kUnreachable = tk::failure::text(Kind::NoConnection);
const QString kLocal = QStringLiteral("تم الاتصال بقاعدة البيانات المحلية");
} // namespace

class tst_Outage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsGoOnAfterARestart();
    void statementsArePreparedAgainOnTheRegainedSession();
    void commandsSaySoWhileTheServerIsDown();
    void writesAreNotRepeatedOnANewConnection();
    void endedSessionIsRegained();
    void neverFallsBackToTheEmbeddedCatalog();

private:
    QStringList messages();
    int count(const QString &sql);

    testdb::PgServer m_server;
    std::unique_ptr<QTemporaryDir> m_embedded;
    std::unique_ptr<DataModule> m_form;
    QString m_catalog;
};

void tst_Outage::initTestCase()
{
    if (!testdb::PgServer::available())
        QSKIP("the PostgreSQL server programs are not installed");
    QVERIFY2(m_server.create(), qPrintable(m_server.why()));
}

void tst_Outage::init()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.why()));
    m_catalog = QStringLiteral("outage_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
    QVERIFY2(m_server.createDatabase(m_catalog), qPrintable(m_server.why()));
    m_embedded = std::make_unique<QTemporaryDir>();
    DataModule::setEmbeddedPath(m_embedded->path());
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    m_form = std::make_unique<DataModule>();
    QString error;
    QVERIFY2(m_form->OpenDB(m_server.server(), QStringLiteral("postgres"), QString(), m_catalog, &error),
             qPrintable(error));
    m_form->session().signIn({0, QStringLiteral("tester"), QStringLiteral("tester"), true, false});
    QVERIFY(m_form->DoSql(QStringLiteral("insert into employee (ID, EName) values (1, 'a'), (2, 'b')")));
    m_form->EmpTB().refresh();
    tk::msg::clearLog();
}

void tst_Outage::cleanup()
{
    m_form.reset();
    m_embedded.reset();
    tk::msg::setResponder({});
    tk::msg::clearLog();
}

QStringList tst_Outage::messages()
{
    QStringList texts;
    for (const tk::msg::Record &r : tk::msg::log())
        texts << r.text;
    tk::msg::clearLog();
    return texts;
}

int tst_Outage::count(const QString &sql)
{
    return m_form->DoSql(sql) && !m_form->sql1().isEmpty() ? m_form->sql1().value(m_form->sql1().fieldNames().value(0)).toInt()
                                                           : -1;
}

void tst_Outage::readsGoOnAfterARestart()
{
    QVERIFY(m_server.stop());
    QVERIFY(m_server.start());

    tk::Dataset &emp = m_form->EmpTB();
    QVERIFY2(emp.refresh(), qPrintable(emp.lastError()));
    QCOMPARE(messages(), QStringList{kLost});
    QCOMPARE(emp.recordCount(), 2);
    QVERIFY(m_form->isPostgres());

    // What belonged to the old connection is there again: the work table
    // of this workstation, and every later command works without a word.
    QVERIFY(m_form->DoSql(QStringLiteral("insert into sumVac (VacTID, days) values (1, 5)")));
    QCOMPARE(count(QStringLiteral("select count(*) from sumVac")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QVERIFY(m_form->VacTB().refresh());
    QVERIFY(messages().isEmpty());
}

// Statements prepared on the lost session are unknown to the new one:
// none of them is run there, whichever command comes first.
void tst_Outage::statementsArePreparedAgainOnTheRegainedSession()
{
    const QString byNumber = QStringLiteral("select EName from employee where ID=?");
    const QString byName = QStringLiteral("select ID from employee where EName=?");
    QVERIFY(m_form->DoSql(byNumber, {1}));
    QVERIFY(m_form->DoSql(byName, {QStringLiteral("b")}));
    QVERIFY(m_server.stop());
    QVERIFY(m_server.start());

    QVERIFY(m_form->DoSql(byNumber, {2}));
    QCOMPARE(messages(), QStringList{kLost});
    QCOMPARE(m_form->sql1().asString(QStringLiteral("EName")), QStringLiteral("b"));
    QVERIFY2(m_form->DoSql(byName, {QStringLiteral("a")}), qPrintable(m_form->sql1().lastError()));
    QCOMPARE(m_form->sql1().asInt(QStringLiteral("ID")), 1);
    QVERIFY(messages().isEmpty());
}

void tst_Outage::commandsSaySoWhileTheServerIsDown()
{
    QVERIFY(m_server.stop());
    tk::Dataset &emp = m_form->EmpTB();
    QVERIFY(!emp.refresh());
    QCOMPARE(messages(), (QStringList{kLost, kUnreachable}));
    QCOMPARE(emp.lastError(), kUnreachable);
    // Said once; each later command that cannot reach the server says that.
    QVERIFY(!m_form->DoSql(QStringLiteral("select * from employee")));
    QCOMPARE(messages(), QStringList{kUnreachable});

    QVERIFY(m_server.start());
    QVERIFY2(emp.refresh(), qPrintable(emp.lastError()));
    QCOMPARE(emp.recordCount(), 2);
    QVERIFY(messages().isEmpty());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
}

void tst_Outage::writesAreNotRepeatedOnANewConnection()
{
    tk::Dataset &emp = m_form->EmpTB();
    QVERIFY(emp.locate(QStringLiteral("ID"), 2));
    QVERIFY(emp.setValue(QStringLiteral("EName"), QStringLiteral("جديد")));
    QVERIFY(m_server.stop());
    QVERIFY(m_server.start());

    // The unit of work finds the connection lost before anything is written:
    // the change is written once, on the regained connection.
    QVERIFY2(emp.post(), qPrintable(emp.lastError()));
    QCOMPARE(messages(), QStringList{kLost});
    QVERIFY(m_form->DoSql(QStringLiteral("select EName from employee where ID=2")));
    QCOMPARE(m_form->sql1().asString(QStringLiteral("EName")), QStringLiteral("جديد"));

    // A write that fails once its unit of work is open is not written
    // again on a new connection: what went before it there is gone.
    QVERIFY(emp.setValue(QStringLiteral("EName"), QStringLiteral("أحدث")));
    {
        DataModule::EmployeeLock unit(*m_form, QVariantList{2});
        QVERIFY(unit.held());
        QVERIFY(m_server.stop());
        QVERIFY(m_server.start());
        QVERIFY(!emp.post());
        QCOMPARE(emp.lastError(), tk::failure::notWrittenText(true));
        QCOMPARE(emp.state(), tk::Dataset::State::Edit);
    }
    QVERIFY2(emp.post(), qPrintable(emp.lastError()));
    QVERIFY(m_form->DoSql(QStringLiteral("select EName from employee where ID=2")));
    QCOMPARE(m_form->sql1().asString(QStringLiteral("EName")), QStringLiteral("أحدث"));
}

void tst_Outage::endedSessionIsRegained()
{
    // Another session ends this workstation's, as an administrator may.
    QVERIFY(m_form->DoSql(QStringLiteral("select pg_backend_pid() as pid")));
    const int pid = m_form->sql1().asInt(QStringLiteral("pid"));
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(m_form->database(), QStringLiteral("other"));
        QVERIFY(other.open());
        QSqlQuery q(other);
        q.prepare(QStringLiteral("select pg_terminate_backend(?)"));
        q.addBindValue(pid);
        QVERIFY(q.exec());
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QCOMPARE(messages(), QStringList{kLost});
    // A unit of work holding an employee starts on the regained connection.
    DataModule::EmployeeLock lock(*m_form, 1);
    QVERIFY2(lock.held(), qPrintable(lock.error()));
    QVERIFY(lock.commit());
}

void tst_Outage::neverFallsBackToTheEmbeddedCatalog()
{
    QVERIFY(m_server.stop());
    QString error;
    // The settings saved again while the server is away.
    QVERIFY(!m_form->OpenDB(m_server.server(), QStringLiteral("postgres"), QString(), m_catalog, &error));
    QVERIFY(!m_form->connected());
    QCOMPARE(messages(), QStringList{kUnreachable});
    QVERIFY(!QFile::exists(QDir(m_embedded->path()).filePath(QStringLiteral("staffrec.db"))));
    QVERIFY(!m_form->EmpTB().open());
    QVERIFY(!messages().contains(kLocal));

    // Once the server answers, the next command finds it, tables and all.
    QVERIFY(m_server.start());
    QVERIFY2(m_form->EmpTB().refresh(), qPrintable(m_form->EmpTB().lastError()));
    QVERIFY(m_form->isPostgres());
    QCOMPARE(m_form->EmpTB().recordCount(), 2);
    QVERIFY(m_form->MPosTB().isOpen());
    QVERIFY(!messages().contains(kLocal));
    QVERIFY(!QFile::exists(QDir(m_embedded->path()).filePath(QStringLiteral("staffrec.db"))));
}

QTEST_MAIN(tst_Outage)
#include "tst_outage.moc"
