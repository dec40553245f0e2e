/*
 * Qt Test cases for the report module: each slot builds a Report of bands and elements, then lays
 * it out with layoutReport, or with paginate and makePage, and checks the placed rects and texts.
 * The anonymous-namespace helpers paint a laid-out page into an image at one pixel per layout unit
 * and measure where dark pixels fall, so alignment, bidi ordering, mirroring and fitting are
 * checked against what is actually drawn. PDF output is read back through pdftext, and tk::msg
 * responders answer messages and modal dialogs so preview and print run without a user. init turns
 * output recording on and cleanup resets responders, log, print folder, recording and the last
 * output, so every slot starts from the same state.
 */
#include "PdfText.h"
#include "report/PreviewDialog.h"
#include "report/ReportLayouter.h"
#include "report/ReportPainter.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

#include <QImage>
#include <QPainter>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace rep;

namespace {

// The page painted at 96 dpi, one pixel per layout unit.
QImage render(const Page &page, const Document &doc)
{
    // Sized to the page in layout units, so a Placed rect from the layout indexes pixels directly;
    // the white fill means any pixel whose gray falls below 128 is ink for the helpers below.
    QImage image(doc.pageSize.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, 1, 1);
    // The painter has to finish before the image is returned.
    painter.end();
    return image;
}

// Horizontal extent of the ink inside a band of rows.
QPair<int, int> inkColumns(const QImage &image, const QRectF &rows)
{
    // first starts past the last column and last at -1, so a band without ink returns {width, -1},
    // a pair whose first exceeds its last.
    int first = image.width(), last = -1;
    // Rows are truncated to whole pixels and clamped to the image, and every column of the image
    // is scanned, not just those inside the rect.
    for (int y = qMax(0, int(rows.top())); y < qMin(image.height(), int(rows.bottom())); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
    return {first, last};
}

// The column with the most ink inside a rectangle (the stroke of a "1").
int tallestColumn(const QImage &image, const QRectF &rect)
{
    // best starts at -1, so a rectangle with no ink still yields its first column; the strict
    // comparison keeps the leftmost column on ties, and -1 comes back only when no column of the
    // rect lies in the image.
    int best = -1, column = -1;
    for (int x = qMax(0, int(rect.left())); x < qMin(image.width(), int(rect.right())); ++x) {
        int ink = 0;
        for (int y = qMax(0, int(rect.top())); y < qMin(image.height(), int(rect.bottom())); ++y)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        if (ink > best) {
            best = ink;
            column = x;
        }
    }
    return column;
}

// The page as the preview paints it, zoomed to twice its size, brought back
// to one pixel per layout unit.
QImage renderAsPreviewed(const Page &page, const Document &doc)
{
    // Painting at twice the size and scaling back with smooth filtering leaves soft grey edges, so
    // callers compare this image's ink to render()'s with a few pixels of slack.
    constexpr double kZoom = 2;
    QImage image((doc.pageSize * kZoom).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintPageZoomed(painter, page, kZoom);
    painter.end();
    // Scaled back to the page size, so the same layout rects index this image as they index
    // render()'s.
    return image.scaled(doc.pageSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Mean column of the ink in one row of a rectangle, or -1 without ink.
double meanInkColumn(const QImage &image, const QRectF &rect, int y)
{
    // Averages the x of every ink pixel on row y inside the rect's columns; ink at columns 10, 11
    // and 15 gives 12. y itself is not clamped, so callers pass a row inside the image.
    double sum = 0;
    int count = 0;
    for (int x = qMax(0, int(rect.left())); x < qMin(image.width(), int(rect.right())); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            sum += x;
            ++count;
        }
    return count ? sum / count : -1;
}

// Whether the one bracket painted inside `rect` bulges to the right, as ")"
// does: its middle lies right of its ends.
bool bracketShowsAsClosing(const QImage &image, const QRectF &rect)
{
    // top and bottom become the first and last rows of the rect that hold any ink.
    int top = -1, bottom = -1;
    for (int y = qMax(0, int(rect.top())); y < qMin(image.height(), int(rect.bottom())); ++y)
        if (meanInkColumn(image, rect, y) >= 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    // Fewer than 8 rows between the ends counts as no bracket, which also keeps top + 2 inside the
    // inked rows.
    if (top < 0 || bottom - top < 8)
        return false;
    // A closing bracket curves right, so the mean ink at the middle row lies right of that two
    // rows below the top; an opening one gives the reverse. A middle of 305 against 300 near the
    // top reads as closing.
    return meanInkColumn(image, rect, (top + bottom) / 2) > meanInkColumn(image, rect, top + 2);
}

// Rows numbered from 1 that remember which rows were read.
class CountedRows : public RowSource {
public:
    // Row indexes handed to text() run from 0 to count - 1.
    explicit CountedRows(int count) : m_count(count) {}
    int rowCount() const override { return m_count; }
    // The field name is ignored: every field of a row gives the same text, with row 0 carrying the
    // number 1.
    QString text(int row, const QString &) const override
    {
        read.insert(row);
        return QStringLiteral("صف %1").arg(row + 1);
    }
    // Mutable so the const text() can record each row asked for; callers clear it between views
    // and compare its size with the rows a page needs.
    mutable QSet<int> read;

private:
    int m_count;
};

// A list of `rows` rows, 40 units high, under a page header and headings:
// bands end by 1084.7 (10 mm margins, no footer); the first page's rows
// start at 165.8 (22 fit), later pages' at 117.8 (24 fit).
Report longList(std::shared_ptr<RowSource> rows)
{
    Report report(QStringLiteral("المتواجدون"));
    // The page header label spans the whole band width.
    report.addBand(BandType::PageHeader, QStringLiteral("PageHeader"), 50)
        ->addLabel(QStringLiteral("GNameLB"), QStringLiteral("الكل"), 0, 0, report.bandWidth());
    report.addBand(BandType::Title, QStringLiteral("TitleBand"), 48)
        ->addLabel(QStringLiteral("InOutLB"), QStringLiteral("المتواجدون"), 0, 0, 200);
    report.addBand(BandType::ColumnHeader, QStringLiteral("Heads"), 30)
        ->addLabel(QStringLiteral("Head"), QStringLiteral("الاسم"), 0, 0, 200);
    // The detail band repeats per row of the source; No prints the running row number and Name
    // asks for field EName, which CountedRows answers with its row text.
    Band *detail = report.addBand(BandType::Detail, QStringLiteral("Detail"), 40);
    detail->setRows(std::move(rows));
    detail->addLabel(QStringLiteral("No"), QString(), 600, 0, 50)->setRowNumber();
    detail->addLabel(QStringLiteral("Name"), QString(), 300, 0, 250)->setRowField(QStringLiteral("EName"));
    return report;
}

// The rows a page prints, by their numbers.
QStringList numbersOn(const Page &page)
{
    // Collects the text of every item named No, in the order the page lists its items.
    QStringList numbers;
    for (const Placed &p : page.items)
        if (p.name == QLatin1String("No"))
            numbers << p.text;
    return numbers;
}

} // namespace

// Each private slot is a test; a slot ending in _data fills the table that its namesake reads row
// by row with QFETCH.
class tst_Report : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rightToLeftLabelIsFlushRightWithinMargins_data();
    void rightToLeftLabelIsFlushRightWithinMargins();
    void paragraphDirectionOrdersNeutrals_data();
    void paragraphDirectionOrdersNeutrals();
    void bracketsMirrorAlsoInThePreview_data();
    void bracketsMirrorAlsoInThePreview();
    void previewUnderlinesUnderTheText();
    void autoSizeKeepsItsAnchor_data();
    void autoSizeKeepsItsAnchor();
    void textFitsItsBox_data();
    void textFitsItsBox();
    void fittedTextPaintsWithinItsBox_data();
    void fittedTextPaintsWithinItsBox();
    void autoSizeStopsAtItsMaxWidth();
    void marginsKeepTheContentPrintable_data();
    void marginsKeepTheContentPrintable();
    void detailBandBreaksPages_data();
    void detailBandBreaksPages();
    void datasetRowsPrintWithoutMovingTheRecord();
    void shapesImagesAndTicksPaint();
    void pdfKeepsArabicWordsSearchable();
    void printWithoutPrinterWritesPdfAndSaysWhere();
    void previewIsModalWithItsZoom();
    void pagesAreMadeAsTheWholeDocument();
    void previewPaintsOnlyThePagesInView();
    void previewPrintsEveryPage();
    void outputsKeepPagesOnlyWhileRecorded();
};

// Recording is on by default so lastOutput() keeps pages; slots that count rows read switch it off
// themselves.
void tst_Report::init() { setRecordOutputs(true); }

// Undoes whatever a slot may have set, so no responder, logged message, print folder, recording or
// kept output reaches the next slot.
void tst_Report::cleanup()
{
    tk::msg::setResponder({});
    tk::msg::setDialogResponder({});
    tk::msg::clearLog();
    setPrintToFolder(QString());
    setRecordOutputs(false);
    clearLastOutput();
}

void tst_Report::rightToLeftLabelIsFlushRightWithinMargins_data()
{
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<int>("rightMargin");
    // Margins are in tenths of a millimetre: 100 is 10 mm, about 37.8 units at 96 per inch, and
    // 400 about 151.2.
    QTest::newRow("10 mm each") << 100 << 100;
    QTest::newRow("wide left") << 400 << 100;
    QTest::newRow("wide right") << 100 << 300;
}

void tst_Report::rightToLeftLabelIsFlushRightWithinMargins()
{
    QFETCH(int, leftMargin);
    QFETCH(int, rightMargin);
    Report report(QStringLiteral("r"));
    report.setMargins(100, leftMargin, rightMargin, 100);
    Band *band = report.addBand(BandType::Title, QStringLiteral("Title"), 200);
    // The label is as wide as the band, so the check is about where the text sits inside a box
    // spanning the printable line.
    TextElement *label = band->addLabel(QStringLiteral("ToLB"), QStringLiteral("السيد/ مدير إدارة المرور"), 0, 20,
                                        report.bandWidth());
    label->setFont(printFont(14));

    const Document doc = layoutReport(report);
    const Placed *p = doc.find(QStringLiteral("ToLB"));
    QVERIFY(p);
    // The band's right edge: page width less the right margin in units.
    const double paperRight = report.pageWidth() - unitsFromTenthsMm(rightMargin);
    QCOMPARE(p->rect.left(), unitsFromTenthsMm(leftMargin));
    QCOMPARE(p->rect.right(), paperRight);
    QCOMPARE(p->direction, Qt::RightToLeft);
    // AlignAbsolute must come with AlignRight, so right means the physical right edge even in a
    // right-to-left paragraph, as Qt otherwise swaps left and right there.
    QCOMPARE(p->alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), Qt::AlignRight | Qt::AlignAbsolute);

    // The ink ends at the right margin, not at the left one.
    const auto ink = inkColumns(render(doc.pages.first(), doc), p->rect);
    // The ink must end between 4 pixels left of and 1 pixel right of the margin line; the message
    // shows the column that was found.
    QVERIFY2(ink.second <= paperRight + 1 && ink.second >= paperRight - 4, qPrintable(QString::number(ink.second)));
    // Ink starting more than 100 units in from the left shows the text was not also set against
    // the left margin.
    QVERIFY(ink.first > p->rect.left() + 100);
}

void tst_Report::paragraphDirectionOrdersNeutrals_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("digitOnTheRight");
    // "-1" reads "1-" in an Arabic list only when laid out left to right.
    QTest::newRow("left to right: -1") << Qt::LeftToRight << true;
    QTest::newRow("right to left: 1-") << Qt::RightToLeft << false;
}

void tst_Report::paragraphDirectionOrdersNeutrals()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, digitOnTheRight);
    Report report;
    TextElement *mark = report.addBand(BandType::Title, QStringLiteral("Title"), 200)
                            ->addAutoLabel(QStringLiteral("QRLabel17"), QStringLiteral("-1"), Anchor::Right, 600, 20);
    mark->setFont(printFont(40, true));
    mark->setDirection(direction);
    const Document doc = layoutReport(report);
    const QRectF rect = doc.find(QStringLiteral("QRLabel17"))->rect;
    // The column holding the most ink is the upright stroke of the 1, so which side of the rect's
    // centre it falls on shows where the digit went.
    const int stroke = tallestColumn(render(doc.pages.first(), doc), rect);
    QCOMPARE(stroke > rect.center().x(), digitOnTheRight);
}

void tst_Report::bracketsMirrorAlsoInThePreview_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("previewed");
    QTest::addColumn<bool>("shownAsClosing");
    // "(" in a right-to-left paragraph is drawn as ")", on paper and in the
    // preview, which zooms the page.
    QTest::newRow("left to right, painted") << Qt::LeftToRight << false << false;
    QTest::newRow("left to right, previewed") << Qt::LeftToRight << true << false;
    QTest::newRow("right to left, painted") << Qt::RightToLeft << false << true;
    QTest::newRow("right to left, previewed") << Qt::RightToLeft << true << true;
}

void tst_Report::bracketsMirrorAlsoInThePreview()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, previewed);
    QFETCH(bool, shownAsClosing);
    Report report;
    TextElement *bracket = report.addBand(BandType::Title, QStringLiteral("Title"), 200)
                               ->addAutoLabel(QStringLiteral("MNoLb"), QStringLiteral("("), Anchor::Right, 600, 20);
    bracket->setFont(printFont(48));
    bracket->setDirection(direction);
    const Document doc = layoutReport(report);
    // Widened by 10 units on each side, so ink a little outside the placed rect is still sampled.
    const QRectF rect = doc.find(QStringLiteral("MNoLb"))->rect.adjusted(-10, 0, 10, 0);
    // The same page either painted directly or through the zoomed preview path, so mirroring is
    // checked on both.
    const QImage image = previewed ? renderAsPreviewed(doc.pages.first(), doc) : render(doc.pages.first(), doc);
    QCOMPARE(bracketShowsAsClosing(image, rect), shownAsClosing);
}

void tst_Report::previewUnderlinesUnderTheText()
{
    Report report;
    TextElement *title = report.addBand(BandType::Title, QStringLiteral("Title"), 200)
                             ->addLabel(QStringLiteral("QRLabel3"), QStringLiteral("قسيمة إجازة"), 0, 20, 700);
    // Underline is switched on in the font itself before it is handed to the label.
    QFont font = printFont(20, true);
    font.setUnderline(true);
    title->setFont(font);
    title->setAlignment(HAlign::Center);
    const Document doc = layoutReport(report);
    const QRectF rect = doc.find(QStringLiteral("QRLabel3"))->rect;
    // With an underline the ink runs at least as wide as the text, so matching horizontal extents
    // of the two renders within 3 pixels shows the preview draws the line under the text and not
    // shifted.
    const auto painted = inkColumns(render(doc.pages.first(), doc), rect);
    const auto previewed = inkColumns(renderAsPreviewed(doc.pages.first(), doc), rect);
    QVERIFY2(qAbs(painted.first - previewed.first) <= 3 && qAbs(painted.second - previewed.second) <= 3,
             qPrintable(QStringLiteral("%1-%2 against %3-%4")
                            .arg(painted.first).arg(painted.second).arg(previewed.first).arg(previewed.second)));
}

void tst_Report::autoSizeKeepsItsAnchor_data()
{
    QTest::addColumn<bool>("anchorRight");
    QTest::newRow("anchored right grows to the left") << true;
    QTest::newRow("anchored left grows to the right") << false;
}

void tst_Report::autoSizeKeepsItsAnchor()
{
    QFETCH(bool, anchorRight);
    Report report;
    Band *band = report.addBand(BandType::Title, QStringLiteral("Title"), 100);
    TextElement *label = band->addAutoLabel(QStringLiteral("NameLB"), QStringLiteral("علي"),
                                            anchorRight ? Anchor::Right : Anchor::Left, 500, 10);
    // An auto label starts exactly as wide as its caption measured in its font.
    const double shortWidth = label->width();
    QCOMPARE(shortWidth, measureText(label->font(), QStringLiteral("علي")).width());
    // Only the anchored edge is pinned at 500; the other edge follows the width.
    QCOMPARE(anchorRight ? label->right() : label->left(), 500.0);

    // Measured before anything is painted, as fillers place by it.
    label->setCaption(QStringLiteral("علي محمد عبدالله الكرمداني"));
    // The width follows the caption at once: the long name is over three times as wide as the
    // short one.
    QVERIFY(label->width() > shortWidth * 3);
    QCOMPARE(anchorRight ? label->right() : label->left(), 500.0);

    // Moving it moves the kept edge with it.
    label->setLeft(100);
    QCOMPARE(label->left(), 100.0);
    // After setLeft the right edge is left plus the current width.
    QCOMPARE(label->right(), 100 + label->width());

    const Document doc = layoutReport(report);
    const Placed *p = doc.find(QStringLiteral("NameLB"));
    QVERIFY(p);
    // Layout adds the band's left edge, the left margin converted to units, to the element's own
    // left of 100.
    const double bandLeft = unitsFromTenthsMm(report.leftMargin());
    QCOMPARE(p->rect.left(), bandLeft + 100);
    QCOMPARE(p->rect.width(), label->width());
}

namespace {

// The trailing comment gives its length; it is long enough to overflow a 230-wide cell at 12 pt.
const QString kName75 = QStringLiteral(
    "عبدالرحمن محمد عبدالله سالم خميس راشد المنصوري الكعبي الظاهري النعيمي عبدال");   // 75 characters
const QString kFiveParts = QStringLiteral("عبدالرحمن محمد عبدالله سالم الكعبي");

// Joins `times` copies with single spaces: "a b" taken twice gives "a b a b".
QString repeated(const QString &words, int times)
{
    return QStringList(times, words).join(QLatin1Char(' '));
}

} // namespace

void tst_Report::textFitsItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("closer");
    QTest::addColumn<bool>("cut");
    // A letter's name cell: 230 x 34 at 12 pt.
    QTest::newRow("fits as it is") << QStringLiteral("سالم الكعبي") << 12.0 << QSizeF(230, 34) << false << false << 1 << false
                                   << false;
    QTest::newRow("five parts shrink") << kFiveParts << 12.0 << QSizeF(230, 34) << false << true << 1 << false << false;
    // Shrinking to the floor alone does not fit it, so it wraps to two lines at kMinPointSize with
    // a pitch below the normal line height.
    QTest::newRow("75 characters wrap at the floor, closer")
        << kName75 << 12.0 << QSizeF(230, 34) << false << true << 2 << true << false;
    // Three copies overflow even two close lines at the floor, so the text is cut.
    QTest::newRow("too long even so: cut") << repeated(kName75, 3) << 12.0 << QSizeF(230, 34) << false << true << 2
                                           << true << true;
    // The letter's reason: two lines of 13 pt, 640 wide.
    QTest::newRow("paragraph wraps as it is") << repeated(kFiveParts, 3) << 13.0 << QSizeF(640, 71.8125) << true << false
                                              << 2 << false << false;
    QTest::newRow("paragraph shrinks") << repeated(kFiveParts, 6) << 13.0 << QSizeF(640, 71.8125) << true << true << 2
                                       << false << false;
    QTest::newRow("paragraph cut, line height kept")
        << repeated(kFiveParts, 20) << 13.0 << QSizeF(640, 71.8125) << true << true << 3 << false << true;
}

// Shrunk down to the floor, then wrapped at the floor; its letters inside
// the box (a one-line box sets wrapped lines closer); cut with an ellipsis
// only when even that does not hold it.
void tst_Report::textFitsItsBox()
{
    QFETCH(QString, text);
    QFETCH(double, pointSize);
    QFETCH(QSizeF, box);
    QFETCH(bool, wordWrap);
    QFETCH(bool, shrunk);
    QFETCH(int, lines);
    QFETCH(bool, closer);
    QFETCH(bool, cut);
    // fitText gets the text, starting font, box and wrap flag, and returns the chosen font, lines,
    // line pitch, cut flag, width and ink extent.
    const FittedText fitted = fitText(text, printFont(pointSize), box, wordWrap);
    // Shrunk means only that the final size is below the requested one; it never goes under
    // kMinPointSize.
    QCOMPARE(fitted.font.pointSizeF() < pointSize, shrunk);
    QVERIFY(fitted.font.pointSizeF() >= kMinPointSize);
    if (closer || cut)
        QCOMPARE(fitted.font.pointSizeF(), kMinPointSize);
    QCOMPARE(fitted.lines.size(), lines);
    // Lines are set closer exactly when the row expects it, judged against the normal height of
    // the fitted font.
    QCOMPARE(fitted.linePitch < lineHeight(fitted.font), closer);
    QCOMPARE(fitted.cut, cut);
    QVERIFY(fitted.width <= box.width());
    // The ink must lie within the box height, with 0.01 of slack for rounding.
    QVERIFY(fitted.inkTop >= 0 && fitted.inkTop + fitted.inkHeight <= box.height() + 0.01);
    const QString printed = fitted.lines.join(QLatin1Char(' '));
    if (cut) {
        // U+2026 is the horizontal ellipsis that marks cut text.
        QVERIFY(printed.endsWith(QChar(0x2026)));
        // Without the ellipsis and surrounding blanks the printed text is a prefix of the input,
        // so cutting drops only a tail.
        QVERIFY(text.startsWith(printed.chopped(1).trimmed()));
    } else {
        // Joined with single spaces the lines give back the text, so wrapping broke only at spaces
        // and lost nothing.
        QCOMPARE(printed, text);
    }
}

void tst_Report::fittedTextPaintsWithinItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("previewed");
    QTest::newRow("shrunk, painted") << kFiveParts << false;
    QTest::newRow("wrapped closer, painted") << kName75 << false;
    QTest::newRow("wrapped closer, previewed") << kName75 << true;
}

// The painter draws the lines the layouter fitted, where it placed them:
// the ink stays in the cell.
void tst_Report::fittedTextPaintsWithinItsBox()
{
    QFETCH(QString, text);
    QFETCH(bool, previewed);
    Report report;
    TextElement *cell = report.addBand(BandType::Title, QStringLiteral("Title"), 200)
                            ->addLabel(QStringLiteral("NameLB"), text, 200, 50, 230, 34);
    cell->setAlignment(HAlign::Center);
    const Document doc = layoutReport(report);
    const Placed *p = doc.find(QStringLiteral("NameLB"));
    // textRect() is where the fitted text is placed; it must lie inside the cell.
    QVERIFY(p->rect.contains(p->textRect()));
    const QImage image = previewed ? renderAsPreviewed(doc.pages.first(), doc) : render(doc.pages.first(), doc);
    // Scans 60 units either side and 40 above and below, so ink spilling out of the cell would
    // show up.
    const QRectF around = p->rect.adjusted(-60, -40, 60, 40);
    const auto columns = inkColumns(image, around);
    // Allows one pixel beyond each side of the cell.
    QVERIFY2(columns.first >= p->rect.left() - 1 && columns.second <= p->rect.right() + 1,
             qPrintable(QStringLiteral("%1-%2").arg(columns.first).arg(columns.second)));
    // The same kind of scan for rows over the widened region; it is not clamped, as the cell sits
    // well inside the page.
    int top = image.height(), bottom = -1;
    for (int y = int(around.top()); y < int(around.bottom()); ++y)
        for (int x = int(around.left()); x < int(around.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    QVERIFY2(top >= p->rect.top() - 1 && bottom <= p->rect.bottom() + 1,
             qPrintable(QStringLiteral("%1-%2 in %3-%4").arg(top).arg(bottom).arg(p->rect.top()).arg(p->rect.bottom())));
}

void tst_Report::autoSizeStopsAtItsMaxWidth()
{
    Report report;
    TextElement *name = report.addBand(BandType::Title, QStringLiteral("Title"), 200)
                            ->addAutoLabel(QStringLiteral("SignLb2"), kName75, Anchor::Right, 600, 10);
    name->setFont(printFont(13, true));
    QVERIFY(name->width() > 400);
    // Capping at 300 keeps the right edge at 600, so the label gives up width on its left.
    name->setMaxWidth(300);
    QCOMPARE(name->width(), 300.0);
    QCOMPARE(name->right(), 600.0);
    name->setCaption(QStringLiteral("علي"));
    // A caption shorter than the cap still takes its own measured width.
    QCOMPARE(name->width(), measureText(name->font(), QStringLiteral("علي")).width());
    name->setCaption(kName75);
    const Document doc = layoutReport(report);
    const Placed *p = doc.find(QStringLiteral("SignLb2"));
    // At layout the cell stays 300 wide and the full name fits inside it uncut: the fitted lines
    // joined give back the caption.
    QCOMPARE(p->rect.width(), 300.0);
    QVERIFY(p->rect.contains(p->textRect()));
    QCOMPARE(p->fitted().lines.join(QLatin1Char(' ')), kName75);
}

void tst_Report::marginsKeepTheContentPrintable_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("keptTop");
    QTest::addColumn<int>("keptLeft");
    // Content from 16 to 700 across and from 30 to 830 down: the paper
    // (793.7 x 1122.5) keeps 16 units at each edge, so the left margin
    // stays within 0 and 77.7 units (205 tenths of a millimetre), the top
    // one within -14 and 276.5 (-37 and 731).
    QTest::newRow("inside") << 150 << 100 << 150 << 100;
    // Left 300 tenths is 113.4 units, which would end the content at 813.4, beyond 777.7, so it is
    // held at 205.
    QTest::newRow("too far right") << 300 << 300 << 300 << 205;
    // Top 1000 tenths is about 378 units, which would put the rule's bottom at 1208, beyond
    // 1106.5, so it is held at 731.
    QTest::newRow("too far down") << 1000 << 0 << 731 << 0;
    // A negative left is raised to 0, while the top may go to -37 because the content begins 30
    // units down.
    QTest::newRow("negative") << -100 << -100 << -37 << 0;
}

void tst_Report::marginsKeepTheContentPrintable()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, keptTop);
    QFETCH(int, keptLeft);
    Report report;
    Band *band = report.addBand(BandType::Title, QStringLiteral("Title"), 1000);
    // The label runs 16 to 700 across and 30 to 70 down; the one-unit rule below ends at 830, the
    // content's lowest point.
    band->addLabel(QStringLiteral("Wide"), QStringLiteral("السيد/ مدير إدارة المرور"), 16, 30, 684, 40);
    band->addShape(QStringLiteral("Rule"), ShapeElement::Shape::HorLine, 100, 829, 300, 1);
    // Adjusts the requested top and left margins so that everything in the band stays on the
    // printable area.
    report.setMarginsWithinPrintableArea(top, left);
    QCOMPARE(report.topMargin(), keptTop);
    QCOMPARE(report.leftMargin(), keptLeft);
    const Document doc = layoutReport(report);
    // Widened by 0.01 so rects lying exactly on the edge still count as inside despite
    // floating-point error.
    const QRectF area = report.printableArea().adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const Placed &p : doc.pages.first().items)
        QVERIFY2(area.contains(p.rect), qPrintable(p.name));
}

void tst_Report::detailBandBreaksPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("titleHeight");
    QTest::addColumn<int>("pages");
    // Page 1122.5 high, margins 37.8, footer 40: bands end by 1044.7. The
    // first page holds header 50 + title + column header 30, later pages
    // header + column header (117.8 from the top); rows are 40 high, the
    // summary 30.
    QTest::newRow("no rows: headings only") << 0 << 100.0 << 1;
    QTest::newRow("rows and summary fit") << 19 << 100.0 << 1;     // 217.8 + 760 + 30 <= 1044.7
    QTest::newRow("summary to the next page") << 20 << 100.0 << 2; // 217.8 + 800 + 30 > 1044.7
    QTest::newRow("rows over three pages") << 50 << 100.0 << 3;    // 20 + 23 + 7
    // A 1500-unit title is taller than a page; it stays alone on page one and the three rows and
    // summary follow on page two.
    QTest::newRow("title taller than a page, the rest follows") << 3 << 1500.0 << 2;
}

void tst_Report::detailBandBreaksPages()
{
    QFETCH(int, rows);
    QFETCH(double, titleHeight);
    QFETCH(int, pages);

    Report report(QStringLiteral("list"));
    Band *header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeader"), 50);
    header->addLabel(QStringLiteral("GNameLB"), QStringLiteral("الكل"), 0, 0, report.bandWidth());
    report.addBand(BandType::Title, QStringLiteral("TitleBand"), titleHeight)
        ->addLabel(QStringLiteral("InOutLB"), QStringLiteral("المتواجدون"), 0, 0, 200);
    report.addBand(BandType::ColumnHeader, QStringLiteral("Heads"), 30)
        ->addLabel(QStringLiteral("Head"), QStringLiteral("الاسم"), 0, 0, 200);
    // Row i holds ID 100 + i, so the n-th printed row, counting from 1, carries ID 99 + n.
    QVector<QVariantList> data;
    for (int i = 0; i < rows; ++i)
        data.append({100 + i, QStringLiteral("موظف %1").arg(i)});
    Band *detail = report.addBand(BandType::Detail, QStringLiteral("Detail"), 40);
    detail->setRows(std::make_shared<TableRows>(QStringList{QStringLiteral("ID"), QStringLiteral("EName")}, data));
    detail->addLabel(QStringLiteral("No"), QString(), 600, 0, 50)->setRowNumber();
    detail->addLabel(QStringLiteral("lb2"), QString(), 400, 0, 100)->setRowField(QStringLiteral("ID"));
    report.addBand(BandType::Summary, QStringLiteral("Summary"), 30)
        ->addLabel(QStringLiteral("Total"), QStringLiteral("نهاية"), 0, 0, 100);
    report.addBand(BandType::PageFooter, QStringLiteral("Footer"), 40)
        ->addLabel(QStringLiteral("DateLB"), QStringLiteral("التاريخ"), 0, 0, 200);

    const Document doc = layoutReport(report);
    QCOMPARE(doc.pages.size(), pages);

    // The bottom of the band area: page height less the bottom margin; the 40-unit footer sits
    // right above it.
    const double bottom = report.pageHeight() - unitsFromTenthsMm(report.bottomMargin());
    // printed counts across pages, so row numbers must continue from page to page rather than
    // restart.
    int printed = 0;
    for (int i = 0; i < doc.pages.size(); ++i) {
        const Page &page = doc.pages.at(i);
        QVERIFY2(page.find(QStringLiteral("GNameLB")), "page header on every page");
        QVERIFY2(page.find(QStringLiteral("Head")), "column headings on every page");
        // The title appears only on the first page and the summary only on the last.
        QCOMPARE(bool(page.find(QStringLiteral("InOutLB"))), i == 0);
        QCOMPARE(bool(page.find(QStringLiteral("Total"))), i == pages - 1);
        // Each page's footer is placed at the bottom of the band area, 40 units above its edge.
        QCOMPARE(page.find(QStringLiteral("DateLB"))->rect.top(), bottom - 40);
        for (const Placed &p : page.items) {
            if (p.name == QLatin1String("No")) {
                QCOMPARE(p.text, QString::number(++printed));
                // A row's bottom, its top plus 40, must not pass the footer's top, with 0.001 of
                // slack.
                QVERIFY2(p.rect.top() + 40 <= bottom - 40 + 0.001, "rows stay above the footer");
            }
            // lb2 shows the ID of the row just numbered: the printed-th row has ID 100 + printed -
            // 1.
            if (p.name == QLatin1String("lb2"))
                QCOMPARE(p.text, QString::number(100 + printed - 1));
        }
    }
    QCOMPARE(printed, rows);
}

void tst_Report::datasetRowsPrintWithoutMovingTheRecord()
{
    {
        // An in-memory SQLite database registered under the connection name rep, which the dataset
        // selects below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rep"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("create table leave (ID integer, IsBack smallint, VFrom date)")));
        QVERIFY(q.exec(QStringLiteral("insert into leave values (7, 1, '2010-01-12'), (8, 0, '2010-02-01'), "
                                      "(9, 1, '2010-03-05')")));

        // VFrom is listed as a date field, so its display format below applies to it.
        tk::Dataset::setDateFieldNames({QStringLiteral("VFrom")});
        tk::Dataset rows;
        rows.setConnectionName(QStringLiteral("rep"));
        rows.setSql(QStringLiteral("select ID, IsBack, VFrom from leave order by ID"));
        QVERIFY(rows.open());
        // A value of 1 shows the part before the semicolon and 0 the part after, as the expected
        // list traces: IDs 7 and 9 take the first part, ID 8 the second.
        rows.setDisplayFormat(QStringLiteral("IsBack"), QStringLiteral("نعم;لا"));
        rows.setDisplayFormat(QStringLiteral("VFrom"), QStringLiteral("yyyy/mm/dd"));
        // The current record becomes the second row, ID 8, whose VFrom the title label prints.
        rows.moveTo(1);

        Report report;
        report.addBand(BandType::Title, QStringLiteral("Title"), 40)
            ->addLabel(QStringLiteral("Current"), QString(), 0, 0, 150)
            ->setDataField(&rows, QStringLiteral("VFrom"));
        Band *detail = report.addBand(BandType::Detail, QStringLiteral("Detail"), 30);
        // The detail band repeats for every row of the dataset, not only the current one.
        detail->setDataset(&rows);
        detail->addLabel(QStringLiteral("From"), QString(), 0, 0, 150)->setDataField(&rows, QStringLiteral("VFrom"));
        detail->addLabel(QStringLiteral("Back"), QString(), 200, 0, 100)->setRowField(QStringLiteral("IsBack"));

        const Document doc = layoutReport(report);
        // Laying out every row leaves the dataset on the record it was on.
        QCOMPARE(rows.recNo(), 1);
        QCOMPARE(doc.find(QStringLiteral("Current"))->text, QStringLiteral("2010/02/01"));
        QStringList from, back;
        for (const Placed &p : doc.pages.first().items) {
            if (p.name == QLatin1String("From"))
                from << p.text;
            if (p.name == QLatin1String("Back"))
                back << p.text;
        }
        QCOMPARE(from, (QStringList{QStringLiteral("2010/01/12"), QStringLiteral("2010/02/01"),
                                    QStringLiteral("2010/03/05")}));
        QCOMPARE(back, (QStringList{QStringLiteral("نعم"), QStringLiteral("لا"), QStringLiteral("نعم")}));

        // A closed dataset prints empty fields and no rows.
        rows.close();
        const Document closed = layoutReport(report);
        QCOMPARE(closed.find(QStringLiteral("Current"))->text, QString());
        // With the dataset closed the detail band places no rows at all.
        QVERIFY(!closed.find(QStringLiteral("From")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rep"));
}

void tst_Report::shapesImagesAndTicksPaint()
{
    Report report;
    // Zero margins make layout units the same as pixels from the page's top-left corner.
    report.setMargins(0, 0, 0, 0);
    Band *band = report.addBand(BandType::Title, QStringLiteral("Title"), 300);
    // A frame of width 2 on the top side only, so the band's left edge at x 0 stays white.
    band->setFrame(TopSide, 2);
    band->addShape(QStringLiteral("Frame"), ShapeElement::Shape::Rectangle, 10, 10, 100, 50, 3);
    QImage emblem(20, 20, QImage::Format_RGB32);
    emblem.fill(Qt::red);
    band->addImage(QStringLiteral("Emblem"), emblem, 200, 10, 60, 40);   // kept square: 40 x 40 in the middle
    // Two 40-unit ticks at x 300 and 360; only the first is checked.
    band->addTick(QStringLiteral("L13"), 300, 10, 40)->setChecked(true);
    band->addTick(QStringLiteral("L14"), 360, 10, 40);
    TextElement *cell = band->addLabel(QStringLiteral("Cell"), QString(), 10, 100, 100, 30);
    cell->setFrame(AllSides, 2);

    const Document doc = layoutReport(report);
    // A checked tick carries U+2713, the check mark, as its text; an unchecked one carries none.
    QCOMPARE(doc.find(QStringLiteral("L13"))->text, QStringLiteral("\u2713"));
    QVERIFY(doc.find(QStringLiteral("L14"))->text.isEmpty());
    const QImage page = render(doc.pages.first(), doc);
    auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    QVERIFY(dark(5, 0));                                   // band frame, top side only
    QVERIFY(!dark(0, 150));
    QVERIFY(dark(60, 10) && dark(10, 35) && !dark(60, 35)); // rectangle outline, not filled
    // The 60 x 40 slot holds a 40 x 40 image centred across, x 210 to 250, so 230 is red and 205
    // is white.
    QCOMPARE(page.pixelColor(230, 30), QColor(Qt::red));
    QCOMPARE(page.pixelColor(205, 30), QColor(Qt::white));
    QVERIFY(dark(10, 115) && dark(110, 115) && !dark(60, 115)); // framed empty cell
    // Counts dark pixels in r, both edges included.
    auto ink = [&dark](const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += dark(x, y) ? 1 : 0;
        return n;
    };
    QVERIFY(ink(QRect(300, 10, 40, 40)) > 40);             // the ticked box shows its mark
    // An unchecked tick paints no ink at all in its box, not even an outline.
    QCOMPARE(ink(QRect(360, 10, 40, 40)), 0);
}

void tst_Report::pdfKeepsArabicWordsSearchable()
{
    // Arabic text mixed with digits, slashes, a colon and brackets, the neutrals that bidi layout
    // moves around.
    const QString texts[] = {
        QStringLiteral("التاريخ: 12/محرم/1431 هـ"),
        QStringLiteral("الموافق: 2009/12/29 م"),
        QStringLiteral("باشر المذكور أدناه على رأس عمله لدينا بقسم المرور، وذلك بعد انتهاء الإجازة"),
        QStringLiteral("( 1234 )"),
    };
    Report report(QStringLiteral("pdf"));
    Band *band = report.addBand(BandType::Title, QStringLiteral("Title"), 400);
    double top = 10;
    int n = 0;
    for (const QString &t : texts) {
        // Labels L1 to L4, each anchored 10 units inside the band's right edge and 50 below the
        // one before.
        band->addAutoLabel(QStringLiteral("L%1").arg(++n), t, Anchor::Right, report.bandWidth() - 10, top);
        top += 50;
    }
    // The memo box starts below the last label, at 210.
    TextElement *memo = band->addLabel(QStringLiteral("Memo"), QString(), 100, top, 300, 120);
    memo->setLines({QStringLiteral("دولة الإمارات"), QStringLiteral("إدارة التأهيل و التدريب")});
    // A frame and a checked tick are added so the page also carries drawing that is not text.
    band->addShape(QStringLiteral("Frame"), ShapeElement::Shape::Rectangle, 0, 0, 300, 40, 2);
    band->addTick(QStringLiteral("Tick"), 10, 300, 20)->setChecked(true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.pdf"));
    // writePdf must succeed and be recorded as a PDF file output.
    QVERIFY(writePdf(report, path));
    QCOMPARE(lastOutput().kind, OutputKind::PdfFile);
    const QStringList words = pdftext::wordsOfPdf(path);
    // Empty means pdftotext was missing or failed, reported on its own rather than as missing
    // words.
    QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
    // Every word of each text must appear somewhere in the PDF; the message lists what is missing
    // and everything that was read.
    for (const QString &t : texts)
        QVERIFY2(pdftext::missingWords(words, t).isEmpty(),
                 qPrintable(t + QStringLiteral(" | missing: ") + pdftext::missingWords(words, t).join(' ')
                            + QStringLiteral(" | read: ") + words.join(' ')));
    // The memo's second line must be searchable too.
    QVERIFY(pdftext::missingWords(words, QStringLiteral("إدارة التأهيل و التدريب")).isEmpty());
}

void tst_Report::printWithoutPrinterWritesPdfAndSaysWhere()
{
    QTemporaryDir dir;
    // With a print folder set, print() writes a PDF there instead of using a printer.
    setPrintToFolder(dir.path());
    // Every message is answered with true.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    Report report(QStringLiteral("مباشرة"));
    report.addBand(BandType::Title, QStringLiteral("Title"), 100)
        ->addLabel(QStringLiteral("A"), QStringLiteral("مباشرة عمل"), 0, 0, 200);

    QVERIFY(print(report));
    QCOMPARE(lastOutput().kind, OutputKind::PdfFile);
    const QString path = lastOutput().path;
    QVERIFY(path.startsWith(dir.path()));
    QVERIFY(QFileInfo(path).size() > 0);
    // Printing leaves exactly one message in the log.
    QCOMPARE(tk::msg::log().size(), 1);
    // It is informational; the next check finds the native path wrapped in U+2066 and U+2069, the
    // left-to-right isolate and the mark that closes it.
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Info);
    // The path reads left to right inside the Arabic message.
    QVERIFY(tk::msg::lastText().endsWith(QChar(0x2066) + QDir::toNativeSeparators(path) + QChar(0x2069)));

    // A second print in the same second gets a file of its own.
    QVERIFY(print(report));
    // The second print gets a different path and the first file is still there.
    QVERIFY(lastOutput().path != path);
    QVERIFY(QFileInfo::exists(path));
}

void tst_Report::previewIsModalWithItsZoom()
{
    QTemporaryDir dir;
    setPrintToFolder(dir.path());
    Report report(QStringLiteral("تغيب"));
    // 80 is a percentage; the preview is expected to open at a factor of 0.8.
    report.setPreviewZoom(80);
    report.addBand(BandType::Title, QStringLiteral("Title"), 100)
        ->addLabel(QStringLiteral("A"), QStringLiteral("التغيب"), 0, 0, 200);

    QString title, zoomShown, pageCount;
    int pages = -1;
    double zoom = 0;
    bool modal = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QStringList buttons;
    // The responder receives each dialog that preview() opens and returns its result code;
    // returning Rejected lets preview() return without a user.
    tk::msg::setDialogResponder([&](QDialog *dialog) {
        title = dialog->windowTitle();
        modal = dialog->isModal();
        direction = dialog->layoutDirection();
        // qobject_cast yields null for any other dialog, which then records only title, modality
        // and direction.
        if (auto *preview = qobject_cast<PreviewDialog *>(dialog)) {
            zoom = preview->zoomFactor();
            pages = preview->pageCount();
            zoomShown = preview->findChild<QComboBox *>(QStringLiteral("ZoomCB"))->currentText();
            pageCount = preview->findChild<QLabel *>(QStringLiteral("PageCountLB"))->text();
            // Buttons are found by object name and their captions collected in this order.
            for (const char *name : {"PrintBtn", "CloseBtn", "FirstPageBtn", "PriorPageBtn", "NextPageBtn",
                                     "LastPageBtn", "ZoomOutBtn", "ZoomInBtn"})
                buttons << preview->findChild<QPushButton *>(QString::fromLatin1(name))->text();
        }
        return int(QDialog::Rejected);
    });
    preview(report);
    QCOMPARE(title, QStringLiteral("تغيب"));
    QVERIFY(modal);
    QCOMPARE(direction, Qt::RightToLeft);
    QCOMPARE(pages, 1);
    // The 80 percent zoom becomes 0.8 and shows as 80% in the zoom box.
    QCOMPARE(zoom, 0.8);
    QCOMPARE(zoomShown, QStringLiteral("80%"));
    QCOMPARE(pageCount, QStringLiteral("من 1"));
    QCOMPARE(buttons, (QStringList{"طباعة", "إغلاق", "الأولى", "السابقة", "التالية", "الأخيرة", "تصغير", "تكبير"}));
    // Even without printing, the preview is recorded as the last output.
    QCOMPARE(lastOutput().kind, OutputKind::Preview);
    // Nothing was printed.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void tst_Report::pagesAreMadeAsTheWholeDocument()
{
    auto rows = std::make_shared<CountedRows>(100);
    const Report report = longList(rows);
    // Pagination alone must not read any row; it works from row counts and band heights.
    const Pagination pagination = paginate(report);
    QCOMPARE(pagination.pageCount(), 5);               // 22 + 24 + 24 + 24 + 6
    QVERIFY2(rows->read.isEmpty(), "paginating reads no row");
    // A page made alone is the page of the whole document.
    const Page fourth = makePage(report, pagination, 3);
    // Exactly 24 rows are read, the fourth page's own and no others.
    QCOMPARE(rows->read.size(), 24);
    const Document whole = layoutReport(report);
    QCOMPARE(whole.pages.size(), 5);
    QCOMPARE(numbersOn(fourth), numbersOn(whole.pages.at(3)));
    QCOMPARE(numbersOn(fourth).first(), QStringLiteral("71"));
    // Item count, names and rects must match the whole document's fourth page one for one.
    QCOMPARE(fourth.items.size(), whole.pages.at(3).items.size());
    for (int i = 0; i < fourth.items.size(); ++i) {
        QCOMPARE(fourth.items.at(i).name, whole.pages.at(3).items.at(i).name);
        QCOMPARE(fourth.items.at(i).rect, whole.pages.at(3).items.at(i).rect);
    }
    // Index 5 lies past the last page, 0 to 4, and gives a page with no items.
    QVERIFY(makePage(report, pagination, 5).items.isEmpty());
}

// The preview shows the first page having made only the pages in view,
// and moves to the last without making those between.
void tst_Report::previewPaintsOnlyThePagesInView()
{
    // Recording is switched off because recorded outputs read every page, which would put all 2000
    // rows into rows->read.
    setRecordOutputs(false);
    auto rows = std::make_shared<CountedRows>(2000);  // 22 + 82 x 24 + 10: 84 pages
    const Report report = longList(rows);
    int pages = 0;
    QSet<int> first, last;
    QImage lastShown;
    QString pageShown;
    QStringList buttons;                           // first, prior, next, last enabled
    tk::msg::setDialogResponder([&](QDialog *dialog) {
        auto *preview = qobject_cast<PreviewDialog *>(dialog);
        // The dialog must be shown on screen before its painting can be checked.
        if (!preview || !QTest::qWaitForWindowExposed(preview))
            return int(QDialog::Rejected);
        // One character per navigation button, 1 when enabled: first, prior, next, last.
        const auto enabled = [preview] {
            QString out;
            for (const char *name : {"FirstPageBtn", "PriorPageBtn", "NextPageBtn", "LastPageBtn"})
                out += preview->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled() ? '1' : '0';
            return out;
        };
        pages = preview->pageCount();
        // Grabbing forces the first view to paint; the rows read up to here are kept and then
        // cleared before jumping.
        preview->grab();
        first = rows->read;
        rows->read.clear();
        buttons << enabled();
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("LastPageBtn")), Qt::LeftButton);
        // The pages view is grabbed again after the jump to the last page.
        lastShown = preview->findChild<QWidget *>(QStringLiteral("PagesView"))->grab().toImage();
        last = rows->read;
        pageShown = preview->findChild<QSpinBox *>(QStringLiteral("PageEd"))->text();
        buttons << enabled();
        return int(QDialog::Rejected);
    });
    preview(report);
    QCOMPARE(pages, 84);
    // Row 0 was read for the first view, and at most three pages' worth of rows, 72.
    QVERIFY2(first.contains(0) && first.size() <= 3 * 24, qPrintable(QString::number(first.size())));
    // 1999 is the index of the last row, which only the last page prints.
    QVERIFY2(last.contains(1999) && last.size() <= 3 * 24, qPrintable(QString::number(last.size())));
    QCOMPARE(pageShown, QStringLiteral("84"));
    // On the first page first and prior are disabled, on the last page next and last.
    QCOMPARE(buttons, (QStringList{"0011", "1100"}));
    // Only pixels with gray below 64 count here; more than 100 of them show the page's rows were
    // drawn.
    int ink = 0;
    for (int y = 0; y < lastShown.height(); ++y)
        for (int x = 0; x < lastShown.width(); ++x)
            ink += qGray(lastShown.pixel(x, y)) < 64 ? 1 : 0;
    QVERIFY2(ink > 100, "the last page shows its rows");
    // Nothing is kept without recording, even after a preview.
    QVERIFY(lastOutput().document.pages.isEmpty());
}

// Printing from the preview sends every page, one after the other, and
// closes it.
void tst_Report::previewPrintsEveryPage()
{
    QTemporaryDir dir;
    setPrintToFolder(dir.path());
    // Recording off as in the preview test above; the check below expects no kept pages.
    setRecordOutputs(false);
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    const Report report = longList(std::make_shared<CountedRows>(60));   // 22 + 24 + 14
    bool closed = false;
    tk::msg::setDialogResponder([&](QDialog *dialog) {
        if (qobject_cast<PreviewDialog *>(dialog)) {
            // Clicking Print is expected to hide the dialog with an Accepted result.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("PrintBtn")), Qt::LeftButton);
            closed = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        }
        return int(QDialog::Rejected);
    });
    preview(report);
    QVERIFY(closed);
    QCOMPARE(lastOutput().kind, OutputKind::PdfFile);
    const QStringList pages = pdftext::pagesOfPdf(lastOutput().path);
    // 60 rows give 22 + 24 + 14, three pages in the written PDF.
    QCOMPARE(pages.size(), 3);
    // Each expected text is split into words that are looked for anywhere on its page, so page two
    // must hold 23 and 46, its first and last row numbers.
    QVERIFY(pdftext::missingWords(pdftext::words(pages.at(0)), QStringLiteral("صف 22")).isEmpty());
    QVERIFY(pdftext::missingWords(pdftext::words(pages.at(1)), QStringLiteral("صف 23 صف 46")).isEmpty());
    QVERIFY(pdftext::missingWords(pdftext::words(pages.at(2)), QStringLiteral("صف 47 صف 60")).isEmpty());
    // Without recording the output keeps no pages even after printing.
    QVERIFY(lastOutput().document.pages.isEmpty());
}

// A session keeps no pages of what it showed or printed; tests that record
// outputs read every page.
void tst_Report::outputsKeepPagesOnlyWhileRecorded()
{
    QTemporaryDir dir;
    setPrintToFolder(dir.path());
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    tk::msg::setDialogResponder([](QDialog *) { return int(QDialog::Rejected); });
    const Report report = longList(std::make_shared<CountedRows>(30));
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    // Runs the same three outputs once without recording and once with it.
    for (const bool recording : {false, true}) {
        setRecordOutputs(recording);
        // 30 rows give 22 + 8, so two pages when recorded and none otherwise.
        const int pages = recording ? 2 : 0;
        preview(report);
        QCOMPARE(lastOutput().kind, OutputKind::Preview);
        QCOMPARE(lastOutput().document.pages.size(), pages);
        QVERIFY(print(report));
        QCOMPARE(lastOutput().kind, OutputKind::PdfFile);
        QCOMPARE(lastOutput().document.pages.size(), pages);
        QVERIFY(writePdf(report, path));
        QCOMPARE(lastOutput().path, path);
        QCOMPARE(lastOutput().document.pages.size(), pages);
        // When recording, the kept second page starts at row 23.
        if (recording)
            QCOMPARE(numbersOn(lastOutput().document.pages.at(1)).first(), QStringLiteral("23"));
    }
    // Turning recording off drops what was kept.
    setRecordOutputs(false);
    // Switching recording off also empties the pages of the last output.
    QVERIFY(lastOutput().document.pages.isEmpty());
}

// QTEST_MAIN provides main() and runs every slot; because the class is declared in this .cpp, the
// moc output is included below it.
QTEST_MAIN(tst_Report)
#include "tst_report.moc"
