#pragma once
// The program body: every window of the program, created once at start-up
// in a fixed order (the main window first, so it is the application's main
// window; the data module seventeenth) and afterwards only shown and hidden,
// and the hand-overs between windows of different layers.

#include "app/LeaveLinks.h"
#include "data/DataU.h"
#include "data/DateU.h"
#include "data/OptionsU.h"
#include "reports/PrAttendU.h"
#include "reports/PrEmpNotInU.h"
#include "reports/PrEmpSumU.h"
#include "reports/PrEmpVacU.h"
#include "reports/PrNotAttendU.h"
#include "reports/PrVacCardU.h"
#include "reports/QueryU.h"
#include "reports/PrintBackU.h"
#include "reports/PrintDoraFormU.h"
#include "reports/PrintDoraToU.h"
#include "reports/PrintNotBackU.h"
#include "reports/PrVacLocU.h"
#include "reports/PrVacNamoSafU.h"
#include "reports/PrVacNamoU.h"
#include "reports/PrintVacU.h"
#include "shell/AboutU.h"
#include "shell/AddUserU.h"
#include "shell/AdminU.h"
#include "shell/HelpU.h"
#include "shell/MainU.h"
#include "shell/UsersU.h"
#include "records/AddBackU2.h"
#include "records/AddBackU3.h"
#include "records/AddDoraU.h"
#include "records/DoraU.h"
#include "records/AddNotInU.h"
#include "records/NotInU.h"
#include "records/AddBalanceU.h"
#include "records/BalanceU.h"
#include "records/BranchU.h"
#include "records/ChodeEmpU.h"
#include "records/EmployeeU.h"
#include "records/DepartmentsU.h"
#include "records/GroupsU.h"
#include "records/MPosU.h"
#include "records/OfficeU.h"
#include "records/RangeU.h"
#include "records/SecU.h"
#include "records/VacTypeU.h"

// Creates the windows into their global instances. Closing the main window
// for good quits the application's event loop.
void createWindows();
// Deletes them in the reverse order and clears the instances.
void destroyWindows();
