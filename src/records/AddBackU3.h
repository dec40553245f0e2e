#pragma once
// The course return window "إضافة مباشرة دورة": the return to work of the
// current course (DoraTB) after it, opened from the course window. Besides
// the shared return fields it shows the course's number and name (the
// name may be corrected here).

#include "records/ReturnWindowBase.h"

class TAddBackDoraForm : public ReturnWindowBase {
    Q_OBJECT
public:
    explicit TAddBackDoraForm(QWidget *parent = nullptr);

    // F4 and "طباعة مباشرة F4": the course window's return-notice print.
    void PrintActionExecute() override;

    tk::DbEdit *DBEdit2() const { return m_DBEdit2; }     // DID
    tk::DbEdit *DBEdit1() const { return m_DBEdit1; }     // DName

protected:
    tk::Dataset *records() const override;
    void showEvent(QShowEvent *event) override;

private:
    void bindCourseFields();

    tk::DbEdit *m_DBEdit2 = nullptr;
    tk::DbEdit *m_DBEdit1 = nullptr;
};

extern TAddBackDoraForm *AddBackDoraForm;
