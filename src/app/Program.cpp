#include "app/Program.h"
#include "data/DateTexts.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"

#include "toolkit/Form.h"

#include <QCoreApplication>

// The main window's commands that open windows of the record layer.
static void connectCommands()
{
    // The administrators' windows do not outlive the administrator's session,
    // nor does an account being edited outlive its user's.
    QObject::connect(MainForm, &TMainForm::signedOut, [] {
        if (AddBalanceForm)
            AddBalanceForm->hide();
        // A leave or a course open for editing (not a new one) is an
        // administrator's change: its dialog goes with him.
        if (DataForm && AddVacForm && AddVacForm->isVisible() && DataForm->VacTB().state() == tk::Dataset::State::Edit)
            AddVacForm->cancel();
        if (DataForm && AddDoraForm && AddDoraForm->isVisible() && DataForm->DoraTB().state() == tk::Dataset::State::Edit)
            AddDoraForm->cancel();
    });
    linkReferenceWindows();
    linkUserWindows();

    MainForm->setCommand(QStringLiteral("Balance"), [] { BalanceForm->showFront(); });
    linkAdministration();                     // backup, restore, empty, upgrade, help, about

    // Absence.
    MainForm->setCommand(QStringLiteral("ViewNotInAction"), [] { NotInForm->showMaximizedFront(); });
    MainForm->setCommand(QStringLiteral("BackNotIn"), [] { AddBackNotInForm->ShowFromMain(); });
    EmployeeForm->setCommand(QStringLiteral("NotIn"), [](int id) { AddNotInForm->NewNotIn(id, EmployeeForm); });

    // Courses.
    MainForm->setCommand(QStringLiteral("DoraAction"), [] { DoraForm->showMaximizedFront(); });
    DoraForm->setNewNotIn([](int id) { AddNotInForm->NewNotIn(id, DoraForm); });
    AddNotInForm->setCourseWindow(DoraForm);

    // Queries and lists.
    MainForm->setCommand(QStringLiteral("m4"), [] { QueryForm->ShowQuery(); });
    MainForm->setCommand(QStringLiteral("PrAttendAction"), PrAttendActionExecute);
    MainForm->setCommand(QStringLiteral("PrNotAttendAction"), PrNotAttendActionExecute);
    EmployeeForm->setCommand(QStringLiteral("PrVacDetail"), [](int id) { PrEmpVacForm->PrintEmployee(id); });
    EmployeeForm->setCommand(QStringLiteral("PrNotInDetail"), [](int id) { PrEmpNotInForm->PrintEmployee(id); });

    // Prints of the record windows.
    NotInForm->setPrintNotIn(PrintNotIn);
    AddBackNotInForm->setPrintNotInBack(PrintNotInBack);
    TVacForm::Prints leavePrints;
    leavePrints.request = PrintLeaveRequest;
    leavePrints.returnNotice = PrintVacBack;
    leavePrints.voucher = PrintVacVoucher;
    leavePrints.officersForm = PrintVacNamo;
    leavePrints.ncoForm = PrintVacNamoSaf;
    VacForm->setPrints(leavePrints);
    TDoraForm::Prints coursePrints;
    coursePrints.enrolment = PrintDoraTo;
    coursePrints.nomination = PrintDoraNomination;
    coursePrints.returnNotice = PrintDoraBack;
    DoraForm->setPrints(coursePrints);

    // Leave. The leave command (F2) shows the leave window on the leave list
    // in place of the employee window.
    auto showLeave = [] {
        VacForm->showMaximizedFront();
        if (EmployeeForm->isVisible())
            EmployeeForm->close();
        VacForm->ReopenLeave();
    };
    MainForm->setVacActions(VacForm->VacActionList1(), VacForm->EditVacAction());
    MainForm->setCommand(QStringLiteral("VacAction"), showLeave);
    MainForm->setCommand(QStringLiteral("AddVacAction"), [] { VacForm->AddVacActionExecute(); });
    MainForm->setCommand(QStringLiteral("BackVacM"), [] { VacForm->ViewBackActionExecute(); });
    MainForm->setCommand(QStringLiteral("BAckVac"), [] { AddBackVacForm->ShowFromMain(); });
    EmployeeForm->setCommand(QStringLiteral("VacAction"), [showLeave](int) { showLeave(); });
    EmployeeForm->setCommand(QStringLiteral("AddVac"), [](int) {
        VacForm->showMaximizedFront();
        VacForm->AddVacActionExecute();
    });
}

// Numbers are the places in the creation order; the windows not listed here
// take their places between these.
void createWindows()
{
    setShortDateFormat(QString());            // the user's own, from the system locale
    MainForm = new TMainForm;                 // 1
    EmployeeForm = new TEmployeeForm;         // 2
    DoraForm = new TDoraForm;                 // 3
    AddBalanceForm = new TAddBalanceForm;     // 7
    PrVacLocalForm = new TPrVacLocalForm;     // 9
    OptionsForm = new TOptionsForm;           // 10
    DateForm = new TDateForm;                 // 12
    PrDoraFormForm = new TPrDoraFormForm;     // 13
    AddBadelForm = new TAddBadelForm;         // 15
    DataForm = new TDataForm;                 // 17
    rules::installRecordGuards(*DataForm);
    rules::installRecordPeriods(*DataForm);
    createReferenceWindows(*DataForm);
    createUserWindows(*DataForm);
    PrNotBackForm = new TPrNotBackForm;       // 18
    PrBackForm = new TPrBackForm;             // 19
    PrVacCardForm = new TPrVacCardForm;       // 20
    PrVacNamoSafForm = new TPrVacNamoSafForm; // 21
    NotInForm = new TNotInForm;               // 22
    PrNotAttendForm = new TPrNotAttendForm;   // 23
    PrEmpNotInForm = new TPrEmpNotInForm;     // 24
    aboutWindow = new AboutWindow;            // 26
    ChoseEmpForm = new TChoseEmpForm;         // 27
    QueryForm = new TQueryForm;               // 29
    PrVacNamoForm = new TPrVacNamoForm;       // 30
    AddBackNotInForm = new TAddBackNotInForm; // 31
    AddDoraForm = new TAddDoraForm;           // 32
    AddNotInForm = new TAddNotInForm;         // 33
    BalanceForm = new TBalanceForm;           // 34
    AddVacForm = new TAddVacForm;             // 35
    VacForm = new TVacForm;                   // 36
    AddBackDoraForm = new TAddBackDoraForm;   // 38
    PrAttendForm = new TPrAttendForm;         // 39
    PrEmpVacForm = new TPrEmpVacForm;         // 41
    PrEmpSumForm = new TPrEmpSumForm;         // 42
    AddBackVacForm = new TAddBackVacForm;     // 43
    PrVRForm = new TPrVRForm;                 // 44
    PrDoraToForm = new TPrDoraToForm;         // 45
    helpWindow = new HelpWindow;              // 46
    MainForm->setOptionsWindow(OptionsForm);
    MainForm->connectWindows();
    connectCommands();
    // Windows with no place of their own open over the main window.
    for (QWidget *w : std::initializer_list<QWidget *>{BalanceForm, AddBalanceForm, OptionsForm, QueryForm, helpWindow})
        tk::centreOverWhenShown(w, MainForm);
    QObject::connect(MainForm, &TMainForm::programEnding, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
}

template <typename T>
static void destroy(T *&window)
{
    delete window;
    window = nullptr;
}

void destroyWindows()
{
    destroy(helpWindow);
    destroyReferenceWindows();
    destroyUserWindows();
    destroy(PrDoraToForm);
    destroy(PrVRForm);
    destroy(AddBackVacForm);
    destroy(PrEmpSumForm);
    destroy(PrEmpVacForm);
    destroy(PrAttendForm);
    destroy(AddBackDoraForm);
    destroy(VacForm);
    destroy(AddVacForm);
    destroy(BalanceForm);
    destroy(AddNotInForm);
    destroy(AddDoraForm);
    destroy(AddBackNotInForm);
    destroy(PrVacNamoForm);
    destroy(QueryForm);
    destroy(ChoseEmpForm);
    destroy(aboutWindow);
    destroy(PrEmpNotInForm);
    destroy(PrNotAttendForm);
    destroy(NotInForm);
    destroy(PrVacNamoSafForm);
    destroy(PrVacCardForm);
    destroy(PrBackForm);
    destroy(PrNotBackForm);
    destroy(DataForm);
    destroy(AddBadelForm);
    destroy(PrDoraFormForm);
    destroy(DateForm);
    destroy(OptionsForm);
    destroy(PrVacLocalForm);
    destroy(AddBalanceForm);
    destroy(DoraForm);
    destroy(EmployeeForm);
    destroy(MainForm);
}
