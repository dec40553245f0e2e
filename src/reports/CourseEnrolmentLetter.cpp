/*
 * Builds the course enrolment letter from the shared letter design and prints one course by its
 * key. The constructor fills a LetterDesign with the subject, body and a five-column table, whose
 * last two columns are data fields. It then adds an underlined, centred WhyLb0 label to the title
 * band. PrintDoraTo reads the course record and fills the section, employee, dates, addressee,
 * both reason texts and the approver's signature. It then opens m_dates on the course's dates so
 * that the data columns print them, and finishes.
 */
#include "reports/CourseEnrolmentLetter.h"

#include "reports/RecordRow.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"

CourseEnrolmentLetter::CourseEnrolmentLetter(DataModule &data, QObject *parent)
    : Letter(data, QStringLiteral("PrDoraToForm"), QStringLiteral("طباعة إلحاق بدورة"), QStringLiteral("إلحاق بدورة"),
                  parent)
{
    LetterDesign design;
    design.subject = QStringLiteral("DoraTypeLB");
    design.subjectTitle = QStringLiteral("DoraTypeLB1");
    design.subjectCaption = QStringLiteral("الــــــدورات المحليـــــة");
    design.body = QStringLiteral("WhyLB1");
    // The course's dates print from its own row (bound on each print).
    design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 90),
                    LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 120),
                    LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 230),
                    LetterColumn::data(QStringLiteral("من"), QStringLiteral("QRDBText1"), 105, nullptr,
                                       QStringLiteral("FromDate")),
                    LetterColumn::data(QStringLiteral("إلى"), QStringLiteral("QRDBText2"), 105, nullptr,
                                       QStringLiteral("ToDate"))};
    buildLetter(design);

    // The course's own title, underlined, between the subject and paragraph 1.
    rep::Band *page = qr1().firstBand(rep::BandType::Title);
    QFont underlined = rep::printFont(13, true);
    underlined.setUnderline(true);
    // Placed at y 346, 640 wide from x 40; its text is set on each print from Why0.
    rep::TextElement *why0 = page->addLabel(QStringLiteral("WhyLb0"), QString(), 40, 346, 640);
    why0->setFont(underlined);
    why0->setAlignment(rep::HAlign::Center);
    m_dates = new tk::Dataset(QStringLiteral("CourseDates"), this);
}

void CourseEnrolmentLetter::PrintDoraTo(int doraId)
{
    // The one record supplies the employee, the order date, both reason texts and AppEmpID.
    const RecordRow record = readRow(CourseRecordSql(), {doraId});
    fillSection();
    fillEmployee(record, NumberStyle::Bracketed);
    fillDates(record.date(QStringLiteral("OrderDate")));
    fillAddressee();
    setText(QStringLiteral("WhyLb0"), record.text(QStringLiteral("Why0")));
    setText(QStringLiteral("WhyLB1"), record.text(QStringLiteral("Why")));
    // AppEmpID selects the approver, whose rank prints after the "/ال" prefix.
    fillSignatureFromRecord(record, QStringLiteral("AppEmpID"),
                            QStringLiteral("select * from employee E,dora D,Range R where E.ID=? and"
                                           " D.AppEmpID=E.ID and R.RangeID=E.RangeID "),
                            QStringLiteral("/ال"));
    // Opens the dates of course doraId. QRDBText1 and QRDBText2 read FromDate and ToDate from this
    // dataset.
    bindRecord(*m_dates, QStringLiteral("select FromDate, ToDate from dora where DID=?"), {doraId});
    finish(20);
}
