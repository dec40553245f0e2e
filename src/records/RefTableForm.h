#pragma once
// The window shared by the reference tables (departments, sections, ranks,
// ...): a navigator and a close button on top, the bound controls of the
// current row under them and a read-only grid of every row. Each table's
// window is this base plus a short description.
//
// The windows are created before the data module, so the controls are bound
// to its dataset on the first showing (or at once when it already exists).

#include "toolkit/DatasetModel.h"
#include "toolkit/Form.h"

#include <QFlags>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QKeyEvent;
class QPushButton;
class TDataForm;

namespace tk {
class Dataset;
class DbGrid;
class DbNavigator;
class DbText;
}

using DataFormTable = tk::Dataset &(TDataForm::*)();

// One bound control of the edit area.
struct RefTableField {
    enum Kind { Edit, Check, Lookup };
    QString label;                  // label before the control, or the check box's caption
    QString field;
    Kind kind = Edit;
    // Lookup boxes: the list dataset, its key and the field it shows.
    DataFormTable list = nullptr;
    QString listKey = {};
    QString listShown = {};
};

// One grid column with the grid's own title (the data module's headings
// differ in places, e.g. "م الإدارة") and width.
using RefTableColumn = tk::GridColumn;

struct RefTableDescription {
    enum Option {
        StaysOnTop = 0x1,
        ClosesOnEsc = 0x2,          // Esc reaching the window closes it
        EnterMovesFocus = 0x4,      // Enter in the edit area moves to the next control
        LargeBoldType = 0x8,        // bold 19-pixel type for the whole window
    };
    Q_DECLARE_FLAGS(Options, Option)

    QString caption;
    QSize size;
    Options options;
    DataFormTable dataset = nullptr;
    QString numberField;            // shown read-only beside "م"
    QVector<RefTableField> fields;
    QVector<RefTableColumn> columns;
    int checksPerRow = 0;           // 0: every check box on one row
};
Q_DECLARE_OPERATORS_FOR_FLAGS(RefTableDescription::Options)

class TRefTableForm : public tk::Form {
    Q_OBJECT
public:
    explicit TRefTableForm(const RefTableDescription &description, QWidget *parent = nullptr);

    const RefTableDescription &description() const { return m_description; }
    // The data module's dataset this window edits; nullptr before it exists.
    tk::Dataset *dataset() const;
    // The title the grid shows over a column.
    QString columnTitle(int column) const;

    // "إغلاق": posts a pending edit or insert, then closes. A failed post is
    // reported and the window stays open with the row still pending.
    void BitBtn1Click();

protected:
    // Esc received by the window closes it (windows with ClosesOnEsc).
    bool FormKeyPress(QKeyEvent *event);
    // Enter in an edit-area control moves to the next one (EnterMovesFocus).
    bool SPCodeEDKeyPress(QKeyEvent *event);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    QWidget *buildEditArea();
    QWidget *createControl(const RefTableField &field);
    void buildGrid();
    void bindData();

    RefTableDescription m_description;
    tk::DbNavigator *m_navigator = nullptr;
    QPushButton *m_closeButton = nullptr;
    tk::DbText *m_number = nullptr;
    tk::DbGrid *m_grid = nullptr;
    QVector<QWidget *> m_controls;                        // edit area, in tab order
    QVector<std::function<void(tk::Dataset &)>> m_binders; // one per bound control
    bool m_bound = false;
    bool m_placed = false;
};
