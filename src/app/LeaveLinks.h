#pragma once
// The leave family's windows (the leave window, the leave dialog, the
// substitute dialog and the leave return window) and how the program body
// wires them to each other and to the rest of the program.

#include "records/LeaveReturnWindow.h"
#include "records/SubstituteDialog.h"
#include "records/LeaveDialog.h"
#include "records/LeaveWindow.h"

class Session;
class DataModule;

extern LeaveWindow *leaveWindow;
extern LeaveDialog *leaveDialog;
extern SubstituteDialog *substituteDialog;
extern LeaveReturnWindow *leaveReturnWindow;

// Creates the four windows on the data module, and links them to each other.
void createLeaveWindows(DataModule &data, Session &session);
void destroyLeaveWindows();

// What the four windows hand each other: the leave window opens the dialogs
// and the return window on its current leave and re-reads what they stored.
void linkLeaveWindows(LeaveWindow &window, LeaveDialog &dialog, SubstituteDialog &substitutes,
                      LeaveReturnWindow &returns);

// The leave commands of the main window and the employee window, the new
// absence of the leave window, and the leave prints.
void linkLeave();
