#pragma once
// The printed forms and the query window of the program (created in
// Program.cpp), and the prints the program's commands and windows are handed
// (PrintLinks.cpp).

#include "reports/PrAttendU.h"
#include "reports/PrEmpNotInU.h"
#include "reports/PrEmpSumU.h"
#include "reports/PrEmpVacU.h"
#include "reports/PrNotAttendU.h"
#include "reports/PrVacCardU.h"
#include "reports/PrVacLocU.h"
#include "reports/PrVacNamoSafU.h"
#include "reports/PrVacNamoU.h"
#include "reports/PrintBackU.h"
#include "reports/PrintDoraFormU.h"
#include "reports/PrintDoraToU.h"
#include "reports/PrintNotBackU.h"
#include "reports/PrintVacU.h"
#include "reports/QueryU.h"

namespace tk {
class Dataset;
}

extern TPrAttendForm *PrAttendForm;
extern TPrNotAttendForm *PrNotAttendForm;
extern TPrEmpVacForm *PrEmpVacForm;
extern TPrEmpNotInForm *PrEmpNotInForm;
extern TPrEmpSumForm *PrEmpSumForm;
extern TPrVacCardForm *PrVacCardForm;
extern TPrVacLocalForm *PrVacLocalForm;
extern TPrVacNamoForm *PrVacNamoForm;
extern TPrVacNamoSafForm *PrVacNamoSafForm;
extern TPrBackForm *PrBackForm;
extern TPrDoraFormForm *PrDoraFormForm;
extern TPrDoraToForm *PrDoraToForm;
extern TPrNotBackForm *PrNotBackForm;
extern TPrVRForm *PrVRForm;
extern TQueryForm *QueryForm;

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
void linkQueryWindow(TQueryForm &window);
