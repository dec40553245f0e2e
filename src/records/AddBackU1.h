#pragma once
// The leave return window "إضافة مباشرة إجازة": the return to work of the
// current leave (VacTB), opened to record one return from the leave
// window, to browse every leave's return, or by the main window's F3.

#include "records/ReturnWindowBase.h"

class TAddBackVacForm : public ReturnWindowBase {
    Q_OBJECT
public:
    explicit TAddBackVacForm(QWidget *parent = nullptr);

    // The main window's F3: shows the window maximised on VacTB as it is,
    // keeping the mode the last opening chose.
    void ShowFromMain();
    // F4 and "طباعة مباشرة F4": the leave window's return-notice print.
    void PrintActionExecute() override;

protected:
    tk::Dataset *records() const override;
    void bindKind(tk::DbLookupCombo *combo) override;
    void beforeOfficersReopen() override;
};

extern TAddBackVacForm *AddBackVacForm;
