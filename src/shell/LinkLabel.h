#pragma once
// The link label, a label that looks and behaves like a hyperlink; the
// opening of link targets; and the component set's hand cursors.

#include "shell/LabelControls.h"

#include <QColor>
#include <QCursor>
#include <QUrl>
#include <functional>

// The hand cursors a link label can show, by number; each is drawn with
// the nearest of Qt's standard cursors.
enum TProCursor {
    crProHandPoint = 15000,
    crProSmallHandPoint = 15001,
    crProGrabHand = 15002,
    crProGrabHandArrow = 15003,
    crProDragHand = 15004,
};
QCursor ProCursor(int number);

// Whether OpenLink hands the target on: http and https addresses with a host,
// and mailto addresses. Files, programs and other schemes are refused.
bool isOpenableLink(const QString &target);
// Opens a web or mail target through Qt; does nothing for an empty or a
// refused target. Whether the desktop could open it is not reported.
void OpenLink(const QString &target);
// Tests: receives what OpenLink would open instead of the desktop; empty
// goes back to the desktop.
void setLinkOpener(std::function<void(const QUrl &)> opener);

class LinkLabel : public ShadowLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);
    explicit LinkLabel(const QString &caption, QWidget *parent = nullptr);

    // Target of a completed click; when empty the caption is opened.
    QString URL() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }
    // The colour of the current state is applied at once; the other is kept
    // for its state.
    QColor UnvisitedColor() const { return m_unvisitedColor; }
    void setUnvisitedColor(const QColor &color);
    QColor VisitedColor() const { return m_visitedColor; }
    void setVisitedColor(const QColor &color);
    // While the left button is held down on the label.
    QColor ActivatedColor() const { return m_activatedColor; }
    void setActivatedColor(const QColor &color) { m_activatedColor = color; }
    // While the mouse is over the label, in hover mode.
    QColor HoveredColor() const { return m_hoveredColor; }
    void setHoveredColor(const QColor &color) { m_hoveredColor = color; }
    // Hover mode: underlined, in the hovered colour, only under the mouse.
    bool CanHover() const { return m_canHover; }
    void setCanHover(bool on);

    // Set by the first completed click, for the label's whole life.
    bool visited() const { return m_visited; }
    bool pressed() const { return m_pressed; }
    QColor textColor() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseEnter() override;
    void mouseLeave() override;
    void changeEvent(QEvent *event) override;

private:
    void paintText(const QColor &color);
    QColor restingColor() const;
    void setUnderline(bool on);

    QString m_url;
    QColor m_unvisitedColor = Qt::blue;
    QColor m_activatedColor = Qt::red;
    QColor m_visitedColor = QColor(0, 0, 0x80);   // navy
    QColor m_hoveredColor = Qt::white;
    bool m_canHover = false;
    bool m_visited = false;
    bool m_pressed = false;
    bool m_painting = false;
};
