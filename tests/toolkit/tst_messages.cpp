/*
 * Checks the tk::msg message layer. shownText turns each CR/LF pair, in either order, into one
 * line feed. An installed responder answers boxes in place of the user, while every message is
 * logged with its text as given. Without a responder, a real box comes up right-to-left with
 * Arabic buttons and the normalised text. A dialog responder replaces the modal loop of
 * tk::msg::exec. cleanup removes both responders and clears the log, so no test sees another's
 * state.
 */
#include "toolkit/Messages.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using tk::msg::Kind;

class tst_Messages : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void shownText_data();
    void shownText();
    void responderAnswersAndRecords();
    void realBoxIsArabicRightToLeft_data();
    void realBoxIsArabicRightToLeft();
    void dialogResponderRunsInsteadOfLoop();
};

void tst_Messages::cleanup()
{
    tk::msg::setResponder({});
    tk::msg::setDialogResponder({});
    tk::msg::clearLog();
}

void tst_Messages::shownText_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    // A break pair in either order becomes one line feed. So "a\n\r\n\rb" holds two pairs and
    // gives two breaks, not three.
    QTest::newRow("lf+cr is one break") << "سطر\n\rثان" << "سطر\nثان";
    QTest::newRow("cr+lf is one break") << "a\r\nb" << "a\nb";
    QTest::newRow("two breaks") << "a\n\r\n\rb" << "a\n\nb";
    QTest::newRow("plain lf kept") << "a\nb" << "a\nb";
    QTest::newRow("no break") << "نص" << "نص";
}

void tst_Messages::shownText()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(tk::msg::shownText(given), shown);
}

void tst_Messages::responderAnswersAndRecords()
{
    QList<Kind> asked;
    // This responder records each kind it is asked about and answers no.
    tk::msg::setResponder([&asked](Kind kind, const QString &) {
        asked << kind;
        return false;
    });
    tk::msg::info("معلومة");
    tk::msg::error("خطأ\n\rثان");
    QVERIFY(!tk::msg::confirm("هل تريد حذف السجل؟"));
    tk::msg::setResponder([](Kind, const QString &) { return true; });
    QVERIFY(tk::msg::confirm("متأكد؟"));
    tk::msg::warning("تنبيه");

    // Only the first three calls reach the recording responder. The log still holds all five
    // messages, because logging does not depend on which responder answers.
    QCOMPARE(asked, (QList<Kind>{Kind::Info, Kind::Error, Kind::Confirm}));
    const auto &log = tk::msg::log();
    QCOMPARE(log.size(), 5);
    QCOMPARE(log.at(1).kind, Kind::Error);
    QCOMPARE(log.at(1).text, QString("خطأ\n\rثان"));       // kept as given
    // Index 3 is the second confirm, answered yes by the replacement responder.
    QCOMPARE(log.at(3).kind, Kind::Confirm);
    QCOMPARE(tk::msg::lastText(), QString("تنبيه"));
    tk::msg::clearLog();
    QVERIFY(tk::msg::log().isEmpty());
    QVERIFY(tk::msg::lastText().isEmpty());
}

void tst_Messages::realBoxIsArabicRightToLeft_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("pressYes");
    QTest::newRow("ok box") << false << false;
    QTest::newRow("question, yes") << true << true;
    QTest::newRow("question, no") << true << false;
}

void tst_Messages::realBoxIsArabicRightToLeft()
{
    QFETCH(bool, confirm);
    QFETCH(bool, pressYes);
    QStringList captions;
    QString text;
    bool rtl = false;
    // A zero-delay timer fires once the box's modal loop is running. It reads the active modal
    // box, records its direction, text and button captions, and clicks the yes caption when
    // pressYes is set. Otherwise it clicks the no caption for a confirm or the OK caption for an
    // info box.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        rtl = box->layoutDirection() == Qt::RightToLeft;
        text = box->text();
        QPushButton *press = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            captions << b->text();
            if (b->text() == (pressYes ? "نعم" : (confirm ? "لا" : "موافق")))
                press = qobject_cast<QPushButton *>(b);
        }
        QVERIFY(press);
        press->click();
    });
    bool answer = false;
    if (confirm)
        answer = tk::msg::confirm("سطر أول\n\rسطر ثان");
    else
        tk::msg::info("سطر أول\n\rسطر ثان");

    QVERIFY(rtl);
    // The box shows the normalised text, but with no responder the message is still logged once.
    QCOMPARE(text, QString("سطر أول\nسطر ثان"));
    captions.sort();
    QStringList expected = confirm ? QStringList{"لا", "نعم"} : QStringList{"موافق"};
    expected.sort();
    QCOMPARE(captions, expected);
    QCOMPARE(answer, pressYes);
    QCOMPARE(tk::msg::log().size(), 1);
}

void tst_Messages::dialogResponderRunsInsteadOfLoop()
{
    QDialog dialog;
    auto *label = new QLabel(&dialog);
    bool wasVisible = false;
    int shownCount = 0;
    connect(&dialog, &QDialog::accepted, [&shownCount] { ++shownCount; });
    // exec is expected to show the dialog, visible and modal, before handing it to the responder;
    // the responder's return value becomes exec's result.
    tk::msg::setDialogResponder([&](QDialog *d) {
        wasVisible = d->isVisible() && d->isModal();
        label->setText("answered");
        d->accept();                   // the responder may close it itself
        return int(QDialog::Accepted);
    });
    QCOMPARE(tk::msg::exec(&dialog), int(QDialog::Accepted));
    QVERIFY(wasVisible);
    QVERIFY(!dialog.isVisible());
    // The responder accepted the dialog itself, and the accepted signal still fires once, so exec
    // does not accept it a second time.
    QCOMPARE(shownCount, 1);           // not accepted twice

    // When the responder only returns Rejected, exec still hides the dialog and sets its result. A
    // null dialog also yields Rejected.
    tk::msg::setDialogResponder([](QDialog *) { return int(QDialog::Rejected); });
    QCOMPARE(tk::msg::exec(&dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(tk::msg::exec(nullptr), int(QDialog::Rejected));
}

QTEST_MAIN(tst_Messages)
#include "tst_messages.moc"
