/*
 * Exercises the concrete reference forms built on TRefTableForm: departments, branches, ranks,
 * sections and leave types, each created with no arguments. They read their datasets from the
 * global DataForm data module, which DataFormFixture opens afresh for each test and each engine
 * row. Rows added with raw SQL become visible to the forms only after the module's table is
 * refreshed, which insertReference and the rank test do before any form is shown. The tests type,
 * choose and click as a user would, then check window visibility, dataset state, tk::msg::log()
 * and the stored rows. The Escape test expects branches and leave types to close and departments
 * to stay open.
 */
#include "../data/DataFormFixture.h"
#include "records/BranchU.h"
#include "records/DepartmentsU.h"
#include "records/RangeU.h"
#include "records/SecU.h"
#include "records/VacTypeU.h"
#include "toolkit/DatasetModel.h"
#include "toolkit/DbControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Types text the way a keyboard does (QTest::keyClicks only sends Latin-1).
void typeText(QWidget *widget, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void clickClose(TRefTableForm &window)
{
    // These forms name their close button BitBtn1; clicking it runs the form's own post-then-close
    // handler.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
}

bool insertRow(TRefTableForm &window)
{
    // The result is whether the navigator's insert went through; false when the pending row could
    // not be posted.
    return window.findChild<tk::DbNavigator *>(QStringLiteral("DBNavigator"))->click(tk::DbNavigator::Insert);
}

// The text the window's grid shows in a row under a field.
QString gridText(TRefTableForm &window, int row, const QString &field)
{
    tk::DatasetModel *model = window.findChild<tk::DbGrid *>(QStringLiteral("DBGrid1"))->datasetModel();
    // Display-role text, so flag columns compare as the texts the grid shows.
    return model->data(model->index(row, model->columnOf(field))).toString();
}

// Picks an item of a lookup box as the user does: open the list, choose.
bool choose(TRefTableForm &window, const QString &lookupName, const QString &item)
{
    QComboBox *lookup = window.findChild<tk::DbLookupCombo *>(lookupName);
    lookup->showPopup();
    // findText gives -1 when the item is not listed, and then nothing is chosen and false is
    // returned.
    const int row = lookup->findText(item);
    lookup->hidePopup();
    if (row < 0)
        return false;
    // setCurrentIndex would not raise activated, the signal a user's pick sends, so it is emitted
    // directly.
    emit lookup->activated(row);
    return true;
}

bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // False if the window is not active in time; key tests check this before pressing anything.
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class tst_RefTables : public QObject {
    Q_OBJECT

private slots:
    // Every test runs once for each engine row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void closeStoresInsertedRowAndClosesInBrowse();
    void newRowTakesTheFocus();
    void failedPostKeepsWindowOpenInInsert();
    void insertTwiceStoresNoUnnamedRow();
    void sectionLookupStoresDepartmentNumber();
    void rankFlagsShowDisplayPairs();
    void enterWalksLeaveTypeControls();
    void escClosesBranchAndLeaveTypes_data();
    void escClosesBranchAndLeaveTypes();

private:
    QVariant insertReference(const QString &sql, const QVariantList &values, tk::Dataset &table);
    std::unique_ptr<DataFormFixture> m_db;
};

void tst_RefTables::init()
{
    m_db = std::make_unique<DataFormFixture>();
    // Each test fails here before any form exists if the data module cannot be opened.
    QVERIFY(m_db->open());
}

void tst_RefTables::cleanup() { m_db.reset(); }

// Adds a fixture row and shows it in the data module's table; returns its number.
QVariant tst_RefTables::insertReference(const QString &sql, const QVariantList &values, tk::Dataset &table)
{
    // The module's table is refreshed only if the insert succeeded; either failure returns an
    // invalid QVariant.
    if (!m_db->exec(sql, values) || !table.refresh())
        return {};
    // This relies on the new row being the dataset's last after the refresh.
    table.last();
    // The number is read from the identity field when the dataset has one, otherwise from its
    // first field.
    return table.value(table.identityField().isEmpty() ? table.fieldNames().first() : table.identityField());
}

void tst_RefTables::closeStoresInsertedRowAndClosesInBrowse()
{
    const QString name = QStringLiteral("إدارة المرور");
    TDepartmentForm window;
    window.show();
    QVERIFY(insertRow(window));
    typeText(window.findChild<tk::DbEdit *>(QStringLiteral("DepName")), name);
    clickClose(window);

    // Closing after typing posted the row: the form is hidden and no message was logged.
    QVERIFY(!window.isVisible());
    QVERIFY(tk::msg::log().isEmpty());
    const QVariant id = m_db->scalar(QStringLiteral("select DepartmentID from departmen where DepName = ?"), {name});
    QVERIFY(id.isValid());

    // Shown again, the form lists the stored row with its key in the grid and in the DepartmentID
    // text.
    window.show();
    QCOMPARE(window.dataset()->recordCount(), 1);
    QCOMPARE(gridText(window, 0, QStringLiteral("DepName")), name);
    QCOMPARE(gridText(window, 0, QStringLiteral("DepartmentID")), id.toString());
    QCOMPARE(window.findChild<tk::DbText *>(QStringLiteral("DepartmentID"))->text(), id.toString());
    QCOMPARE(window.columnTitle(0), QStringLiteral("م"));
    QCOMPARE(window.columnTitle(1), QStringLiteral("اسم الإدارة"));

    // In browse there is nothing to post: it only closes.
    clickClose(window);
    QVERIFY(!window.isVisible());
    // Still Browse after the second close; nothing was inserted.
    QCOMPARE(window.dataset()->state(), tk::Dataset::State::Browse);
    QVERIFY(tk::msg::log().isEmpty());
}

void tst_RefTables::newRowTakesTheFocus()
{
    // "+" from wherever the focus was: the name is typed at once.
    TDepartmentForm window;
    QVERIFY(showActive(window));
    // The focus starts on the grid, so the check proves insert moves it to the name edit.
    window.findChild<tk::DbGrid *>(QStringLiteral("DBGrid1"))->setFocus();
    QVERIFY(insertRow(window));
    auto *name = window.findChild<tk::DbEdit *>(QStringLiteral("DepName"));
    QCOMPARE(window.focusWidget(), name);
    typeText(QApplication::focusWidget(), QStringLiteral("الشؤون"));
    QCOMPARE(name->text(), QStringLiteral("الشؤون"));
    // Cancelling leaves nothing stored by this test.
    window.dataset()->cancel();
}

void tst_RefTables::failedPostKeepsWindowOpenInInsert()
{
    // SecTB is refreshed with the new section, so the branch form's lookup can list it.
    const QVariant section = insertReference(
        QStringLiteral("insert into section (SectionName) values (?)"), {QStringLiteral("قسم الأفراد")},
        DataForm->SecTB());
    QVERIFY(section.isValid());

    TBranchForm window;
    window.show();
    QVERIFY(insertRow(window));
    auto *name = window.findChild<tk::DbEdit *>(QStringLiteral("BranchName"));
    typeText(name, QStringLiteral("فرع الشمال"));

    // No section chosen: the branch's section reference refuses the row.
    clickClose(window);
    // The refused post keeps the form open in Insert with the typed name and one Error message.
    QVERIFY(window.isVisible());
    QCOMPARE(window.dataset()->state(), tk::Dataset::State::Insert);
    QCOMPARE(name->text(), QStringLiteral("فرع الشمال"));
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);

    // After the section is chosen, the same pending row posts and its number is stored in
    // BSectionID.
    QVERIFY(choose(window, QStringLiteral("BSectionID"), QStringLiteral("قسم الأفراد")));
    clickClose(window);
    QVERIFY(!window.isVisible());
    QCOMPARE(m_db->scalar(QStringLiteral("select BSectionID from branch where BranchName = ?"),
                          {QStringLiteral("فرع الشمال")}).toInt(), section.toInt());
}

// "+" twice: the second would store the first row without its name; it is
// refused with the reason, the row stays to be named.
void tst_RefTables::insertTwiceStoresNoUnnamedRow()
{
    TRangeForm window;
    window.show();
    QVERIFY(insertRow(window));
    // Refused: the pending rank row has no name yet.
    QVERIFY(!insertRow(window));
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().text, QStringLiteral("يجب إدخال اسم الرتبة أو الوظيفة قبل التخزين"));
    QCOMPARE(window.dataset()->state(), tk::Dataset::State::Insert);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from range")).toInt(), 0);

    // "إغلاق" says the same and keeps the window open.
    clickClose(window);
    QVERIFY(window.isVisible());
    // The close button's refusal adds a second message.
    QCOMPARE(tk::msg::log().size(), 2);
    typeText(window.findChild<tk::DbEdit *>(QStringLiteral("RangeName")), QStringLiteral("نقيب"));
    // Once named, the row posts and a new one opens, which is cancelled so only the named rank
    // remains.
    QVERIFY(insertRow(window));
    window.dataset()->cancel();
    QCOMPARE(m_db->scalar(QStringLiteral("select RangeName from range")).toString(), QStringLiteral("نقيب"));
}

void tst_RefTables::sectionLookupStoresDepartmentNumber()
{
    const QString insert = QStringLiteral("insert into departmen (DepName) values (?)");
    // Both departments go through DepTB so the section form's lookup lists them; only the second's
    // number is kept.
    QVERIFY(insertReference(insert, {QStringLiteral("الأولى")}, DataForm->DepTB()).isValid());
    const QVariant second = insertReference(insert, {QStringLiteral("الثانية")}, DataForm->DepTB());
    QVERIFY(second.isValid());

    TSecForm window;
    window.show();
    QVERIFY(insertRow(window));
    typeText(window.findChild<tk::DbEdit *>(QStringLiteral("SectionName")), QStringLiteral("قسم الإجازات"));
    QVERIFY(choose(window, QStringLiteral("DepartmentID"), QStringLiteral("الثانية")));
    clickClose(window);

    QVERIFY(!window.isVisible());
    QCOMPARE(m_db->scalar(QStringLiteral("select DepartmentID from section where SectionName = ?"),
                          {QStringLiteral("قسم الإجازات")}).toInt(), second.toInt());
    QCOMPARE(window.columnTitle(1), QStringLiteral("م الإدارة"));
    QCOMPARE(gridText(window, 0, QStringLiteral("DepartmentID")), second.toString());
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("DepartmentID"))->currentText(),
             QStringLiteral("الثانية"));
}

void tst_RefTables::rankFlagsShowDisplayPairs()
{
    const QString insert = QStringLiteral(
        "insert into range (RangeName, IsOfficer, RKindLocal, Madany) values (?, ?, ?, ?)");
    QVERIFY(m_db->exec(insert, {QStringLiteral("نقيب"), 1, 0, 0}));
    QVERIFY(m_db->exec(insert, {QStringLiteral("كاتب"), 0, 1, 1}));
    // The form reads the module's RangeTB rather than querying, so the new rows must be refreshed
    // into it first.
    QVERIFY(DataForm->RangeTB().refresh());

    // As at start-up: the window exists before the data module and finds
    // its dataset when first shown.
    TDataForm *module = DataForm;
    // With DataForm null while the form is built, it has no dataset yet.
    DataForm = nullptr;
    TRangeForm window;
    QVERIFY(!window.dataset());
    // DataForm must be back before show, since show is where the form looks up its dataset.
    DataForm = module;
    window.show();
    const struct {
        const char *officer, *kind, *civilian;
    } expected[] = {{"نعم", "عسكري", "-"}, {"لا", "محلي", "مدني"}};
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(gridText(window, row, QStringLiteral("IsOfficer")), QString::fromUtf8(expected[row].officer));
        QCOMPARE(gridText(window, row, QStringLiteral("RKindLocal")), QString::fromUtf8(expected[row].kind));
        QCOMPARE(gridText(window, row, QStringLiteral("Madany")), QString::fromUtf8(expected[row].civilian));
    }
    // Column 3 carries the rank kind caption.
    QCOMPARE(window.columnTitle(3), QStringLiteral("نوع الرتبة"));
}

void tst_RefTables::enterWalksLeaveTypeControls()
{
    TVacTypeForm window;
    QVERIFY(showActive(window));
    // The leave type form opens with the focus on VacName.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("VacName"));
    for (const char *next : {"Why", "HasBalance", "EverySun1", "MinistOrder", "CardOrder"}) {
        // Each Return goes to the currently focused widget, so the list is the focus chain Enter
        // walks.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
    // Enter moved the focus and changed nothing.
    QCOMPARE(window.dataset()->state(), tk::Dataset::State::Browse);
}

void tst_RefTables::escClosesBranchAndLeaveTypes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closes");
    // Only branches and leave types are expected to close on Escape; departments stays open.
    QTest::newRow("branches") << QStringLiteral("branches") << true;
    QTest::newRow("leave types") << QStringLiteral("leave types") << true;
    QTest::newRow("departments") << QStringLiteral("departments") << false;
}

void tst_RefTables::escClosesBranchAndLeaveTypes()
{
    QFETCH(QString, window);
    QFETCH(bool, closes);
    // Held through the base type, so one check serves whichever form the data row names.
    std::unique_ptr<TRefTableForm> form;
    // Any name other than the two listed builds the departments form.
    if (window == QLatin1String("branches"))
        form = std::make_unique<TBranchForm>();
    else if (window == QLatin1String("leave types"))
        form = std::make_unique<TVacTypeForm>();
    else
        form = std::make_unique<TDepartmentForm>();
    QVERIFY(showActive(*form));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // A closing form must be hidden afterwards, the others still visible.
    QCOMPARE(form->isVisible(), !closes);
}

// QTEST_MAIN creates the QApplication these widgets need and runs each test slot.
QTEST_MAIN(tst_RefTables)
#include "tst_reftables.moc"
