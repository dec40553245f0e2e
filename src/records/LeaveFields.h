#pragma once
// The fields of one leave, shared by the leave dialog and the leave window's
// record view.

#include "records/RecordParts.h"

#include <QVariant>
#include <QWidget>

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
class Dataset;
}

// The fields of one leave, laid out once for the leave dialog
// (Entry: editable, with date buttons) and for the leave window's read-only
// record view (Record: adds the number, the flags and the approval state).
class LeaveFields : public QWidget {
    Q_OBJECT
public:
    enum Mode { Entry, Record };
    explicit LeaveFields(Mode mode, QWidget *parent = nullptr);

    // Binds every control to `leave` and the lists to the data module's;
    // done once.
    void bindData(DataModule &data, tk::Dataset *leave);
    // Reads the leave types offered again (every showing of the window).
    void reloadLists();
    Mode mode() const { return m_mode; }

    tk::DbEdit *OrderDateEd() const { return m_OrderDateEd; }
    QToolButton *OrderDateBtn() const { return m_OrderDateBtn; }    // Entry only
    tk::DbLookupCombo *VacTypeCombo() const { return m_VacTypeCombo; }
    tk::DbLookupCombo *EmpIdCombo() const { return m_employee.id; }
    tk::DbLookupCombo *EmpNameCombo() const { return m_employee.name; }
    tk::DbEdit *DaysEd() const { return m_daysEd; }
    tk::DbEdit *VFromEd() const { return m_VFromEd; }
    QToolButton *VFromBtn() const { return m_VFromBtn; }            // Entry only

    // The weekday label follows BackDate.
    void showDayName();

private:
    Mode m_mode;
    tk::DbEdit *m_OrderDateEd = nullptr;
    QToolButton *m_OrderDateBtn = nullptr;
    tk::DbLookupCombo *m_VacTypeCombo = nullptr;
    recordparts::PersonLookups m_employee;
    tk::DbEdit *m_daysEd = nullptr;
    tk::DbEdit *m_VFromEd = nullptr;
    QToolButton *m_VFromBtn = nullptr;
    tk::DbEdit *m_VToEd = nullptr;
    tk::DbEdit *m_BackDateEd = nullptr;
    QLabel *m_DayNameLB = nullptr;
    tk::DbEdit *m_AddressEd = nullptr;
    tk::DbMemo *m_WhyMemo = nullptr;
    tk::DbMemo *m_NoteMemo = nullptr;
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_ApprovDateEd = nullptr;
    tk::DbLookupCombo *m_MPosCombo = nullptr;
    tk::DbText *m_VacIdText = nullptr;
    tk::DbCheckBox *m_IsApprovalChk = nullptr;
    tk::DbCheckBox *m_IsBackChk = nullptr;
    tk::Dataset *m_types = nullptr;       // every leave type
};
