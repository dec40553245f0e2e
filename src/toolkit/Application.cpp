#include "toolkit/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTranslator>

namespace tk {

bool setUpApplication()
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setStyle(new ProgramStyle);
    // Qt's own texts (file, colour and print dialogs, standard buttons).
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'*';
    // An underline under a shortcut letter breaks an Arabic word's joined
    // letters apart (Qt drops the letters before it): shortcuts work unmarked.
    if (hint == SH_UnderlineShortcut)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ProgramStyle::buttonLabel(Qt::LayoutDirection direction, const QRect &contents, const QSize &iconSize,
                               int textWidth, QRect *icon, QRect *text)
{
    // Laid out left to right, then mirrored inside the contents.
    const int labelWidth = iconSize.width() + kIconSpacing + textWidth;
    const int left = contents.x() + (contents.width() - labelWidth) / 2;
    *icon = QRect(QPoint(left, contents.y() + (contents.height() - iconSize.height()) / 2), iconSize);
    // A button too narrow for both keeps its icon inside; the caption takes the rest.
    if (icon->left() < contents.left())
        icon->moveLeft(contents.left());
    *text = QRect(icon->right() + 1 + kIconSpacing, contents.y(), contents.right() - icon->right() - kIconSpacing,
                  contents.height());
    if (direction == Qt::RightToLeft) {
        *icon = QStyle::visualRect(direction, contents, *icon);
        *text = QStyle::visualRect(direction, contents, *text);
    }
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // Qt centres a button's icon and caption together, then aligns the
    // caption beside the icon through a painter that takes the program's
    // direction, not the button's: a right-to-left button (or a left-to-right
    // one in this right-to-left program) puts its caption against the edge.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButtonLabel || !button || button->icon.isNull() || button->text.isEmpty()
        || (button->features & QStyleOptionButton::HasMenu)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = button->state & State_Enabled;
    QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    if (mode == QIcon::Normal && (button->state & State_HasFocus))
        mode = QIcon::Active;
    const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
    const QPixmap pixmap = button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatio(), mode, state);

    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    const int textWidth = button->fontMetrics.boundingRect(button->rect, flags, button->text).width();
    QRect iconRect, textRect;
    buttonLabel(button->direction, button->rect, pixmap.deviceIndependentSize().toSize(), textWidth, &iconRect,
                &textRect);
    painter->drawPixmap(iconRect, pixmap);
    const Qt::LayoutDirection before = painter->layoutDirection();
    painter->setLayoutDirection(button->direction);
    proxy()->drawItemText(painter, textRect,
                          flags | Qt::AlignAbsolute
                              | (button->direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                          button->palette, enabled, button->text, QPalette::ButtonText);
    painter->setLayoutDirection(before);
}

void ProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit || edit->layoutDirection() != Qt::RightToLeft
        || (edit->alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeading)
        return;
    edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | (edit->alignment() & Qt::AlignVertical_Mask));
}

} // namespace tk
