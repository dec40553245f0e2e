#pragma once
// The description of a printed layout: a report made of bands, each band
// holding elements at fixed positions. Nothing here paints: the layouter
// (ReportLayouter.h) turns a report and its rows into pages of placed
// elements, and the painter (ReportPainter.h) puts those on paper.
//
// Units: element positions and sizes are layout units, 1/96 inch (the
// design units of the forms: an A4 band between 10 mm margins is 718 wide).
// Page margins are tenths of a millimetre. Font sizes are points.
//
// Positions are absolute: `left` is measured from the band's left edge also
// on right-to-left forms. Text is laid out with the Unicode bidi algorithm in
// the element's paragraph direction, and its alignment is absolute.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace tk {
class Dataset;
}

namespace rep {

constexpr double kUnitsPerInch = 96.0;
constexpr double kA4WidthTenthsMm = 2100;
constexpr double kA4HeightTenthsMm = 2970;

double unitsFromTenthsMm(double tenthsMm);

// Texts are measured, and painted on every device, as at this resolution:
// a font's size is whole pixels, so only a fine resolution keeps a text's
// width on paper within a hair of what was measured for the layout.
constexpr double kMeasureDpi = 1200;

// The edge of the paper that printers leave blank, 1/6 inch on every side:
// nothing is placed there.
constexpr double kUnprintableEdge = kUnitsPerInch / 6;

// The smallest point size a text is shrunk to so that it fits its box. At
// this size a text still too wide wraps within the box's height; what
// still does not fit is cut with an ellipsis at the end of its last line.
constexpr double kMinPointSize = 8;

// The one font every form prints in, whatever its layout was drawn with:
// Noto Sans Arabic, which keeps Arabic text searchable in PDF files.
// Hinting is off so that a width measured for the layout holds at every
// printer resolution.
QFont printFont(double pointSize = 12, bool bold = false);

// Size of a text in layout units: the widest of its lines ("\n" separated)
// by their total height.
QSizeF measureText(const QFont &font, const QString &text);
double lineHeight(const QFont &font);

enum class HAlign { Left, Center, Right };

// How a text prints in a box: at the font's own size when it fits, else at
// the largest size down to kMinPointSize that fits (a word-wrapped box wraps
// at each size, any other keeps its lines as written), else wrapped at
// kMinPointSize, as many lines as the box's height holds, the last one cut
// with an ellipsis when the text goes on.
//
// Lines stand the font's line height apart from the box's top, and a line's
// box leaves room for vowel marks above and below its letters. A one-line
// box that wraps at the floor sets its lines closer where its height needs
// it (down to 1.5 em) and centres them; a box designed for wrapped lines
// keeps their height.
// A text fits when its letters (the widest line's advance, from the top of
// the first line's letters to the bottom of the last's) lie in the box.
struct FittedText {
    QFont font;                           // the font printed in
    QStringList lines;                    // top to bottom, as printed
    double width = 0;                     // advance of the widest line
    double lineTop = 0;                   // the first line's box, from the box's top
    double linePitch = 0;                 // from one line's box to the next
    double inkTop = 0;                    // the letters, from the box's top
    double inkHeight = 0;
    bool cut = false;                     // the last line ends in an ellipsis
};
FittedText fitText(const QString &text, const QFont &font, const QSizeF &box, bool wordWrap);

// Captions written with their trailing punctuation first (":الاسم",
// "/الموضوع", ".التغيب") were designed for a left-to-right paragraph.
Qt::LayoutDirection designedDirection(const QString &caption);

// Which edge an auto-sized label keeps when its text changes.
enum class Anchor { Left, Right };

enum FrameSide { NoSides = 0, TopSide = 1, BottomSide = 2, LeftSide = 4, RightSide = 8, AllSides = 15 };

// Rows for a detail band. Reading never moves a dataset's current record.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    // The printed text of a field of a row (display formats applied).
    virtual QString text(int row, const QString &field) const = 0;
    // The dataset behind the rows, if any: data texts bound to it read the row.
    virtual const tk::Dataset *dataset() const { return nullptr; }
};

// The visible rows of a dataset, through the fields' display formats.
class DatasetRows : public RowSource {
public:
    explicit DatasetRows(tk::Dataset *dataset);
    int rowCount() const override;
    QString text(int row, const QString &field) const override;
    const tk::Dataset *dataset() const override;

private:
    QPointer<tk::Dataset> m_dataset;
};

// Rows held in memory; dates print as yyyy/MM/dd.
class TableRows : public RowSource {
public:
    TableRows(const QStringList &fields, const QVector<QVariantList> &rows);
    int rowCount() const override;
    QString text(int row, const QString &field) const override;

private:
    QStringList m_fields;
    QVector<QVariantList> m_rows;
};

class Element {
public:
    enum class Kind { Text, Shape, Image, Tick };

    virtual ~Element() = default;
    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }

    virtual double left() const { return m_left; }
    virtual double width() const { return m_width; }
    double top() const { return m_top; }
    virtual double height() const { return m_height; }
    double right() const { return left() + width(); }
    virtual void setLeft(double left) { m_left = left; }
    virtual void setWidth(double width) { m_width = width; }
    void setTop(double top) { m_top = top; }
    void setHeight(double height) { m_height = height; }
    void setGeometry(double left, double top, double width, double height);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Lines drawn on the sides of the element's rectangle.
    int frameSides() const { return m_frameSides; }
    double frameWidth() const { return m_frameWidth; }
    void setFrame(int sides, double width = 1);

protected:
    Element(Kind kind, const QString &name);

private:
    Kind m_kind;
    QString m_name;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    int m_frameSides = NoSides;
    double m_frameWidth = 1;
};

// A label, a memo, a data-bound text or a row number.
class TextElement : public Element {
public:
    enum class Source {
        Caption,     // the caption as written
        DataField,   // a field of a dataset's current record (in a detail band over that dataset: the row)
        RowField,    // a field of the detail band's row
        RowNumber,   // the detail band's running number, from 1
    };

    explicit TextElement(const QString &name);

    Source source() const { return m_source; }
    QString caption() const { return m_caption; }
    // Also makes a data-bound text a plain label again.
    void setCaption(const QString &caption);
    // A memo: the lines one under the other, word-wrapped within the width.
    void setLines(const QStringList &lines);
    tk::Dataset *dataset() const;
    QString field() const { return m_field; }
    void setDataField(tk::Dataset *dataset, const QString &field);
    void setRowField(const QString &field);
    void setRowNumber();

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    HAlign alignment() const { return m_alignment; }
    void setAlignment(HAlign alignment) { m_alignment = alignment; }
    // Auto-size: the width follows the text, keeping the anchored edge.
    bool autoSize() const { return m_autoSize; }
    Anchor anchor() const { return m_anchor; }
    void setAutoSize(bool on, Anchor anchor = Anchor::Left);
    // An auto-sized label never grows wider than this (0: no limit); its
    // text fits within as every text fits its box.
    double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double width) { m_maxWidth = width; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    // Paragraph direction for the bidi algorithm (right to left by default).
    // Captions written with their trailing punctuation first (":الاسم",
    // "/الموضوع", "-1") were designed for a left-to-right paragraph.
    Qt::LayoutDirection direction() const { return m_direction; }
    void setDirection(Qt::LayoutDirection direction) { m_direction = direction; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // Auto-sized: the measured width of the caption, and the left edge that
    // keeps the anchor; known before anything is painted. setLeft moves the
    // kept edge with it; setWidth does nothing while auto-sized.
    double left() const override;
    double width() const override;
    double height() const override;
    void setLeft(double left) override;
    void setWidth(double width) override;

    // The rectangle (relative to the band) the element takes for a text.
    QRectF rectFor(const QString &text) const;
    // The text printed for a row of `rows` (row -1 outside a detail band).
    QString textFor(const RowSource *rows, int row) const;

private:
    Source m_source = Source::Caption;
    QString m_caption;
    QPointer<tk::Dataset> m_dataset;
    QString m_field;
    QFont m_font;
    HAlign m_alignment = HAlign::Right;
    bool m_autoSize = false;
    Anchor m_anchor = Anchor::Left;
    double m_anchorX = 0;   // auto-sized: the kept edge
    double m_maxWidth = 0;
    bool m_wordWrap = false;
    Qt::LayoutDirection m_direction = Qt::RightToLeft;
    QColor m_color = Qt::black;
};

class ShapeElement : public Element {
public:
    enum class Shape { Rectangle, HorLine, VertLine, Ellipse };
    ShapeElement(const QString &name, Shape shape);
    Shape shape() const { return m_shape; }
    void setShape(Shape shape) { m_shape = shape; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double width) { m_penWidth = width; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // Fill of rectangles and ellipses; invalid: none.
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill) { m_fill = fill; }

private:
    Shape m_shape;
    double m_penWidth = 1;
    QColor m_color = Qt::black;
    QColor m_fill;
};

class ImageElement : public Element {
public:
    explicit ImageElement(const QString &name);
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // Stretched to the rectangle, or scaled to fit keeping its proportions.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

private:
    QImage m_image;
    bool m_stretch = false;
};

// A box that shows a check mark when ticked.
class TickElement : public Element {
public:
    explicit TickElement(const QString &name);
    bool isChecked() const { return m_checked; }
    void setChecked(bool on) { m_checked = on; }

private:
    bool m_checked = false;
};

enum class BandType { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

class Band {
public:
    Band(BandType type, const QString &name, double height);
    BandType type() const { return m_type; }
    QString name() const { return m_name; }
    // A height of 0 (or an invisible band) prints nothing.
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    int frameSides() const { return m_frameSides; }
    double frameWidth() const { return m_frameWidth; }
    void setFrame(int sides, double width = 1);

    // Detail bands: the rows printed one band each. Without rows a detail
    // band prints once.
    void setRows(std::shared_ptr<RowSource> rows);
    void setDataset(tk::Dataset *dataset);
    const RowSource *rows() const { return m_rows.get(); }

    // ---- elements --------------------------------------------------------
    // A label; setDataField, setRowField or setRowNumber make it print data.
    TextElement *addLabel(const QString &name, const QString &caption, double left, double top,
                          double width, double height = 0);
    // An auto-sized label keeping its left or its right edge at `x`.
    TextElement *addAutoLabel(const QString &name, const QString &caption, Anchor anchor, double x,
                              double top);
    ShapeElement *addShape(const QString &name, ShapeElement::Shape shape, double left, double top,
                           double width, double height, double penWidth = 1);
    ImageElement *addImage(const QString &name, const QImage &image, double left, double top,
                           double width, double height);
    TickElement *addTick(const QString &name, double left, double top, double size);

    // A row of framed cells laid out from `right` leftwards (right-to-left
    // tables): one centred label per (name, width); captions empty.
    QList<TextElement *> addCellsRightToLeft(const QList<QPair<QString, double>> &cells, double right,
                                             double top, double height);

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    Element *element(const QString &name) const;

private:
    template<class T, class... Args>
    T *create(double left, double top, double width, double height, Args &&...args);

    BandType m_type;
    QString m_name;
    double m_height;
    bool m_visible = true;
    int m_frameSides = NoSides;
    double m_frameWidth = 1;
    std::shared_ptr<RowSource> m_rows;
    std::vector<std::unique_ptr<Element>> m_elements;
};

// One printed layout: A4 portrait, margins, bands.
class Report {
public:
    explicit Report(const QString &title = QString());

    // The print job's name and the preview window's caption.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Paper size in layout units (A4 portrait).
    double pageWidth() const;
    double pageHeight() const;
    // Margins in tenths of a millimetre.
    int topMargin() const { return m_top; }
    int leftMargin() const { return m_left; }
    int rightMargin() const { return m_right; }
    int bottomMargin() const { return m_bottom; }
    void setMargins(int top, int left, int right, int bottom);
    void setTopMargin(int tenthsMm) { m_top = tenthsMm; }
    void setLeftMargin(int tenthsMm) { m_left = tenthsMm; }
    // Width between the left and right margins, in layout units.
    double bandWidth() const;
    // The part of the paper printers reach, in layout units.
    QRectF printableArea() const;
    // Sets the top and left margins as near to the ones wished as keeps
    // every element of a one-page form (its bands one under the other, their
    // elements as they are now) inside the printable area.
    void setMarginsWithinPrintableArea(int topTenthsMm, int leftTenthsMm);
    // The height a band filling the page between the design margins needs.
    double printableHeight() const;

    // Zoom of the preview in per cent; 0 fits the page's width.
    int previewZoom() const { return m_previewZoom; }
    void setPreviewZoom(int percent) { m_previewZoom = percent; }

    Band *addBand(BandType type, const QString &name, double height);
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }
    Band *band(const QString &name) const;
    Band *firstBand(BandType type) const;

    // Elements by name across all bands.
    Element *element(const QString &name) const;
    TextElement *text(const QString &name) const;

private:
    QString m_title;
    int m_top = 100, m_left = 100, m_right = 100, m_bottom = 100;
    int m_previewZoom = 0;
    std::vector<std::unique_ptr<Band>> m_bands;
};

} // namespace rep
