#pragma once
// The course enrolment letter: asks the addressee to enrol the employee in
// the course, with the course's dates from the course window's current row.

#include "reports/LetterBase.h"

class DataModule;

class CourseEnrolmentLetter : public Letter {
    Q_OBJECT
public:
    explicit CourseEnrolmentLetter(DataModule &data, QObject *parent = nullptr);

    // Fill and preview or print the letter of one course, by its key.
    void PrintDoraTo(int doraId);

private:
    tk::Dataset *m_dates;   // the course's dates, read per print
};

