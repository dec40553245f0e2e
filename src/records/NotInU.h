#pragma once
// The absence window "استعلام تغيب": one absence of NotInTb at a time (the
// display-only record panel) or all of them in a grid, the search by
// military number, and the commands edit (F7), approve or release (F5),
// print (F6), delete and return to work. Absences are every signed-in
// user's: nothing here asks for administrator rights.

#include "toolkit/Form.h"
#include "toolkit/WindowParts.h"

#include <functional>

class QAction;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TNotInFields;

namespace tk {
class ActionList;
class DbGrid;
class DbNavigator;
}

class TNotInForm : public tk::Form {
    Q_OBJECT
public:
    using PrintHandler = std::function<void(int notInId)>;

    explicit TNotInForm(QWidget *parent = nullptr);
    ~TNotInForm() override;

    // Binds the controls to the data module (when it exists) and takes the
    // data module's day-count hook; done once.
    void bindData();
    // The absence notice, printed for an absence number.
    void setPrintNotIn(PrintHandler print);

    // ---- handlers -----------------------------------------------------
    // Every showing: the lists, and the current absence's day count.
    void FormShow();
    // Every way of closing: drops a pending edit, shows the employee or the
    // leave window that led here, and closes the lists nobody shows.
    void FormClose();
    // "*" every absence, a military number that employee's, anything else
    // none; ignored while the current absence is being edited.
    void Edit1Change();
    void Edit1DblClick();                // also a double click on the box
    void EditNotInExecute();             // F7
    // F5: releases an approved absence, or approves one on the day chosen
    // in the date window.
    void AppNotInActionExecute();
    void PrintNotInActionExecute();      // F6
    void SpeedButton7Click();            // "طباعة طلب F6"
    void SpeedButton4Click();            // "حذف"
    void SpeedButton3Click();            // "المباشرة"
    void SpeedButton10Click();           // record panel / grid
    void OrderDateEDChange();
    void CloseActionExecute();           // Esc
    void BitBtn1Click();                 // "إغلاق"

    bool recordPanelShown() const;

    // ---- controls -----------------------------------------------------
    tk::ActionList *Actions() const { return m_actions; }
    QAction *EditNotIn() const { return m_EditNotIn; }
    QAction *AppNotInAction() const { return m_AppNotInAction; }
    QAction *PrintNotInAction() const { return m_PrintNotInAction; }
    QWidget *CommandPanel() const { return m_CommandPanel; }
    tk::SearchEdit *Edit1() const { return m_Edit1; }
    tk::DbNavigator *Navigator() const { return m_Navigator; }
    QToolButton *SpeedButton10() const { return m_SpeedButton10; }
    QPushButton *SpeedButton5() const { return m_SpeedButton5; }
    QPushButton *AppBtn() const { return m_AppBtn; }
    QPushButton *SpeedButton7() const { return m_SpeedButton7; }
    QPushButton *SpeedButton4() const { return m_SpeedButton4; }
    QPushButton *SpeedButton3() const { return m_SpeedButton3; }
    QPushButton *BitBtn1() const { return m_BitBtn1; }
    TNotInFields *NIPanel() const { return m_NIPanel; }
    tk::DbGrid *NISGrid() const { return m_NISGrid; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    QWidget *buildCommandPanel();
    bool hasAbsence() const;

    tk::ActionList *m_actions = nullptr;
    QAction *m_EditNotIn = nullptr;
    QAction *m_AppNotInAction = nullptr;
    QAction *m_PrintNotInAction = nullptr;
    QWidget *m_CommandPanel = nullptr;
    tk::SearchEdit *m_Edit1 = nullptr;
    tk::DbNavigator *m_Navigator = nullptr;
    QToolButton *m_SpeedButton10 = nullptr;
    QPushButton *m_SpeedButton5 = nullptr;
    QPushButton *m_AppBtn = nullptr;
    QPushButton *m_SpeedButton7 = nullptr;
    QPushButton *m_SpeedButton4 = nullptr;
    QPushButton *m_SpeedButton3 = nullptr;
    QPushButton *m_BitBtn1 = nullptr;
    QStackedWidget *m_views = nullptr;
    TNotInFields *m_NIPanel = nullptr;
    tk::DbGrid *m_NISGrid = nullptr;
    PrintHandler m_print;
    bool m_bound = false;
};

extern TNotInForm *NotInForm;
