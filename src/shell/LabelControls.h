#pragma once
// The small component set: a label that can be rotated and drawn raised,
// recessed or shadowed and that reports the mouse entering and leaving it,
// and a push button whose kind sets its caption, roles and modal result.

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

class QShortcut;

class ShadowLabelBase : public QWidget {
    Q_OBJECT
public:
    enum TDirection { drNone, drUp, drDown, drLeft, drRight, drUpLeft, drUpRight, drDownLeft, drDownRight };
    Q_ENUM(TDirection)
    enum TShadowStyle {
        ssNone,
        ssCustom,
        ssRaised,
        ssRaisedColor,
        ssRaisedShadow,
        ssRaisedThickShadow,
        ssRecessed,
        ssRecessedColor,
        ssRecessedShadow,
        ssShadow,
        ssThickShadow
    };
    Q_ENUM(TShadowStyle)
    enum TVerticalAlignment { vaTop, vaCenter, vaBottom };
    Q_ENUM(TVerticalAlignment)

    explicit ShadowLabelBase(QWidget *parent = nullptr);
    explicit ShadowLabelBase(const QString &text, QWidget *parent = nullptr);

    // ---- the usual label properties -----------------------------------
    QString text() const { return m_text; }
    void setText(const QString &text);
    // Horizontal part only (left, right or centre); mirrored in a
    // right-to-left window like any Qt label.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // "&" marks the accelerator that moves the focus to the focus control.
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);
    QWidget *focusControl() const { return m_focusControl; }
    void setFocusControl(QWidget *control);
    // The label resizes itself to its text.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // Unless transparent, the label fills its rectangle with its background.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);

    // ---- rotation and offsets ----------------------------------------
    // Counter-clockwise, in degrees, kept as 0 to 359; non-zero turns off
    // the automatic size, as does a positive offset.
    int angle() const { return m_angle; }
    void setAngle(int degrees);
    int offsetX() const { return m_offsetX; }
    void setOffsetX(int pixels);
    int offsetY() const { return m_offsetY; }
    void setOffsetY(int pixels);
    TVerticalAlignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(TVerticalAlignment alignment);
    TVerticalAlignment layout() const { return verticalAlignment(); }
    void setLayout(TVerticalAlignment alignment) { setVerticalAlignment(alignment); }

    // ---- highlight and shadow ----------------------------------------
    // A style presets the seven values below; changing one of them on its
    // own makes the style ssCustom.
    TShadowStyle shadowStyle() const { return m_shadowStyle; }
    void setShadowStyle(TShadowStyle style);
    TDirection highlightDirection() const { return m_highlightDirection; }
    void setHighlightDirection(TDirection direction);
    int highlightDepth() const { return m_highlightDepth; }
    void setHighlightDepth(int pixels);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);
    TDirection shadowDirection() const { return m_shadowDirection; }
    void setShadowDirection(TDirection direction);
    int shadowDepth() const { return m_shadowDepth; }
    void setShadowDepth(int pixels);            // 0 to 1280
    int shadowSize() const { return m_shadowSize; }
    void setShadowSize(int copies);             // 0 to 1280
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Unit step of a direction: x to the right, y downwards.
    static QPoint step(TDirection direction);

signals:
    void mouseEntered(ShadowLabelBase *sender);
    void mouseLeft(ShadowLabelBase *sender);

protected:
    // Raise mouseEntered / mouseLeft; descendants may extend them.
    virtual void mouseEnter();
    virtual void mouseLeave();

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int textFlags() const;
    QString plainText() const;
    QSize textSize() const;
    void textChanged();
    void customised();
    void updateShortcut();

    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_autoSize = true;
    bool m_transparent = false;
    QPointer<QWidget> m_focusControl;
    int m_shortcutId = 0;

    int m_angle = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    TVerticalAlignment m_verticalAlignment = vaTop;

    TShadowStyle m_shadowStyle = ssNone;
    TDirection m_highlightDirection = drNone;
    int m_highlightDepth = 0;
    QColor m_highlightColor;
    TDirection m_shadowDirection = drNone;
    int m_shadowDepth = 0;
    int m_shadowSize = 0;
    QColor m_shadowColor;
};

class ShadowLabel : public ShadowLabelBase {
    Q_OBJECT
public:
    using ShadowLabelBase::ShadowLabelBase;
};

// Help contexts are kept on widgets; 0 means none.
void setHelpContext(QWidget *widget, int context);
int helpContext(const QWidget *widget);

class DialogButton : public QPushButton {
    Q_OBJECT
public:
    // The window's result when the button closes it (a QDialog's done()).
    enum ModalResult {
        mrNone = 0,
        mrOk = 1,
        mrCancel = 2,
        mrAbort = 3,
        mrRetry = 4,
        mrIgnore = 5,
        mrYes = 6,
        mrNo = 7,
        mrAll = 8,
        mrDone = 9,
        mrFinish = 10
    };
    Q_ENUM(ModalResult)

    // Button languages: English, then the variants in this order.
    enum Language { lnEnglish, lnRus, lnUkr, lnFr, lnPor, lnEsp, lnGer, lnDan, lnIta, lnSwe,
                     lnDut, lnPol, lnHun, lnTur, lnSlk, lnKor, lnChn, LanguageCount };
    Q_ENUM(Language)

    // pbkCustom, pbkOk, then each type's English value followed by its
    // sixteen language variants (see localised()).
    enum ButtonKind {
        pbkCustom = 0,
        pbkOk = 1,
        pbkCancel = 2,
        pbkHelp = pbkCancel + LanguageCount,
        pbkYes = pbkHelp + LanguageCount,
        pbkNo = pbkYes + LanguageCount,
        pbkClose = pbkNo + LanguageCount,
        pbkAbort = pbkClose + LanguageCount,
        pbkRetry = pbkAbort + LanguageCount,
        pbkIgnore = pbkRetry + LanguageCount,
        pbkAll = pbkIgnore + LanguageCount,
        pbkDone = pbkAll + LanguageCount,
        pbkPrev = pbkDone + LanguageCount,
        pbkNext = pbkPrev + LanguageCount,
        pbkFinish = pbkNext + LanguageCount,
        pbkLast = pbkFinish + LanguageCount - 1
    };
    Q_ENUM(ButtonKind)

    explicit DialogButton(QWidget *parent = nullptr);
    explicit DialogButton(ButtonKind kind, QWidget *parent = nullptr);

    // The kind falls back to pbkCustom once the default or cancel role or
    // the modal result no longer match it.
    ButtonKind kind() const;
    void setKind(ButtonKind kind);

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    // Esc clicks a cancel button of the active window.
    bool isCancel() const { return m_cancel; }
    void setCancel(bool on);

    // A kind in another language: localised(pbkCancel, lnGer) is pbkCancelGer.
    // OK and custom have no variants.
    static ButtonKind localised(ButtonKind englishKind, Language language);
    static QString caption(ButtonKind kind);

    // Shows a help topic; the help window installs it.
    static void setHelpHandler(std::function<void(int context)> handler);

private:
    void clickAction();

    mutable ButtonKind m_kind = pbkCustom;
    int m_modalResult = mrNone;
    bool m_cancel = false;
    QShortcut *m_cancelShortcut = nullptr;
};
