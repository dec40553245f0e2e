#pragma once
// The course return window "إضافة مباشرة دورة": the return to work after one
// course, opened from the course window on its own copy of the course.
// Besides the shared return fields it shows the course's number and name
// (the name may be corrected here).

#include "records/ReturnWindowBase.h"

#include <functional>

class DataModule;

class CourseReturnWindow : public ReturnWindowBase {
    Q_OBJECT
public:
    explicit CourseReturnWindow(DataModule &data, QWidget *parent = nullptr);

    // Reads stored course `courseId` and shows it for its return, with the
    // return order dated today when it has none.
    void openOn(int courseId);
    // Stores what was typed here for course `courseId`; false (and the
    // message shown) when that fails.
    bool storeTyped(int courseId);
    // F4 and "طباعة مباشرة F4": the return-to-work notice of the course.
    void setPrintReturnNotice(std::function<void(int courseId)> print) { m_print = std::move(print); }
    void PrintActionExecute() override;

signals:
    // What is stored of the course changed here (its return, its name).
    void courseChanged(int courseId);

protected:
    tk::Dataset *records() const override { return m_course; }

private:
    tk::Dataset *m_course = nullptr;
    std::function<void(int)> m_print;
};
