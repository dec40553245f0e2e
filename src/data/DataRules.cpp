// Field and dataset rules of the data module, and the presence recomputation.
#include "DataU.h"

#include "data/DateTexts.h"
#include "toolkit/Messages.h"

#include <QSqlDatabase>
#include <QStringList>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

const QString kBadMilitaryNumber = QStringLiteral("الرقم العسكري يجب أن يكون رقماً صحيحاً أكبر من صفر");

const QString kEmployeePostError = QStringLiteral("خطأ في إضافة الموظف، قد يكون السبب أن")
    + QStringLiteral("\n\r") + QStringLiteral(" رقم الموظف موجود سابقاً") + QStringLiteral("\n\r")
    + QStringLiteral("أو نقص في البيانات المدخلة");

// Last day = first day + days - 1; the day of return is the day after,
// moved from a Friday or a Saturday on to the Sunday. Without a first day or
// a number of days there is nothing to work out.
void applyPeriodDates(tk::Dataset &dataset, const QString &firstField, const QString &lastField)
{
    const QDate first = dataset.asDate(firstField);
    if (!first.isValid() || dataset.isNull(QStringLiteral("Days")))
        return;
    const QDate last = first.addDays(dataset.asInt(QStringLiteral("Days")) - 1);
    if (!last.isValid() || !dataset.setValue(lastField, last))
        return;
    QDate back = last.addDays(1);
    if (back.dayOfWeek() == Qt::Friday)
        back = back.addDays(2);
    if (back.dayOfWeek() == Qt::Saturday)
        back = back.addDays(1);
    dataset.setValue(QStringLiteral("BackDate"), back);
}

QString dayNameOrEmpty(const QDate &date)
{
    return date.isValid() ? ArabicDayName(date) : QString();
}

// Closes and reopens a list query so that it shows the rows just stored; its
// filter survives. A list that no window has opened is left closed.
void reopen(tk::Dataset &query)
{
    if (!query.isOpen())
        return;
    query.close();
    query.open();
}

// Presence states for the day bound to every "?": on leave (2), absent or
// not back (3), on a course (4), else present (1). Sets are rebuilt in this
// order and a later update wins, so 4 beats 3 beats 2; retired employees are
// taken out of every set and keep the state they had.
struct PresenceStatement {
    const char *sql;
    int dateParams;
};

const PresenceStatement kPresenceStatements[] = {
    {"delete from IDIn", 0},
    {"delete from IDV", 0},
    {"delete from IDNotIn", 0},
    {"delete from IDDora", 0},
    // An employee is named once: the key drops repeats. (Grouping instead
    // makes SQLite walk the whole leave table by employee.)
    {"insert into IdV select EmployeeID from Vacation where IsApproval=1 and ? between VFrom and VTo"
     " on conflict do nothing",
     1},
    {"delete from IdV where EmpID in (select ID from Employee where Retire=1)", 0},
    {"insert into IdDora select EmpID from Dora where IsApproval=1 and ? between FromDate and ToDate"
     " on conflict do nothing",
     1},
    {"delete from IdDora where EmpID in (select ID from Employee where Retire=1)", 0},
    // Leave over without an approved return, however long ago; an approved
    // absence still running, whatever its first day. The union drops repeats.
    {"insert into IdNotIn select EmployeeID from Vacation where IsApproval=1 and ? > VTo and "
     " not (IsBack=1 and not(BackApprovDate Is Null))"
     " union select EmpID from NotIn where "
     " (IsApproval=1) and ((ToDate Is Null)or(? <= ToDate))",
     2},
    {"delete from IdNotIn where EmpID in (select ID from Employee where Retire=1)", 0},
    {"insert into IdIn select ID from Employee", 0},
    {"delete from IdIn where EmpID in (select ID from Employee where Retire=1)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdNotIn)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdV)", 0},
    {"delete from IdIn where EmpID in (select EmpID from IdDora)", 0},
    // Rows already in the state are not rewritten: the result is the same and
    // a daily recomputation touches only the employees whose state moved.
    {"UPDATE Employee SET EmpCAse=1 where ID in(select EmpID from IdIn)"
     " and (EmpCase is null or EmpCase<>1)",
     0},
    {"UPDATE Employee SET EmpCAse=2 where ID in(select EmpID from IdV)"
     " and (EmpCase is null or EmpCase<>2)",
     0},
    {"UPDATE Employee SET EmpCAse=3 where ID in(select EmpID from IdNotIn)"
     " and (EmpCase is null or EmpCase<>3)",
     0},
    {"UPDATE Employee SET EmpCAse=4 where ID in(select EmpID from IdDora)"
     " and (EmpCase is null or EmpCase<>4)",
     0},
};

} // namespace

void TDataForm::InstallRules()
{
    VacTB().onAfterPost([this](tk::Dataset &) { VacTBAfterPost(); });
    MPosTB().onAfterPost([this](tk::Dataset &) { VacTBAfterPost(); });
    VacTB().onBeforeDelete([this](tk::Dataset &) { VacTBBeforeDelete(); });
    VacTB().onAfterDelete([this](tk::Dataset &) { VacTBAfterDelete(); });
    VacTB().onDeleteError([this](tk::Dataset &) { settleLeaveDelete(); });
    BadelTB().onAfterPost([this](tk::Dataset &) { BadelTBAfterPost(); });
    DoraTB().onAfterPost([this](tk::Dataset &) { DoraTBAfterPost(); });

    VacTB().onFieldChange(QStringLiteral("ApprovalEmpID"),
                          [this](tk::Dataset &, const QString &) { VacTBApprovalEmpIDChange(); });
    for (const QString &field : {QStringLiteral("VFrom"), QStringLiteral("Days")})
        VacTB().onFieldChange(field, [this](tk::Dataset &, const QString &) { VacTBVFromChange(); });
    for (const QString &field : {QStringLiteral("FromDate"), QStringLiteral("Days")})
        DoraTB().onFieldChange(field,
                               [this](tk::Dataset &, const QString &) { DoraTBFromDateChange(); });
    VacTB().onFieldChange(QStringLiteral("VKindID"),
                          [this](tk::Dataset &, const QString &) { VacTBVKindIDChange(); });
    for (const QString &field : {QStringLiteral("FromDate"), QStringLiteral("ToDate")})
        NotInTb().onFieldChange(field,
                                [this](tk::Dataset &, const QString &) { NotInTbFromDateChange(); });

    FBalanceTB().onPostError([](tk::Dataset &, const QString &) {
        return tk::Dataset::PostErrorAction::Abort;
    });
    EmpTB().onPostError([](tk::Dataset &, const QString &) {
        tk::msg::error(kEmployeePostError);
        return tk::Dataset::PostErrorAction::Fail;
    });

    // Typed dates and numbers take the toolkit's one reading (every date
    // field alike); a military number is a positive whole number.
    EmpTB().setFieldRange(QStringLiteral("ID"), 1, std::numeric_limits<qint32>::max(), kBadMilitaryNumber);
}

void TDataForm::VacTBAfterPost()
{
    reopen(VacSQL());
}

void TDataForm::DoraTBAfterPost()
{
    reopen(DoraSQL());
}

void TDataForm::BadelTBAfterPost()
{
    if (onBadelPosted)
        onBadelPosted();
}

void TDataForm::VacTBBeforeDelete()
{
    tk::Dataset &leave = VacTB();
    if (leave.isNull(QStringLiteral("VacID")))
        return;
    m_leaveDeletePending = database().transaction();
    const bool gone = DoSql(QStringLiteral("delete from badel where VacID=?"),
                            {leave.value(QStringLiteral("VacID"))});
    // Substitutes that cannot be deleted do not hold the leave back.
    if (!gone && m_leaveDeletePending) {
        m_leaveDeletePending = false;
        database().rollback();
    }
}

void TDataForm::VacTBAfterDelete()
{
    if (m_leaveDeletePending) {
        m_leaveDeletePending = false;
        if (!database().commit())
            database().rollback();
    }
    if (BadelTB().isOpen())
        BadelTB().refresh();
}

void TDataForm::settleLeaveDelete()
{
    if (!m_leaveDeletePending)
        return;
    m_leaveDeletePending = false;
    database().rollback();
}

void TDataForm::VacTBApprovalEmpIDChange()
{
    VacTB().setValue(QStringLiteral("IsApproval"),
                     VacTB().isNull(QStringLiteral("ApprovDate")) ? 0 : 1);
}

void TDataForm::VacTBVFromChange()
{
    applyPeriodDates(VacTB(), QStringLiteral("VFrom"), QStringLiteral("VTo"));
}

void TDataForm::DoraTBFromDateChange()
{
    applyPeriodDates(DoraTB(), QStringLiteral("FromDate"), QStringLiteral("ToDate"));
}

void TDataForm::VacTBVKindIDChange()
{
    const QVariant kind = VacTB().value(QStringLiteral("VKindID"));
    if (kind.isNull())
        return;
    if (!DoSql(QStringLiteral("select Why from vactype where VacTID=?"), {kind}))
        return;
    tk::Dataset &found = sql1();
    if (!found.isOpen() || found.isEmpty() || found.isNull(QStringLiteral("Why")))
        return;
    VacTB().setValue(QStringLiteral("Why"), found.asString(QStringLiteral("Why")));
}

void TDataForm::NotInTbFromDateChange()
{
    UpdateNotInDays();
}

void TDataForm::UpdateNotInDays()
{
    tk::Dataset &absence = NotInTb();
    // With no absence there is no count to keep; writing one would add a row.
    if (!absence.isOpen() || (absence.isEmpty() && !absence.isEditing()))
        return;

    const QDate from = absence.asDate(QStringLiteral("FromDate"));
    const QDate to = absence.asDate(QStringLiteral("ToDate"));
    const bool stillAbsent = absence.isNull(QStringLiteral("ToDate"));
    const QDate last = stillAbsent ? tk::today() : to;

    int days = 0;
    if (from.isValid() && last.isValid())
        days = int(qAbs(from.daysTo(last))) + 1;
    if (absence.isNull(QStringLiteral("Days")) || absence.asInt(QStringLiteral("Days")) != days)
        absence.setValue(QStringLiteral("Days"), days);

    if (onNotInDays)
        onNotInDays(stillAbsent, dayNameOrEmpty(from), stillAbsent ? QString() : dayNameOrEmpty(to));
}

bool TDataForm::UpdatePresence()
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    const QVariant day = tk::today();
    const bool own = db.transaction();
    // Each statement stands alone: one that fails is undone back to its
    // savepoint (PostgreSQL would otherwise refuse the rest) and skipped.
    bool allRan = true;
    for (const PresenceStatement &statement : kPresenceStatements) {
        const bool guarded = own && DoSql(QStringLiteral("savepoint presence"));
        QVariantList params;
        for (int i = 0; i < statement.dateParams; ++i)
            params << day;
        if (DoSql(QString::fromLatin1(statement.sql), params)) {
            if (guarded)
                DoSql(QStringLiteral("release savepoint presence"));
        } else {
            allRan = false;
            if (guarded)
                DoSql(QStringLiteral("rollback to savepoint presence"));
        }
    }
    if (own && !db.commit()) {
        db.rollback();
        return false;
    }
    return allRan;
}
