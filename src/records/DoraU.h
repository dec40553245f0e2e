#pragma once
// The course window "الدورات": one training-course nomination of DoraTB at a
// time (record view) or the course table (grid view), the search by
// military number, and the course commands: new course, edit, delete,
// approval, return to work, absence and the prints.
//
// The window is created before the data module, so its controls are bound
// to the data module's datasets by bindData(): on the first showing, or
// earlier by whoever needs them (harmless to repeat).

#include "records/RecordWindowBase.h"

#include <QVariant>
#include <functional>

class QAction;
class QPushButton;
class TDoraFields;

namespace tk {
class Dataset;
class DbGrid;
}

class TDoraForm : public RecordWindowBase {
    Q_OBJECT
public:
    explicit TDoraForm(QWidget *parent = nullptr);
    ~TDoraForm() override;

    // Binds every control to the data module (when it exists) and hooks
    // the course-change rules; done once.
    void bindData();

    // ---- showing, search, course-change hooks ---------------------------
    void FormShow();
    void FormClose();
    // The search box rule: "*" lists every course, a military number that
    // employee's courses, an empty box or any other text none. Nothing
    // changes while a course is being entered or edited.
    void Edit1Change();
    // Puts `text` into the search box and runs the search, also when the
    // box already holds it.
    void SearchFor(const QString &text);
    // Whenever the current course changes or is stored, while the window is
    // visible: what the commands allow.
    void DBEdit1Change();
    // Whenever the current course or its order date changes: the Hijri
    // label, the earlier courses of the course's employee and the approvers.
    void OrderDateEDChange();

    // ---- commands -------------------------------------------------------
    void AddDoraActionExecute();         // F8: new course in the course dialog
    void EditDoraActionExecute();        // F7: administrators, unapproved courses only
    void DelDoraExecute();               // administrators, after a confirmation
    // F5, administrators: approves the current course unless it overlaps an
    // approved course or leave of its employee, or withdraws the approval.
    void AddApproveActionExecute();
    void AddBackActionExecute();         // F3: the return window on an approved course
    void PrintDoraReqExecute();          // F6: enrolment letter
    void PrintDoraFormActionExecute();   // nomination form
    void PrintBackActionExecute();       // F4: return-to-work notice
    void NotInActionExecute();           // "إضافة تغيب": a new absence of the trainee
    void NotBackActionExecute();         // "تغيب بعد دورة": the same, for a trainee not back

    // The absence window's NewNotIn(employee number): the program body ties
    // it here once both windows exist.
    void setNewNotIn(std::function<void(int employee)> newNotIn);
    // The course prints of a stored course, handed over by the program body;
    // one not handed over prints nothing.
    struct Prints {
        std::function<void(int doraId)> enrolment;     // F6
        std::function<void(int doraId)> nomination;
        std::function<void(int doraId)> returnNotice;  // F4
    };
    void setPrints(Prints prints) { m_prints = std::move(prints); }

    // ---- actions --------------------------------------------------------
    QAction *AddDoraAction() const { return m_AddDoraAction; }
    QAction *EditDoraAction() const { return m_EditDoraAction; }
    QAction *AddApproveAction() const { return m_AddApproveAction; }
    QAction *AddBackAction() const { return m_AddBackAction; }
    QAction *DelDora() const { return m_DelDora; }
    QAction *PrintDoraReq() const { return m_PrintDoraReq; }
    QAction *PrintDoraFormAction() const { return m_PrintDoraFormAction; }
    QAction *PrintBackAction() const { return m_PrintBackAction; }
    QAction *NotInAction() const { return m_NotInAction; }
    QAction *NotBackAction() const { return m_NotBackAction; }
    QAction *CloseAction() const { return m_CloseAction; }

    // ---- controls -------------------------------------------------------
    QPushButton *NotInBtn() const { return m_NotInBtn; }
    TDoraFields *RecordPanel() const { return m_RecordPanel; }  // the record view
    tk::DbGrid *DoraGrid() const { return GridView(); }         // the grid view

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    // The current course, when there is one stored.
    bool hasCourse() const;
    // A stored course is shown; says so when not.
    bool courseShown() const;
    void openCourseDialog(bool newCourse);
    // Nobody approves his own course: the approver list leaves out the trainee.
    void filterApprovers();
    void startAbsence();

    QAction *m_AddDoraAction = nullptr;
    QAction *m_EditDoraAction = nullptr;
    QAction *m_AddApproveAction = nullptr;
    QAction *m_AddBackAction = nullptr;
    QAction *m_DelDora = nullptr;
    QAction *m_PrintDoraReq = nullptr;
    QAction *m_PrintDoraFormAction = nullptr;
    QAction *m_PrintBackAction = nullptr;
    QAction *m_NotInAction = nullptr;
    QAction *m_NotBackAction = nullptr;
    QAction *m_CloseAction = nullptr;
    QPushButton *m_NotInBtn = nullptr;
    TDoraFields *m_RecordPanel = nullptr;
    tk::Dataset *m_Trainee = nullptr;          // the current course's employee
    std::function<void(int)> m_newNotIn;
    Prints m_prints;
    bool m_bound = false;
};

extern TDoraForm *DoraForm;
