/*
 * Lets the operator pick one employee in a modal dialog, from a query of every employee's number
 * and name in ID order. Two combo lists hold the same rows in the same order, one showing numbers
 * and one showing names, and the radio buttons choose which of them is visible. Picking a list row
 * locates that employee in the query, which moves its current row. Both lists then follow the row,
 * and chooseEmployee returns the current row's ID once the dialog is accepted.
 */
#include "records/EmployeeChooser.h"

#include "data/DataModule.h"
#include "records/WindowData.h"
#include "toolkit/Dataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

EmployeeChooser::EmployeeChooser(DataModule &data, QWidget *parent) : tk::Dialog(parent)
{
    setObjectName(QStringLiteral("ChoseEmpForm"));
    setWindowTitle(QStringLiteral("اختيار موظف"));
    // The query is only set up here; chooseEmployee closes and opens it on every call, so each
    // choice sees the employees as stored then.
    m_employees = records::queryOf(this, data, QStringLiteral("ChooserEmployees"),
                                   QStringLiteral("select ID, EName from employee order by ID"));
    buildWidgets();
}

EmployeeChooser::~EmployeeChooser() = default;

void EmployeeChooser::buildWidgets()
{
    auto *root = new QVBoxLayout(this);

    auto *group = new QGroupBox(QStringLiteral("بحث بـ "), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *choices = new QHBoxLayout(group);
    m_byNumber = new QRadioButton(QStringLiteral("الرقم"), group);
    m_byNumber->setObjectName(QStringLiteral("ByNumber"));
    m_byName = new QRadioButton(QStringLiteral("الاسم"), group);
    m_byName->setObjectName(QStringLiteral("ByName"));
    m_byNumber->setChecked(true);
    choices->addWidget(m_byNumber);
    choices->addWidget(m_byName);
    choices->addStretch(1);
    // The two radio buttons share one group and exclude each other, so the number button's toggled
    // signal covers both switches.
    connect(m_byNumber, &QRadioButton::toggled, this, &EmployeeChooser::showChosenList);
    root->addWidget(group);

    m_cp1 = new QComboBox(this);
    m_cp1->setObjectName(QStringLiteral("cp1"));
    m_cp2 = new QComboBox(this);
    m_cp2->setObjectName(QStringLiteral("cp2"));
    for (QComboBox *list : {m_cp1, m_cp2}) {
        list->setMinimumWidth(320);
        list->setMaxVisibleItems(20);
        // activated comes only from the operator's pick, not from setCurrentIndex in showCurrent,
        // so keeping the lists in step does not loop back here.
        connect(list, qOverload<int>(&QComboBox::activated), this,
                [this, list](int row) { choose(list, row); });
        root->addWidget(list);
    }
    // The name list starts hidden, matching the number button that starts checked.
    m_cp2->hide();

    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("اختيار"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("تجاهل"),
                               this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    root->addLayout(buttons);
}

// Returns 0 when the query fails to open, when the dialog is cancelled, or when there are no
// employees. Each call starts again on the number list.
int EmployeeChooser::chooseEmployee()
{
    tk::Dataset &emp = *m_employees;
    emp.close();
    if (!emp.open())
        return 0;
    m_byNumber->setChecked(true);
    showChosenList();
    fillLists();
    if (execute() != QDialog::Accepted || !emp.isOpen() || emp.isEmpty())
        return 0;
    // The chosen employee is whichever row the query's cursor is on, which is the one the last
    // pick located.
    return emp.asInt(QStringLiteral("ID"));
}

void EmployeeChooser::showChosenList()
{
    const bool byNumber = m_byNumber->isChecked();
    m_cp1->setVisible(byNumber);
    m_cp2->setVisible(!byNumber);
    QComboBox *shown = byNumber ? m_cp1 : m_cp2;
    showCurrent();
    shown->setFocus();
}

// Both lists carry the employee ID as item data and are filled in dataset order, so a row index
// means the same employee in either list.
void EmployeeChooser::fillLists()
{
    m_cp1->clear();
    m_cp2->clear();
    const tk::Dataset &emp = *m_employees;
    for (int row = 0; row < emp.recordCount(); ++row) {
        const QVariant id = emp.value(row, QStringLiteral("ID"));
        m_cp1->addItem(id.toString(), id);
        m_cp2->addItem(emp.value(row, QStringLiteral("EName")).toString(), id);
    }
    showCurrent();
}

void EmployeeChooser::choose(QComboBox *list, int row)
{
    if (row < 0)
        return;
    // Locating by the item's ID moves the query's current row to that employee.
    m_employees->locate(QStringLiteral("ID"), list->itemData(row));
    showCurrent();
}

// Both lists show the chosen employee.
void EmployeeChooser::showCurrent()
{
    if (!m_employees->isOpen())
        return;
    // The dataset's record number is used directly as the list index, which relies on the lists
    // holding the rows in dataset order; a number past a list's end leaves that list as it is.
    const int row = m_employees->recNo();
    for (QComboBox *list : {m_cp1, m_cp2})
        if (row < list->count())
            list->setCurrentIndex(row);
}
