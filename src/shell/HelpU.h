/*
 * Declares the help form built in code, with its back-button handler, read accessors to its three
 * widgets and a global pointer, HelpForm, for the one instance.
 */
#pragma once
// The help window: the installation steps. Created once, shown modelessly.

#include "toolkit/Form.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

class THelpForm : public tk::Form {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    void SpeedButton3Click();

    QLabel *Label1() const { return m_Label1; }
    QPlainTextEdit *Memo1() const { return m_Memo1; }
    QToolButton *SpeedButton3() const { return m_SpeedButton3; }

private:
    void buildWidgets();

    QLabel *m_Label1 = nullptr;
    QPlainTextEdit *m_Memo1 = nullptr;
    QToolButton *m_SpeedButton3 = nullptr;
};

extern THelpForm *HelpForm;
