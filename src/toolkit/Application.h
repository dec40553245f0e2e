#pragma once
// What every run of the program sets up before its first window: the
// right-to-left layout, Qt's own Arabic texts for its standard dialogs and
// buttons, and the program's style.

#include <QProxyStyle>

class QStyleOptionButton;

namespace tk {

// Right to left, Qt's Arabic translations (when installed) and the style
// below. False when the translations could not be loaded; the rest is set
// up all the same.
bool setUpApplication();

// The desktop style with the program's own touches:
// - password boxes show "*" for each character;
// - shortcut letters are not underlined, which would break Arabic words;
// - a push button with an icon keeps its caption beside the icon, with the
//   usual spacing, in either direction, instead of against the button's edge;
// - a right-to-left edit box keeps its text at the right whatever the text
//   (Qt aligns a box to its text's direction, so numbers and dates went to
//   the left edge); a box given an alignment of its own keeps it.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    // Where a button draws its icon and its caption inside `contents`: the
    // two centred together, the icon first in reading order, the caption
    // beside it.
    static void buttonLabel(Qt::LayoutDirection direction, const QRect &contents, const QSize &iconSize,
                            int textWidth, QRect *icon, QRect *text);
    static constexpr int kIconSpacing = 4;
};

} // namespace tk
