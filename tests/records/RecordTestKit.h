#pragma once
// Helpers the record window tests share: fixture rows with their keys
// given, choosing in a lookup as the user does, and typing any text.

#include "../data/DataFormFixture.h"
#include "toolkit/DbControls.h"

#include <QComboBox>
#include <QStringList>
#include <QtTest>

namespace recordtest {

// A row with its key given: PostgreSQL numbers identity columns itself
// unless told to take the value.
inline bool insertWithKey(DataFormFixture &db, const QString &table, const QStringList &columns,
                          const QVariantList &values)
{
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    const QString overriding = db.form().isPostgres() ? QStringLiteral(" overriding system value") : QString();
    return db.exec(QStringLiteral("insert into %1 (%2)%3 values (%4)")
                       .arg(table, columns.join(QLatin1Char(',')), overriding, marks),
                   values);
}

// The texts a lookup offers; its drop-down reads the list afresh when it opens.
inline QStringList offered(tk::DbLookupCombo *combo)
{
    QComboBox *box = combo;
    box->showPopup();
    box->hidePopup();
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Chooses the entry showing `text`; false when there is none.
inline bool chooseIn(tk::DbLookupCombo *combo, const QString &text)
{
    const int row = int(offered(combo).indexOf(text));
    if (row < 0)
        return false;
    emit combo->activated(row);
    return true;
}

// Types any text, Arabic included, key by key.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(c), Qt::NoModifier);
}

} // namespace recordtest
