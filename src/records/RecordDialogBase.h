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

class RecordDialogBase : public tk::Form {
    Q_OBJECT
public:
    struct Kind {
        QString objectName;
        QString caption;
        QString storeCaption = QStringLiteral("تخزين");
    };

    ~RecordDialogBase() override;

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    virtual void store() = 0;     // store
    virtual void cancel() = 0;     // cancel

    // The window this opening of the dialog goes back to when it closes;
    // whoever opens the dialog sets it (nullptr: none), so it never comes
    // from an earlier opening.
    void setReturnWindow(QWidget *window) { m_returnWindow = window; }
    QWidget *returnWindow() const { return m_returnWindow; }

    QPushButton *storeButton() const { return m_storeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }   // "تجاهل"

protected:
    RecordDialogBase(const Kind &kind, QWidget *parent, Qt::WindowFlags flags = Qt::WindowStaysOnTopHint);
    // The fields, above the buttons.
    void setFields(QWidget *fields);

    void shownByProgram() override { FormShow(); }
    void closeEvent(QCloseEvent *event) override;

private:
    QVBoxLayout *m_root = nullptr;
    QPushButton *m_storeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_closing = false;
    QPointer<QWidget> m_returnWindow;
};
