#pragma once
// The course window "الدورات": the courses of the employee searched for by
// military number (or every course for "*"), one at a time in the record
// view or all in the grid, and the course commands: new course, edit,
// delete, approval, return to work, absence and the prints. Until the search
// box first changes it lists every course. It reads the courses its grid
// shows, a page at a time; the dialog, the return window, the absence and the
// prints are reached through the links the program hands over.

#include "records/RecordWindowBase.h"
#include "toolkit/HeldCall.h"

#include <QVariant>
#include <functional>

class CourseFields;
class QAction;
class QPushButton;
class Session;
class DataModule;

namespace tk {
class Dataset;
class DbGrid;
}

class CourseWindow : public RecordWindowBase {
    Q_OBJECT
public:
    CourseWindow(DataModule &data, Session &session, QWidget *parent = nullptr);
    ~CourseWindow() override;

    // What the window reaches outside itself; a link not set does nothing.
    struct Links {
        std::function<void(QWidget *back)> newCourse;                  // F8
        std::function<void(int courseId, QWidget *back)> editCourse;   // F7
        // Whether the course dialog is entering or editing stored course
        // `courseId`: its approval waits until the dialog is done.
        std::function<bool(int courseId)> entering;
        // Whether the course dialog is entering or editing any course: the
        // list stays as it is until the dialog is done.
        std::function<bool()> dialogEntering;
        std::function<void(int courseId)> openReturn;                  // F3
        std::function<void(int employee)> newAbsence;                  // "إضافة تغيب", "تغيب بعد دورة"
        std::function<void(int courseId)> printEnrolment;              // F6
        std::function<void(int courseId)> printNomination;
        std::function<void(int courseId)> printReturnNotice;           // F4
    };
    void setLinks(Links links) { m_links = std::move(links); }

    // Puts `text` into the search box and runs the search, also when the
    // box already holds it.
    void searchFor(const QString &text);
    // Back from the course dialog: shown afresh when it was opened from
    // here (`reshow`), listing the courses of `employee` (null: none) and
    // standing on `courseId` (null: the newest).
    void showCourses(bool reshow, const QVariant &employee, const QVariant &courseId);
    // Stored course `courseId` changed elsewhere (its return): the list
    // shows it as stored.
    void courseChanged(int courseId);

    // ---- commands -------------------------------------------------------
    void newCourse();            // F8: new course in the course dialog
    void editCourse();           // F7: administrators, unapproved courses only
    void deleteCourse();         // administrators, after a confirmation
    // F5, administrators: approves the current course unless it overlaps an
    // approved course or leave of its employee, or withdraws the approval.
    void toggleApproval();
    void openReturn();           // F3: the return window on an approved course
    void printEnrolment();       // F6: enrolment letter
    void printNomination();      // nomination form
    void printReturnNotice();    // F4: return-to-work notice
    void newAbsence();           // "إضافة تغيب" and "تغيب بعد دورة": a new absence of the trainee

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCommands();
    // The search box rule: "*" lists every course, a military number that
    // employee's courses, an empty box or any other text none (and reads
    // nothing). Nothing changes while a course is being changed here or in
    // the course dialog.
    void search();
    // What the commands allow for the course on show.
    void updateCommands();
    // The current course, when there is one stored.
    bool hasCourse() const;
    // A stored course is shown; says so when not.
    bool courseShown() const;
    int currentId() const;
    bool signedInAdministrator() const;

    Session &m_session;
    Links m_links;
    tk::HeldCall m_commands{[this] { updateCommands(); }};
    tk::Dataset *m_courses = nullptr;        // the courses listed
    tk::Dataset *m_trainee = nullptr;        // the current course's employee
    CourseFields *m_recordPanel = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_editAction = nullptr;
    QAction *m_approveAction = nullptr;
    QAction *m_returnAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_enrolmentAction = nullptr;
    QAction *m_nominationAction = nullptr;
    QAction *m_returnNoticeAction = nullptr;
    QAction *m_absenceAction = nullptr;
    QAction *m_notBackAction = nullptr;
};
