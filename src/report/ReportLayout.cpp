/*
 * Builds reports from bands and elements and measures text for them. Fonts are measured on an
 * image set to a fixed dpi and converted to layout units, and fitText shrinks, wraps, tightens and
 * at last cuts a text until it fits a box. Row sources give cell texts from an open tk::Dataset or
 * from an in-memory table. Text, shape, image and tick elements are owned by bands, and bands by
 * the report. A text element takes its text from a caption, a row number, a row field or a dataset
 * field, and an auto-sized one keeps one anchored edge while its width follows its text.
 */
#include "report/ReportLayout.h"

#include "toolkit/Dataset.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <cmath>

namespace rep {

namespace {

// Texts are measured on a device of kMeasureDpi, where a font's size in
// whole pixels is as near its point size as the painter draws it (at 96 dpi
// 13 points would measure as 17 pixels, 2 % narrower than printed);
// `scale` brings its pixels to layout units.
const QPaintDevice *measureDevice()
{
    // Made once on first use: a 1×1 image whose dots per metre are set from kMeasureDpi, so font
    // metrics come out at that resolution.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// Multiplying the measure device's pixels by this gives layout units.
constexpr double kMeasureScale = kUnitsPerInch / kMeasureDpi;

// A font's metrics in layout units.
class Metrics {
public:
    explicit Metrics(const QFont &font) : m_fm(font, measureDevice()) {}
    double advance(const QString &text) const { return m_fm.horizontalAdvance(text) * kMeasureScale; }
    double height() const { return m_fm.height() * kMeasureScale; }
    double ascent() const { return m_fm.ascent() * kMeasureScale; }
    QRectF tightBoundingRect(const QString &text) const
    {
        const QRectF r = m_fm.tightBoundingRect(text);
        return QRectF(r.topLeft() * kMeasureScale, r.size() * kMeasureScale);
    }

private:
    QFontMetricsF m_fm;
};

} // namespace

// 254 tenths of a millimetre make an inch: 2100 tenths (210 mm) is 2100/254 ≈ 8.27 inches of
// layout units.
double unitsFromTenthsMm(double tenthsMm) { return tenthsMm / 254.0 * kUnitsPerInch; }

QFont printFont(double pointSize, bool bold)
{
    QFont font(QStringLiteral("Noto Sans Arabic"));
    // Fallback families in order, for machines without the first.
    font.setFamilies({QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // No hinting, so glyph widths are not snapped to a device's pixels and the measured widths
    // scale with the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QSizeF measureText(const QFont &font, const QString &text)
{
    const Metrics fm(font);
    // Split on line feeds only. The width is the widest line and the height is the line height
    // times the line count; an empty text counts as one line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString &line : lines)
        width = qMax(width, fm.advance(line));
    return QSizeF(width, fm.height() * lines.size());
}

double lineHeight(const QFont &font) { return Metrics(font).height(); }

namespace {

QFont sized(const QFont &font, double pointSize)
{
    QFont f(font);
    f.setPointSizeF(pointSize);
    return f;
}

// The text broken into lines no wider than `width`, at word boundaries where
// it can be (a word longer than a line anywhere); its own line feeds kept.
QStringList wrapLines(const QFont &font, const QString &text, double width)
{
    QStringList out;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // Each paragraph is laid out on the measure device, so the line width is given in that
        // device's pixels, hence the division by kMeasureScale.
        QTextLayout layout(paragraph, font, measureDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        const int before = out.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width / kMeasureScale);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces are dropped, so a line's measured width leaves out the space it
            // broke at.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            out << piece;
        }
        layout.endLayout();
        // An empty paragraph still gives one empty line, so blank lines are kept.
        if (out.size() == before)
            out << QString();
    }
    return out;
}

// The longest start of `text` that leaves room for an ellipsis within
// `width`, cut after a whole word where one fits, and the ellipsis.
QString elided(const Metrics &fm, const QString &text, double width)
{
    const QString mark(QChar(0x2026));
    int low = 0, high = int(text.size());
    // Binary search on the number of characters kept. low always fits, since 0 keeps only the
    // ellipsis, and high falls to the largest count that fits. The +1 in the midpoint ends the
    // loop when high is low + 1.
    while (low < high) {
        const int n = (low + high + 1) / 2;
        if (fm.advance(text.left(n).trimmed() + mark) <= width)
            low = n;
        else
            high = n - 1;
    }
    QString head = text.left(low);
    const qsizetype space = head.lastIndexOf(QLatin1Char(' '));
    // A cut inside a word with an earlier space drops the partial word. A cut at a space or at the
    // text's end keeps all, and a space at index 0 is not used.
    if (low < text.size() && !text.at(low).isSpace() && space > 0)
        head.truncate(space);
    return head.trimmed() + mark;
}

// How far letters reach above and below the baseline, with the marks
// that reach farthest (hamza over and under alef, madda, descenders).
struct Reach {
    double above = 0, below = 0;
};

Reach letterReach(const QFont &font)
{
    // Measured once per face at a large size (tight bounds are whole
    // pixels) and scaled.
    constexpr double kProbeSize = 200;
    // Keyed by the font's key at the probe size, so fonts that differ only in size share one
    // entry; the static cache serves every call.
    static QHash<QString, Reach> known;
    QFont probe(font);
    probe.setPointSizeF(kProbeSize);
    const QString key = probe.key();
    auto found = known.constFind(key);
    if (found == known.constEnd()) {
        const QRectF ink = Metrics(probe).tightBoundingRect(QStringLiteral("أإآجعيق()"));
        // Reach above is the negative top of the tight ink bounds; reach below is their bottom.
        found = known.insert(key, Reach{-ink.top(), ink.bottom()});
    }
    // Scaled linearly: a 10-point font gets a twentieth of the reach measured at 200 points.
    const double scale = font.pointSizeF() / kProbeSize;
    return Reach{found->above * scale, found->below * scale};
}

// Points are 1/72 inch, so a 12-point font is 1/6 inch of layout units.
double emOf(const QFont &font) { return font.pointSizeF() * kUnitsPerInch / 72; }

// The lines in `font` placed in a box: at the line height, or (`tight`, for
// more lines than the box holds so) closer and centred.
FittedText arrange(const QFont &font, const QStringList &lines, const QSizeF &box, bool tight)
{
    const Metrics fm(font);
    FittedText r;
    r.font = font;
    r.lines = lines;
    for (const QString &line : lines)
        r.width = qMax(r.width, fm.advance(line));
    const int n = int(lines.size());
    const double height = fm.height();
    const Reach reach = letterReach(font);
    const double letters = reach.above + reach.below;
    r.linePitch = height;
    // Tightened only on request, and only when several lines overflow the box at the line height.
    // With box height 100, 4 lines, line height 30 and letters 26, the pitch is min(30, 74/3) ≈
    // 24.67 and lineTop puts the first line's ink at the box top. The pitch never exceeds the line
    // height.
    if (tight && n > 1 && n * height > box.height()) {
        r.linePitch = qMin(height, (box.height() - letters) / (n - 1));
        r.lineTop = (box.height() - (n - 1) * r.linePitch - letters) / 2 - (fm.ascent() - reach.above);
    }
    // Where the tallest letter's ink begins below the box top: line top plus ascent minus reach
    // above.
    r.inkTop = r.lineTop + fm.ascent() - reach.above;
    // From the first line's highest ink to the last line's lowest ink; a text of empty lines has
    // no ink.
    r.inkHeight = lines.join(QString()).isEmpty() ? 0 : (n - 1) * r.linePitch + letters;
    return r;
}

} // namespace

FittedText fitText(const QString &text, const QFont &font, const QSizeF &box, bool wordWrap)
{
    // A hundredth of a unit allowed for rounding.
    constexpr double kSlack = 0.01;
    const auto fits = [&box](const FittedText &r) {
        // Fits when the widest line is within the box width, the ink stays inside the box height,
        // and the line pitch is at least 1.5 em of the font.
        return r.width <= box.width() + kSlack && r.inkTop >= -kSlack
               && r.inkTop + r.inkHeight <= box.height() + kSlack && r.linePitch >= 1.5 * emOf(r.font) - kSlack;
    };
    const QStringList written = text.split(QLatin1Char('\n'));
    const auto attempt = [&](double pointSize, bool wrap, bool tight) {
        const QFont f = sized(font, pointSize);
        return arrange(f, wrap ? wrapLines(f, text, box.width()) : written, box, tight);
    };
    const double size = font.pointSizeF();
    // The first attempt uses the font as given, wrapped only when asked and when the box has a
    // width.
    FittedText r = arrange(font, wordWrap && box.width() > 0 ? wrapLines(font, text, box.width()) : written, box, false);
    // Returned as it is when it fits, or when nothing can be shrunk: empty text, no box width or
    // no font size.
    if (text.isEmpty() || box.width() <= 0 || size <= 0 || fits(r))
        return r;
    // The floor is kMinPointSize, or the given size when that is already smaller.
    const double floor = qMin(size, kMinPointSize);
    // Half-point steps down, not reaching the floor: from 12 to a floor of 8 the loop tries 11.5,
    // 11, …, 8.5, and the floor is tried next.
    for (double pointSize = size - 0.5; pointSize > floor; pointSize -= 0.5) {
        r = attempt(pointSize, wordWrap, false);
        if (fits(r))
            return r;
    }
    // At the floor wrapping is forced; a text not meant to wrap may also be tightened, while a
    // wrapped text keeps its line height.
    const bool tight = !wordWrap;
    r = attempt(floor, true, tight);
    if (fits(r))
        return r;
    // Too long for the box even at the floor: the lines the box holds, the
    // last one cut with an ellipsis.
    const Metrics fm(r.font);
    const QStringList all = r.lines;
    for (int kept = qMax(1, int(all.size()) - 1); kept >= 1; --kept) {
        QStringList lines = all.mid(0, kept - 1);
        lines << elided(fm, all.mid(kept - 1).join(QLatin1Char(' ')), box.width());
        r = arrange(r.font, lines, box, tight);
        r.cut = true;
        if (fits(r))
            break;
    }
    return r;
}

Qt::LayoutDirection designedDirection(const QString &caption)
{
    static const QString designedLeftToRight = QStringLiteral(":./");
    // A caption starting with one of these three characters is laid out left to right; any other
    // caption, the empty one included, right to left.
    return !caption.isEmpty() && designedLeftToRight.contains(caption.front()) ? Qt::LeftToRight : Qt::RightToLeft;
}

// ---- row sources ------------------------------------------------------------

DatasetRows::DatasetRows(tk::Dataset *dataset) : m_dataset(dataset) {}

int DatasetRows::rowCount() const
{
    // A missing or closed dataset has no rows.
    return m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
}

QString DatasetRows::text(int row, const QString &field) const
{
    if (!m_dataset || !m_dataset->isOpen())
        return QString();
    return m_dataset->displayText(row, m_dataset->fieldIndex(field));
}

const tk::Dataset *DatasetRows::dataset() const { return m_dataset; }

TableRows::TableRows(const QStringList &fields, const QVector<QVariantList> &rows)
    : m_fields(fields), m_rows(rows)
{
}

int TableRows::rowCount() const { return int(m_rows.size()); }

QString TableRows::text(int row, const QString &field) const
{
    int column = -1;
    // Fields are matched without regard to case, and the first match is used. An unknown field, a
    // row out of range or a row with fewer values than fields gives an empty string.
    for (int i = 0; i < m_fields.size() && column < 0; ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            column = i;
    if (row < 0 || row >= m_rows.size() || column < 0)
        return QString();
    const QVariant v = m_rows.at(row).value(column);
    // Dates are written yyyy/MM/dd; other values as QVariant's text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return v.toString();
}

// ---- elements ----------------------------------------------------------------

Element::Element(Kind kind, const QString &name) : m_kind(kind), m_name(name) {}

void Element::setGeometry(double left, double top, double width, double height)
{
    setWidth(width);
    setLeft(left);
    m_top = top;
    m_height = height;
}

void Element::setFrame(int sides, double width)
{
    m_frameSides = sides;
    m_frameWidth = width;
}

TextElement::TextElement(const QString &name) : Element(Kind::Text, name), m_font(printFont()) {}

void TextElement::setCaption(const QString &caption)
{
    // An auto-sized label keeps its anchored edge; its width follows.
    m_caption = caption;
    m_source = Source::Caption;
}

void TextElement::setLines(const QStringList &lines)
{
    // The lines are joined by line feeds into the caption, and word wrap is turned on.
    setCaption(lines.join(QLatin1Char('\n')));
    m_wordWrap = true;
}

tk::Dataset *TextElement::dataset() const { return m_dataset; }

void TextElement::setDataField(tk::Dataset *dataset, const QString &field)
{
    m_source = Source::DataField;
    m_dataset = dataset;
    m_field = field;
}

void TextElement::setRowField(const QString &field)
{
    m_source = Source::RowField;
    m_dataset = nullptr;
    m_field = field;
}

void TextElement::setRowNumber()
{
    m_source = Source::RowNumber;
    m_dataset = nullptr;
    m_field.clear();
}

void TextElement::setAutoSize(bool on, Anchor anchor)
{
    // The edges are read before the switch, since left and width answer differently in each mode.
    // Turning auto size on keeps the anchored edge where it was; turning it off keeps the
    // auto-sized box as a fixed one.
    const double l = left();
    const double r = right();
    m_autoSize = on;
    m_anchor = anchor;
    if (on)
        m_anchorX = anchor == Anchor::Left ? l : r;
    else {
        Element::setLeft(l);
        Element::setWidth(r - l);
    }
}

double TextElement::width() const
{
    if (!m_autoSize)
        return Element::width();
    // Auto-sized: the caption's measured width, capped at m_maxWidth when that is positive.
    const double width = measureText(m_font, m_caption).width();
    return m_maxWidth > 0 ? qMin(width, m_maxWidth) : width;
}

double TextElement::left() const
{
    if (!m_autoSize)
        return Element::left();
    // A right-anchored label grows to the left: anchor 500 and a text 120 wide give left 380.
    return m_anchor == Anchor::Left ? m_anchorX : m_anchorX - width();
}

double TextElement::height() const
{
    const double h = Element::height();
    // A height of zero or less means one text height, measured on a single space when the caption
    // is empty.
    return h > 0 ? h : measureText(m_font, m_caption.isEmpty() ? QStringLiteral(" ") : m_caption).height();
}

void TextElement::setLeft(double left)
{
    if (!m_autoSize) {
        Element::setLeft(left);
        return;
    }
    // Moving an auto-sized label moves its anchor; for a right anchor that is the new left plus
    // the current width.
    m_anchorX = m_anchor == Anchor::Left ? left : left + width();
}

void TextElement::setWidth(double width)
{
    // An auto-sized label takes the width of its text.
    if (!m_autoSize)
        Element::setWidth(width);
}

// The element's box, except that an auto-sized label is measured on the given text, such as a
// field value, and not on its caption.
QRectF TextElement::rectFor(const QString &text) const
{
    if (!m_autoSize)
        return QRectF(left(), top(), width(), height());
    const QSizeF size = measureText(m_font, text);
    const double w = m_maxWidth > 0 ? qMin(size.width(), m_maxWidth) : size.width();
    const double h = Element::height() > 0 ? Element::height() : size.height();
    const double l = m_anchor == Anchor::Left ? m_anchorX : m_anchorX - w;
    return QRectF(l, top(), w, h);
}

QString TextElement::textFor(const RowSource *rows, int row) const
{
    switch (m_source) {
    case Source::Caption:
        return m_caption;
    case Source::RowNumber:
        // Row numbers count from 1; outside a row (row < 0) the text is empty.
        return row >= 0 ? QString::number(row + 1) : QString();
    case Source::RowField:
        return rows && row >= 0 ? rows->text(row, m_field) : QString();
    case Source::DataField:
        if (!m_dataset)
            return QString();
        // A field of the band's own dataset is read at the row. Any other dataset gives its
        // current record's value, or nothing when it is closed or has no current record.
        if (rows && row >= 0 && rows->dataset() == m_dataset)
            return rows->text(row, m_field);
        if (!m_dataset->isOpen() || m_dataset->recNo() < 0)
            return QString();
        return m_dataset->displayText(m_field);
    }
    return QString();
}

ShapeElement::ShapeElement(const QString &name, Shape shape) : Element(Kind::Shape, name), m_shape(shape) {}

ImageElement::ImageElement(const QString &name) : Element(Kind::Image, name) {}

TickElement::TickElement(const QString &name) : Element(Kind::Tick, name) {}

// ---- bands ---------------------------------------------------------------------

Band::Band(BandType type, const QString &name, double height) : m_type(type), m_name(name), m_height(height) {}

void Band::setFrame(int sides, double width)
{
    m_frameSides = sides;
    m_frameWidth = width;
}

void Band::setRows(std::shared_ptr<RowSource> rows) { m_rows = std::move(rows); }

void Band::setDataset(tk::Dataset *dataset)
{
    // A null dataset clears the band's rows.
    setRows(dataset ? std::make_shared<DatasetRows>(dataset) : nullptr);
}

template<class T, class... Args>
T *Band::create(double left, double top, double width, double height, Args &&...args)
{
    auto element = std::make_unique<T>(std::forward<Args>(args)...);
    element->setGeometry(left, top, width, height);
    T *raw = element.get();
    m_elements.push_back(std::move(element));
    return raw;
}

TextElement *Band::addLabel(const QString &name, const QString &caption, double left, double top,
                            double width, double height)
{
    TextElement *e = create<TextElement>(left, top, width, height, name);
    e->setCaption(caption);
    return e;
}

TextElement *Band::addAutoLabel(const QString &name, const QString &caption, Anchor anchor, double x,
                                double top)
{
    // Made with width 0, so setAutoSize anchors x as the left or the right edge.
    TextElement *e = addLabel(name, caption, x, top, 0);
    e->setAutoSize(true, anchor);
    return e;
}

ShapeElement *Band::addShape(const QString &name, ShapeElement::Shape shape, double left, double top,
                             double width, double height, double penWidth)
{
    ShapeElement *e = create<ShapeElement>(left, top, width, height, name, shape);
    e->setPenWidth(penWidth);
    return e;
}

ImageElement *Band::addImage(const QString &name, const QImage &image, double left, double top,
                             double width, double height)
{
    ImageElement *e = create<ImageElement>(left, top, width, height, name);
    e->setImage(image);
    return e;
}

TickElement *Band::addTick(const QString &name, double left, double top, double size)
{
    return create<TickElement>(left, top, size, size, name);
}

QList<TextElement *> Band::addCellsRightToLeft(const QList<QPair<QString, double>> &cells, double right,
                                               double top, double height)
{
    QList<TextElement *> out;
    // Cells are placed from `right` to the left, in the list's order, each as wide as its value.
    // With right 1000 and widths 100 and 250, they span 900–1000 and 650–900, each centred and
    // framed on every side.
    double x = right;
    for (const auto &cell : cells) {
        x -= cell.second;
        TextElement *e = addLabel(cell.first, QString(), x, top, cell.second, height);
        e->setAlignment(HAlign::Center);
        e->setFrame(AllSides);
        out.append(e);
    }
    return out;
}

Element *Band::element(const QString &name) const
{
    // The first element with the name, or null.
    for (const auto &e : m_elements)
        if (e->name() == name)
            return e.get();
    return nullptr;
}

// ---- report ------------------------------------------------------------------

Report::Report(const QString &title) : m_title(title) {}

double Report::pageWidth() const { return unitsFromTenthsMm(kA4WidthTenthsMm); }

double Report::pageHeight() const { return unitsFromTenthsMm(kA4HeightTenthsMm); }

void Report::setMargins(int top, int left, int right, int bottom)
{
    m_top = top;
    m_left = left;
    m_right = right;
    m_bottom = bottom;
}

// The A4 width less the left and right margins, which are in tenths of a millimetre.
double Report::bandWidth() const { return unitsFromTenthsMm(kA4WidthTenthsMm - m_left - m_right); }

QRectF Report::printableArea() const
{
    return QRectF(kUnprintableEdge, kUnprintableEdge, pageWidth() - 2 * kUnprintableEdge,
                  pageHeight() - 2 * kUnprintableEdge);
}

void Report::setMarginsWithinPrintableArea(int topTenthsMm, int leftTenthsMm)
{
    m_top = topTenthsMm;
    m_left = leftTenthsMm;
    QRectF content;
    bool any = false;
    double bandTop = 0;
    // Visible bands with a height are stacked in order, and the visible elements' boxes are joined
    // into one content rectangle.
    for (const auto &band : m_bands) {
        if (!band->isVisible() || band->height() <= 0)
            continue;
        for (const auto &e : band->elements()) {
            if (!e->isVisible())
                continue;
            const QRectF r(e->left(), bandTop + e->top(), e->width(), e->height());
            content = any ? content.united(r) : r;
            any = true;
        }
        bandTop += band->height();
    }
    // With no visible content the wished margins stay as given.
    if (!any)
        return;
    // The wished margin within what keeps the content's edges inside the
    // area, in whole tenths of a millimetre that stay inside.
    const auto within = [](int wished, double lowUnits, double highUnits) {
        // Limits in whole tenths of a millimetre, rounded inwards with a 1e-6 tolerance. When the
        // content is larger than the area, low exceeds high and low is used, so the top or left
        // edge stays inside.
        const int low = int(std::ceil(lowUnits * 254 / kUnitsPerInch - 1e-6));
        const int high = int(std::floor(highUnits * 254 / kUnitsPerInch + 1e-6));
        return low > high ? low : qBound(low, wished, high);
    };
    const QRectF area = printableArea();
    m_left = within(leftTenthsMm, area.left() - content.left(), area.right() - content.right());
    m_top = within(topTenthsMm, area.top() - content.top(), area.bottom() - content.bottom());
}

double Report::printableHeight() const { return unitsFromTenthsMm(kA4HeightTenthsMm - m_top - m_bottom); }

Band *Report::addBand(BandType type, const QString &name, double height)
{
    // Bands are kept in the order they are added, and setMarginsWithinPrintableArea stacks them in
    // that order.
    m_bands.push_back(std::make_unique<Band>(type, name, height));
    return m_bands.back().get();
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

Band *Report::firstBand(BandType type) const
{
    for (const auto &b : m_bands)
        if (b->type() == type)
            return b.get();
    return nullptr;
}

Element *Report::element(const QString &name) const
{
    for (const auto &b : m_bands)
        if (Element *e = b->element(name))
            return e;
    return nullptr;
}

TextElement *Report::text(const QString &name) const
{
    Element *e = element(name);
    // Null both when no element has the name and when the first element found with it is not a
    // text element.
    return e && e->kind() == Element::Kind::Text ? static_cast<TextElement *>(e) : nullptr;
}

} // namespace rep
