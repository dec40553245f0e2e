/*
 * Runs a small on-top tool window that adds one new row to the badel table for a given leave.
 * newSubstitute must come first: it reloads the candidate list from rules::substituteCandidates,
 * opens the badel dataset so that no stored row is fetched, inserts a row and presets its leave
 * and dates. The three lookup combos all edit the row's EmployeeID, offering the candidate rows.
 * store posts the row and emits stored with the leave's VacID. cancel, Esc and closing by the
 * frame all close the window, and closeEvent then cancels an insert that is still pending.
 */
#include "records/SubstituteDialog.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "rules/Substitutes.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Error text for a store attempted before an employee has been chosen.
const QString kChooseSubstitute = QStringLiteral("اختر الموظف البديل");

// Turns an invalid QDate into a null QVariant, so a leave without a start or end date leaves FromD
// or ToD null instead of holding an invalid date.
QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

// Qt::Tool together with the stays-on-top hint keeps the dialog above the window that opened it.
SubstituteDialog::SubstituteDialog(DataModule &data, QWidget *parent)
    : tk::Form(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_data(data)
{
    setObjectName(QStringLiteral("SubstituteDialog"));
    setWindowTitle(QStringLiteral("إضافة بديل"));
    setEnterMovesFocus(true);
    buildWidgets();

    // Both datasets use the data module's connection and are parented to the dialog, so they are
    // deleted with it.
    m_substitute = new tk::Dataset(QStringLiteral("SubstituteEntry"), this);
    m_substitute->setConnectionName(m_data.connectionName());
    m_substitute->setTableName(QStringLiteral("badel"));
    m_candidates = new tk::Dataset(QStringLiteral("SubstituteCandidates"), this);
    m_candidates->setConnectionName(m_data.connectionName());
    const QString id = QStringLiteral("ID");
    // The arguments tie the three combos to the same EmployeeID field, keyed on the candidates' ID
    // column. Each combo shows one column: the number, the name or the rank.
    tk::bindLookups(m_substitute, QStringLiteral("EmployeeID"), m_candidates, id,
                    {{m_IdCombo, id},
                     {m_NameCombo, QStringLiteral("Ename")},
                     {m_RankCombo, QStringLiteral("RangeName")}});
    m_FromDEd->bind(m_substitute, QStringLiteral("FromD"));
    m_ToDEd->bind(m_substitute, QStringLiteral("ToD"));
    rules::installWriteRules(m_data);
}

void SubstituteDialog::newSubstitute(const QVariant &vacId, const QVariant &employee, const QDate &from,
                                  const QDate &to)
{
    // A second request while a row is still being entered only raises the window. The new
    // arguments are ignored and the pending row is kept.
    if (m_substitute->state() == tk::Dataset::State::Insert && isVisible()) {
        showFront();
        return;
    }
    // The candidate query is closed before its SQL is replaced, so open() runs the new query for
    // this leave and period.
    m_candidates->close();
    const rules::CandidatesQuery free = rules::substituteCandidates(employee, vacId, from, to);
    m_candidates->setSql(free.sql, free.params);
    m_candidates->open();

    m_substitute->close();
    // A null parameter makes BadelID=? true for no row, because a comparison with NULL is never
    // true in SQL. The open therefore fetches nothing and only the inserted row is shown.
    m_substitute->setWhere(QStringLiteral("BadelID=?"), {QVariant()});
    // If either the open or the insert fails, the error is shown and the dialog is not brought up.
    if (!m_substitute->open() || !m_substitute->insert()) {
        tk::msg::error(m_substitute->lastError());
        return;
    }
    // The presets are written after insert(), because they must land on the new row.
    m_substitute->setValue(QStringLiteral("VacID"), vacId);
    m_substitute->setValue(QStringLiteral("FromD"), dateParam(from));
    m_substitute->setValue(QStringLiteral("ToD"), dateParam(to));
    showFront();
}

void SubstituteDialog::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_IdCombo = recordparts::lookup(QStringLiteral("IdCombo"), false, this);
    m_NameCombo = recordparts::lookup(QStringLiteral("NameCombo"), false, this);
    // Keeps the name combo wide enough for 22 characters; column 1, which holds it, also takes all
    // spare width.
    m_NameCombo->setMinimumContentsLength(22);
    m_RankCombo = recordparts::lookup(QStringLiteral("RankCombo"), true, this);

    grid->addWidget(new QLabel(QStringLiteral("الموظف البديل"), this), 0, 0, 1, 3);
    const QStringList headings{QStringLiteral("الرقم"), QStringLiteral("الاسم"), QStringLiteral("الرتبة")};
    const QList<QWidget *> controls{m_IdCombo, m_NameCombo, m_RankCombo};
    // Row 0 holds the caption across all three columns, row 1 the headings and row 2 the matching
    // control under each heading.
    for (int c = 0; c < controls.size(); ++c) {
        grid->addWidget(new QLabel(headings.at(c), this), 1, c);
        grid->addWidget(controls.at(c), 2, c);
    }
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    m_FromDEd = recordparts::edit(QStringLiteral("FromDEd"), false, 11, this);
    m_FromDBtn = tk::dateButton(QStringLiteral("FromDBtn"), this);
    m_ToDEd = recordparts::edit(QStringLiteral("ToDEd"), false, 11, this);
    m_ToDBtn = tk::dateButton(QStringLiteral("ToDBtn"), this);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("من تاريخ"), this));
    period->addWidget(m_FromDEd);
    period->addWidget(m_FromDBtn);
    period->addSpacing(16);
    period->addWidget(new QLabel(QStringLiteral("إلى"), this));
    period->addWidget(m_ToDEd);
    period->addWidget(m_ToDBtn);
    period->addStretch();
    root->addLayout(period);

    auto *buttons = new QHBoxLayout;
    m_SaveBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("تخزين"), this);
    m_SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    m_CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("تجاهل"),
                                  this);
    m_CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(m_SaveBtn);
    buttons->addWidget(m_CancelBtn);
    buttons->addStretch();
    root->addLayout(buttons);

    m_actions = new tk::ActionList(this, QStringLiteral("SubstituteDialogActions"));
    // Esc runs through the action list, so it reaches cancel() just as the cancel button does.
    m_actions->add(QStringLiteral("CancelAction"), m_CancelBtn->text(), QKeySequence(Qt::Key_Escape),
                   [this] { cancel(); });
    connect(m_SaveBtn, &QPushButton::clicked, this, &SubstituteDialog::store);
    connect(m_CancelBtn, &QPushButton::clicked, this, &SubstituteDialog::cancel);
    connect(m_FromDBtn, &QToolButton::clicked, this, &SubstituteDialog::chooseFromDate);
    connect(m_ToDBtn, &QToolButton::clicked, this, &SubstituteDialog::chooseToDate);
}

void SubstituteDialog::shownByProgram()
{
    // adjustSize runs first so that rect() has the final size before centring. Without a primary
    // screen the window keeps its position.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_IdCombo->setFocus();
}

void SubstituteDialog::store()
{
    tk::Dataset &substitute = *m_substitute;
    // Pushes any date still being typed into the row, so it is included in the check and the post.
    m_FromDEd->updateRecord();
    m_ToDEd->updateRecord();
    // When no insert is pending there is nothing to store, and the dialog just closes.
    if (substitute.state() == tk::Dataset::State::Insert) {
        // A row naming no one would cover no day and show in no list.
        if (substitute.isNull(QStringLiteral("EmployeeID"))) {
            tk::msg::error(kChooseSubstitute);
            return;
        }
        // A refused post shows the error and returns before close(), so the row stays in Insert
        // state for correction.
        if (!substitute.post()) {
            tk::msg::error(substitute.lastError());
            return;
        }
        // stored is emitted only after a successful post. That post takes the dataset out of
        // Insert, so the closeEvent that follows cancels nothing.
        emit stored(substitute.value(QStringLiteral("VacID")));
    }
    close();
}

void SubstituteDialog::cancel()
{
    // Closes the name combo's drop-down first, in case it is still open when the window goes away.
    m_NameCombo->hidePopup();
    close();
}

void SubstituteDialog::closeEvent(QCloseEvent *event)
{
    // Every way of closing ends here: store, cancel, Esc and the frame's close button. Only an
    // unposted insert is cancelled.
    if (m_substitute->state() == tk::Dataset::State::Insert)
        m_substitute->cancel();
    tk::Form::closeEvent(event);
}

void SubstituteDialog::chooseFromDate()
{
    // The caption names which date the picker sets; the chosen date goes into the bound editor.
    chooseDbEditDate(m_FromDEd, QStringLiteral("البديل من تاريخ"));
}

void SubstituteDialog::chooseToDate()
{
    chooseDbEditDate(m_ToDEd, QStringLiteral("البديل حتى تاريخ"));
}
