#pragma once
// The course dialog "إضافة دورة": enters a new course nomination or edits
// one that is not approved. It edits the data module's DoraTB in place;
// the course window has put the row into insert or edit.

#include "records/RecordDialogBase.h"
#include "records/RecordParts.h"

class QLabel;
class QToolButton;

namespace tk {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbText;
}

// The fields of one course (DoraTB), laid out once for the course dialog
// (Entry: editable, with date buttons) and for the course window's
// read-only record view (Record: adds the number, the civilian flag and the
// approval and return flags).
class TDoraFields : public QWidget {
    Q_OBJECT
public:
    enum Mode { Entry, Record };
    explicit TDoraFields(Mode mode, QWidget *parent = nullptr);

    // Binds every control to the data module's datasets; done once, and
    // only once the data module exists.
    void bindData();
    Mode mode() const { return m_mode; }

    tk::DbText *DIDText() const { return m_DIDText; }               // Record only
    tk::DbEdit *OrderDateED() const { return m_OrderDateED; }
    QToolButton *OrderDateBtn() const { return m_OrderDateBtn; }    // Entry only
    QLabel *HijriLB() const { return m_HijriLB; }
    tk::DbEdit *DBEdit7() const { return m_DBEdit7; }               // DName
    tk::DbEdit *DBEdit1() const { return m_DBEdit1; }               // Place
    tk::DbEdit *DBText1() const { return m_DBText1; }               // Days
    tk::DbEdit *FromEd() const { return m_FromEd; }
    QToolButton *FromBtn() const { return m_FromBtn; }              // Entry only
    tk::DbEdit *ToED() const { return m_ToED; }
    tk::DbLookupCombo *DBLookupComboBox3() const { return m_trainee.id; }   // EmpID by number
    tk::DbLookupCombo *DBLookupComboBox1() const { return m_trainee.name; } // EmpID by name
    tk::DbLookupCombo *RankCombo() const { return m_trainee.rank; }
    tk::DbLookupCombo *RankKindCombo() const { return m_trainee.rankKind; }
    tk::DbLookupCombo *CivilianCombo() const { return m_trainee.civilian; } // Record only
    tk::DbEdit *DBEdit6() const { return m_DBEdit6; }               // BackDate
    QLabel *DayLB() const { return m_DayLB; }
    tk::DbEdit *DBEdit8() const { return m_DBEdit8; }               // Why0
    tk::DbEdit *DBEdit2() const { return m_DBEdit2; }               // Why
    tk::DbEdit *DBEdit3() const { return m_DBEdit3; }               // Note
    tk::DbEdit *DBEdit9() const { return m_DBEdit9; }               // result
    tk::DbLookupCombo *DBLookupComboBox2() const { return m_Same[0]; }      // DSameID1
    tk::DbLookupCombo *DBLookupComboBox10() const { return m_Same[1]; }     // DSameID2
    tk::DbLookupCombo *DBLookupComboBox11() const { return m_Same[2]; }     // DSameID3
    tk::DbLookupCombo *DBLookupComboBox5() const { return m_approver.id; }  // AppEmpID by number
    tk::DbLookupCombo *DBLookupComboBox4() const { return m_approver.name; } // AppEmpID by name
    tk::DbEdit *DBEdit4() const { return m_DBEdit4; }               // AppDate
    tk::DbLookupCombo *c6() const { return m_c6; }                  // MPosID
    tk::DbCheckBox *IsApprovalChk() const { return m_IsApprovalChk; }       // Record only
    tk::DbCheckBox *IsBackChk() const { return m_IsBackChk; }               // Record only

    // The Hijri label follows OrderDate, the weekday label BackDate.
    void showHijri();
    void showDayName();

private:
    QLayout *buildSameCourses();

    Mode m_mode;
    tk::DbText *m_DIDText = nullptr;
    tk::DbEdit *m_OrderDateED = nullptr;
    QToolButton *m_OrderDateBtn = nullptr;
    QLabel *m_HijriLB = nullptr;
    tk::DbEdit *m_DBEdit7 = nullptr;
    tk::DbEdit *m_DBEdit1 = nullptr;
    tk::DbEdit *m_DBText1 = nullptr;
    tk::DbEdit *m_FromEd = nullptr;
    QToolButton *m_FromBtn = nullptr;
    tk::DbEdit *m_ToED = nullptr;
    recordparts::PersonLookups m_trainee;
    tk::DbEdit *m_DBEdit6 = nullptr;
    QLabel *m_DayLB = nullptr;
    tk::DbEdit *m_DBEdit8 = nullptr;
    tk::DbEdit *m_DBEdit2 = nullptr;
    tk::DbEdit *m_DBEdit3 = nullptr;
    tk::DbEdit *m_DBEdit9 = nullptr;
    tk::DbLookupCombo *m_Same[3] = {nullptr, nullptr, nullptr};
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_DBEdit4 = nullptr;
    tk::DbLookupCombo *m_c6 = nullptr;
    tk::DbCheckBox *m_IsApprovalChk = nullptr;
    tk::DbCheckBox *m_IsBackChk = nullptr;
    bool m_bound = false;
};

class TAddDoraForm : public RecordDialogBase {
    Q_OBJECT
public:
    explicit TAddDoraForm(QWidget *parent = nullptr);
    ~TAddDoraForm() override;

    // Binds the controls to the data module (when it exists); done once.
    void bindData();

    // Every showing: the earlier-course lists, the approver list without
    // the trainee, and the employees in service.
    void FormShow() override;
    // "تخزين": stores the course unapproved and closes; a refused post keeps
    // the dialog open with the row pending.
    void store() override;
    // "تجاهل".
    void cancel() override;
    // Every way of closing: drops what was not stored and shows the course
    // window again on the courses of the course's employee.
    void FormClose() override;
    // The date buttons.
    void OrderDateBtnClick();
    void FromBtnClick();

    TDoraFields *Fields() const { return m_fields; }

private:
    TDoraFields *m_fields = nullptr;
    bool m_bound = false;
};

extern TAddDoraForm *AddDoraForm;
