#pragma once
// The options window. The program's settings live in its controls and other
// windows read them through the accessors below at the moment they need a
// value, so a change acts at once, saved or not. The options file keeps
// them between runs.

#include "toolkit/Color.h"
#include "toolkit/Form.h"

#include <QDate>
#include <QImage>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class OptionsWindow : public tk::Form {
    Q_OBJECT
public:
    explicit OptionsWindow(QWidget *parent = nullptr);

    // ---- the options file -----------------------------------------------
    // Where the file lives (default: options.txt in the user's configuration
    // folder).
    static void setOptionsPath(const QString &path);
    static QString optionsPath();
    // Reads the file into the controls and applies the colour and the logo.
    // Never fails; a missing or unreadable file leaves the design values.
    void LoadOptions();
    // Writes the file (writeOptionsFile), then signs out. Returns whether
    // the file was written.
    bool SaveOptions();
    // Writes the file only: owner-only, replaced in one step, and only ever
    // a regular file (a link to one is followed); anything else is refused
    // with a message.
    bool writeOptionsFile();

    // ---- what other windows read ----------------------------------------
    // Print margins of the letters in tenths of a millimetre (the typed
    // millimetres × 10; 0 when the text is not a whole number).
    int topMargin() const;
    int leftMargin() const;
    QString addressee() const;
    // The day from which Sundays count as leave; invalid when the text is no
    // date in the user's short date format.
    QDate sundayStart() const;
    QString sundayStartText() const;
    QString notInSentence() const;
    bool preview() const;
    void setPreview(bool on);
    QString server() const;
    QString userName() const;
    QString password() const;
    QString catalog() const;
    // The colour line 8 keeps: the one the start page shows.
    tk::ColorValue startColor() const;
    QString logoPath() const;
    // The picture at the logo path; none when the path names no regular
    // file of a picture's size (a FIFO or a device is never opened).
    QImage logo() const;
    // The word written after a number of days.
    QString DaysWord(const QString &count) const;

    // ---- hooks into windows built later -----------------------------------
    // Signs the user out (end of SaveOptions).
    std::function<void()> onLogOut;
    // Paints the start page and the sign-in panels.
    std::function<void(const QColor &color)> onColorChanged;
    // Shows the logo on the start page and the course form; a null image
    // shows none.
    std::function<void(const QImage &logo)> onLogoChanged;
    // Opens the data module's connection on the saved settings (end of
    // "Save Changes").
    std::function<void()> onReconnect;

    // ---- window commands ------------------------------------------------
    void unlockConnection();    // "Change Options"
    void SaveBtnClick();        // "Save Changes"
    void closeWindow();         // "إغلاق"
    void chooseSundayStart();   // the date button
    void chooseStartColour();   // start-page colour
    void chooseLogo();          // start-page logo

private:
    void buildWidgets();
    void connectCommands();
    // Plain (button face, "Change Options" shown) or unlocked (white,
    // "Save Changes" shown); after saving the plain panel is also disabled.
    void setDbPanelLook(bool unlocked, bool enabled);
    void applyColor(tk::ColorValue color);
    bool applyLogo(bool reportFailure);

    QLineEdit *m_ed1, *m_ToEd, *m_DateEdit, *m_ed2, *m_NotInED;
    QLineEdit *m_ServerED, *m_UNameED, *m_PAssED, *m_DBNameED;
    QLineEdit *m_Days1, *m_Days2, *m_Days3, *m_Days4;
    QCheckBox *m_PreviewChk;
    QLabel *m_LogoLB;
    QGroupBox *m_DBPanel;
    QWidget *m_DBPanel1;
    QPushButton *m_closeBtn, *m_unlockBtn, *m_SaveBtn, *m_colourBtn, *m_logoBtn;
    QToolButton *m_sundayStartBtn;
    // The colour the start page shows (what line 8 keeps).
    tk::ColorValue m_startPageColor = tk::clr::clHotLight;
};

// The day from which Sundays count as leave: what the program hands over
// (the options window's), or 1/1/2010 (its first value) before it does.
QDate SundayCountStart();
void setSundayCountStart(std::function<QDate()> source);
