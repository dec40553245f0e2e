/*
 * Builds the benchmark catalogs and hands out connections to them. prepare picks the engine. For
 * PostgreSQL it reuses a database whose employee count already matches the target; otherwise it
 * drops and recreates the database and fills it. For SQLite it reuses an existing cache file;
 * otherwise it fills a uniquely named file and renames it into place. Filling goes through
 * generate, which runs in one transaction: it drops the schema's indexes, writes the reference
 * tables and then the employee, balance, leave, absence and course rows through Rows batches, and
 * rebuilds the indexes. Every value comes from a fixed-seed Random, so the rows depend only on the
 * size and the order of the draws.
 */
#include "BenchCatalog.h"

#include "data/Schema.h"
#include "rules/Passwords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <random>

namespace bench {

namespace {

// Raised whenever the generated rows change, so that cached catalogs made
// by an older generator are made again.
constexpr int kGeneratorVersion = 1;

// ---- rows as literal multi-row inserts ----------------------------------------
//
// Every value is made here from numbers, dates and the fixed texts below,
// never from outside input, so the rows go as literals: hundreds of rows per
// statement parse far faster on both engines than as many bound values.

// The text of a value: numbers as digits, a date as yyyy-mm-dd (few
// distinct days, many rows: each day's text is made once).
QString valueText(const QVariant &v)
{
    // Integers and booleans go through toLongLong, so a true flag becomes 1. Date texts are cached
    // by Julian day in a static table, so twenty leave rows per employee spread over a few
    // thousand distinct days build each day's text only once.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return QString::number(v.toLongLong());
    case QMetaType::QDate: {
        static QHash<qint64, QString> texts;
        const qint64 day = v.toDate().toJulianDay();
        auto it = texts.find(day);
        if (it == texts.end())
            it = texts.insert(day, v.toDate().toString(Qt::ISODate));
        return *it;
    }
    default:
        // Any other type falls back to toString; whether the text is quoted is decided by the
        // caller.
        return v.toString();
    }
}

bool isNumber(const QVariant &v)
{
    // Must list the same types as valueText's numeric case, because these are exactly the values
    // written unquoted.
    return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool;
}

QString quoted(QString text)
{
    // Doubles each single quote, as SQL requires, then wraps the text, so O'x becomes 'O''x'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// SQLite: "insert ... values (...),(...)", 500 rows a statement.
// PostgreSQL parses a long values list slowly but an array literal quickly:
// "insert ... select * from unnest('{...}'::int[], ...)", one array per
// column, 5000 rows a statement.
class Rows {
public:
    // error must point to one string shared by every Rows of a fill. It is how a failure in one
    // batch stops all later batches of every table.
    Rows(QSqlDatabase db, const QString &table, const QStringList &columns, QString *error)
        : m_db(db), m_table(table), m_columns(columns), m_error(error),
          m_postgres(schema::engineOf(db) == schema::Engine::Postgres)
    {
    }
    // The last partial batch is written when the object leaves scope, so the block around each
    // Rows decides when its table's final rows reach the database.
    ~Rows() { flush(); }

    void add(const QVariantList &row)
    {
        Q_ASSERT(row.size() == m_columns.size());
        m_rows << row;
        // With 100,000 employees there are 400,000 opening-balance rows, sent as 80 statements on
        // PostgreSQL or 800 on SQLite.
        if (m_rows.size() >= (m_postgres ? 5000 : 500))
            flush();
    }

    void flush()
    {
        // Once any failure is recorded, nothing more is sent and the pending rows stay unsent.
        if (m_rows.isEmpty() || !m_error->isEmpty())
            return;
        QString sql = QStringLiteral("insert into %1 (%2) ").arg(m_table, m_columns.join(QLatin1Char(',')));
        // Assumes about twelve characters per value, to limit reallocation while the statement
        // text grows.
        sql.reserve(m_rows.size() * m_columns.size() * 12);
        if (m_postgres)
            appendArrays(sql);
        else
            appendValues(sql);
        QSqlQuery q(m_db);
        // Only the error text is kept; callers check it after their last batch.
        if (!q.exec(sql))
            *m_error = q.lastError().text();
        m_rows.clear();
    }

private:
    // Writes each row as a parenthesised tuple: nulls as null, numbers bare, everything else
    // quoted. A row of 3, some text and no value becomes (3,'text',null).
    void appendValues(QString &sql) const
    {
        sql += QLatin1String("values ");
        for (int r = 0; r < m_rows.size(); ++r) {
            sql += QLatin1String(r ? ",(" : "(");
            const QVariantList &row = m_rows.at(r);
            for (int c = 0; c < row.size(); ++c) {
                if (c)
                    sql += QLatin1Char(',');
                const QVariant &v = row.at(c);
                sql += v.isNull() ? QStringLiteral("null") : isNumber(v) ? valueText(v) : quoted(valueText(v));
            }
            sql += QLatin1Char(')');
        }
    }

    // Builds one quoted array literal per column from all pending rows, cast to that column's
    // PostgreSQL type, and unnest zips the arrays back into rows. Relies on schema::table knowing
    // m_table and each listed column, since both are dereferenced.
    void appendArrays(QString &sql) const
    {
        const schema::Table *table = schema::table(m_table);
        sql += QLatin1String("select * from unnest(");
        for (int c = 0; c < m_columns.size(); ++c) {
            sql += QLatin1String(c ? ",'{" : "'{");
            for (int r = 0; r < m_rows.size(); ++r) {
                if (r)
                    sql += QLatin1Char(',');
                const QVariant &v = m_rows.at(r).at(c);
                if (v.isNull()) {
                    // A bare NULL is the array's null element; a quoted "NULL" would be the text
                    // NULL.
                    sql += QLatin1String("NULL");
                } else if (isNumber(v)) {
                    sql += valueText(v);
                } else {
                    // An element in double quotes, inside an SQL text.
                    sql += QLatin1Char('"');
                    for (const QChar ch : valueText(v)) {
                        // Two escaping layers apply. Backslash and double quote are escaped for
                        // the array element, and a single quote is doubled for the surrounding SQL
                        // literal: a"b becomes "a\"b" and O'x becomes "O''x".
                        if (ch == QLatin1Char('\\') || ch == QLatin1Char('"'))
                            sql += QLatin1Char('\\');
                        else if (ch == QLatin1Char('\''))
                            sql += QLatin1Char('\'');
                        sql += ch;
                    }
                    sql += QLatin1Char('"');
                }
            }
            // An int column holding 1, 2 and a null gives '{1,2,NULL}' followed by the cast to the
            // array of the type that schema::columnType returns.
            sql += QLatin1String("}'::") + schema::columnType(*table->column(m_columns.at(c)), schema::Engine::Postgres)
                   + QLatin1String("[]");
        }
        sql += QLatin1Char(')');
    }

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QString *m_error;
    bool m_postgres;
    QList<QVariantList> m_rows;
};

// Seeded with a constant, so every fill draws the same sequence. The rows stay equal across runs
// and engines only while the calls happen in the same order.
class Random {
public:
    // Both bounds are included: pick(1, 3) returns 1, 2 or 3.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    // percent is out of 100. chance(3) is true about three times in a hundred, chance(0.2) about
    // twice in a thousand, and chance(0) is never true.
    bool chance(double percent) { return std::uniform_real_distribution<double>(0, 100)(m_rng) < percent; }
    template <size_t N>
    QString oneOf(const char *const (&texts)[N])
    {
        return QString::fromUtf8(texts[pick(0, int(N) - 1)]);
    }

private:
    std::mt19937 m_rng{42};
};

const char *const kFirstNames[] = {"محمد", "أحمد", "علي", "عبدالله", "خالد", "سعيد", "يوسف", "إبراهيم",
                                   "حسن", "عمر", "سالم", "ناصر", "فيصل", "راشد", "حمد", "سلطان"};
const char *const kFamilyNames[] = {"الحمادي", "الكعبي", "المري", "الشامسي", "النعيمي", "الزعابي",
                                    "الظاهري", "البلوشي", "السويدي", "المنصوري", "الكتبي", "العامري"};
const char *const kReasons[] = {"ظروف عائلية", "سفر", "مراجعة طبية", "إجازة سنوية", "أمور شخصية"};
const char *const kCourses[] = {"دورة القيادة", "دورة المرور", "دورة الحاسب", "دورة الإسعافات", "دورة اللغة"};
const char *const kPlaces[] = {"المعهد", "أكاديمية الشرطة", "مركز التدريب"};
const char *const kRanks[] = {"فريق", "لواء", "عميد", "عقيد", "مقدم", "رائد", "نقيب", "ملازم أول",
                              "ملازم", "مساعد أول", "مساعد", "رقيب أول", "رقيب", "عريف", "شرطي"};
// The first nine entries of kRanks are written with IsOfficer 1. Employee rows draw ranks 1 to 9
// for officers and 10 to 15, the length of kRanks, otherwise.
constexpr int kOfficerRanks = 9;
const char *const kGroups[] = {"المجموعة الأولى", "المجموعة الثانية", "المجموعة الثالثة",
                               "المجموعة الرابعة", "المجموعة الخامسة", "المجموعة السادسة",
                               "المجموعة السابعة", "المجموعة الثامنة", "المجموعة التاسعة"};
const char *const kLeaveTypes[] = {"اعتيادية", "اضطرارية", "يوم الأحد", "مرضية", "استثنائية", "دراسية"};

constexpr int kDepartments = 4, kSections = 8, kBranches = 12, kOffices = 20, kManagerTitles = 4;

// Each table is filled in its own block, so its Rows is flushed before the next table that refers
// to it, and parents come first. Section i belongs to department (i-1)%4+1, so section 6 is in
// department 2. Branch 10 is in section (10-1)%8+1 = 2.
bool fillReferenceTables(QSqlDatabase db, QString *error)
{
    {
        Rows r(db, QStringLiteral("departmen"), {QStringLiteral("DepName")}, error);
        for (int i = 1; i <= kDepartments; ++i)
            r.add({QStringLiteral("الإدارة %1").arg(i)});
    }
    {
        Rows r(db, QStringLiteral("section"), {QStringLiteral("DepartmentID"), QStringLiteral("SectionName")}, error);
        for (int i = 1; i <= kSections; ++i)
            r.add({(i - 1) % kDepartments + 1, QStringLiteral("القسم %1").arg(i)});
    }
    {
        Rows r(db, QStringLiteral("branch"), {QStringLiteral("BranchName"), QStringLiteral("BSectionID")}, error);
        for (int i = 1; i <= kBranches; ++i)
            r.add({QStringLiteral("الفرع %1").arg(i), (i - 1) % kSections + 1});
    }
    {
        Rows r(db, QStringLiteral("range"),
               {QStringLiteral("RangeName"), QStringLiteral("IsOfficer"), QStringLiteral("RKindLocal")}, error);
        for (int i = 0; i < int(std::size(kRanks)); ++i)
            r.add({QString::fromUtf8(kRanks[i]), i < kOfficerRanks ? 1 : 0, i % 2});
    }
    {
        Rows r(db, QStringLiteral("vactype"),
               {QStringLiteral("VacName"), QStringLiteral("HasBalance"), QStringLiteral("EverySun1")}, error);
        // The first four leave types carry a balance, and only the third, index 2, has the
        // EverySun1 flag.
        for (int i = 0; i < int(std::size(kLeaveTypes)); ++i)
            r.add({QString::fromUtf8(kLeaveTypes[i]), i < 4 ? 1 : 0, i == 2 ? 1 : 0});
    }
    {
        Rows r(db, QStringLiteral("office"), {QStringLiteral("OfficeName"), QStringLiteral("PartOf")}, error);
        // PartOf holds a department's name text, not its number, cycling through the four
        // departments.
        for (int i = 1; i <= kOffices; ++i)
            r.add({QStringLiteral("مكتب %1").arg(i), QStringLiteral("الإدارة %1").arg((i - 1) % kDepartments + 1)});
    }
    {
        Rows r(db, QStringLiteral("groups"), {QStringLiteral("GName")}, error);
        for (const char *name : kGroups)
            r.add({QString::fromUtf8(name)});
    }
    {
        Rows r(db, QStringLiteral("mpos"), {QStringLiteral("ManagerPos")}, error);
        for (int i = 1; i <= kManagerTitles; ++i)
            r.add({QStringLiteral("مدير الإدارة %1").arg(i)});
    }
    // True only if no batch of any table failed.
    return error->isEmpty();
}

// The braced row lists evaluate left to right, so the draws happen in a fixed order. Reordering
// columns or adding a draw changes every later row, and so needs a new kGeneratorVersion.
bool fillRows(QSqlDatabase db, int employees, QString *error)
{
    Random rnd;
    const QDate base(2005, 1, 1);
    // someDay ranges from the base date to ten days before kToday, so every generated day lies in
    // the past.
    const int span = int(base.daysTo(kToday)) - 10;
    auto someone = [&] { return rnd.pick(1, employees); };
    auto someDay = [&] { return base.addDays(rnd.pick(0, span)); };

    if (!fillReferenceTables(db, error))
        return false;
    {
        Rows emp(db, QStringLiteral("employee"),
                 QStringList{"ID", "EName", "RangeID", "AppointDate", "BirthDate", "Profession", "BranchID",
                             "OfficeID", "Tel", "Mobile", "GID", "NeedBadel", "Retire", "RetireDate",
                             "PositionSt", "Nat", "IsMrried"},
                 error);
        Rows added(db, QStringLiteral("balance"), {"EmpID", "VacKindID", "Days", "ADate", "Why"}, error);
        Rows opening(db, QStringLiteral("firstbalance"), {"EmpID", "VacTID", "Days"}, error);
        // Ids are written explicitly from 1 upward, so the numbers someone() draws in later tables
        // name existing employees.
        for (int id = 1; id <= employees; ++id) {
            // Ids with remainder 0 or 1 modulo 5 go to the large group. Of ids 1 to 10 these are
            // 1, 5, 6 and 10, which matches largeGroupRows when employees is a multiple of 5. None
            // of them can be retired, so all of them are serving.
            const bool largeGroup = id % 5 < 2;
            const bool retired = !largeGroup && rnd.chance(3);
            // About twelve employees in a hundred get an officer rank.
            const int rank = rnd.chance(12) ? rnd.pick(1, kOfficerRanks) : rnd.pick(kOfficerRanks + 1, int(std::size(kRanks)));
            // Appointment falls within 12000 days after its base day, and birth falls 19 to 30
            // years before appointment.
            const QDate appointed = QDate(1985, 1, 1).addDays(rnd.pick(0, 12000));
            emp.add({id, rnd.oneOf(kFirstNames) + QLatin1Char(' ') + rnd.oneOf(kFirstNames) + QLatin1Char(' ')
                             + rnd.oneOf(kFamilyNames),
                     rank, appointed, appointed.addYears(-rnd.pick(19, 30)), QStringLiteral("شرطة"),
                     rnd.pick(1, kBranches), rnd.pick(1, kOffices), QStringLiteral("04%1").arg(rnd.pick(1000000, 9999999)),
                     QStringLiteral("050%1").arg(rnd.pick(1000000, 9999999)), largeGroup ? kLargeGroupCode : rnd.pick(2, 9),
                     rnd.chance(20) ? 1 : 0, retired ? 1 : 0, retired ? QVariant(someDay()) : QVariant(),
                     QString(), QStringLiteral("مواطن"), rnd.chance(70) ? 1 : 0});
            // Each employee gets two added-balance rows, for types 1 and 2, and four
            // opening-balance rows, for types 1 to 4, the four types marked with a balance.
            for (int type = 1; type <= 2; ++type)
                added.add({id, type, rnd.pick(5, 30), someDay(), QStringLiteral("بأمر")});
            for (int type = 1; type <= 4; ++type)
                opening.add({id, type, rnd.pick(0, 40)});
        }
    }
    {
        // Bound values carry the hashed password. This runs after the employee block has closed,
        // so those batches are already flushed. A failure here only sets error, which then makes
        // every later Rows flush skip.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into users (EID, UName, IsAdm, Pass) values (1, ?, 1, ?)"));
        q.addBindValue(kUserName);
        q.addBindValue(hashPassword(kPassword));
        if (!q.exec())
            *error = q.lastError().text();
    }
    {
        Rows leave(db, QStringLiteral("vacation"),
                   QStringList{"EmployeeID", "ApprovalEmpID", "IsApproval", "VFrom", "VTo", "IsBack", "BackDate",
                               "Days", "VKindID", "Address", "OrderDate", "ApprovDate", "Why", "BackOrderDate",
                               "BackApprovalEmpID", "BackApprovDate", "MPosID", "MPosIDBack"},
                   error);
        Rows substitutes(db, QStringLiteral("badel"), {"VacID", "EmployeeID", "FromD", "ToD"}, error);
        // Twenty leave rows per employee: 10,000 employees give 200,000 leave rows.
        const int count = employees * 20;
        // Substitute rows refer to a leave by vacId, its position in this loop. They match only if
        // the leave rows get ids 1, 2 and so on in insertion order.
        for (int vacId = 1; vacId <= count; ++vacId) {
            const QDate from = someDay();
            const int days = rnd.pick(1, 30);
            // Both ends count: a 3-day leave from day D ends on D+2 and, when back, returns on
            // D+3.
            const QDate to = from.addDays(days - 1);
            const bool approved = rnd.chance(85);
            // A few in a thousand never came back: they count as absent.
            const bool back = approved && to < kToday && !rnd.chance(0.2);
            // The same day fills BackDate, BackOrderDate and BackApprovDate.
            const QVariant backDay = back ? QVariant(to.addDays(1)) : QVariant();
            leave.add({someone(), someone(), approved ? 1 : 0, from, to, back ? 1 : 0, backDay, days,
                       rnd.pick(1, int(std::size(kLeaveTypes))), QStringLiteral("داخل الدولة"), from.addDays(-7),
                       approved ? QVariant(from.addDays(-3)) : QVariant(), rnd.oneOf(kReasons), backDay,
                       back ? QVariant(someone()) : QVariant(), backDay, rnd.pick(1, kManagerTitles),
                       back ? QVariant(rnd.pick(1, kManagerTitles)) : QVariant()});
            // About one leave in twenty gets a substitute covering the same days.
            if (rnd.chance(5))
                substitutes.add({vacId, someone(), from, to});
        }
    }
    {
        Rows absence(db, QStringLiteral("notin"),
                     QStringList{"NotInOrderDate", "EmpID", "FromDate", "ToDate", "ApprovalEmpID", "ApprovalDate",
                                 "IsApproval", "Why", "MPosID", "IsBack", "BackDate", "Days"},
                     error);
        Rows course(db, QStringLiteral("dora"),
                    QStringList{"EmpID", "OrderDate", "DName", "FromDate", "ToDate", "Place", "AppEmpID", "AppDate",
                                "IsApproval", "IsBack", "BackDate", "Days", "MPosID"},
                    error);
        // One absence and one course per employee in count, but each is given to a randomly drawn
        // employee.
        for (int i = 0; i < employees; ++i) {
            const QDate from = someDay();
            // About three absences in a hundred stay open, with no end date, no day count and no
            // return.
            const bool open = rnd.chance(3);
            const int days = rnd.pick(1, 6);
            const QDate to = from.addDays(days - 1);
            const bool back = !open && to < kToday;
            absence.add({from, someone(), from, open ? QVariant() : QVariant(to), someone(), from,
                         rnd.chance(80) ? 1 : 0, rnd.oneOf(kReasons), rnd.pick(1, kManagerTitles), back ? 1 : 0,
                         back ? QVariant(to.addDays(1)) : QVariant(), open ? QVariant() : QVariant(days)});

            const QDate start = someDay();
            const int length = rnd.pick(5, 60);
            const QDate end = start.addDays(length - 1);
            // A course counts as returned once its last day is before kToday, and the return is
            // dated the following day.
            const bool returned = end < kToday;
            course.add({someone(), start.addDays(-14), rnd.oneOf(kCourses), start, end, rnd.oneOf(kPlaces),
                        someone(), start.addDays(-10), rnd.chance(80) ? 1 : 0, returned ? 1 : 0,
                        returned ? QVariant(end.addDays(1)) : QVariant(), length, rnd.pick(1, kManagerTitles)});
        }
    }
    return error->isEmpty();
}

// Indexes are built after the rows: far quicker than growing them row by row.
bool dropIndexes(QSqlDatabase db, QString *error)
{
    // Drops each index the schema lists, by name, and stops at the first failure with its text in
    // error. It runs inside generate's transaction, so a failure there is rolled back.
    QSqlQuery q(db);
    for (const schema::Table &t : schema::tables())
        for (const schema::Index &ix : t.indexes)
            if (!q.exec(QStringLiteral("drop index ") + ix.name)) {
                *error = q.lastError().text();
                return false;
            }
    return true;
}

// Recreates every index from schema::createIndexSql once all rows are in, and stops at the first
// failing statement.
bool createIndexes(QSqlDatabase db, QString *error)
{
    QSqlQuery q(db);
    for (const schema::Table &t : schema::tables())
        for (const QString &sql : schema::createIndexSql(t))
            if (!q.exec(sql)) {
                *error = q.lastError().text();
                return false;
            }
    return true;
}

// The schema must exist before the transaction. Indexes are dropped before the fill and rebuilt
// before the commit. Any failing step rolls back everything since the transaction began, and a
// step that failed without text, such as the commit, takes the connection's last error.
bool generate(QSqlDatabase db, int employees, QString *error)
{
    if (!schema::ensureCatalog(db, error))
        return false;
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    if (!dropIndexes(db, error) || !fillRows(db, employees, error) || !createIndexes(db, error) || !db.commit()) {
        if (error->isEmpty())
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    // A catalog in use has its statistics from autovacuum; without them the
    // plans, and so the figures, depend on whether it has run yet.
    if (schema::engineOf(db) == schema::Engine::Postgres)
        QSqlQuery(db).exec(QStringLiteral("vacuum analyze"));
    // Reached after the commit, outside any transaction block, which vacuum requires. The vacuum's
    // result is not checked.
    return true;
}

// Whether the catalog holds every employee of the target (generation is one
// transaction: either all rows are there or none).
bool complete(QSqlDatabase db, int employees)
{
    // A failing query counts as incomplete, and so does a count that differs from the target in
    // either direction.
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select count(*) from employee")) && q.next() && q.value(0).toInt() == employees;
}

// For "host:5433", pgHost gives "host" and pgPort gives 5433. Without a colon pgPort returns -1,
// and a port that does not parse gives 0; neither is set, so the driver's default port is kept.
QString pgHost(const QString &server) { return server.section(QLatin1Char(':'), 0, 0); }
int pgPort(const QString &server) { return server.contains(QLatin1Char(':')) ? server.section(QLatin1Char(':'), 1).toInt() : -1; }

QSqlDatabase pgConnection(const Target &t, const QString &database, const QString &name)
{
    // Registers a QPSQL connection under name. Its handles must be gone and removeDatabase called
    // before the same name is added again.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(pgHost(t.server));
    if (pgPort(t.server) > 0)
        db.setPort(pgPort(t.server));
    db.setUserName(t.user);
    db.setPassword(t.password);
    db.setDatabaseName(database);
    return db;
}

// Three steps share one connection name, each in its own block so the handle is destroyed before
// removeDatabase. First check whether the database is complete; if not, drop and recreate it
// through the postgres database; then generate into it.
bool preparePostgres(const Target &t, QString *error)
{
    const QString name = QStringLiteral("bench_prepare");
    bool ok = false;
    {
        QSqlDatabase db = pgConnection(t, t.database, name);
        // An unreachable server and a short catalog both lead on to recreation. An unreachable
        // server then fails at the admin step, which reports its error.
        if (db.open() && complete(db, t.employees))
            ok = true;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok)
        return true;
    {
        QSqlDatabase admin = pgConnection(t, QStringLiteral("postgres"), name);
        if (!admin.open()) {
            *error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            q.prepare(QStringLiteral("select 1 from pg_database where datname=?"));
            q.addBindValue(t.database);
            // A failed lookup counts as no database, so the drop is skipped and the create reports
            // any error.
            const bool exists = q.exec() && q.next();
            // Names made here from the size and the generator's version.
            if ((exists && !q.exec(QStringLiteral("drop database ") + t.database))
                || !q.exec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(t.database)))
                *error = q.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    // error was cleared by prepare, so any text here means the admin step failed.
    if (!error->isEmpty())
        return false;
    {
        QSqlDatabase db = pgConnection(t, t.database, name);
        // The comma expression stores the open error and yields false.
        ok = db.open() ? generate(db, t.employees, error) : (*error = db.lastError().text(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// An existing file is taken as complete, since a catalog file only appears through the rename
// below after a full generate.
bool prepareSqlite(const Target &t, QString *error)
{
    if (QFileInfo::exists(t.file))
        return true;
    // mkpath's result is not checked; a folder that cannot be made shows up when the database
    // fails to open.
    QDir().mkpath(QFileInfo(t.file).absolutePath());
    // Made under another name and renamed when complete: an interrupted run
    // leaves no half catalog in the cache.
    const QString partial = t.file + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("bench_prepare");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(partial);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("pragma journal_mode = off"));
            q.exec(QStringLiteral("pragma synchronous = off"));
            q.exec(QStringLiteral("pragma cache_size = -262144"));
            q.exec(QStringLiteral("pragma foreign_keys = on"));
            ok = generate(db, t.employees, error);
        } else {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The file is renamed only after generate succeeded. QFile::rename does not overwrite, so an
    // existing target file also makes this fail.
    ok = ok && QFile::rename(partial, t.file);
    if (!ok) {
        // On any failure the partial file is removed, and the message names the target if no step
        // gave one.
        QFile::remove(partial);
        if (error->isEmpty())
            *error = QStringLiteral("cannot store ") + t.file;
    }
    return ok;
}

} // namespace

// 10000 gives "10k", 1500 gives "1500", and 0 gives "0k".
QString scaleName(int employees)
{
    if (employees % 1000 == 0)
        return QStringLiteral("%1k").arg(employees / 1000);
    return QString::number(employees);
}

QString Target::label() const { return engine + QLatin1Char(' ') + scaleName(employees); }

Target postgresTarget(int employees)
{
    Target t;
    t.engine = QStringLiteral("postgres");
    t.employees = employees;
    t.server = qEnvironmentVariable("BENCH_PG_SERVER");
    t.user = qEnvironmentVariable("BENCH_PG_USER", QStringLiteral("postgres"));
    t.password = qEnvironmentVariable("BENCH_PG_PASSWORD");
    // The name holds the size, the generator version and the schema version, so changing any of
    // them makes a new database and leaves the old one. 1000 employees at generator 1 give
    // staffrec_bench_1000_g1_s followed by schema::kVersion.
    t.database = QStringLiteral("staffrec_bench_%1_g%2_s%3").arg(employees).arg(kGeneratorVersion).arg(schema::kVersion);
    return t;
}

Target sqliteTarget(int employees, const QString &cacheFolder)
{
    Target t;
    t.engine = QStringLiteral("sqlite");
    t.employees = employees;
    // Versioned like the PostgreSQL name, so a new generator or schema version makes a new cache
    // file.
    t.file = QDir(cacheFolder).filePath(
        QStringLiteral("staffrec-%1-g%2-s%3.db").arg(employees).arg(kGeneratorVersion).arg(schema::kVersion));
    return t;
}

bool prepare(const Target &target, QString *error)
{
    // Cleared first, because the helpers treat any non-empty error as a failure of this call.
    error->clear();
    return target.isPostgres() ? preparePostgres(target, error) : prepareSqlite(target, error);
}

QSqlDatabase connect(const Target &target, const QString &connectionName, QString *error)
{
    QSqlDatabase db;
    if (target.isPostgres()) {
        db = pgConnection(target, target.database, connectionName);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(target.file);
    }
    // error may be null. The connection is returned even when opening failed, so callers check
    // isOpen.
    if (!db.open() && error)
        *error = db.lastError().text();
    return db;
}

} // namespace bench
