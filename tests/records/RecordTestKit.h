#pragma once
// Helpers the record window tests share: the program around the windows,
// fixture rows with their keys given, choosing in a lookup as the user does,
// typing any text, and what another workstation sees.

#include "../data/DataModuleFixture.h"
#include "data/DateTexts.h"
#include "data/OptionsWindow.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "shell/MainWindow.h"
#include "toolkit/DbControls.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

namespace recordtest {

// The program as the record windows see it: today and the short date format
// pinned, a fresh catalog with the record rules on its datasets, the main
// window and, where asked, the options window (the Sunday count follows its
// date). Going, it takes them away again; delete the windows first.
class ProgramFixture : public DataModuleFixture {
public:
    bool open(const QDate &today, bool withOptions = false)
    {
        tk::setToday(today);
        setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        if (!DataModuleFixture::open())
            return false;
        rules::installWriteRules(form());
        rules::installRecordPeriods(form());
        if (withOptions) {
            m_options = std::make_unique<OptionsWindow>();
            OptionsWindow *options = m_options.get();
            setSundayCountStart([options] { return options->sundayStart(); });
        }
        m_main = std::make_unique<MainWindow>(form());
        return true;
    }

    ~ProgramFixture()
    {
        m_main.reset();
        setSundayCountStart({});
        m_options.reset();
        tk::setToday(QDate());
        setShortDateFormat(QString());
    }

    MainWindow &main() { return *m_main; }
    // Opened with the options window only.
    OptionsWindow &options() { return *m_options; }

private:
    std::unique_ptr<OptionsWindow> m_options;
    std::unique_ptr<MainWindow> m_main;
};

// A row with its key given (DataModuleFixture::insertWithKey).
inline bool insertWithKey(DataModuleFixture &db, const QString &table, const QStringList &columns,
                          const QVariantList &values)
{
    return db.insertWithKey(table, columns, values);
}

// A window's control or command, by its object name (exactly one).
template <class T = QWidget>
T *child(QWidget *window, const char *name)
{
    const QList<T *> found = window->findChildren<T *>(QString::fromLatin1(name));
    if (found.size() != 1)
        qFatal("%s: %d children of that name", name, int(found.size()));
    return found.first();
}

// A window's own dataset, by its object name.
inline tk::Dataset &ownDataset(QWidget *window, const char *name)
{
    auto *found = window->findChild<tk::Dataset *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no dataset %s", name);
    return *found;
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

// What another workstation reads with `sql` (one "?" for `key`) right after
// writing `employee`'s row, as a number; -1 when it cannot, as when a unit
// of work was left holding the row.
inline int readElsewhere(DataModuleFixture &db, int employee, const QString &sql, const QVariant &key)
{
    QSqlQuery q(db.otherConnection());
    q.prepare(QStringLiteral("update employee set Tel='1' where ID=?"));
    q.addBindValue(employee);
    if (!q.exec())
        return -1;
    q.prepare(sql);
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

} // namespace recordtest
