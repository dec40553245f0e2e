// Wiring of the reference tables' windows.
#include "app/Program.h"
#include "app/ShellWindows.h"

#include "app/AbsenceLinks.h"
#include "app/LeaveLinks.h"
#include "data/DataModule.h"
#include "data/OptionsWindow.h"
#include "records/AbsenceDialog.h"
#include "records/LeaveDialog.h"
#include "records/ReferenceTables.h"
#include "shell/AboutWindow.h"
#include "shell/Administration.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/UserDialog.h"
#include "shell/UsersWindow.h"
#include "toolkit/Form.h"

// Global instances of the shell and reference windows; other files reach them through
// ShellWindows.h.
MainWindow *mainWindow = nullptr;
OptionsWindow *optionsWindow = nullptr;
AboutWindow *aboutWindow = nullptr;
HelpWindow *helpWindow = nullptr;
ReferenceTableWindow *departmentWindow = nullptr;
ReferenceTableWindow *sectionWindow = nullptr;
ReferenceTableWindow *branchWindow = nullptr;
ReferenceTableWindow *officeWindow = nullptr;
ReferenceTableWindow *rankWindow = nullptr;
ReferenceTableWindow *groupWindow = nullptr;
ReferenceTableWindow *approverTitleWindow = nullptr;
ReferenceTableWindow *leaveTypeWindow = nullptr;
UsersWindow *usersWindow = nullptr;
UserDialog *userDialog = nullptr;

namespace {

// Each window with the data module's dataset of the same table, which other
// windows still list in their lookup boxes.
struct ReferenceWindow {
    // This is a reference to the global pointer, so create and destroy below write the global
    // itself.
    ReferenceTableWindow *&window;
    // Returns the table's description, which the window is built from.
    ReferenceTableDescription (*description)();
    // The data module's accessor for the dataset of the same table, refreshed when the window
    // stores a row.
    tk::Dataset &(DataModule::*shared)();
};

// Eight entries, each a table; creation, linking, sign-out hiding and destruction all loop over
// this array.
const ReferenceWindow kReferenceWindows[] = {
    {departmentWindow, departmentTable, &DataModule::DepTB},
    {sectionWindow, sectionTable, &DataModule::SecTB},
    {branchWindow, branchTable, &DataModule::BranchTB},
    {officeWindow, officeTable, &DataModule::OfficeTB},
    {rankWindow, rankTable, &DataModule::RangeTB},
    {groupWindow, groupTable, &DataModule::GroupTB},
    {approverTitleWindow, approverTitleTable, &DataModule::MPosTB},
    {leaveTypeWindow, leaveTypeTable, &DataModule::VacTypeTB},
};

} // namespace

void linkAdministration()
{
    // Backup, restore and the other administration commands are connected by connectAdminCommands;
    // only help and about are set here.
    connectAdminCommands(*mainWindow);
    mainWindow->setCommand(QStringLiteral("HelpM"), [] { helpWindow->showFront(); });
    mainWindow->setCommand(QStringLiteral("AboutM"), [] { aboutWindow->showFront(); });
}

void createReferenceWindows(DataModule &data)
{
    // Each window is created in array order and written into its global through the reference.
    for (const ReferenceWindow &r : kReferenceWindows)
        r.window = new ReferenceTableWindow(r.description(), data);
}

void linkReferenceWindows()
{
    // A stored row shows at once in the other windows' lists of the table.
    for (const ReferenceWindow &r : kReferenceWindows) {
        // Only the member pointer is copied into the lambda, not the array entry.
        auto shared = r.shared;
        // There is no context object, so the lambda lives as long as the sending window does. It
        // reads dataModule only when it fires.
        QObject::connect(r.window, &ReferenceTableWindow::stored, [shared] {
            tk::Dataset &list = (dataModule->*shared)();
            // A closed list is not refreshed, nor one being edited, so typing in progress is kept.
            if (list.isOpen() && !list.isEditing())
                list.refresh();
        });
    }
    // The reference tables other than leave types are administrators' own:
    // the handler checks again, not only the disabled menu.
    auto adminShows = [](const char *item, QWidget *window) {
        // Each command checks IsAdmin when it runs, so a non-administrator's call shows nothing.
        mainWindow->setCommand(QString::fromLatin1(item), [window] {
            if (mainWindow->IsAdmin())
                tk::showFront(window);
        });
    };
    adminShows("DepM", departmentWindow);
    adminShows("SecM", sectionWindow);
    adminShows("BranchM", branchWindow);
    adminShows("OfficeM", officeWindow);
    adminShows("GroupsM", groupWindow);
    adminShows("RangeM", rankWindow);
    adminShows("MPosM", approverTitleWindow);
    // Leave types open for any user, with no admin check.
    mainWindow->setCommand(QStringLiteral("VacTypeM"), [] { leaveTypeWindow->showFront(); });
    // The administrators' windows do not outlive the administrator's session.
    QObject::connect(mainWindow, &MainWindow::signedOut, [] {
        // Every reference window hides on sign-out except the leave types window.
        for (const ReferenceWindow &r : kReferenceWindows)
            if (r.window != leaveTypeWindow)
                r.window->hide();
    });
}

void destroyReferenceWindows()
{
    // Each window is deleted and its global cleared through the reference.
    for (const ReferenceWindow &r : kReferenceWindows) {
        delete r.window;
        r.window = nullptr;
    }
}

void createUserWindows(DataModule &data)
{
    usersWindow = new UsersWindow(data);
    userDialog = new UserDialog(data);
}

void linkUserWindows()
{
    UsersWindow::Links users;
    users.addAccount = [] { userDialog->openNew(); };
    // openAccount's result is returned to the users window.
    users.editAccount = [](int uid) { return userDialog->openAccount(uid, UserDialog::Mode::Edit); };
    usersWindow->setLinks(users);
    QObject::connect(userDialog, &UserDialog::backToList, usersWindow, &UsersWindow::showAccount);

    MainWindow::Links main;
    main.showUsers = [] { usersWindow->showFront(); };
    // The users window is hidden only when the user's own account actually opens.
    main.editOwnAccount = [](int uid) {
        if (userDialog->openAccount(uid, UserDialog::Mode::OwnAccount))
            usersWindow->hide();
    };
    mainWindow->setLinks(main);

    // The accounts list does not outlive the administrator's session, nor
    // does an account being edited outlive its user's.
    QObject::connect(mainWindow, &MainWindow::signedOut, [] {
        // On sign-out the list hides and any account being edited is abandoned.
        usersWindow->hide();
        userDialog->Abandon();
    });
}

void destroyUserWindows()
{
    delete userDialog;
    userDialog = nullptr;
    delete usersWindow;
    usersWindow = nullptr;
}

// ---- options -------------------------------------------------------------------

void linkOptions()
{
    // Sundays are counted from the options window's date, or from a fixed date when no options
    // window exists.
    setSundayCountStart([] { return optionsWindow ? optionsWindow->sundayStart() : QDate(2010, 1, 1); });
    // Each dialog gets its text callback only if it exists when linkOptions runs; the text itself
    // is read from the options when used.
    if (leaveDialog)
        leaveDialog->setDaysWord([](const QString &count) { return optionsWindow ? optionsWindow->DaysWord(count) : QString(); });
    if (absenceDialog)
        absenceDialog->setReason([] { return optionsWindow ? optionsWindow->notInSentence() : QString(); });
    if (optionsWindow)
        optionsWindow->onReconnect = [] {
            if (dataModule && optionsWindow)
                dataModule->OpenDB(optionsWindow->server(), optionsWindow->userName(), optionsWindow->password(),
                                 optionsWindow->catalog());
        };
}
