#pragma once
// The employee chooser "اختيار موظف": a modal window that picks one employee
// by number or by name, for the main window's edit-employee command.

#include "toolkit/Form.h"

class QComboBox;
class QPushButton;
class QRadioButton;

class TChoseEmpForm : public tk::Dialog {
    Q_OBJECT
public:
    explicit TChoseEmpForm(QWidget *parent = nullptr);
    ~TChoseEmpForm() override;

    // Shows the chooser over every employee (EmpTB's filter cleared). Returns
    // the chosen employee's number, or 0 when the operator cancels.
    int ChoseEmp();

    // "بحث بـ ": the number list (first) or the name list.
    void RadioGroup1Click();

    QRadioButton *ByNumber() const { return m_byNumber; }
    QRadioButton *ByName() const { return m_byName; }
    QComboBox *cp1() const { return m_cp1; }
    QComboBox *cp2() const { return m_cp2; }

private:
    void buildWidgets();
    // Fills both lists from EmpTB and shows its current row in them.
    void fillLists();
    // Makes the employee of list row `row` EmpTB's current row.
    void choose(QComboBox *list, int row);
    void showCurrent();

    QRadioButton *m_byNumber = nullptr;
    QRadioButton *m_byName = nullptr;
    QComboBox *m_cp1 = nullptr;
    QComboBox *m_cp2 = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

extern TChoseEmpForm *ChoseEmpForm;
