/*
 * Builds the leave form's layout once, in the constructor; each print then writes texts into it.
 * build() stacks the sections from top to bottom: each builder takes the y where it starts and
 * returns where the next one starts, and the outer frame is drawn last from the header's frame top
 * to the final y. For each print, a subclass calls fillApplicant first, because it returns the row
 * that the approver and the date are read from. It then calls fillHijriDate and fillApprover, and
 * finish binds the data boxes to the dataset and outputs the form. m_kind picks the officers'
 * extra rows, the name of the Hijri label and some captions.
 */
#include "reports/MinistryLeaveForm.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "reports/FormSheet.h"
#include "toolkit/Dataset.h"

namespace {

// The leave with its employee, type, rank and approver title, each read
// whatever rows of the others are missing (the title is optional).
const QString kLeave = QStringLiteral(
    "select E.*, V.*, VT.*, R.*, MP.* from vacation V left join employee E on E.ID=V.EmployeeID"
    " left join vactype VT on VT.VacTID=V.VKindID left join range R on R.RangeID=E.RangeID"
    " left join MPos MP on MP.MPID=V.MPosID where V.VacID=?");
// An inner join, so an approver with no rank row gives no row; his number then falls back to
// fillApprover's `unreadId`.
const QString kApprover = QStringLiteral("select * from employee E,Range R where E.RangeID=R.RangeID and E.ID=?");

constexpr int kMargin = 100;          // 10 mm on every side
constexpr double kRow = 32;           // one line of the form
constexpr double kRight = 702;        // right edge of the right-hand captions
constexpr double kMiddle = 372;       // right edge of the left-hand captions
constexpr double kLeft = 14;          // left edge of the left-hand values

// Every caption and value uses 11 points; only the underlined title in the header is larger.
QFont bodyFont() { return rep::printFont(11); }
QFont boldFont() { return rep::printFont(11, true); }

} // namespace

// The whole layout is built here, once; the print methods only rewrite label texts by name.
MinistryLeaveForm::MinistryLeaveForm(DataModule &data, Kind kind, const QString &objectName, const QString &caption,
                               const QString &reportTitle, QObject *parent)
    : PrintedForm(data, objectName, caption, reportTitle, parent), m_kind(kind)
{
    qr1().setMargins(kMargin, kMargin, kMargin, kMargin);
    build();
}

// buildHeader creates this label and fillHijriDate writes to it, so both must go through this one
// name.
QString MinistryLeaveForm::hijriLabel() const
{
    return m_kind == Kind::Officers ? QStringLiteral("HDateLB") : QStringLiteral("HLb");
}

// Replaces the whole "التاريـــخ:" caption made in buildHeader rather than appending to it, so
// printing twice does not repeat the date.
void MinistryLeaveForm::fillHijriDate(const QDate &date)
{
    setText(hijriLabel(), QStringLiteral("التاريـــخ: ") + HijriDateText(date) + QStringLiteral(" هـ"));
}

// For example, the header returns 150 and the applicant block starts at 160; the frame runs from
// 150 to the last section's return value and is inset 6 from each side of the band.
void MinistryLeaveForm::build()
{
    FormSheet sheet(addPageBand());
    const double frameTop = buildHeader(sheet);
    double y = buildApplicant(sheet, frameTop + 10);
    if (m_kind == Kind::Officers)
        y = buildSubstitutes(sheet, y);
    y = buildRecommendation(sheet, y);
    y = buildDirector(sheet, y);
    y = buildInternalAffairs(sheet, y);
    sheet.doubleFrame(QStringLiteral("Frame"), QRectF(6, frameTop, qr1().bandWidth() - 12, y - frameTop), 4, 1.5, 1);
}

// The returned frame top is the fixed 150, below the title placed at 100; it is not measured from
// the elements above it.
double MinistryLeaveForm::buildHeader(FormSheet &sheet)
{
    const double width = qr1().bandWidth();
    const QFont head = rep::printFont(11, true);
    // The ministry at the right, centred in a block 200 wide.
    sheet.centred(QStringLiteral("QRLabel1"), QStringLiteral("dodu vuroveze virodud ududidu"), width - 200, 200, 0, head);
    sheet.centred(QStringLiteral("QRLabel2"), QStringLiteral("rudev udoveder"), width - 200, 200, 26, head);
    sheet.centred(QStringLiteral("QRLabel3"), QStringLiteral("الإدارة العامة لشرطة الكرمدان"), width - 200, 200, 52, head);
    // The emblem is centred on the band: with a band 700 wide it starts at x 302.
    sheet.emblem(QStringLiteral("Emblem"), (width - 96) / 2, 0, 96, 96);

    // Number, Hijri date and Gregorian date (the order date) at the left.
    const QFont body = bodyFont();
    sheet.left(QStringLiteral("QRLabel4"), QStringLiteral("......................:الرقــــم"), 10, 0, body);
    // Only the caption is placed here; fillHijriDate writes the date into it on each print.
    sheet.left(hijriLabel(), QStringLiteral("التاريـــخ:"), 10, 28, body);
    const QString gregorian = QStringLiteral("الموافــق:                           م");
    rep::TextElement *line = sheet.left(QStringLiteral("QRLabel5"), gregorian, 10, 56, body);
    // This asks FormSheet::gapRight for the x of the character two past the colon, inside the run
    // of blanks. The 90-wide date box ends there, so the order date prints within the blanks.
    const double gapRight = FormSheet::gapRight(gregorian, gregorian.indexOf(QLatin1Char(':')) + 2, line->right(), body);
    // A data box: its text comes from the OrderDate field once finish binds the data texts to the
    // leave.
    sheet.dataBox(QStringLiteral("OrderDateDB"), QStringLiteral("OrderDate"), gapRight - 90, 56, 90, body)
        ->setAlignment(rep::HAlign::Center);

    QFont title = rep::printFont(16, true);
    title.setUnderline(true);
    sheet.centred(QStringLiteral("TitleLB"),
                  m_kind == Kind::Officers ? QStringLiteral("نموذج طلب إجازة للضباط")
                                           : QStringLiteral("نموذج طلب إجازة لصف الضباط والأفراد"),
                  0, width, 100, title);
    return 150;
}

// The two columns start at the same top. The right one has four rows on the men's form and five
// with the officers' position, while the left one always has five, so the signature line goes
// below whichever column ends lower.
double MinistryLeaveForm::buildApplicant(FormSheet &sheet, double top)
{
    const QFont body = bodyFont();
    const QFont bold = boldFont();
    // Entries with an empty third part are labels that fillApplicant writes; the ones with a field
    // name are data boxes.
    QList<FormSheet::Entry> applicant{{QStringLiteral(":الرقــــم العسكري"), QStringLiteral("MNoLb"), {}},
                                      {QStringLiteral(": الرتبـــة"), QStringLiteral("RangeLb"), {}},
                                      {QStringLiteral(": الاســـم"), QStringLiteral("NameLB"), {}}};
    if (m_kind == Kind::Officers)
        applicant.append({QStringLiteral(": المنصـب"), QStringLiteral("PosLB"), {}});
    applicant.append({QStringLiteral(": المرتــب"), QStringLiteral("MoratabLB"), {}});
    const double rightEnd = sheet.entries(applicant, kRight, top, kRow, 135, 195, bold, body);

    // The leave at the left; data texts print fields of the leave itself.
    const QList<FormSheet::Entry> leave{
        {QStringLiteral(": مـدة الإجـازة"), QStringLiteral("DaysLB1"), {}},
        {QStringLiteral(": تاريخ بدء الإجـــازة"), QStringLiteral("VFromDB"), QStringLiteral("VFrom")},
        {QStringLiteral(": العنوان خلال الإجازة"), QStringLiteral("AddressDB"), QStringLiteral("Address")},
        {QStringLiteral(": رقم الهاتف المتحرك"), QStringLiteral("MobileLB"), {}},
        {QStringLiteral(": تاريـخ الطلـــــب"), QStringLiteral("OrderDateDB2"), QStringLiteral("OrderDate")}};
    // With a right edge at 372 and 150 for the caption, the value width is 372 - 150 - 14 = 208,
    // so the values end at kLeft.
    const double leftEnd = sheet.entries(leave, kMiddle, top, kRow, 150, kMiddle - 150 - kLeft, bold, body);
    const double y = qMax(leftEnd, rightEnd) + 6;
    sheet.right(QStringLiteral("CapSign1"), QStringLiteral("............................. : التوقيع"), kMiddle, y, bold);
    // The signature's row is passed as the last row, so the rule falls below it.
    return endSection(sheet, QStringLiteral("Rule1"), y);
}

// For example, a last row at 300 puts the rule at 340 and the next section at 350.
double MinistryLeaveForm::endSection(FormSheet &sheet, const QString &rule, double lastRow)
{
    const double y = lastRow + kRow + 8;
    sheet.doubleRule(rule, 6, qr1().bandWidth() - 6, y);
    return y + 10;
}

// The captions are named "Cap" plus the value's name. The pairs end at 702, 515 and 310, and the
// name's value is 310 - 62 - 14 = 234 wide, so it ends at kLeft.
void MinistryLeaveForm::numberRankName(FormSheet &sheet, const QStringList &names, double top)
{
    const QFont body = bodyFont();
    const QFont bold = boldFont();
    sheet.pair(QStringLiteral("Cap") + names.at(0), QStringLiteral(": الرقــم"), names.at(0), kRight, top, 62, 110, bold, body);
    sheet.pair(QStringLiteral("Cap") + names.at(1), QStringLiteral(": الرتبـة"), names.at(1), 515, top, 62, 130, bold, body);
    sheet.pair(QStringLiteral("Cap") + names.at(2), QStringLiteral(": الاســم"), names.at(2), 310, top, 62, 310 - 62 - kLeft,
               bold, body);
}

// Each of the two substitutes takes two rows: number, rank and name as b?1 to b?3, then the period
// with its days in the empty boxes b?4 and b?5, which OfficersLeaveForm fills.
double MinistryLeaveForm::buildSubstitutes(FormSheet &sheet, double top)
{
    const QFont body = bodyFont();
    const QFont bold = boldFont();
    sheet.right(QStringLiteral("CapBadel"), QStringLiteral("البديل خلال الاجازة : ـ"), kRight, top, bold);
    double y = top + kRow;
    const QString period = QStringLiteral(":الفترة من :                                        و لغاية  ");
    for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QString b = QStringLiteral("b") + n;
        numberRankName(sheet, {b + QStringLiteral("1"), b + QStringLiteral("2"), b + QStringLiteral("3")}, y);
        y += kRow;
        // Printed left to right as designed: "الفترة من :" at the right, the
        // first day in the run of blanks, "و لغاية :" and the last day left
        // of it.
        rep::TextElement *caption = sheet.right(QStringLiteral("CapPeriod") + n, period, kRight, y, bold);
        // The first day's box ends 10 left of the measured "الفترة من :" plus the two spaces ahead
        // of it, counted from kRight.
        const double startRight = kRight - rep::measureText(bold, QStringLiteral("  ")).width()
                                  - rep::measureText(bold, QStringLiteral("الفترة من :")).width() - 10;
        sheet.box(b + QStringLiteral("4"), QString(), startRight - 100, y, 100, body)->setAlignment(rep::HAlign::Center);
        // The last day's box sits 10 clear of the caption's left end.
        sheet.box(b + QStringLiteral("5"), QString(), caption->left() - 110, y, 100, body)->setAlignment(rep::HAlign::Center);
        y += kRow;
    }
    // The loop has already stepped past the last period row, so one row is taken back to give
    // endSection the start of that row.
    return endSection(sheet, QStringLiteral("Rule2"), y - kRow);
}

double MinistryLeaveForm::buildRecommendation(FormSheet &sheet, double top)
{
    const QFont body = bodyFont();
    const QFont bold = boldFont();
    sheet.right(QStringLiteral("CapRecommend"), QStringLiteral("توصية المسؤول المباشر:ـ"), kRight, top, bold);
    // This box is given room for two lines of the body font, which is what y skips below it (plus
    // 4).
    sheet.box(QStringLiteral("DaysLB2"), QString(), 30, top + kRow, kRight - 50, body, 2);
    double y = top + kRow + 2 * rep::lineHeight(body) + 4;
    numberRankName(sheet, {QStringLiteral("AppIDLb"), QStringLiteral("AppRangeLb"), QStringLiteral("AppNameLb")}, y);
    // "/ال" + rank on the men's form reads as designed left to right.
    if (m_kind == Kind::Men)
        label(QStringLiteral("AppRangeLb"))->setDirection(Qt::LeftToRight);
    y += kRow;
    // The position's value is 702 - 80 - 292 = 330 at its left, which keeps it 20 clear of the
    // approval date pair that ends at 310.
    sheet.pair(QStringLiteral("CapAppPosLb"), QStringLiteral(": المنصـب"), QStringLiteral("AppPosLb"), kRight, y, 80,
               kRight - 80 - 330, bold, body);
    rep::TextElement *approved = sheet.pair(QStringLiteral("CapApprovDate"), QStringLiteral(": تاريخ الاعتماد"),
                                            QStringLiteral("ApprovDateDB"), 310, y, 110, 120, bold, body);
    // The field is named with no dataset; finish binds the data texts to the leave before the
    // output.
    approved->setDataField(nullptr, QStringLiteral("ApprovDate"));
    y += kRow;
    sheet.right(QStringLiteral("CapSign2"), QStringLiteral("............................. : التوقيع"), 310, y, bold);
    return endSection(sheet, QStringLiteral("Rule3"), y);
}

// Only captions and dotted lines are placed here; nothing in this section is filled from the data.
double MinistryLeaveForm::buildDirector(FormSheet &sheet, double top)
{
    const QFont bold = boldFont();
    rep::TextElement *caption =
        sheet.right(QStringLiteral("CapDirector"), QStringLiteral("اعتماد المدير العام:ـ"), kRight, top, bold);
    // The dotted line ends 6 left of the caption, whatever the caption's measured width.
    sheet.right(QStringLiteral("DirectorDots"),
                QStringLiteral("..............................................................................................."),
                caption->left() - 6, top, bold);
    double y = top + kRow;
    sheet.right(QStringLiteral("CapDirectorName"), QStringLiteral(".......................................: الاســم"),
                kRight, y, bold);
    // The two kinds differ here only in how the job caption is spaced.
    sheet.right(QStringLiteral("CapDirectorJob"),
                m_kind == Kind::Officers ? QStringLiteral(".......................................: الوظيفة")
                                         : QStringLiteral(".......................................: الوظيـفة"),
                310, y, bold);
    y += kRow;
    sheet.right(QStringLiteral("CapDirectorDate"), QStringLiteral("تاريخ الاعتماد......./......./............ م"), kRight,
                y, bold);
    sheet.right(QStringLiteral("CapSign3"), QStringLiteral("............................. : التوقيع"), 310, y, bold);
    return endSection(sheet, QStringLiteral("Rule4"), y);
}

// This is the last section, so it draws no rule; its return value is where build closes the outer
// frame.
double MinistryLeaveForm::buildInternalAffairs(FormSheet &sheet, double top)
{
    const QFont bold = boldFont();
    sheet.right(QStringLiteral("CapInternal"), QStringLiteral("قسم الشؤون الداخلية :ـ"), kRight, top, bold);
    const QStringList lines{QStringLiteral("الرصيد من الإجازات لغاية بدء الإجازة: ( .......... ) يوماً"),
                            QStringLiteral("مـدة وتاريـخ آخـر إجـــــــازة: ( ..........) يوماً من ......./......../.............م"),
                            QStringLiteral("الإجـازة المستحقة لهذا العــــــام: ( .......... ) يوماً")};
    double y = top + kRow;
    for (int i = 0; i < lines.size(); ++i) {
        sheet.right(QStringLiteral("CapBalance%1").arg(i + 1), lines.at(i), kRight, y, bold);
        y += kRow;
    }
    // The stamp's box at the lower left.
    sheet.frame(QStringLiteral("StampBox"), QRectF(24, top + 10, 150, y - top - 10));
    return y + 10;
}

// The days come from `vac`'s current row, not from the selected row. Days "12", for example,
// prints as "( 12 " followed by OptionsDaysWord("12") and " )".
RecordRow MinistryLeaveForm::fillApplicant(tk::Dataset &vac)
{
    const RecordRow leave = readRow(kLeave, {vac.value(QStringLiteral("VacID"))});
    const QString days = vac.asString(QStringLiteral("Days"));
    setText(QStringLiteral("NameLB"), leave.text(QStringLiteral("EName")));
    setText(QStringLiteral("MNoLb"), QStringLiteral("( ") + leave.number(QStringLiteral("ID")) + QStringLiteral(" )"));
    setText(QStringLiteral("RangeLb"), leave.rankOrProfession());
    setText(QStringLiteral("MobileLB"), leave.text(QStringLiteral("Mobile")));
    setText(QStringLiteral("DaysLB1"),
            QStringLiteral("( ") + days + QLatin1Char(' ') + OptionsDaysWord(days) + QStringLiteral(" )"));
    // The leave's reason: vacation stands before vactype in the select.
    setText(QStringLiteral("DaysLB2"), leave.text(QStringLiteral("Why")));
    setText(QStringLiteral("AppPosLb"), leave.text(QStringLiteral("ManagerPos")));
    setText(QStringLiteral("MoratabLB"), SectionTitle(0));
    return leave;
}

// All three labels are written on every call, so an empty approver clears whatever the previous
// print left in them.
void MinistryLeaveForm::fillApprover(const QString &approver, const QString &rankPrefix, const QString &unreadId)
{
    QString id, rank, name;
    if (!approver.isEmpty()) {
        // An approver text that is not a number converts to 0 and is looked up under that.
        const RecordRow row = readRow(kApprover, {approver.toLongLong()});
        id = row.text(QStringLiteral("ID"));
        if (id.isEmpty())
            id = unreadId;
        rank = rankPrefix + row.rankOrProfession();
        name = row.text(QStringLiteral("EName"));
    }
    setText(QStringLiteral("AppIDLb"), id);
    setText(QStringLiteral("AppRangeLb"), rank);
    setText(QStringLiteral("AppNameLb"), name);
}

// The binding comes after the labels are written; the data boxes (order date, start date, address,
// approval date) read `vac`'s current row when output runs.
void MinistryLeaveForm::finish(tk::Dataset &vac)
{
    bindDataTexts(&vac);
    output();
}
