/*
 * Prints the list of employees away today, with each one's reason (BackName) and expected return
 * date (BackDate). The rows come from DataForm's QuerySql2, filled by the query window's
 * FillNotPresentList when that window exists, or by the static loader otherwise. The free
 * functions map a FilterCode to an EmpFilter and go through the PrNotAttendForm global, skipping
 * while it is null.
 */
#include "reports/PrNotAttendU.h"

#include "data/DataU.h"

TPrNotAttendForm *PrNotAttendForm = nullptr;

TPrNotAttendForm::TPrNotAttendForm(QObject *parent)
    : TListForm(QStringLiteral("PrNotAttendForm"), QStringLiteral("غير المتواجدين"), QStringLiteral("غير المتواجدين"),
                parent)
{
    addAttendanceTitles(QStringLiteral("غير المتواجدين"));
    // A running number and five fields. The last two are the reason text and the return date
    // computed by the away select.
    addColumns({ListColumn::number(QStringLiteral("م"), QStringLiteral("lb1"), 40),
                ListColumn::field(QStringLiteral("الرقم"), QStringLiteral("lb2"), 90, QStringLiteral("ID")),
                ListColumn::field(QStringLiteral("الرتبة"), QStringLiteral("lb3"), 120, QStringLiteral("RangeName")),
                ListColumn::field(QStringLiteral("الاسم"), QStringLiteral("lb4"), 270, QStringLiteral("EName")),
                ListColumn::field(QStringLiteral("الحالة"), QStringLiteral("lb5"), 80, QStringLiteral("BackName")),
                ListColumn::field(QStringLiteral("تاريخ العودة"), QStringLiteral("lb6"), 105,
                                  QStringLiteral("BackDate"))});
    setRows(nullptr);
}

void TPrNotAttendForm::PrintAbsent(const EmpFilter &set, const QString &title)
{
    // Either path leaves the away rows in QuerySql2, which is the dataset the preview reads below.
    if (QueryForm)
        QueryForm->FillNotPresentList(set);
    else
        TQueryForm::LoadNotPresentList(set);
    // Five fields are bound per row. Without DataForm the preview opens with no rows.
    previewAttendance(title,
                      {QStringLiteral("ID"), QStringLiteral("RangeName"), QStringLiteral("EName"),
                       QStringLiteral("BackName"), QStringLiteral("BackDate")},
                      DataForm ? &DataForm->QuerySql2() : nullptr);
}

void PrintAbsent(int code, const QString &title)
{
    // Nothing is printed while the form pointer is null.
    if (PrNotAttendForm)
        PrNotAttendForm->PrintAbsent(EmpFilter::fromCode(code), title);
}

// The away list recomputes the presence itself.
void PrNotAttendActionExecute() { PrintAbsent(0, QStringLiteral("الكل")); }
