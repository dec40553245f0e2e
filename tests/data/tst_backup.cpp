#include "DataModuleFixture.h"
#include "data/Backup.h"
#include "data/Schema.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace {
const QString kCopyError = QStringLiteral("خطأ في النسخ");
const QString kNothingRestored = QStringLiteral("خطأ لم يتم استرجاع شيء");
} // namespace

class tst_Backup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void restoreBringsBackWhatWasBackedUp();
    void failedBackupKeepsTheOlderFile();
    void badFileLeavesTheCatalogAlone_data();
    void badFileLeavesTheCatalogAlone();
    void refusedGateChangesNothing();
    void failedReplacementLeavesTheCatalogAlone();
    void backupIsTheOwnersOnly();
    void backupOntoTheLiveCatalogIsRefused_data();
    void backupOntoTheLiveCatalogIsRefused();
    void restoreChecksShapeAndVersion_data();
    void restoreChecksShapeAndVersion();
    void olderBackupIsBroughtForward();
    void nameWithNulIsRefused();

private:
    // Reconnects with the values of the first connection.
    bool open();
    bool exec(const QString &sql, const QVariantList &values = {}) { return m_fx->exec(sql, values); }
    // Statements as they are (PostgreSQL prepares no DDL).
    bool ddl(const QString &sql) { return m_form->DoSql(sql); }
    int count(const QString &sql) { return m_fx->scalar(sql).toInt(); }
    QStringList messages();
    QString path(const QString &name) const { return m_dir->filePath(name); }
    bool sqlite() const { return m_engine == QLatin1String("sqlite"); }

    std::unique_ptr<DataModuleFixture> m_fx;
    std::unique_ptr<QTemporaryDir> m_dir;
    DataModule *m_form = nullptr;
    QString m_engine, m_server, m_user, m_password, m_catalog;
};

void tst_Backup::init()
{
    m_engine = testdb::engine();
    if (!sqlite()
        && (backup::postgresTool(QStringLiteral("pg_dump")).isEmpty()
            || backup::postgresTool(QStringLiteral("psql")).isEmpty()))
        QSKIP("PostgreSQL client programs are not installed");
    m_dir = std::make_unique<QTemporaryDir>();
    m_fx = std::make_unique<DataModuleFixture>();
    QVERIFY(m_fx->open());
    m_form = &m_fx->form();
    const QSqlDatabase db = m_form->database();
    m_server = sqlite() ? QString() : db.hostName() + QLatin1Char(':') + QString::number(db.port());
    m_user = db.userName();
    m_password = db.password();
    m_catalog = sqlite() ? QStringLiteral("staffrec") : db.databaseName();
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName, CerDate) values (?, ?, ?)"),
                 {1, QStringLiteral("علي"), QDate(2001, 5, 3)}));
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (?, ?)"), {2, QStringLiteral("سالم")}));
    QVERIFY(exec(QStringLiteral("insert into vactype (VacName) values (?)"), {QStringLiteral("سنوية")}));
}

void tst_Backup::cleanup()
{
    m_fx.reset();
    m_dir.reset();
    m_form = nullptr;
}

bool tst_Backup::open() { return m_form->OpenDB(m_server, m_user, m_password, m_catalog); }

QStringList tst_Backup::messages()
{
    QStringList texts;
    for (const tk::msg::Record &r : tk::msg::log())
        texts << r.text;
    tk::msg::clearLog();
    return texts;
}

void tst_Backup::restoreBringsBackWhatWasBackedUp()
{
    // A quote, a blank and a leading dash in the name: nothing is built from it.
    const QString file = path(QStringLiteral("-o'brien; drop table employee.bak"));
    QVERIFY(m_form->BackUp(file));
    QVERIFY(QFile::exists(file));
    QVERIFY(m_form->connected());

    QVERIFY(exec(QStringLiteral("delete from employee where ID=1")));
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (3, 'later')")));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(!m_form->connected());
    QVERIFY(messages().isEmpty());

    QVERIFY(open());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from employee where ID=1 and CerDate='2001-05-03'")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from employee where ID=3")), 0);
    // The engine goes on numbering after the restored rows.
    QVERIFY(exec(QStringLiteral("insert into vactype (VacName) values ('x')")));
    QCOMPARE(count(QStringLiteral("select max(VacTID) from vactype")), 2);

    // A second backup over the first one replaces it.
    QVERIFY(exec(QStringLiteral("delete from employee")));
    QVERIFY(m_form->BackUp(file));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(open());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 0);
}

void tst_Backup::nameWithNulIsRefused()
{
    // The file system would take the name only up to the NUL: "cut".
    const QString file = path(QStringLiteral("cut")) + QChar(u'\0') + QStringLiteral("tail.bak");
    QVERIFY(!m_form->BackUp(file));
    QCOMPARE(messages(), QStringList{QStringLiteral("اسم الملف غير صحيح")});
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Refused);
    QCOMPARE(messages(), QStringList{QStringLiteral("اسم الملف غير صحيح")});
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_form->connected());
}

void tst_Backup::failedBackupKeepsTheOlderFile()
{
    const QString file = path(QStringLiteral("old.bak"));
    QVERIFY(m_form->BackUp(file));
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());

    QVERIFY(!m_form->BackUp(path(QStringLiteral("no such folder/x.bak"))));
    QCOMPARE(messages(), QStringList{kCopyError});

    // A copy that fails half-way (SQLite copies nothing inside a
    // transaction) leaves the older file as it was, and no scrap beside it.
    if (sqlite()) {
        QVERIFY(m_form->database().transaction());
        QVERIFY(!m_form->BackUp(file));
        QCOMPARE(messages(), QStringList{kCopyError});
        m_form->database().rollback();
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bak")});
}

void tst_Backup::badFileLeavesTheCatalogAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a backup") << "text";
    QTest::newRow("database without the catalog's tables") << "foreign";
    QTest::newRow("empty") << "empty";
}

void tst_Backup::badFileLeavesTheCatalogAlone()
{
    QFETCH(QString, kind);
    const QString file = path(QStringLiteral("bad.bak"));
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("SQLite format 3 and then nothing useful\n");
    } else if (kind == QLatin1String("foreign")) {
        // A file of the right kind for this engine, made from another catalog.
        testdb::Catalog other = testdb::fresh(m_engine);
        {
            QSqlDatabase db = testdb::connect(other, QStringLiteral("other"));
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table employee (id int)")));
            QVERIFY(backup::write(db, file));
        }
        testdb::disconnect(QStringLiteral("other"));
    }

    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    QCOMPARE(messages(), QStringList{kCopyError});
    // Nothing was closed or replaced.
    QVERIFY(m_form->connected());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QStringList files = QDir(DataModule::embeddedPath()).entryList(QDir::Files);
    files.removeAll(QStringLiteral("staffrec.log"));
    QCOMPARE(files, sqlite() ? QStringList{QStringLiteral("staffrec.db")} : QStringList{});
}

void tst_Backup::refusedGateChangesNothing()
{
    const QString file = path(QStringLiteral("ok.bak"));
    QVERIFY(m_form->BackUp(file));
    QVERIFY(exec(QStringLiteral("delete from employee")));
    int asked = 0;
    QCOMPARE(m_form->Restore(file, [&] { return ++asked, false; }), DataModule::RestoreResult::Refused);
    QCOMPARE(asked, 1);
    QCOMPARE(messages(), QStringList{kNothingRestored});
    QVERIFY(m_form->connected());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 0);

    QCOMPARE(m_form->Restore(file, [] { return true; }), DataModule::RestoreResult::Restored);
    QVERIFY(open());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
}

void tst_Backup::failedReplacementLeavesTheCatalogAlone()
{
    if (sqlite())
        QSKIP("the SQLite catalog is replaced by one rename");
    const QString file = path(QStringLiteral("ok.bak"));
    QVERIFY(m_form->BackUp(file));
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));

    // Another workstation in the middle of a change holds the table: the
    // restore gives up after its lock timeout and rolls everything back.
    QSqlDatabase locker = m_fx->otherConnection();
    QVERIFY(locker.transaction());
    QVERIFY(QSqlQuery(locker).exec(QStringLiteral("lock table vactype in access exclusive mode")));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    QCOMPARE(messages(), QStringList{kCopyError});
    locker.rollback();

    QVERIFY(open());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from vactype")), 1);
}

void tst_Backup::backupIsTheOwnersOnly()
{
    const QString file = path(QStringLiteral("copy.bak"));
    // An older file readable by everyone is replaced by one that is not.
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(m_form->BackUp(file));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile(file).permissions() & others, QFile::Permissions());
    QVERIFY(QFile(file).permissions() & QFile::ReadOwner);
    QVERIFY(m_form->BackUp(path(QStringLiteral("fresh.bak"))));
    QCOMPARE(QFile(path(QStringLiteral("fresh.bak"))).permissions() & others, QFile::Permissions());
}

void tst_Backup::backupOntoTheLiveCatalogIsRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("the catalog") << "staffrec.db";
    QTest::newRow("a link to it") << "link.bak";
    QTest::newRow("its journal") << "staffrec.db-journal";
}

void tst_Backup::backupOntoTheLiveCatalogIsRefused()
{
    QFETCH(QString, target);
    if (!sqlite())
        QSKIP("the server writes no file of the workstation's");
    const QString catalog = QDir(DataModule::embeddedPath()).filePath(QStringLiteral("staffrec.db"));
    QString file = QDir(DataModule::embeddedPath()).filePath(target);
    if (target == QLatin1String("link.bak")) {
        file = path(target);
        QVERIFY(QFile::link(catalog, file));
    }
    QVERIFY(!m_form->BackUp(file));
    QCOMPARE(messages(), QStringList{kCopyError});
    // The catalog is as it was and still takes changes.
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (3, 'c')")));
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 3);
    QVERIFY(m_form->EmpTB().refresh());
    QCOMPARE(m_form->EmpTB().recordCount(), 3);
    QVERIFY(!QFile::exists(catalog + QStringLiteral("-journal")));
}

void tst_Backup::restoreChecksShapeAndVersion_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo");
    QTest::newRow("accounts without passwords")
        << "alter table users drop column pass" << "alter table users add pass varchar(255)";
    QTest::newRow("no leave table") << "drop table vacation" << "";
    QTest::newRow("a newer version")
        << QStringLiteral("update schema_version set version = %1").arg(schema::kVersion + 1)
        << QStringLiteral("update schema_version set version = %1").arg(schema::kVersion);
    QTest::newRow("an unreadable version") << "delete from schema_version"
                                           << QStringLiteral("insert into schema_version values (%1)").arg(schema::kVersion);
}

// A backup with the expected tables but another shape, or of a version this
// build does not know, is refused before anything changes.
void tst_Backup::restoreChecksShapeAndVersion()
{
    QFETCH(QString, change);
    QFETCH(QString, undo);
    const QString file = path(QStringLiteral("other.bak"));
    QVERIFY(m_form->BackUp(path(QStringLiteral("whole.bak"))));
    m_form->CloseDB();
    QVERIFY(open());
    QVERIFY(ddl(change));
    QVERIFY(m_form->BackUp(file));
    if (undo.isEmpty()) {
        // A table gone for good: the catalog comes back from the whole copy.
        QCOMPARE(m_form->Restore(path(QStringLiteral("whole.bak"))), DataModule::RestoreResult::Restored);
        QVERIFY(open());
    } else {
        QVERIFY(ddl(undo));
    }
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));
    messages();

    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    QCOMPARE(messages(), QStringList{kCopyError});
    QVERIFY(m_form->connected());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 1);
    QCOMPARE(schema::catalogVersion(m_form->database()), schema::kVersion);
    QVERIFY(schema::inspect(m_form->database()).usable);
    // Nothing of the refused backup stays beside the catalog.
    if (!sqlite())
        QCOMPARE(count(QStringLiteral("select count(*) from information_schema.schemata "
                                      "where schema_name like 'staffrec_restore%'")),
                 0);
}

// An older catalog's backup is accepted and brought forward in the restore.
void tst_Backup::olderBackupIsBroughtForward()
{
    for (const char *column : {"mposid", "mposidback", "backorderdate", "backapprovalempid", "backnote",
                               "backapprovdate", "why0", "result"})
        QVERIFY(ddl(QStringLiteral("alter table dora drop column ") + QLatin1String(column)));
    QVERIFY(ddl(QStringLiteral("alter table office drop column partof")));
    QVERIFY(ddl(QStringLiteral("drop table iddora")));
    QVERIFY(ddl(QStringLiteral("drop table schema_version")));
    QVERIFY(exec(QStringLiteral("insert into dora (EmpID, DName) values (1, 'course')")));
    QVERIFY(exec(QStringLiteral("insert into office (OfficeName) values ('o')")));
    const QString file = path(QStringLiteral("old.bak"));
    QVERIFY(m_form->BackUp(file));
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));

    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(messages().isEmpty());
    QVERIFY(open());
    const QSqlDatabase db = m_form->database();
    QCOMPARE(schema::catalogVersion(db), schema::kVersion);
    const schema::Inspection found = schema::inspect(db);
    QVERIFY2(found.usable && !found.needsUpgrade, qPrintable(found.problem));
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from dora where DName='course' and result is null")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from office where PartOf is null")), 1);
    QVERIFY(m_form->DoraTB().open() && m_form->DoraTB().hasField(QStringLiteral("Why0")));
}

QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
