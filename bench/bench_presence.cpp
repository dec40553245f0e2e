// The presence recomputation, the employee window's per-record refresh (and
// its balance part), and opening a table dataset, on the generated catalog of
// 10,000 employees and 200,000 leave rows (BenchCatalog.h): each through the
// program's own code and as the same statements on a plain QSqlQuery.
//
//   bench_presence                         the embedded SQLite catalog
//   BENCH_PG_SERVER=127.0.0.1:PORT bench_presence
//                                          also PostgreSQL (BENCH_PG_USER,
//                                          BENCH_PG_PASSWORD)

#include "BenchCatalog.h"
#include "app/Program.h"
#include "data/DataModule.h"
#include "records/EmployeeWindow.h"
#include "records/OpeningBalancePanel.h"
#include "rules/Balances.h"
#include "rules/Presence.h"
#include "rules/Rows.h"
#include "toolkit/Dataset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

namespace {

constexpr int kEmployees = 10000;
const QDate kToday = bench::kToday;

bool run(QSqlDatabase db, const QString &sql, const QVariantList &params = {}, int *rows = nullptr);

// ---- the generated catalog ----------------------------------------------------

struct Engine {
    QString name;
    std::unique_ptr<DataModule> form;
    std::unique_ptr<EmployeeWindow> employeeWindow;   // made by the first benchmark that needs it
};

std::vector<Engine> &engines()
{
    static std::vector<Engine> list;
    return list;
}

// The data module on the benchmarks' generated catalog of 10,000 employees
// (an SQLite catalog is copied into `folder` first: the cached one stays as
// generated).
void addEngine(const bench::Target &target, const QString &folder)
{
    QString error;
    if (!bench::prepare(target, &error))
        qFatal("%s: %s", qPrintable(target.label()), qPrintable(error));
    Engine e{target.engine, std::make_unique<DataModule>(), nullptr};
    bool ok = false;
    if (target.isPostgres()) {
        ok = e.form->OpenDB(target.server, target.user, target.password, target.database, &error);
    } else {
        const QString copy = folder + QLatin1Char('/') + target.engine + QStringLiteral(".db");
        if (!QFile::copy(target.file, copy))
            qFatal("cannot copy %s", qPrintable(target.file));
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        DataModule::setEmbeddedPath(folder);
        ok = e.form->OpenDB({}, {}, {}, target.engine, &error);
    }
    if (!ok)
        qFatal("%s: %s", qPrintable(target.label()), qPrintable(error));
    engines().push_back(std::move(e));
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
    {"delete from IdIn where EmpID in (select EmpID from IdV)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdDora)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdNotIn)", 0},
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

void UpdatePresence(benchmark::State &state, DataModule *form)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(form->UpdatePresence());
}

void UpdatePresencePlain(benchmark::State &state, DataModule *form)
{
    for (auto _ : state)
        plainPresence(form->database());
}

// The present count both windows show: the away sets once, joined.
void PresentCount(benchmark::State &state, DataModule *form)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::presentCount(form->database(), kToday));
}

// The same count asked per serving employee, one subquery per row.
void PresentCountPerRow(benchmark::State &state, DataModule *form)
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
void BalanceRefresh(benchmark::State &state, DataModule *form)
{
    dataModule = form;
    int64_t i = 0;
    for (auto _ : state) {
        const int id = employeeOf(i++);
        benchmark::DoNotOptimize(rules::readRows(form->database(), kEmpVacSql, {id}));
        benchmark::DoNotOptimize(rules::balancesOf(form->database(), id, kToday, QDate(2010, 1, 1)));
    }
}

void BalanceRefreshPlain(benchmark::State &state, DataModule *form)
{
    int64_t i = 0;
    for (auto _ : state)
        plainBalanceRefresh(form->database(), employeeOf(i++), 100);
}

// The employee window's whole per-record refresh (refreshEmployee) for one
// employee: presence word, approved-leave grid, leave taken per type, the
// opening-balance step and the balances. The window is shown off screen, as
// the refresh runs only for a visible window.
EmployeeWindow &employeeWindow(DataModule *form)
{
    dataModule = form;
    EmployeeWindow *shown = nullptr;
    for (Engine &e : engines()) {
        if (e.form.get() == form) {
            if (!e.employeeWindow) {
                e.employeeWindow = std::make_unique<EmployeeWindow>(*form, form->session());
                e.employeeWindow->browse();
            }
            shown = e.employeeWindow.get();
        } else if (e.employeeWindow) {
            e.employeeWindow->hide();
        }
    }
    shown->show();
    return *shown;
}

void EmployeeRefresh(benchmark::State &state, DataModule *form)
{
    EmployeeWindow &window = employeeWindow(form);
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Searching makes the employee current (and refreshes once, untimed).
        window.searchBox()->setText(QString::number(employeeOf(i++)));
        state.ResumeTiming();
        window.refreshEmployee();
    }
    state.counters["approved rows"] =
        window.findChild<tk::Dataset *>(QStringLiteral("ApprovedLeave"))->recordCount();
}

// The same statements in the same order on a plain QSqlQuery: the window's
// approved-leave statement as it ran, then the opening-balance look-up, the
// leave taken per type and the balance statements.
void EmployeeRefreshPlain(benchmark::State &state, DataModule *form)
{
    EmployeeWindow &window = employeeWindow(form);
    window.refreshEmployee();
    const QString approved = window.findChild<tk::Dataset *>(QStringLiteral("ApprovedLeave"))->sql();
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
void OpeningBalanceStep(benchmark::State &state, DataModule *form)
{
    EmployeeWindow &window = employeeWindow(form);
    auto *panel = window.findChild<OpeningBalancePanel *>(QStringLiteral("FBPanel"));
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.searchBox()->setText(QString::number(employeeOf(i++)));
        state.ResumeTiming();
        panel->showOpeningBalance();
    }
}

void OpeningBalanceStepPlain(benchmark::State &state, DataModule *form)
{
    int64_t i = 0;
    for (auto _ : state)
        run(form->database(), QStringLiteral("select * from FirstBalance where EmpID=? and VacTID=?"),
            {employeeOf(i++), 1});
}

// Opening a table dataset (the balance table, which has neither key nor
// identity): with what the catalogue said kept per connection, asking the
// catalogue on every open, and the select alone.
void TableOpen(benchmark::State &state, DataModule *form, bool cached)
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

void TableOpenPlain(benchmark::State &state, DataModule *form)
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
    addEngine(bench::sqliteTarget(kEmployees, QCoreApplication::applicationDirPath() + QStringLiteral("/catalogs")),
              dir.path());
    if (!qEnvironmentVariableIsEmpty("BENCH_PG_SERVER"))
        addEngine(bench::postgresTarget(kEmployees), dir.path());

    using Run = std::function<void(benchmark::State &, DataModule *)>;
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
        {"TableOpen/data-module", [](benchmark::State &s, DataModule *f) { TableOpen(s, f, true); },
         benchmark::kMicrosecond},
        {"TableOpen/catalogue-every-open", [](benchmark::State &s, DataModule *f) { TableOpen(s, f, false); },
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
    dataModule = nullptr;
    return 0;
}
