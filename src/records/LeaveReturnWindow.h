#pragma once
// The leave return window "إضافة مباشرة إجازة": the return to work of a
// leave, on the window's own rows: opened to record one leave's return from
// the leave window, to browse every leave's return, or by the main window's
// F3 on the leave the leave window stands on.

#include "records/ReturnWindowBase.h"

#include <QVariant>
#include <functional>

class DataModule;

class LeaveReturnWindow : public ReturnWindowBase {
    Q_OBJECT
public:
    explicit LeaveReturnWindow(DataModule &data, QWidget *parent = nullptr);

    // "المباشرة" of the leave window: the return of leave vacId, editable.
    void recordReturn(const QVariant &vacId);
    // "F3 مباشرة الإجازات": every leave's return, shown only, on vacId.
    void browseReturns(const QVariant &vacId);
    // The main window's F3: shows the window maximised, keeping the mode the
    // last opening chose, on leave vacId (the leave window's current leave);
    // every leave, on vacId, when browsing, and every leave from the first
    // when vacId is null (the leave window shows none).
    void ShowFromMain(const QVariant &vacId);
    // Stores a return of leave vacId typed here; false (said why) when that
    // failed. Nothing to do for another leave.
    bool storeReturnOf(const QVariant &vacId);
    // "حذف المباشرة" on leave vacId.
    void deleteReturnOf(const QVariant &vacId);
    // F4 and "طباعة مباشرة F4": the return notice of the leave on show.
    void PrintActionExecute() override;
    void setPrintReturnNotice(std::function<void(int vacId)> print) { m_printReturnNotice = std::move(print); }

signals:
    // A return of leave vacId may have changed (stored, toggled, deleted,
    // or the window closed).
    void returnChanged(const QVariant &vacId);

protected:
    tk::Dataset *records() const override { return m_leave; }
    void bindKind(tk::DbLookupCombo *combo) override;
    void beforeOfficersReopen() override;
    void hideEvent(QHideEvent *event) override;
    // Reads what the search box names ("*" every leave, a military number
    // that employee's, anything else nothing at all).
    void searchRecords(const QString &text) override;

private:
    // Reads the rows to show: leave vacId, or every leave (on vacId).
    void load(const QVariant &vacId, bool every);

    tk::Dataset *m_leave = nullptr;
    tk::Dataset *m_types = nullptr;       // every leave type
    std::function<void(int vacId)> m_printReturnNotice;
};
