#include "app/PrintWindows.h"
#include "app/Program.h"
#include "rules/PrintRouting.h"
#include "toolkit/Messages.h"

#include <QLabel>
#include <QPointer>

TPrAttendForm *PrAttendForm = nullptr;
TPrNotAttendForm *PrNotAttendForm = nullptr;
TPrEmpVacForm *PrEmpVacForm = nullptr;
TPrEmpNotInForm *PrEmpNotInForm = nullptr;
TPrEmpSumForm *PrEmpSumForm = nullptr;
TPrVacCardForm *PrVacCardForm = nullptr;
TPrVacLocalForm *PrVacLocalForm = nullptr;
TPrVacNamoForm *PrVacNamoForm = nullptr;
TPrVacNamoSafForm *PrVacNamoSafForm = nullptr;
TPrBackForm *PrBackForm = nullptr;
TPrDoraFormForm *PrDoraFormForm = nullptr;
TPrDoraToForm *PrDoraToForm = nullptr;
TPrNotBackForm *PrNotBackForm = nullptr;
TPrVRForm *PrVRForm = nullptr;
TQueryForm *QueryForm = nullptr;

// ---- attendance lists ---------------------------------------------------------------

void PrintPresent(int code, const QString &title)
{
    if (!PrAttendForm)
        return;
    const EmpFilter set = EmpFilter::fromCode(code);
    if (QueryForm) {
        QueryForm->FillPresentList(set);
        PrAttendForm->PrintPresentRows(&QueryForm->presentRows(), title);
    } else {
        PrAttendForm->PrintPresent(set, title);
    }
}

void PrintPresentOf(int code, const QString &title)
{
    if (PrAttendForm)
        PrAttendForm->PrintPresentOf(EmpFilter::fromCode(code), title);
}

void PrintAbsent(int code, const QString &title)
{
    if (!PrNotAttendForm)
        return;
    const EmpFilter set = EmpFilter::fromCode(code);
    if (QueryForm) {
        QueryForm->FillNotPresentList(set);
        PrNotAttendForm->PrintAbsentRows(&QueryForm->awayRows(), title);
    } else {
        PrNotAttendForm->PrintAbsent(set, title);
    }
}

void PrAttendActionExecute()
{
    if (DataForm)
        DataForm->UpdatePresence();
    PrintPresent(0, QStringLiteral("الكل"));
}

void PrNotAttendActionExecute() { PrintAbsent(0, QStringLiteral("الكل")); }

// ---- record prints --------------------------------------------------------------------

void PrintVacVoucher(tk::Dataset &vac)
{
    if (PrVacCardForm)
        PrVacCardForm->PrintCard(vac);
}

void PrintVacLocal(tk::Dataset &vac)
{
    if (PrVacLocalForm)
        PrVacLocalForm->PrintLocal(vac);
}

void PrintVacNamo(tk::Dataset &vac)
{
    if (PrVacNamoForm)
        PrVacNamoForm->PrintNamo(vac);
}

void PrintVacNamoSaf(tk::Dataset &vac)
{
    if (PrVacNamoSafForm)
        PrVacNamoSafForm->PrintNamoSaf(vac);
}

void PrintLeaveRequest(tk::Dataset &vac, bool ncoFormShown)
{
    if (!DataForm)
        return;
    switch (rules::leaveRequestForm(DataForm->database(), vac.value(QStringLiteral("VacID")), ncoFormShown)) {
    case rules::LeaveRequestForm::Civilian:
        PrintVacLocal(vac);
        break;
    case rules::LeaveRequestForm::MenMinistry:
        PrintVacNamoSaf(vac);
        break;
    case rules::LeaveRequestForm::OfficersMinistry:
        PrintVacNamo(vac);
        break;
    case rules::LeaveRequestForm::Voucher:
        PrintVacVoucher(vac);
        break;
    case rules::LeaveRequestForm::Letter:
        if (PrVRForm)
            PrVRForm->PrintVacRequest(vac);
        break;
    case rules::LeaveRequestForm::NoLeave:
        tk::msg::error(LeaveUnreadableText());
        break;
    }
}

void PrintVacBack(int vacId)
{
    if (PrBackForm)
        PrBackForm->PrintVacBack(vacId);
}

void PrintNotInBack(int notInId)
{
    if (PrBackForm)
        PrBackForm->PrintNotInBack(notInId);
}

void PrintDoraBack(int doraId)
{
    if (PrBackForm)
        PrBackForm->PrintDoraBack(doraId);
}

void PrintNotIn(int notInId)
{
    if (PrNotBackForm)
        PrNotBackForm->PrintNotIn(notInId);
}

void PrintDoraTo(int doraId)
{
    if (PrDoraToForm)
        PrDoraToForm->PrintDoraTo(doraId);
}

void PrintDoraNomination(int doraId)
{
    if (PrDoraFormForm)
        PrDoraFormForm->PrintDoraNomination(doraId);
}

// ---- links ------------------------------------------------------------------------------

void linkQueryWindow(TQueryForm &window)
{
    TQueryForm::Prints prints;
    prints.present = [](tk::Dataset &rows, const QString &title) {
        if (PrAttendForm)
            PrAttendForm->PrintPresentRows(&rows, title);
    };
    prints.away = [](tk::Dataset &rows, const QString &title) {
        if (PrNotAttendForm)
            PrNotAttendForm->PrintAbsentRows(&rows, title);
    };
    prints.serving = [](const EmpFilter &set, const QString &title) {
        if (PrAttendForm)
            PrAttendForm->PrintPresentOf(set, title);
    };
    prints.summary = [](tk::Dataset *stats) {
        if (PrEmpSumForm)
            PrEmpSumForm->PrintSummary(stats);
    };
    window.setPrints(prints);
}

// The date header the letters print; the nomination form prints the logo
// the options hold, and follows it when the operator picks another.
void linkPrints()
{
    setHeaderDates([] {
        return MainForm ? HeaderDates{MainForm->DateLB()->text(), MainForm->DateLB1()->text()} : HeaderDates();
    });
    QPointer<TPrDoraFormForm> nomination(PrDoraFormForm);
    MainForm->setLogoListener([nomination](const QImage &logo) {
        if (nomination)
            nomination->setLogo(logo);
    });
    linkQueryWindow(*QueryForm);

    MainForm->setCommand(QStringLiteral("m4"), [] { QueryForm->ShowQuery(); });
    MainForm->setCommand(QStringLiteral("PrAttendAction"), PrAttendActionExecute);
    MainForm->setCommand(QStringLiteral("PrNotAttendAction"), PrNotAttendActionExecute);
    EmployeeForm->setCommand(QStringLiteral("PrVacDetail"), [](int id) { PrEmpVacForm->PrintEmployee(id); });
    EmployeeForm->setCommand(QStringLiteral("PrNotInDetail"), [](int id) { PrEmpNotInForm->PrintEmployee(id); });
}
