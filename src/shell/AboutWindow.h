#pragma once
// The about window: the program's name and version and two links to its
// maker, a web page and a mail address. Created once, shown modelessly.

#include "toolkit/Form.h"

class QLabel;
class QPushButton;
class LinkLabel;

class AboutWindow : public tk::Dialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    void OKButtonClick();                // "موافق": closes

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();

    QLabel *m_ProgramIcon = nullptr;
    QLabel *m_ProductName = nullptr;
    QLabel *m_Version = nullptr;
    LinkLabel *m_ProUrlLabel1 = nullptr;
    LinkLabel *m_ProUrlLabel2 = nullptr;
    QPushButton *m_OKButton = nullptr;
    bool m_centred = false;
};
