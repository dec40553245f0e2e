#pragma once
// The program body: every window of the program, created once at start-up
// in a fixed order (the data module first, as every window is handed it, then
// the main window; the rest once it has painted) and afterwards only shown
// and hidden,
// and the hand-overs between windows of different layers.

#include "app/AbsenceLinks.h"
#include "app/CourseLinks.h"
#include "app/EmployeeLinks.h"
#include "app/LeaveLinks.h"
#include "app/PrintWindows.h"
#include "app/ShellWindows.h"
#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "data/OptionsWindow.h"
#include "records/ReferenceTableWindow.h"
#include "shell/AboutWindow.h"
#include "shell/Administration.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/UserDialog.h"
#include "shell/UsersWindow.h"

// The program's data module: the connection and the data services, made
// before the windows and handed to each of them.
extern DataModule *dataModule;

// Creates the windows into their global instances. Closing the main window
// for good quits the application's event loop.
void createWindows();
// The same in two steps: the data module, the main window and the options
// it reads as it first shows; then every other window, wired.
void createStartWindows();
void createRemainingWindows();
// The program's start: the main window shown at once, the other windows
// made after its first paint.
void startProgram();
// Deletes them in the reverse order and clears the instances.
void destroyWindows();
// What the printed forms and the query window are handed, and the commands
// that print or query (PrintLinks.cpp).
void linkPrints();
