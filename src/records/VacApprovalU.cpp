// The leave window's approval toggle, the substitutes of a leave, and the
// ways into the leave return window.
#include "records/VacU.h"

#include "data/DataU.h"
#include "data/DateTexts.h"
#include "records/AddBackU1.h"
#include "records/AddBadelU.h"
#include "records/AddVacU.h"
#include "rules/RecordRules.h"
#include "rules/Substitutes.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

namespace {

const QString kLineBreak = QStringLiteral("\n\r");

QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

// ---- approval ------------------------------------------------------------------

void TVacForm::AddApproveActionExecute()
{
    if (!DataForm)
        return;
    if (toggleApproval(DataForm->VacTB(), rules::RecordKind::Leave, AddVacForm)) {
        // The list shows the approval too.
        tk::Dataset &list = DataForm->VacSQL();
        if (list.isOpen()) {
            list.close();
            list.open();
        }
    }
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
