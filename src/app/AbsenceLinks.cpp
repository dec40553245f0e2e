/*
 * Keeps the three absence windows as globals and wires them to each other and to the main and
 * employee windows through callbacks. createAbsenceWindows must run before linkAbsence, whose
 * lambdas use these pointers whenever they are later called; destroyAbsenceWindows deletes the
 * windows and sets each pointer back to null.
 */
#include "app/AbsenceLinks.h"

#include "app/Program.h"
#include "toolkit/Form.h"

AbsenceWindow *absenceWindow = nullptr;
AbsenceDialog *absenceDialog = nullptr;
AbsenceReturnWindow *absenceReturnWindow = nullptr;

void newAbsence(int employee, AbsenceDialog::Back back)
{
    // When the dialog refuses the new absence, the employee and leave windows stay shown; either
    // may be null, hence the checks.
    if (!absenceDialog->newAbsence(employee, std::move(back)))
        return;
    if (employeeWindow)
        employeeWindow->hide();
    if (leaveWindow)
        leaveWindow->hide();
}

void createAbsenceWindows(DataModule &data)
{
    absenceWindow = new AbsenceWindow(data);
    absenceReturnWindow = new AbsenceReturnWindow(data);
    absenceDialog = new AbsenceDialog(data);
}

void linkAbsence()
{
    AbsenceWindow::Links links;
    links.editAbsence = [](int notInId) {
        // The absence window hides only if the dialog took the edit; the callback passed in brings
        // it back maximized in front.
        if (absenceDialog->editAbsence(notInId, [] { tk::showMaximizedFront(absenceWindow); }))
            absenceWindow->hide();
    };
    links.beingEdited = [](int notInId) { return absenceDialog->holds(notInId); };
    links.openReturn = [](int notInId) { absenceReturnWindow->openAbsence(notInId); };
    links.printRequest = PrintNotIn;
    absenceWindow->setLinks(std::move(links));

    absenceDialog->setStored([](int notInId) { absenceWindow->showEveryAbsenceOn(notInId); });
    absenceReturnWindow->setStored([](int notInId) { absenceWindow->showStored(notInId); });
    absenceReturnWindow->setPrintReturnNotice(PrintNotInBack);

    // Unlike newAbsence, linkAbsence uses mainWindow and employeeWindow without a null check, so
    // both must already exist.
    mainWindow->setCommand(QStringLiteral("ViewNotInAction"), [] { absenceWindow->showMaximizedFront(); });
    mainWindow->setCommand(QStringLiteral("BackNotIn"),
                           [] { absenceReturnWindow->showFromMain(absenceWindow->currentAbsence()); });
    employeeWindow->setCommand(QStringLiteral("NotIn"), [](int employee) {
        newAbsence(employee, [] { tk::showMaximizedFront(employeeWindow); });
    });
}

void destroyAbsenceWindows()
{
    delete absenceDialog;
    absenceDialog = nullptr;
    delete absenceReturnWindow;
    absenceReturnWindow = nullptr;
    delete absenceWindow;
    absenceWindow = nullptr;
}
