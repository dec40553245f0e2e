#pragma once
// The help window: the installation steps. Created once, shown modelessly.

#include "toolkit/Form.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

class HelpWindow : public tk::Form {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void closeWindow();                  // "عودة"

private:
    void buildWidgets();

    QLabel *m_Label1 = nullptr;
    QPlainTextEdit *m_Memo1 = nullptr;
    QToolButton *m_backBtn = nullptr;
};
