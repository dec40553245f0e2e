#pragma once
// The course family in the program body: its three windows and how they
// reach each other and the rest of the program.

#include "records/CourseWindow.h"

class CourseDialog;
class CourseReturnWindow;
class Session;
class DataModule;

extern CourseWindow *courseWindow;
extern CourseDialog *courseDialog;
extern CourseReturnWindow *courseReturnWindow;

// Makes the three windows on the data module; deletes them.
void createCourseWindows(DataModule &data, Session &session);
void destroyCourseWindows();

// Ties the course window, the course dialog and the course return window
// together, on top of what `outside` hands the course window (absence,
// prints).
void linkCourseWindows(CourseWindow &window, CourseDialog &dialog, CourseReturnWindow &returnWindow,
                       CourseWindow::Links outside = {});
// The program's course links: the main window's courses command (F6), the
// absence dialog, the prints, sign-out.
void linkCourses();
