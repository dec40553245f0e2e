// The presence recomputation, the employee window's per-record refresh (and
// its balance part), and opening a table dataset, on a generated catalog of
// 10,000 employees and 200,000 leave rows: each through the program's own
// code and as the same statements on a plain QSqlQuery.
//
//   bench_presence                         the embedded SQLite catalog
//   BENCH_PG_SERVER=127.0.0.1:PORT bench_presence
//                                          also PostgreSQL (BENCH_PG_USER,
//                                          BENCH_PG_PASSWORD; the database
//                                          staffrec_bench is created afresh)

#include "data/DataU.h"
#include "records/BalanceU.h"
#include "records/EmployeeU.h"
#include "rules/Balances.h"
#include "rules/Presence.h"
#include "toolkit/Dataset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr int kEmployees = 10000;
constexpr int kLeaves = 200000;
constexpr int kAbsences = 5000;
constexpr int kCourses = 10000;
const QDate kToday(2024, 1, 10);
const QString kBenchCatalog = QStringLiteral("staffrec_bench");

bool run(QSqlDatabase db, const QString &sql, const QVariantList &params = {}, int *rows = nullptr);

// ---- the generated catalog ----------------------------------------------------

class Rows {
public:
    Rows(QSqlDatabase db, QString head, int columns) : m_db(db), m_head(std::move(head)), m_columns(columns) {}
    ~Rows() { flush(); }

    void add(const QVariantList &row)
    {
        m_values += row;
        // Not more: the driver looks up every placeholder by position in a list.
        if (m_values.size() >= 50 * m_columns)
            flush();
    }

    void flush()
    {
        if (m_values.isEmpty())
            return;
        const QString one = QLatin1Char('(') + QStringList(m_columns, QStringLiteral("?")).join(QLatin1Char(','))
                            + QLatin1Char(')');
        QSqlQuery q(m_db);
        q.prepare(m_head + QStringLiteral(" values ")
                  + QStringList(m_values.size() / m_columns, one).join(QLatin1Char(',')));
        for (const QVariant &v : std::as_const(m_values))
            q.addBindValue(v);
        if (!q.exec())
            qFatal("generating rows: %s", qPrintable(q.lastError().text()));
        m_values.clear();
    }

private:
    QSqlDatabase m_db;
    QString m_head;
    int m_columns;
    QVariantList m_values;
};

void fill(QSqlDatabase db)
{
    std::mt19937 rng(42);
    auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    auto chance = [&](int percent) { return pick(1, 100) <= percent ? 1 : 0; };
    const QDate base(2005, 1, 1);

    db.transaction();
    {
        Rows types(db, QStringLiteral("insert into vactype (VacName, HasBalance, EverySun1)"), 3);
        const char *names[] = {"اعتيادية", "اضطرارية", "يوم الأحد", "مرضية", "استثنائية", "دراسية"};
        for (int i = 0; i < 6; ++i)
            types.add({QString::fromUtf8(names[i]), i < 4 ? 1 : 0, i == 2 ? 1 : 0});
    }
    {
        Rows employees(db, QStringLiteral("insert into employee (ID, EName, GID, Retire, AppointDate)"), 5);
        Rows added(db, QStringLiteral("insert into balance (EmpID, VacKindID, Days, ADate, Why)"), 5);
        Rows opening(db, QStringLiteral("insert into FirstBalance (EmpID, VacTID, Days)"), 3);
        for (int id = 1; id <= kEmployees; ++id) {
            employees.add({id, QStringLiteral("موظف %1").arg(id), pick(1, 9), chance(2),
                           QDate(1990, 1, 1).addDays(pick(0, 9000))});
            for (int type = 1; type <= 2; ++type)
                added.add({id, type, pick(5, 30), base.addDays(pick(0, 6000)), QStringLiteral("بأمر")});
            for (int type = 1; type <= 4; ++type)
                opening.add({id, type, pick(0, 40)});
        }
    }
    {
        Rows leave(db, QStringLiteral("insert into vacation (EmployeeID, ApprovalEmpID, VKindID, VFrom,"
                                      " VTo, Days, IsApproval, IsBack, BackApprovDate)"),
                   9);
        for (int i = 0; i < kLeaves; ++i) {
            const QDate from = base.addDays(pick(0, 6950));
            const int days = pick(1, 30);
            const QDate to = from.addDays(days - 1);
            const bool back = to < kToday && chance(95);
            leave.add({pick(1, kEmployees), pick(1, kEmployees), pick(1, 6), from, to, days,
                       chance(85), back ? 1 : 0, back ? QVariant(to.addDays(1)) : QVariant()});
        }
    }
    {
        Rows absence(db, QStringLiteral("insert into notin (EmpID, FromDate, ToDate, IsApproval)"), 4);
        for (int i = 0; i < kAbsences; ++i) {
            const QDate from = base.addDays(pick(0, 6950));
            absence.add({pick(1, kEmployees), from, chance(3) ? QVariant() : QVariant(from.addDays(pick(0, 5))),
                         chance(80)});
        }
        Rows course(db, QStringLiteral("insert into dora (EmpID, DName, FromDate, ToDate, IsApproval)"), 5);
        for (int i = 0; i < kCourses; ++i) {
            const QDate from = base.addDays(pick(0, 6950));
            course.add({pick(1, kEmployees), QStringLiteral("دورة"), from, from.addDays(pick(0, 60)),
                        chance(80)});
        }
    }
    db.commit();
    // A catalog in use has its statistics from autovacuum; without them the
    // plans, and so the figures, depend on whether it has run yet.
    if (db.driverName() == QLatin1String("QPSQL"))
        run(db, QStringLiteral("analyze"));
}

struct Engine {
    QString name;
    std::unique_ptr<TDataForm> form;
    std::unique_ptr<TEmployeeForm> employeeWindow;   // made by the first benchmark that needs it
};

std::vector<Engine> &engines()
{
    static std::vector<Engine> list;
    return list;
}

void addEngine(const QString &name, const QString &server, const QString &user, const QString &password,
               const QString &catalog)
{
    Engine e{name, std::make_unique<TDataForm>(), nullptr};
    QString error;
    if (!e.form->OpenDB(server, user, password, catalog, &error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    fill(e.form->database());
    // The data module opened its tables on the empty catalog.
    for (tk::Dataset *ds : e.form->findChildren<tk::Dataset *>())
        if (ds->isOpen() && ds->isTable())
            ds->refresh();
    engines().push_back(std::move(e));
}

bool createPostgresCatalog(const QString &server, const QString &user, const QString &password)
{
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_admin"));
        admin.setHostName(colon > 0 ? server.left(colon) : server);
        if (colon > 0)
            admin.setPort(server.mid(colon + 1).toInt());
        admin.setUserName(user);
        admin.setPassword(password);
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            q.exec(QStringLiteral("drop database if exists ") + kBenchCatalog);
            ok = q.exec(QStringLiteral("create database ") + kBenchCatalog
                        + QStringLiteral(" encoding 'UTF8' template template0"));
        }
        if (!ok)
            qWarning("PostgreSQL skipped: %s", qPrintable(admin.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));
    return ok;
}

// ---- the statements as a plain QSqlQuery runs them -----------------------------

bool run(QSqlDatabase db, const QString &sql, const QVariantList &params, int *rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return false;
    int n = 0;
    while (q.next())
        ++n;
    if (rows)
        *rows = n;
    return true;
}

// The recomputation's statements, in its order, with the number of times
// each takes today's date.
const std::pair<const char *, int> kPresence[] = {
    {"delete from IDIn", 0},
    {"delete from IDV", 0},
    {"delete from IDNotIn", 0},
    {"delete from IDDora", 0},
    {"insert into IdV select EmployeeID from Vacation where IsApproval=1 and ? between VFrom and VTo"
     " on conflict do nothing", 1},
    {"delete from IdV where EmpID in (select ID from Employee where Retire=1)", 0},
    {"insert into IdDora select EmpID from Dora where IsApproval=1 and ? between FromDate and ToDate"
     " on conflict do nothing", 1},
    {"delete from IdDora where EmpID in (select ID from Employee where Retire=1)", 0},
    {"insert into IdNotIn select EmployeeID from Vacation where IsApproval=1 and ? > VTo and "
     " not (IsBack=1 and not(BackApprovDate Is Null))"
     " union select EmpID from NotIn where  (IsApproval=1) and ((ToDate Is Null)or(? <= ToDate))", 2},
    {"delete from IdNotIn where EmpID in (select ID from Employee where Retire=1)", 0},
    {"insert into IdIn select ID from Employee", 0},
    {"delete from IdIn where EmpID in (select ID from Employee where Retire=1)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdNotIn)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdV)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdDora)", 0},
    {"UPDATE Employee SET EmpCAse=1 where ID in(select EmpID from IdIn) and (EmpCase is null or EmpCase<>1)", 0},
    {"UPDATE Employee SET EmpCAse=2 where ID in(select EmpID from IdV) and (EmpCase is null or EmpCase<>2)", 0},
    {"UPDATE Employee SET EmpCAse=3 where ID in(select EmpID from IdNotIn) and (EmpCase is null or EmpCase<>3)", 0},
    {"UPDATE Employee SET EmpCAse=4 where ID in(select EmpID from IdDora) and (EmpCase is null or EmpCase<>4)", 0},
};

void plainPresence(QSqlDatabase db)
{
    db.transaction();
    for (const auto &[sql, dates] : kPresence)
        run(db, QString::fromLatin1(sql), QVariantList(dates, kToday));
    db.commit();
}

const QString kEmpVacSql = QStringLiteral(
    "select VacName,sum(Days) as days from vacation as V,vactype VT where V.IsApproval=1 "
    "and V.EmployeeID=? and  V.VKindID=VT.VacTID Group By VacName");

// The employee window's leave taken per type, then the balance rule's two
// statements (his dates for the Sundays, then the balances).
void plainBalanceRefresh(QSqlDatabase db, int id, int sundays)
{
    run(db, kEmpVacSql, {id});
    run(db, QStringLiteral("select AppointDate, RetireDate from employee where ID=?"), {id});
    const rules::BalancesQuery balances = rules::balancesQuery(id, sundays);
    run(db, balances.sql, balances.params);
}

// ---- the benchmarks -------------------------------------------------------------

int employeeOf(int64_t iteration) { return int(iteration * 97 % kEmployees) + 1; }

void UpdatePresence(benchmark::State &state, TDataForm *form)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(form->UpdatePresence());
}

void UpdatePresencePlain(benchmark::State &state, TDataForm *form)
{
    for (auto _ : state)
        plainPresence(form->database());
}

// The present count both windows show: the away sets once, joined.
void PresentCount(benchmark::State &state, TDataForm *form)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::presentCount(form->database(), kToday));
}

// The same count asked per serving employee, one subquery per row.
void PresentCountPerRow(benchmark::State &state, TDataForm *form)
{
    const QString sql = QStringLiteral(
        "select count(*) from employee E where E.Retire<>1"
        " and not exists (select 1 from vacation V where V.EmployeeID=E.ID and V.IsApproval=1 and ? between V.VFrom and V.VTo)"
        " and not exists (select 1 from dora D where D.EmpID=E.ID and D.IsApproval=1 and ? between D.FromDate and D.ToDate)"
        " and not exists (select 1 from vacation V where V.EmployeeID=E.ID and V.IsApproval=1 and ? > V.VTo"
        " and not (V.IsBack=1 and V.BackApprovDate is not null))"
        " and not exists (select 1 from notin N where N.EmpID=E.ID and N.IsApproval=1 and (N.ToDate is null or ? <= N.ToDate))");
    for (auto _ : state)
        run(form->database(), sql, {kToday, kToday, kToday, kToday});
}

// What the employee window runs for the balances of one employee: his
// approved leave per type, then the balance rule.
void BalanceRefresh(benchmark::State &state, TDataForm *form)
{
    DataForm = form;
    int64_t i = 0;
    for (auto _ : state) {
        const int id = employeeOf(i++);
        tk::Dataset &taken = form->EmpVacSqlTB();
        taken.close();
        taken.setSql(kEmpVacSql, {id});
        taken.open();
        benchmark::DoNotOptimize(rules::balancesOf(form->database(), id, kToday, QDate(2010, 1, 1)));
    }
}

void BalanceRefreshPlain(benchmark::State &state, TDataForm *form)
{
    int64_t i = 0;
    for (auto _ : state)
        plainBalanceRefresh(form->database(), employeeOf(i++), 100);
}

// The employee window's whole per-record refresh (IDEditChange) for one
// employee: presence word, approved-leave grid, leave taken per type, the
// opening-balance step and the balances. The window is shown off screen, as
// the refresh runs only for a visible window.
TEmployeeForm &employeeWindow(TDataForm *form)
{
    DataForm = form;
    TEmployeeForm *shown = nullptr;
    for (Engine &e : engines()) {
        if (e.form.get() == form) {
            if (!e.employeeWindow) {
                e.employeeWindow = std::make_unique<TEmployeeForm>();
                e.employeeWindow->EmpBtnClick();
            }
            shown = e.employeeWindow.get();
        } else if (e.employeeWindow) {
            e.employeeWindow->hide();
        }
    }
    shown->show();
    return *shown;
}

void EmployeeRefresh(benchmark::State &state, TDataForm *form)
{
    TEmployeeForm &window = employeeWindow(form);
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Searching makes the employee current (and refreshes once, untimed).
        window.Edit1()->setText(QString::number(employeeOf(i++)));
        state.ResumeTiming();
        window.IDEditChange();
    }
    state.counters["approved rows"] = form->AppVacSQL().recordCount();
}

// The same statements in the same order on a plain QSqlQuery: the window's
// approved-leave statement as it ran, then the opening-balance look-up, the
// leave taken per type and the balance statements.
void EmployeeRefreshPlain(benchmark::State &state, TDataForm *form)
{
    employeeWindow(form).IDEditChange();
    const QString approved = form->AppVacSQL().sql();
    QSqlDatabase db = form->database();
    int64_t i = 0;
    for (auto _ : state) {
        const int id = employeeOf(i++);
        run(db, approved, {id});
        run(db, QStringLiteral("select * from FirstBalance where EmpID=? and VacTID=?"), {id, 1});
        plainBalanceRefresh(db, id, 100);
    }
}

// The opening-balance step alone (part of the refresh above) against its
// look-up: the step reads that one row into the data module's opening
// balances and filters them to it.
void OpeningBalanceStep(benchmark::State &state, TDataForm *form)
{
    employeeWindow(form);
    int64_t i = 0;
    for (auto _ : state)
        FirstBalanceStep(QString::number(employeeOf(i++)));
}

void OpeningBalanceStepPlain(benchmark::State &state, TDataForm *form)
{
    int64_t i = 0;
    for (auto _ : state)
        run(form->database(), QStringLiteral("select * from FirstBalance where EmpID=? and VacTID=?"),
            {employeeOf(i++), 1});
}

// The in-memory filter alone: one pass over all 40,000 opening balances for
// one employee and type, against the engine finding the row by its key.
void FilterPass(benchmark::State &state, TDataForm *form)
{
    tk::Dataset all;
    all.setConnectionName(form->connectionName());
    all.setTableName(QStringLiteral("firstbalance"));
    all.setFiltered(true);
    all.open();
    int64_t i = 0;
    for (auto _ : state)
        all.setFilter(QStringLiteral("EmpID=? and VacTID=?"), {employeeOf(i++), 1});
    state.counters["rows"] = all.recordCount();
}

// Opening a table dataset (the balance table, which has neither key nor
// identity): with what the catalogue said kept per connection, asking the
// catalogue on every open, and the select alone.
void TableOpen(benchmark::State &state, TDataForm *form, bool cached)
{
    tk::Dataset sumVac;
    sumVac.setConnectionName(form->connectionName());
    sumVac.setTableName(QStringLiteral("sumvac"));
    for (auto _ : state) {
        if (!cached)
            tk::Dataset::forgetTableInfo(form->connectionName());
        sumVac.close();
        sumVac.open();
    }
}

void TableOpenPlain(benchmark::State &state, TDataForm *form)
{
    for (auto _ : state)
        run(form->database(), QStringLiteral("select * from sumvac"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tk::setToday(kToday);

    QTemporaryDir dir;
    TDataForm::setEmbeddedPath(dir.path());
    addEngine(QStringLiteral("sqlite"), {}, {}, {}, kBenchCatalog);
    const QString server = qEnvironmentVariable("BENCH_PG_SERVER");
    if (!server.isEmpty()) {
        const QString user = qEnvironmentVariable("BENCH_PG_USER", QStringLiteral("postgres"));
        const QString password = qEnvironmentVariable("BENCH_PG_PASSWORD");
        if (createPostgresCatalog(server, user, password))
            addEngine(QStringLiteral("postgres"), server, user, password, kBenchCatalog);
    }

    using Run = std::function<void(benchmark::State &, TDataForm *)>;
    const struct {
        const char *name;
        Run run;
        benchmark::TimeUnit unit;
    } cases[] = {
        {"UpdatePresence/data-module", UpdatePresence, benchmark::kMillisecond},
        {"UpdatePresence/plain-query", UpdatePresencePlain, benchmark::kMillisecond},
        {"PresentCount/rule", PresentCount, benchmark::kMillisecond},
        {"PresentCount/per-row-subqueries", PresentCountPerRow, benchmark::kMillisecond},
        {"BalanceRefresh/data-module", BalanceRefresh, benchmark::kMicrosecond},
        {"BalanceRefresh/plain-query", BalanceRefreshPlain, benchmark::kMicrosecond},
        {"EmployeeRefresh/data-module", EmployeeRefresh, benchmark::kMicrosecond},
        {"EmployeeRefresh/plain-query", EmployeeRefreshPlain, benchmark::kMicrosecond},
        {"OpeningBalanceStep/data-module", OpeningBalanceStep, benchmark::kMicrosecond},
        {"OpeningBalanceStep/plain-query", OpeningBalanceStepPlain, benchmark::kMicrosecond},
        {"FilterPass/data-module", FilterPass, benchmark::kMicrosecond},
        {"TableOpen/data-module", [](benchmark::State &s, TDataForm *f) { TableOpen(s, f, true); },
         benchmark::kMicrosecond},
        {"TableOpen/catalogue-every-open", [](benchmark::State &s, TDataForm *f) { TableOpen(s, f, false); },
         benchmark::kMicrosecond},
        {"TableOpen/plain-query", TableOpenPlain, benchmark::kMicrosecond},
    };
    for (Engine &e : engines())
        for (const auto &c : cases)
            benchmark::RegisterBenchmark((e.name.toStdString() + '/' + c.name).c_str(), c.run, e.form.get())
                ->Unit(c.unit);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (Engine &e : engines()) {
        e.employeeWindow.reset();
        e.form->CloseDB();
    }
    DataForm = nullptr;
    return 0;
}
