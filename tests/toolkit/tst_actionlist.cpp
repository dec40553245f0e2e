/*
 * Tests how tk::ActionList routes shortcut keys, and how tk::Form handles Enter and closing. init
 * builds three shown forms, each holding a line edit named "edit". The first form gets the main
 * list with F2, F3 and Ctrl+F1; the second gets a record list with its own F2; the third has no
 * list. Every action appends its own label to `ran`, so each test shows which actions ran, and in
 * what order, by comparing that list. cleanup deletes all three windows and then expects no main
 * list to remain registered.
 */
#include "toolkit/ActionList.h"
#include "toolkit/Form.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Two windows as the program has them: the main window with the main list and
// a record window with its own list; F2 is in both, F3 only in the main one.
class tst_ActionList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void suspendedListRunsNothing();
    void disabledActionDoesNotRun();
    void keyGoesToActiveWindowThenMain_data();
    void keyGoesToActiveWindowThenMain();
    void suspendedOrDisabledPassesKeyOn();
    void modalWindowBlocksBoth();
    void buttonFollowsAction();
    void enterMovesToNextControl();

private:
    QWidget *mainWindow = nullptr;
    QWidget *recordWindow = nullptr;
    QWidget *plainWindow = nullptr;
    tk::ActionList *mainList = nullptr;
    tk::ActionList *recordList = nullptr;
    // Labels of the actions that ran, in order; init clears it, and an empty list means no route
    // reached an action.
    QStringList ran;
};

void tst_ActionList::init()
{
    ran.clear();
    mainWindow = new tk::Form;
    recordWindow = new tk::Form;
    plainWindow = new tk::Form;
    for (QWidget *w : {mainWindow, recordWindow, plainWindow}) {
        auto *edit = new QLineEdit(w);
        edit->setObjectName("edit");
        w->show();
    }
    mainList = new tk::ActionList(mainWindow, "ActionList1");
    // Marks this list as the main one, which the routing tests expect to answer keys that the
    // active window's own list does not take, even from the form that has no list.
    mainList->setMain(true);
    mainList->add("VacAction", "الإجازات", Qt::Key_F2, [this] { ran << "main F2"; });
    mainList->add("BAckVac", "مباشرة", Qt::Key_F3, [this] { ran << "main F3"; });
    mainList->add("ExitUser", "خروج المستخدم", QKeySequence(Qt::CTRL | Qt::Key_F1),
                  [this] { ran << "main ctrl+F1"; });
    recordList = new tk::ActionList(recordWindow, "VacActionList1");
    recordList->add("ViewAction", "عرض", Qt::Key_F2, [this] { ran << "record F2"; });
}

void tst_ActionList::cleanup()
{
    delete mainWindow;
    delete recordWindow;
    delete plainWindow;
    // The test expects that deleting the window owning the main list also clears the registration,
    // so the next test's init starts with no main list.
    QVERIFY(!tk::ActionList::mainList());
}

// Tries every way into a suspended list: a bound button, the QAction itself, a menu entry,
// execute() by name, and F2 typed both in the main window and in the window without a list.
void tst_ActionList::suspendedListRunsNothing()
{
    QAction *vac = mainList->action("VacAction");
    QToolButton button(mainWindow);
    tk::bindButton(&button, vac);
    QMenu menu(mainWindow);
    tk::addToMenu(&menu, {vac});

    mainList->setSuspended(true);
    QVERIFY(mainList->isSuspended());
    button.click();
    vac->trigger();
    menu.actions().first()->trigger();
    QVERIFY(!mainList->execute("VacAction"));
    QTest::keyClick(mainWindow->findChild<QLineEdit *>("edit"), Qt::Key_F2);
    QTest::keyClick(plainWindow->findChild<QLineEdit *>("edit"), Qt::Key_F2);
    QVERIFY2(ran.isEmpty(), qPrintable(ran.join(", ")));
    QVERIFY(button.isEnabled());       // suspension does not grey the controls

    mainList->setSuspended(false);
    button.click();
    vac->trigger();
    QTest::keyClick(mainWindow->findChild<QLineEdit *>("edit"), Qt::Key_F2);
    // One entry each from the button click, the trigger and the key press, so resuming restores
    // all three routes.
    QCOMPARE(ran, QStringList({"main F2", "main F2", "main F2"}));
}

void tst_ActionList::disabledActionDoesNotRun()
{
    QAction *vac = mainList->action("vacaction");    // names match without case
    QVERIFY(vac);
    vac->setEnabled(false);
    // The QAction overload of execute() also refuses a disabled action, as the by-name call does
    // for a suspended list.
    QVERIFY(!mainList->execute(vac));
    vac->trigger();
    QTest::keyClick(mainWindow->findChild<QLineEdit *>("edit"), Qt::Key_F2);
    QVERIFY(ran.isEmpty());
}

// Key and modifiers are stored as ints. An empty expected string means nothing ran, because
// joining an empty `ran` gives "".
void tst_ActionList::keyGoesToActiveWindowThenMain_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own key of the record window") << "record" << int(Qt::Key_F2) << 0 << "record F2";
    QTest::newRow("main key from the record window") << "record" << int(Qt::Key_F3) << 0 << "main F3";
    QTest::newRow("main key from a window without list") << "plain" << int(Qt::Key_F2) << 0 << "main F2";
    QTest::newRow("main key in the main window") << "main" << int(Qt::Key_F2) << 0 << "main F2";
    QTest::newRow("key with modifier") << "plain" << int(Qt::Key_F1) << int(Qt::ControlModifier)
                                       << "main ctrl+F1";
    QTest::newRow("plain F1 is no action") << "plain" << int(Qt::Key_F1) << 0 << "";
    QTest::newRow("unknown key") << "record" << int(Qt::Key_F9) << 0 << "";
}

void tst_ActionList::keyGoesToActiveWindowThenMain()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    // Any name other than "record" or "main" picks the form with no list.
    QWidget *w = window == "record" ? recordWindow : window == "main" ? mainWindow : plainWindow;
    QTest::keyClick(w->findChild<QLineEdit *>("edit"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ran.join(", "), expected);
    // Typed into the window itself rather than a control: the same routing.
    ran.clear();
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ran.join(", "), expected);
}

// When the record list is suspended, or its F2 action is disabled, the key is not swallowed; it
// falls through to the main list, which gives two "main F2".
void tst_ActionList::suspendedOrDisabledPassesKeyOn()
{
    auto *edit = recordWindow->findChild<QLineEdit *>("edit");
    recordList->setSuspended(true);
    QTest::keyClick(edit, Qt::Key_F2);
    recordList->setSuspended(false);
    recordList->action("ViewAction")->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_F2);
    QCOMPARE(ran, QStringList({"main F2", "main F2"}));

    // Both suspended, as while the employee window is open: nothing at all.
    ran.clear();
    mainList->setSuspended(true);
    // ViewAction is enabled again before the record list is suspended, so suspension alone must
    // block both lists here.
    recordList->action("ViewAction")->setEnabled(true);
    recordList->setSuspended(true);
    QTest::keyClick(edit, Qt::Key_F2);
    QTest::keyClick(edit, Qt::Key_F3);
    QVERIFY(ran.isEmpty());
}

// While a modal dialog is shown, keys typed in the dialog or in the windows behind it reach
// neither list. A list on the dialog itself still answers, and hiding the dialog gives routing
// back to the main list.
void tst_ActionList::modalWindowBlocksBoth()
{
    QDialog dialog(recordWindow);
    auto *edit = new QLineEdit(&dialog);
    dialog.setModal(true);
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    QTest::keyClick(edit, Qt::Key_F2);
    QTest::keyClick(edit, Qt::Key_F3);
    QTest::keyClick(recordWindow->findChild<QLineEdit *>("edit"), Qt::Key_F2);
    QTest::keyClick(mainWindow->findChild<QLineEdit *>("edit"), Qt::Key_F3);
    QVERIFY2(ran.isEmpty(), qPrintable(ran.join(", ")));

    // The modal window's own list does answer.
    tk::ActionList dialogList(&dialog);
    dialogList.add("Save", "تخزين", Qt::Key_F10, [this] { ran << "dialog F10"; });
    QTest::keyClick(edit, Qt::Key_F10);
    QCOMPARE(ran, QStringList{"dialog F10"});

    dialog.hide();
    ran.clear();
    QTest::keyClick(recordWindow->findChild<QLineEdit *>("edit"), Qt::Key_F3);
    QCOMPARE(ran, QStringList{"main F3"});
}

// bindButton with false keeps the button's own caption, while the default binding copies the
// action's text. Both kinds follow the action's enabled and visible state, and both run it when
// clicked.
void tst_ActionList::buttonFollowsAction()
{
    QAction *vac = mainList->action("VacAction");
    QPushButton own("F2 الإجازات", mainWindow);
    QToolButton follower(mainWindow);
    tk::bindButton(&own, vac, false);
    tk::bindButton(&follower, vac);
    QCOMPARE(follower.text(), QString("الإجازات"));
    QCOMPARE(own.text(), QString("F2 الإجازات"));

    vac->setText("إجازات");
    vac->setEnabled(false);
    QCOMPARE(follower.text(), QString("إجازات"));
    QCOMPARE(own.text(), QString("F2 الإجازات"));
    QVERIFY(!follower.isEnabled() && !own.isEnabled());
    vac->setEnabled(true);
    vac->setVisible(false);
    QVERIFY(follower.isHidden() && own.isHidden());
    vac->setVisible(true);
    QVERIFY(!follower.isHidden());

    own.click();
    follower.click();
    QCOMPARE(ran, QStringList({"main F2", "main F2"}));
    // A hidden action keeps its shortcut (F3 has no control at all).
    mainList->action("BAckVac")->setVisible(false);
    QTest::keyClick(plainWindow, Qt::Key_F3);
    QCOMPARE(ran.last(), QString("main F3"));
}

// With setEnterMovesFocus on, Return and Enter move focus along the tab chain and skip hidden
// widgets. A QPlainTextEdit keeps Return as a line break. With the flag off, focus stays where it
// was.
void tst_ActionList::enterMovesToNextControl()
{
    tk::Form form;
    form.setEnterMovesFocus(true);
    auto *first = new QLineEdit(&form);
    auto *hidden = new QLineEdit(&form);
    auto *check = new QCheckBox("لها رصيد", &form);
    auto *memo = new QPlainTextEdit(&form);
    auto *last = new QLineEdit(&form);
    hidden->hide();
    QWidget::setTabOrder(first, hidden);
    QWidget::setTabOrder(hidden, check);
    QWidget::setTabOrder(check, memo);
    QWidget::setTabOrder(memo, last);
    form.show();
    // The form is made active so that QApplication::focusWidget reports focus changes inside it.
    QApplication::setActiveWindow(&form);
    // A new form is right-to-left without being told so.
    QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), check);      // the hidden edit is skipped
    QTest::keyClick(check, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Return);             // a memo keeps its Enter
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(memo->toPlainText(), QString("\n"));

    form.setEnterMovesFocus(false);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), first);

    // Closing only hides.
    QPointer<tk::Form> guard(&form);
    // A QPointer turns null when its object is deleted, so a non-null guard after close() shows
    // that the form was only hidden.
    form.close();
    QVERIFY(guard && form.isHidden());
}

QTEST_MAIN(tst_ActionList)
#include "tst_actionlist.moc"
