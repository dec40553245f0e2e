/*
 * Builds a reference table editor from a RefTableDescription. Construction lays out the navigator
 * strip, an edit area with one control per field and a read-only grid. For each bound widget it
 * records a binder closure in m_binders instead of binding at once. bindData later runs those
 * closures against the dataset reached through DataForm and the description's member pointer. That
 * happens in the constructor if DataForm already exists, otherwise on a later showing, and m_bound
 * limits it to one successful run. Esc is handled in keyPressEvent, and Enter through an event
 * filter on every edit-area control.
 */
#include "records/RefTableForm.h"

#include "data/DataU.h"
#include "rules/ReferenceRows.h"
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

TRefTableForm::TRefTableForm(const RefTableDescription &description, QWidget *parent)
    : tk::Form(parent), m_description(description)
{
    setWindowTitle(m_description.caption);
    // The flags are applied in the constructor before the first show, because changing window
    // flags on a visible Qt window hides it.
    if (m_description.options.testFlag(RefTableDescription::StaysOnTop))
        setWindowFlag(Qt::WindowStaysOnTopHint);
    if (m_description.options.testFlag(RefTableDescription::LargeBoldType))
        setFont(largeBoldType());
    resize(m_description.size);
    // buildWidgets must run first. Binders are only appended while the widgets are built, so
    // binding earlier would bind nothing yet still set m_bound.
    buildWidgets();
    bindData();
}

void TRefTableForm::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *strip = new QHBoxLayout;
    m_navigator = new tk::DbNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator"));
    m_navigator->setButtons(tk::DbNavigator::All);
    m_navigator->setFlat(true);
    m_closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("إغلاق"), this);
    m_closeButton->setObjectName(QStringLiteral("BitBtn1"));
    connect(m_closeButton, &QPushButton::clicked, this, &TRefTableForm::BitBtn1Click);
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

QWidget *TRefTableForm::buildEditArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // Column 3 holds the field controls and takes all spare width. Columns 0 and 1 hold "م" and
    // the number.
    grid->setColumnStretch(3, 1);

    grid->addWidget(new QLabel(QStringLiteral("م"), area), 0, 0);
    m_number = new tk::DbText(area);
    m_number->setObjectName(m_description.numberField);
    m_number->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_number->setAlignment(Qt::AlignCenter);
    // Wide enough for five digits, plus 8 pixels for the frame.
    m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    grid->addWidget(m_number, 0, 1);
    // Deferred like every other control: the number is bound only when bindData runs the binders.
    m_binders.append([this](tk::Dataset &ds) { m_number->bind(&ds, m_description.numberField); });

    int row = 0;
    auto *checks = new QGridLayout;
    int checkCount = 0;
    const int perRow = m_description.checksPerRow;
    for (const RefTableField &f : m_description.fields) {
        QWidget *control = createControl(f);
        if (f.kind == RefTableField::Check) {
            // With checksPerRow 3, the fifth check box (checkCount 4) lands at row 1, column 1.
            // With 0, every box goes on row 0 at column checkCount.
            checks->addWidget(control, perRow ? checkCount / perRow : 0,
                              perRow ? checkCount % perRow : checkCount);
            ++checkCount;
            continue;
        }
        // Each non-check field takes one row, with its label in column 2 and its control in column
        // 3. Rows start at 0, so the first field shares a row with the number. All check boxes go
        // in one layout below them, spanning the four columns.
        auto *label = new QLabel(f.label, area);
        label->setBuddy(control);
        grid->addWidget(label, row, 2);
        grid->addWidget(control, row, 3);
        ++row;
    }
    if (checkCount) {
        // A stretch in the column after the last box packs the check boxes toward the start of the
        // row.
        checks->setColumnStretch(checks->columnCount(), 1);
        grid->addLayout(checks, row, 0, 1, 4);
    }
    return area;
}

QWidget *TRefTableForm::createControl(const RefTableField &f)
{
    QWidget *control = nullptr;
    switch (f.kind) {
    case RefTableField::Edit: {
        auto *edit = new tk::DbEdit(this);
        // The field is copied into the closure. The widget pointer stays valid because the control
        // is a child of this window.
        m_binders.append([edit, f](tk::Dataset &ds) { edit->bind(&ds, f.field); });
        control = edit;
        break;
    }
    case RefTableField::Check: {
        auto *check = new tk::DbCheckBox(this);
        check->setText(f.label);
        m_binders.append([check, f](tk::Dataset &ds) { check->bind(&ds, f.field); });
        control = check;
        break;
    }
    case RefTableField::Lookup: {
        auto *combo = new tk::DbLookupCombo(this);
        // The list reads left to right inside the right-to-left window.
        combo->setLayoutDirection(Qt::LeftToRight);
        m_binders.append([combo, f](tk::Dataset &ds) {
            combo->bind(&ds, f.field);
            // The lookup's list dataset is also fetched from DataForm at bind time, through the
            // field's member pointer. The shown field is passed as a one-item list.
            combo->setList(&(DataForm->*f.list)(), f.listKey, {f.listShown});
        });
        control = combo;
        break;
    }
    }
    // The object name is the field name. The event filter lets SPCodeEDKeyPress see Enter.
    // m_controls keeps description order, and both the Insert focus and showEvent use its first
    // control.
    control->setObjectName(f.field);
    control->installEventFilter(this);
    m_controls.append(control);
    return control;
}

void TRefTableForm::buildGrid()
{
    m_grid = new tk::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setReadOnly(true);
    // Greyed: the grid only shows; editing happens in the edit area.
    QPalette palette = m_grid->palette();
    // The grid's base is painted in the button colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_grid->setPalette(palette);
    m_grid->setColumns(m_description.columns);
    m_binders.append([this](tk::Dataset &ds) { m_grid->setDataset(&ds); });
}

void TRefTableForm::bindData()
{
    // Without DataForm the method returns without setting m_bound, so the next showEvent tries
    // again.
    if (m_bound || !DataForm)
        return;
    tk::Dataset &ds = (DataForm->*m_description.dataset)();
    // A row is stored with its name or not at all, whichever way it is posted.
    rules::requireReferenceName(ds);
    m_navigator->setDataset(&ds);
    for (const auto &bind : std::as_const(m_binders))
        bind(ds);
    m_bound = true;
}

// The navigator holds the dataset only after bindData has succeeded, so this is null until then.
tk::Dataset *TRefTableForm::dataset() const { return m_navigator->dataset(); }

QString TRefTableForm::columnTitle(int column) const { return m_grid->columnTitle(column); }

void TRefTableForm::BitBtn1Click()
{
    tk::Dataset *ds = dataset();
    // A post is attempted only while editing or inserting. If it fails, the method returns and the
    // row stays pending in the open window.
    if (ds && ds->isEditing() && !ds->post()) {
        tk::msg::error(ds->lastError());
        return;
    }
    close();
}

bool TRefTableForm::FormKeyPress(QKeyEvent *event)
{
    // Only a bare Esc, and only with ClosesOnEsc, closes the window. Everything else goes on to
    // tk::Form::keyPressEvent.
    if (!m_description.options.testFlag(RefTableDescription::ClosesOnEsc)
        || event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    close();
    return true;
}

bool TRefTableForm::SPCodeEDKeyPress(QKeyEvent *event)
{
    // This short-circuits, so moveFocus is never called without EnterMovesFocus.
    return m_description.options.testFlag(RefTableDescription::EnterMovesFocus)
        && tk::EnterMovesFocus::moveFocus(this, event);
}

void TRefTableForm::showEvent(QShowEvent *event)
{
    // Called on every showing, but it does nothing after the first successful bind.
    bindData();
    // The window is centred on the first showing only. move shifts its centre onto the centre of
    // the screen's available area, and later showings keep wherever the user put it.
    if (!m_placed) {
        m_placed = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    tk::Form::showEvent(event);
    // Focus is set after the base showEvent so it lands on the now-visible first control.
    if (!m_controls.isEmpty())
        m_controls.first()->setFocus(Qt::OtherFocusReason);
}

void TRefTableForm::keyPressEvent(QKeyEvent *event)
{
    if (FormKeyPress(event))
        return;
    tk::Form::keyPressEvent(event);
}

bool TRefTableForm::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every key press on any filtered control. Returning true consumes the Enter, so the
    // control itself never sees it.
    if (event->type() == QEvent::KeyPress && SPCodeEDKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return tk::Form::eventFilter(watched, event);
}
