#pragma once
// The leave window "الإجازات": the leave found by the search by military
// number, one at a time (record view) or as a list (grid view), and every
// leave command: new leave, edit, delete, approval, return to work,
// substitutes, absence and the prints.
//
// The window owns what it shows: the leave found (a dataset on the vacation
// table, read per search with a bound condition), the list of the grid view
// (read when that view shows) and the substitutes of the current leave. It
// never edits a leave: the leave dialog, the substitute dialog and the
// return window edit their own rows, reached through the Links the program
// hands over, and the window re-reads what they stored.

#include "records/RecordWindowBase.h"

#include <QDate>
#include <QVariant>
#include <functional>

class QAction;
class QPushButton;
class Session;
class DataModule;
class LeaveFields;

namespace tk {
class Dataset;
class DbGrid;
class DbNavigator;
}

class LeaveWindow : public RecordWindowBase {
    Q_OBJECT
public:
    LeaveWindow(DataModule &data, Session &session, QWidget *parent = nullptr);
    ~LeaveWindow() override;

    // What the window asks of the other windows of the leave family and of
    // the program; one not handed over does nothing.
    struct Links {
        // The leave dialog on a new leave (vacId null; of `employee` when
        // given) or on stored leave vacId, coming back to this window.
        std::function<void(const QVariant &vacId, const QVariant &employee)> openLeaveDialog;
        // Whether a leave is being entered or edited in the leave dialog.
        std::function<bool()> leaveBeingEntered;
        // The substitute dialog on a new substitute of leave vacId of
        // `employee`, starting on the leave's period.
        std::function<void(const QVariant &vacId, const QVariant &employee, const QDate &from, const QDate &to)>
            addSubstitute;
        // The return window recording leave vacId's return, or browsing
        // every leave's return on vacId.
        std::function<void(const QVariant &vacId)> recordReturn;
        std::function<void(const QVariant &vacId)> browseReturns;
        // The return window's "حذف المباشرة" on leave vacId.
        std::function<void(const QVariant &vacId)> deleteReturn;
        // Stores a return of leave vacId being recorded; false (said why)
        // when that failed.
        std::function<bool(const QVariant &vacId)> storeReturn;
        // The absence dialog on a new absence of `employee`, coming back here.
        std::function<void(int employee)> newAbsence;
    };
    void setLinks(Links links) { m_links = std::move(links); }
    const Links &links() const { return m_links; }

    // The leave prints, handed over by the program body; one not handed
    // over prints nothing.
    struct Prints {
        std::function<void(tk::Dataset &vac, bool ncoFormShown)> request;   // F6
        std::function<void(int vacId)> returnNotice;                        // F4
        std::function<void(tk::Dataset &vac)> voucher;
        std::function<void(tk::Dataset &vac)> officersForm;
        std::function<void(tk::Dataset &vac)> ncoForm;
    };
    void setPrints(Prints prints) { m_prints = std::move(prints); }

    // ---- showing, search ------------------------------------------------
    void FormShow();
    // The search box rule: "*" lists every leave, a military number lists
    // that employee's leave, an empty box or any other text lists none
    // (and reads nothing). Ignored while a leave is being entered.
    void search();
    // Sets the search box to "*" and lists every leave (also when it
    // already holds "*"), ending on the last leave.
    void showAll();
    // After the leave dialog closed: every leave listed, on leave vacId
    // when it is stored.
    void showStored(const QVariant &vacId);
    // The main window's leave command (F2), once this window is in front:
    // reads the search again and sets what the commands allow.
    void reopenLeave();
    // Re-reads the current leave (another window stored a change of it).
    void refreshLeave();
    // After the substitute dialog stored one: the substitutes again, and
    // "فحص البدلاء" says whether they fit.
    void substitutesStored();
    // The leave the window stands on; null when none.
    QVariant currentLeave() const;

    // ---- commands -----------------------------------------------------
    // F8 and "إضافة إجازة F8": the leave dialog on a new leave (of
    // `employee` when given).
    void newLeave(const QVariant &employee = QVariant());
    void editLeave();                    // F7: administrators, unapproved leave only
    void deleteLeave();                  // administrators, after a confirmation
    void newAbsence();                   // "إضافة تغيب": the absence dialog
    void closeWindow() override;         // "إغلاق" and Esc
    // The print commands (request, return notice, voucher, forms).
    void printRequest();
    void printReturnNotice();
    void printVoucher();
    void printAbsenceAfterLeave();       // "تغيب بعد إجازة": prints nothing
    void printOfficersForm();
    void printMenForm();

    // The edit command (F7), which the main window offers too.
    QAction *editLeaveAction() const { return m_editLeaveAction; }

    // ---- approval, substitutes, return (LeaveWindowCommands.cpp) ----
    // F5, administrators: approves the current leave unless it overlaps an
    // approved leave or course of its employee, or withdraws the approval.
    void approveOrWithdraw();
    // A new substitute for the current leave in the substitute dialog.
    void addSubstitute();
    // "فحص البدلاء": says how the current leave's substitutes fail to fit
    // it (rules::substitutesMisfit), if they do.
    void checkSubstitutes();
    void deleteSubstitute();
    // The return window, to record the current (approved) leave's return.
    void recordReturn();
    // The return window, to browse the return of every leave.
    void browseReturns();
    // Asks, then takes the current leave back to not returned.
    void deleteReturn();

protected:
    void shownByProgram() override { FormShow(); }

private:
    void buildCommands();
    QWidget *buildSubstitutesPanel();
    void buildDatasets();
    // Whether a stored leave is shown; says so when not.
    bool leaveShown() const;
    // Runs when the window stands on another leave (or re-read it): what
    // the commands allow, and the substitutes.
    void leaveChanged();
    // The grid view's list, read for the search while that view shows.
    void reloadList();
    bool signedInAdministrator() const;

    Session &m_session;
    Links m_links;
    Prints m_prints;
    tk::Dataset *m_leaves = nullptr;         // the leave found by the search
    tk::Dataset *m_list = nullptr;           // the same, as the grid lists it
    tk::Dataset *m_substitutes = nullptr;    // of the current leave
    tk::Dataset *m_employeeState = nullptr;  // the current leave's employee
    bool m_listStale = true;
    QString m_searchWhere;                   // the search's condition on the leave's employee
    QVariantList m_searchParams;

    QAction *m_newLeaveAction = nullptr;
    QAction *m_editLeaveAction = nullptr;
    QAction *m_recordReturnAction = nullptr;
    QAction *m_approvalAction = nullptr;
    QAction *m_deleteLeaveAction = nullptr;
    QAction *m_deleteSubstituteAction = nullptr;
    QAction *m_addSubstituteAction = nullptr;
    QAction *m_printRequestAction = nullptr;
    QAction *m_printReturnNoticeAction = nullptr;
    QAction *m_printVoucherAction = nullptr;
    QAction *m_absenceAfterLeaveAction = nullptr;
    QAction *m_officersFormAction = nullptr;
    QAction *m_menFormAction = nullptr;
    QAction *m_newAbsenceAction = nullptr;
    QAction *m_browseReturnsAction = nullptr;
    QAction *m_deleteReturnAction = nullptr;
    QAction *m_closeAction = nullptr;

    QPushButton *m_newLeaveBtn = nullptr;
    QPushButton *m_editLeaveBtn = nullptr;
    QPushButton *m_printRequestBtn = nullptr;
    QPushButton *m_approvalBtn = nullptr;
    QPushButton *m_printReturnNoticeBtn = nullptr;
    QPushButton *m_returnBtn = nullptr;
    QPushButton *m_newAbsenceBtn = nullptr;
    LeaveFields *m_recordPanel = nullptr;
    QWidget *m_substitutesPanel = nullptr;
    tk::DbGrid *m_substitutesGrid = nullptr;
    tk::DbNavigator *m_substitutesNavigator = nullptr;
    QPushButton *m_addSubstituteBtn = nullptr;
    QPushButton *m_checkSubstitutesBtn = nullptr;
};
