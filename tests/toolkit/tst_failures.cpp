// Engine refusals reach the operator as one Arabic message per class; the
// engine's own text goes to the log.
#include "TestDb.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using tk::Dataset;
using tk::failure::Kind;

// Registers Kind with Qt's meta-type system so that QTest::addColumn<Kind> and QFETCH(Kind, ...)
// can carry it as a data-table column.
Q_DECLARE_METATYPE(Kind)

class tst_Failures : public QObject {
    Q_OBJECT
private slots:
    // Rows added here as global test data make Qt Test run every test function once per row, so
    // each refusal is checked against each engine the rows list.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void refusalsByClass_data();
    void refusalsByClass();
    void logIsBounded();

private:
    // Runs one statement on the given connection. On failure it prints the SQL with the driver's
    // error text and returns false, so a failing QVERIFY(exec(...)) shows the reason.
    bool exec(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        qWarning() << sql << q.lastError().text();
        return false;
    }

    testdb::Catalog m_catalog;
    // The connection named "main", which both Datasets in refusalsByClass use; init gives it
    // foreign keys and a short lock wait.
    QSqlDatabase m_db;
    QSqlDatabase m_other;                // another workstation
    // Owns the temporary directory that holds the log file; cleanup deletes it only after logging
    // has been pointed away from it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Failures::init()
{
    m_catalog = testdb::fresh(testdb::engine());
    m_db = testdb::connect(m_catalog, QStringLiteral("main"));
    m_other = testdb::connect(m_catalog, QStringLiteral("other"));
    QVERIFY(m_db.isOpen() && m_other.isOpen());
    const bool pg = m_catalog.engine == QLatin1String("postgres");
    if (!pg) {
        QVERIFY(exec(m_db, QStringLiteral("pragma foreign_keys = on")));
        // The other workstation's lock is met at once, not after a wait.
        m_db.close();
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(m_db.open());
        QVERIFY(exec(m_db, QStringLiteral("pragma foreign_keys = on")));
    } else {
        // On PostgreSQL a statement that waits on a row lock fails after 200 ms instead of
        // blocking, which the "held" row depends on.
        QVERIFY(exec(m_db, QStringLiteral("set lock_timeout = '200ms'")));
    }
    // child.pid references parent.id, which yields the "orphan" and "referred" refusals. Parent
    // rows 1 and 2 give the existing key and the row the other connection deletes or locks.
    QVERIFY(exec(m_db, QStringLiteral("create table parent (id int primary key, name varchar(20))")));
    QVERIFY(exec(m_db, QStringLiteral("create table child (id int primary key, pid int references parent(id))")));
    QVERIFY(exec(m_db, QStringLiteral("insert into parent values (1, 'a'), (2, 'b')")));
    m_dir = std::make_unique<QTemporaryDir>();
    // Each test logs to a file in its own new directory, so the checks read only that test's
    // entries.
    tk::failure::setLogFile(m_dir->filePath(QStringLiteral("staffrec.log")));
}

void tst_Failures::cleanup()
{
    // logIsBounded lowers the limit to 2000 bytes, so the default is put back here along with an
    // empty log path.
    tk::failure::setLogFile(QString());
    tk::failure::setLogLimit(1024 * 1024);
    // The members' copies of both connections are released before the named connections are
    // dropped.
    m_db = QSqlDatabase();
    m_other = QSqlDatabase();
    testdb::disconnect(QStringLiteral("main"));
    testdb::disconnect(QStringLiteral("other"));
    m_dir.reset();
}

// Two statements can end in the same class: "orphan" and "referred" both expect MissingReference,
// and both "gone" rows expect ChangedElsewhere.
void tst_Failures::refusalsByClass_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("a key that exists") << "duplicate" << Kind::Duplicate;
    QTest::newRow("a reference to nothing") << "orphan" << Kind::MissingReference;
    QTest::newRow("a row still referred to") << "referred" << Kind::MissingReference;
    QTest::newRow("a row deleted elsewhere, edited") << "edit gone" << Kind::ChangedElsewhere;
    QTest::newRow("a row deleted elsewhere, deleted") << "delete gone" << Kind::ChangedElsewhere;
    QTest::newRow("a row held elsewhere") << "held" << Kind::LockTimeout;
}

void tst_Failures::refusalsByClass()
{
    QFETCH(QString, change);
    QFETCH(Kind, kind);
    const bool pg = m_catalog.engine == QLatin1String("postgres");
    Dataset parents(QStringLiteral("ParentTB"));
    parents.setConnectionName(QStringLiteral("main"));
    parents.setTableName(QStringLiteral("parent"));
    Dataset children(QStringLiteral("ChildTB"));
    children.setConnectionName(QStringLiteral("main"));
    children.setTableName(QStringLiteral("child"));
    QVERIFY(parents.open() && children.open());

    // ok starts true, so a change name not handled below fails QVERIFY(!ok).
    bool ok = true;
    if (change == QLatin1String("duplicate")) {
        // Key 1 was inserted by init.
        ok = parents.append() && parents.setValue(QStringLiteral("id"), 1) && parents.post();
    } else if (change == QLatin1String("orphan")) {
        // No parent has id 9.
        ok = children.append() && children.setValue(QStringLiteral("id"), 1) && children.setValue(QStringLiteral("pid"), 9)
             && children.post();
    } else if (change == QLatin1String("referred")) {
        // The child row is inserted directly, so the Dataset's removal of parent 1 is the only
        // step that can be refused.
        QVERIFY(exec(m_db, QStringLiteral("insert into child values (1, 1)")));
        ok = parents.locate(QStringLiteral("id"), 1) && parents.remove();
    } else if (change == QLatin1String("edit gone") || change == QLatin1String("delete gone")) {
        // parents was opened before this delete, and locate must still find row 2, so the edit or
        // removal targets a row the table no longer has.
        QVERIFY(exec(m_other, QStringLiteral("delete from parent where id = 2")));
        QVERIFY(parents.locate(QStringLiteral("id"), 2));
        ok = change == QLatin1String("edit gone") ? parents.setValue(QStringLiteral("name"), "x") && parents.post()
                                                  : parents.remove();
    } else if (change == QLatin1String("held")) {
        // The other connection holds row 2 inside an open transaction. PostgreSQL locks it with
        // select for update; on SQLite the uncommitted update takes the write lock. With the zero
        // busy timeout or the 200 ms lock_timeout, the post fails instead of waiting.
        QVERIFY(m_other.transaction());
        QVERIFY(exec(m_other, pg ? QStringLiteral("select * from parent where id = 2 for update")
                                 : QStringLiteral("update parent set name = 'held' where id = 2")));
        ok = parents.locate(QStringLiteral("id"), 2) && parents.setValue(QStringLiteral("name"), "x") && parents.post();
        // The rollback comes after the post, so the lock is held during the attempt and is
        // released before cleanup.
        m_other.rollback();
    }
    QVERIFY(!ok);
    // Only "orphan" fails on children; every other change is made through parents.
    Dataset &failed = change == QLatin1String("orphan") ? children : parents;
    QCOMPARE(failed.failureKind(), kind);
    // The operator sees the fixed text for the class, whatever the engine said; the engine's words
    // are kept apart in engineError.
    QCOMPARE(failed.lastError(), tk::failure::text(kind));
    QVERIFY(!failed.engineError().isEmpty());

    // The engine's words are in the log, not in what the operator reads.
    QFile log(tk::failure::logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log is searched for the engine text with its whitespace runs collapsed to single spaces.
    // On failure the whole log is printed.
    QVERIFY2(logged.contains(failed.engineError().simplified()), qPrintable(logged));
    // The Dataset's object name, such as ParentTB, tells which dataset failed.
    QVERIFY(logged.contains(failed.objectName()));
    // The log file must not be readable by group or others.
    QVERIFY((log.permissions() & (QFile::ReadGroup | QFile::ReadOther)) == 0);
}

void tst_Failures::logIsBounded()
{
    tk::failure::setLogLimit(2000);
    for (int i = 0; i < 200; ++i)
        tk::failure::log(QStringLiteral("line %1").arg(i), QStringLiteral("engine text"));
    const QString path = tk::failure::logFile();
    QVERIFY(QFile(path).size() <= 2000);
    QVERIFY(QFile(path + QStringLiteral(".1")).size() <= 2000);
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("line 199")));
}

QTEST_MAIN(tst_Failures)
#include "tst_failures.moc"
