/*
 * Owns one named Qt SQL connection, unique in the process, and the datasets of the catalog's
 * tables and two query datasets bound to it. OpenDB drops any earlier connection, opens PostgreSQL
 * when a server is given or else an SQLite file in the embedded folder, and falls back to the
 * default embedded catalog unless this run has already worked on the server. It then makes the
 * catalog's tables and opens the small reference lists. A recovery callback registered with
 * tk::failure lets later commands call regain() and Reconnect() after a lost server session.
 * EmployeeLock wraps one transaction and counts open units of work; DoSql and the schema and
 * administration helpers run their statements through the same connection.
 */
#include "data/DataModule.h"

#include "data/Schema.h"
#include "data/TableDataset.h"
#include "toolkit/Failures.h"
#include "toolkit/Files.h"
#include "toolkit/Messages.h"
#include "toolkit/Statements.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <algorithm>


namespace {

// Used as the first connection name, as the PostgreSQL database name when no catalog is given, and
// as the embedded file name (staffrec.db) both for an empty catalog and for the fallback.
const QString kDefaultCatalog = QStringLiteral("staffrec");
// Set as the display format of every date field on the query datasets, by formatDates.
const QString kDateFormat = QStringLiteral("yyyy/mm/dd");
// Choice lists for flag fields, two choices separated by ';', handed to describe() with the
// field's caption.
const QString kYesNo = QStringLiteral("نعم;لا");
const QString kRankKind = QStringLiteral("محلي;عسكري");
const QString kCivilian = QStringLiteral("مدني;-");

// Process-wide; empty means embeddedPath() answers with the standard application-data folder.
QString &embeddedPathSetting()
{
    static QString path;
    return path;
}

// Connection names of the data modules alive in this process.
QSet<QString> &namesInUse()
{
    // Shared by every DataModule in the process, so two modules never register the same Qt
    // connection name.
    static QSet<QString> names;
    return names;
}

// The first module gets "staffrec", a second one "staffrec_2", a third "staffrec_3"; a name freed
// by a destructor is handed out again.
QString claimConnectionName()
{
    QString name = kDefaultCatalog;
    for (int i = 2; namesInUse().contains(name); ++i)
        name = kDefaultCatalog + QLatin1Char('_') + QString::number(i);
    namesInUse().insert(name);
    return name;
}

void formatDates(tk::Dataset &ds, const QStringList &dateFields)
{
    for (const QString &f : dateFields)
        ds.setDisplayFormat(f, kDateFormat);
}

// The leading keyword decides whether a statement yields rows: only those
// are opened on a dataset; the rest run as commands.
bool returnsRows(const QString &sql)
{
    // A statement starting with any other word, such as update or insert, runs as a command
    // through tk::Statement rather than on a dataset.
    static const QStringList words{QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values"),
                                   QStringLiteral("pragma"), QStringLiteral("show"), QStringLiteral("explain")};
    return words.contains(tk::leadingWord(sql));
}

void logFailure(const char *what, const QString &error, const QString &sql)
{
    // "connecting" is logged as "connecting failed", with the driver's error and the statement.
    tk::failure::log(QString::fromLatin1(what) + QStringLiteral(" failed"), error, sql);
}

QString logFilePath(const QString &folder)
{
    // No folder gives no log path.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("staffrec.log"));
}

// "host", "host:port" or "[v6-address]:port".
void splitServer(const QString &server, QString *host, int *port)
{
    // "db.local:5433" gives host db.local and port 5433; "[::1]:5432" gives ::1 and 5432; "::1"
    // has two colons and stays whole; "host:abc" fails toInt and stays whole. Port -1 means none,
    // and openServer then leaves the driver's default.
    const QString s = server.trimmed();
    *port = -1;
    if (s.startsWith(QLatin1Char('['))) {
        const int close = s.indexOf(QLatin1Char(']'));
        *host = s.mid(1, close - 1);
        if (close > 0 && s.mid(close + 1).startsWith(QLatin1Char(':')))
            *port = s.mid(close + 2).toInt();
        return;
    }
    if (s.count(QLatin1Char(':')) == 1) {
        const int colon = s.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int p = s.mid(colon + 1).toInt(&ok);
        if (ok) {
            *host = s.left(colon);
            *port = p;
            return;
        }
    }
    *host = s;
}

// The catalog name becomes a file name of the embedded catalog: a name that
// would reach another folder is refused.
bool plainCatalogName(const QString &name)
{
    // \w with Unicode properties admits letters in any script, digits and underscore, plus hyphen,
    // dot and space; no slash or backslash can pass.
    static const QRegularExpression plain(QStringLiteral("^[\\w\\-. ]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // The leading-dot test alone already refuses "." and "..", and also hidden names such as ".x".
    return plain.match(name).hasMatch() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.startsWith(QLatin1Char('.'));
}

} // namespace

// ---- construction ------------------------------------------------------

DataModule::DataModule(QObject *parent)
    : QObject(parent), m_connectionName(claimConnectionName()),
      m_lookups(new EmployeeLookups(m_connectionName, this))
{
    // The date field names are set on tk::Dataset for the whole process, not per module.
    tk::Dataset::setDateFieldNames(schema::dateFieldNames());

    // Each table dataset is a child of this module on this module's connection, so findChildren in
    // CloseDB reaches it.
    auto table = [this](const char *objectName, const QString &tableName) {
        return data::newTableDataset(QString::fromLatin1(objectName), m_connectionName, tableName, this);
    };
    const QStringList allDates = schema::dateFieldNames();
    // allDates is captured by reference and only used while the constructor runs.
    auto query = [this, &allDates](const char *objectName, const QString &sql) {
        auto *ds = new tk::Dataset(QString::fromLatin1(objectName), this);
        ds->setConnectionName(m_connectionName);
        if (!sql.isEmpty())
            ds->setSql(sql);
        formatDates(*ds, allDates);
        return ds;
    };

    m_EmpTB = table("EmpTB", "employee");
    // Each entry is a field, its caption and an optional choice list; fields left out keep their
    // defaults.
    describe(*m_EmpTB, {{"ID", "الرقم العسكري", {}},
                        {"EName", "الاسم", {}},
                        {"RangeID", "م الرتبة", {}},
                        {"AppointDate", "تاريخ التعيين", {}},
                        {"LastPromotionDate", "آخر ترقية", {}},
                        {"Profession", "المهنة", {}},
                        {"BranchID", "الفرع", {}},
                        {"Tel", "الهاتف", {}},
                        {"Mobile", "متحرك", {}},
                        {"YearVacationBalance", "رصيد سنوي", {}},
                        {"DepVacationBalance", "رصيد الإدارية", {}},
                        {"OfficeID", "مكتب", {}},
                        {"PositionSt", "المنصب", {}},
                        {"Moratab", "المرتب", {}},
                        {"NeedBadel", "يحتاج بديل", kYesNo},
                        {"RetireDate", "تاريخ انهاء خدماته", {}},
                        {"BirthDate", "تاربخ الميلاد", {}}});
    m_BranchTB = table("BranchTB", "branch");
    describe(*m_BranchTB, {{"BranchID", "م", {}}, {"BranchName", "اسم الفرع", {}}});
    m_SecTB = table("SecTB", "section");
    m_DepTB = table("DepTB", "departmen");
    m_OfficeTB = table("OfficeTB", "office");
    describe(*m_OfficeTB, {{"OfficeID", "م", {}}, {"OfficeName", "اسم المكتب", {}}});
    m_RangeTB = table("RangeTB", "range");
    describe(*m_RangeTB, {{"RangeName", "اسم الرتبة", {}},
                          {"IsOfficer", "ضابط", kYesNo},
                          {"RKindLocal", "نوع الرتبة", kRankKind},
                          {"Madany", "وظيفة مدنية", kCivilian}});
    m_VacTB = table("VacTB", "vacation");
    describe(*m_VacTB, {{"IsApproval", "", kYesNo}, {"BackDate", "تاريخ المباشرة", {}}});
    m_BadelTB = table("BadelTB", "badel");
    // Badel rows follow the current leave row, matched on VacID.
    m_BadelTB->setMaster(m_VacTB, {QStringLiteral("VacID")}, {QStringLiteral("VacID")});
    m_BalanceTB = table("BalanceTB", "balance");
    describe(*m_BalanceTB, {{"BID", "م", {}},
                            {"EmpID", "م الموظف", {}},
                            {"VacKindID", "م نوع الإجازة", {}},
                            {"Days", "الرصيد المضاف", {}},
                            {"ADate", "تاريخ الإضافة", {}},
                            {"Why", "سبب الإضافة", {}}});
    m_UserTB = table("UserTB", "users");
    describe(*m_UserTB, {{"IsAdm", "", QStringLiteral("مدير نظام ;مستخدم عادي")}});
    m_GroupTB = table("GroupTB", "groups");
    describe(*m_GroupTB, {{"GID", "م", {}}, {"GName", "اسم المجموعة", {}}});
    m_VacTypeTB = table("VacTypeTB", "vactype");
    describe(*m_VacTypeTB, {{"VacTID", "م", {}},
                            {"VacName", "اسم الإجازة", {}},
                            {"HasBalance", "لها رصيد", kYesNo},
                            {"Why", "مبرر الإجازة في الطلب", {}},
                            {"EverySun1", "يوم كل أحد", kYesNo},
                            {"MinistOrder", "نوذج وزارة", kYesNo},
                            {"CardOrder", "قسيمة", kYesNo}});
    m_FBalanceTB = table("FBalanceTB", "firstbalance");
    m_NotInTb = table("NotInTb", "notin");
    m_DoraTB = table("DoraTB", "dora");
    describe(*m_DoraTB, {{"DID", "م", {}},
                         {"EmpID", "م الموظف", {}},
                         {"OrderDate", "تاريخ الطلب", {}},
                         {"DName", "اسم الدورة", {}},
                         {"FromDate", "من", {}},
                         {"ToDate", "إلى", {}},
                         {"Place", "مكان الانعقاد", {}},
                         {"DSameID1", "م دورة مماثلة1", {}},
                         {"DSameID2", "م دورة مماثلة2", {}},
                         {"DSameID3", "م دورة مماثلة3", {}},
                         {"AppEmpID", "م معتمدها", {}},
                         {"AppDate", "تاريخ الاعتماد", {}},
                         {"result", "النتيجة", {}}});
    m_MPosTB = table("MPosTB", "mpos");
    describe(*m_MPosTB, {{"MPID", "م", {}}, {"ManagerPos", "المسمى", {}}});
    m_EValTB = table("EValTB", "evaluate");

    // One employee's approved leave, the employee bound (none until the
    // employee window binds one), so no reopen reads everyone's. A leave
    // approved without an approver is listed too, with an empty approver name.
    m_AppVacSQL = query("AppVacSQL", {});
    m_AppVacSQL->setSql(QStringLiteral(
        "select e.Ename,vt.VacName,v.VacID,v.VFrom,v.VTo,v.Days,v.IsApproval,ea.EName as EApName,v.IsBack,E.ID \n"
        "from vacation as v\n"
        "inner join Employee as e on e.ID=v.EmployeeID\n"
        "inner join VacType as vt on vt.VacTID=v.VKindID\n"
        "left join Employee as ea on ea.ID=v.ApprovalEmpID\n"
        "where v.IsApproval=1 and v.EmployeeID=?\n"
        "ORDER BY V.VacID DESC"), QVariantList{0});
    describe(*m_AppVacSQL, {{"VacID", "م", {}},
                            {"Ename", "الاسم", {}},
                            {"VacName", "نوع الإجازة", {}},
                            {"VFrom", "الإجازة من", {}},
                            {"VTo", "إلى", {}},
                            {"Days", "عدد الأيام", {}},
                            {"IsApproval", "معتمدة؟", kYesNo},
                            {"EApName", "اسم معتمدها", {}},
                            {"IsBack", "باشر", kYesNo}});
    // The scratch dataset DoSql and runOn reuse for every ad hoc statement.
    m_sql1 = query("sql1", {});

    InstallRules();
    // Registers this module's write counter for its connection; the destructor unregisters it
    // before the name is freed.
    tk::setWritePath(m_connectionName, &m_writes);
    // The folder is made and restricted to its owner before any catalog can be opened in it.
    QDir().mkpath(embeddedPath());
    tk::restrictToOwner(embeddedPath());
    tk::failure::setLogFile(logFilePath(embeddedPath()));
}

DataModule::~DataModule()
{
    // The connection is removed before the write path is dropped and the name released, so a later
    // module reusing the name starts clean.
    CloseDB();
    tk::setWritePath(m_connectionName, nullptr);
    namesInUse().remove(m_connectionName);
}

// ---- connection --------------------------------------------------------

void DataModule::setEmbeddedPath(const QString &path)
{
    // Only later opens and the log file see the new folder; an open connection keeps its file.
    embeddedPathSetting() = path;
    tk::failure::setLogFile(logFilePath(embeddedPath()));
}

QString DataModule::embeddedPath()
{
    if (embeddedPathSetting().isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return embeddedPathSetting();
}

// open=false: the connection is looked up, never opened; an unregistered name gives an invalid
// handle, so connected() and isPostgres() are false.
QSqlDatabase DataModule::database() const { return QSqlDatabase::database(m_connectionName, false); }
QString DataModule::connectionName() const { return m_connectionName; }
bool DataModule::connected() const { return database().isOpen(); }
bool DataModule::isPostgres() const { return database().driverName() == QLatin1String("QPSQL"); }

// The small reference lists that other windows' lookups show, read when the
// catalog is opened. The tables that grow with the catalog (employees, their
// leave, absences, courses, balances, accounts) are read by their first user.
static QList<tk::Dataset *> openingOrder(DataModule &f)
{
    return {&f.BranchTB(), &f.SecTB(),     &f.DepTB(), &f.OfficeTB(),
            &f.RangeTB(),  &f.GroupTB(),   &f.VacTypeTB(), &f.MPosTB()};
}

void DataModule::CloseDB()
{
    // Recovery is dropped first, and m_tablesOpened is cleared so a later Reconnect opens the
    // reference lists again.
    tk::failure::clearRecovery(m_connectionName);
    m_tablesOpened = false;
    for (tk::Dataset *ds : openingOrder(*this))
        ds->close();
    // Closing the connection ends every dataset on it.
    for (tk::Dataset *ds : findChildren<tk::Dataset *>(QString(), Qt::FindDirectChildrenOnly))
        ds->close();
    // A statement prepared on this connection is never run on the next one.
    tk::forgetStatements(m_connectionName);
    // The handle copy lives in an inner block so it is gone before removeDatabase; Qt warns and
    // keeps the connection while a copy is still alive.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

static bool openServer(const QString &name, const QString &server, const QString &user,
                       const QString &password, const QString &catalog, QString *error)
{
    // The name was freed by CloseDB, so this registers a fresh connection under it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    QString host;
    int port = -1;
    splitServer(server, &host, &port);
    // Each value goes to the driver on its own; the driver quotes them.
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
    db.setUserName(user);
    db.setPassword(password);
    db.setDatabaseName(catalog.isEmpty() ? kDefaultCatalog : catalog);
    // A libpq option: an unreachable server fails after ten seconds instead of waiting
    // indefinitely.
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (db.open())
        return true;
    *error = db.lastError().text();
    return false;
}

static bool openEmbedded(const QString &name, const QString &catalog, QString *error)
{
    const QString file = catalog.isEmpty() ? kDefaultCatalog : catalog;
    if (!plainCatalogName(file)) {
        *error = QStringLiteral("invalid catalog name: ") + file;
        return false;
    }
    const QString folder = DataModule::embeddedPath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create folder ") + folder;
        return false;
    }
    // Every password hash and the whole register: the owner's only, the
    // folder first so that a catalog SQLite makes is never open to others.
    tk::restrictToOwner(folder);
    const QString path = QDir(folder).filePath(file + QStringLiteral(".db"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    // SQLite gives its journals the catalog's own permissions.
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        tk::restrictToOwner(path + suffix);
    // SQLite leaves foreign keys off on each new connection; without this the catalog's references
    // would not be enforced.
    QSqlQuery(db).exec(QStringLiteral("pragma foreign_keys = on"));
    return true;
}

bool DataModule::connectServer(QString *error)
{
    // Built from the stored fields so Reconnect can call it again after OpenDB has returned.
    return openServer(m_connectionName, m_server, m_user, m_password, m_catalog, error);
}

// The catalog's tables (made when there are none) and this connection's own
// work table.
bool DataModule::prepareCatalog(QString *error)
{
    const QSqlDatabase db = database();
    QString schemaError;
    // The catalog's tables are made first, then this session's work table; either failure is
    // logged and its text passed back.
    if (!schema::ensureCatalog(db, &schemaError)) {
        logFailure("creating the catalog", schemaError, QString());
        if (error)
            *error = schemaError;
        return false;
    }
    if (!schema::createSessionTables(db, &schemaError)) {
        logFailure("creating the session tables", schemaError, QString());
        if (error)
            *error = schemaError;
        return false;
    }
    return true;
}

void DataModule::openTables()
{
    // Set before the lists open, so Reconnect knows they need no second opening; cached lookups
    // are discarded because the catalog may differ.
    m_tablesOpened = true;
    m_lookups->invalidate();
    for (tk::Dataset *ds : openingOrder(*this))
        OpenTable(*ds);
}

bool DataModule::OpenDB(const QString &server, const QString &userName, const QString &password,
                       const QString &catalog, QString *error)
{
    // Whatever was open before is dropped, even if the new open fails.
    CloseDB();

    if (showFirstTimePanel)
        showFirstTimePanel(false);
    m_server = server.trimmed();
    m_user = userName;
    m_password = password;
    m_catalog = catalog;
    m_connectionLost = false;
    // An empty server name, after trimming, means the embedded catalog.
    const bool onServer = !m_server.isEmpty();
    QString firstError;
    bool ok = onServer ? connectServer(&firstError) : openEmbedded(m_connectionName, catalog, &firstError);
    if (!ok) {
        // A failed open still left a registered connection; it is removed before anything else is
        // tried.
        QSqlDatabase::removeDatabase(m_connectionName);
        logFailure("connecting", firstError, QString());
        // A run that has worked on the shared server stays with it: the
        // workstations' records must not part ways. Commands try again.
        if (onServer && m_startedOnServer) {
            // Said here: later commands only say when they still cannot reach it.
            m_connectionLost = true;
            tk::failure::setRecovery(m_connectionName, [this](const QString &) { return regain(); });
            if (showFirstTimePanel)
                showFirstTimePanel(true);
            tk::msg::error(tk::failure::text(tk::failure::Kind::NoConnection));
            if (error)
                *error = firstError;
            return false;
        }
        QString fallbackError;
        // The fallback always uses the default embedded catalog, not the catalog name asked for.
        ok = openEmbedded(m_connectionName, kDefaultCatalog, &fallbackError);
        if (!ok) {
            QSqlDatabase::removeDatabase(m_connectionName);
            if (showFirstTimePanel)
                showFirstTimePanel(true);
            if (error)
                *error = firstError + QLatin1Char('\n') + fallbackError;
            return false;
        }
        // Cleared so Reconnect refuses and no recovery is registered for the local file.
        m_server.clear();
        tk::msg::info(QStringLiteral("تم الاتصال بقاعدة البيانات المحلية"));
    }

    QString catalogError;
    if (!prepareCatalog(&catalogError)) {
        // A connection without tables is not kept open.
        CloseDB();
        if (showFirstTimePanel)
            showFirstTimePanel(true);
        tk::msg::error(tk::failure::text(tk::failure::Kind::CatalogNotCreated));
        if (error)
            *error = catalogError;
        return false;
    }
    // Recovery is only set up for the server; m_startedOnServer keeps later OpenDB calls from
    // falling back.
    if (!m_server.isEmpty()) {
        m_startedOnServer = true;
        tk::failure::setRecovery(m_connectionName, [this](const QString &) { return regain(); });
    }
    openTables();
    if (error)
        error->clear();
    return true;
}

bool DataModule::regain()
{
    // The warning is shown only on the first loss; later attempts while still lost only report
    // failure.
    if (!m_connectionLost) {
        m_connectionLost = true;
        tk::msg::warning(tk::failure::text(tk::failure::Kind::ConnectionLost));
    }
    if (!Reconnect()) {
        tk::msg::error(tk::failure::text(tk::failure::Kind::NoConnection));
        return false;
    }
    m_connectionLost = false;
    return true;
}

// Reconnect works only on the server and tries once; regain() adds the messages and the lost flag.
bool DataModule::Reconnect()
{
    if (m_server.isEmpty())
        return false;
    QString error;
    bool ok;
    // A registered connection is reopened in place; one removed by a failed OpenDB is built again
    // from the stored fields.
    if (QSqlDatabase::contains(m_connectionName)) {
        // The statements prepared on the lost session are gone with it.
        tk::forgetStatements(m_connectionName);
        QSqlDatabase db = database();
        db.close();
        ok = db.open();
        if (!ok)
            error = db.lastError().text();
    } else {
        ok = connectServer(&error);
        if (!ok)
            QSqlDatabase::removeDatabase(m_connectionName);
    }
    // The new session needs its own work table again, so the catalog step is repeated after every
    // reconnect.
    if (ok)
        ok = prepareCatalog(&error);
    if (!ok) {
        logFailure("reconnecting", error, QString());
        return false;
    }
    tk::failure::log(QStringLiteral("reconnected to the server"), QString());
    // Only when the lists never opened, as after OpenDB found the server unreachable at start.
    if (!m_tablesOpened)
        openTables();
    return true;
}

void DataModule::OpenTable(tk::Dataset &table) { table.open(); }

// ---- units of work -----------------------------------------------------

DataModule::EmployeeLock::EmployeeLock(DataModule &data, const QVariant &employee)
    : EmployeeLock(data, QVariantList{employee})
{
}

// The handle is copied now; it is replaced if the connection is regained.
DataModule::EmployeeLock::EmployeeLock(DataModule &data, const QVariantList &employees)
    : m_data(data), m_db(data.database())
{
    tk::failure::Kind kind = take(data, employees);
    // Nothing was done yet on a connection found lost: once regained, the
    // lock is taken on the new one.
    if ((kind == tk::failure::Kind::ConnectionLost || kind == tk::failure::Kind::NoConnection)
        && tk::failure::recover(data.connectionName())) {
        m_db = data.database();
        m_error.clear();
        kind = take(data, employees);
    }
}

tk::failure::Kind DataModule::EmployeeLock::take(DataModule &data, const QVariantList &employees)
{
    // Classifies, logs and stores the operator's text; the kind is returned so the constructor can
    // decide to retry.
    auto failed = [this](const QSqlError &error) {
        const tk::failure::Kind kind = tk::failure::classify(error, m_db);
        tk::failure::log(QStringLiteral("holding an employee"), error.text());
        m_error = tk::failure::text(kind);
        return kind;
    };
    if (!m_db.isOpen()) {
        m_error = tk::failure::text(tk::failure::Kind::NoConnection);
        return tk::failure::Kind::NoConnection;
    }
    if (data.isPostgres()) {
        // Each PostgreSQL lock lives inside a transaction; m_open and the unit count follow only
        // once it has begun.
        if (!m_db.transaction())
            return failed(m_db.lastError());
        m_open = true;
        ++m_data.m_unitsOfWork;
        QSqlQuery lock(m_db);
        // A workstation that holds the employee too long ends in a message, not a hang.
        lock.exec(QStringLiteral("set local lock_timeout = '10s'"));
        // Always in ascending order, so two holders of several employees
        // cannot wait for each other.
        QList<qlonglong> numbers;
        // Nulls are skipped and duplicates dropped: {7, 3, 7, null} locks 3 then 7.
        for (const QVariant &employee : employees)
            if (!employee.isNull() && !numbers.contains(employee.toLongLong()))
                numbers << employee.toLongLong();
        std::sort(numbers.begin(), numbers.end());
        for (const qlonglong number : std::as_const(numbers)) {
            // for update locks the employee's row until commit or rollback; a missing ID locks
            // nothing and is no error.
            lock.prepare(QStringLiteral("select ID from employee where ID=? for update"));
            lock.addBindValue(number);
            if (!lock.exec()) {
                const QSqlError error = lock.lastError();
                // end() lowers the unit count before the rollback, so the destructor does not roll
                // back a second time.
                end();
                m_db.rollback();
                return failed(error);
            }
        }
    } else {
        QSqlQuery begin(m_db);
        // SQLite has no row locks: begin immediate takes the database's write lock at once,
        // whichever employees were named.
        m_open = begin.exec(QStringLiteral("begin immediate"));
        if (!m_open)
            return failed(begin.lastError());
        ++m_data.m_unitsOfWork;
    }
    return tk::failure::Kind::None;
}

DataModule::EmployeeLock::~EmployeeLock()
{
    // A lock never committed is rolled back when it goes out of scope.
    if (m_open) {
        end();
        m_db.rollback();
    }
}

void DataModule::EmployeeLock::end()
{
    m_open = false;
    --m_data.m_unitsOfWork;
}

bool DataModule::EmployeeLock::commit()
{
    if (!m_open)
        return false;
    // m_open is cleared before the commit, so a failed commit is rolled back here and not again in
    // the destructor.
    end();
    if (m_db.commit())
        return true;
    const QSqlError error = m_db.lastError();
    tk::failure::log(QStringLiteral("committing"), error.text());
    m_error = tk::failure::text(tk::failure::classify(error, m_db));
    m_db.rollback();
    return false;
}

// ---- SQL services ------------------------------------------------------

// The dataset logs its own failure and regains a lost connection.
static bool runOn(tk::Dataset &ds, const QString &sql, const QVariantList &params)
{
    // The dataset is closed before its SQL changes, then reopened to fetch the new rows.
    ds.close();
    ds.setSql(sql, params);
    return ds.open();
}

bool DataModule::DoSql(const QString &sql, const QVariantList &params)
{
    // A query is opened on m_sql1 so its rows can be read from that dataset afterwards.
    if (returnsRows(sql))
        return runOn(*m_sql1, sql, params);

    m_sql1->close();
    // The command is also recorded on m_sql1, though it runs through a tk::Statement below.
    m_sql1->setSql(sql, params);
    // A closed connection held nothing: the statement runs once it is back.
    // One that failed on a lost connection is not run again: what went
    // before it on that connection (a transaction) may be gone.
    if (!database().isOpen()) {
        logFailure("DoSql", QStringLiteral("no database connection"), sql);
        if (!tk::failure::recover(m_connectionName))
            return false;
    }
    QSqlDatabase db = database();
    QSqlError error;
    {
        tk::Statement statement(db, sql);
        if (statement.exec(params))
            return true;
        // The error is copied out while the statement still exists.
        error = statement.lastError();
    }
    logFailure("DoSql", error.text(), sql);
    const tk::failure::Kind kind = tk::failure::classify(error, db);
    // After a failure on a lost connection, recovery runs for later commands, but this statement
    // is not run again and false is returned.
    if (kind == tk::failure::Kind::ConnectionLost || kind == tk::failure::Kind::NoConnection)
        tk::failure::recover(m_connectionName);
    return false;
}

// The schema operations take identifiers and the default from code (the
// upgrade), never from a user; DDL cannot bind them. The upgrade names its
// column types in one spelling ("tinyint", "bit", "char(50)"), translated
// for the engine in use, so that one list of changes serves both. SQLite
// has no ADD/DROP CONSTRAINT: AddRelation and DelRelation are refused there
// and return false.

bool DataModule::Add2Table(tk::Dataset &table, const QString &column, const QString &sqlType,
                          bool hasDefault, const QString &defaultText, bool notNull)
{
    // Add2Table(employee, "X", "tinyint", true, "0", true) builds "ALTER TABLE employee ADD X
    // <engine's tinyint> DEFAULT 0 NOT NULL ".
    QString sql = QStringLiteral("ALTER TABLE ") + table.tableName() + QStringLiteral(" ADD ")
                  + column + QLatin1Char(' ')
                  + schema::engineType(sqlType, schema::engineOf(database()));
    if (hasDefault)
        sql += QStringLiteral(" DEFAULT ") + defaultText;
    if (notNull)
        sql += QStringLiteral(" NOT NULL ");
    return DoSql(sql);
}

bool DataModule::DelFromTable(tk::Dataset &table, const QString &column)
{
    return DoSql(QStringLiteral("ALTER TABLE ") + table.tableName() + QStringLiteral(" DROP COLUMN ")
                 + column);
}

bool DataModule::AddRelation(tk::Dataset &table, tk::Dataset &refTable, const QString &column,
                            const QString &refColumn, const QString &constraint)
{
    return DoSql(QStringLiteral("ALTER TABLE ") + table.tableName() + QStringLiteral(" ADD CONSTRAINT ")
                 + constraint + QStringLiteral(" FOREIGN KEY(") + column + QStringLiteral(") REFERENCES ")
                 + refTable.tableName() + QLatin1Char('(') + refColumn + QLatin1Char(')'));
}

bool DataModule::DelRelation(tk::Dataset &table, const QString &constraint)
{
    return DoSql(QStringLiteral("ALTER TABLE ") + table.tableName() + QStringLiteral(" DROP CONSTRAINT ")
                 + constraint);
}

// ---- administration --------------------------------------------------------

bool DataModule::EmptyTable(tk::Dataset &table)
{
    // Closed first, so no open read is pending on the table while its rows are deleted.
    table.close();
    // After a refused delete the transaction is lost on PostgreSQL: the
    // caller rolls back before the dataset can be read again.
    if (!DoSql(QStringLiteral("delete from ") + table.tableName()))
        return false;
    // Reopening shows the now empty table; a failure is shown to the operator.
    if (!table.open()) {
        tk::msg::error(table.lastError());
        return false;
    }
    return true;
}

bool DataModule::EmptyAllTables()
{
    // Only an administrator's session may empty the catalog; a refusal is logged, not shown.
    if (!m_session.isAdmin()) {
        tk::failure::log(QStringLiteral("emptying the catalog refused"), QStringLiteral("not an administrator"));
        return false;
    }
    // Rows first, then what they refer to; employees once more at the end.
    const QList<tk::Dataset *> order{m_EValTB,   m_NotInTb, m_DoraTB,    m_BalanceTB,
                                     m_FBalanceTB, m_UserTB, m_BadelTB, m_VacTB,     m_VacTypeTB,
                                     m_EmpTB,    m_RangeTB,  m_GroupTB, m_OfficeTB,  m_BranchTB,
                                     m_SecTB,    m_DepTB,    m_MPosTB,  m_EmpTB};
    QSqlDatabase db = database();
    // No transaction on a closed connection: ok stays false and nothing is tried.
    bool ok = db.isOpen() && db.transaction();
    const bool inTransaction = ok;
    int emptied = 0;
    // emptied also counts the table that failed: a failure at the third table leaves emptied at 3,
    // so the loop below reopens all three.
    for (; ok && emptied < order.size(); ++emptied)
        ok = EmptyTable(*order[emptied]);
    if (ok)
        ok = db.commit();
    // Lookups are discarded whether or not the emptying held.
    m_lookups->invalidate();
    if (ok)
        return true;
    // Rolled back only when the transaction did begin.
    if (inTransaction)
        db.rollback();
    // Show the rows that the rollback brought back.
    for (int i = 0; i < emptied && i < order.size(); ++i) {
        order[i]->close();
        order[i]->open();
    }
    return false;
}

bool DataModule::UpgradeCatalog(QString *error)
{
    if (!m_session.isAdmin()) {
        if (error)
            *error = tk::failure::text(tk::failure::Kind::NotPermitted);
        return false;
    }
    const QSqlDatabase db = database();
    // The first section is where existing branches belong.
    int section = 0;
    if (SecTB().isOpen() && !SecTB().isEmpty()) {
        SecTB().first();
        section = SecTB().asInt(QStringLiteral("SectionID"));
    }
    QString detail;
    // An unconnected module never reaches schema::upgrade and reports failure.
    const bool ok = connected() && schema::upgrade(db, section, &detail);
    // Column details cached for this connection are dropped even after a failed upgrade.
    tk::Dataset::forgetTableInfo(m_connectionName);
    if (!ok) {
        tk::failure::log(QStringLiteral("upgrading the catalog failed"), detail);
        if (error)
            *error = QStringLiteral("تعذرت صيانة قاعدة البيانات ولم يتغير فيها شيء");
    }
    return ok;
}
