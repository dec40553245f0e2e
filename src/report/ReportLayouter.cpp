/*
 * Lays a report out in two stages. First, Paginator walks the bands once, reading only their
 * heights, and records for each page a list of BandRun entries (band, first row, row count, top).
 * Later, makePage turns one page's runs into Placed items, placing each band's frame and visible
 * elements at the run's tops and reading texts from the rows only then. makeDocument makes every
 * page at once, and layoutReport chains both stages. Placed measures its text lazily through
 * fitted(), and textRect() builds on that.
 */
#include "report/ReportLayouter.h"

namespace rep {

const FittedText &Placed::fitted() const
{
    // Measured once per object. m_fitted is mutable so a const item can cache it, and copies made
    // afterwards share the same result through the shared_ptr.
    if (!m_fitted)
        m_fitted = std::make_shared<const FittedText>(fitText(text, font, rect.size(), wordWrap));
    return *m_fitted;
}

QRectF Placed::textRect() const
{
    const FittedText &f = fitted();
    // Horizontal position of the measured line block inside the rectangle. For a rect from x 100
    // to 300 with a measured width of 80, this gives 100 when left-aligned, 220 when right-aligned
    // and 160 when centered.
    const double x = alignment & Qt::AlignLeft    ? rect.left()
                     : alignment & Qt::AlignRight ? rect.right() - f.width
                                                  : rect.center().x() - f.width / 2;
    // The vertical extent is the ink, not the rectangle: it starts inkTop below the rectangle's
    // top and runs for inkHeight.
    return QRectF(x, rect.top() + f.inkTop, f.width, f.inkHeight);
}

const Placed *Page::find(const QString &name) const &
{
    // Linear scan, so with duplicate names only the earliest placed item is found.
    for (const Placed &p : items)
        if (p.name == name)
            return &p;
    return nullptr;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const Placed &p : items)
        if (p.kind == Placed::Kind::Text)
            out.append(p.text);
    return out;
}

const Placed *Document::find(const QString &name, int page) const &
{
    // A page index outside the document yields nullptr instead of reaching at() with a bad index.
    return page >= 0 && page < pages.size() ? pages.at(page).find(name) : nullptr;
}

namespace {

Qt::Alignment qtAlignment(HAlign align)
{
    // Absolute: left means left also in a right-to-left paragraph.
    const Qt::Alignment h = align == HAlign::Left    ? Qt::AlignLeft
                            : align == HAlign::Right ? Qt::AlignRight
                                                     : Qt::AlignHCenter;
    // The vertical part is always top, whatever the element's horizontal choice.
    return h | Qt::AlignAbsolute | Qt::AlignTop;
}

const Band *printable(const Band *band)
{
    // Every caller skips null, hidden and zero- or negative-height bands, so they take no room and
    // start no page.
    return band && band->isVisible() && band->height() > 0 ? band : nullptr;
}

// Follows the bands down the pages as they would be placed, keeping for
// each page only which band goes where.
class Paginator {
public:
    explicit Paginator(const Report &report) : m_report(report)
    {
        m_result.title = report.title();
        m_result.pageSize = QSizeF(report.pageWidth(), report.pageHeight());
        m_top = unitsFromTenthsMm(report.topMargin());
        m_footer = printable(report.firstBand(BandType::PageFooter));
        // The lowest y a body band may reach. For example, a page height of 1000 units, a bottom
        // margin converting to 50 and a 40-unit footer give 910. Without a printable footer only
        // the margin is taken off.
        m_footerTop = report.pageHeight() - unitsFromTenthsMm(report.bottomMargin())
                      - (m_footer ? m_footer->height() : 0);
    }

    Pagination run()
    {
        // Page headers come first on every page, this one included; the first page's column
        // headers wait until after the title bands.
        startPage(true);
        for (const auto &band : m_report.bands())
            if (band->type() == BandType::Title && printable(band.get()))
                placeBody(*band, -1);
        placeColumnHeaders();
        for (const auto &band : m_report.bands()) {
            if (band->type() != BandType::Detail || !printable(band.get()))
                continue;
            // A detail band without a row source prints once, as a static band.
            const RowSource *rows = band->rows();
            if (!rows) {
                placeBody(*band, -1);
                continue;
            }
            const int count = rows->rowCount();
            // Each row is a separate placeBody call, so a page break can fall between any two
            // rows.
            for (int row = 0; row < count; ++row)
                placeBody(*band, row);
        }
        for (const auto &band : m_report.bands())
            if (band->type() == BandType::Summary && printable(band.get()))
                placeBody(*band, -1);
        // Only the last page is finished here; placeBody finishes the earlier ones when it breaks.
        finishPage();
        // The result is moved out, so a Paginator yields its pagination once.
        return std::move(m_result);
    }

private:
    void startPage(bool first)
    {
        // The new empty run list becomes the target of place(), which always appends to the last
        // page.
        m_result.pages.append(QList<BandRun>());
        m_y = m_top;
        // Reset so the first body band on the new page is placed even when it is taller than the
        // space left, rather than breaking again.
        m_bodyOnPage = false;
        for (const auto &band : m_report.bands())
            if (band->type() == BandType::PageHeader && printable(band.get()))
                place(*band, -1);
        // On the first page the column headers follow the title bands.
        if (!first)
            placeColumnHeaders();
    }

    void finishPage()
    {
        if (m_footer) {
            const double y = m_y;
            m_y = m_footerTop;
            // The footer goes at the fixed footer top whatever m_y is. m_y is then restored, so
            // the footer's height does not count in the body's flow.
            place(*m_footer, -1);
            m_y = y;
        }
    }

    // Title, detail and summary bands: a new page when the band does not fit
    // below what this page already holds.
    void placeBody(const Band &band, int row)
    {
        // Breaks only when the page already holds a body band. With m_y at 800, a 150-unit band
        // and a footer top of 910, 950 > 910 gives a new page. On a fresh page the band is placed
        // even if it overflows.
        if (m_bodyOnPage && m_y + band.height() > m_footerTop) {
            finishPage();
            startPage(false);
        }
        place(band, row);
        m_bodyOnPage = true;
    }

    void placeColumnHeaders()
    {
        for (const auto &band : m_report.bands())
            if (band->type() == BandType::ColumnHeader && printable(band.get()))
                place(*band, -1);
    }

    // The next row of the band just placed lengthens its run.
    void place(const Band &band, int row)
    {
        QList<BandRun> &page = m_result.pages.last();
        // Row r extends the last run only if it is the same band and r follows on. A run from row
        // 5 holding 3 rows ends at 8, so row 8 becomes its fourth row. Row 0, rowless bands (-1)
        // and the first row on a new page start a new run.
        if (row > 0 && !page.isEmpty() && page.last().band == &band && page.last().firstRow >= 0
            && page.last().firstRow + page.last().rows == row)
            ++page.last().rows;
        else
            page.append(BandRun{&band, row, 1, m_y});
        // Every band advances the cursor by its full height, headers included.
        m_y += band.height();
    }

    const Report &m_report;
    Pagination m_result;
    const Band *m_footer = nullptr;
    // m_top is the first band's y on every page, m_footerTop is the break limit, and m_y is the
    // running cursor.
    double m_top = 0, m_footerTop = 0, m_y = 0;
    bool m_bodyOnPage = false;
};

Placed placeElement(const Element &element, const RowSource *rows, int row, const QPointF &origin)
{
    Placed p;
    p.name = element.name();
    // Element coordinates are relative to the band; origin shifts them onto the page.
    p.rect = QRectF(element.left(), element.top(), element.width(), element.height()).translated(origin);
    p.frameSides = element.frameSides();
    p.frameWidth = element.frameWidth();
    switch (element.kind()) {
    case Element::Kind::Text: {
        const auto &t = static_cast<const TextElement &>(element);
        p.kind = Placed::Kind::Text;
        p.text = t.textFor(rows, row);
        // Text items replace the element's designed rectangle with one computed from the text read
        // for this row.
        p.rect = t.rectFor(p.text).translated(origin);
        p.font = t.font();
        p.alignment = qtAlignment(t.alignment());
        p.direction = t.direction();
        p.wordWrap = t.wordWrap();
        p.color = t.color();
        break;
    }
    case Element::Kind::Shape: {
        const auto &s = static_cast<const ShapeElement &>(element);
        p.kind = Placed::Kind::Shape;
        p.shape = s.shape();
        p.penWidth = s.penWidth();
        p.color = s.color();
        p.fill = s.fill();
        break;
    }
    case Element::Kind::Image: {
        const auto &i = static_cast<const ImageElement &>(element);
        p.kind = Placed::Kind::Image;
        p.image = i.image();
        p.stretch = i.stretch();
        break;
    }
    case Element::Kind::Tick:
        p.kind = Placed::Kind::Tick;
        p.checked = static_cast<const TickElement &>(element).isChecked();
        // A checked tick also carries a check mark character as its text, so texts() and find()
        // show it; an unchecked tick leaves the text empty.
        p.text = p.checked ? QStringLiteral("\u2713") : QString();
        break;
    }
    return p;
}

// One band's frame and visible elements with the band's top at `y`.
void place(const Report &report, const Band &band, int row, double y, Page &page)
{
    // The band's x is always the left margin; only its y comes from the pagination.
    const QPointF origin(unitsFromTenthsMm(report.leftMargin()), y);
    if (band.frameSides() != NoSides) {
        Placed frame;
        frame.kind = Placed::Kind::Frame;
        frame.name = band.name();
        frame.rect = QRectF(origin, QSizeF(report.bandWidth(), band.height()));
        frame.frameSides = band.frameSides();
        frame.frameWidth = band.frameWidth();
        // The frame is appended before the elements, so it is painted beneath them.
        page.items.append(frame);
    }
    for (const auto &element : band.elements())
        if (element->isVisible())
            page.items.append(placeElement(*element, band.rows(), row, origin));
}

} // namespace

Pagination paginate(const Report &report) { return Paginator(report).run(); }

Page makePage(const Report &report, const Pagination &pagination, int index)
{
    Page page;
    // An out-of-range index gives an empty page rather than failing.
    if (index < 0 || index >= pagination.pageCount())
        return page;
    for (const BandRun &run : pagination.pages.at(index)) {
        // Each row a band's height below the last, added up as the pages
        // were paginated.
        double y = run.top;
        for (int i = 0; i < run.rows; ++i) {
            // Rowless runs (firstRow -1) hold one row and pass -1; detail runs pass firstRow,
            // firstRow+1 and so on, each a band's height lower.
            place(report, *run.band, run.firstRow < 0 ? -1 : run.firstRow + i, y, page);
            y += run.band->height();
        }
    }
    return page;
}

Document makeDocument(const Report &report, const Pagination &pagination)
{
    Document document;
    document.title = pagination.title;
    document.pageSize = pagination.pageSize;
    for (int i = 0; i < pagination.pageCount(); ++i)
        document.pages.append(makePage(report, pagination, i));
    return document;
}

Document layoutReport(const Report &report) { return makeDocument(report, paginate(report)); }

} // namespace rep
