/*
 * Creates, wires and deletes the three course windows held in the globals below. linkCourseWindows
 * fills the course window's Links with callbacks into the dialog and the return window, on top of
 * what `outside` supplies, and forwards their signals back to the course window. linkCourses
 * supplies the program's own parts: the main window's command, the absence dialog, the prints and
 * sign-out. The windows must be created before either link function runs, and destroyCourseWindows
 * deletes them in the reverse of their creation order.
 */
#include "app/CourseLinks.h"

#include "data/DataModule.h"
#include "app/AbsenceLinks.h"
#include "records/CourseDialog.h"
#include "records/CourseReturnWindow.h"
#include "app/PrintWindows.h"
#include "app/ShellWindows.h"
#include "shell/MainWindow.h"
#include "toolkit/Form.h"

CourseWindow *courseWindow = nullptr;
CourseDialog *courseDialog = nullptr;
CourseReturnWindow *courseReturnWindow = nullptr;

void createCourseWindows(DataModule &data, Session &session)
{
    courseWindow = new CourseWindow(data, session);
    courseDialog = new CourseDialog(data);
    courseReturnWindow = new CourseReturnWindow(data);
}

void destroyCourseWindows()
{
    delete courseReturnWindow;
    courseReturnWindow = nullptr;
    delete courseDialog;
    courseDialog = nullptr;
    delete courseWindow;
    courseWindow = nullptr;
}

void linkCourseWindows(CourseWindow &window, CourseDialog &dialog, CourseReturnWindow &returnWindow,
                       CourseWindow::Links outside)
{
    // Fields that `outside` already set, such as newAbsence and the prints, pass through. The
    // fields assigned below replace anything `outside` held for them.
    CourseWindow::Links links = std::move(outside);
    links.newCourse = [&dialog](QWidget *back) { dialog.openNew(back); };
    links.editCourse = [&dialog](int courseId, QWidget *back) { dialog.openStored(courseId, back); };
    // True only while the dialog is entering and is on this very course; dialogEntering below asks
    // the same without regard to which course.
    links.entering = [&dialog](int courseId) { return dialog.entering() && dialog.courseId() == courseId; };
    links.dialogEntering = [&dialog] { return dialog.entering(); };
    links.openReturn = [&returnWindow](int courseId) { returnWindow.openOn(courseId); };
    // The wrapper is installed only when `outside` supplied a print. The return window is handed
    // the unwrapped print, while the course window gets the wrapper.
    if (links.printReturnNotice) {
        // A return being typed for the course is stored before its notice prints.
        returnWindow.setPrintReturnNotice(links.printReturnNotice);
        // The original print is captured by value, so the wrapper calls it rather than itself.
        // When storeTyped returns false, nothing prints.
        links.printReturnNotice = [&returnWindow, print = links.printReturnNotice](int courseId) {
            if (returnWindow.storeTyped(courseId))
                print(courseId);
        };
    }
    window.setLinks(std::move(links));
    // When the dialog closes, the course window reshows its courses; the first argument is true
    // only when the dialog was opened from the course window itself.
    QObject::connect(&dialog, &CourseDialog::closed, &window,
                     [&window](QWidget *back, const QVariant &employee, const QVariant &courseId) {
                         window.showCourses(back == &window, employee, courseId);
                     });
    // The return window's course changes reach the course window's own slot, so both stay on the
    // same course.
    QObject::connect(&returnWindow, &CourseReturnWindow::courseChanged, &window, &CourseWindow::courseChanged);
}

void linkCourses()
{
    // The main window's course command shows the course window maximized and in front.
    mainWindow->setCommand(QStringLiteral("DoraAction"), [] { courseWindow->showMaximizedFront(); });
    CourseWindow::Links outside;
    // The course window is shown afresh: its showing step reloads the lists
    // the dialog replaced.
    outside.newAbsence = [](int employee) {
        newAbsence(employee, [] {
            courseWindow->hide();
            tk::showMaximizedFront(courseWindow);
        });
    };
    outside.printEnrolment = PrintDoraTo;
    outside.printNomination = PrintDoraNomination;
    outside.printReturnNotice = PrintDoraBack;
    linkCourseWindows(*courseWindow, *courseDialog, *courseReturnWindow, std::move(outside));
    // A course open for editing (not a new one) is an administrator's
    // change: its dialog goes with him.
    QObject::connect(mainWindow, &MainWindow::signedOut, courseDialog, [] {
        // A null course id means a new course, so only a stored course being edited is cancelled
        // when the user signs out.
        if (courseDialog->entering() && !courseDialog->courseId().isNull())
            courseDialog->cancel();
    });
}
