#include "report/ReportLayouter.h"

namespace rep {

const FittedText &Placed::fitted() const
{
    if (!m_fitted)
        m_fitted = std::make_shared<const FittedText>(fitText(text, font, rect.size(), wordWrap));
    return *m_fitted;
}

QRectF Placed::textRect() const
{
    const FittedText &f = fitted();
    const double x = alignment & Qt::AlignLeft    ? rect.left()
                     : alignment & Qt::AlignRight ? rect.right() - f.width
                                                  : rect.center().x() - f.width / 2;
    return QRectF(x, rect.top() + f.inkTop, f.width, f.inkHeight);
}

const Placed *Page::find(const QString &name) const
{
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

const Placed *Document::find(const QString &name, int page) const
{
    return page >= 0 && page < pages.size() ? pages.at(page).find(name) : nullptr;
}

namespace {

Qt::Alignment qtAlignment(HAlign align)
{
    // Absolute: left means left also in a right-to-left paragraph.
    const Qt::Alignment h = align == HAlign::Left    ? Qt::AlignLeft
                            : align == HAlign::Right ? Qt::AlignRight
                                                     : Qt::AlignHCenter;
    return h | Qt::AlignAbsolute | Qt::AlignTop;
}

class Layouter {
public:
    explicit Layouter(const Report &report) : m_report(report)
    {
        m_doc.title = report.title();
        m_doc.pageSize = QSizeF(report.pageWidth(), report.pageHeight());
        m_left = unitsFromTenthsMm(report.leftMargin());
        m_top = unitsFromTenthsMm(report.topMargin());
        m_footer = printable(report.firstBand(BandType::PageFooter));
        m_footerTop = report.pageHeight() - unitsFromTenthsMm(report.bottomMargin())
                      - (m_footer ? m_footer->height() : 0);
    }

    Document run()
    {
        startPage(true);
        for (const auto &band : m_report.bands())
            if (band->type() == BandType::Title && printable(band.get()))
                placeBody(*band, -1);
        placeColumnHeaders();
        for (const auto &band : m_report.bands()) {
            if (band->type() != BandType::Detail || !printable(band.get()))
                continue;
            const RowSource *rows = band->rows();
            if (!rows) {
                placeBody(*band, -1);
                continue;
            }
            const int count = rows->rowCount();
            for (int row = 0; row < count; ++row)
                placeBody(*band, row);
        }
        for (const auto &band : m_report.bands())
            if (band->type() == BandType::Summary && printable(band.get()))
                placeBody(*band, -1);
        finishPage();
        return m_doc;
    }

private:
    static const Band *printable(const Band *band)
    {
        return band && band->isVisible() && band->height() > 0 ? band : nullptr;
    }

    void startPage(bool first)
    {
        m_doc.pages.append(Page());
        m_y = m_top;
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
            place(*m_footer, -1);
            m_y = y;
        }
    }

    // Title, detail and summary bands: a new page when the band does not fit
    // below what this page already holds.
    void placeBody(const Band &band, int row)
    {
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

    void place(const Band &band, int row)
    {
        Page &page = m_doc.pages.last();
        const QPointF origin(m_left, m_y);
        if (band.frameSides() != NoSides) {
            Placed frame;
            frame.kind = Placed::Kind::Frame;
            frame.name = band.name();
            frame.rect = QRectF(origin, QSizeF(m_report.bandWidth(), band.height()));
            frame.frameSides = band.frameSides();
            frame.frameWidth = band.frameWidth();
            page.items.append(frame);
        }
        for (const auto &element : band.elements())
            if (element->isVisible())
                page.items.append(placeElement(*element, band.rows(), row, origin));
        m_y += band.height();
    }

    static Placed placeElement(const Element &element, const RowSource *rows, int row, const QPointF &origin)
    {
        Placed p;
        p.name = element.name();
        p.rect = QRectF(element.left(), element.top(), element.width(), element.height()).translated(origin);
        p.frameSides = element.frameSides();
        p.frameWidth = element.frameWidth();
        switch (element.kind()) {
        case Element::Kind::Text: {
            const auto &t = static_cast<const TextElement &>(element);
            p.kind = Placed::Kind::Text;
            p.text = t.textFor(rows, row);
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
            p.text = p.checked ? QStringLiteral("\u2713") : QString();
            break;
        }
        return p;
    }

    const Report &m_report;
    Document m_doc;
    const Band *m_footer = nullptr;
    double m_left = 0, m_top = 0, m_footerTop = 0, m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace

Document layoutReport(const Report &report) { return Layouter(report).run(); }

} // namespace rep
