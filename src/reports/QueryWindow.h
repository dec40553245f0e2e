#pragma once
// The query window "استعلام": who is present, who is away and how many
// serving employees there are, for everybody or one group, office or
// branch; the leave, absence and return lists; one employee's statistics.
//
// Its print buttons hand the present and away lists it counted to the
// prints the program gives it.

#include "data/Presence.h"
#include "rules/EmpFilter.h"
#include "toolkit/Form.h"
#include "toolkit/OperatorAction.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DataModule;

namespace tk {
class Dataset;
class DbGrid;
class DbLookupList;
class DbNavigator;
}

namespace rules {
struct EmployeeSummary;
}

class QueryWindow : public tk::Form {
    Q_OBJECT
public:
    // The items of RadioGroup1, in order.
    enum Choice { Employees, Leave, Absences, Returns, Groups, Offices, Branches, EmpStats };

    explicit QueryWindow(DataModule &data, QWidget *parent = nullptr);
    ~QueryWindow() override;

    // The prints the window's buttons start, handed over by the program.
    struct Prints {
        // The away list's print finds the presence recomputed by the count.
        std::function<void(const EmpFilter &set, const QString &title)> present, away, serving;
        std::function<void(const rules::EmployeeSummary &, tk::Dataset *stats)> summary;  // one employee's statistics
    };
    void setPrints(Prints prints);

    // The main window's "استعلام": the presence states recomputed once,
    // then this window in front with its lists (the activation that comes
    // with it runs nothing again).
    void ShowQuery();

    // ---- the lists --------------------------------------------------------
    // c1 := how many serving employees of the set are present (kept when
    // the statement failed).
    void FillPresentList(int code);
    void FillPresentList(const EmpFilter &set);
    // Presence recomputed (unless the action filling the lists just did), then
    // c2 := how many are on leave, absent or not back, or on a course (kept
    // when the statement failed).
    void FillNotPresentList(int code);
    void FillNotPresentList(const EmpFilter &set);
    // Serving employees of the set who belong to a group into servingRows,
    // shown by the grid; c3 := their count.
    void ShowEmpQuery(int code);
    void ShowEmpQuery(const EmpFilter &set);
    void ShowVacQuery();
    void ShowNotInQuery();
    void ShowBackQuery();
    void ShowGroupsQuery();
    void ShowOfficesQuery();
    void ShowBranchesQuery();
    // One employee's statistics for the number typed: leave days and times
    // per type, absence days and times, balances. The employee window stays
    // as it is.
    void ShowEmpStats(const QString &typed);

    // ---- handlers ---------------------------------------------------------
    void FormShow();
    void FormActivate();
    // Runs the choice RadioGroup1 shows, on one presence recomputation.
    void RadioGroup1Click();
    // The current group, office or branch changed: its counts and lists.
    void groupChanged();
    void officeChanged();
    void branchChanged();
    void EmpIDEdChange();
    void printPresent();  // the present list
    void printAway();     // the away list
    void printServing();  // the list of all
    void closeWindow();   // "عودة"
    // The summary of the employee in EmpIDEd; nothing when it names none.
    // The summary copies the employee window: it is moved to him first.
    void PrintSumBtnClick();

    int choice() const;
    // Checks the item and runs it, as a click does.
    void setChoice(int choice);
    // The set the visible panel names (everybody when none, or nothing is
    // chosen in it), and the title its prints carry.
    EmpFilter chosenSet() const;
    QString chosenTitle() const;

    // ---- controls ---------------------------------------------------------
    QLabel *c1() const { return m_c1; }
    QLabel *c2() const { return m_c2; }
    QLabel *c3() const { return m_c3; }
    QLabel *NameLB() const { return m_NameLB; }
    QLineEdit *EmpIDEd() const { return m_EmpIDEd; }
    QPushButton *PrintSumBtn() const { return m_PrintSumBtn; }
    tk::DbGrid *DBGrid1() const { return m_DBGrid1; }
    tk::DbNavigator *DBNavigator1() const { return m_DBNavigator1; }
    QWidget *GPanel() const { return m_GPanel; }
    QWidget *OPanel() const { return m_OPanel; }
    QWidget *BranchPanel() const { return m_BranchPanel; }
    QWidget *OneEmpPanel() const { return m_OneEmpPanel; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWidgets();
    QWidget *buildChoicePanel();
    QWidget *buildCountsPanel();
    void bindData();
    void showOnGrid(tk::Dataset &dataset);
    // Runs `changed` whenever the key `field` of `list`'s current row
    // changes (another row, or none).
    void watchKey(tk::Dataset &list, const QString &field, void (QueryWindow::*changed)());
    void recompute(const EmpFilter &set);
    bool recomputeAllowed() const;
    void setCount(QLabel *label, int count);
    // Runs `fill` after one presence recomputation, which the lists it fills
    // share; nothing is recomputed again inside one that is running.
    void withOneRecomputation(const std::function<void()> &fill);
    // The lists and counts of the current choice.
    void fillChoice();
    // What the presence recomputation of the action filling the lists found, when
    // the counts are everybody's and it was for today; else none.
    const presence::Summary *recomputedFor(const EmpFilter &set) const;

    DataModule &m_data;
    // The window's lists: the serving employees, the returns, one
    // employee's statistics, the leave and the absences (a page at a time).
    // The present and away lists are counted; their prints read them.
    tk::Dataset *m_servingRows, *m_returnRows, *m_statsRows, *m_leaveRows, *m_absenceRows;
    Prints m_prints;
    bool m_bound = false;
    bool m_presenceFresh = false;        // recomputed for the action that fills the lists
    std::optional<presence::Summary> m_recomputed;   // what that recomputation found
    tk::ActionMark m_filled;             // the operator's action the lists were filled for
    QGroupBox *m_RadioGroup1 = nullptr;
    QButtonGroup *m_choices = nullptr;
    tk::DbNavigator *m_DBNavigator1 = nullptr;
    tk::DbGrid *m_DBGrid1 = nullptr;
    QWidget *m_GPanel = nullptr;
    QWidget *m_OPanel = nullptr;
    QWidget *m_BranchPanel = nullptr;
    QWidget *m_OneEmpPanel = nullptr;
    tk::DbLookupList *m_GroupList = nullptr;
    tk::DbGrid *m_OfficeList = nullptr;
    tk::DbLookupList *m_BranchList = nullptr;
    QLineEdit *m_EmpIDEd = nullptr;
    QLabel *m_NameLB = nullptr;
    QPushButton *m_PrintSumBtn = nullptr;
    QLabel *m_c1 = nullptr;
    QLabel *m_c2 = nullptr;
    QLabel *m_c3 = nullptr;
};


