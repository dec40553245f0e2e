#pragma once
// The employee chooser "اختيار موظف": a modal window that picks one employee
// by number or by name, for the main window's edit-employee command.

#include "toolkit/Form.h"

class QComboBox;
class DataModule;

namespace tk {
class Dataset;
}
class QPushButton;
class QRadioButton;

class EmployeeChooser : public tk::Dialog {
    Q_OBJECT
public:
    explicit EmployeeChooser(DataModule &data, QWidget *parent = nullptr);
    ~EmployeeChooser() override;

    // Shows the chooser over every employee, read afresh. Returns the chosen
    // employee's number, or 0 when the operator cancels.
    int chooseEmployee();

    // "بحث بـ ": the number list (first) or the name list.
    void showChosenList();

private:
    void buildWidgets();
    // Fills both lists from the employees read and shows the current one.
    void fillLists();
    // Makes the employee of list row `row` the chosen one.
    void choose(QComboBox *list, int row);
    void showCurrent();

    tk::Dataset *m_employees = nullptr;   // number and name of every employee
    QRadioButton *m_byNumber = nullptr;
    QRadioButton *m_byName = nullptr;
    QComboBox *m_cp1 = nullptr;
    QComboBox *m_cp2 = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
