#pragma once
// The program's windows of administration and the reference tables: created
// and wired by the program body (ShellLinks.cpp). Only src/app and the tests
// use these pointers; a window gets what it needs from another window as
// constructor arguments or callbacks the program hands over.

class AboutWindow;
class MainWindow;
class OptionsWindow;
class HelpWindow;
class ReferenceTableWindow;
class DataModule;
class UserDialog;
class UsersWindow;

// The main window (the first window made) and the options window.
extern MainWindow *mainWindow;
extern OptionsWindow *optionsWindow;
// What the other windows read of the options, and the connection the
// options window saves.
void linkOptions();

extern AboutWindow *aboutWindow;
extern HelpWindow *helpWindow;
// Backup, restore, emptying and upgrading the catalog, help and about: the
// main window's commands.
void linkAdministration();

// The reference tables, one window each.
extern ReferenceTableWindow *departmentWindow;
extern ReferenceTableWindow *sectionWindow;
extern ReferenceTableWindow *branchWindow;
extern ReferenceTableWindow *officeWindow;
extern ReferenceTableWindow *rankWindow;
extern ReferenceTableWindow *groupWindow;
extern ReferenceTableWindow *approverTitleWindow;
extern ReferenceTableWindow *leaveTypeWindow;

// Creates the reference tables' windows on the data module's connection.
void createReferenceWindows(DataModule &data);
// Their commands of the main window, and what follows a stored row.
void linkReferenceWindows();
void destroyReferenceWindows();

// The accounts list and the dialog of one account.
extern UsersWindow *usersWindow;
extern UserDialog *userDialog;

void createUserWindows(DataModule &data);
void linkUserWindows();
void destroyUserWindows();
