#pragma once
// The employee and balance windows of the program and their hand-overs.

#include "records/AddBalanceWindow.h"
#include "records/BalanceWindow.h"
#include "records/EmployeeChooser.h"
#include "records/EmployeeWindow.h"

extern EmployeeWindow *employeeWindow;
extern EmployeeChooser *employeeChooser;
extern BalanceWindow *balanceWindow;
extern AddBalanceWindow *addBalanceWindow;

// Creates the four windows on the data module (which must exist).
void createEmployeeWindows();
// Hands over what they need of other windows, and what other windows need
// of them; after every window exists.
void linkEmployees();
