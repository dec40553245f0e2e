/*
 * Holds the four leave windows in globals. createLeaveWindows makes them and links them to each
 * other at once. linkLeave adds the program-level parts later and needs mainWindow and
 * employeeWindow. linkLeave reads back the Links that linkLeaveWindows set. Because
 * linkLeaveWindows builds a fresh Links, running it again would drop the newAbsence callback that
 * linkLeave adds.
 */
#include "app/LeaveLinks.h"

#include "app/AbsenceLinks.h"
#include "app/EmployeeLinks.h"
#include "app/PrintWindows.h"
#include "app/ShellWindows.h"
#include "shell/MainWindow.h"
#include "toolkit/Form.h"

LeaveWindow *leaveWindow = nullptr;
LeaveDialog *leaveDialog = nullptr;
SubstituteDialog *substituteDialog = nullptr;
LeaveReturnWindow *leaveReturnWindow = nullptr;

void createLeaveWindows(DataModule &data, Session &session)
{
    // The dialog is made before the leave window, and destroyLeaveWindows deletes it last.
    leaveDialog = new LeaveDialog(data);
    leaveWindow = new LeaveWindow(data, session);
    substituteDialog = new SubstituteDialog(data);
    leaveReturnWindow = new LeaveReturnWindow(data);
    linkLeaveWindows(*leaveWindow, *leaveDialog, *substituteDialog, *leaveReturnWindow);
}

void destroyLeaveWindows()
{
    // Deletion runs in the reverse of creation order. Deleting a null pointer does nothing, so
    // this also runs when only some of the windows exist.
    for (QWidget *w : std::initializer_list<QWidget *>{leaveReturnWindow, substituteDialog, leaveWindow, leaveDialog})
        delete w;
    leaveReturnWindow = nullptr;
    substituteDialog = nullptr;
    leaveWindow = nullptr;
    leaveDialog = nullptr;
}

void linkLeaveWindows(LeaveWindow &window, LeaveDialog &dialog, SubstituteDialog &substitutes,
                      LeaveReturnWindow &returns)
{
    LeaveWindow::Links links;
    // A null vacId opens a new leave for `employee`, with the leave window as the one to return
    // to. Otherwise the stored leave opens for editing.
    links.openLeaveDialog = [&window, &dialog](const QVariant &vacId, const QVariant &employee) {
        if (vacId.isNull())
            dialog.newLeave(&window, employee);
        else
            dialog.editLeave(vacId, &window);
    };
    links.leaveBeingEntered = [&dialog] { return dialog.leaveBeingEntered(); };
    // The substitute dialog is handed the leave, its employee and the leave's date range.
    links.addSubstitute = [&substitutes](const QVariant &vacId, const QVariant &employee, const QDate &from,
                                         const QDate &to) { substitutes.newSubstitute(vacId, employee, from, to); };
    links.recordReturn = [&returns](const QVariant &vacId) { returns.recordReturn(vacId); };
    links.browseReturns = [&returns](const QVariant &vacId) { returns.browseReturns(vacId); };
    links.deleteReturn = [&returns](const QVariant &vacId) { returns.deleteReturnOf(vacId); };
    // The return window's result is passed back, so the leave window can tell whether the return
    // was stored.
    links.storeReturn = [&returns](const QVariant &vacId) { return returns.storeReturnOf(vacId); };
    // The Links are stored by value; linkLeave changes them through links() and setLinks.
    window.setLinks(links);

    // The window stands on the leave the dialog stored (every leave listed).
    QObject::connect(&dialog, &LeaveDialog::finished, &window, &LeaveWindow::showStored);
    // Substitutes stored for another leave are ignored, because the window has moved on from that
    // leave.
    QObject::connect(&substitutes, &SubstituteDialog::stored, &window, [&window](const QVariant &vacId) {
        if (window.currentLeave() == vacId)
            window.substitutesStored();
    });
    QObject::connect(&returns, &LeaveReturnWindow::returnChanged, &window, [&window](const QVariant &vacId) {
        // A null vacId, or a return for a leave other than the current one, leaves the window as
        // it is.
        if (!vacId.isNull() && window.currentLeave() == vacId)
            window.refreshLeave();
    });
}

void linkLeave()
{
    // Each form of the leave window is mapped to one of the print functions in PrintWindows.h.
    LeaveWindow::Prints prints;
    prints.request = PrintLeaveRequest;
    prints.returnNotice = PrintVacBack;
    prints.voucher = PrintVacVoucher;
    prints.officersForm = PrintVacNamo;
    prints.ncoForm = PrintVacNamoSaf;
    leaveWindow->setPrints(prints);
    // The return window prints the same return notice as the leave window's returnNotice.
    leaveReturnWindow->setPrintReturnNotice(PrintVacBack);

    // The leave window's "إضافة تغيب": the absence dialog, coming back to it.
    LeaveWindow::Links links = leaveWindow->links();
    links.newAbsence = [](int employee) { newAbsence(employee, [] { tk::showMaximizedFront(leaveWindow); }); };
    leaveWindow->setLinks(links);

    // The leave command (F2) shows the leave window on the leave list in
    // place of the employee window.
    auto showLeave = [] {
        leaveWindow->showMaximizedFront();
        // The employee window is closed only when it is showing; the leave list then reopens.
        if (employeeWindow->isVisible())
            employeeWindow->close();
        leaveWindow->reopenLeave();
    };
    mainWindow->setVacActions(leaveWindow->Actions(), leaveWindow->editLeaveAction());
    mainWindow->setCommand(QStringLiteral("VacAction"), showLeave);
    mainWindow->setCommand(QStringLiteral("AddVacAction"), [] { leaveWindow->newLeave(); });
    mainWindow->setCommand(QStringLiteral("BackVacM"), [] { leaveWindow->browseReturns(); });
    // The return window opens from the main window on whatever leave the leave window currently
    // holds, which may be none.
    mainWindow->setCommand(QStringLiteral("BAckVac"),
                         [] { leaveReturnWindow->ShowFromMain(leaveWindow->currentLeave()); });
    // The employee id the employee window passes is ignored, since the leave window shows its own
    // list.
    employeeWindow->setCommand(QStringLiteral("VacAction"), [showLeave](int) { showLeave(); });
    // The employee window's "إضافة إجازة": a new leave of its employee.
    employeeWindow->setCommand(QStringLiteral("AddVac"), [](int id) {
        leaveWindow->showMaximizedFront();
        leaveWindow->newLeave(id);
    });
}
