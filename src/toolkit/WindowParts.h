#pragma once
// Small parts that the record windows share: the search box by military
// number, the panel title, the navigator over one record at a time, the
// date button, lookups that show one person's fields, and layout helpers.

#include <QLineEdit>
#include <QPair>
#include <QString>
#include <initializer_list>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace tk {

class Dataset;
class DbLookupCombo;
class DbNavigator;

// A plain box that holds a date (in any form parseDate reads) or nothing:
// a text that is neither is refused when the box is left or Enter is
// pressed, with the message that says why, and the box shows again what it
// held before.
void acceptDatesOnly(QLineEdit *box);
// The same for whole numbers from `minimum` to `maximum`.
void acceptWholeNumbersOnly(QLineEdit *box, qint64 minimum, qint64 maximum);

// The search box of the record windows: a click selects its text, a double
// click sets it to "*" (every record).
class SearchEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchEdit(QWidget *parent = nullptr);
    // Whether a click selects the whole text (on by default).
    void setSelectOnClick(bool on) { m_selectOnClick = on; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_selectOnClick = true;
};

// A side panel's title: bold, centred, on a cyan ground.
QLabel *panelTitle(const QString &text, QWidget *parent);
// A navigator with first, prior, next and last only, and their hints.
DbNavigator *moveNavigator(const QString &name, QWidget *parent);
// The "..." button beside a date edit (it opens the date window).
QToolButton *dateButton(const QString &name, QWidget *parent);
// A multi-line box whose lines read right to left and stand at its right
// edge, as Arabic text does (English lines too).
void setRightToLeftText(QPlainTextEdit *box);
// A panel disabled only to show records keeps its ordinary colours.
void keepColoursWhenDisabled(QWidget *widget);

// Lookups sharing one key field of `record`, each showing one field of the
// rows of `list`, whose key is `listKey`. A null combo is skipped.
void bindLookups(Dataset *record, const QString &keyField, Dataset *list, const QString &listKey,
                 std::initializer_list<QPair<DbLookupCombo *, QString>> lookups);

// Moves every item of the grid from `row` down by one row (row stretches
// with them), so that `row` is free for new items.
void insertGridRow(QGridLayout *grid, int row);

} // namespace tk
