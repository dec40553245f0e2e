#pragma once
// The leave window "الإجازات": one leave of VacTB at a time (record view) or
// the list of the current employee's leave (grid view), the search by
// military number, and every leave command: new leave, edit, delete,
// approval, return to work, substitutes, absence and the prints.
//
// The window is created before the data module, so its controls are bound
// to the data module's datasets by bindData(): on the first showing, or
// earlier by whoever needs them (harmless to repeat).

#include "records/RecordWindowBase.h"

#include <QVariant>
#include <functional>

class QAction;
class QPushButton;
class TVacFields;

namespace tk {
class Dataset;
class DbEdit;
class DbGrid;
class DbNavigator;
}

class TVacForm : public RecordWindowBase {
    Q_OBJECT
public:
    explicit TVacForm(QWidget *parent = nullptr);
    ~TVacForm() override;

    // Binds every control to the data module (when it exists) and hooks the
    // data module's substitute rule; done once.
    void bindData();
    bool isBound() const { return m_bound; }

    // ---- showing, search, record-changed hook -------------------------
    void FormShow();
    // The search box rule: "*" lists every leave, a military number lists
    // that employee's leave, an empty box or any other text lists none.
    void Edit1Change();
    // Sets the search box to "*" and lists every leave (also when it
    // already holds "*"), ending on the last leave.
    void ShowAll();
    // Reads the leave table again and sets what the commands allow for the
    // leave then current: the main window's leave command (F2), once this
    // window is in front.
    void ReopenLeave();
    // Runs when the current leave's number changes while the window is
    // visible; sets what the commands allow and reloads the substitutes.
    void DBEdit1Change();

    // ---- commands -----------------------------------------------------
    void AddVacBtnClick();               // new leave: insert, then the leave dialog
    void AddVacActionExecute();          // F8: the same
    void EditVacActionExecute();         // F7: administrators, unapproved leave only
    void DelVacExecute();                // administrators, after a confirmation
    void NotInActionExecute();           // "إضافة تغيب": the absence window
    void closeWindow() override;        // "إغلاق" and Esc
    // The print commands (request, return notice, voucher, forms).
    void PrintVacReq1Execute();
    void PrintBackActionExecute();
    void PrintVacCardExecute();
    void NotBackActionExecute();
    void PrintNamoActionExecute();
    void PrintNamoSafActionExecute();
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
    // "إضافة تغيب": a new absence of the leave's employee, handed over by
    // the program body.
    void setNewAbsence(std::function<void(int employee)> newAbsence) { m_newAbsence = std::move(newAbsence); }

    // ---- actions (VacActionList1) -------------------------------------
    tk::ActionList *VacActionList1() const { return Actions(); }
    QAction *AddVacAction() const { return m_AddVacAction; }
    QAction *EditVacAction() const { return m_EditVacAction; }
    QAction *AddBackAction() const { return m_AddBackAction; }
    QAction *AddApproveAction() const { return m_AddApproveAction; }
    QAction *DelVac() const { return m_DelVac; }
    QAction *DelBadel() const { return m_DelBadel; }
    QAction *AddBadelAction() const { return m_AddBadelAction; }
    QAction *PrintVacReq1() const { return m_PrintVacReq1; }
    QAction *PrintBackAction() const { return m_PrintBackAction; }
    QAction *PrintVacCard() const { return m_PrintVacCard; }
    QAction *NotBackAction() const { return m_NotBackAction; }
    QAction *PrintNamoAction() const { return m_PrintNamoAction; }
    QAction *PrintNamoSafAction() const { return m_PrintNamoSafAction; }
    QAction *NotInAction() const { return m_NotInAction; }
    QAction *ViewBackAction() const { return m_ViewBackAction; }
    QAction *DelBackAction() const { return m_DelBackAction; }
    QAction *CloseAction() const { return m_CloseAction; }

    // ---- controls (the menus, search box, navigator and view toggle are the base's)
    QPushButton *AddVacBtn() const { return m_AddVacBtn; }
    QPushButton *EditVacBtn() const { return m_EditVacBtn; }
    QPushButton *PrintReqBtn() const { return m_PrintReqBtn; }
    QPushButton *ApproveBtn() const { return m_ApproveBtn; }
    QPushButton *PrintBackBtn() const { return m_PrintBackBtn; }
    QPushButton *BackBtn() const { return m_BackBtn; }           // "المباشرة"
    QPushButton *NotInBtn() const { return m_NotInBtn; }         // "إضافة تغيب"
    QPushButton *CloseBtn() const { return closeButton(); }          // "إغلاق"
    TVacFields *RecordPanel() const { return m_RecordPanel; }    // the record view
    tk::DbGrid *VacGrid() const { return GridView(); }           // the grid view on VacSQL
    tk::DbEdit *DBEdit1() const { return m_DBEdit1; }            // hidden, on VacID
    // The substitutes panel: a grid on BadelSQL, the title, a navigator on
    // BadelTB and the buttons "إضافة بديل" and "فحص البدلاء".
    QWidget *BadelPanel() const { return m_BadelPanel; }
    tk::DbGrid *BadelGrid() const { return m_BadelGrid; }
    tk::DbNavigator *BadelNavigator() const { return m_BadelNavigator; }
    QPushButton *AddBadelBtn() const { return m_AddBadelBtn; }
    QPushButton *ChkBodalaBtn() const { return m_ChkBodalaBtn; }

    // ---- approval, substitutes, return (VacApprovalU.cpp) ----
    // F5, administrators: approves the current leave unless it overlaps an
    // approved leave or course of its employee, or withdraws the approval.
    void AddApproveActionExecute();
    // A new substitute for the current leave in the substitute dialog.
    void AddBadelActionExecute();
    // "فحص البدلاء": says how the current leave's substitutes fail to fit
    // it (rules::substitutesMisfit), if they do.
    void ChkBodalaBtnClick();
    void DelBadelExecute();
    // The return window, to record the current (approved) leave's return.
    void AddBackActionExecute();
    // The return window, to browse the return of every leave.
    void ViewBackActionExecute();
    // Asks, then takes the current leave back to not returned.
    void DelBackActionExecute();

    // ---- end of approval, substitutes, return ----

protected:
    void shownByProgram() override { FormShow(); }
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    QWidget *buildBadelPanel();
    // Whether a stored leave is shown (the data module exists); says so
    // when not.
    bool leaveShown() const;
    // Puts the current leave into insert or edit and shows the leave dialog.
    void openLeaveDialog(bool newLeave);

    QAction *m_AddVacAction = nullptr;
    QAction *m_EditVacAction = nullptr;
    QAction *m_AddBackAction = nullptr;
    QAction *m_AddApproveAction = nullptr;
    QAction *m_DelVac = nullptr;
    QAction *m_DelBadel = nullptr;
    QAction *m_AddBadelAction = nullptr;
    QAction *m_PrintVacReq1 = nullptr;
    QAction *m_PrintBackAction = nullptr;
    QAction *m_PrintVacCard = nullptr;
    QAction *m_NotBackAction = nullptr;
    QAction *m_PrintNamoAction = nullptr;
    QAction *m_PrintNamoSafAction = nullptr;
    QAction *m_NotInAction = nullptr;
    QAction *m_ViewBackAction = nullptr;
    QAction *m_DelBackAction = nullptr;
    QAction *m_CloseAction = nullptr;

    QPushButton *m_AddVacBtn = nullptr;
    QPushButton *m_EditVacBtn = nullptr;
    QPushButton *m_PrintReqBtn = nullptr;
    QPushButton *m_ApproveBtn = nullptr;
    QPushButton *m_PrintBackBtn = nullptr;
    QPushButton *m_BackBtn = nullptr;
    QPushButton *m_NotInBtn = nullptr;
    TVacFields *m_RecordPanel = nullptr;
    tk::DbEdit *m_DBEdit1 = nullptr;
    QWidget *m_BadelPanel = nullptr;
    tk::DbGrid *m_BadelGrid = nullptr;
    tk::DbNavigator *m_BadelNavigator = nullptr;
    QPushButton *m_AddBadelBtn = nullptr;
    QPushButton *m_ChkBodalaBtn = nullptr;
    tk::Dataset *m_EmployeeState = nullptr;   // the current leave's employee
    Prints m_prints;
    std::function<void(int)> m_newAbsence;
    bool m_bound = false;
};

extern TVacForm *VacForm;
