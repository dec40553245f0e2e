#pragma once
// Parts that the panels of the record windows share (leave, absence and
// course records, their dialogs and their returns): the order date with
// its Hijri date, a person's lookups with his rank, and the approving
// officer's box. Each part is built unbound; bind it once the data module
// exists.

#include <QString>
#include <QStringList>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace tk {
class Dataset;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class LookupModel;
}

namespace recordparts {

// A lookup box; a read-only one is disabled and skipped by the focus.
tk::DbLookupCombo *lookup(const QString &name, bool readOnly, QWidget *parent);
// An edit `chars` digits wide (0: as wide as its place); a read-only one is
// skipped by the focus.
tk::DbEdit *edit(const QString &name, bool readOnly, int chars, QWidget *parent);

// One person chosen by number or by name, with his rank and its kind (and,
// where asked for, whether the post is civilian). Only number and name can
// be chosen.
struct PersonLookups {
    tk::DbLookupCombo *id = nullptr;
    tk::DbLookupCombo *name = nullptr;
    tk::DbLookupCombo *rank = nullptr;
    tk::DbLookupCombo *rankKind = nullptr;
    tk::DbLookupCombo *civilian = nullptr;

    // All of them on `field` of `record`, offering the shared list `people`
    // (EmployeeLookups). With `leftOutField`, the person that field of the
    // record holds is never offered: nobody approves his own record.
    void bind(tk::Dataset *record, const QString &field, tk::LookupModel *people,
              const QString &leftOutField = QString()) const;
};

// The number lookup, "الاسم" and the name lookup, "الرتبة" and the rank with
// its kind (and the civilian flag): names of the number and name lookups.
QHBoxLayout *personRow(PersonLookups *person, const QString &idName, const QString &nameName,
                       bool withCivilian, QWidget *parent);

// A box titled `title` with the headings "الرقم", "الرتبة", "الاسم", none and
// `dateHeading` over the officer's number, rank, name and rank kind and the
// approval date (shown only). The Delete key empties number and name.
QGroupBox *approverBox(const QString &title, const QString &dateHeading, PersonLookups *officer,
                       const QString &idName, const QString &nameName, tk::DbEdit *date, QWidget *parent);

// "التاريخ:" the order date [its date button] "م", then "الموافق:" the Hijri
// label "هـ", which shows the Hijri date of what the box holds (nothing
// while that is not a date).
struct OrderDateLine {
    QHBoxLayout *layout = nullptr;
    tk::DbEdit *edit = nullptr;
    QToolButton *button = nullptr;       // only with a button
    QLabel *hijri = nullptr;
};
OrderDateLine orderDateLine(const QString &editName, bool withButton, QWidget *parent);

// The record view's flags: "معتمدة" (approved) and "باشر عمله" (back at work).
QHBoxLayout *recordFlags(tk::DbCheckBox **approved, tk::DbCheckBox **back, QWidget *parent);

// The weekday of `field` of the current row, or "".
QString dayNameOf(const tk::Dataset *record, const QString &field);

// The question a window asks before it closes dropping what was not
// stored; `what` names it ("بيانات المباشرة", "البيانات المدخلة").
QString closeWithoutStoringQuestion(const QString &what);

} // namespace recordparts
