#pragma once
// What the record dialogs share (leave, absence, course): a window kept on
// top of the others and maximised, with the record's fields above the
// buttons "تخزين" and "تجاهل"; Enter moves to the next control. Every
// showing by the program runs FormShow, every way of closing FormClose
// (once, even when closing shows other windows).

#include "toolkit/Form.h"

#include <QPointer>

class QPushButton;
class QVBoxLayout;

class TRecordDialogBase : public tk::Form {
    Q_OBJECT
public:
    struct Kind {
        QString objectName;
        QString caption;
        QString storeCaption = QStringLiteral("تخزين");
    };

    ~TRecordDialogBase() override;

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    virtual void BitBtn3Click() = 0;     // store
    virtual void BitBtn4Click() = 0;     // cancel

    // The window this opening of the dialog goes back to when it closes;
    // whoever opens the dialog sets it (nullptr: none), so it never comes
    // from an earlier opening.
    void setReturnWindow(QWidget *window) { m_returnWindow = window; }
    QWidget *returnWindow() const { return m_returnWindow; }

    QPushButton *BitBtn3() const { return m_BitBtn3; }
    QPushButton *BitBtn4() const { return m_BitBtn4; }   // "تجاهل"

protected:
    TRecordDialogBase(const Kind &kind, QWidget *parent, Qt::WindowFlags flags = Qt::WindowStaysOnTopHint);
    // The fields, above the buttons.
    void setFields(QWidget *fields);

    void shownByProgram() override { FormShow(); }
    void closeEvent(QCloseEvent *event) override;

private:
    QVBoxLayout *m_root = nullptr;
    QPushButton *m_BitBtn3 = nullptr;
    QPushButton *m_BitBtn4 = nullptr;
    bool m_closing = false;
    QPointer<QWidget> m_returnWindow;
};
