/*
 * Small helpers for the record windows. TypedBoxGuard validates a plain line edit when editing
 * finishes, shows the refusal, and puts back the text the box held when it last gained focus or
 * was last accepted. acceptDatesOnly and acceptWholeNumbersOnly attach a guard built on parseDate
 * or parseInteger. The rest build or adjust widgets (search box, panel title, navigator, date
 * button, text direction, disabled palette), bind lookup combos, and shift the items of a grid
 * layout down by one row.
 */
#include "toolkit/WindowParts.h"

#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QRegularExpression>
#include <QToolButton>
#include <QVector>

#include <functional>

namespace tk {

namespace {

// Keeps a plain box to what `refusal` accepts (an empty refusal).
class TypedBoxGuard : public QObject {
public:
    // Parented to the box, so the guard is deleted together with it.
    TypedBoxGuard(QLineEdit *box, std::function<QString(const QString &)> refusal)
        : QObject(box), m_box(box), m_refusal(std::move(refusal)), m_before(box->text())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this, &TypedBoxGuard::check);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text on entering the box is what a refusal restores. FocusIn events that arrive
        // while a refusal is being handled are ignored, so they do not record the refused text.
        if (event->type() == QEvent::FocusIn && !m_checking)
            m_before = m_box->text();
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        if (m_checking)
            return;
        // A blank box is always accepted without asking `refusal`, so clearing a box never shows a
        // message.
        const QString refusal = m_box->text().trimmed().isEmpty() ? QString() : m_refusal(m_box->text());
        if (refusal.isEmpty()) {
            m_before = m_box->text();
            return;
        }
        // m_checking stays set while the message shows and the old text is put back, so an
        // editingFinished or FocusIn fired in the meantime neither runs check again nor replaces
        // m_before.
        m_checking = true;
        msg::error(refusal);
        m_box->setText(m_before);
        m_checking = false;
    }

    QLineEdit *m_box;
    std::function<QString(const QString &)> m_refusal;
    QString m_before;
    bool m_checking = false;
};

} // namespace

void acceptDatesOnly(QLineEdit *box)
{
    new TypedBoxGuard(box, [](const QString &text) {
        QString refusal;
        // parseDate leaves the refusal empty only for a valid date in range; the date itself is
        // not needed here.
        parseDate(text, &refusal);
        return refusal;
    });
}

void acceptWholeNumbersOnly(QLineEdit *box, qint64 minimum, qint64 maximum)
{
    new TypedBoxGuard(box, [minimum, maximum](const QString &text) {
        QString refusal;
        const std::optional<qint64> n = parseInteger(text, &refusal);
        // The range is checked only for text that parsed: with 1 to 99, "150" gets the range
        // message, while "abc" keeps the message from parseInteger.
        if (n && (*n < minimum || *n > maximum))
            refusal = numberOutOfRangeMessage(minimum, maximum);
        return refusal;
    });
}

SearchEdit::SearchEdit(QWidget *parent) : QLineEdit(parent) {}

void SearchEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class handles the click first, so its cursor placement does not undo selectAll.
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnClick && event->button() == Qt::LeftButton)
        selectAll();
}

void SearchEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class is not called, so the double click does not select a word; the text simply
    // becomes "*".
    event->accept();
    setText(QStringLiteral("*"));
}

QLabel *panelTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the Window colour of the palette would not be painted behind the
    // label.
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, toQColor(clr::clAqua));
    palette.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(palette);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    // Measured after the larger font is set, so the 12 pixels are padding on top of the enlarged
    // text height.
    title->setMinimumHeight(title->sizeHint().height() + 12);
    return title;
}

DbNavigator *moveNavigator(const QString &name, QWidget *parent)
{
    auto *navigator = new DbNavigator(parent);
    navigator->setObjectName(name);
    navigator->setButtons(DbNavigator::Moves);
    navigator->setHint(DbNavigator::First, QStringLiteral("أول سجل"));
    navigator->setHint(DbNavigator::Prior, QStringLiteral("السابق"));
    navigator->setHint(DbNavigator::Next, QStringLiteral("التالي"));
    navigator->setHint(DbNavigator::Last, QStringLiteral("آخر سجل"));
    return navigator;
}

QToolButton *dateButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void setRightToLeftText(QPlainTextEdit *box)
{
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    box->document()->setDefaultTextOption(option);
}

void keepColoursWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base,
                            QPalette::Button, QPalette::Window})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    widget->setPalette(palette);
}

void bindLookups(Dataset *record, const QString &keyField, Dataset *list, const QString &listKey,
                 std::initializer_list<QPair<DbLookupCombo *, QString>> lookups)
{
    for (const auto &[combo, shown] : lookups) {
        if (!combo)
            continue;
        // Every combo writes the same key field of `record` and looks it up in `listKey` of
        // `list`; only the shown field differs between them.
        combo->bind(record, keyField);
        combo->setList(list, listKey, {shown});
    }
}

void insertGridRow(QGridLayout *grid, int row)
{
    struct Placed {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QVector<Placed> moved;
    // Goes from the last index down, because takeAt shifts the indexes of later items. Each
    // position is read before that item is taken.
    for (int i = grid->count() - 1; i >= 0; --i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r >= row)
            moved.append({grid->takeAt(i), r + 1, c, rs, cs});
    }
    // Copies stretch and minimum height from the bottom up, so each row's value is copied before
    // it is overwritten. The freed row is then reset to 0.
    for (int r = grid->rowCount(); r > row; --r) {
        grid->setRowStretch(r, grid->rowStretch(r - 1));
        grid->setRowMinimumHeight(r, grid->rowMinimumHeight(r - 1));
    }
    grid->setRowStretch(row, 0);
    grid->setRowMinimumHeight(row, 0);
    // Adds the items back in reverse order of collection, which restores their original index
    // order at their new rows.
    for (auto it = moved.crbegin(); it != moved.crend(); ++it)
        grid->addItem(it->item, it->row, it->column, it->rowSpan, it->columnSpan);
}

} // namespace tk
