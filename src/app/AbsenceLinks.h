#pragma once
// The absence windows of the program and how they are tied to the others.

#include "records/AbsenceDialog.h"
#include "records/AbsenceReturnWindow.h"
#include "records/AbsenceWindow.h"

extern AbsenceWindow *absenceWindow;
extern AbsenceDialog *absenceDialog;
extern AbsenceReturnWindow *absenceReturnWindow;

// Creates the three windows on the data module (which must exist).
void createAbsenceWindows(DataModule &data);
// Hands over what they lead to and what leads to them: the main window's
// absence commands, "new absence" of the employee, leave and course
// windows, and the absence prints.
void linkAbsence();
// A new absence of `employee`; the window that started it steps aside
// until the dialog closes and `back` shows it again.
void newAbsence(int employee, AbsenceDialog::Back back);
void destroyAbsenceWindows();
