#include "app/Program.h"
#include "app/AbsenceLinks.h"
#include "app/LookupLinks.h"
#include "app/EmployeeLinks.h"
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
        if (addBalanceWindow)
            addBalanceWindow->hide();
        // A leave or a course open for editing (not a new one) is an
        // administrator's change: its dialog goes with him.
        if (leaveDialog && leaveDialog->isVisible() && leaveDialog->editingStoredLeave())
            leaveDialog->cancel();
    });
    linkReferenceWindows();
    linkUserWindows();

    linkAdministration();                     // backup, restore, empty, upgrade, help, about

    linkAbsence();

    // Courses.
    linkCourses();

    // Prints of the record windows.
    linkEmployees();

    // Leave.
    linkLeave();
}

// Numbers are the places in the creation order; the windows not listed here
// take their places between these.
void createWindows()
{
    setShortDateFormat(QString());            // the user's own, from the system locale
    MainForm = new TMainForm;                 // 1
    civilianLeaveForm = new CivilianLeaveForm; // 9
    OptionsForm = new TOptionsForm;           // 10
    DateForm = new TDateForm;                 // 12
    courseNominationForm = new CourseNominationForm; // 13
    DataForm = new TDataForm;                 // 17
    rules::installRecordGuards(*DataForm);
    rules::installRecordPeriods(*DataForm);
    createLeaveWindows(*DataForm, DataForm->session());   // 15, 35, 36, 43
    createReferenceWindows(*DataForm);
    createUserWindows(*DataForm);
    createCourseWindows(*DataForm, DataForm->session());
    linkLookups(*DataForm);
    createEmployeeWindows();                  // 2, 7, 27, 34
    absenceNotice = new AbsenceNotice;        // 18
    returnNotice = new ReturnNotice;          // 19
    leaveVoucher = new LeaveVoucher;          // 20
    menLeaveForm = new MenLeaveForm;          // 21
    createAbsenceWindows(*DataForm);          // 22, 31, 33
    awayList = new AwayList;                  // 23
    employeeAbsenceList = new EmployeeAbsenceList; // 24
    aboutWindow = new AboutWindow;            // 26
    queryWindow = new QueryWindow(*DataForm); // 29
    officersLeaveForm = new OfficersLeaveForm; // 30
    presentList = new PresentList;            // 39
    employeeLeaveList = new EmployeeLeaveList; // 41
    employeeSummaryForm = new EmployeeSummaryForm; // 42
    leaveRequestLetter = new LeaveRequestLetter; // 44
    courseEnrolmentLetter = new CourseEnrolmentLetter; // 45
    helpWindow = new HelpWindow;              // 46
    MainForm->setOptionsWindow(OptionsForm);
    MainForm->connectWindows();
    connectCommands();
    linkPrints();
    // Windows with no place of their own open over the main window.
    for (QWidget *w : std::initializer_list<QWidget *>{balanceWindow, addBalanceWindow, OptionsForm, queryWindow, helpWindow})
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
    destroyCourseWindows();
    destroyLeaveWindows();
    destroy(courseEnrolmentLetter);
    destroy(leaveRequestLetter);
    destroy(employeeSummaryForm);
    destroy(employeeLeaveList);
    destroy(presentList);
    destroy(officersLeaveForm);
    destroy(queryWindow);
    destroy(aboutWindow);
    destroy(employeeAbsenceList);
    destroy(awayList);
    destroyAbsenceWindows();
    destroy(menLeaveForm);
    destroy(leaveVoucher);
    destroy(returnNotice);
    destroy(absenceNotice);
    destroy(addBalanceWindow);
    destroy(balanceWindow);
    destroy(employeeChooser);
    destroy(employeeWindow);
    destroy(DataForm);
    destroy(courseNominationForm);
    destroy(DateForm);
    destroy(OptionsForm);
    destroy(civilianLeaveForm);
    destroy(MainForm);
}
