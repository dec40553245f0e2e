/*
 * Builds the same editor layout as the reference table form, but this window owns its data. The
 * constructor creates a table dataset on the data module's connection and applies display formats.
 * It also hooks both after-post and after-delete to the stored() signal. Every control is bound at
 * once as it is created, and each lookup field gets its own read-only list dataset kept in
 * m_lists. readRows re-reads the lists and then the table on every showing, and storeAndClose
 * posts a pending row before closing.
 */
#include "records/ReferenceTableWindow.h"

#include "data/DataModule.h"
#include "data/TableDataset.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace {

QFont largeBoldType()
{
    QFont font;
    // Arial is not on Linux: its metric twin, then Noto for the Arabic glyphs.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(19);
    font.setBold(true);
    return font;
}

} // namespace

ReferenceTableWindow::ReferenceTableWindow(const ReferenceTableDescription &description, DataModule &data,
                                           QWidget *parent)
    : tk::Form(parent), m_description(description), m_data(data)
{
    setWindowTitle(m_description.caption);
    if (m_description.options.testFlag(ReferenceTableDescription::StaysOnTop))
        setWindowFlag(Qt::WindowStaysOnTopHint);
    if (m_description.options.testFlag(ReferenceTableDescription::LargeBoldType))
        setFont(largeBoldType());
    resize(m_description.size);

    // The dataset is a child of this window, so it lives exactly as long as the window. Its table
    // comes from the description.
    m_table = data::newTableDataset(QStringLiteral("Table"), m_data.connectionName(), m_description.table, this);
    // A row is stored with its name or not at all, whichever way it is posted.
    rules::installWriteRules(m_data);
    // Each entry pairs a field with the display format applied to it.
    for (const auto &[field, display] : std::as_const(m_description.displays))
        m_table->setDisplayFormat(field, display);
    // stored() is emitted after every post and every delete, whether it came from the navigator,
    // the close button or elsewhere.
    m_table->onAfterPost([this](tk::Dataset &) { emit stored(); });
    m_table->onAfterDelete([this](tk::Dataset &) { emit stored(); });

    buildWidgets();
}

void ReferenceTableWindow::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *strip = new QHBoxLayout;
    m_navigator = new tk::DbNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator"));
    m_navigator->setButtons(tk::DbNavigator::All);
    m_navigator->setFlat(true);
    // The navigator is bound at once, because m_table already exists from the constructor.
    m_navigator->setDataset(m_table);
    m_closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("إغلاق"), this);
    m_closeButton->setObjectName(QStringLiteral("CloseBtn"));
    connect(m_closeButton, &QPushButton::clicked, this, &ReferenceTableWindow::storeAndClose);
    // A new row is typed at once: its first box takes the focus.
    connect(m_navigator, &tk::DbNavigator::clicked, this, [this](tk::DbNavigator::Button button) {
        if (button == tk::DbNavigator::Insert && !m_controls.isEmpty())
            m_controls.first()->setFocus(Qt::OtherFocusReason);
    });
    strip->addWidget(m_navigator);
    strip->addStretch();
    strip->addWidget(m_closeButton);
    root->addLayout(strip);

    root->addWidget(buildEditArea());
    buildGrid();
    root->addWidget(m_grid, 1);
}

QWidget *ReferenceTableWindow::buildEditArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(3, 1);

    grid->addWidget(new QLabel(QStringLiteral("م"), area), 0, 0);
    m_number = new tk::DbText(area);
    m_number->setObjectName(m_description.numberField);
    m_number->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    grid->addWidget(m_number, 0, 1);
    m_number->bind(m_table, m_description.numberField);

    int row = 0;
    // Held in a unique_ptr: with no check box fields the layout is never added and is destroyed
    // when the function returns. release hands it to the grid layout when it is added.
    auto checks = std::make_unique<QGridLayout>();
    int checkCount = 0;
    const int perRow = m_description.checksPerRow;
    for (const ReferenceField &f : m_description.fields) {
        QWidget *control = createControl(f);
        if (f.kind == ReferenceField::Check) {
            checks->addWidget(control, perRow ? checkCount / perRow : 0,
                              perRow ? checkCount % perRow : checkCount);
            ++checkCount;
            continue;
        }
        auto *label = new QLabel(f.label, area);
        label->setBuddy(control);
        grid->addWidget(label, row, 2);
        grid->addWidget(control, row, 3);
        ++row;
    }
    if (checkCount) {
        checks->setColumnStretch(checks->columnCount(), 1);
        grid->addLayout(checks.release(), row, 0, 1, 4);
    }
    return area;
}

QWidget *ReferenceTableWindow::createControl(const ReferenceField &f)
{
    QWidget *control = nullptr;
    switch (f.kind) {
    case ReferenceField::Edit: {
        auto *edit = new tk::DbEdit(this);
        edit->bind(m_table, f.field);
        control = edit;
        break;
    }
    case ReferenceField::Check: {
        auto *check = new tk::DbCheckBox(this);
        check->setText(f.label);
        check->bind(m_table, f.field);
        control = check;
        break;
    }
    case ReferenceField::Lookup: {
        auto *combo = new tk::DbLookupCombo(this);
        // The list reads left to right inside the right-to-left window.
        combo->setLayoutDirection(Qt::LeftToRight);
        // One list dataset per lookup field, named after the field, so a field "DeptNo" gets
        // "DeptNoList". Each is a child of this window on the same connection.
        tk::Dataset *list = data::newTableDataset(f.field + QStringLiteral("List"), m_data.connectionName(),
                                                  f.listTable, this);
        // A list to choose from: nothing is changed through it.
        list->setReadOnly(true);
        // Kept so that readRows can open or refresh every list.
        m_lists.append(list);
        combo->bind(m_table, f.field);
        combo->setList(list, f.listKey, {f.listShown});
        control = combo;
        break;
    }
    }
    control->setObjectName(f.field);
    control->installEventFilter(this);
    m_controls.append(control);
    return control;
}

void ReferenceTableWindow::buildGrid()
{
    m_grid = new tk::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setReadOnly(true);
    // Greyed: the grid only shows; editing happens in the edit area.
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_grid->setPalette(palette);
    m_grid->setColumns(m_description.columns);
    m_grid->setDataset(m_table);
}

void ReferenceTableWindow::readRows()
{
    for (tk::Dataset *list : std::as_const(m_lists))
        list->isOpen() ? list->refresh() : list->open();
    // The table is skipped while a row is being edited or inserted, so refresh does not run over
    // the pending row.
    if (!m_table->isEditing())
        m_table->isOpen() ? m_table->refresh() : m_table->open();
}

void ReferenceTableWindow::storeAndClose()
{
    // A post is attempted only while editing or inserting. If it fails, the error is shown and the
    // window stays open with the row pending.
    if (m_table->isEditing() && !m_table->post()) {
        tk::msg::error(m_table->lastError());
        return;
    }
    close();
}

bool ReferenceTableWindow::closeOnEsc(QKeyEvent *event)
{
    // Only a bare Esc closes the window. Other keys, and Esc with a modifier, go on to
    // tk::Form::keyPressEvent.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    close();
    return true;
}

bool ReferenceTableWindow::enterMovesFocus(QKeyEvent *event)
{
    // This short-circuits, so moveFocus is never called without EnterMovesFocus.
    return m_description.options.testFlag(ReferenceTableDescription::EnterMovesFocus)
        && tk::EnterMovesFocus::moveFocus(this, event);
}

void ReferenceTableWindow::showEvent(QShowEvent *event)
{
    // The rows are re-read on every showing, not only the first.
    readRows();
    if (!m_placed) {
        m_placed = true;
        // screen() can be null. The window is then left where it is, but m_placed is still set.
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    tk::Form::showEvent(event);
    if (!m_controls.isEmpty())
        m_controls.first()->setFocus(Qt::OtherFocusReason);
}

void ReferenceTableWindow::keyPressEvent(QKeyEvent *event)
{
    if (closeOnEsc(event))
        return;
    tk::Form::keyPressEvent(event);
}

bool ReferenceTableWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every key press on any edit-area control. Returning true consumes the Enter, so the
    // control never sees it.
    if (event->type() == QEvent::KeyPress && enterMovesFocus(static_cast<QKeyEvent *>(event)))
        return true;
    return tk::Form::eventFilter(watched, event);
}
