/*
 * Converts the integer colours of stored layouts and the options file to QColor and back. A value
 * of zero or more packs red in its low byte, green in the next and blue in the third; a negative
 * value is a system colour whose low byte is an index. That index is looked up in a table of
 * palette roles, so the colour follows whatever palette the caller passes, and indices without a
 * role get a fixed colour instead. The text helpers read and write the integers for the options
 * file, and setPanelColor paints a whole panel in one colour.
 */
#include "toolkit/Color.h"

#include <QApplication>
#include <QWidget>

namespace tk {

namespace {

// One row of the system-colour table: which index follows which palette group and role.
struct SystemEntry {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colours that have a palette role of their own.
constexpr SystemEntry kSystemRoles[] = {
    {1, QPalette::Active, QPalette::Window},            // desktop background
    {2, QPalette::Active, QPalette::Highlight},         // active caption
    {3, QPalette::Inactive, QPalette::Highlight},       // inactive caption
    {4, QPalette::Active, QPalette::Window},            // menu
    {5, QPalette::Active, QPalette::Base},              // window
    {6, QPalette::Active, QPalette::Shadow},            // window frame
    {7, QPalette::Active, QPalette::WindowText},        // menu text
    {8, QPalette::Active, QPalette::Text},              // window text
    {9, QPalette::Active, QPalette::HighlightedText},   // caption text
    {12, QPalette::Active, QPalette::Dark},             // application workspace
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button},           // button face
    {16, QPalette::Active, QPalette::Dark},             // button shadow
    {17, QPalette::Disabled, QPalette::Text},           // grey text
    {18, QPalette::Active, QPalette::ButtonText},
    {19, QPalette::Inactive, QPalette::HighlightedText},
    {20, QPalette::Active, QPalette::Light},            // button highlight
    {21, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},         // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},
    {24, QPalette::Active, QPalette::ToolTipBase},
    {26, QPalette::Active, QPalette::Link},             // hot light
    {29, QPalette::Active, QPalette::Highlight},        // menu highlight
    {30, QPalette::Active, QPalette::Window},           // menu bar
};

// Classic values for the system colours without a role.
QColor fixedSystemColor(int index)
{
    // Only indices missing from kSystemRoles reach this switch; any index not listed here, such as
    // 25, gets the default colour.
    switch (index) {
    case 0: return QColor(0xC8, 0xC8, 0xC8);   // scroll bar
    case 10: return QColor(0xB4, 0xB4, 0xB4);  // active border
    case 11: return QColor(0xF4, 0xF7, 0xFC);  // inactive border
    case 27: return QColor(0xB9, 0xD1, 0xEA);  // gradient active caption
    case 28: return QColor(0xD7, 0xE4, 0xF2);  // gradient inactive caption
    default: return QColor(0xF0, 0xF0, 0xF0);
    }
}

// system() sets the top bit, so every system colour is negative and every plain colour (at most
// 0xFFFFFF) is not.
bool isSystem(ColorValue value) { return value < 0; }
// Only the low byte is the index: clWindow, 0x80000005, gives 5, which kSystemRoles maps to the
// active Base role.
int systemIndex(ColorValue value) { return int(quint32(value) & 0xFFu); }

} // namespace

// Either out pointer may be null when the caller only needs the yes or no answer; plain colours
// and unmapped indices such as 10 give false.
bool systemColorRole(ColorValue value, QPalette::ColorGroup *group, QPalette::ColorRole *role)
{
    if (!isSystem(value))
        return false;
    const int index = systemIndex(value);
    for (const SystemEntry &e : kSystemRoles) {
        if (e.index == index) {
            if (group)
                *group = e.group;
            if (role)
                *role = e.role;
            return true;
        }
    }
    return false;
}

QColor toQColor(ColorValue value, const QPalette &palette)
{
    // Both markers are positive, so they must be caught here before their bits would be unpacked
    // as red, green and blue.
    if (value == clr::clNone || value == clr::clDefault)
        return QColor();
    if (isSystem(value)) {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        if (systemColorRole(value, &group, &role))
            return palette.color(group, role);
        return fixedSystemColor(systemIndex(value));
    }
    // clRed, 0x0000FF, gives red 255, green 0 and blue 0.
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor toQColor(ColorValue value)
{
    return toQColor(value, QApplication::palette());
}

// toRgb first, so colours given as HSV or CMYK still yield their channels; the result is never a
// system colour.
ColorValue fromQColor(const QColor &color)
{
    if (!color.isValid())
        return clr::clNone;
    const QColor c = color.toRgb();
    return ColorValue(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

QString colorToString(ColorValue value)
{
    return QString::number(value);
}

// Decimal is tried first, then hex after "$" or "0x". The upper bound is the full unsigned 32-bit
// range, so "$80000005" wraps to a negative value and reads back as system colour 5; anything
// unparsable or out of range gives the fallback.
ColorValue colorFromString(const QString &text, ColorValue fallback)
{
    bool ok = false;
    const QString t = text.trimmed();
    qlonglong v = t.toLongLong(&ok);
    if (!ok && (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)))
        v = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2).toLongLong(&ok, 16);
    if (!ok || v < qlonglong(INT32_MIN) || v > qlonglong(UINT32_MAX))
        return fallback;
    return ColorValue(quint32(v));
}

// Child widgets without a palette of their own inherit these roles; autoFillBackground makes a
// plain widget actually paint its Window role.
void setPanelColor(QWidget *panel, const QColor &color)
{
    if (!panel)
        return;
    QPalette pal = panel->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, color);
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
}

} // namespace tk
