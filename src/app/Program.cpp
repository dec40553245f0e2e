#include "app/Program.h"
#include "app/AbsenceLinks.h"
#include "app/LookupLinks.h"
#include "app/EmployeeLinks.h"
#include "data/DateTexts.h"
#include "records/CourseReturnWindow.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"

#include "toolkit/Form.h"

#include <QCoreApplication>

DataModule *dataModule = nullptr;

// The main window's commands that open windows of the record layer.
static void connectCommands()
{
    // The administrators' windows do not outlive the administrator's session,
    // nor does an account being edited outlive its user's.
    QObject::connect(mainWindow, &MainWindow::signedOut, [] {
        if (addBalanceWindow)
            addBalanceWindow->hide();
        // A leave or a course open for editing (not a new one) is an
        // administrator's change: its dialog goes with him.
        if (leaveDialog && leaveDialog->isVisible() && leaveDialog->editingStoredLeave())
            leaveDialog->cancel();
        // Nobody signed in changes anything: the absences' windows and the
        // return windows close with the session, what was typed dropped.
        if (absenceDialog && absenceDialog->isVisible())
            absenceDialog->cancel();
        QWidget *const windows[] = {absenceWindow, absenceDialog, absenceReturnWindow, leaveReturnWindow,
                                    courseReturnWindow};
        for (QWidget *window : windows)
            if (window)
                window->hide();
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
// take their places between these. The data module comes before them all.
void createStartWindows()
{
    setShortDateFormat(QString());            // the user's own, from the system locale
    // The data module first: every window is handed it.
    dataModule = new DataModule;
    mainWindow = new MainWindow(*dataModule);      // 1
    optionsWindow = new OptionsWindow;           // 10
    mainWindow->setOptionsWindow(optionsWindow);
    mainWindow->connectWindows();
    tk::centreOverWhenShown(optionsWindow, mainWindow);
    QObject::connect(mainWindow, &MainWindow::programEnding, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
}

void createRemainingWindows()
{
    civilianLeaveForm = new CivilianLeaveForm(*dataModule); // 9
    courseNominationForm = new CourseNominationForm(*dataModule); // 13
    rules::installWriteRules(*dataModule);
    rules::installRecordPeriods(*dataModule);
    createLeaveWindows(*dataModule, dataModule->session());   // 15, 35, 36, 43
    createReferenceWindows(*dataModule);
    createUserWindows(*dataModule);
    createCourseWindows(*dataModule, dataModule->session());
    linkLookups(*dataModule);
    createEmployeeWindows();                  // 2, 7, 27, 34
    absenceNotice = new AbsenceNotice(*dataModule);        // 18
    returnNotice = new ReturnNotice(*dataModule);          // 19
    leaveVoucher = new LeaveVoucher(*dataModule);          // 20
    menLeaveForm = new MenLeaveForm(*dataModule);          // 21
    createAbsenceWindows(*dataModule);          // 22, 31, 33
    awayList = new AwayList(*dataModule);                  // 23
    employeeAbsenceList = new EmployeeAbsenceList(*dataModule); // 24
    aboutWindow = new AboutWindow;            // 26
    queryWindow = new QueryWindow(*dataModule); // 29
    officersLeaveForm = new OfficersLeaveForm(*dataModule); // 30
    presentList = new PresentList(*dataModule);            // 39
    employeeLeaveList = new EmployeeLeaveList(*dataModule); // 41
    employeeSummaryForm = new EmployeeSummaryForm(*dataModule); // 42
    leaveRequestLetter = new LeaveRequestLetter(*dataModule); // 44
    courseEnrolmentLetter = new CourseEnrolmentLetter(*dataModule); // 45
    helpWindow = new HelpWindow;              // 46
    connectCommands();
    linkPrints();
    linkOptions();
    // Windows with no place of their own open over the main window.
    for (QWidget *w : std::initializer_list<QWidget *>{balanceWindow, addBalanceWindow, queryWindow, helpWindow})
        tk::centreOverWhenShown(w, mainWindow);
}

void createWindows()
{
    createStartWindows();
    createRemainingWindows();
}

void startProgram()
{
    createStartWindows();
    // The rest is made once the signed-out window has painted, before the
    // catalog is connected: the operator sees the program at once.
    mainWindow->setAfterFirstPaint(createRemainingWindows);
    tk::showMaximizedFront(mainWindow);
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
    destroy(dataModule);
    destroy(courseNominationForm);
    destroy(optionsWindow);
    destroy(civilianLeaveForm);
    destroy(mainWindow);
}
