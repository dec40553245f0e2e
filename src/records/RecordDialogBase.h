#pragma once
// What the record dialogs share (leave, absence, course): a window kept on
// top of the others and maximised, with the record's fields above the
// buttons "تخزين" and "تجاهل"; Enter moves to the next control. Every
// showing by the program runs FormShow, every way of closing FormClose
// (once, even when closing shows other windows). Closing otherwise than by
// "تخزين" or "تجاهل" (Esc, the window's frame) asks first when the operator
// changed the record since the dialog opened on it.

#include "toolkit/Form.h"

#include <QPointer>
#include <QVariantList>

class QPushButton;
class QVBoxLayout;

namespace tk {
class Dataset;
}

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
    // The row the dialog enters or edits.
    void setEntry(tk::Dataset *entry);
    // Called once an opening has given the row what it starts with: any
    // change after this is the operator's, asked about before it is dropped.
    void entryOpened();
    // "تجاهل" and its like: closes the dialog dropping what was typed,
    // without asking.
    void closeDiscarding();

    void shownByProgram() override { FormShow(); }
    void closeEvent(QCloseEvent *event) override;

private:
    // Whether the row holds changes made since entryOpened, typed text not
    // yet written included.
    bool changedSinceOpened() const;
    // The row's values in the order of its fields; empty when it is closed.
    QVariantList entryValues() const;

    QVBoxLayout *m_root = nullptr;
    QPushButton *m_storeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_closing = false;
    bool m_discarding = false;
    QPointer<QWidget> m_returnWindow;
    QPointer<tk::Dataset> m_entry;
    QVariantList m_opened;               // the row's values at entryOpened
};
