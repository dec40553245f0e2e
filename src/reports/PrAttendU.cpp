/*
 * Prints two employee lists through one list form: the present employees of a set, and every
 * serving employee of a set. The present list is filled by the query window's FillPresentList when
 * that window exists, and by the static loader otherwise; either way it is read from DataForm's
 * QuerySql1. The serving list is selected directly into DataForm's sql1. Both go through
 * printRows, which sets the in/out band text and hands the rows to previewAttendance, or no rows
 * without DataForm. The free functions turn a FilterCode into an EmpFilter and reach the form
 * through the PrAttendForm global, doing nothing while it is null.
 */
#include "reports/PrAttendU.h"

#include "data/DataU.h"

// Each free function below checks this pointer and does nothing while it is null.
TPrAttendForm *PrAttendForm = nullptr;

namespace {

// Serving means not retired (Retire<>1). The set's condition is spliced in after this head, which
// already ends in a condition, so the set's condition has to be empty or begin with its own "and".
// Its params bind in order.
const QString kServingOf = QStringLiteral(
    "select ID,Ename,RangeName from Employee E,range R where E.RangeID=R.RangeID and Retire<>1 ");
const QString kServingOfEnd = QStringLiteral(" Group By ID,Ename,RangeName order by ID");

} // namespace

TPrAttendForm::TPrAttendForm(QObject *parent)
    : TListForm(QStringLiteral("PrAttendForm"), QStringLiteral("المتواجدون"), QStringLiteral("المتواجدون"), parent)
{
    addAttendanceTitles(QStringLiteral("المتواجدون"));
    // The first column counts the rows. The other three print the ID, RangeName and EName fields
    // of whichever dataset a print supplies.
    addColumns({ListColumn::number(QStringLiteral("م"), QStringLiteral("lb1"), 45),
                ListColumn::field(QStringLiteral("الرقم"), QStringLiteral("lb2"), 110, QStringLiteral("ID")),
                ListColumn::field(QStringLiteral("الرتبة"), QStringLiteral("lb3"), 150, QStringLiteral("RangeName")),
                ListColumn::field(QStringLiteral("الاسم"), QStringLiteral("lb4"), 380, QStringLiteral("EName"))});
    // The form starts with no rows bound; each print supplies its own.
    setRows(nullptr);
}

void TPrAttendForm::PrintPresent(const EmpFilter &set, const QString &title)
{
    // The query window's fill also refreshes its present count. Without that window, only
    // QuerySql1 is loaded.
    if (QueryForm)
        QueryForm->FillPresentList(set);
    else
        TQueryForm::LoadPresentList(set);
    printRows(title, QStringLiteral("المتواجدون"), DataForm ? &DataForm->QuerySql1() : nullptr);
}

void TPrAttendForm::PrintPresentOf(const EmpFilter &set, const QString &title)
{
    // Without DataForm no select runs, and the preview opens with no rows.
    if (DataForm)
        DataForm->DoSql(kServingOf + set.condition() + kServingOfEnd, set.params());
    // The empty in/out text clears the band word, since these rows are all serving employees and
    // not only the present.
    printRows(title, QString(), DataForm ? &DataForm->sql1() : nullptr);
}

void TPrAttendForm::printRows(const QString &title, const QString &inOut, tk::Dataset *rows)
{
    // InOutLB is set on every print, so one print's band word never carries over to the next.
    setText(QStringLiteral("InOutLB"), inOut);
    previewAttendance(title, {QStringLiteral("ID"), QStringLiteral("RangeName"), QStringLiteral("EName")}, rows);
}

void PrintPresent(int code, const QString &title)
{
    if (PrAttendForm)
        PrAttendForm->PrintPresent(EmpFilter::fromCode(code), title);
}

void PrintPresentOf(int code, const QString &title)
{
    if (PrAttendForm)
        PrAttendForm->PrintPresentOf(EmpFilter::fromCode(code), title);
}

void PrAttendActionExecute()
{
    if (DataForm)
        DataForm->UpdatePresence();
    // Code 0 is the everybody filter, titled الكل. Presence is recomputed before the list is
    // loaded, so it reflects today's states.
    PrintPresent(0, QStringLiteral("الكل"));
}
