/*
 * Builds the widgets the record panels share, all unbound: lookup combos and edits with set
 * widths, a person's row and the approver box, the order-date line with its live Hijri label, and
 * the two record flags. PersonLookups::bind later ties every combo it holds to one field of a
 * record and to one people list, with each combo showing a different column of that list. The
 * remaining helpers turn a record's date into a weekday name and word the question asked before
 * closing a window that holds unstored data.
 */
#include "records/RecordParts.h"

#include "data/DateTexts.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace recordparts {

namespace {
// The people's lists keep their width whatever rows they have read: a rank
// box holds the longer rank names ("رئيس رقباء").
constexpr int kRankLength = 10;
} // namespace

tk::DbLookupCombo *lookup(const QString &name, bool readOnly, QWidget *parent)
{
    auto *combo = new tk::DbLookupCombo(parent);
    combo->setObjectName(name);
    // The box grows to fit its entries but is never narrower than six characters.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(6);
    // A read-only lookup is also disabled and left out of the focus chain, so focus moved by Enter
    // never stops on it.
    if (readOnly) {
        combo->setReadOnly(true);
        combo->setEnabled(false);
        combo->setFocusPolicy(Qt::NoFocus);
    }
    return combo;
}

tk::DbEdit *edit(const QString &name, bool readOnly, int chars, QWidget *parent)
{
    auto *e = new tk::DbEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    if (chars > 0)
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
    return e;
}

void PersonLookups::bind(tk::Dataset *record, const QString &field, tk::LookupModel *people,
                         const QString &leftOutField) const
{
    // All the combos bind the same record field and differ only in the column of the people list
    // they show, so choosing a number or a name sets the one key and the rank columns follow it.
    const QPair<tk::DbLookupCombo *, QString> lookups[] = {{id, QStringLiteral("ID")},
                                                           {name, QStringLiteral("EName")},
                                                           {rank, QStringLiteral("RangeName")},
                                                           {rankKind, QStringLiteral("RKindLocal")},
                                                           {civilian, QStringLiteral("Madany")}};
    for (const auto &[combo, shown] : lookups) {
        // Combos left null, such as the civilian flag when the row was built without it, are
        // skipped.
        if (!combo)
            continue;
        combo->bind(record, field);
        if (!leftOutField.isEmpty())
            combo->leaveOutKeyOf(leftOutField);
        combo->setList(people, shown);
    }
}

QHBoxLayout *personRow(PersonLookups *person, const QString &idName, const QString &nameName,
                       bool withCivilian, QWidget *parent)
{
    person->id = lookup(idName, false, parent);
    person->name = lookup(nameName, false, parent);
    // The name box keeps at least 22 characters and the rank box kRankLength, so the row's width
    // does not depend on the rows read.
    person->name->setMinimumContentsLength(22);
    person->rank = lookup(QStringLiteral("RankCombo"), true, parent);
    person->rank->setMinimumContentsLength(kRankLength);
    person->rankKind = lookup(QStringLiteral("RankKindCombo"), true, parent);
    auto *row = new QHBoxLayout;
    row->addWidget(person->id);
    row->addWidget(new QLabel(QStringLiteral("الاسم"), parent));
    row->addWidget(person->name, 1);
    row->addWidget(new QLabel(QStringLiteral("الرتبة"), parent));
    row->addWidget(person->rank);
    row->addWidget(person->rankKind);
    if (withCivilian) {
        // The civilian flag is created only when asked for; otherwise it stays null and bind skips
        // it.
        person->civilian = lookup(QStringLiteral("CivilianCombo"), true, parent);
        row->addWidget(person->civilian);
    }
    return row;
}

QGroupBox *approverBox(const QString &title, const QString &dateHeading, PersonLookups *officer,
                       const QString &idName, const QString &nameName, tk::DbEdit *date, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("ApproverBox"));
    auto *grid = new QGridLayout(box);
    officer->id = lookup(idName, false, box);
    officer->rank = lookup(QStringLiteral("AppRankCombo"), true, box);
    officer->rank->setMinimumContentsLength(kRankLength);
    officer->name = lookup(nameName, false, box);
    officer->name->setMinimumContentsLength(22);
    officer->rankKind = lookup(QStringLiteral("AppRankKindCombo"), true, box);
    // The date is moved into the box and disabled, so it is shown but cannot be typed in.
    officer->id->setClearOnDelete(true);
    officer->name->setClearOnDelete(true);
    date->setParent(box);
    date->setEnabled(false);
    // Headings and controls pair by index: column c gets heading c in row 0 and control c in row
    // 1, and the rank kind's column has an empty heading.
    const QStringList headings{QStringLiteral("الرقم"), QStringLiteral("الرتبة"), QStringLiteral("الاسم"),
                               QString(), dateHeading};
    const QList<QWidget *> controls{officer->id, officer->rank, officer->name, officer->rankKind, date};
    for (int c = 0; c < controls.size(); ++c) {
        grid->addWidget(new QLabel(headings.at(c), box), 0, c);
        grid->addWidget(controls.at(c), 1, c);
    }
    // Only the name column takes spare width.
    grid->setColumnStretch(2, 1);
    return box;
}

OrderDateLine orderDateLine(const QString &editName, bool withButton, QWidget *parent)
{
    OrderDateLine line;
    line.layout = new QHBoxLayout;
    line.edit = edit(editName, false, 11, parent);
    line.layout->addWidget(new QLabel(QStringLiteral("التاريخ:"), parent));
    line.layout->addWidget(line.edit);
    if (withButton) {
        // The button is named after the edit plus "Btn"; for example, "OrderDateED" gives
        // "OrderDateEDBtn".
        line.button = tk::dateButton(editName + QStringLiteral("Btn"), parent);
        line.layout->addWidget(line.button);
    }
    line.layout->addWidget(new QLabel(QStringLiteral("م"), parent));
    line.layout->addSpacing(16);
    line.layout->addWidget(new QLabel(QStringLiteral("الموافق:"), parent));
    line.hijri = new QLabel(parent);
    line.hijri->setObjectName(QStringLiteral("HijriLB"));
    line.layout->addSpacing(4);
    line.layout->addWidget(line.hijri);
    line.layout->addSpacing(4);
    line.layout->addWidget(new QLabel(QStringLiteral("هـ"), parent));
    line.layout->addStretch();
    // The Hijri date follows the box itself, as soon as it holds a valid
    // date: typed text is written to the record only when the box is left,
    // and a click elsewhere may leave it without a word.
    QObject::connect(line.edit, &QLineEdit::textChanged, line.hijri, [hijri = line.hijri](const QString &text) {
        const QDate date = tk::parseDate(text);
        // Text that does not parse, such as partial typing, blanks the label rather than leaving
        // an earlier date in it.
        hijri->setText(date.isValid() ? HijriDateText(date) : QString());
    });
    return line;
}

QHBoxLayout *recordFlags(tk::DbCheckBox **approved, tk::DbCheckBox **back, QWidget *parent)
{
    auto *flags = new QHBoxLayout;
    const QPair<tk::DbCheckBox **, QString> boxes[] = {{approved, QStringLiteral("معتمدة")},
                                                       {back, QStringLiteral("باشر عمله")}};
    // Each out-parameter gets a new check box, so both pointers must be non-null. Comparing the
    // pointer with `approved` names the box IsApprovalChk; the other is named IsBackChk.
    for (const auto &[box, caption] : boxes) {
        *box = new tk::DbCheckBox(parent);
        (*box)->setObjectName(box == approved ? QStringLiteral("IsApprovalChk") : QStringLiteral("IsBackChk"));
        (*box)->setText(caption);
        flags->addWidget(*box);
        flags->addSpacing(24);
    }
    flags->addStretch();
    return flags;
}

QString dayNameOf(const tk::Dataset *record, const QString &field)
{
    // A null or closed record, or a field without a valid date, gives an empty string.
    const QDate date = record && record->isOpen() ? record->asDate(field) : QDate();
    return date.isValid() ? ArabicDayName(date) : QString();
}

QString closeWithoutStoringQuestion(const QString &what)
{
    // The given `what` is placed inside one fixed question, ready for the caller to show to the
    // operator.
    return QStringLiteral("لم تحفظ ") + what + QStringLiteral("، هل تريد إغلاق النافذة دون حفظها؟");
}

} // namespace recordparts
