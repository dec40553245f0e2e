#include "app/Program.h"
#include "data/DateTexts.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"

#include "toolkit/Form.h"

#include <QCoreApplication>

// The main window's commands that open windows of the record layer.
static void connectCommands()
{
    // The reference tables other than leave types are administrators' own:
    // the handler checks again, not only the disabled menu.
    auto adminShows = [](const char *item, QWidget *window) {
        MainForm->setCommand(QString::fromLatin1(item), [window] {
            if (MainForm->IsAdmin())
                tk::showFront(window);
        });
    };
    adminShows("DepM", DepartmentForm);
    adminShows("SecM", SecForm);
    adminShows("BranchM", BranchForm);
    adminShows("OfficeM", OfficeForm);
    adminShows("GroupsM", GroupsForm);
    adminShows("RangeM", RangeForm);
    adminShows("MPosM", MPosForm);
    // The administrators' windows do not outlive the administrator's session,
    // nor does an account being edited outlive its user's.
    QObject::connect(MainForm, &TMainForm::signedOut, [] {
        for (QWidget *w : std::initializer_list<QWidget *>{DepartmentForm, SecForm, BranchForm, OfficeForm,
                                                           GroupsForm, RangeForm, MPosForm, UsersForm,
                                                           AddBalanceForm})
            if (w)
                w->hide();
        if (AddUserForm)
            AddUserForm->Abandon();
        // A leave or a course open for editing (not a new one) is an
        // administrator's change: its dialog goes with him.
        if (leaveDialog && leaveDialog->isVisible() && leaveDialog->editingStoredLeave())
            leaveDialog->cancel();
        if (DataForm && AddDoraForm && AddDoraForm->isVisible() && DataForm->DoraTB().state() == tk::Dataset::State::Edit)
            AddDoraForm->cancel();
    });
    MainForm->setCommand(QStringLiteral("VacTypeM"), [] { VacTypeForm->showFront(); });

    MainForm->setCommand(QStringLiteral("Balance"), [] { BalanceForm->showFront(); });
    connectAdminCommands();                   // backup, restore, empty, upgrade, help, about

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
    TDoraForm::Prints coursePrints;
    coursePrints.enrolment = PrintDoraTo;
    coursePrints.nomination = PrintDoraNomination;
    coursePrints.returnNotice = PrintDoraBack;
    DoraForm->setPrints(coursePrints);

    // Leave.
    linkLeave();
}

// Numbers are the places in the creation order; the windows not listed here
// take their places between these.
void createWindows()
{
    setShortDateFormat(QString());            // the user's own, from the system locale
    MainForm = new TMainForm;                 // 1
    EmployeeForm = new TEmployeeForm;         // 2
    DoraForm = new TDoraForm;                 // 3
    RangeForm = new TRangeForm;               // 4
    SecForm = new TSecForm;                   // 5
    GroupsForm = new TGroupsForm;             // 6
    AddBalanceForm = new TAddBalanceForm;     // 7
    BranchForm = new TBranchForm;             // 8
    PrVacLocalForm = new TPrVacLocalForm;     // 9
    OptionsForm = new TOptionsForm;           // 10
    VacTypeForm = new TVacTypeForm;           // 11
    DateForm = new TDateForm;                 // 12
    PrDoraFormForm = new TPrDoraFormForm;     // 13
    AddUserForm = new TAddUserForm;           // 14
    OfficeForm = new TOfficeForm;             // 16
    DataForm = new TDataForm;                 // 17
    rules::installRecordGuards(*DataForm);
    rules::installRecordPeriods(*DataForm);
    createLeaveWindows(*DataForm, DataForm->session());   // 15, 35, 36, 43
    PrNotBackForm = new TPrNotBackForm;       // 18
    PrBackForm = new TPrBackForm;             // 19
    PrVacCardForm = new TPrVacCardForm;       // 20
    PrVacNamoSafForm = new TPrVacNamoSafForm; // 21
    NotInForm = new TNotInForm;               // 22
    PrNotAttendForm = new TPrNotAttendForm;   // 23
    PrEmpNotInForm = new TPrEmpNotInForm;     // 24
    UsersForm = new TUsersForm;               // 25
    AboutBox = new TAboutBox;                 // 26
    ChoseEmpForm = new TChoseEmpForm;         // 27
    MPosForm = new TMPosForm;                 // 28
    QueryForm = new TQueryForm;               // 29
    PrVacNamoForm = new TPrVacNamoForm;       // 30
    AddBackNotInForm = new TAddBackNotInForm; // 31
    AddDoraForm = new TAddDoraForm;           // 32
    AddNotInForm = new TAddNotInForm;         // 33
    BalanceForm = new TBalanceForm;           // 34
    DepartmentForm = new TDepartmentForm;     // 37
    AddBackDoraForm = new TAddBackDoraForm;   // 38
    PrAttendForm = new TPrAttendForm;         // 39
    PrEmpVacForm = new TPrEmpVacForm;         // 41
    PrEmpSumForm = new TPrEmpSumForm;         // 42
    PrVRForm = new TPrVRForm;                 // 44
    PrDoraToForm = new TPrDoraToForm;         // 45
    HelpForm = new THelpForm;                 // 46
    MainForm->connectWindows();
    connectCommands();
    // Windows with no place of their own open over the main window.
    for (QWidget *w : std::initializer_list<QWidget *>{BalanceForm, AddBalanceForm, OptionsForm, QueryForm, HelpForm})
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
    destroy(HelpForm);
    destroy(PrDoraToForm);
    destroy(PrVRForm);
    destroyLeaveWindows();
    destroy(PrEmpSumForm);
    destroy(PrEmpVacForm);
    destroy(PrAttendForm);
    destroy(AddBackDoraForm);
    destroy(DepartmentForm);
    destroy(BalanceForm);
    destroy(AddNotInForm);
    destroy(AddDoraForm);
    destroy(AddBackNotInForm);
    destroy(PrVacNamoForm);
    destroy(QueryForm);
    destroy(MPosForm);
    destroy(ChoseEmpForm);
    destroy(AboutBox);
    destroy(UsersForm);
    destroy(PrEmpNotInForm);
    destroy(PrNotAttendForm);
    destroy(NotInForm);
    destroy(PrVacNamoSafForm);
    destroy(PrVacCardForm);
    destroy(PrBackForm);
    destroy(PrNotBackForm);
    destroy(DataForm);
    destroy(OfficeForm);
    destroy(AddUserForm);
    destroy(PrDoraFormForm);
    destroy(DateForm);
    destroy(VacTypeForm);
    destroy(OptionsForm);
    destroy(PrVacLocalForm);
    destroy(BranchForm);
    destroy(AddBalanceForm);
    destroy(GroupsForm);
    destroy(SecForm);
    destroy(RangeForm);
    destroy(DoraForm);
    destroy(EmployeeForm);
    destroy(MainForm);
}
