// The leave window's approval toggle with its overlap check, the
// substitutes of a leave, and the ways into the leave return window.
#include "records/VacU.h"

#include "data/DataU.h"
#include "data/DateTexts.h"
#include "records/AddBackU1.h"
#include "records/AddBadelU.h"
#include "records/AddVacU.h"
#include "records/ApprovalCheck.h"
#include "rules/RecordRules.h"
#include "rules/Substitutes.h"
#include "shell/MainU.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

#include <functional>

namespace {

const QString kLineBreak = QStringLiteral("\n\r");
const QString kConflict = QStringLiteral("لا يمكن اعتماد الإجازة بسبب تعارضها مع ");
const QString kCheckFailed = QStringLiteral("تعذر فحص تعارض الإجازة مع الإجازات والدورات المعتمدة");

// The four tests find every period that shares at least one day with
// [from, to], both ends included. Binds: from, to, from, to, from, to.
QString overlapTests(const char *first, const char *last)
{
    const QString f = QString::fromLatin1(first), l = QString::fromLatin1(last);
    return QStringLiteral("((? between %1 and %2)or(? between %1 and %2)or(%1 between ? and ?)or(%2 between ? and ?))")
        .arg(f, l);
}

const QString kLeaveOverlap = QStringLiteral("select * from Vacation  where EmployeeID=? and IsApproval=1 and ")
    + overlapTests("VFrom", "VTo") + QStringLiteral(" order by VacID");
const QString kCourseOverlap = QStringLiteral("select * from Dora  where EmpID=? and IsApproval=1 and ")
    + overlapTests("FromDate", "ToDate") + QStringLiteral(" order by DID");

QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariantList periodParams(const QVariant &employee, const QDate &from, const QDate &to)
{
    const QVariant f = dateParam(from), t = dateParam(to);
    return {employee, f, t, f, t, f, t};
}

// The first key of a period lookup: 0 when none, -1 when it failed.
int firstKey(const QString &sql, const QVariantList &params, const QString &key)
{
    if (!DataForm->DoSql(sql, params))
        return -1;
    const tk::Dataset &found = DataForm->sql1();
    return found.isOpen() && !found.isEmpty() ? found.asInt(key) : 0;
}

// What `find` gives for the employee and period of stored leave `vacId`:
// 0 when there is no such leave, -1 when it cannot be read.
int forStoredLeave(const QVariant &vacId,
                   const std::function<int(const QVariant &, const QDate &, const QDate &)> &find)
{
    approval::StoredPeriod leave;
    if (!approval::readStoredPeriod(QStringLiteral("select * from Vacation  where VacID=?"), vacId,
                                    QStringLiteral("EmployeeID"), QStringLiteral("VFrom"), QStringLiteral("VTo"),
                                    &leave))
        return -1;
    if (!leave.found || leave.employee.isNull())
        return 0;
    return find(leave.employee, leave.from, leave.to);
}

} // namespace

// ---- approval ------------------------------------------------------------------

int TVacForm::FindVacConflict(const QVariant &employee, const QDate &from, const QDate &to)
{
    if (!DataForm)
        return -1;
    return firstKey(kLeaveOverlap, periodParams(employee, from, to), QStringLiteral("VacID"));
}

int TVacForm::FindDoraConflict(const QVariant &employee, const QDate &from, const QDate &to)
{
    if (!DataForm)
        return -1;
    return firstKey(kCourseOverlap, periodParams(employee, from, to), QStringLiteral("DID"));
}

int TVacForm::FindVacConflict(const QVariant &vacId)
{
    return forStoredLeave(vacId, [](const QVariant &employee, const QDate &from, const QDate &to) {
        return FindVacConflict(employee, from, to);
    });
}

int TVacForm::FindDoraConflict(const QVariant &vacId)
{
    return forStoredLeave(vacId, [](const QVariant &employee, const QDate &from, const QDate &to) {
        return FindDoraConflict(employee, from, to);
    });
}

bool TVacForm::ChkVacConflict()
{
    if (!DataForm)
        return true;
    const QVariant vacId = DataForm->VacTB().value(QStringLiteral("VacID"));
    const QString problem = rules::approvalProblem(*DataForm, rules::RecordKind::Leave, vacId);
    if (!problem.isEmpty()) {
        tk::msg::error(problem);
        return true;
    }
    const int leave = FindVacConflict(vacId);
    const int course = leave == 0 ? FindDoraConflict(vacId) : 0;
    if (leave < 0 || course < 0) {
        tk::msg::error(kCheckFailed);
        return true;
    }
    if (leave > 0)
        tk::msg::info(approval::conflictText(kConflict, approval::leave(), leave));
    else if (course > 0)
        tk::msg::info(approval::conflictText(kConflict, approval::course(), course));
    return leave > 0 || course > 0;
}

void TVacForm::AddApproveActionExecute()
{
    // The action is disabled for other users; the handler holds the line
    // for every other way in.
    if (!DataForm || !signedInAdmin())
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (!leave.isOpen() || leave.isEmpty())
        return;
    // What is approved is what is stored: a leave still being entered or
    // edited in the leave dialog is finished there first.
    if (entryUnderWay(leave, AddVacForm)) {
        tk::msg::info(rules::enteringNoApprovalText(rules::RecordKind::Leave));
        return;
    }
    if (leave.isEditing() && !leave.post()) {
        tk::msg::error(leave.lastError());
        return;
    }
    if (leave.isNull(QStringLiteral("VacID")))
        return;
    approval::toggleApproval(leave, QStringLiteral("ApprovDate"), leave.value(QStringLiteral("EmployeeID")),
                             [this] { return ChkVacConflict(); });
    // The return command follows the approval at once.
    DBEdit1Change();
}

// ---- substitutes ---------------------------------------------------------------

void TVacForm::AddBadelActionExecute()
{
    if (!DataForm || !AddBadelForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (!leave.isOpen() || leave.isEmpty() || leave.isNull(QStringLiteral("VacID")))
        return;
    tk::Dataset &substitute = DataForm->BadelTB();
    // A substitute already being entered is finished first.
    if (substitute.state() == tk::Dataset::State::Insert && AddBadelForm->isVisible()) {
        AddBadelForm->showFront();
        return;
    }
    const QDate from = leave.asDate(QStringLiteral("VFrom"));
    const QDate to = leave.asDate(QStringLiteral("VTo"));
    tk::Dataset &candidates = DataForm->BodalaSQL();
    candidates.close();
    const rules::CandidatesQuery free = rules::substituteCandidates(
        leave.value(QStringLiteral("EmployeeID")), leave.value(QStringLiteral("VacID")), from, to);
    candidates.setSql(free.sql, free.params);
    candidates.open();

    if (!substitute.open() || !substitute.insert()) {
        tk::msg::error(substitute.lastError());
        return;
    }
    substitute.setValue(QStringLiteral("FromD"), dateParam(from));
    substitute.setValue(QStringLiteral("ToD"), dateParam(to));
    AddBadelForm->showFront();
}

bool TVacForm::ChkBodala(QString *text)
{
    QString errors;
    bool failed = false;
    qint64 sum = 0;
    const tk::Dataset *leave = DataForm ? &DataForm->VacTB() : nullptr;
    const tk::Dataset *substitutes = DataForm ? &DataForm->BadelSQL() : nullptr;
    const QDate from = leave ? leave->asDate(QStringLiteral("VFrom")) : QDate();
    const QDate to = leave ? leave->asDate(QStringLiteral("VTo")) : QDate();
    const int days = leave ? leave->asInt(QStringLiteral("Days")) : 0;
    const int rows = substitutes && substitutes->isOpen() ? substitutes->recordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const QDate first = substitutes->value(row, QStringLiteral("FromD")).toDate();
        const QDate last = substitutes->value(row, QStringLiteral("ToD")).toDate();
        for (const QDate &day : {first, last}) {
            if (day.isValid() && from.isValid() && to.isValid() && day >= from && day <= to)
                continue;
            if (errors.isEmpty())
                errors = QStringLiteral("خطأ بأيام البدلاء");
            failed = true;
            errors += kLineBreak + DateToShortText(day);
        }
        if (first.isValid() && last.isValid())
            sum += first.daysTo(last) + 1;
    }
    if (sum != days) {
        failed = true;
        const QString count = QStringLiteral("عدد أيام الإجازة:") + QString::number(days)
            + QStringLiteral(" وعدد أيام البدلاء:") + QString::number(sum);
        errors = errors.isEmpty() ? count : count + kLineBreak + errors;
    }
    if (text)
        *text = errors;
    return failed;
}

void TVacForm::ChkBodalaBtnClick()
{
    QString text;
    if (ChkBodala(&text))
        tk::msg::error(text);
}

void TVacForm::DelBadelExecute()
{
    if (!DataForm)
        return;
    tk::Dataset &substitutes = DataForm->BadelSQL();
    if (substitutes.isOpen() && !substitutes.isEmpty()) {
        const QVariant badelId = substitutes.value(QStringLiteral("BadelID"));
        const QString question = QStringLiteral("هل أنت متأكد من حذف البديل ") + badelId.toString()
            + QStringLiteral(": ") + substitutes.asString(QStringLiteral("Ename"));
        if (tk::msg::confirm(question)
            && DataForm->DoSql(QStringLiteral("delete from badel where BadelID=?"), {badelId})
            && DataForm->BadelTB().isOpen())
            DataForm->BadelTB().refresh();
    }
    substitutes.close();
    substitutes.open();
}

// ---- return to work ------------------------------------------------------------

void TVacForm::AddBackActionExecute()
{
    if (!DataForm || !AddBackVacForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (!leave.isOpen() || leave.isEmpty() || !leave.asBool(QStringLiteral("IsApproval")))
        return;
    show();
    AddBackVacForm->setFieldsEditable(true, QStringLiteral("إضافة مباشرة"));
    if (leave.edit() && leave.isNull(QStringLiteral("BackOrderDate")))
        leave.setValue(QStringLiteral("BackOrderDate"), tk::today());
    AddBackVacForm->showMaximizedFront();
}

void TVacForm::ViewBackActionExecute()
{
    if (!DataForm || !AddBackVacForm)
        return;
    hide();
    AddBackVacForm->setFieldsEditable(false, QStringLiteral("استعلام المباشرة"));
    tk::Dataset &leave = DataForm->VacTB();
    leave.setFiltered(false);
    leave.open();
    AddBackVacForm->showMaximizedFront();
}

// The return window's "حذف المباشرة" does the same.
void TVacForm::DelBackActionExecute()
{
    if (AddBackVacForm)
        AddBackVacForm->DelBackBtnClick();
}
