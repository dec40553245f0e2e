#pragma once
// The course nomination form: one page with the course, the employee's
// personal and service data, his qualification and languages, up to three
// earlier courses in the same field and the approving officer, under the
// training administration's letterhead and the logo of the options.

#include "reports/LetterBase.h"

#include <QImage>

class DataModule;

class CourseNominationForm : public Letter {
    Q_OBJECT
public:
    // Takes the options' logo now and follows the start page's logo from
    // then on.
    explicit CourseNominationForm(DataModule &data, QObject *parent = nullptr);

    // Fill and preview or print the form of one course. Values the form
    // cannot do without (the course's dates, the employee's marital flag,
    // the rank's kind, an earlier course's dates) stop the print with an
    // error message when they are missing.
    void PrintDoraNomination(int doraId);

    void setLogo(const QImage &logo);
    QImage logo() const;

private:
    void build();
};
