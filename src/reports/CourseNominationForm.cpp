/*
 * Lays out and fills the nomination form for a training course. The sections are the letterhead,
 * the course, personal and job data, the qualification, two language rows with level ticks, three
 * earlier courses and the approving officer. build runs once from the constructor and names every
 * cell; PrintDoraNomination fills those cells by name from the course record and the rows it
 * points to. Required values pass through a RequiredReads collector that keeps the first missing
 * item. Every field is still filled, and only at the end does a missing item turn the print into
 * an error message instead of output.
 */
#include "reports/CourseNominationForm.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "toolkit/Messages.h"

namespace {

// Layout in design units: a band 718 wide, framed tables of rows laid out
// from the right. A row holds a value on two lines of the smallest print;
// a row of the earlier courses holds a place of the catalog's length on
// three.
constexpr double kRight = 712;
// Height of an ordinary framed row.
constexpr double kRow = 30;
// Height of an earlier-course row, 16 taller than kRow so that its name and place can take more
// lines.
constexpr double kCourseRow = 46;
// The approving officer's rank line, his name left of it.
constexpr double kSignRankWidth = 200;
// Space kept between the approver's name and his rank label.
constexpr double kSignGap = 10;

const QString kMarried = QStringLiteral("متزوج");
const QString kSingle = QStringLiteral("عازب");

// One framed cell: its element name, a caption (empty for a value cell) and its width.
struct Cell {
    QString name;
    QString caption;   // a caption cell prints bold; a value cell starts empty
    double width;
};

// A row of framed cells from the right edge of the band.
QList<rep::TextElement *> addRow(rep::Band *page, const QList<Cell> &cells, double top, double height = kRow)
{
    // addCellsRightToLeft takes only names and widths. Captions and fonts are applied afterwards
    // by index, so the returned elements must match the cells in order.
    QList<QPair<QString, double>> shape;
    for (const Cell &c : cells)
        shape.append({c.name, c.width});
    // Cells are laid from the right edge of a 718-wide band. Each row's widths here add up to 718,
    // e.g. 120 + 598 or 120 + 60 + 239 + 60 + 239.
    const QList<rep::TextElement *> labels = page->addCellsRightToLeft(shape, 718, top, height);
    for (int i = 0; i < cells.size(); ++i) {
        labels.at(i)->setCaption(cells.at(i).caption);
        // Cells with a caption print bold; value cells print plain.
        labels.at(i)->setFont(rep::printFont(11, !cells.at(i).caption.isEmpty()));
    }
    return labels;
}

rep::TextElement *rightLine(rep::Band *page, const QString &name, const QString &caption, double top)
{
    // Section headings are auto-sized, anchored by their right edge on kRight, printed bold at
    // size 12 and laid out left to right.
    rep::TextElement *e = page->addAutoLabel(name, caption, rep::Anchor::Right, kRight, top);
    e->setFont(rep::printFont(12, true));
    e->setDirection(Qt::LeftToRight);
    return e;
}

// Reads the form cannot do without: the first one missing stops the print,
// and the message says in words what is missing (`why`: "لعدم ...").
class RequiredReads {
public:
    // Always returns the date. An invalid one records why, and dateText later prints it as an
    // empty cell.
    QDate date(const RecordRow &row, const QString &column, const QString &why)
    {
        const QDate d = row.date(column);
        if (!d.isValid())
            fail(why);
        return d;
    }
    // An empty text counts as missing and reads as false. Otherwise flag decides, so a recorded
    // false value still passes.
    bool flag(const RecordRow &row, const QString &column, const QString &why)
    {
        if (row.text(column).isEmpty()) {
            fail(why);
            return false;
        }
        return row.flag(column);
    }
    void require(bool present, const QString &why)
    {
        if (!present)
            fail(why);
    }
    // ok is true only while no reason has been recorded.
    bool ok() const { return m_missing.isEmpty(); }
    QString message() const { return QStringLiteral("تعذر طباعة استمارة الترشيح ") + m_missing + QLatin1Char('.'); }

private:
    // Only the first reason is kept, so the message names a single item and later misses never
    // replace it.
    void fail(const QString &why)
    {
        if (m_missing.isEmpty())
            m_missing = why;
    }
    QString m_missing;
};

// An invalid date prints as an empty cell rather than as formatted text.
QString dateText(const QDate &date) { return date.isValid() ? GregorianDateText(date) : QString(); }

// Names the cells of the earlier-course rows: row 2, column 3 gives D23LB.
QString rowName(int row, int column) { return QStringLiteral("D%1%2LB").arg(row).arg(column); }

} // namespace

CourseNominationForm::CourseNominationForm(DataModule &data, QObject *parent)
    : Letter(data, QStringLiteral("PrDoraFormForm"), QStringLiteral("طباعة إستمارة ترشيح لدورة تدريبية"),
                  QStringLiteral("إستمارة ترشيح لدورة تدريبية"), parent)
{
    build();
    // The start page's logo as it is now; changes follow through the
    // program.
    const QImage logo = printOptions().logo ? printOptions().logo() : QImage();
    if (!logo.isNull())
        setLogo(logo);
}

void CourseNominationForm::build()
{
    rep::Band *page = addPageBand();

    // Letterhead: the logo at the left, the administration's lines in the
    // middle, the date pair at the right.
    page->addImage(QStringLiteral("QRImage1"), QImage(), 6, 6, 100, 100);
    rep::TextElement *memo = page->addLabel(QStringLiteral("QRMemo1"), QString(), 209, 8, 300);
    memo->setLines({QStringLiteral("دولة الامــارات العربية المتحدة"), QStringLiteral("rudev udoveder"),
                    QStringLiteral("الإدارة العـامة للتخطيط و التطوير"), QStringLiteral("إدارة التأهيل و التدريب")});
    memo->setFont(rep::printFont(11, true));
    memo->setAlignment(rep::HAlign::Center);
    // The height is taken from the font so that the title, placed at top + height + 10, clears all
    // four lines.
    memo->setHeight(4 * rep::lineHeight(memo->font()));
    for (const auto &[name, top] : {std::pair{"DateLB", 20.0}, std::pair{"DateLB1", 46.0}}) {
        // Both date labels start empty and are right-anchored on kRight, at y 20 and 46.
        rep::TextElement *date = page->addAutoLabel(QString::fromLatin1(name), QString(), rep::Anchor::Right, kRight, top);
        date->setFont(rep::printFont(11));
    }

    // The title starts 10 below wherever the memo's four lines end.
    double top = memo->top() + memo->height() + 10;
    QFont title = rep::printFont(16, true);
    title.setUnderline(true);
    rep::TextElement *formTitle = page->addLabel(QStringLiteral("ToLB1"), QStringLiteral("إستمارة ترشيح لدورة تدريبية"),
                                                 0, top, 718, rep::lineHeight(title));
    formTitle->setFont(title);
    formTitle->setAlignment(rep::HAlign::Center);
    top += formTitle->height() + 10;

    // First: the course.
    rightLine(page, QStringLiteral("QRLabel4"), QStringLiteral(":أولأَ : بيانات عن الدورة المطلوبة"), top);
    top += 30;
    addRow(page, {{QStringLiteral("DNameCap"), QStringLiteral("إسم الدورة"), 120}, {QStringLiteral("DNameLB"), {}, 598}}, top);
    top += kRow;
    addRow(page, {{QStringLiteral("PlaceCap"), QStringLiteral("مكان الانعقاد"), 120}, {QStringLiteral("PlaceLB"), {}, 598}},
           top);
    top += kRow;
    addRow(page,
           {{QStringLiteral("DateCap"), QStringLiteral("تاريخ الانعقاد"), 120},
            {QStringLiteral("FromCap"), QStringLiteral(":من"), 60},
            {QStringLiteral("FromLB"), {}, 239},
            {QStringLiteral("ToCap"), QStringLiteral(":إلى"), 60},
            {QStringLiteral("ToLB"), {}, 239}},
           top);
    // The from and to captions are set left to right, like the section headings.
    for (const char *name : {"FromCap", "ToCap"})
        label(QString::fromLatin1(name))->setDirection(Qt::LeftToRight);
    top += kRow + 14;

    // Second: the employee.
    rightLine(page, QStringLiteral("QRLabel10"), QStringLiteral(":ثانياً: المعلومات الشخصية والوظيفية"), top);
    top += 30;
    addRow(page,
           {{QStringLiteral("MNoCap"), QStringLiteral("الرقـــم"), 80},
            {QStringLiteral("MNoLB"), {}, 110},
            {QStringLiteral("RangeCap"), QStringLiteral("الرتبــــــة"), 80},
            {QStringLiteral("RangeLB"), {}, 130},
            {QStringLiteral("NameCap"), QStringLiteral("الاســم"), 70},
            {QStringLiteral("NameLb"), {}, 248}},
           top);
    top += kRow;
    addRow(page,
           {{QStringLiteral("BDateCap"), QStringLiteral("تاريخ الميلاد"), 100},
            {QStringLiteral("BDateLB"), {}, 139},
            {QStringLiteral("MaredCap"), QStringLiteral("الحالة الاجتماعية"), 110},
            {QStringLiteral("MaredLB"), {}, 129},
            {QStringLiteral("NatCap"), QStringLiteral("الجنسية"), 100},
            {QStringLiteral("NatLB"), {}, 140}},
           top);
    top += kRow;
    addRow(page,
           {{QStringLiteral("OldMNoCap"), QStringLiteral("الرقم العسكري السابق"), 150},
            {QStringLiteral("OldMNoLb"), {}, 89},
            {QStringLiteral("WTelCap"), QStringLiteral("هاتف العمل"), 100},
            {QStringLiteral("WTelLB"), {}, 139},
            {QStringLiteral("MobileCap"), QStringLiteral("المتــــــحرك"), 100},
            {QStringLiteral("MobileLB"), {}, 140}},
           top);
    top += kRow;
    // Salary (left blank), federal or local service, current job: two rows
    // high, the kind's two words over their tick boxes.
    const QList<rep::TextElement *> service = addRow(page,
           {{QStringLiteral("MoratabCap"), QStringLiteral("المرتب الحالي"), 100},
            {QStringLiteral("MoratabLB"), {}, 139},
            {QStringLiteral("KindCap"), QStringLiteral("اتحادي                            محلي"), 230},
            {QStringLiteral("JopCap"), QStringLiteral("الوظيفة الحالية"), 100},
            {QStringLiteral("JopLB"), {}, 149}},
           top, 2 * kRow);
    // A tick box under each word of the centred right-to-left caption:
    // "اتحادي" at its right end, "محلي" at its left end.
    const rep::TextElement *kind = service.at(2);
    // The kind caption is the third cell (index 2), after MoratabCap and MoratabLB.
    const QFont kindFont = kind->font();
    const double centre = kind->left() + kind->width() / 2;
    const double half = rep::measureText(kindFont, kind->caption()).width() / 2;
    // The caption is centred, so its right end is centre + half, and the federal tick sits half
    // the first word's width in from that end. The cell spans 249 to 479, giving a centre of 364;
    // a 200-wide caption with a 40-wide word puts the tick's centre at 364 + 100 - 20 = 444.
    const double federal = centre + half - rep::measureText(kindFont, QStringLiteral("اتحادي")).width() / 2;
    const double local = centre - half + rep::measureText(kindFont, QStringLiteral("محلي")).width() / 2;
    const double tick = 20;
    // The ticks sit in the lower half of the double-height row, centred vertically: top + 30 + 5
    // for a 20-high tick.
    const double tickTop = top + kRow + (kRow - tick) / 2;
    page->addTick(QStringLiteral("ItihadyLB"), federal - tick / 2, tickTop, tick)->setFrame(rep::AllSides);
    page->addTick(QStringLiteral("LocalLB"), local - tick / 2, tickTop, tick)->setFrame(rep::AllSides);
    top += 2 * kRow + 10;

    // Qualification.
    addRow(page,
           {{QStringLiteral("CerCap1"), QStringLiteral("أعلى مؤهل دراسي"), 170},
            {QStringLiteral("CerCap2"), QStringLiteral("جهة الدراسة"), 150},
            {QStringLiteral("CerCap3"), QStringLiteral("تاريخ التخرج"), 120},
            {QStringLiteral("CerCap4"), QStringLiteral("التخصص"), 158},
            {QStringLiteral("CerCap5"), QStringLiteral("النتيجة"), 120}},
           top);
    top += kRow;
    addRow(page,
           {{QStringLiteral("CerLb1"), {}, 170},
            {QStringLiteral("CerLb2"), {}, 150},
            {QStringLiteral("CerLb3"), {}, 120},
            {QStringLiteral("CerLb4"), {}, 158},
            {QStringLiteral("CerLb5"), {}, 120}},
           top);
    top += kRow + 10;

    // Languages: a name and five level boxes, from excellent to weak.
    addRow(page,
           {{QStringLiteral("LangCap"), QStringLiteral("اللغات الأجنبية"), 168},
            {QStringLiteral("Level1Cap"), QStringLiteral("ممتاز"), 110},
            {QStringLiteral("Level2Cap"), QStringLiteral("جيد جداَ"), 110},
            {QStringLiteral("Level3Cap"), QStringLiteral("جيد"), 110},
            {QStringLiteral("Level4Cap"), QStringLiteral("متوسط"), 110},
            {QStringLiteral("Level5Cap"), QStringLiteral("ضعيف"), 110}},
           top);
    // Two language rows. The name cells are L10 and L20, the framed cells are L11Box to L25Box,
    // and the tick elements named L<language><level> sit inside them.
    for (int language = 1; language <= 2; ++language) {
        top += kRow;
        QList<Cell> cells{{QStringLiteral("L%1").arg(language * 10), {}, 168}};
        for (int level = 1; level <= 5; ++level)
            cells.append({QStringLiteral("L%1%2Box").arg(language).arg(level), {}, 110});
        addRow(page, cells, top);
        const double tick = 18;
        for (int level = 1; level <= 5; ++level) {
            // Right edge of this level's box: 718 minus the 168-wide name cell minus the earlier
            // boxes. The tick is centred 55 left of that edge, so level 1 gives an edge of 550 and
            // a tick from 486 to 504.
            const double right = 718 - 168 - (level - 1) * 110;
            page->addTick(QStringLiteral("L%1%2").arg(language).arg(level), right - 55 - tick / 2,
                          top + (kRow - tick) / 2, tick);
        }
    }
    top += kRow + 14;

    // Third: earlier courses in the same field.
    rightLine(page, QStringLiteral("QRLabel31"), QStringLiteral("ثالثاَ : الدورات التي شارك بها ( في نفس مجال الدورة ) :ـ"),
            top);
    top += 30;
    addRow(page,
           {{QStringLiteral("DNoCap"), QStringLiteral("م"), 40},
            {QStringLiteral("DCap1"), QStringLiteral("اسم الدورة"), 220},
            {QStringLiteral("DCap2"), QStringLiteral("مكان انعقادها"), 170},
            {QStringLiteral("DCap3"), QStringLiteral("من"), 100},
            {QStringLiteral("DCap4"), QStringLiteral("إلى"), 100},
            {QStringLiteral("DCap5"), QStringLiteral("النتيجة"), 88}},
           top);
    // Widths of the five value columns after the 40-wide number cell: 40 + 678 = 718.
    const double widths[] = {220, 170, 100, 100, 88};
    top += kRow;
    for (int row = 1; row <= 3; ++row) {
        // The number cell carries its row number as a caption, so it prints bold.
        QList<Cell> cells{{QStringLiteral("DNo%1").arg(row), QString::number(row), 40}};
        for (int column = 1; column <= 5; ++column)
            cells.append({rowName(row, column), {}, widths[column - 1]});
        addRow(page, cells, top, kCourseRow);
        top += kCourseRow;
    }
    top += 28;

    // The approving officer: his rank, then his name to its left.
    rep::TextElement *officer = rightLine(page, QStringLiteral("QRLabel1"), QStringLiteral(":اسم ورتبة المسؤول المباشر"), top);
    const QFont sign = rep::printFont(12, true);
    // Placed 8 left of the heading, with a placeholder caption that each print replaces, and
    // capped at kSignRankWidth.
    rep::TextElement *rank = page->addAutoLabel(QStringLiteral("SignLb1"), QStringLiteral("/الملازم"), rep::Anchor::Right,
                                                officer->left() - 8, top);
    rank->setFont(sign);
    rank->setDirection(Qt::LeftToRight);
    rank->setMaxWidth(kSignRankWidth);
    // Anchored at x 16 for now; PrintDoraNomination moves it next to the rank.
    page->addAutoLabel(QStringLiteral("SignLb2"), QString(), rep::Anchor::Left, 16, top)->setFont(sign);
    top += 50;
    rightLine(page, QStringLiteral("QRLabel2"), QStringLiteral("------------------:التوقيع"), top)->setFont(rep::printFont(12));
    top += 60;
    rightLine(page, QStringLiteral("QRLabel3"),
            QStringLiteral("ملاحظات إدارة التأهيل و التدريب : ----------------------------------            التوقيع : ------------------ـ"),
            top)
        ->setFont(rep::printFont(11, true));
}

void CourseNominationForm::setLogo(const QImage &logo)
{
    // QRImage1 must be the image element that build added; if the element is not found, nothing is
    // set.
    if (auto *image = static_cast<rep::ImageElement *>(qr1().element(QStringLiteral("QRImage1"))))
        image->setImage(logo);
}

QImage CourseNominationForm::logo() const
{
    const auto *image = static_cast<const rep::ImageElement *>(qr1().element(QStringLiteral("QRImage1")));
    return image ? image->image() : QImage();
}

void CourseNominationForm::PrintDoraNomination(int doraId)
{
    RequiredReads required;
    // One record holds the course, the nominated employee and the three DSameID keys.
    const RecordRow course = readRow(CourseRecordSql(), {doraId});
    required.require(course.found(), QStringLiteral("لعدم وجود الدورة"));
    required.require(!course.text(QStringLiteral("ID")).isEmpty(), QStringLiteral("لعدم وجود الموظف المرشح للدورة"));
    // A zero key means that slot has no earlier course, and its row prints empty.
    const int sameCourses[] = {course.number(QStringLiteral("DSameID1")).toInt(),
                               course.number(QStringLiteral("DSameID2")).toInt(),
                               course.number(QStringLiteral("DSameID3")).toInt()};

    setText(QStringLiteral("DNameLB"), course.text(QStringLiteral("DName")));
    setText(QStringLiteral("PlaceLB"), course.text(QStringLiteral("Place")));
    setText(QStringLiteral("FromLB"),
            dateText(required.date(course, QStringLiteral("FromDate"), QStringLiteral("لعدم تسجيل تاريخ بدء الدورة"))));
    setText(QStringLiteral("ToLB"),
            dateText(required.date(course, QStringLiteral("ToDate"), QStringLiteral("لعدم تسجيل تاريخ انتهاء الدورة"))));
    setText(QStringLiteral("MNoLB"), QStringLiteral("( ") + course.number(QStringLiteral("ID")) + QStringLiteral(" )"));
    setText(QStringLiteral("RangeLB"), course.rankOrProfession());
    setText(QStringLiteral("NameLb"), course.text(QStringLiteral("EName")));
    // fillDates runs even when the order date is invalid; the missing date only stops output at
    // the end.
    fillDates(required.date(course, QStringLiteral("OrderDate"), QStringLiteral("لعدم تسجيل تاريخ طلب الدورة")));
    setText(QStringLiteral("BDateLB"), dateText(course.date(QStringLiteral("BirthDate"))));
    setText(QStringLiteral("MaredLB"),
            required.flag(course, QStringLiteral("IsMrried"), QStringLiteral("لعدم تسجيل الحالة الاجتماعية للموظف")) ? kMarried
                                                                                                         : kSingle);
    setText(QStringLiteral("NatLB"), course.text(QStringLiteral("Nat")));
    setText(QStringLiteral("OldMNoLb"), course.text(QStringLiteral("OldID")));
    setText(QStringLiteral("WTelLB"), course.text(QStringLiteral("Tel")));
    setText(QStringLiteral("MobileLB"), course.text(QStringLiteral("Mobile")));
    setText(QStringLiteral("JopLB"), course.text(QStringLiteral("Profession")));
    setText(QStringLiteral("CerLb1"), course.text(QStringLiteral("certificateName")));
    setText(QStringLiteral("CerLb2"), course.text(QStringLiteral("CerPlace")));
    setText(QStringLiteral("CerLb3"), dateText(course.date(QStringLiteral("CerDate"))));
    setText(QStringLiteral("CerLb4"), course.text(QStringLiteral("CerSpecial")));
    setText(QStringLiteral("CerLb5"), course.text(QStringLiteral("CerGrade")));
    for (int language = 1; language <= 2; ++language) {
        const QString prefix = QStringLiteral("Lang%1").arg(language);
        setText(QStringLiteral("L%1").arg(language * 10), course.text(prefix + QStringLiteral("Name")));
        // A level from 1 to 5 ticks the matching box; any other value leaves all five boxes
        // unticked.
        const int level = course.number(prefix + QStringLiteral("Level")).toInt();
        for (int box = 1; box <= 5; ++box)
            static_cast<rep::TickElement *>(qr1().element(QStringLiteral("L%1%2").arg(language).arg(box)))
                ->setChecked(box == level);
    }
    // RKindLocal ticks local, and anything else ticks federal. An empty value is reported as a
    // missing rank.
    const bool local = required.flag(course, QStringLiteral("RKindLocal"), QStringLiteral("لعدم تسجيل رتبة الموظف"));
    static_cast<rep::TickElement *>(qr1().element(QStringLiteral("LocalLB")))->setChecked(local);
    static_cast<rep::TickElement *>(qr1().element(QStringLiteral("ItihadyLB")))->setChecked(!local);

    const QString approver = course.number(QStringLiteral("AppEmpID"));
    // AppEmpID is read as text and converted to a number for this select. The rank then gets the
    // same "/ال" prefix that the letter signatures use.
    const RecordRow approverRow = readRow(QStringLiteral("select * from employee E,dora D,Range R where E.ID=? and"
                                                         " D.AppEmpID=E.ID and R.RangeID=E.RangeID "),
                                          {approver.toLongLong()});
    setText(QStringLiteral("SignLb1"), QStringLiteral("/ال") + approverRow.rankOrProfession());
    setText(QStringLiteral("SignLb2"), approverRow.text(QStringLiteral("EName")));
    // The name left of the rank line, in the room the band leaves there.
    rep::TextElement *rank = label(QStringLiteral("SignLb1"));
    rep::TextElement *name = label(QStringLiteral("SignLb2"));
    // The name is capped to the room left of the rank, then placed kSignGap from it. A rank at
    // left 300 gives the name a right edge at 290.
    name->setMaxWidth(rank->left() - kSignGap);
    name->setLeft(rank->left() - name->width() - kSignGap);
    applyMargins();

    for (int row = 1; row <= 3; ++row) {
        // All five texts start empty, so a zero key clears whatever a previous print left in that
        // row.
        QStringList cells(5);
        if (const int earlierId = sameCourses[row - 1]) {
            const RecordRow same = readRow(QStringLiteral("select * from dora D where D.DID=?"), {earlierId});
            const QString earlier = QStringLiteral(" الدورة السابقة رقم %1").arg(row);
            // The message names the slot, so a miss in row 2 names the second earlier course.
            required.require(same.found(), QStringLiteral("لعدم وجود") + earlier + QStringLiteral(" في نفس مجال الدورة"));
            cells = {same.text(QStringLiteral("DName")), same.text(QStringLiteral("Place")),
                     dateText(required.date(same, QStringLiteral("FromDate"), QStringLiteral("لعدم تسجيل تاريخ بدء") + earlier)),
                     dateText(required.date(same, QStringLiteral("ToDate"), QStringLiteral("لعدم تسجيل تاريخ انتهاء") + earlier)),
                     same.text(QStringLiteral("result"))};
        }
        for (int column = 1; column <= 5; ++column)
            setText(rowName(row, column), cells.at(column - 1));
    }

    // Every label is set by this point; the first missing item stops the print with a single
    // message.
    if (!required.ok()) {
        tk::msg::error(required.message());
        return;
    }
    output();
}
