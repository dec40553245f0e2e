#pragma once
// The absence return window "إضافة مباشرة تغيب": the return to work after
// the current absence (NotInTb) and its approval, opened from the absence
// window or by the main window's F4. Its return delete also empties the
// return order date, and its print is a button only.

#include "records/ReturnWindowBase.h"

#include <functional>

class TAddBackNotInForm : public ReturnWindowBase {
    Q_OBJECT
public:
    using PrintHandler = std::function<void(int notInId)>;

    explicit TAddBackNotInForm(QWidget *parent = nullptr);

    // The main window's F4: shows the window maximised on NotInTb as it is.
    void ShowFromMain();
    // The return-to-work notice, printed for an absence number.
    void setPrintNotInBack(PrintHandler print);
    // "طباعة مباشرة F4": stores a pending edit first.
    void SpeedButton7Click();

protected:
    tk::Dataset *records() const override;
    void PrintActionExecute() override;
    void beforeOfficersReopen() override;

private:
    PrintHandler m_print;
};

extern TAddBackNotInForm *AddBackNotInForm;
