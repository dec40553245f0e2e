/*
 * Implements FormSheet's helpers. Each adds one element to the band given at construction and sets
 * its font, alignment and direction as needed. The composite helpers build on the simple ones:
 * pair uses right and box, entries repeats pair down the page, dataBox is a box bound to a record
 * field later, and doubleFrame draws frame twice. Positions go straight to the band, so callers
 * work in its layout units. FormEmblem supplies the image that emblem places.
 */
#include "reports/FormSheet.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

using rep::designedDirection;

// The function-local static is drawn on the first call only, on a 500×500 transparent canvas.
// Every later call returns that same image.
QImage FormEmblem()
{
    // Drawn once: two rings, a wreath of dots and an eight-pointed star.
    static const QImage emblem = [] {
        const int size = 500;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(size / 2.0, size / 2.0);
        const QColor ink(40, 40, 40);
        p.setPen(QPen(ink, 14));
        p.drawEllipse(c, 236, 236);
        p.setPen(QPen(ink, 5));
        p.drawEllipse(c, 200, 200);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // 36 dots, 10 degrees apart, on radius 218. They sit between the outer ring at 236 and the
        // inner ring at 200.
        for (int i = 0; i < 36; ++i) {
            const double a = i * 2 * M_PI / 36;
            p.drawEllipse(c + QPointF(218 * qCos(a), 218 * qSin(a)), 6, 6);
        }
        QPainterPath star;
        // 16 vertices alternate between radius 170 (even i) and 80 (odd i), 22.5 degrees apart.
        // They start at -90 degrees, straight up since y grows downward, which gives eight points.
        for (int i = 0; i < 16; ++i) {
            const double r = i % 2 ? 80 : 170;
            const double a = i * M_PI / 8 - M_PI / 2;
            const QPointF pt = c + QPointF(r * qCos(a), r * qSin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        // A white disc of radius 52 under an ink disc of radius 30 leaves a white ring 22 units
        // wide at the star's centre.
        p.setBrush(Qt::white);
        p.drawEllipse(c, 52, 52);
        p.setBrush(ink);
        p.drawEllipse(c, 30, 30);
        return image;
    }();
    return emblem;
}

rep::TextElement *FormSheet::right(const QString &name, const QString &caption, double x, double top,
                                   const QFont &font)
{
    // The right anchor keeps the element's right edge at x as its auto width follows the text.
    rep::TextElement *e = m_band->addAutoLabel(name, caption, rep::Anchor::Right, x, top);
    e->setFont(font);
    e->setDirection(designedDirection(caption));
    return e;
}

rep::TextElement *FormSheet::left(const QString &name, const QString &caption, double x, double top,
                                  const QFont &font)
{
    // The left anchor keeps the left edge at x, and left alignment keeps the text against it.
    rep::TextElement *e = m_band->addAutoLabel(name, caption, rep::Anchor::Left, x, top);
    e->setFont(font);
    e->setAlignment(rep::HAlign::Left);
    e->setDirection(designedDirection(caption));
    return e;
}

rep::TextElement *FormSheet::centred(const QString &name, const QString &caption, double left, double width,
                                     double top, const QFont &font)
{
    rep::TextElement *e = m_band->addLabel(name, caption, left, top, width);
    e->setFont(font);
    e->setAlignment(rep::HAlign::Center);
    e->setDirection(designedDirection(caption));
    return e;
}

rep::TextElement *FormSheet::box(const QString &name, const QString &caption, double left, double top,
                                 double width, const QFont &font, int lines)
{
    // The height is lines times the font's line height. Wrapping is turned on only for more than
    // one line, so a single-line box never breaks its text.
    rep::TextElement *e = m_band->addLabel(name, caption, left, top, width, lines * rep::lineHeight(font));
    e->setFont(font);
    e->setWordWrap(lines > 1);
    return e;
}

rep::TextElement *FormSheet::dataBox(const QString &name, const QString &field, double left, double top,
                                     double width, const QFont &font)
{
    rep::TextElement *e = box(name, QString(), left, top, width, font);
    // No dataset yet: the field is only named here, and the record is attached when the form binds
    // its data texts.
    e->setDataField(nullptr, field);
    return e;
}

rep::TextElement *FormSheet::pair(const QString &captionName, const QString &caption, const QString &valueName,
                                  double x, double top, double captionWidth, double width,
                                  const QFont &captionFont, const QFont &valueFont)
{
    right(captionName, caption, x, top, captionFont);
    // The value box ends captionWidth left of x. Example: x = 500, captionWidth = 100, width = 200
    // gives a box from 200 to 400.
    return box(valueName, QString(), x - captionWidth - width, top, width, valueFont);
}

double FormSheet::entries(const QList<Entry> &list, double x, double top, double row, double captionWidth,
                          double width, const QFont &captionFont, const QFont &valueFont)
{
    double y = top;
    for (const Entry &e : list) {
        rep::TextElement *value =
            pair(QStringLiteral("Cap") + e.value, e.caption, e.value, x, y, captionWidth, width, captionFont, valueFont);
        // An entry without a field keeps an unbound box, to be filled by name with setText.
        if (!e.field.isEmpty())
            value->setDataField(nullptr, e.field);
        y += row;
    }
    return y;
}

double FormSheet::gapRight(const QString &caption, int before, double captionRight, const QFont &font)
{
    // For a right-aligned right-to-left caption, its first characters sit at the right edge.
    // Subtracting their measured width therefore gives where the gap after them begins.
    return captionRight - rep::measureText(font, caption.left(before)).width();
}

void FormSheet::frame(const QString &name, const QRectF &rect, double pen)
{
    m_band->addShape(name, rep::ShapeElement::Shape::Rectangle, rect.left(), rect.top(), rect.width(),
                     rect.height(), pen);
}

void FormSheet::doubleFrame(const QString &name, const QRectF &inner, double gap, double outerPen,
                            double innerPen)
{
    // The outer frame grows by gap on every side and is named name plus "Outer". The inner frame
    // keeps the plain name.
    frame(name + QStringLiteral("Outer"), inner.adjusted(-gap, -gap, gap, gap), outerPen);
    frame(name, inner, innerPen);
}

void FormSheet::doubleRule(const QString &name, double left, double right, double top)
{
    // Each line is 1 unit high with a 1.5 pen; the second starts 3 units below the first.
    m_band->addShape(name, rep::ShapeElement::Shape::HorLine, left, top, right - left, 1, 1.5);
    m_band->addShape(name + QStringLiteral("2"), rep::ShapeElement::Shape::HorLine, left, top + 3, right - left,
                     1, 1.5);
}

rep::ImageElement *FormSheet::emblem(const QString &name, double left, double top, double width, double height)
{
    return m_band->addImage(name, FormEmblem(), left, top, width, height);
}
