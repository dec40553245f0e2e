/*
 * Prints the absence notice for one NotIn record. The notice shows the absence reason (Why), a
 * from-date label placed under it, and a table of number, rank and name. The constructor builds
 * the letter and only then places the extra label relative to WhyLB, so buildLetter must already
 * have created WhyLB. PrintNotIn selects the record with DoSql and fills each part from that row.
 */
#include "reports/PrintNotBackU.h"

#include "data/DataU.h"
#include "data/DateTexts.h"

TPrNotBackForm *PrNotBackForm = nullptr;

TPrNotBackForm::TPrNotBackForm(QObject *parent)
    : TLetterForm(QStringLiteral("PrNotBackForm"), QStringLiteral("طباعة تغيب"), QStringLiteral("تغيب"), parent)
{
    LetterDesign design;
    design.subjectCaption = QStringLiteral(".التــــــــــــــــــــغيب");
    design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 110),
                    LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 150),
                    LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 300)};
    // Moves the table down to leave room for the from-date label placed under the reason.
    design.tableTop = 500;
    buildLetter(design);
    qr1().setPreviewZoom(80);

    // The day the absence began, between the reason and the table.
    rep::Band *page = qr1().firstBand(rep::BandType::Title);
    const rep::TextElement *why = label(QStringLiteral("WhyLB"));
    // Anchored at WhyLB's right edge, just below its bottom. The placeholder text only sizes the
    // label until a print sets it.
    rep::TextElement *from = page->addAutoLabel(QStringLiteral("FromDateLB"), QStringLiteral("من تاريخ: 12 /1 /2010 م"),
                                                rep::Anchor::Right, why->right(), why->top() + why->height());
    from->setFont(rep::printFont(13, true));
}

void TPrNotBackForm::PrintNotIn(int notInId)
{
    // Without DataForm nothing is filled or printed.
    if (!DataForm)
        return;
    // Inner joins: an absence whose employee, position or rank row is missing finds no row.
    DataForm->DoSql(QStringLiteral("select * from employee E,NotIn NI,Range R,MPos MP where NI.NotInID=? and"
                                   " NI.EmpID=E.ID and NI.MPosID=MP.MPID and R.RangeID=E.RangeID "),
                    {notInId});
    const QDate from = SqlFieldDate(QStringLiteral("FromDate"));
    fillSection();
    fillEmployee(NumberStyle::Bare);
    fillDates(SqlFieldDate(QStringLiteral("NotInOrderDate")));
    // An invalid or null FromDate leaves only the prefix and the م suffix on the label.
    setText(QStringLiteral("FromDateLB"),
            QStringLiteral("منذ التاريخ: ") + (from.isValid() ? GregorianDateText(from) : QString()) + QStringLiteral("م"));
    fillAddressee();
    setText(QStringLiteral("WhyLB"), SqlFieldText(QStringLiteral("Why")));
    // The approver comes from the record's ApprovalEmpID, which is the approval and not the return
    // approval that the return notice uses.
    fillSignatureFromRecord(QStringLiteral("ApprovalEmpID"),
                            QStringLiteral("select * from employee E,NotIn NI,Range R where E.ID=? and"
                                           " NI.ApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
                            QStringLiteral("ال"));
    finish(2);
}

void PrintNotIn(int notInId)
{
    // Nothing is printed while PrNotBackForm is null.
    if (PrNotBackForm)
        PrNotBackForm->PrintNotIn(notInId);
}
