#pragma once
// Turns a report description and its rows into pages of placed elements:
// each with its text, its rectangle on the page (layout units from the
// paper's top left corner), its font and its alignment, and for a text the
// lines it prints as and their measured size, which fit the rectangle.
// Needs no printer, so tests read what a form prints from here.

#include "report/ReportLayout.h"

#include <QList>
#include <QRectF>
#include <memory>

namespace rep {

struct Placed {
    enum class Kind { Text, Shape, Frame, Image, Tick };
    Kind kind = Kind::Text;
    QString name;                         // element or band name
    QRectF rect;                          // layout units on the page
    // Text, in `font` as designed.
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    bool wordWrap = false;
    QColor color = Qt::black;
    // Lines on the rectangle's sides (texts and band frames)
    int frameSides = NoSides;
    double frameWidth = 1;
    // Shape
    ShapeElement::Shape shape = ShapeElement::Shape::Rectangle;
    double penWidth = 1;
    QColor fill;
    // Image
    QImage image;
    bool stretch = false;
    // Tick
    bool checked = false;

    // How the text prints in its rectangle (fitText): its lines, in a font
    // shrunk where the text needed it, and their measured size. Measured
    // when first asked, so that a long list laid out at once costs the
    // measuring only on the pages that are painted.
    const FittedText &fitted() const;
    // Where its letters are on the page: the widest line's measured
    // advance, aligned in the rectangle, from the top of the first line's
    // letters to the bottom of the last's.
    QRectF textRect() const;

private:
    mutable std::shared_ptr<const FittedText> m_fitted;
};

struct Page {
    QList<Placed> items;
    // The first item of that name, or nullptr. Not asked of a page about
    // to go: the item would go with it.
    const Placed *find(const QString &name) const &;
    const Placed *find(const QString &name) const && = delete;
    // Texts of the page's text items in placing order.
    QStringList texts() const;
};

struct Document {
    QString title;
    QSizeF pageSize;                      // layout units
    QList<Page> pages;
    const Placed *find(const QString &name, int page = 0) const &;
    const Placed *find(const QString &name, int page = 0) const && = delete;
};

// One band on a page: `rows` consecutive rows of a detail band from
// `firstRow` (-1: a band that prints no row), the first of them at `top`
// (layout units from the paper's top), each next one a band's height lower.
struct BandRun {
    const Band *band = nullptr;
    int firstRow = -1;
    int rows = 1;
    double top = 0;
};

// Where every band goes, page by page, without placing a single element:
// what a document needs to be shown or printed a page at a time.
struct Pagination {
    QString title;
    QSizeF pageSize;                      // layout units
    QList<QList<BandRun>> pages;          // in placing order
    int pageCount() const { return int(pages.size()); }
};

// Bands go down each page in the order page header, title (first page only),
// column header, details, summary (last page); the page footer sits on each
// page's bottom margin. A detail or summary band that does not fit below the
// last one starts a new page; a band taller than a whole page prints once,
// cut at the paper's edge. One pass over the rows that reads only the bands'
// heights.
Pagination paginate(const Report &report);
// The placed elements of page `index` (from 0), made when asked for: texts
// are read from the rows and the datasets now, so the report and its rows
// must be as they were paginated.
Page makePage(const Report &report, const Pagination &pagination, int index);
// Every page made at once (what tests read).
Document makeDocument(const Report &report, const Pagination &pagination);
Document layoutReport(const Report &report);

} // namespace rep
