#pragma once
// The course dialog "إضافة دورة": enters a new course nomination or edits
// one that is not approved. It edits its own copy of the course (a new row,
// or the stored one read by its number), stores it and says so through
// stored(); whoever opened it shows what was stored.

#include "records/RecordDialogBase.h"

#include <QVariant>

class CourseFields;
class DataModule;

namespace tk {
class Dataset;
}

class CourseDialog : public RecordDialogBase {
    Q_OBJECT
public:
    explicit CourseDialog(DataModule &data, QWidget *parent = nullptr);
    ~CourseDialog() override;

    // A new course (order date today), or stored course `courseId` for
    // editing; `back` is the window to come back to. A course already being
    // entered here is brought back instead of being replaced. False when the
    // course could not be read or put into edit (the message has been
    // shown), or the dialog was only brought back.
    bool openNew(QWidget *back);
    bool openStored(int courseId, QWidget *back);
    // Whether a course is being entered or edited here.
    bool entering() const;
    // The course being edited here; null for a new one or none.
    QVariant courseId() const;

    // Every showing: the approver list without the trainee and the
    // employees in service.
    void FormShow() override;
    // "تخزين": stores the course unapproved and closes; a refused post keeps
    // the dialog open with the row pending.
    void store() override;
    // "تجاهل".
    void cancel() override;
    // Every way of closing: drops what was not stored and says where to go
    // back to, on the courses of the course's employee.
    void FormClose() override;
    // The date buttons.
    void chooseOrderDate();
    void chooseFirstDay();

signals:
    // The course was stored (its number and its employee).
    void stored(int courseId, int employee);
    // The dialog closed: `back` (when not null) shows again, on the courses
    // of `employee` (null: none), standing on `courseId` (null: the newest).
    void closed(QWidget *back, const QVariant &employee, const QVariant &courseId);

private:
    bool open(bool insert, int courseId, QWidget *back);

    tk::Dataset *m_course = nullptr;
    CourseFields *m_fields = nullptr;
};
