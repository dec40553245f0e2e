/*
 * Lays out and prints the leave voucher on one page band built with FormSheet. The page holds a
 * letterhead with emblem and dates, a double frame with the number, rank, name, salary, duration,
 * type and period rows, and a grant line with the approver's rank, name and title. The constructor
 * sets the margins and builds every element once with empty values. PrintCard reads the employee,
 * leave type, approver and title for the leave vac is on and sets the texts by label name. It then
 * binds the period dates to vac and places the grant line before output, since that line's widths
 * depend on the texts.
 */
#include "reports/LeaveVoucher.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "reports/FormSheet.h"
#include "toolkit/Dataset.h"

namespace {

// The plain join with Range means an employee without a rank row gives no row.
const QString kEmployee = QStringLiteral("select * from employee E,Range R where E.RangeID=R.RangeID and ID=?");
const QString kType = QStringLiteral("select * from vactype where VacTID=?");
// The approver on any leave he approved, whatever its title.
const QString kApprover = QStringLiteral(
    "select E.*, V.*, R.*, MP.* from employee E join vacation V on V.ApprovalEmpID=E.ID"
    " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=V.MPosID where E.ID=?");
// The title recorded on this leave, not on another the approver granted.
const QString kTitle = QStringLiteral("select ManagerPos from MPos where MPID=?");

constexpr int kMargin = 100;   // 10 mm on every side
constexpr double kRight = 650; // right edge of the captions inside the frame
constexpr double kLeft = 70;   // left edge of the texts inside the frame
// The right edge of each row's colon, between the captions at kRight and the values.
constexpr double kColon = 540;
// Value boxes span from kValueLeft to kValueRight: 415 units wide.
constexpr double kValueRight = 525;
constexpr double kValueLeft = 110;
// The grant line: caption, rank and name from the right, the name at the left.
constexpr double kGrantLeft = 90;
// The space between the name, the rank and the caption on the grant line. The rank is capped at
// kGrantRankWidth.
constexpr double kGrantGap = 10;
constexpr double kGrantRankWidth = 200;

} // namespace

LeaveVoucher::LeaveVoucher(DataModule &data, QObject *parent)
    : PrintedForm(data, QStringLiteral("PrVacCardForm"), QStringLiteral("قسيمة إجازة"), QStringLiteral("قسيمة إجازة"), parent)
{
    qr1().setMargins(kMargin, kMargin, kMargin, kMargin);
    build();
}

void LeaveVoucher::build()
{
    // All elements go on this single page band, so every top below is measured from the band's
    // top.
    FormSheet sheet(addPageBand());
    const double width = qr1().bandWidth();
    const QFont head = rep::printFont(13, true);
    const QFont body = rep::printFont(14);
    const QFont bold = rep::printFont(14, true);

    // Letterhead: the department at the right, the emblem, the dates at the left.
    sheet.right(QStringLiteral("QRLabel1"), QStringLiteral("الإدارة العامة لشرطة الكرمدان"), width - 10, 10, head);
    // The section line is a placeholder; PrintCard replaces it with the section title.
    sheet.right(QStringLiteral("QRLabel2"), QStringLiteral("إدارة المـرور و الترخيـص"), width - 10, 42, head);
    sheet.right(QStringLiteral("SectionLB"), QStringLiteral("قسـم المـرور و الحـوادث"), width - 10, 74, head);
    sheet.emblem(QStringLiteral("Emblem"), (width - 124) / 2, 0, 124, 125);
    sheet.left(QStringLiteral("DateLB"), QStringLiteral("التاريخ:"), 10, 20, rep::printFont(12));
    sheet.left(QStringLiteral("DateLB1"), QStringLiteral("الموافق:"), 10, 52, rep::printFont(12));
    QFont title = rep::printFont(20, true);
    title.setUnderline(true);
    sheet.centred(QStringLiteral("QRLabel3"), QStringLiteral("قسيمة إجازة"), 0, width, 140, title);

    // The inner frame leaves 60 units on each side and runs from 215 to 715. The heavy outer
    // frame, pen 15, stands 14 units outside it.
    sheet.doubleFrame(QStringLiteral("Frame"), QRectF(60, 215, width - 120, 500), 14, 15, 1.5);

    // Number, rank and name: caption, colon, value.
    const struct {
        const char *caption, *colon, *value;
        double top;
        int lines;
    } rows[] = {{"CapNumber", "ColonNumber", "MNoLb", 235, 1},
                {"CapRank", "ColonRank", "RangeLB", 275, 1},
                {"CapName", "ColonName", "NameLB", 315, 2}};
    // Each row has a caption at kRight, a colon at kColon and a value box. Only the name's box has
    // two lines, so a long name wraps instead of running off.
    const QString captions[] = {QStringLiteral("الرقم"), QStringLiteral("الرتبة"), QStringLiteral("الاسم")};
    for (int i = 0; i < 3; ++i) {
        sheet.right(QString::fromLatin1(rows[i].caption), captions[i], kRight, rows[i].top, bold);
        sheet.right(QString::fromLatin1(rows[i].colon), QStringLiteral(":"), kColon, rows[i].top, bold);
        sheet.box(QString::fromLatin1(rows[i].value), QString(), kValueLeft, rows[i].top, kValueRight - kValueLeft,
                  body, rows[i].lines);
    }
    sheet.right(QStringLiteral("CapMoratab"), QStringLiteral("  المرتب"), kRight, 400, bold);
    sheet.box(QStringLiteral("MoratabLB"), QString(), kValueLeft, 400, kValueRight - kValueLeft, body);
    sheet.centred(QStringLiteral("QRLabel4"), QStringLiteral("لا مانع من إجازة المذكور أعلاه"), 0, width, 445, bold);
    sheet.centred(QStringLiteral("DaysLB"), QString(), 0, width, 485, body);
    sheet.right(QStringLiteral("CapType"), QStringLiteral("نوع الإجازة"), kRight, 530, bold);
    sheet.right(QStringLiteral("ColonType"), QStringLiteral(":"), kColon, 530, bold);
    sheet.box(QStringLiteral("VacNameLB"), QString(), kValueLeft, 530, kValueRight - kValueLeft, body);

    // "تاريخ الإجازة  من  ....  إلى  ....": the first day in the gap after
    // "من", the last day after "إلى".
    const QString period = QStringLiteral("تاريخ الإجازة     من                         إلى");
    // Both dates print inside the gaps of this one caption, so the blanks in the caption must stay
    // wide enough for a 110-unit date.
    sheet.right(QStringLiteral("CapPeriod"), period, kRight, 575, bold);
    // The from date's right edge is set past the first indexOf + 3 characters: the two letters of
    // the word and one blank.
    const double fromRight = FormSheet::gapRight(period, period.indexOf(QStringLiteral("من")) + 3, kRight, bold);
    sheet.dataBox(QStringLiteral("VFromDB"), QStringLiteral("VFrom"), fromRight - 110, 575, 110, body);
    // The caption ends with the "to" word. The to date therefore sits 8 units beyond the caption's
    // measured left end.
    const double toRight = kRight - rep::measureText(bold, period).width() - 8;
    sheet.dataBox(QStringLiteral("VToDB"), QStringLiteral("VTo"), toRight - 110, 575, 110, body);

    // Granted by: caption, rank, name from the right; the title under the name.
    sheet.left(QStringLiteral("MLb0"), QStringLiteral(":أجيز بأمر"), 300, 625, bold);
    // The left positions of the caption and rank are only initial; placeGrant moves them after the
    // texts are set.
    sheet.left(QStringLiteral("MLb1"), QStringLiteral("/ال"), 200, 625, bold)->setMaxWidth(kGrantRankWidth);
    sheet.left(QStringLiteral("MLb2"), QString(), kGrantLeft, 625, bold);
    sheet.centred(QStringLiteral("Mlb3"), QString(), 90, 100, 665, body);
}

void LeaveVoucher::PrintCard(tk::Dataset &vac)
{
    const RecordRow employee = readRow(kEmployee, {vac.value(QStringLiteral("EmployeeID"))});
    const QString name = employee.text(QStringLiteral("EName"));
    const QString id = employee.number(QStringLiteral("ID"));
    const QString rank = employee.rankOrProfession();
    const QString moratab = employee.text(QStringLiteral("Moratab"));

    const QString typeName = readRow(kType, {vac.value(QStringLiteral("VKindID"))}).text(QStringLiteral("VacName"));
    const QString days = vac.asString(QStringLiteral("Days"));

    // A leave without an approver queries with 0 instead of a null id.
    const QVariant approver = vac.isNull(QStringLiteral("ApprovalEmpID")) ? QVariant(0)
                                                                          : vac.value(QStringLiteral("ApprovalEmpID"));
    const RecordRow approverRow = readRow(kApprover, {approver});
    const QString approverRank = approverRow.rankOrProfession();
    const QString approverName = approverRow.text(QStringLiteral("EName"));

    // The title comes from this leave's own MPosID, not from the MP columns kApprover joins
    // through some other leave.
    const QString approverTitle = readRow(kTitle, {vac.value(QStringLiteral("MPosID"))}).text(QStringLiteral("ManagerPos"));

    const QDate orderDate = vac.asDate(QStringLiteral("OrderDate"));
    setText(QStringLiteral("SectionLB"), SectionTitle(15));
    setText(QStringLiteral("MLb1"), QStringLiteral("/ال") + approverRank);
    setText(QStringLiteral("MLb2"), approverName);
    setText(QStringLiteral("Mlb3"), approverTitle);
    setText(QStringLiteral("DateLB"), HijriDateLine(orderDate));
    setText(QStringLiteral("DateLB1"), GregorianDateLine(orderDate));
    setText(QStringLiteral("MoratabLB"), QStringLiteral(" ( ") + moratab + QStringLiteral(" ) "));
    // The word after the count comes from the options and is chosen by the days text.
    setText(QStringLiteral("DaysLB"), QStringLiteral("لمدة ( ") + days + QStringLiteral(" ) ") + OptionsDaysWord(days));
    setText(QStringLiteral("NameLB"), name);
    setText(QStringLiteral("MNoLb"), QStringLiteral("( ") + id + QStringLiteral(" )"));
    setText(QStringLiteral("RangeLB"), rank);
    setText(QStringLiteral("VacNameLB"), typeName);
    bindDataTexts(&vac);
    // Must follow setting MLb0–Mlb3, because placeGrant sizes the grant line from the widths of
    // those texts.
    placeGrant();
    output();
}

void LeaveVoucher::placeGrant()
{
    rep::TextElement *caption = label(QStringLiteral("MLb0"));
    rep::TextElement *rank = label(QStringLiteral("MLb1"));
    rep::TextElement *name = label(QStringLiteral("MLb2"));
    // The name takes what the caption and the rank leave of the line.
    name->setMaxWidth(kRight - kGrantLeft - 2 * kGrantGap - caption->width() - rank->width());
    // The chain runs rightward from the name at kGrantLeft: rank after it, then caption. At the
    // name's full 340 width, the caption ends exactly at kRight.
    rank->setLeft(name->left() + name->width() + kGrantGap);
    caption->setLeft(rank->left() + rank->width() + kGrantGap);
    // The title is centred under the name, with kLeft and kRight given as its limits.
    CentreUnder(label(QStringLiteral("Mlb3")), name, kLeft, kRight);
}
