#pragma once
// The printed forms and the query window of the program (created in
// Program.cpp), and the prints the program's commands and windows are handed
// (PrintLinks.cpp).

#include "reports/PresentList.h"
#include "reports/EmployeeAbsenceList.h"
#include "reports/EmployeeSummaryForm.h"
#include "reports/EmployeeLeaveList.h"
#include "reports/AwayList.h"
#include "reports/LeaveVoucher.h"
#include "reports/CivilianLeaveForm.h"
#include "reports/MenLeaveForm.h"
#include "reports/OfficersLeaveForm.h"
#include "reports/ReturnNotice.h"
#include "reports/CourseNominationForm.h"
#include "reports/CourseEnrolmentLetter.h"
#include "reports/AbsenceNotice.h"
#include "reports/LeaveRequestLetter.h"
#include "reports/QueryWindow.h"

namespace tk {
class Dataset;
}

extern PresentList *presentList;
extern AwayList *awayList;
extern EmployeeLeaveList *employeeLeaveList;
extern EmployeeAbsenceList *employeeAbsenceList;
extern EmployeeSummaryForm *employeeSummaryForm;
extern LeaveVoucher *leaveVoucher;
extern CivilianLeaveForm *civilianLeaveForm;
extern OfficersLeaveForm *officersLeaveForm;
extern MenLeaveForm *menLeaveForm;
extern ReturnNotice *returnNotice;
extern CourseNominationForm *courseNominationForm;
extern CourseEnrolmentLetter *courseEnrolmentLetter;
extern AbsenceNotice *absenceNotice;
extern LeaveRequestLetter *leaveRequestLetter;
extern QueryWindow *queryWindow;

// The attendance lists by FilterCode (see EmpFilter::fromCode). The present
// and away lists are the query window's when it exists (its counts follow
// the list printed).
void PrintPresent(int code, const QString &title);
void PrintPresentOf(int code, const QString &title);
void PrintAbsent(int code, const QString &title);
// The main window's "المتواجدون": presence recomputed, then the present
// list of everybody.
void PrAttendActionExecute();
// The main window's "غير المتواجدين": the away list of everybody (it
// recomputes the presence itself).
void PrNotAttendActionExecute();

// The record windows' prints.
void PrintVacVoucher(tk::Dataset &vac);
void PrintVacLocal(tk::Dataset &vac);
void PrintVacNamo(tk::Dataset &vac);
void PrintVacNamoSaf(tk::Dataset &vac);
// "طباعة طلب" for the leave `vac` is on: the form rules::leaveRequestForm
// chooses; for a leave no longer stored, a message and nothing printed.
void PrintLeaveRequest(tk::Dataset &vac, bool ncoFormShown);
// The return notices, once the record is stored.
void PrintVacBack(int vacId);
void PrintNotInBack(int notInId);
void PrintDoraBack(int doraId);
void PrintNotIn(int notInId);
void PrintDoraTo(int doraId);
void PrintDoraNomination(int doraId);

// The query window's prints; called for every query window the program or
// a test makes.
void linkQueryWindow(QueryWindow &window);
