#pragma once
// The absence window "استعلام تغيب": one absence of NotInTb at a time (the
// display-only record panel) or all of them in a grid, the search by
// military number, and the commands edit (F7), approve or release (F5),
// print (F6), delete and return to work. Absences are every signed-in
// user's: nothing here asks for administrator rights.

#include "records/RecordWindowBase.h"

#include <QHash>
#include <QPointer>
#include <functional>

class QAction;
class QPushButton;
class TNotInFields;

class TNotInForm : public RecordWindowBase {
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
    // The leave window, whose lists this window keeps open while it shows.
    void setLeaveWindow(QWidget *window) { m_leaveWindow = window; }

    // ---- handlers -----------------------------------------------------
    // Every showing: the lists, and the current absence's day count.
    void FormShow();
    // Every way of closing: drops a pending edit and closes the lists
    // nobody shows.
    void FormClose();
    // "*" every absence, a military number that employee's, anything else
    // none; ignored while the current absence is being edited.
    void Edit1Change();
    void Edit1DblClick();                // also a double click on the box
    void EditNotInExecute();             // F7: unapproved absences only
    // F5: releases an approved absence, or approves one on the day chosen
    // in the date window.
    void AppNotInActionExecute();
    void PrintNotInActionExecute();      // F6
    void SpeedButton7Click();            // "طباعة طلب F6"
    void SpeedButton4Click();            // "حذف"
    void SpeedButton3Click();            // "المباشرة"
    void SpeedButton10Click() { ViewBtnClick(); }   // record panel / grid
    void OrderDateEDChange();
    void CloseActionExecute();           // Esc

    bool recordPanelShown() const { return recordViewShown(); }

    // ---- controls (the search box, "إغلاق" and the action list are the base's)
    QAction *EditNotIn() const { return m_EditNotIn; }
    QAction *AppNotInAction() const { return m_AppNotInAction; }
    QAction *PrintNotInAction() const { return m_PrintNotInAction; }
    tk::DbNavigator *Navigator() const { return DBNavigator1(); }
    QToolButton *SpeedButton10() const { return ViewBtn(); }
    QPushButton *SpeedButton5() const { return m_SpeedButton5; }
    QPushButton *AppBtn() const { return m_AppBtn; }
    QPushButton *SpeedButton7() const { return m_SpeedButton7; }
    QPushButton *SpeedButton4() const { return m_SpeedButton4; }
    QPushButton *SpeedButton3() const { return m_SpeedButton3; }
    TNotInFields *NIPanel() const { return m_NIPanel; }
    tk::DbGrid *NISGrid() const { return GridView(); }

protected:
    void shownByProgram() override { FormShow(); }
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_leaveWindow;
    void buildCommands();
    void buildGridColumns();
    bool hasAbsence() const;
    // The names the grid shows beside the numbers, read when first asked
    // for after the absences, employees or titles changed.
    QString employeeName(const QVariant &id);
    QString titleName(const QVariant &id);
    void readNames();

    QAction *m_EditNotIn = nullptr;
    QAction *m_AppNotInAction = nullptr;
    QAction *m_PrintNotInAction = nullptr;
    QPushButton *m_SpeedButton5 = nullptr;
    QPushButton *m_AppBtn = nullptr;
    QPushButton *m_SpeedButton7 = nullptr;
    QPushButton *m_SpeedButton4 = nullptr;
    QPushButton *m_SpeedButton3 = nullptr;
    TNotInFields *m_NIPanel = nullptr;
    PrintHandler m_print;
    bool m_bound = false;
    QHash<qint64, QString> m_employeeNames;   // of the employees and approvers of absences
    QHash<qint64, QString> m_titleNames;      // approver titles
    bool m_namesRead = false;
};

extern TNotInForm *NotInForm;
