/*
 * Tests DateDialog's calendar window without a user: answer() installs a tk::msg dialog responder
 * that records the calendar's opening date and the window title, then either picks a date or
 * rejects. Each init builds a fresh catalog on the "dateform" connection with a one-table leave
 * schema (row 1 with a null date, row 2 on 2010-01-01). It opens a tk::Dataset on row 1 and binds
 * a tk::DbEdit to VFrom. storedDate reads the database directly, so checks can tell a value held
 * in the dataset from one actually posted. m_form is made once and shared, while cleanup removes
 * the responder, the edit, the table and the connection, in that order.
 */
#include "data/DateTexts.h"
#include "data/DateDialog.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include "TestDb.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
const QString kConnection = QStringLiteral("dateform");
// Today is fixed at this date, so an empty or unreadable field opens the calendar here.
const QDate kToday(2024, 3, 11);
}

class tst_DateForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void emptyFieldOpensAtTodayAndCancelChangesNothing();
    void okInBrowseEditsWithoutPosting();
    void okWhileInsertingDoesNotCallEdit();
    void closedDatasetSwallowsTheError();
    void plainEdit_data();
    void plainEdit();
    void oneChoiceWindowSaysWhetherOkChose();

private:
    // Answers the next date window: records what it opened with, then picks
    // `choose` and presses OK, or cancels when `choose` is invalid.
    void answer(const QDate &choose);
    // Returns an invalid QDate when the query fails, the row is absent or the column is null.
    QDate storedDate(int id) const;

    std::unique_ptr<tk::Dataset> m_table;
    std::unique_ptr<tk::DbEdit> m_edit;
    // A single window is shared by every test, so each call's caption and date must come from that
    // call.
    DateDialog *m_form = nullptr;
    // The responder fills these two members; init resets them so a window that never opened leaves
    // them invalid or empty.
    QDate m_openedAt;
    QString m_caption;
};

void tst_DateForm::initTestCase()
{
    tk::setToday(kToday);
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Registered before any dataset opens, so VFrom is treated as a date field.
    tk::Dataset::setDateFieldNames({QStringLiteral("VFrom")});
    m_form = new DateDialog;
}

void tst_DateForm::init()
{
    const testdb::Catalog catalog = testdb::fresh(testdb::engine());
    // A fresh catalog each time, so rows a test posts do not reach the next test.
    QSqlDatabase db = testdb::connect(catalog, kConnection);
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("create table leave (id integer primary key, vfrom date)")));
    QVERIFY(q.exec(QStringLiteral("insert into leave (id, vfrom) values (1, null)")));
    QVERIFY(q.exec(QStringLiteral("insert into leave (id, vfrom) values (2, '2010-01-01')")));

    m_table = std::make_unique<tk::Dataset>(QStringLiteral("leave"));
    m_table->setConnectionName(kConnection);
    m_table->setTableName(QStringLiteral("leave"));
    QVERIFY2(m_table->open(), qPrintable(m_table->lastError()));
    // The tests start on row 1, whose date is null.
    QVERIFY(m_table->locate(QStringLiteral("id"), 1));
    m_edit = std::make_unique<tk::DbEdit>(m_table.get(), QStringLiteral("VFrom"));
    m_openedAt = QDate();
    m_caption.clear();
    tk::msg::clearLog();
}

void tst_DateForm::cleanup()
{
    // The responder is removed first, so no later dialog runs a lambda that captures this test's
    // choice.
    tk::msg::setDialogResponder({});
    // The edit holds the table's pointer, so it is destroyed before the table.
    m_edit.reset();
    m_table.reset();
    testdb::disconnect(kConnection);
}

void tst_DateForm::answer(const QDate &choose)
{
    tk::msg::setDialogResponder([this, choose](QDialog *dialog) {
        // The lookup depends on the calendar being a child object named "cld".
        auto *cld = dialog->findChild<QCalendarWidget *>(QStringLiteral("cld"));
        m_openedAt = cld->selectedDate();
        m_caption = dialog->windowTitle();
        // An invalid choice rejects the dialog and leaves the selection as it opened.
        if (!choose.isValid())
            return int(QDialog::Rejected);
        cld->setSelectedDate(choose);
        return int(QDialog::Accepted);
    });
}

QDate tst_DateForm::storedDate(int id) const
{
    QSqlQuery q(QSqlDatabase::database(kConnection));
    q.prepare(QStringLiteral("select vfrom from leave where id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return QDate();
    // left(10) keeps the "yyyy-MM-dd" part and drops any time text the engine appends to a date.
    return QDate::fromString(q.value(0).toString().left(10), Qt::ISODate);
}

void tst_DateForm::emptyFieldOpensAtTodayAndCancelChangesNothing()
{
    // Rejecting on a null field: the window opens at today, and the dataset stays in Browse with
    // the field still null.
    answer(QDate());
    m_form->SetDbEditDate(m_edit.get(), false, QStringLiteral("تاريخ بداية الإجازة"));
    QCOMPARE(m_openedAt, kToday);
    QCOMPARE(m_caption, QStringLiteral("تاريخ بداية الإجازة"));
    QCOMPARE(m_table->state(), tk::Dataset::State::Browse);
    QVERIFY(m_table->isNull(QStringLiteral("VFrom")));
    QVERIFY(m_edit->text().isEmpty());
}

void tst_DateForm::okInBrowseEditsWithoutPosting()
{
    // Moves to row 2, stored as 1 January 2010, which is where the calendar should open.
    QVERIFY(m_table->locate(QStringLiteral("id"), 2));
    answer(QDate(2010, 2, 7));
    // The time picker is asked for; the day still comes back without a time.
    m_form->SetDbEditDate(m_edit.get(), true, QStringLiteral("تاريخ الأمر"));
    QCOMPARE(m_openedAt, QDate(2010, 1, 1));
    // OK puts the dataset into Edit with the new date but does not post, so the database still
    // holds 2010-01-01.
    QCOMPARE(m_table->state(), tk::Dataset::State::Edit);
    QCOMPARE(m_table->asDate(QStringLiteral("VFrom")), QDate(2010, 2, 7));
    QCOMPARE(storedDate(2), QDate(2010, 1, 1));
    QVERIFY(!m_edit->text().isEmpty());
    // After OK, the edit's whole text is left selected.
    QCOMPARE(m_edit->selectedText(), m_edit->text());

    // The caption is the caller's each time.
    answer(QDate());
    m_form->SetDbEditDate(m_edit.get(), false, QStringLiteral("تاريخ العودة"));
    QCOMPARE(m_caption, QStringLiteral("تاريخ العودة"));
    // The second window opens at 7 February 2010, the unposted value, so the calendar reads from
    // the dataset rather than the database.
    QCOMPARE(m_openedAt, QDate(2010, 2, 7));
}

void tst_DateForm::okWhileInsertingDoesNotCallEdit()
{
    QVERIFY(m_table->insert());
    m_table->setValue(QStringLiteral("id"), 3);
    // The spy starts after insert, so a count of zero shows the dialog caused no state change, for
    // example from a call to edit.
    QSignalSpy states(m_table.get(), &tk::Dataset::stateChanged);
    answer(QDate(2024, 4, 1));
    m_form->SetDbEditDate(m_edit.get(), false, QStringLiteral("تاريخ"));
    QCOMPARE(m_openedAt, kToday);
    QCOMPARE(states.count(), 0);
    QCOMPARE(m_table->state(), tk::Dataset::State::Insert);
    QCOMPARE(m_table->asDate(QStringLiteral("VFrom")), QDate(2024, 4, 1));
    // Posting writes both the id set earlier and the chosen date.
    QVERIFY(m_table->post());
    QCOMPARE(storedDate(3), QDate(2024, 4, 1));
}

void tst_DateForm::closedDatasetSwallowsTheError()
{
    // With the dataset closed, the window still opens at today, and accepting leaves it Inactive
    // with nothing logged.
    m_table->close();
    answer(QDate(2024, 4, 1));
    m_form->SetDbEditDate(m_edit.get(), false, QStringLiteral("تاريخ"));
    QCOMPARE(m_openedAt, kToday);
    QCOMPARE(m_table->state(), tk::Dataset::State::Inactive);
    QVERIFY(tk::msg::log().isEmpty());
}

void tst_DateForm::plainEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("choose");
    QTest::addColumn<QDate>("openedAt");
    QTest::addColumn<QString>("result");
    // The typed 5 March 2009 is where the calendar opens, and OK writes 7 February 2010 back in
    // dd/MM/yyyy form.
    QTest::newRow("date, OK") << "05/03/2009" << QDate(2010, 2, 7) << QDate(2009, 3, 5) << "07/02/2010";
    QTest::newRow("typed with blanks") << "5 3 2009" << QDate(2010, 2, 7) << QDate(2009, 3, 5) << "07/02/2010";
    // Unreadable or empty text opens the calendar at today.
    QTest::newRow("no date: today") << "abc" << QDate(2010, 2, 7) << kToday << "07/02/2010";
    QTest::newRow("empty: today") << "" << QDate(2010, 2, 7) << kToday << "07/02/2010";
    // Cancel leaves the typed text exactly as it was, even when it is unreadable.
    QTest::newRow("cancel") << "abc" << QDate() << kToday << "abc";
    // The calendar keeps to the dates a box takes.
    QTest::newRow("before 1900: the first day") << "" << QDate(1582, 10, 20) << kToday << "01/01/1900";
    QTest::newRow("after 2099: the last day") << "" << QDate(9999, 12, 31) << kToday << "31/12/2099";
}

void tst_DateForm::plainEdit()
{
    QFETCH(QString, text);
    QFETCH(QDate, choose);
    QFETCH(QDate, openedAt);
    QFETCH(QString, result);
    QLineEdit edit(text);
    answer(choose);
    m_form->SetEditDate(&edit, false, QStringLiteral("تاريخ التعيين"));
    QCOMPARE(m_openedAt, openedAt);
    QCOMPARE(m_caption, QStringLiteral("تاريخ التعيين"));
    QCOMPARE(edit.text(), result);
}

// The window made for one choice does what the shared one does, and tells
// the caller whether a day was chosen.
void tst_DateForm::oneChoiceWindowSaysWhetherOkChose()
{
    answer(QDate());
    // Cancel makes chooseDbEditDate return false and leaves the field null.
    QVERIFY(!chooseDbEditDate(m_edit.get(), QStringLiteral("تاريخ بداية الإجازة")));
    QCOMPARE(m_caption, QStringLiteral("تاريخ بداية الإجازة"));
    QVERIFY(m_table->isNull(QStringLiteral("VFrom")));

    answer(QDate(2024, 5, 2));
    QVERIFY(chooseDbEditDate(m_edit.get(), QStringLiteral("تاريخ بداية الإجازة")));
    QCOMPARE(m_openedAt, kToday);
    QCOMPARE(m_table->asDate(QStringLiteral("VFrom")), QDate(2024, 5, 2));
    // As with SetDbEditDate in Browse, OK leaves the dataset in Edit; cancel discards that before
    // the plain-edit half.
    QCOMPARE(m_table->state(), tk::Dataset::State::Edit);
    m_table->cancel();

    QLineEdit edit(QStringLiteral("01/01/2010"));
    answer(QDate(2011, 2, 3));
    QVERIFY(chooseEditDate(&edit, QStringLiteral("تاريخ التعيين")));
    // The plain-edit variant opens at the typed date, 1 January 2010, and returns true when OK
    // writes the new text.
    QCOMPARE(m_openedAt, QDate(2010, 1, 1));
    QCOMPARE(edit.text(), QStringLiteral("03/02/2011"));
    answer(QDate());
    QVERIFY(!chooseEditDate(&edit, QStringLiteral("تاريخ التعيين")));
    QCOMPARE(edit.text(), QStringLiteral("03/02/2011"));
}

QTEST_MAIN(tst_DateForm)
#include "tst_dateform.moc"
