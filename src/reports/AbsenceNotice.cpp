/*
 * Builds the absence notice on the shared letter layout and fills it from one absence. The
 * constructor designs a three-column table and adds a start-date label under the reason label.
 * PrintNotIn then reads the absence with its employee, rank and approver title in one query, fills
 * the section, employee, dates, start date, addressee, reason and signature, and then finishes.
 */
#include "reports/AbsenceNotice.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"

AbsenceNotice::AbsenceNotice(DataModule &data, QObject *parent)
    : Letter(data, QStringLiteral("PrNotBackForm"), QStringLiteral("طباعة تغيب"), QStringLiteral("تغيب"), parent)
{
    LetterDesign design;
    design.subjectCaption = QStringLiteral(".التــــــــــــــــــــغيب");
    // Each column takes a caption, a label name and a width.
    design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 110),
                    LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 150),
                    LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 300)};
    design.tableTop = 500;
    // The letter is built before its labels are looked up or a new one is added below them.
    buildLetter(design);
    qr1().setPreviewZoom(80);

    // The day the absence began, between the reason and the table.
    rep::Band *page = qr1().firstBand(rep::BandType::Title);
    const rep::TextElement *why = label(QStringLiteral("WhyLB"));
    // The new label's right edge lines up with WhyLB's, and its top sits at WhyLB's bottom. Its
    // design-time text is replaced when printing.
    rep::TextElement *from = page->addAutoLabel(QStringLiteral("FromDateLB"), QStringLiteral("من تاريخ: 12 /1 /2010 م"),
                                                rep::Anchor::Right, why->right(), why->top() + why->height());
    from->setFont(rep::printFont(13, true));
}

void AbsenceNotice::PrintNotIn(int notInId)
{
    // The absence with its employee, rank and approver title, each read
    // whatever rows of the others are missing (the title is optional).
    const RecordRow record = readRow(QStringLiteral("select E.*, NI.*, R.*, MP.* from NotIn NI left join employee E on E.ID=NI.EmpID"
                                   " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=NI.MPosID"
                                   " where NI.NotInID=?"),
                    {notInId});
    // An absence without a start date shows the caption and the suffix with no date between them.
    const QDate from = record.date(QStringLiteral("FromDate"));
    fillSection();
    fillEmployee(record, NumberStyle::Bare);
    // The letter's dates come from the order date, not from the absence's start.
    fillDates(record.date(QStringLiteral("NotInOrderDate")));
    setText(QStringLiteral("FromDateLB"),
            QStringLiteral("منذ التاريخ: ") + (from.isValid() ? GregorianDateText(from) : QString()) + QStringLiteral("م"));
    fillAddressee();
    setText(QStringLiteral("WhyLB"), record.text(QStringLiteral("Why")));
    fillSignatureFromRecord(record, QStringLiteral("ApprovalEmpID"),
                            QStringLiteral("select * from employee E,NotIn NI,Range R where E.ID=? and"
                                           " NI.ApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
                            QStringLiteral("ال"));
    finish(2);
}
