#pragma once
// The window of a reference table (departments, sections, ranks, ...): a
// navigator and a close button on top, the bound controls of the current
// row under them and a read-only grid of every row. Each table's window is
// this class built from a short description (records/ReferenceTables.h).
//
// The window owns its table's dataset and the lists of its lookup boxes, on
// the program's connection, and reads them each time it is shown.

#include "toolkit/DatasetModel.h"
#include "toolkit/Form.h"

#include <QFlags>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>

class QKeyEvent;
class QPushButton;
class DataModule;

namespace tk {
class Dataset;
class DbGrid;
class DbNavigator;
class DbText;
}

// One bound control of the edit area.
struct ReferenceField {
    enum Kind { Edit, Check, Lookup };
    QString label;                  // label before the control, or the check box's caption
    QString field;
    Kind kind = Edit;
    // Lookup boxes: the table listed, its key and the field it shows.
    QString listTable = {};
    QString listKey = {};
    QString listShown = {};
};

// One grid column with the grid's own title and width.
using ReferenceColumn = tk::GridColumn;

struct ReferenceTableDescription {
    enum Option {
        StaysOnTop = 0x1,
        EnterMovesFocus = 0x4,      // Enter in the edit area moves to the next control
        LargeBoldType = 0x8,        // bold 19-pixel type for the whole window
    };
    Q_DECLARE_FLAGS(Options, Option)

    QString caption;
    QSize size;
    Options options;
    QString table;
    QString numberField;            // shown read-only beside "م"
    QVector<ReferenceField> fields;
    QVector<ReferenceColumn> columns;
    int checksPerRow = 0;           // 0: every check box on one row
    // Fields shown as a display pair ("نعم;لا": true first).
    QVector<QPair<QString, QString>> displays = {};
};
Q_DECLARE_OPERATORS_FOR_FLAGS(ReferenceTableDescription::Options)

class ReferenceTableWindow : public tk::Form {
    Q_OBJECT
public:
    ReferenceTableWindow(const ReferenceTableDescription &description, DataModule &data,
                         QWidget *parent = nullptr);

    // "إغلاق": posts a pending edit or insert, then closes. A failed post is
    // reported and the window stays open with the row still pending.
    void storeAndClose();

signals:
    // A row of the table was stored or deleted: lists of it elsewhere are
    // out of date.
    void stored();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Esc received by the window closes it, in every reference table alike.
    bool closeOnEsc(QKeyEvent *event);
    // Enter in an edit-area control moves to the next one (EnterMovesFocus).
    bool enterMovesFocus(QKeyEvent *event);
    void buildWidgets();
    QWidget *buildEditArea();
    QWidget *createControl(const ReferenceField &field);
    void buildGrid();
    // Reads the table and the lookup lists; a row being typed stays.
    void readRows();

    ReferenceTableDescription m_description;
    DataModule &m_data;
    tk::Dataset *m_table = nullptr;
    QVector<tk::Dataset *> m_lists;                       // one per lookup box
    tk::DbNavigator *m_navigator = nullptr;
    QPushButton *m_closeButton = nullptr;
    tk::DbText *m_number = nullptr;
    tk::DbGrid *m_grid = nullptr;
    QVector<QWidget *> m_controls;                        // edit area, in tab order
    bool m_placed = false;
};
