/*
 * Tests that the data module's backup and restore round-trip a catalog on each engine row (SQLite
 * and, when its client programs are installed, PostgreSQL) and refuse bad or unsafe input without
 * touching the live catalog. `init` opens a fresh catalog through `DataModuleFixture`, keeps its
 * connection values and seeds two employees and one leave type. Each test then calls `BackUp` and
 * `Restore` and checks four things: the result, the texts the fixture's message responder
 * recorded, whether the module is still connected, and the rows. A successful `Restore` leaves the
 * module disconnected, so tests call `open()` before querying again. `cleanup` tears down the
 * fixture before the folder that holds the backup files.
 */
#include "DataModuleFixture.h"
#include "data/Backup.h"
#include "data/Schema.h"

#include <QFile>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {
// Text every failed backup or restore records. When a restore refuses a backup's rows, the reason
// follows it after a newline.
const QString kCopyError = QStringLiteral("خطأ في النسخ");
// Text recorded when the gate passed to `Restore` answers no.
const QString kNothingRestored = QStringLiteral("خطأ لم يتم استرجاع شيء");
} // namespace

class tst_Backup : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once per row added here; `init` reads the engine of the current row through
    // `testdb::engine()`.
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
    void restoreKeepsOnlyTheRows();
    void restoreRefusesRowsThatBreakTheRules_data();
    void restoreRefusesRowsThatBreakTheRules();
    void catalogIsTheOwnersOnly();
    void backupNeedsASignedInUser();

private:
    // Reconnects with the values of the first connection.
    bool open();
    // Delegates to the fixture, which warns with the SQL and the driver's error when the statement
    // fails.
    bool exec(const QString &sql, const QVariantList &values = {}) { return m_fx->exec(sql, values); }
    // Statements as they are (PostgreSQL prepares no DDL).
    bool ddl(const QString &sql) { return m_form->DoSql(sql); }
    // The fixture returns an invalid value when the query fails or has no row, and `toInt` reads
    // that as 0.
    int count(const QString &sql) { return m_fx->scalar(sql).toInt(); }
    // Drains the log as it reads it. Tests call it and drop the result to forget messages from
    // setup steps before the step under check.
    QStringList messages();
    // Backup files go in this per-test folder, which is apart from the embedded catalog's folder
    // that the fixture owns.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    bool sqlite() const { return m_engine == QLatin1String("sqlite"); }

    // Owns the module; `m_form` points into it and is valid only until `cleanup` resets this.
    std::unique_ptr<DataModuleFixture> m_fx;
    std::unique_ptr<QTemporaryDir> m_dir;
    DataModule *m_form = nullptr;
    // Connection values saved in `init`, because `Restore` closes the connection and `open()` must
    // reconnect with the same values.
    QString m_engine, m_server, m_user, m_password, m_catalog;
};

void tst_Backup::init()
{
    m_engine = testdb::engine();
    // Only the server row needs `pg_dump` and `psql`; SQLite rows never skip here.
    if (!sqlite()
        && (backup::postgresTool(QStringLiteral("pg_dump")).isEmpty()
            || backup::postgresTool(QStringLiteral("psql")).isEmpty()))
        QSKIP("PostgreSQL client programs are not installed");
    // A new folder per test, so files from one test never meet the checks of another.
    m_dir = std::make_unique<QTemporaryDir>();
    m_fx = std::make_unique<DataModuleFixture>();
    QVERIFY(m_fx->open());
    m_form = &m_fx->form();
    const QSqlDatabase db = m_form->database();
    // Host and port joined as the module expects them, e.g. host `db`, port 5432 gives `db:5432`.
    // SQLite takes no server.
    m_server = sqlite() ? QString() : db.hostName() + QLatin1Char(':') + QString::number(db.port());
    m_user = db.userName();
    m_password = db.password();
    // The SQLite catalog is opened by this bare name, giving the file `staffrec.db` in the
    // embedded path.
    m_catalog = sqlite() ? QStringLiteral("staffrec") : db.databaseName();
    // Seed rows later checks count on: employee 1 with a date, employee 2 without one, and one
    // leave type numbered by the engine.
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName, CerDate) values (?, ?, ?)"),
                 {1, QStringLiteral("علي"), QDate(2001, 5, 3)}));
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (?, ?)"), {2, QStringLiteral("سالم")}));
    QVERIFY(exec(QStringLiteral("insert into vactype (VacName) values (?)"), {QStringLiteral("سنوية")}));
}

void tst_Backup::cleanup()
{
    // The fixture goes first, so its destructor closes the catalog while the backup folder still
    // exists.
    m_fx.reset();
    m_dir.reset();
    m_form = nullptr;
}

// Reconnects without asking for the error text; callers only check the result.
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
    // Backing up leaves the connection open, unlike restoring.
    QVERIFY(m_form->BackUp(file));
    QVERIFY(QFile::exists(file));
    QVERIFY(m_form->connected());

    // Diverges from the backup (employee 1 gone, employee 3 added), so the counts below show the
    // restore replaced the rows.
    QVERIFY(exec(QStringLiteral("delete from employee where ID=1")));
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (3, 'later')")));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(!m_form->connected());
    // A successful restore records no message at all.
    QVERIFY(messages().isEmpty());

    QVERIFY(open());
    // Employees 1 and 2 from the backup: 1 deleted then restored, 3 added after the backup and now
    // gone.
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from employee where ID=1 and CerDate='2001-05-03'")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from employee where ID=3")), 0);
    // The engine goes on numbering after the restored rows.
    QVERIFY(exec(QStringLiteral("insert into vactype (VacName) values ('x')")));
    // The single restored leave type holds number 1, so the next insert gets 2 only if the
    // engine's counter was carried over.
    QCOMPARE(count(QStringLiteral("select max(VacTID) from vactype")), 2);

    // A second backup over the first one replaces it.
    QVERIFY(exec(QStringLiteral("delete from employee")));
    // Backs up an empty employee table over the existing file; restoring it and counting 0 proves
    // the file was overwritten.
    QVERIFY(m_form->BackUp(file));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(open());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 0);
}

void tst_Backup::nameWithNulIsRefused()
{
    // The file system would take the name only up to the NUL: "cut".
    const QString file = path(QStringLiteral("cut")) + QChar(u'\0') + QStringLiteral("tail.bak");
    // Refused before any file is made, with its own message in place of `kCopyError`.
    QVERIFY(!m_form->BackUp(file));
    QCOMPARE(messages(), QStringList{QStringLiteral("اسم الملف غير صحيح")});
    // `Restore` refuses the same name with `Refused`, not `Failed`, and records the same message.
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Refused);
    QCOMPARE(messages(), QStringList{QStringLiteral("اسم الملف غير صحيح")});
    // Neither `cut` nor any other file was made.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_form->connected());
}

void tst_Backup::failedBackupKeepsTheOlderFile()
{
    const QString file = path(QStringLiteral("old.bak"));
    QVERIFY(m_form->BackUp(file));
    // Keeps the first backup's bytes to compare after the failed attempts.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());

    // A path whose folder does not exist fails and records `kCopyError`.
    QVERIFY(!m_form->BackUp(path(QStringLiteral("no such folder/x.bak"))));
    QCOMPARE(messages(), QStringList{kCopyError});

    // A copy that fails half-way (SQLite copies nothing inside a
    // transaction) leaves the older file as it was, and no scrap beside it.
    if (sqlite()) {
        // An open transaction on the SQLite connection makes the copy fail after the target is
        // chosen, which tests the case of a half-done write.
        QVERIFY(m_form->database().transaction());
        QVERIFY(!m_form->BackUp(file));
        QCOMPARE(messages(), QStringList{kCopyError});
        m_form->database().rollback();
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Only the first backup remains, so any scratch file the copy used was removed.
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
    // `missing` makes no file at all, `empty` makes a zero-length one, and `text` writes a line
    // that is not a usable backup.
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("SQLite format 3 and then nothing useful\n");
    } else if (kind == QLatin1String("foreign")) {
        // A file of the right kind for this engine, made from another catalog.
        testdb::Catalog other = testdb::fresh(m_engine);
        {
            // The connection lives in this block so its handle is released before `disconnect`
            // removes it by name.
            QSqlDatabase db = testdb::connect(other, QStringLiteral("other"));
            // A catalog with an `employee` table but none of the catalog's other tables or
            // columns.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table employee (id int)")));
            // Written with the backup routine itself, so the file passes as a backup of this
            // engine and only its content is wrong.
            QVERIFY(backup::write(db, file));
        }
        testdb::disconnect(QStringLiteral("other"));
    }

    // An unusable file gives `Failed`; `Refused` is kept for a gate's no or a bad name.
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    QCOMPARE(messages(), QStringList{kCopyError});
    // Nothing was closed or replaced.
    QVERIFY(m_form->connected());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    // The log file is ignored. SQLite must show only the live catalog, with no temporary copy left
    // beside it, and the server writes nothing here.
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
    // The comma expression counts the call, then answers no; the gate must be asked exactly once.
    QCOMPARE(m_form->Restore(file, [&] { return ++asked, false; }), DataModule::RestoreResult::Refused);
    QCOMPARE(asked, 1);
    QCOMPARE(messages(), QStringList{kNothingRestored});
    QVERIFY(m_form->connected());
    // Still 0, so nothing from the backup came back.
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 0);

    // The same backup with a gate that answers yes is restored.
    QCOMPARE(m_form->Restore(file, [] { return true; }), DataModule::RestoreResult::Restored);
    QVERIFY(open());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
}

void tst_Backup::failedReplacementLeavesTheCatalogAlone()
{
    // On SQLite the catalog is swapped by a single rename, so there is no half-done replacement to
    // provoke.
    if (sqlite())
        QSKIP("the SQLite catalog is replaced by one rename");
    const QString file = path(QStringLiteral("ok.bak"));
    QVERIFY(m_form->BackUp(file));
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));

    // Another workstation in the middle of a change holds the table: the
    // restore gives up after its lock timeout and rolls everything back.
    QSqlDatabase locker = m_fx->otherConnection();
    // The second connection holds an exclusive lock on `vactype` inside an open transaction until
    // the rollback below.
    QVERIFY(locker.transaction());
    QVERIFY(QSqlQuery(locker).exec(QStringLiteral("lock table vactype in access exclusive mode")));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    QCOMPARE(messages(), QStringList{kCopyError});
    // Releases the lock so reopening and counting can proceed.
    locker.rollback();

    QVERIFY(open());
    // One employee means the deletion made after the backup stands, so the failed restore was
    // rolled back as a whole.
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
    // The older file is readable by group and others before the backup replaces it.
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(m_form->BackUp(file));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // After the backup no group or other bit is set, and the owner can still read it.
    QCOMPARE(QFile(file).permissions() & others, QFile::Permissions());
    QVERIFY(QFile(file).permissions() & QFile::ReadOwner);
    // A backup that creates a new file gets the same owner-only permissions.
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
    // Only the SQLite catalog is a file in the workstation's embedded folder.
    if (!sqlite())
        QSKIP("the server writes no file of the workstation's");
    const QString catalog = QDir(DataModule::embeddedPath()).filePath(QStringLiteral("staffrec.db"));
    QString file = QDir(DataModule::embeddedPath()).filePath(target);
    if (target == QLatin1String("link.bak")) {
        file = path(target);
        // A symbolic link in the backup folder to the live catalog; the backup must see through
        // it.
        QVERIFY(QFile::link(catalog, file));
    }
    QVERIFY(!m_form->BackUp(file));
    QCOMPARE(messages(), QStringList{kCopyError});
    // The catalog is as it was and still takes changes.
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (3, 'c')")));
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 3);
    // The module's employee table model still refreshes and sees all three rows.
    QVERIFY(m_form->EmpTB().refresh());
    QCOMPARE(m_form->EmpTB().recordCount(), 3);
    // No journal was left behind by the refused attempt.
    QVERIFY(!QFile::exists(catalog + QStringLiteral("-journal")));
}

void tst_Backup::restoreChecksShapeAndVersion_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo");
    // Each row changes the catalog with `change` before backing it up, then puts the catalog back
    // with `undo`.
    QTest::newRow("accounts without passwords")
        << "alter table users drop column pass" << "alter table users add pass varchar(255)";
    // No undo: a dropped table cannot be re-added by a statement here, so the test restores the
    // whole copy instead.
    QTest::newRow("no leave table") << "drop table vacation" << "";
    // One past the version this build knows.
    QTest::newRow("a newer version")
        << QStringLiteral("update schema_version set version = %1").arg(schema::kVersion + 1)
        << QStringLiteral("update schema_version set version = %1").arg(schema::kVersion);
    // A `schema_version` table with no row.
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
    // Taken before the change, for the row with no undo.
    QVERIFY(m_form->BackUp(path(QStringLiteral("whole.bak"))));
    m_form->CloseDB();
    QVERIFY(open());
    // Run through `DoSql` because the server's driver prepares no DDL.
    QVERIFY(ddl(change));
    QVERIFY(m_form->BackUp(file));
    if (undo.isEmpty()) {
        // A table gone for good: the catalog comes back from the whole copy.
        QCOMPARE(m_form->Restore(path(QStringLiteral("whole.bak"))), DataModule::RestoreResult::Restored);
        QVERIFY(open());
    } else {
        QVERIFY(ddl(undo));
    }
    // Removes employee 2 so that a count of 1 afterwards shows the refused backup put nothing
    // back.
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));
    messages();

    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    QCOMPARE(messages(), QStringList{kCopyError});
    QVERIFY(m_form->connected());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 1);
    // The live catalog keeps this build's version and still passes inspection.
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
    // Drops the columns and tables a newer version added, and the version table, so the backup
    // looks like one from an older catalog.
    for (const char *column : {"mposid", "mposidback", "backorderdate", "backapprovalempid", "backnote",
                               "backapprovdate", "why0", "result"})
        QVERIFY(ddl(QStringLiteral("alter table dora drop column ") + QLatin1String(column)));
    QVERIFY(ddl(QStringLiteral("alter table office drop column partof")));
    QVERIFY(ddl(QStringLiteral("drop table iddora")));
    QVERIFY(ddl(QStringLiteral("drop table schema_version")));
    QVERIFY(exec(QStringLiteral("insert into dora (EmpID, DName) values (1, 'course')")));
    QVERIFY(exec(QStringLiteral("insert into office (OfficeName) values ('o')")));
    // Dates kept as text, one of them no date at all.
    QVERIFY(ddl(QStringLiteral("alter table employee drop column cerdate")));
    QVERIFY(ddl(QStringLiteral("alter table employee add cerdate varchar(20)")));
    QVERIFY(exec(QStringLiteral("update employee set CerDate = '2001-05-03' where ID = 1")));
    // A value that is not a date.
    QVERIFY(exec(QStringLiteral("update employee set CerDate = 'soon' where ID = 2")));
    const QString file = path(QStringLiteral("old.bak"));
    QVERIFY(m_form->BackUp(file));
    // Diverges from the backup, so the count of 2 below shows the restore replaced the rows.
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));

    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(messages().isEmpty());
    QVERIFY(open());
    const QSqlDatabase db = m_form->database();
    QCOMPARE(schema::catalogVersion(db), schema::kVersion);
    const schema::Inspection found = schema::inspect(db);
    // The restored catalog is at the current version and needs no further upgrade; the check
    // prints the inspection's problem text when it fails.
    QVERIFY2(found.usable && !found.needsUpgrade, qPrintable(found.problem));
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from employee where ID=1 and CerDate='2001-05-03'")), 1);
    // The text that was not a date is moved to `CerDateOld` and leaves `CerDate` null; the valid
    // date `2001-05-03` is kept as a date.
    QCOMPARE(count(QStringLiteral("select count(*) from employee where ID=2 and CerDate is null "
                                  "and CerDateOld='soon'")),
             1);
    // Rows made before the columns existed get null in the columns added back.
    QCOMPARE(count(QStringLiteral("select count(*) from dora where DName='course' and result is null")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from office where PartOf is null")), 1);
    // The restored `dora` table opens through the module's model with the re-added `Why0` column.
    QVERIFY(m_form->DoraTB().open() && m_form->DoraTB().hasField(QStringLiteral("Why0")));
}

// Triggers, views, functions and tables of the backup's own do not come
// back: an account made administrator by a trigger at the next new
// employee, say.
void tst_Backup::restoreKeepsOnlyTheRows()
{
    // A non-administrator account that the trigger below would promote.
    QVERIFY(exec(QStringLiteral("insert into users (EID, UName, IsAdm) values (1, 'ali', 0)")));
    const QStringList made = sqlite()
        ? QStringList{QStringLiteral("create trigger make_admins after insert on employee "
                                     "begin update users set IsAdm=1; end"),
                      QStringLiteral("create view all_users as select * from users"),
                      QStringLiteral("create index ix_extra on users (pass)"),
                      QStringLiteral("create table extra (x int)")}
        : QStringList{QStringLiteral("create function make_admins() returns trigger language plpgsql as "
                                     "$$ begin update users set IsAdm=1; return new; end $$"),
                      QStringLiteral("create trigger make_admins after insert on employee "
                                     "for each row execute function make_admins()"),
                      QStringLiteral("create view all_users as select * from users"),
                      QStringLiteral("create index ix_extra on users (pass)"),
                      QStringLiteral("create table extra (x int)")};
    // Each object is made in the live catalog before the backup, so the backup carries it.
    for (const QString &sql : made)
        QVERIFY(ddl(sql));
    const QString file = path(QStringLiteral("tampered.bak"));
    QVERIFY(m_form->BackUp(file));
    // The catalog's schema keeps functions a restore does not replace.
    if (!sqlite())
        QVERIFY(ddl(QStringLiteral("drop function make_admins() cascade")));
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QVERIFY(messages().isEmpty());
    QVERIFY(open());

    // This insert would fire the trigger if it had come back with the rows.
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (3, 'new')")));
    // No account became an administrator, while `ali` itself was restored.
    QCOMPARE(count(QStringLiteral("select count(*) from users where IsAdm=1")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from users where UName='ali'")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 3);
    if (sqlite()) {
        QCOMPARE(count(QStringLiteral("select count(*) from sqlite_master where type in ('trigger', 'view') "
                                      "or name in ('extra', 'ix_extra')")),
                 0);
    } else {
        // Server catalog: no trigger, view, extra table or extra index, no `make_admins` function
        // and no leftover `staffrec_restore` schema.
        QCOMPARE(count(QStringLiteral("select count(*) from information_schema.triggers "
                                      "where trigger_schema = current_schema()")),
                 0);
        QCOMPARE(count(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                      "where n.nspname = current_schema() "
                                      "and (c.relkind = 'v' or c.relname in ('extra', 'ix_extra'))")),
                 0);
        QCOMPARE(count(QStringLiteral("select count(*) from pg_proc where proname = 'make_admins'")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from information_schema.schemata "
                                      "where schema_name like 'staffrec_restore%'")),
                 0);
    }
    // The indexes the program makes are there.
    QVERIFY(schema::existingIndexes(m_form->database()).contains(QStringLiteral("ix_users_eid")));
}

void tst_Backup::restoreRefusesRowsThatBreakTheRules_data()
{
    // The backup is made of a catalog whose table `rebuilt` lost its
    // constraints (or, on the server, a widened column), holding `rows`.
    QTest::addColumn<QString>("rebuilt");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two accounts with one user name")
        << "users" << "insert into users (uid, eid, uname, isadm) values (1, 1, 'ali', 0), (2, 2, 'ali', 0)"
        << "في النسخة الاحتياطية أكثر من حساب باسم المستخدم نفسه";
    QTest::newRow("leave table without its key")
        << "vacation" << "insert into vacation (vacid, employeeid, isapproval, isback) values (1, 1, 0, 0), (1, 2, 0, 0)"
        << "في النسخة الاحتياطية سجلات مكررة المفتاح في الجدول vacation";
    QTest::newRow("leave without its approval flag")
        << "vacation" << "insert into vacation (vacid, employeeid, isapproval, isback) values (1, 1, null, 0)"
        << "في النسخة الاحتياطية حقل إلزامي فارغ: IsApproval في الجدول vacation";
    QTest::newRow("branch of a missing section")
        << "branch" << "insert into branch (branchid, branchname, bsectionid) values (1, 'b', 99)"
        << "في النسخة الاحتياطية سجلات في الجدول branch تشير إلى سجلات غير موجودة في الجدول section";
    // Empty `rebuilt`: no table is rebuilt; 500 characters go into a name column that the expected
    // message says holds 75.
    QTest::newRow("a name wider than its column")
        << "" << QStringLiteral("update employee set EName = '%1' where ID = 1").arg(QString(500, QChar(u'س')))
        << "في النسخة الاحتياطية نص أطول مما يتسع له الحقل EName في الجدول employee (75 حرفاً)";
}

// Refused before anything changes, with the reason in the operator's words.
void tst_Backup::restoreRefusesRowsThatBreakTheRules()
{
    QFETCH(QString, rebuilt);
    QFETCH(QString, rows);
    QFETCH(QString, reason);
    // A clean backup taken first, so the live catalog can be put back after the damage made below.
    const QString whole = path(QStringLiteral("whole.bak"));
    QVERIFY(m_form->BackUp(whole));
    m_form->CloseDB();
    QVERIFY(open());
    if (rebuilt.isEmpty()) {
        // SQLite keeps any length; the server had the column widened.
        if (!sqlite())
            QVERIFY(ddl(QStringLiteral("alter table employee alter column ename type varchar(500)")));
    } else {
        // `create table as select` copies the columns and rows but none of the keys or
        // constraints. The original is dropped and the copy takes its name.
        QVERIFY(ddl(QStringLiteral("create table plain as select * from ") + rebuilt));
        // On the server, `cascade` also drops the foreign keys and views that depend on the table.
        QVERIFY(ddl(QStringLiteral("drop table ") + rebuilt + (sqlite() ? QString() : QStringLiteral(" cascade"))));
        QVERIFY(ddl(QStringLiteral("alter table plain rename to ") + rebuilt));
    }
    // Rows the original table's rules would have rejected.
    QVERIFY(ddl(rows));
    const QString file = path(QStringLiteral("broken.bak"));
    QVERIFY(m_form->BackUp(file));
    // Puts the live catalog back to its valid shape, so only the backup breaks the rules.
    QCOMPARE(m_form->Restore(whole), DataModule::RestoreResult::Restored);
    QVERIFY(open());
    QVERIFY(exec(QStringLiteral("delete from employee where ID=2")));
    messages();

    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Failed);
    // `kCopyError` followed, after a newline, by the reason written for this row.
    QCOMPARE(messages(), QStringList{kCopyError + QLatin1Char('\n') + reason});
    QVERIFY(m_form->connected());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 1);
    QVERIFY(schema::inspect(m_form->database()).usable);
    // No temporary catalog is left in the embedded folder, and on the server no restore schema is
    // left behind.
    QStringList files = QDir(DataModule::embeddedPath()).entryList(QDir::Files);
    files.removeAll(QStringLiteral("staffrec.log"));
    QCOMPARE(files, sqlite() ? QStringList{QStringLiteral("staffrec.db")} : QStringList{});
    if (!sqlite())
        QCOMPARE(count(QStringLiteral("select count(*) from information_schema.schemata "
                                      "where schema_name like 'staffrec_restore%'")),
                 0);
}

// The embedded catalog holds every password hash: its file, its journal and
// its folder are the owner's only, whether made now, found loose or restored.
void tst_Backup::catalogIsTheOwnersOnly()
{
    // The server's files are outside the workstation's control.
    if (!sqlite())
        QSKIP("the server keeps its own files");
    // Returns the file's permission bits, or -1 when `stat` fails, e.g. 0600 for owner read and
    // write.
    auto mode = [](const QString &name) {
        struct stat info {};
        return ::stat(QFile::encodeName(name).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    const QString folder = path(QStringLiteral("data"));
    const QString catalog = folder + QStringLiteral("/staffrec.db");
    m_form->CloseDB();
    // A folder not yet made, so opening has to create both the folder and the catalog.
    DataModule::setEmbeddedPath(folder);
    QVERIFY(open());
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(catalog), 0600);

    // Left open to others by an older build: tightened at the next opening.
    m_form->CloseDB();
    // Loosens both by hand, as an older build might have left them, before reopening.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(catalog).constData(), 0644) == 0);
    QVERIFY(open());
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(catalog), 0600);

    // The journal of a change under way.
    QVERIFY(m_form->database().transaction());
    QVERIFY(exec(QStringLiteral("insert into employee (ID, EName) values (3, 'c')")));
    QCOMPARE(mode(catalog + QStringLiteral("-journal")), 0600);
    QVERIFY(m_form->database().rollback());

    const QString file = path(QStringLiteral("copy.bak"));
    QVERIFY(m_form->BackUp(file));
    // The catalog that replaces the live one on restore keeps mode 0600.
    QCOMPARE(m_form->Restore(file), DataModule::RestoreResult::Restored);
    QCOMPARE(mode(catalog), 0600);
}

void tst_Backup::backupNeedsASignedInUser()
{
    // With nobody signed in, the backup is refused with the not-permitted failure text and no file
    // is written.
    m_form->session().signOut();
    const QString file = path(QStringLiteral("copy.bak"));
    QVERIFY(!m_form->BackUp(file));
    QCOMPARE(messages(), QStringList{tk::failure::text(tk::failure::Kind::NotPermitted)});
    QVERIFY(!QFile::exists(file));
}

// Builds the test's `main`; the `moc` include is needed because `Q_OBJECT` is declared in this
// `.cpp` file.
QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
