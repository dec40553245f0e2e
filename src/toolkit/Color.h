#pragma once
// Colours as the stored layouts and the options file give them: integers in
// the 0x00BBGGRR order, where a negative value names a system colour
// (0x80000000 | index) that follows the current palette.

#include <QColor>
#include <QPalette>

class QWidget;

namespace tk {

using ColorValue = qint32;

namespace clr {
constexpr ColorValue system(int index) { return ColorValue(0x80000000u | unsigned(index)); }
constexpr ColorValue clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
    clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000,
    clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00,
    clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
    clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr ColorValue clScrollBar = system(0), clBackground = system(1),
    clActiveCaption = system(2), clInactiveCaption = system(3), clMenu = system(4),
    clWindow = system(5), clWindowFrame = system(6), clMenuText = system(7),
    clWindowText = system(8), clCaptionText = system(9), clActiveBorder = system(10),
    clInactiveBorder = system(11), clAppWorkSpace = system(12), clHighlight = system(13),
    clHighlightText = system(14), clBtnFace = system(15), clBtnShadow = system(16),
    clGrayText = system(17), clBtnText = system(18), clInactiveCaptionText = system(19),
    clBtnHighlight = system(20), cl3DDkShadow = system(21), cl3DLight = system(22),
    clInfoText = system(23), clInfoBk = system(24), clHotLight = system(26),
    clGradientActiveCaption = system(27), clGradientInactiveCaption = system(28),
    clMenuHighlight = system(29), clMenuBar = system(30);
constexpr ColorValue clNone = 0x1FFFFFFF, clDefault = 0x20000000;
} // namespace clr

// The colour an integer stands for; system colours come from the given
// palette (the application's when none). clNone and clDefault give an
// invalid QColor.
QColor toQColor(ColorValue value, const QPalette &palette);
QColor toQColor(ColorValue value);
// The integer of a colour (alpha dropped); an invalid colour gives clNone.
ColorValue fromQColor(const QColor &color);
// The palette role a system colour follows; false when it is not one that
// maps (then toQColor uses a fixed stand-in).
bool systemColorRole(ColorValue value, QPalette::ColorGroup *group, QPalette::ColorRole *role);
// Text form as the options file keeps it: decimal.
QString colorToString(ColorValue value);
ColorValue colorFromString(const QString &text, ColorValue fallback);

// Paints a panel and the edits on it in one colour (window, base and button
// roles), as data-entry panels do to show they are editable.
void setPanelColor(QWidget *panel, const QColor &color);

} // namespace tk
