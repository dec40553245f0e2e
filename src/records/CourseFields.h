#pragma once
// The fields of one course, laid out once for the course dialog (Entry:
// editable, with date buttons) and for the course window's read-only record
// view (Record: adds the number, the civilian flag and the approval and
// return flags). Each panel follows the course dataset it is bound to: the
// Hijri label, the weekday of the return, the earlier courses of the
// course's employee (its own list) and the approvers without him.

#include "records/RecordParts.h"
#include "toolkit/HeldCall.h"

#include <QWidget>

class QLabel;
class QToolButton;
class DataModule;

namespace tk {
class Dataset;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbText;
}

// A dataset of the course table on the data module's connection, reading
// nothing until its owner opens it, with the rules every course obeys (the
// store guards, the period, who may write) and the headings the windows
// show.
tk::Dataset *newCourseRecords(DataModule &data, const QString &objectName, QObject *parent);

class CourseFields : public QWidget {
    Q_OBJECT
public:
    enum Mode { Entry, Record };
    CourseFields(Mode mode, DataModule &data, QWidget *parent = nullptr);

    // Binds every control to `course`; done once.
    void bind(tk::Dataset *course);
    Mode mode() const { return m_mode; }

    tk::DbEdit *orderDateEdit() const { return m_orderDate; }
    tk::DbEdit *firstDayEdit() const { return m_firstDay; }
    QToolButton *orderDateButton() const { return m_orderDateButton; }   // Entry only
    QToolButton *firstDayButton() const { return m_firstDayButton; }     // Entry only
    tk::DbLookupCombo *traineeIdCombo() const { return m_trainee.id; }
    tk::DbLookupCombo *traineeNameCombo() const { return m_trainee.name; }
    // While the hold lasts the panel follows the course once, when it ends.
    [[nodiscard]] tk::HeldCall::Hold holdFollowing() { return tk::HeldCall::Hold(m_follow); }

private:
    QLayout *buildEarlierCourses();
    // The weekday label follows BackDate.
    void showDateLabels();
    // Another course on show: its labels, its employee's earlier courses
    // and the approvers without him.
    void followCourse();
    // Nobody approves his own course: the approver list leaves out the
    // trainee, and a trainee chosen as his own approver is taken out.
    void filterApprovers();

    DataModule &m_data;
    Mode m_mode;
    tk::HeldCall m_follow{[this] { followCourse(); }};
    tk::Dataset *m_course = nullptr;
    tk::Dataset *m_earlierCourses = nullptr;
    tk::DbText *m_number = nullptr;
    tk::DbEdit *m_orderDate = nullptr;
    QToolButton *m_orderDateButton = nullptr;
    tk::DbEdit *m_name = nullptr;
    tk::DbEdit *m_place = nullptr;
    tk::DbEdit *m_days = nullptr;
    tk::DbEdit *m_firstDay = nullptr;
    QToolButton *m_firstDayButton = nullptr;
    tk::DbEdit *m_lastDay = nullptr;
    recordparts::PersonLookups m_trainee;
    tk::DbEdit *m_backDate = nullptr;
    QLabel *m_backDay = nullptr;
    tk::DbEdit *m_reason = nullptr;
    tk::DbEdit *m_comment = nullptr;
    tk::DbEdit *m_note = nullptr;
    tk::DbEdit *m_result = nullptr;
    tk::DbLookupCombo *m_earlier[3] = {nullptr, nullptr, nullptr};
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_approvalDate = nullptr;
    tk::DbLookupCombo *m_approverPost = nullptr;
    tk::DbCheckBox *m_approved = nullptr;
    tk::DbCheckBox *m_back = nullptr;
};
