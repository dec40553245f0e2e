/*
 * Custom label and button widgets. ShadowLabelBase paints its own text. Each setter stores a value
 * and skips all work when the value is unchanged; it then either repaints, or, when the text's
 * size can change, goes through textChanged to recompute geometry. paintEvent places the text,
 * optionally rotated, and draws shadow copies, a highlight and the text on top. A label with a
 * focus control grabs its mnemonic as a shortcut and passes focus on. DialogButton maps a
 * ButtonKind, one per type and language, onto default, cancel, modal result, caption and icon. On
 * a click it routes help, closes its window or ends a QDialog.
 */
#include "shell/LabelControls.h"

#include <QDialog>
#include <QEnterEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <array>
#include <climits>

// ---------------------------------------------------------------------------
// ShadowLabelBase

namespace {

// Upper bound for shadow depth and copy count. setShadowDepth and setShadowSize clamp into
// 0..1280, so 2000 becomes 1280 and -5 becomes 0. That bounds how many times paintEvent draws the
// text.
constexpr int kMaxShadow = 1280;

// One row of kPresets: the seven highlight and shadow values a named style sets, plus whether the
// text colour becomes the palette's button colour.
struct StylePreset {
    ShadowLabelBase::TDirection highlightDirection;
    int highlightDepth;
    ShadowLabelBase::TDirection shadowDirection;
    int shadowDepth;
    // The number of shadow copies drawn, not a pixel distance.
    int shadowSize;
    bool buttonFaceText;
};

using L = ShadowLabelBase;

// Indexed by TShadowStyle; ssCustom's row is never applied.
constexpr std::array<StylePreset, 11> kPresets{{
    {L::drNone, 0, L::drNone, 0, 0, false},          // ssNone
    {L::drNone, 0, L::drNone, 0, 0, false},          // ssCustom
    {L::drUpLeft, 1, L::drNone, 0, 0, false},        // ssRaised
    {L::drUpLeft, 1, L::drDownRight, 1, 1, true},    // ssRaisedColor
    {L::drUpLeft, 1, L::drDownRight, 1, 1, false},   // ssRaisedShadow
    {L::drUpLeft, 1, L::drDownRight, 1, 4, false},   // ssRaisedThickShadow
    {L::drDownRight, 1, L::drNone, 0, 0, false},     // ssRecessed
    {L::drDownRight, 1, L::drUpLeft, 1, 1, true},    // ssRecessedColor
    {L::drDownRight, 1, L::drUpLeft, 1, 1, false},   // ssRecessedShadow
    {L::drNone, 0, L::drDownRight, 2, 1, false},     // ssShadow
    {L::drNone, 0, L::drDownRight, 1, 4, false},     // ssThickShadow
}};

// Assigns and tells whether the value changed.
template <typename T>
bool changeValue(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

ShadowLabelBase::ShadowLabelBase(QWidget *parent) : ShadowLabelBase(QString(), parent) {}

// The highlight and shadow colours start as the palette's Light and Dark. The text is assigned
// directly with no shortcut grab, since no focus control can be set yet.
ShadowLabelBase::ShadowLabelBase(const QString &text, QWidget *parent)
    : QWidget(parent),
      m_highlightColor(palette().color(QPalette::Light)),
      m_shadowColor(palette().color(QPalette::Dark))
{
    m_text = text;
    textChanged();
}

// Gives the unit step for a direction in widget coordinates, where y grows downward, so drUpLeft
// is (-1, -1). paintEvent multiplies the step by a depth.
QPoint ShadowLabelBase::step(TDirection direction)
{
    switch (direction) {
    case drNone: return {0, 0};
    case drUp: return {0, -1};
    case drDown: return {0, 1};
    case drLeft: return {-1, 0};
    case drRight: return {1, 0};
    case drUpLeft: return {-1, -1};
    case drUpRight: return {1, -1};
    case drDownLeft: return {-1, 1};
    case drDownRight: return {1, 1};
    }
    return {0, 0};
}

// The mnemonic comes from the text, so the shortcut is grabbed again before the size is
// recomputed.
void ShadowLabelBase::setText(const QString &text)
{
    if (!changeValue(m_text, text))
        return;
    updateShortcut();
    textChanged();
}

void ShadowLabelBase::setAlignment(Qt::Alignment alignment)
{
    // Only the horizontal bits are kept. Vertical placement comes from setVerticalAlignment
    // instead.
    if (changeValue(m_alignment, alignment & Qt::AlignHorizontal_Mask))
        update();
}

void ShadowLabelBase::setWordWrap(bool on)
{
    if (changeValue(m_wordWrap, on))
        textChanged();
}

void ShadowLabelBase::setShowAccelChar(bool on)
{
    if (!changeValue(m_showAccelChar, on))
        return;
    updateShortcut();
    textChanged();
}

void ShadowLabelBase::setFocusControl(QWidget *control)
{
    m_focusControl = control;
    updateShortcut();
}

void ShadowLabelBase::setAutoSize(bool on)
{
    if (changeValue(m_autoSize, on))
        textChanged();
}

void ShadowLabelBase::setTransparent(bool on)
{
    if (changeValue(m_transparent, on))
        update();
}

void ShadowLabelBase::setAngle(int degrees)
{
    // The angle is normalised to 0..359 before comparing: -90 becomes 270 and 450 becomes 90. Any
    // non-zero angle turns auto-size off. updateGeometry runs because sizeHint depends on the
    // angle.
    int angle = degrees % 360;
    if (angle < 0)
        angle += 360;
    if (!changeValue(m_angle, angle))
        return;
    if (m_angle != 0)
        m_autoSize = false;
    updateGeometry();
    update();
}

void ShadowLabelBase::setOffsetX(int pixels)
{
    if (!changeValue(m_offsetX, pixels))
        return;
    // Only a positive offset turns auto-size off; zero or a negative offset leaves it as it was.
    if (pixels > 0)
        m_autoSize = false;
    update();
}

void ShadowLabelBase::setOffsetY(int pixels)
{
    if (!changeValue(m_offsetY, pixels))
        return;
    if (pixels > 0)
        m_autoSize = false;
    update();
}

void ShadowLabelBase::setVerticalAlignment(TVerticalAlignment alignment)
{
    if (changeValue(m_verticalAlignment, alignment))
        update();
}

void ShadowLabelBase::setShadowStyle(TShadowStyle style)
{
    // ssCustom keeps whatever values are set. Any other style overwrites all seven values and
    // resets both colours from the palette. A preset without button-face text leaves the
    // foreground colour as it is; it does not restore it.
    if (!changeValue(m_shadowStyle, style) || style == ssCustom)
        return;
    const StylePreset &preset = kPresets[size_t(style)];
    m_highlightDirection = preset.highlightDirection;
    m_highlightDepth = preset.highlightDepth;
    m_highlightColor = palette().color(QPalette::Light);
    m_shadowDirection = preset.shadowDirection;
    m_shadowDepth = preset.shadowDepth;
    m_shadowSize = preset.shadowSize;
    m_shadowColor = palette().color(QPalette::Dark);
    if (preset.buttonFaceText) {
        QPalette pal = palette();
        pal.setColor(foregroundRole(), pal.color(QPalette::Button));
        setPalette(pal);
    }
    update();
}

// One of the seven highlight and shadow values changed on its own.
void ShadowLabelBase::customised()
{
    // This is reached only from the seven individual setters, so changing one value directly marks
    // the style ssCustom. setShadowStyle writes the fields itself and keeps its named style.
    m_shadowStyle = ssCustom;
    update();
}

void ShadowLabelBase::setHighlightDirection(TDirection direction)
{
    if (changeValue(m_highlightDirection, direction))
        customised();
}

void ShadowLabelBase::setHighlightDepth(int pixels)
{
    if (changeValue(m_highlightDepth, pixels))
        customised();
}

void ShadowLabelBase::setHighlightColor(const QColor &color)
{
    if (changeValue(m_highlightColor, color))
        customised();
}

void ShadowLabelBase::setShadowDirection(TDirection direction)
{
    if (changeValue(m_shadowDirection, direction))
        customised();
}

void ShadowLabelBase::setShadowDepth(int pixels)
{
    if (changeValue(m_shadowDepth, std::clamp(pixels, 0, kMaxShadow)))
        customised();
}

void ShadowLabelBase::setShadowSize(int copies)
{
    if (changeValue(m_shadowSize, std::clamp(copies, 0, kMaxShadow)))
        customised();
}

void ShadowLabelBase::setShadowColor(const QColor &color)
{
    if (changeValue(m_shadowColor, color))
        customised();
}

int ShadowLabelBase::textFlags() const
{
    // visualAlignment swaps left and right for a right-to-left label. The vertical part is always
    // top here, because paintEvent moves the rectangle itself. Without showAccelChar neither
    // mnemonic flag is set, so an ampersand is drawn as written.
    int flags = int(QStyle::visualAlignment(layoutDirection(), m_alignment)) | Qt::AlignTop
                | Qt::TextExpandTabs;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    if (m_showAccelChar)
        flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                                : Qt::TextHideMnemonic;
    return flags;
}

QSize ShadowLabelBase::textSize() const
{
    const QFontMetrics metrics(font());
    // Rotated text is measured as one line, and its unrotated size becomes the rotated bounding
    // box. For example, 100 by 20 at 90 degrees gives 20 by 100.
    if (m_angle != 0) {
        const int flags = Qt::TextSingleLine | (textFlags() & (Qt::TextShowMnemonic | Qt::TextHideMnemonic));
        const QSize unrotated = metrics.size(flags, m_text);
        const qreal radians = qDegreesToRadians(qreal(m_angle));
        const qreal c = qAbs(qCos(radians)), s = qAbs(qSin(radians));
        return {int(unrotated.width() * c + unrotated.height() * s),
                int(unrotated.width() * s + unrotated.height() * c)};
    }
    // With word wrap, lines break at the current contents width, which is at least 1. Without it,
    // the width is a large bound, so nothing wraps.
    const int width = m_wordWrap ? qMax(1, contentsRect().width()) : INT_MAX / 4;
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 4), textFlags(), m_text).size();
}

QSize ShadowLabelBase::sizeHint() const
{
    const QSize text = textSize();
    const QMargins margins = contentsMargins();
    return {text.width() + margins.left() + margins.right(), text.height() + margins.top() + margins.bottom()};
}

QSize ShadowLabelBase::minimumSizeHint() const
{
    // A wrapping label's height depends on its width, so it gives no minimum and a layout may
    // narrow it.
    return m_wordWrap ? QSize() : sizeHint();
}

void ShadowLabelBase::textChanged()
{
    updateGeometry();
    // With word wrap, auto-size keeps the current width and fits only the height. Otherwise both
    // dimensions follow sizeHint.
    if (m_autoSize) {
        const QSize hint = sizeHint();
        resize(m_wordWrap ? QSize(width(), hint.height()) : hint);
    }
    update();
}

void ShadowLabelBase::updateShortcut()
{
    // The previous grab is released first, so at most one shortcut is held at a time. A new one is
    // taken only when mnemonics are shown and there is a control to focus.
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    if (m_showAccelChar && m_focusControl)
        m_shortcutId = grabShortcut(QKeySequence::mnemonic(m_text));
}

bool ShadowLabelBase::event(QEvent *event)
{
    // The grabbed mnemonic arrives here and moves focus to the focus control, rather than acting
    // on the label.
    if (event->type() == QEvent::Shortcut && m_focusControl) {
        m_focusControl->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void ShadowLabelBase::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A font change alters the text size, so it goes through textChanged. Enabled and direction
    // changes only alter the drawing.
    if (event->type() == QEvent::FontChange)
        textChanged();
    else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange)
        update();
}

void ShadowLabelBase::mouseEnter()
{
    // The signal carries the label itself, so one slot can serve several labels.
    emit mouseEntered(this);
}

void ShadowLabelBase::mouseLeave()
{
    emit mouseLeft(this);
}

void ShadowLabelBase::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    mouseEnter();
}

void ShadowLabelBase::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    mouseLeave();
}

void ShadowLabelBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A painter reads text in the program's direction, not the label's.
    painter.setLayoutDirection(layoutDirection());
    painter.setFont(font());
    const QRect client = contentsRect();
    if (!m_transparent)
        painter.fillRect(client, palette().color(backgroundRole()));

    const int flags = textFlags();
    QRect rect = client;
    QSize unrotated;
    if (m_angle != 0) {
        // The rotated text's bounding box, then the point where its first
        // character's top-left corner lands, quadrant by quadrant.
        const int mnemonic = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
        // The rotation uses the single-line size, with the same mnemonic handling as the text
        // flags, so it matches textSize.
        unrotated = QFontMetrics(font()).size(Qt::TextSingleLine | mnemonic, m_text);
        const qreal radians = qDegreesToRadians(qreal(m_angle));
        const int wCos = int(unrotated.width() * qCos(radians));
        const int wSin = int(unrotated.width() * qSin(radians));
        const int hCos = int(unrotated.height() * qCos(radians));
        const int hSin = int(unrotated.height() * qSin(radians));
        int boxWidth, boxHeight;
        // The quadrant chooses signs that keep the box positive. For text 100 by 20 at 90 degrees,
        // cos is 0 and sin is 1, so the second branch gives a box 20 wide and 100 high.
        if (m_angle < 90) {
            boxWidth = hSin + wCos;
            boxHeight = wSin + hCos;
        } else if (m_angle < 180) {
            boxWidth = hSin - wCos;
            boxHeight = wSin - hCos;
        } else if (m_angle < 270) {
            boxWidth = -wCos - hSin;
            boxHeight = -wSin - hCos;
        } else {
            boxWidth = wCos - hSin;
            boxHeight = hCos - wSin;
        }
        // The box is capped at the client's right and bottom edge coordinates, so the free space
        // computed below is never negative.
        boxWidth = qMin(boxWidth, client.right() + 1);
        boxHeight = qMin(boxHeight, client.bottom() + 1);
        QPoint at = client.topLeft();
        const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), m_alignment);
        const int freeWidth = client.right() + 1 - boxWidth;
        // Free space is halved for centre and taken whole for right; left alignment leaves the box
        // at the client's left. Vertical alignment uses the same rule.
        if (horizontal & Qt::AlignHCenter)
            at.rx() += freeWidth / 2;
        else if (horizontal & Qt::AlignRight)
            at.rx() += freeWidth;
        const int freeHeight = client.bottom() + 1 - boxHeight;
        if (m_verticalAlignment == vaCenter)
            at.ry() += freeHeight / 2;
        else if (m_verticalAlignment == vaBottom)
            at.ry() += freeHeight;
        // This moves from the box's corner to where the rotated text's origin lands. At 90 degrees
        // the point is (0, 100), the bottom-left, and the text runs upward. At 180 degrees it is
        // (100, 20), and the text runs leftward, upside down.
        if (m_angle < 90)
            at += QPoint(0, wSin);
        else if (m_angle < 180)
            at += QPoint(-wCos, boxHeight);
        else if (m_angle < 270)
            at += QPoint(boxWidth, -hCos);
        else
            at += QPoint(-hSin, 0);
        rect.moveTopLeft(at);
    } else if (m_verticalAlignment != vaTop) {
        // Without rotation, the wrapped text's height is measured with the same flags, and the
        // rectangle moves down by all or half of the space left.
        const int freeHeight = rect.height() - painter.boundingRect(rect, flags, m_text).height();
        rect.translate(0, m_verticalAlignment == vaCenter ? freeHeight / 2 : freeHeight);
    }
    // The offsets apply after alignment, in both the rotated and the plain case.
    rect.translate(m_offsetX, m_offsetY);

    // Each copy is drawn at delta from the text's position. A rotated copy is drawn after
    // translating to the anchor plus delta and turning by minus the angle. Positive angles
    // therefore turn counterclockwise on screen, while the delta stays a screen offset.
    const auto draw = [&](QPoint delta, const QColor &color) {
        painter.setPen(color);
        if (m_angle == 0) {
            painter.drawText(rect.translated(delta), flags, m_text);
            return;
        }
        painter.save();
        painter.translate(rect.topLeft() + delta);
        painter.rotate(-m_angle);
        painter.drawText(QRect(QPoint(0, 0), unrotated),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine
                             | (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)),
                         m_text);
        painter.restore();
    };

    // A disabled label ignores the shadow style and is drawn embossed: a Light copy one pixel
    // down-right, under a Dark one.
    if (!isEnabled()) {
        draw({1, 1}, palette().color(QPalette::Light));
        draw({0, 0}, palette().color(QPalette::Dark));
        return;
    }
    // Shadow copies go first so the highlight and the text cover them. Copies start one depth
    // away, and each next copy is one step further. For example, ssThickShadow (depth 1, size 4,
    // down-right) draws at (1,1) through (4,4). A size of 0 draws none.
    if (m_shadowStyle != ssNone) {
        const QPoint shadowStep = step(m_shadowDirection);
        QPoint at = shadowStep * m_shadowDepth;
        for (int copy = 0; copy < m_shadowSize; ++copy, at += shadowStep)
            draw(at, m_shadowColor);
        // The highlight is always drawn under a style. With drNone it lands at (0,0) and the text
        // covers it.
        draw(step(m_highlightDirection) * m_highlightDepth, m_highlightColor);
    }
    draw({0, 0}, palette().color(foregroundRole()));
}

// ---------------------------------------------------------------------------
// Help contexts

namespace {
constexpr const char *kHelpContextProperty = "helpContext";
// Set through DialogButton::setHelpHandler. While it is empty, a help button skips the context
// search and ends the click with its mrNone result, which does nothing.
std::function<void(int)> &helpHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

void setHelpContext(QWidget *widget, int context)
{
    widget->setProperty(kHelpContextProperty, context);
}

// A widget without the property reads as 0, which clickAction treats as no context.
int helpContext(const QWidget *widget)
{
    return widget->property(kHelpContextProperty).toInt();
}

// ---------------------------------------------------------------------------
// DialogButton

namespace {

using B = DialogButton;

// Button types, in the order of the rows of kTypes. kCaptions starts at btCancel because Ok has a
// fixed caption.
enum ButtonType { btOk, btCancel, btHelp, btYes, btNo, btClose, btAbort, btRetry, btIgnore, btAll,
                  btDone, btPrev, btNext, btFinish, ButtonTypeCount };

// What a kind sets on the button. kind() compares these against the button's current state.
struct TypeInfo {
    int modalResult;
    bool isDefault;
    bool isCancel;
    QStyle::StandardPixmap icon;
};

constexpr std::array<TypeInfo, ButtonTypeCount> kTypes{{
    {B::mrOk, true, false, QStyle::SP_DialogOkButton},
    {B::mrCancel, false, true, QStyle::SP_DialogCancelButton},
    {B::mrNone, false, false, QStyle::SP_DialogHelpButton},
    {B::mrYes, true, false, QStyle::SP_DialogYesButton},
    {B::mrNo, false, true, QStyle::SP_DialogNoButton},
    {B::mrNone, false, false, QStyle::SP_DialogCloseButton},
    {B::mrAbort, false, false, QStyle::SP_DialogAbortButton},
    {B::mrRetry, false, false, QStyle::SP_DialogRetryButton},
    {B::mrIgnore, false, false, QStyle::SP_DialogIgnoreButton},
    {B::mrAll, false, false, QStyle::SP_DialogYesToAllButton},
    {B::mrDone, true, false, QStyle::SP_DialogApplyButton},
    {B::mrNone, false, false, QStyle::SP_ArrowBack},
    {B::mrNone, true, false, QStyle::SP_ArrowForward},
    {B::mrFinish, true, false, QStyle::SP_DialogApplyButton},
}};

// Captions per type (from cancel on), in the order of Language.
constexpr std::array<std::array<const char *, B::LanguageCount>, ButtonTypeCount - 1> kCaptions{{
    {"Cancel", "Отмена", "Скасувати", "Annuler", "Cancelar", "Cancelar", "Abbrechen", "Annuller",
     "Annulla", "Avbryt", "Annuleren", "Anuluj", "Mégse", "İptal", "Zrušiť", "취소", "取消"},
    {"&Help", "&Справка", "&Довідка", "&Aide", "Aj&uda", "Ay&uda", "&Hilfe", "&Hjælp", "&Guida",
     "&Hjälp", "&Help", "&Pomoc", "&Súgó", "&Yardım", "&Pomocník", "도움말(&H)", "帮助(&H)"},
    {"&Yes", "&Да", "&Так", "&Oui", "&Sim", "&Sí", "&Ja", "&Ja", "&Sì", "&Ja", "&Ja", "&Tak", "&Igen",
     "&Evet", "Án&o", "예(&Y)", "是(&Y)"},
    {"&No", "&Нет", "&Ні", "&Non", "&Não", "&No", "&Nein", "&Nej", "&No", "&Nej", "&Nee", "&Nie",
     "&Nem", "&Hayır", "&Nie", "아니요(&N)", "否(&N)"},
    {"&Close", "&Закрыть", "&Закрити", "&Fermer", "&Fechar", "&Cerrar", "&Schließen", "&Luk",
     "&Chiudi", "&Stäng", "&Sluiten", "&Zamknij", "&Bezárás", "&Kapat", "&Zavrieť", "닫기(&C)",
     "关闭(&C)"},
    {"Abort", "Прервать", "Перервати", "Abandonner", "Abortar", "Anular", "Abbrechen", "Afbryd",
     "Interrompi", "Avbryt", "Afbreken", "Przerwij", "Megszakítás", "Durdur", "Prerušiť", "중단",
     "中止"},
    {"&Retry", "&Повтор", "&Повторити", "&Réessayer", "&Repetir", "&Reintentar", "&Wiederholen",
     "&Prøv igen", "&Riprova", "&Försök igen", "&Opnieuw", "&Ponów", "Ú&jra", "&Yeniden dene",
     "&Opakovať", "다시 시도(&R)", "重试(&R)"},
    {"&Ignore", "&Пропустить", "&Пропустити", "&Ignorer", "&Ignorar", "&Omitir", "&Ignorieren",
     "&Ignorer", "&Ignora", "&Ignorera", "&Negeren", "&Ignoruj", "&Kihagyás", "&Yoksay",
     "&Ignorovať", "무시(&I)", "忽略(&I)"},
    {"&All", "&Все", "&Усі", "&Tous", "&Todos", "&Todos", "&Alle", "&Alle", "&Tutti", "&Alla",
     "&Alles", "&Wszystkie", "&Mind", "&Tümü", "&Všetko", "모두(&A)", "全部(&A)"},
    {"&Done", "&Готово", "&Готово", "&Terminé", "&Concluído", "&Hecho", "&Fertig", "&Færdig",
     "&Fatto", "&Klar", "&Gereed", "&Gotowe", "&Kész", "&Tamam", "&Hotovo", "완료(&D)", "完成(&D)"},
    {"< &Back", "< &Назад", "< &Назад", "< &Précédent", "< &Voltar", "< &Atrás", "< &Zurück",
     "< &Tilbage", "< &Indietro", "< &Tillbaka", "< &Vorige", "< &Wstecz", "< &Vissza", "< &Geri",
     "< &Späť", "< 뒤로(&B)", "< 上一步(&B)"},
    {"&Next >", "&Далее >", "&Далі >", "&Suivant >", "&Avançar >", "&Siguiente >", "&Weiter >",
     "&Næste >", "&Avanti >", "&Nästa >", "&Volgende >", "&Dalej >", "&Tovább >", "&İleri >",
     "Ď&alej >", "다음(&N) >", "下一步(&N) >"},
    {"&Finish", "&Готово", "&Готово", "&Terminer", "&Concluir", "&Finalizar", "&Fertig stellen",
     "&Udfør", "&Fine", "&Slutför", "&Voltooien", "&Zakończ", "&Befejezés", "&Son", "&Dokončiť",
     "마침(&F)", "完成(&F)"},
}};

// Ok is a single kind. After it, each type has LanguageCount consecutive kinds starting at
// pbkCancel. With N languages, pbkCancel + 2N + 3 gives btCancel + 2, which is btYes.
int typeOf(B::ButtonKind kind)
{
    if (kind == B::pbkOk)
        return btOk;
    return btCancel + (int(kind) - B::pbkCancel) / B::LanguageCount;
}

bool validKind(int kind)
{
    // An inclusive range check from pbkCustom to pbkLast.
    return kind >= B::pbkCustom && kind <= B::pbkLast;
}

} // namespace

DialogButton::DialogButton(QWidget *parent) : QPushButton(parent)
{
    // Every click goes through clickAction, which reads the kind at that moment.
    connect(this, &QAbstractButton::clicked, this, &DialogButton::clickAction);
}

DialogButton::DialogButton(ButtonKind kind, QWidget *parent) : DialogButton(parent)
{
    setKind(kind);
}

DialogButton::ButtonKind DialogButton::localised(ButtonKind englishKind, Language language)
{
    // Custom, Ok and out-of-range kinds have no language variants and come back unchanged.
    if (englishKind <= pbkOk || !validKind(englishKind))
        return englishKind;
    // Rounds down to the group's first kind, language 0: pbkCancel + 2N + 3 becomes pbkCancel +
    // 2N. Adding the language then picks the column.
    const int english = pbkCancel + (int(englishKind) - pbkCancel) / LanguageCount * LanguageCount;
    return ButtonKind(english + int(language));
}

QString DialogButton::caption(ButtonKind kind)
{
    if (kind == pbkCustom || !validKind(kind))
        return QString();
    if (kind == pbkOk)
        return QStringLiteral("OK");
    const int offset = int(kind) - pbkCancel;
    // The row is offset / LanguageCount, with row 0 being Cancel. The column is offset %
    // LanguageCount, which is the language.
    return QString::fromUtf8(kCaptions[size_t(offset / LanguageCount)][size_t(offset % LanguageCount)]);
}

void DialogButton::setHelpHandler(std::function<void(int)> handler)
{
    helpHandler() = std::move(handler);
}

DialogButton::ButtonKind DialogButton::kind() const
{
    // Once the default, cancel or modal-result state no longer matches the type, m_kind is changed
    // to pbkCustom and stays so, even in this const call.
    if (m_kind != pbkCustom) {
        const TypeInfo &info = kTypes[size_t(typeOf(m_kind))];
        if (isDefault() != info.isDefault || m_cancel != info.isCancel || m_modalResult != info.modalResult)
            m_kind = pbkCustom;
    }
    return m_kind;
}

void DialogButton::setKind(ButtonKind kind)
{
    // Invalid kinds and the current kind are ignored. The comparison goes through kind(), so a
    // button changed to custom can be set back to its former kind.
    if (!validKind(kind) || kind == this->kind())
        return;
    m_kind = kind;
    // Custom leaves the default, cancel, result, caption and icon as they are.
    if (kind == pbkCustom)
        return;
    const TypeInfo &info = kTypes[size_t(typeOf(kind))];
    setDefault(info.isDefault);
    setCancel(info.isCancel);
    m_modalResult = info.modalResult;
    setText(caption(kind));
    // The icon is set only when the style shows icons on dialog buttons; otherwise any existing
    // icon stays.
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this))
        setIcon(style()->standardIcon(info.icon, nullptr, this));
}

void DialogButton::setCancel(bool on)
{
    m_cancel = on;
    // The Escape shortcut is created once, on the first enabling, and is only enabled or disabled
    // afterwards. It works anywhere in the button's window and clicks only a visible, enabled
    // button. animateClick emits clicked, so clickAction runs.
    if (on && !m_cancelShortcut) {
        m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_cancelShortcut->setContext(Qt::WindowShortcut);
        connect(m_cancelShortcut, &QShortcut::activated, this, [this] {
            if (isVisible() && isEnabled())
                animateClick();
        });
    }
    if (m_cancelShortcut)
        m_cancelShortcut->setEnabled(on);
}

void DialogButton::clickAction()
{
    const ButtonKind current = kind();
    // A button changed to custom has no type, so it neither routes help nor closes its window;
    // only its modal result counts.
    const int type = current == pbkCustom ? -1 : typeOf(current);
    if (type == btHelp && helpHandler()) {
        // Walks from the button up through its parents, and the first non-zero context goes to the
        // handler. With none found, the click continues below.
        for (const QWidget *w = this; w; w = w->parentWidget()) {
            if (const int context = helpContext(w)) {
                helpHandler()(context);
                return;
            }
        }
    }
    QWidget *window = this->window();
    // A Close button closes its top-level window unless the button is its own window. Its modal
    // result is mrNone, so nothing else happens.
    if (type == btClose && window != this) {
        window->close();
        return;
    }
    // Any other result ends the window as a dialog with that value. A window that is not a QDialog
    // stays open.
    if (m_modalResult != mrNone)
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->done(m_modalResult);
}
