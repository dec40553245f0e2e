#pragma once
// What the return-to-work windows (leave, absence, course) share: the
// current record of one data-module dataset edited in place, its return
// fields on one fields panel, and a command panel with the search by
// military number, a navigator, the return toggle (F5), the print (F4), the
// return delete, "حفظ" and "    عودة" (Esc). A window describes itself in a
// Kind and supplies its dataset and its print.
//
// The window may be created before the data module: its controls are bound
// by bindData(), on the first showing or earlier (harmless to repeat).

#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "toolkit/Form.h"
#include "toolkit/WindowParts.h"

class QAction;
class DataModule;
class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;
class QToolButton;

namespace tk {
class ActionList;
class Dataset;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbNavigator;
}

class ReturnWindowBase : public tk::Form {
    Q_OBJECT
public:
    struct Kind {
        QString objectName;
        QString caption;            // until an opener sets another
        QString sideTitle;          // the command panel's title
        QString employeeField;      // the record's employee number
        QString kindLabel;          // with kindField: a read-only lookup of the record's kind
        QString kindField;
        rules::RecordKind record = rules::RecordKind::Leave;   // whose return it is
    };

    ~ReturnWindowBase() override;

    void bindData();

    // Fields editable on a white ground, or only shown on the button face;
    // the command panel stays usable either way.
    void setFieldsEditable(bool editable, const QString &caption);
    bool fieldsEditable() const;

    // ---- handlers -----------------------------------------------------
    // Every showing: the record put into edit. The approvers never include
    // the record's employee.
    void FormShow();
    // "*" every record, a military number that employee's, anything else
    // none; a pending edit is stored first (when that fails the message
    // shows and the search waits).
    void Edit1Change();
    // F5: stores what was typed, then records the return or withdraws it
    // (rules::toggleReturn).
    void AppActionExecute();
    void SaveBtnClick();                 // "حفظ": stores, or says why not
    // "    عودة" and Esc: closes the window, which stores what was typed.
    void BackBtnClick();
    // Asks first; on Yes, DeleteReturn.
    void DelBackBtnClick();
    // Stores what was typed, then takes the record back to not returned
    // (rules::deleteReturn); closes the window.
    void DeleteReturn();
    // While the record is edited, IsBack follows whether the return
    // approval date is filled.
    void BackApprovDateChange();
    void BackOrderDateBtnClick();
    void BackDateBtnClick();

    // ---- controls -----------------------------------------------------
    QWidget *FieldsPanel() const { return m_FieldsPanel; }
    QWidget *CommandPanel() const { return m_CommandPanel; }
    tk::DbEdit *BackOrderDateEd() const { return m_BackOrderDateEd; }
    QLabel *HDateLB() const { return m_HDateLB; }
    tk::DbLookupCombo *KindCombo() const { return m_KindCombo; }      // nullptr without a kind
    tk::DbLookupCombo *EmpIdCombo() const { return m_employee.id; }
    tk::DbLookupCombo *EmpNameCombo() const { return m_employee.name; }
    tk::DbEdit *BackDateEd() const { return m_BackDateEd; }
    QLabel *DayLB() const { return m_DayLB; }
    tk::DbCheckBox *IsBackChk() const { return m_IsBackChk; }
    tk::DbLookupCombo *AppIdCombo() const { return m_approver.id; }
    tk::DbLookupCombo *AppNameCombo() const { return m_approver.name; }
    tk::DbEdit *BackApprovDateEd() const { return m_BackApprovDateEd; }
    tk::DbLookupCombo *MPosCombo() const { return m_MPosCombo; }
    tk::DbEdit *BackNoteEd() const { return m_BackNoteEd; }
    tk::SearchEdit *Edit1() const { return m_Edit1; }
    tk::DbNavigator *Navigator() const { return m_Navigator; }
    QPushButton *AppBtn() const { return m_AppBtn; }                   // "اعتماد / فك F5"
    QPushButton *PrintBtn() const { return m_PrintBtn; }               // "طباعة مباشرة F4"
    QPushButton *DelBackBtn() const { return m_DelBackBtn; }           // "حذف المباشرة"
    QPushButton *SaveBtn() const { return m_SaveBtn; }                 // "حفظ"
    QPushButton *BackBtn() const { return m_BackBtn; }                 // "    عودة"
    tk::ActionList *Actions() const { return m_actions; }

protected:
    ReturnWindowBase(const Kind &kind, DataModule &data, QWidget *parent);

    // The data module the window reads and writes through.
    DataModule &m_data;

    // The data module's dataset of the records; nullptr before it exists.
    virtual tk::Dataset *records() const = 0;
    // F4 and the print button.
    virtual void PrintActionExecute() = 0;
    // The list behind the kind lookup; whatever else a showing needs
    // before the record goes into edit.
    virtual void bindKind(tk::DbLookupCombo *) {}
    virtual void beforeOfficersReopen() {}

    // The search step of Edit1Change: which records `text` reads ("*"
    // every one, a military number that employee's, anything else none).
    virtual void searchRecords(const QString &text);

    // Stores a pending edit; false (and the edit kept) when that fails.
    bool postPending();
    // The stored record's number; null when none is shown.
    QVariant recordKey() const;
    // A line of the window's own fields under the order date (the first
    // call's line first): `caption` in the captions' column, then `line`.
    void addRecordLine(const QString &caption, QLayout *line);

    void shownByProgram() override { FormShow(); }
    // Every way of closing stores what was typed. When that fails the
    // message says why and asks whether to close without it.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();
    QWidget *buildCommandPanel();
    QWidget *buildFieldsPanel();
    void showDayName();
    bool hasRecord() const;
    // Another window is about to close the dataset under this one (a
    // reopening): what was typed here is stored first, or the failure shown.
    void recordsClosing();

    Kind m_kind;
    bool m_bound = false;
    bool m_editable = true;
    QWidget *m_FieldsPanel = nullptr;
    QGridLayout *m_fieldsGrid = nullptr;
    int m_recordLines = 0;
    QWidget *m_CommandPanel = nullptr;
    tk::DbEdit *m_BackOrderDateEd = nullptr;
    QToolButton *m_BackOrderDateBtn = nullptr;
    QLabel *m_HDateLB = nullptr;
    tk::DbLookupCombo *m_KindCombo = nullptr;
    recordparts::PersonLookups m_employee;
    tk::DbEdit *m_BackDateEd = nullptr;
    QToolButton *m_BackDateBtn = nullptr;
    QLabel *m_DayLB = nullptr;
    tk::DbCheckBox *m_IsBackChk = nullptr;
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_BackApprovDateEd = nullptr;
    tk::DbLookupCombo *m_MPosCombo = nullptr;
    tk::DbEdit *m_BackNoteEd = nullptr;
    tk::SearchEdit *m_Edit1 = nullptr;
    tk::DbNavigator *m_Navigator = nullptr;
    QPushButton *m_AppBtn = nullptr;
    QPushButton *m_PrintBtn = nullptr;
    QPushButton *m_DelBackBtn = nullptr;
    QPushButton *m_SaveBtn = nullptr;
    QPushButton *m_BackBtn = nullptr;
    tk::ActionList *m_actions = nullptr;
};
