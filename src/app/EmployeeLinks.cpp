/*
 * Creates the employee, chooser and balance windows on the global data module and its session, and
 * wires them to the main window and to each other. linkEmployees needs mainWindow, employeeChooser
 * and the balance windows to exist already. Most callbacks read the globals when they are called,
 * but the employee commands keep the window pointer taken at link time.
 */
#include "app/Program.h"
#include "data/DateTexts.h"

#include <QLabel>

EmployeeWindow *employeeWindow = nullptr;
EmployeeChooser *employeeChooser = nullptr;
BalanceWindow *balanceWindow = nullptr;
AddBalanceWindow *addBalanceWindow = nullptr;

void createEmployeeWindows()
{
    employeeWindow = new EmployeeWindow(*dataModule, dataModule->session());
    employeeChooser = new EmployeeChooser(*dataModule);
    balanceWindow = new BalanceWindow(*dataModule, dataModule->session());
    addBalanceWindow = new AddBalanceWindow(*dataModule, dataModule->session());
}

void linkEmployees()
{
    // Copied once, so the command lambdas keep this window even if the global pointer changes
    // later.
    EmployeeWindow *employees = employeeWindow;

    // The main window's employee commands, and its edit hand-over.
    mainWindow->setCommand(QStringLiteral("EmployeeAction"), [employees] { employees->browse(); });
    mainWindow->setCommand(QStringLiteral("NewEmpAction"), [employees] { employees->newEmployee(); });
    mainWindow->setCommand(QStringLiteral("EditEmpAction"), [employees] { employees->chooseAndEdit(); });
    mainWindow->setEmployeeEditor([employees](int id) { employees->editEmployee(id); });
    employees->setMainCommandsHold([](bool held) { mainWindow->holdCommands(held); });
    // Three label texts read at call time, in this order: the two dates, then the user's name.
    employees->setHeaderTexts([] {
        return QStringList{mainWindow->DateLB()->text(), mainWindow->DateLB1()->text(), mainWindow->UNameLb()->text()};
    });
    employees->setChooser([] { return employeeChooser->chooseEmployee(); });
    // The data module's employee list (the account dialog's choice) reads a
    // stored employee.
    employees->setEmployeesChanged([] {
        tk::Dataset &list = dataModule->EmpTB();
        // The refresh is skipped when the list is closed or in the middle of an edit, so an edit
        // in progress is not overwritten.
        if (list.isOpen() && !list.isEditing())
            list.refresh();
    });

    // Leave: LeaveLinks; absence: AbsenceLinks; the employee's lists: PrintLinks.

    // Balances.
    mainWindow->setCommand(QStringLiteral("Balance"), [] { balanceWindow->showFront(); });
    balanceWindow->setAddBalance([] { addBalanceWindow->showFront(); });
    // Each balance the add window stores makes the balance window reload its list.
    QObject::connect(addBalanceWindow, &AddBalanceWindow::stored, balanceWindow, &BalanceWindow::reload);
}
