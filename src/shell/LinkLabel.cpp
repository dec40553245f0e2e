/*
 * Validates and opens link targets, either through the desktop or through an opener set with
 * setLinkOpener, and maps the hand cursor numbers onto Qt cursors. LinkLabel shows its state by
 * recolouring the foreground role of its palette: resting (unvisited or visited), activated while
 * the left button is held, or hovered in hover mode. A left press followed by a release inside the
 * label marks it visited and opens its URL or its caption.
 */
#include "shell/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace {

// A function-local static, so the opener exists on first use whatever the order of static
// initialisation; it stays empty until setLinkOpener fills it.
std::function<void(const QUrl &)> &linkOpener()
{
    static std::function<void(const QUrl &)> opener;
    return opener;
}

} // namespace

// Any number outside the five hand cursors, such as 0, gets the arrow cursor.
QCursor ProCursor(int number)
{
    switch (number) {
    case crProHandPoint:
    case crProSmallHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crProGrabHand:
    case crProGrabHandArrow:
        return QCursor(Qt::OpenHandCursor);
    case crProDragHand:
        return QCursor(Qt::ClosedHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

bool isOpenableLink(const QString &target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void OpenLink(const QString &target)
{
    if (!isOpenableLink(target))
        return;
    // Parsed exactly as isOpenableLink parsed it, so the URL opened is the one that passed the
    // test.
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (linkOpener())
        linkOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setLinkOpener(std::function<void(const QUrl &)> opener) { linkOpener() = std::move(opener); }

// ---------------------------------------------------------------------------

LinkLabel::LinkLabel(QWidget *parent) : LinkLabel(QString(), parent) {}

LinkLabel::LinkLabel(const QString &caption, QWidget *parent) : ShadowLabel(caption, parent)
{
    setCursor(ProCursor(crProHandPoint));
    setUnderline(true);
    paintText(m_unvisitedColor);
}

QColor LinkLabel::textColor() const { return palette().color(foregroundRole()); }

QColor LinkLabel::restingColor() const { return m_visited ? m_visitedColor : m_unvisitedColor; }

void LinkLabel::paintText(const QColor &color)
{
    // Our own recolouring is no colour given from outside (see changeEvent).
    m_painting = true;
    QPalette pal = palette();
    pal.setColor(foregroundRole(), color);
    setPalette(pal);
    // Reset at once, so any later palette change counts as one made from outside.
    m_painting = false;
}

void LinkLabel::setUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void LinkLabel::setUnvisitedColor(const QColor &color)
{
    m_unvisitedColor = color;
    if (!m_visited)
        paintText(color);
}

void LinkLabel::setVisitedColor(const QColor &color)
{
    m_visitedColor = color;
    if (m_visited)
        paintText(color);
}

void LinkLabel::setCanHover(bool on)
{
    // Outside hover mode the label is underlined all the time; in hover mode the underline appears
    // only while the mouse is over it (see mouseEnter and mouseLeave).
    m_canHover = on;
    setUnderline(!on);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    ShadowLabel::mousePressEvent(event);
    // The base class sees every button; only the left one starts a press and shows the activated
    // colour.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    paintText(m_activatedColor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    ShadowLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The right and bottom edges still count as the label.
    const QPointF at = event->position();
    // A press counts as completed only when released inside. For a label 100 wide, x = 100 is
    // inside and x = 100.5 is outside.
    const bool outside = at.x() < 0 || at.x() > width() || at.y() < 0 || at.y() > height();
    if (outside) {
        paintText(restingColor());
    } else if (m_pressed) {
        m_visited = true;
        // In hover mode the mouse is still over the label, so it takes the hovered colour rather
        // than the visited one.
        paintText(m_canHover ? m_hoveredColor : m_visitedColor);
        m_pressed = false;
        // OpenLink checks the target again, so a caption that is not a web or mail address opens
        // nothing.
        OpenLink(m_url.isEmpty() ? text() : m_url);
    }
    m_pressed = false;
}

void LinkLabel::mouseEnter()
{
    ShadowLabel::mouseEnter();
    if (m_canHover)
        setUnderline(true);
    // Dragging back in while the button is still held brings back the activated colour.
    if (m_pressed)
        paintText(m_activatedColor);
    else if (m_canHover)
        paintText(m_hoveredColor);
}

void LinkLabel::mouseLeave()
{
    ShadowLabel::mouseLeave();
    if (m_canHover)
        setUnderline(false);
    // The resting colour returns even in the middle of a press; the release then falls outside and
    // opens nothing.
    paintText(restingColor());
}

void LinkLabel::changeEvent(QEvent *event)
{
    ShadowLabel::changeEvent(event);
    // A colour given to the label from outside becomes its current state's.
    if (event->type() != QEvent::PaletteChange || m_painting || m_canHover || m_pressed)
        return;
    (m_visited ? m_visitedColor : m_unvisitedColor) = textColor();
}
