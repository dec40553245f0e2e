#pragma once
// The password prompt: a component that builds a small modal window on each
// Execute, asks for a password and hands back what was typed.

#include <QDialog>
#include <QFont>
#include <QObject>
#include <QString>

class QLineEdit;
class DialogButton;
class ShadowLabel;

class CommonDialog : public QObject {
    Q_OBJECT
public:
    enum TDialogLanguage { dlEnglish, dlRussian, dlUkranian, dlFrench, dlPortuguese, dlSpanish,
                           dlGerman, dlDanish, dlItalian, dlSwedish, dlDutch, dlPolish,
                           dlHungarian, dlTurkish, dlSlovak, dlKorean };
    Q_ENUM(TDialogLanguage)
    // Sound played when the window opens.
    enum TSoundType { stNoSound, stStandart, stAsterisk, stExclamation, stSystemHand, stQuestion,
                      stDefault };
    Q_ENUM(TSoundType)

    explicit CommonDialog(QObject *owner = nullptr);

    TDialogLanguage Language() const { return m_language; }
    void setLanguage(TDialogLanguage language) { m_language = language; }
    TSoundType SoundType() const { return m_soundType; }
    void setSoundType(TSoundType sound) { m_soundType = sound; }
    // Help topic of the window; 0 hides its help button.
    int HelpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

protected:
    void playSound() const;

private:
    TDialogLanguage m_language = dlEnglish;
    TSoundType m_soundType = stNoSound;
    int m_helpContext = 0;
};

class PasswordPrompt : public CommonDialog {
    Q_OBJECT
public:
    explicit PasswordPrompt(QObject *owner = nullptr);

    // Shows the prompt modally; true when it was closed with OK, and then
    // Password() holds the text typed. Otherwise Password() is cleared.
    bool Execute();

    // On entry the text put (masked) into the box; on return what was typed.
    QString Password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    // Window caption; empty keeps the language's own.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    // OK is enabled even while the box is empty.
    bool AllowEmptyPassword() const { return m_allowEmpty; }
    void setAllowEmptyPassword(bool allow) { m_allowEmpty = allow; }
    // The window takes its owner's font when ParentFont is set and the owner
    // is a widget, this font otherwise.
    QFont Font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    bool ParentFont() const { return m_parentFont; }
    void setParentFont(bool on) { m_parentFont = on; }

private:
    QString m_password;
    QString m_caption;
    bool m_allowEmpty = false;
    QFont m_font;
    bool m_parentFont = true;
};

// A fixed-size dialog laid out in pixels, centred on the screen and scaled
// with the screen's resolution.
class FixedSizeDialog : public QDialog {
    Q_OBJECT
public:
    FixedSizeDialog(QWidget *parent, QSize clientSize);
    // Scales the window and its controls by the screen's dots per inch / 96.
    void scaleToScreen();
    void centreOnScreen();
};

class PasswordPromptForm : public FixedSizeDialog {
    Q_OBJECT
public:
    explicit PasswordPromptForm(QWidget *parent = nullptr);

    ShadowLabel *PasswordLabel() const { return m_label; }
    QLineEdit *PasswordEdit() const { return m_edit; }
    DialogButton *OKButton() const { return m_ok; }
    DialogButton *CancelButton() const { return m_cancel; }
    DialogButton *HelpButton() const { return m_help; }

    void setAllowEmptyPassword(bool allow) { m_allowEmpty = allow; }
    // OK is enabled while the box holds text or an empty one is allowed.
    void EditChange();
    // Gives the label the height of a line in the window's font.
    void fitLabelToFont();

private:
    ShadowLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    DialogButton *m_ok = nullptr;
    DialogButton *m_cancel = nullptr;
    DialogButton *m_help = nullptr;
    bool m_allowEmpty = false;
};
