/*
 * Holds the global printed forms and the query window, and the free print functions that route
 * each print to its form. Every print function returns quietly while its form pointer is null,
 * that is, before creation or after destruction. linkPrints hands the forms callbacks that read
 * the options window and the main window's dates at print time. It also wires the logo, the query
 * window's prints and the print commands. It dereferences mainWindow, queryWindow,
 * courseNominationForm and employeeWindow, so all of them must exist when it is called.
 */
#include "app/PrintWindows.h"
#include "app/EmployeeLinks.h"
#include "app/Program.h"
#include "reports/AttendanceLists.h"
#include "rules/PrintRouting.h"
#include "toolkit/Messages.h"

#include <QLabel>
#include <QPointer>

PresentList *presentList = nullptr;
AwayList *awayList = nullptr;
EmployeeLeaveList *employeeLeaveList = nullptr;
EmployeeAbsenceList *employeeAbsenceList = nullptr;
EmployeeSummaryForm *employeeSummaryForm = nullptr;
LeaveVoucher *leaveVoucher = nullptr;
CivilianLeaveForm *civilianLeaveForm = nullptr;
OfficersLeaveForm *officersLeaveForm = nullptr;
MenLeaveForm *menLeaveForm = nullptr;
ReturnNotice *returnNotice = nullptr;
CourseNominationForm *courseNominationForm = nullptr;
CourseEnrolmentLetter *courseEnrolmentLetter = nullptr;
AbsenceNotice *absenceNotice = nullptr;
LeaveRequestLetter *leaveRequestLetter = nullptr;
QueryWindow *queryWindow = nullptr;

// ---- attendance lists ---------------------------------------------------------------

void PrintPresent(int code, const QString &title)
{
    // Without a present list nothing happens, and the query window is left untouched as well.
    if (!presentList)
        return;
    // The callers in this file pass 0 for everybody.
    const EmpFilter set = EmpFilter::fromCode(code);
    // The query window's count follows the list printed.
    if (queryWindow)
        queryWindow->FillPresentList(set);
    presentList->PrintPresent(set, title);
}

void PrintPresentOf(int code, const QString &title)
{
    if (presentList)
        presentList->PrintPresentOf(EmpFilter::fromCode(code), title);
}

void PrintAbsent(int code, const QString &title)
{
    if (!awayList)
        return;
    const EmpFilter set = EmpFilter::fromCode(code);
    // The query window's count recomputes the presence the list then reads.
    if (queryWindow) {
        queryWindow->FillNotPresentList(set);
        awayList->PrintAbsent(set, title, false);
    } else {
        awayList->PrintAbsent(set, title);
    }
}

void PrAttendActionExecute()
{
    // Presence is recomputed first, so that the present list reads current values.
    if (dataModule)
        dataModule->UpdatePresence();
    PrintPresent(0, QStringLiteral("الكل"));
}

// There is no recomputation here, unlike PrAttendActionExecute.
void PrNotAttendActionExecute() { PrintAbsent(0, QStringLiteral("الكل")); }

// ---- record prints --------------------------------------------------------------------

void PrintVacVoucher(tk::Dataset &vac)
{
    if (leaveVoucher)
        leaveVoucher->PrintCard(vac);
}

void PrintVacLocal(tk::Dataset &vac)
{
    if (civilianLeaveForm)
        civilianLeaveForm->PrintLocal(vac);
}

void PrintVacNamo(tk::Dataset &vac)
{
    if (officersLeaveForm)
        officersLeaveForm->PrintNamo(vac);
}

void PrintVacNamoSaf(tk::Dataset &vac)
{
    if (menLeaveForm)
        menLeaveForm->PrintNamoSaf(vac);
}

void PrintLeaveRequest(tk::Dataset &vac, bool ncoFormShown)
{
    if (!dataModule)
        return;
    // The form is chosen from the database by the leave's VacID and by whether the NCO form is
    // shown. Each case goes through a print function that checks its own form pointer.
    switch (rules::leaveRequestForm(dataModule->database(), vac.value(QStringLiteral("VacID")), ncoFormShown)) {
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
        // The letter has no function of its own, so its pointer is checked here.
        if (leaveRequestLetter)
            leaveRequestLetter->PrintVacRequest(vac);
        break;
    case rules::LeaveRequestForm::NoLeave:
        // A leave the rules cannot read gets an error message, and nothing is printed.
        tk::msg::error(LeaveUnreadableText());
        break;
    }
}

void PrintVacBack(int vacId)
{
    if (returnNotice)
        returnNotice->PrintVacBack(vacId);
}

void PrintNotInBack(int notInId)
{
    if (returnNotice)
        returnNotice->PrintNotInBack(notInId);
}

void PrintDoraBack(int doraId)
{
    if (returnNotice)
        returnNotice->PrintDoraBack(doraId);
}

void PrintNotIn(int notInId)
{
    if (absenceNotice)
        absenceNotice->PrintNotIn(notInId);
}

void PrintDoraTo(int doraId)
{
    if (courseEnrolmentLetter)
        courseEnrolmentLetter->PrintDoraTo(doraId);
}

void PrintDoraNomination(int doraId)
{
    if (courseNominationForm)
        courseNominationForm->PrintDoraNomination(doraId);
}

// ---- links ------------------------------------------------------------------------------

void linkQueryWindow(QueryWindow &window)
{
    QueryWindow::Prints prints;
    // The query window's prints go straight to the forms. Unlike PrintPresent and PrintAbsent,
    // they do not refill the query window's counts.
    prints.present = [](const EmpFilter &set, const QString &title) {
        if (presentList)
            presentList->PrintPresent(set, title);
    };
    prints.away = [](const EmpFilter &set, const QString &title) {
        if (awayList)
            awayList->PrintAbsent(set, title, false);
    };
    prints.serving = [](const EmpFilter &set, const QString &title) {
        if (presentList)
            presentList->PrintPresentOf(set, title);
    };
    // The summary form is handed the employee's summary and an optional statistics dataset.
    prints.summary = [](const rules::EmployeeSummary &employee, tk::Dataset *stats) {
        if (employeeSummaryForm)
            employeeSummaryForm->PrintSummary(employee, stats);
    };
    window.setPrints(prints);
}

// The date header the letters print; the nomination form prints the logo
// the options hold, and follows it when the operator picks another.
void linkPrints()
{
    // Each option is read when a form prints. When there is no options window, the fallbacks are
    // empty text, zero margins, preview on and an empty image.
    PrintOptions options;
    options.daysWord = [](const QString &count) { return optionsWindow ? optionsWindow->DaysWord(count) : QString(); };
    options.addressee = [] { return optionsWindow ? optionsWindow->addressee() : QString(); };
    options.topMargin = [] { return optionsWindow ? optionsWindow->topMargin() : 0; };
    options.leftMargin = [] { return optionsWindow ? optionsWindow->leftMargin() : 0; };
    options.preview = [] { return !optionsWindow || optionsWindow->preview(); };
    // An empty logo path yields an empty image even when an options window exists.
    options.logo = [] { return optionsWindow && !optionsWindow->logoPath().isEmpty() ? optionsWindow->logo() : QImage(); };
    setPrintOptions(std::move(options));
    setHeaderDates([] {
        return mainWindow ? HeaderDates{mainWindow->DateLB()->text(), mainWindow->DateLB1()->text()} : HeaderDates();
    });
    // The QPointer turns null when the form is deleted, so logo changes made after that point are
    // dropped.
    QPointer<CourseNominationForm> nomination(courseNominationForm);
    mainWindow->setLogoListener([nomination](const QImage &logo) {
        if (nomination)
            nomination->setLogo(logo);
    });
    // The options may have been read before the form was made.
    if (optionsWindow && !optionsWindow->logoPath().isEmpty())
        courseNominationForm->setLogo(optionsWindow->logo());
    // queryWindow is dereferenced here, so it must already exist.
    linkQueryWindow(*queryWindow);
    // The away list's recomputation is the data module's, as every other.
    setPresenceRecomputation([] { dataModule->UpdatePresence(); });

    // Main-window commands: the query window and the two attendance lists of everybody.
    mainWindow->setCommand(QStringLiteral("m4"), [] { queryWindow->ShowQuery(); });
    mainWindow->setCommand(QStringLiteral("PrAttendAction"), PrAttendActionExecute);
    mainWindow->setCommand(QStringLiteral("PrNotAttendAction"), PrNotAttendActionExecute);
    // The employee window passes its employee's id to that employee's leave list and absence list.
    employeeWindow->setCommand(QStringLiteral("PrVacDetail"), [](int id) { employeeLeaveList->PrintEmployee(id); });
    employeeWindow->setCommand(QStringLiteral("PrNotInDetail"), [](int id) { employeeAbsenceList->PrintEmployee(id); });
}
