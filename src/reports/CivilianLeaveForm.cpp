/*
 * Lays out and fills the annual-leave request form for civilian staff. The constructor sets the
 * margins and builds the page once: a framed title, the employee's entries at the right, the
 * leave's entries at the left, then the manager's recommendation and the approver's name, rank and
 * post inside a double frame. PrintLocal reads the leave by the VacID of the caller's current row,
 * reads the approver's row, sets every label, binds the data texts to that dataset and outputs. A
 * leave that cannot be read shows an error and prints nothing; LeaveUnreadableText returns that
 * same message.
 */
#include "reports/CivilianLeaveForm.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "reports/FormSheet.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

namespace {

// The leave with its employee, type, rank and approver title, each read
// whatever rows of the others are missing (the title is optional).
const QString kLeave = QStringLiteral(
    "select E.*, V.*, VT.*, R.*, MP.* from vacation V left join employee E on E.ID=V.EmployeeID"
    " left join vactype VT on VT.VacTID=V.VKindID left join range R on R.RangeID=E.RangeID"
    " left join MPos MP on MP.MPID=V.MPosID where V.VacID=?");
// The approver's employee row with its rank. This is an inner join, so an approver whose rank row
// is missing yields no row.
const QString kApprover = QStringLiteral("select * from employee E,Range R where E.RangeID=R.RangeID and E.ID=?");
const QString kNoRow = QStringLiteral("تعذرت قراءة بيانات الإجازة، فلم يطبع النموذج.\n\r"
                                      "تأكد من أن الإجازة ما زالت مسجلة.");

// " م" after a date, joined to it by a no-break space so that a wrapped
// sentence never leaves it on a line of its own.
const QString kDateSuffix = QStringLiteral("\u00A0م");

// Top 50 mm, the other sides 10 mm.
constexpr int kTop = 500, kMargin = 100;
// Vertical step between successive entry lines.
constexpr double kRow = 34;
constexpr double kRight = 694;        // right edge of the right-hand captions
constexpr double kMiddle = 360;       // right edge of the left-hand captions
// Left inset of the left-hand boxes. Their width is kMiddle minus the caption width minus this,
// e.g. 360 - 165 - 16 = 179, so they end 16 from the band's left edge.
constexpr double kLeft = 16;

} // namespace

CivilianLeaveForm::CivilianLeaveForm(DataModule &data, QObject *parent)
    : PrintedForm(data, QStringLiteral("PrVacLocalForm"), QStringLiteral("نموذج طلب إجازة للمدنيين"),
                  QStringLiteral("نموذج إجازة مدنيين"), parent)
{
    qr1().setMargins(kTop, kMargin, kMargin, kMargin);
    build();
}

void CivilianLeaveForm::build()
{
    FormSheet sheet(addPageBand());
    const double width = qr1().bandWidth();
    const QFont body = rep::printFont(12);
    const QFont bold = rep::printFont(12, true);

    // The framed title.
    sheet.frame(QStringLiteral("TitleBox"), QRectF((width - 320) / 2, 0, 320, 84), 1.5);
    // This caption is a placeholder: PrintLocal replaces it with the request wording plus the
    // leave type's name.
    sheet.centred(QStringLiteral("TitleLB"), QStringLiteral("نموذج طلب اجازة سنوية"), 0, width, 6, rep::printFont(16, true));
    sheet.centred(QStringLiteral("QRLabel1"), QStringLiteral("( للمدنيين المحليين )"), 0, width, 44, bold);

    const double frameTop = 110;
    // Both columns start 14 below the frame's top, at 124, inside the double frame drawn last.
    const double top = frameTop + 14;
    // The employee at the right; the rank's caption says job for civilian ranks.
    sheet.entries({{QStringLiteral(":الرقــــم "), QStringLiteral("MNoLb"), {}}}, kRight, top, kRow, 110, 200, bold, body);
    sheet.right(QStringLiteral("RangeLb1"), QStringLiteral(": الرتبـــة"), kRight, top + kRow, bold);
    // The box's left edge is 694 - 110 - 200 = 384, so the 200-wide box ends at 584 and leaves the
    // 110-wide caption column to its right.
    sheet.box(QStringLiteral("RangeLb"), QString(), kRight - 110 - 200, top + kRow, 200, body);
    const QList<FormSheet::Entry> employee{{QStringLiteral(": الاســـم"), QStringLiteral("NameLB"), {}},
                                           {QStringLiteral(": المرتــب"), QStringLiteral("MoratabLB"), {}}};
    // entries returns the y where the next line can go; the work caption and its two lines are
    // placed from there.
    const double work = sheet.entries(employee, kRight, top + 2 * kRow, kRow, 110, 200, bold, body);
    sheet.right(QStringLiteral("CapWork"), QStringLiteral(": العمـــل"), kRight, work, bold);
    sheet.right(QStringLiteral("QRLabel2"), QStringLiteral("الإداراة العامة لشرطة الكرمدان"), kRight - 110, work, body);
    sheet.right(QStringLiteral("QRLabel3"), QStringLiteral("إدارة المرور و الترخيص "), kRight - 110, work + kRow, body);

    // The leave at the left; data texts print fields of the leave itself.
    const double captionWidth = 165;
    const QList<FormSheet::Entry> leave{
        {QStringLiteral(": مـدة الإجـازة"), QStringLiteral("DaysLB1"), {}},
        {QStringLiteral(": تاريخ بدء الإجـــازة"), QStringLiteral("VFromDB"), QStringLiteral("VFrom")},
        {QStringLiteral(": العنوان خلال الإجازة"), QStringLiteral("AddressDB"), QStringLiteral("Address")},
        {QStringLiteral(": رقم الهاتف المتحرك"), QStringLiteral("MobileLB"), {}}};
    // Adds 8 below the four leave entries before the signature line.
    double left = sheet.entries(leave, kMiddle, top, kRow, captionWidth, kMiddle - captionWidth - kLeft, bold, body) + 8;
    sheet.right(QStringLiteral("CapSign1"), QStringLiteral("............................. : التوقيع"), kMiddle, left, bold);
    left += kRow;
    // Both date boxes print the leave's VFrom from the bound dataset, not from a setText.
    sheet.entries({{QStringLiteral("التاريخ"), QStringLiteral("VFromDB2"), QStringLiteral("VFrom")}}, kMiddle, left, kRow,
                  60, 110, bold, body);

    double y = left + kRow + 10;
    sheet.centred(QStringLiteral("QRLabel4"), QStringLiteral("==================================="), 0, width, y, bold);
    y += kRow + 6;
    sheet.right(QStringLiteral("CapRecommend"), QStringLiteral("توصية المسؤول المباشر:ـ"), kRight, y, bold);
    // DaysLB2 spans from x 30 to kRight - 10 and holds three lines. The next y therefore adds
    // three body line heights.
    sheet.box(QStringLiteral("DaysLB2"), QString(), 30, y + kRow, kRight - 40, body, 3);
    y += kRow + 3 * rep::lineHeight(body) + 8;
    sheet.pair(QStringLiteral("CapAppNameLb"), QStringLiteral(": الاســم"), QStringLiteral("AppNameLb"), kRight, y, 80, 250,
               bold, body);
    sheet.pair(QStringLiteral("CapAppRangeLb"), QStringLiteral(": الرتبـة"), QStringLiteral("AppRangeLb"), kMiddle, y, 80,
               kMiddle - 80 - kLeft, bold, body);
    y += kRow;
    sheet.pair(QStringLiteral("CapAppPosLb"), QStringLiteral(": الوظيفة"), QStringLiteral("AppPosLb"), kRight, y, 80,
               kRight - 80 - kLeft, bold, body);
    y += kRow + 8;
    sheet.right(QStringLiteral("CapSign2"),
                QStringLiteral("........................................................ : التوقيع"), kMiddle, y, bold);
    y += kRow + 10;
    // The frame's height comes from the final y, so any row added above makes the frame taller.
    sheet.doubleFrame(QStringLiteral("Frame"), QRectF(8, frameTop, width - 16, y - frameTop), 4, 1.5, 1);
}

void CivilianLeaveForm::PrintLocal(tk::Dataset &vac)
{
    // The key comes from the caller's current row. The row read joins the leave, employee, type,
    // rank and approver title.
    const RecordRow leave = readRow(kLeave, {vac.value(QStringLiteral("VacID"))});
    const QString rank = leave.rankOrProfession();
    // The rank's civilian flag has no fallback: without the leave's row
    // there is nothing to print.
    if (!leave.found()) {
        tk::msg::error(kNoRow);
        return;
    }
    // Madany chooses whether the rank caption reads job or rank.
    const bool civilian = leave.flag(QStringLiteral("Madany"));
    const QString name = leave.text(QStringLiteral("EName"));
    const QString mobile = leave.text(QStringLiteral("Mobile"));
    // ManagerPos comes from the MPos join and prints as the approver's post.
    const QString title = leave.text(QStringLiteral("ManagerPos"));
    const QString id = leave.number(QStringLiteral("ID"));
    // An empty ApprovalEmpID skips the second read and leaves the approver's name and rank empty.
    const QString approver = leave.text(QStringLiteral("ApprovalEmpID"));
    const QString typeName = leave.text(QStringLiteral("VacName"));

    QString approverName, approverRank;
    if (!approver.isEmpty()) {
        const RecordRow approverRow = readRow(kApprover, {approver.toLongLong()});
        approverName = approverRow.text(QStringLiteral("EName"));
        approverRank = approverRow.rankOrProfession();
    }

    const QString days = vac.asString(QStringLiteral("Days"));
    // OptionsDaysWord picks the day word for the count. With Days 5, DaysLB1 prints "( 5 word )",
    // and the same count and word go into the recommendation sentence.
    const QString word = OptionsDaysWord(days);
    setText(QStringLiteral("DaysLB1"), QStringLiteral("( ") + days + QLatin1Char(' ') + word + QStringLiteral(" )"));
    setText(QStringLiteral("DaysLB2"), QStringLiteral("لا مانع من اجازة المذكوره أعلاه ( ") + days + QStringLiteral(" ) ") + word
                                           + QStringLiteral(" على أن تحسم من رصيد إجازته السنوية اعتباراً من ")
                                           + GregorianDateText(vac.asDate(QStringLiteral("VFrom"))) + kDateSuffix);
    setText(QStringLiteral("AppRangeLb"), approverRank);
    setText(QStringLiteral("AppNameLb"), approverName);
    setText(QStringLiteral("AppPosLb"), title);
    setText(QStringLiteral("MoratabLB"), SectionTitle(0));
    setText(QStringLiteral("NameLB"), name);
    setText(QStringLiteral("MNoLb"), QStringLiteral("( ") + id + QStringLiteral(" )"));
    setText(QStringLiteral("RangeLb"), rank);
    setText(QStringLiteral("RangeLb1"), civilian ? QStringLiteral(": الوظيفــة") : QStringLiteral(": الرتبـــة"));
    setText(QStringLiteral("TitleLB"), QStringLiteral("نموذج طلب ") + typeName);
    setText(QStringLiteral("MobileLB"), mobile);
    // Binding after the texts lets VFromDB, VFromDB2 and AddressDB read vac's current row at
    // output.
    bindDataTexts(&vac);
    output();
}

QString LeaveUnreadableText() { return kNoRow; }
