#pragma once
// The leave dialog "إضافة إجازة": enters a new leave or edits one that is
// not yet approved, on its own copy of the leave, and says which leave it
// stored when it closes.

#include "records/LeaveFields.h"
#include "records/RecordDialogBase.h"

#include <QVariant>
#include <functional>

class QLabel;
class QToolButton;
class DataModule;

namespace tk {
class ActionList;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbMemo;
class DbText;
}

class LeaveDialog : public RecordDialogBase {
    Q_OBJECT
public:
    explicit LeaveDialog(DataModule &data, QWidget *parent = nullptr);
    ~LeaveDialog() override;

    // A new leave (of `employee` when given), or stored leave vacId (not
    // approved: the caller checked),
    // coming back to `returnTo` when the dialog closes. A leave already
    // being entered is brought back instead of being replaced.
    void newLeave(QWidget *returnTo, const QVariant &employee = QVariant());
    void editLeave(const QVariant &vacId, QWidget *returnTo);
    // Whether a leave is being entered or edited here: a new row, or the
    // dialog open on one.
    bool leaveBeingEntered() const;
    // Whether the dialog is open on a stored leave (not a new one).
    bool editingStoredLeave() const;

    void FormShow() override;
    // The approver lists leave out the leave's own employee.
    // The days edit: for a leave type that needs a ministry order, writes
    // the deduction sentence into the reason.
    void daysChanged(const QString &text);
    // The word written after a number of days in that sentence (the
    // options'); none before the program hands it over.
    void setDaysWord(std::function<QString(const QString &count)> daysWord) { m_daysWord = std::move(daysWord); }
    // "تخزين F10 " and F10: stores and closes; a refused store keeps the
    // dialog open with the row pending.
    void store() override;
    // "تجاهل": drops what was typed and closes (Esc closes as the frame
    // does, asking first about what was typed).
    void cancel() override;
    // Every way of closing: cancels what was not stored, shows the window
    // it came back to and says which leave was stored (finished).
    void FormClose() override;
    // The date buttons.
    void chooseOrderDate();
    void chooseFirstDay();

    tk::ActionList *Actions() const { return m_actions; }        // F10 and Esc

signals:
    // The dialog closed; vacId is the leave it stood on (stored or not),
    // null for a new leave not stored.
    void finished(const QVariant &vacId);

private:
    bool openOn(bool insert, const QVariant &vacId, QWidget *returnTo, const QVariant &employee = QVariant());

    DataModule &m_data;
    tk::Dataset *m_leave = nullptr;       // the leave being entered or edited
    LeaveFields *m_fields = nullptr;
    tk::ActionList *m_actions = nullptr;
    std::function<QString(const QString &)> m_daysWord;
};
