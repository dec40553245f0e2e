/*
 * Exercises the options window against a settings file in a new temporary folder for each test.
 * Each test builds a form through makeForm, which routes the logout, colour and logo hooks into a
 * Seen record. It then drives LoadOptions, SaveOptions or the form's buttons and checks the
 * accessors, the file's CRLF lines and what the hooks recorded. init points the window at
 * config/options.txt in that folder, fixes the short date format and installs a message responder
 * that answers yes and logs, so messages can be inspected through tk::msg::log. Tests that open a
 * dialog set a responder to answer it, and cleanup clears both responders.
 */
#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "data/OptionsWindow.h"
#include "toolkit/Messages.h"

#include "TestDb.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include "toolkit/FileDialog.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Expected default addressee: two Arabic parts joined by exactly eleven spaces, as the form shows
// it on a fresh start and writes it to index 1 of the file.
const QString kAddressee = QStringLiteral("السيد/ مدير إدارة المرور والترخيص بالإنابة")
                           + QString(11, QLatin1Char(' ')) + QStringLiteral("المحترم");

// What the hooks into the main window saw.
struct Seen {
    // Counts calls to onLogOut; the tests expect one per save, whether the save succeeds or is
    // refused.
    int logOuts = 0;
    // Every colour handed to onColorChanged, in order; it stays empty while the form keeps its
    // design colour.
    QList<QColor> colors;
    // Every image handed to onLogoChanged; a null image stands for no logo.
    QList<QImage> logos;
};

} // namespace

class tst_Options : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshStartHasDesignValues();
    void fileWrittenOnFreshInstall();
    void savedValuesComeBack();
    void shortFiles_data();
    void shortFiles();
    void line8_data();
    void line8();
    void savedFileIsOwnerOnly();
    void daysWord_data();
    void daysWord();
    void margins_data();
    void margins();
    void typedBoxesRefuseWhatIsNoValue();
    void colourDialog();
    void sundayStartButton();
    void logoButton();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void savingFollowsALinkToARegularFile();
    void savingRefusesWhatIsNoRegularFile_data();
    void savingRefusesWhatIsNoRegularFile();
    // Rows come from testdb::addEngineRows and supply the engine column read in
    // saveChangesSignsOutAndReconnects.
    void saveChangesSignsOutAndReconnects_data() { testdb::addEngineRows(); }
    void saveChangesSignsOutAndReconnects();

private:
    std::unique_ptr<OptionsWindow> makeForm(Seen *seen);
    QStringList fileLines() const;
    void writeFile(const QByteArray &bytes) const;
    QString text(OptionsWindow &form, const char *edit) const;
    void setText(OptionsWindow &form, const char *edit, const QString &text) const;

    // Recreated in init so each test starts with no options file; destroying it removes whatever
    // the test made there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // config/options.txt inside m_dir; init does not create the config folder, so a load at the
    // start of a test finds no file.
    QString m_path;
};

void tst_Options::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("config/options.txt"));
    // Every form built afterwards reads and writes this path, keeping the tests inside the
    // temporary folder.
    OptionsWindow::setOptionsPath(m_path);
    // Fixes the format so typed dates such as 05/03/2009 read as day/month/year, giving 5 March
    // 2009.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Answers every message with true so no box waits for a user; clearLog then starts each test
    // with an empty message log.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    tk::msg::clearLog();
}

void tst_Options::cleanup()
{
    // Reset after each test so a dialog responder set by one test cannot answer another test's
    // dialogs.
    tk::msg::setDialogResponder({});
    tk::msg::setResponder({});
}

std::unique_ptr<OptionsWindow> tst_Options::makeForm(Seen *seen)
{
    auto form = std::make_unique<OptionsWindow>();
    // The lambdas keep the raw pointer, so seen must outlive the form; each test declares its Seen
    // before calling makeForm, so the form is destroyed first.
    form->onLogOut = [seen] { ++seen->logOuts; };
    form->onColorChanged = [seen](const QColor &c) { seen->colors << c; };
    form->onLogoChanged = [seen](const QImage &logo) { seen->logos << logo; };
    return form;
}

// Returns an empty list when the file cannot be opened, and a single marker line when the text
// does not end in CRLF, so a comparison with expected lines fails visibly.
QStringList tst_Options::fileLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromUtf8(file.readAll());
    if (!all.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<file does not end with CRLF>")};
    QStringList lines = all.split(QStringLiteral("\r\n"));
    // Splitting on CRLF leaves one empty item after the final break; dropping it gives exactly one
    // item per written line, 15 for a full save.
    lines.removeLast();
    return lines;
}

void tst_Options::writeFile(const QByteArray &bytes) const
{
    // Creates the config folder first, because init only names the path.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString tst_Options::text(OptionsWindow &form, const char *edit) const
{
    // Looks the edit up by object name; a missing edit yields a marker such as <no ed1>, so
    // QCOMPARE shows which name was wrong.
    auto *w = form.findChild<QLineEdit *>(QString::fromLatin1(edit));
    return w ? w->text() : QStringLiteral("<no %1>").arg(QLatin1String(edit));
}

void tst_Options::setText(OptionsWindow &form, const char *edit, const QString &text) const
{
    form.findChild<QLineEdit *>(QString::fromLatin1(edit))->setText(text);
}

void tst_Options::freshStartHasDesignValues()
{
    Seen seen;
    auto form = makeForm(&seen);
    // No file exists, so LoadOptions keeps the design values checked below.
    form->LoadOptions();
    QCOMPARE(form->windowTitle(), QStringLiteral("خيارات"));
    QCOMPARE(text(*form, "ed1"), QStringLiteral("0"));
    QCOMPARE(text(*form, "ed2"), QStringLiteral("0"));
    QCOMPARE(form->addressee(), kAddressee);
    QCOMPARE(form->sundayStartText(), QStringLiteral("1/1/2010"));
    QCOMPARE(form->sundayStart(), QDate(2010, 1, 1));
    QCOMPARE(form->server(), QString());
    QCOMPARE(form->userName(), QStringLiteral("sa"));
    QCOMPARE(form->password(), QString());
    QCOMPARE(form->catalog(), QStringLiteral("staffrec"));
    QCOMPARE(form->logoPath(), QStringLiteral("LogoLB"));
    QCOMPARE(form->notInSentence(),
             QStringLiteral("تغيب المذكور أدناه  من مرتب قسم المرور عن عمله  بدون عذر أو إذن رسمي "));
    QCOMPARE(form->DaysWord("1"), QStringLiteral("يوماً"));
    QCOMPARE(form->DaysWord("5"), QStringLiteral("أيام"));
    QVERIFY(form->preview());
    QCOMPARE(form->findChild<QLineEdit *>("PAssED")->echoMode(), QLineEdit::Password);
    // The start page keeps its own design colour and shows no logo.
    QVERIFY(seen.colors.isEmpty());
    QVERIFY(seen.logos.isEmpty());
    QCOMPARE(form->startColor(), tk::clr::clHotLight);
    // Loading with no file present does not create one.
    QVERIFY(!QFile::exists(m_path));
}

void tst_Options::fileWrittenOnFreshInstall()
{
    Seen seen;
    auto form = makeForm(&seen);
    form->LoadOptions();
    // Saving unchanged design values still writes every line and signs the user out.
    QVERIFY(form->SaveOptions());
    QCOMPARE(seen.logOuts, 1);
    // The colour saved is the one the start page shows: nobody chose one,
    // so the next start looks as this one did, not black.
    const QStringList expected = {
        "0", kAddressee, "1/1/2010", "", "sa", "", "staffrec", QString::number(tk::clr::clHotLight),
        "LogoLB", "0", "يوماً", "يوماً", "أيام", "يوماً", "1",
    };
    // Order of the lines: top margin, addressee, Sunday start, server, user name, password,
    // catalog, colour as its number, logo path, left margin, day words one to four, preview flag.
    QCOMPARE(fileLines(), expected);

    // The next start shows the same colour and no logo.
    Seen next;
    auto again = makeForm(&next);
    again->LoadOptions();
    QCOMPARE(next.colors, QList<QColor>{tk::toQColor(tk::clr::clHotLight)});
    // On load the logo hook fires once, with a null image.
    QCOMPARE(next.logos.size(), 1);
    QVERIFY(next.logos.first().isNull());
}

void tst_Options::savedValuesComeBack()
{
    Seen seen;
    auto form = makeForm(&seen);
    // ed1 and ed2 take millimetres and the form reports tenths, so 15 and 7 come back as 150 and
    // 70.
    setText(*form, "ed1", "15");
    setText(*form, "ToEd", "سعادة مدير الإدارة");
    setText(*form, "DateEdit", "05/03/2009");
    setText(*form, "ServerED", "10.0.0.5");
    setText(*form, "UNameED", "staff");
    setText(*form, "PAssED", "");
    setText(*form, "DBNameED", "staffrec2");
    setText(*form, "ed2", "7");
    setText(*form, "Days1", "يوم ");
    // DaysWord("20") selects Days4; its line break comes back as a space, so the value stayed on
    // one line and the preview line after it kept its place.
    setText(*form, "Days4", "line\nbreak");
    // Preview is the last line, so turning it off checks that the end of the file round-trips.
    form->setPreview(false);
    QVERIFY(form->SaveOptions());
    QCOMPARE(fileLines().size(), 15);

    Seen next;
    auto again = makeForm(&next);
    again->LoadOptions();
    QCOMPARE(again->topMargin(), 150);
    QCOMPARE(again->leftMargin(), 70);
    QCOMPARE(again->addressee(), QStringLiteral("سعادة مدير الإدارة"));
    QCOMPARE(again->sundayStart(), QDate(2009, 3, 5));
    QCOMPARE(again->server(), QStringLiteral("10.0.0.5"));
    QCOMPARE(again->userName(), QStringLiteral("staff"));
    QCOMPARE(again->password(), QString());
    QCOMPARE(again->catalog(), QStringLiteral("staffrec2"));
    QCOMPARE(again->DaysWord("1"), QStringLiteral("يوم "));
    // A line break in a value must not shift the lines after it.
    QCOMPARE(again->DaysWord("20"), QStringLiteral("line break"));
    QVERIFY(!again->preview());
}

void tst_Options::shortFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("leftMargin");
    QTest::addColumn<QString>("days1");
    QTest::addColumn<bool>("preview");
    // Each row is a file shorter or looser than a full save. With only ten lines, the day words
    // and preview keep their defaults.
    QTest::newRow("ten lines, CRLF")
        << QByteArray("5\r\nTo\r\n1/1/2011\r\n\r\nsa\r\n\r\ncat\r\n255\r\nLogoLB\r\n3\r\n")
        << "cat" << "3" << "يوماً" << true;
    // LF line ends and a missing final break read the same as CRLF.
    QTest::newRow("ten lines, LF, no final break")
        << QByteArray("5\nTo\n1/1/2011\n\nsa\n\ncat\n255\nLogoLB\n3")
        << "cat" << "3" << "يوماً" << true;
    QTest::newRow("fourteen lines")
        << QByteArray("5\nTo\n1/1/2011\n\nsa\n\ncat\n255\nLogoLB\n3\nd1\nd2\nd3\nd4\n")
        << "cat" << "3" << "d1" << true;
    QTest::newRow("preview off")
        << QByteArray("5\nTo\n1/1/2011\n\nsa\n\ncat\n255\nLogoLB\n3\nd1\nd2\nd3\nd4\n0\n")
        << "cat" << "3" << "d1" << false;
    // Only a line that is exactly 0 turns preview off; " 0" leaves it on.
    QTest::newRow("preview: not exactly 0")
        << QByteArray("5\nTo\n1/1/2011\n\nsa\n\ncat\n255\nLogoLB\n3\nd1\nd2\nd3\nd4\n 0\n")
        << "cat" << "3" << "d1" << true;
    // Lines past the end read as empty text.
    QTest::newRow("three lines") << QByteArray("5\nTo\n1/1/2011\n") << "" << "" << "يوماً" << true;
}

void tst_Options::shortFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, catalog);
    QFETCH(QString, leftMargin);
    QFETCH(QString, days1);
    QFETCH(bool, preview);
    writeFile(bytes);
    Seen seen;
    auto form = makeForm(&seen);
    // Preview starts at the opposite of the expected value, so the comparison proves LoadOptions
    // set it instead of leaving it alone.
    form->setPreview(!preview);
    form->LoadOptions();
    // Index 0 reads 5 in every row, reported as 50 tenths.
    QCOMPARE(form->topMargin(), 50);
    QCOMPARE(form->addressee(), QStringLiteral("To"));
    QCOMPARE(form->catalog(), catalog);
    QCOMPARE(text(*form, "ed2"), leftMargin);
    QCOMPARE(form->DaysWord("1"), days1);
    // Count 5 picks the third day word: d3 from the fourteen-line files, otherwise the default.
    QCOMPARE(form->DaysWord("5"), days1 == "d1" ? QStringLiteral("d3") : QStringLiteral("أيام"));
    QCOMPARE(form->preview(), preview);
}

void tst_Options::line8_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << QByteArray("255") << 255 << QColor(255, 0, 0);
    // A colour line that is no number, or is empty, loads as 8388608 with the colour navy, and the
    // next save writes that value.
    QTest::newRow("not a number: navy") << QByteArray("blue") << 8388608 << QColor(0, 0, 128);
    QTest::newRow("empty: navy") << QByteArray("") << 8388608 << QColor(0, 0, 128);
}

void tst_Options::line8()
{
    QFETCH(QByteArray, line);
    QFETCH(int, value);
    QFETCH(QColor, color);
    // A ten-line file whose index 7 holds the colour under test.
    writeFile("0\nTo\n1/1/2010\n\nsa\n\nstaffrec\n" + line + "\nLogoLB\n0\n");
    Seen seen;
    auto form = makeForm(&seen);
    form->LoadOptions();
    QCOMPARE(form->startColor(), value);
    QCOMPARE(seen.colors, QList<QColor>{color});
    QVERIFY(form->SaveOptions());
    // Saving writes the loaded value back to index 7 as a plain number, whatever text the file
    // held.
    QCOMPARE(fileLines().value(7), QString::number(value));
}

void tst_Options::savedFileIsOwnerOnly()
{
    // An existing file readable by group and others must be replaced by one that only the owner
    // can read and write, since it now holds a password.
    writeFile("old\n");
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Seen seen;
    auto form = makeForm(&seen);
    setText(*form, "PAssED", "secret");
    QVERIFY(form->SaveOptions());
    // ReadUser and WriteUser are masked off because Qt reports them for the current user alongside
    // the owner bits; exactly owner read and write must remain.
    QCOMPARE(QFile::permissions(m_path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Index 5 is the password line.
    QCOMPARE(fileLines().value(5), QStringLiteral("secret"));
    // Nothing else (no temporary file) is left beside it.
    QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("options.txt")});
}

void tst_Options::daysWord_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("word");
    // 1, text that is no number and empty text pick Days1; 2 picks Days2; 3 to 9 pick Days3; 10,
    // 11, 0 and negative counts pick Days4.
    QTest::newRow("1") << "1" << "w1";
    QTest::newRow("abc") << "abc" << "w1";
    QTest::newRow("empty") << "" << "w1";
    QTest::newRow("2") << "2" << "w2";
    // The trailing space in w3 must survive, so the word comes back untrimmed.
    QTest::newRow("3") << "3" << "w3 ";
    QTest::newRow("9") << "9" << "w3 ";
    QTest::newRow("10") << "10" << "w4";
    QTest::newRow("11") << "11" << "w4";
    QTest::newRow("0") << "0" << "w4";
    QTest::newRow("-4") << "-4" << "w4";
}

void tst_Options::daysWord()
{
    QFETCH(QString, count);
    QFETCH(QString, word);
    Seen seen;
    auto form = makeForm(&seen);
    // The words are only typed, never saved, so DaysWord reads the edits directly.
    setText(*form, "Days1", "w1");
    setText(*form, "Days2", "w2");
    setText(*form, "Days3", "w3 ");
    setText(*form, "Days4", "w4");
    QCOMPARE(form->DaysWord(count), word);
}

void tst_Options::margins_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tenths");
    QTest::newRow("15 mm") << "15" << 150;
    // Arabic-Indic digits count as the same number, 15 giving 150.
    QTest::newRow("Arabic-Indic digits") << "١٥" << 150;
    QTest::newRow("empty") << "" << 0;
    // Decimal text, empty text and a number too large all give 0, not a partial or clipped value.
    QTest::newRow("not a number") << "1.5" << 0;
    QTest::newRow("too large") << "999999999" << 0;
}

void tst_Options::margins()
{
    QFETCH(QString, typed);
    QFETCH(int, tenths);
    Seen seen;
    auto form = makeForm(&seen);
    // Read at the moment of the call, saved or not.
    setText(*form, "ed1", typed);
    setText(*form, "ed2", typed);
    QCOMPARE(form->topMargin(), tenths);
    QCOMPARE(form->leftMargin(), tenths);
}

void tst_Options::typedBoxesRefuseWhatIsNoValue()
{
    Seen seen;
    auto form = makeForm(&seen);
    // The window must be shown and exposed so key events reach a focused edit.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *date = form->findChild<QLineEdit *>(QStringLiteral("DateEdit"));
    auto *margin = form->findChild<QLineEdit *>(QStringLiteral("ed1"));
    // Replaces the whole content by sending each character as text with no key code, then Return
    // to commit the edit.
    const auto retype = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(box, Qt::Key_Return);
    };
    // A year-first date in Arabic-Indic digits is accepted as 1 February 2010 without any message.
    retype(date, QStringLiteral("٢٠١٠/٠٢/٠١"));
    QCOMPARE(form->sundayStart(), QDate(2010, 2, 1));
    // Twelve in Arabic-Indic digits gives 120 tenths.
    retype(margin, QStringLiteral("١٢"));
    QCOMPARE(form->topMargin(), 120);
    QVERIFY(tk::msg::log().isEmpty());

    // Each refused value adds one error message and keeps the previous date or margin, two log
    // entries in all.
    retype(date, QStringLiteral("-1/03/2024"));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("التاريخ المدخل غير صحيح"));
    QCOMPARE(form->sundayStart(), QDate(2010, 2, 1));
    retype(margin, QStringLiteral("1e2"));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً"));
    QCOMPARE(form->topMargin(), 120);
    QCOMPARE(tk::msg::log().size(), 2);
}

void tst_Options::colourDialog()
{
    Seen seen;
    auto form = makeForm(&seen);
    QColor openedWith;
    // Cancelled: line 8 keeps the start page's colour the dialog opened on.
    tk::msg::setDialogResponder([&](QDialog *d) {
        // Records the colour the dialog opened on before cancelling it.
        openedWith = qobject_cast<QColorDialog *>(d)->currentColor();
        return int(QDialog::Rejected);
    });
    form->chooseStartColour();
    QCOMPARE(openedWith, tk::toQColor(tk::clr::clHotLight));
    // Cancelling keeps the colour and fires no colour hook.
    QCOMPARE(form->startColor(), tk::clr::clHotLight);
    QVERIFY(seen.colors.isEmpty());

    tk::msg::setDialogResponder([](QDialog *d) {
        // Green chosen in the dialog reaches the hook once and is stored as clGreen.
        qobject_cast<QColorDialog *>(d)->setCurrentColor(QColor(0, 128, 0));
        return int(QDialog::Accepted);
    });
    form->chooseStartColour();
    QCOMPARE(seen.colors, QList<QColor>{QColor(0, 128, 0)});
    QCOMPARE(form->startColor(), tk::clr::clGreen);
}

// The date button opens the date window on the typed day; OK types the
// chosen one, which counts at once.
void tst_Options::sundayStartButton()
{
    Seen seen;
    auto form = makeForm(&seen);
    QDate openedWith;
    tk::msg::setDialogResponder([&](QDialog *d) {
        auto *calendar = d->findChild<QCalendarWidget *>();
        openedWith = calendar->selectedDate();
        // The calendar must open on the default 1/1/2010; the responder picks another day and
        // accepts.
        calendar->setSelectedDate(QDate(2012, 4, 6));
        return int(QDialog::Accepted);
    });
    form->findChild<QToolButton *>(QStringLiteral("SundayStartBtn"))->click();
    // Cleared at once so no later dialog in this test is answered by it.
    tk::msg::setDialogResponder({});
    QCOMPARE(openedWith, QDate(2010, 1, 1));
    QCOMPARE(form->sundayStart(), QDate(2012, 4, 6));
}

void tst_Options::logoButton()
{
    // An 8×8 red PNG serves as a real picture; notes.txt is a copy of an empty options file, so it
    // is no picture.
    const QString picture = m_dir->filePath(QStringLiteral("logo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    const QString notPicture = m_dir->filePath(QStringLiteral("notes.txt"));
    writeFile("");
    QVERIFY(QFile::copy(m_path, notPicture));

    Seen seen;
    auto form = makeForm(&seen);
    QString choose;
    // An empty choose cancels; otherwise the file dialog selects choose and accepts, and its
    // result is the dialog's answer.
    tk::msg::setDialogResponder([&choose](QDialog *d) {
        if (choose.isEmpty())
            return int(QDialog::Rejected);
        auto *files = qobject_cast<tk::FileDialog *>(d);
        files->selectFile(choose);
        files->accept();
        return files->result();
    });

    // Cancelled on a fresh install: no logo, no message.
    form->chooseLogo();
    QVERIFY(seen.logos.isEmpty());
    QVERIFY(tk::msg::log().isEmpty());

    choose = picture;
    // Choosing a picture stores its path and hands one decoded image of its size to the logo hook.
    form->chooseLogo();
    QCOMPARE(form->logoPath(), picture);
    QCOMPARE(seen.logos.size(), 1);
    QCOMPARE(seen.logos.last().size(), QSize(8, 8));

    // A file that is no picture: reported, the old logo stays, the path is kept.
    choose = notPicture;
    form->chooseLogo();
    QCOMPARE(form->logoPath(), notPicture);
    QCOMPARE(seen.logos.size(), 1);
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
}

void tst_Options::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");         // of the options file, or of the logo it names
    QTest::addColumn<bool>("logo");
    // The first three rows put the odd object at the options path itself; the last two put it at
    // logo.png, which the written file names at index 8.
    QTest::newRow("options file is a FIFO") << "fifo" << false;
    QTest::newRow("options file is huge") << "huge" << false;
    QTest::newRow("options file is a folder") << "folder" << false;
    QTest::newRow("logo is a FIFO") << "fifo" << true;
    QTest::newRow("logo is huge") << "huge" << true;
}

// Anything but a regular file of sensible size counts as missing: no wait
// for a writer that never comes, no attempt to read gigabytes.
void tst_Options::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, logo);
    // odd is where the object goes: the options file itself, or the logo file named inside it.
    const QString odd = logo ? m_dir->filePath(QStringLiteral("logo.png")) : m_path;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (kind == QLatin1String("fifo")) {
        // A FIFO with no writer would make an ordinary open for reading wait.
        QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(odd));
    } else {
        QFile big(odd);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 3 << 30 bytes is 3 GiB.
        QVERIFY(big.resize(qint64(3) << 30));          // sparse: no disk is used
    }
    if (logo)
        writeFile(QStringLiteral("5\r\nto\r\n1/1/2010\r\n\r\nsa\r\n\r\nstaffrec\r\n255\r\n%1\r\n").arg(odd).toUtf8());

    Seen seen;
    auto form = makeForm(&seen);
    QElapsedTimer clock;
    clock.start();
    form->LoadOptions();
    // The load must finish within five seconds and report nothing.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(tk::msg::log().isEmpty());
    if (logo) {
        // The rest of the file is read; the logo counts as missing.
        QCOMPARE(text(*form, "ed1"), QStringLiteral("5"));
        QCOMPARE(form->logoPath(), odd);
        QCOMPARE(seen.logos.size(), 1);
        QVERIFY(seen.logos.first().isNull());
        QVERIFY(form->logo().isNull());
    } else {
        // As on a fresh install.
        QCOMPARE(text(*form, "ed1"), QStringLiteral("0"));
        QCOMPARE(form->catalog(), QStringLiteral("staffrec"));
        QVERIFY(seen.colors.isEmpty());
    }
}

// Settings kept elsewhere (in a repository, say) behind a link: the file
// it names gets the new contents, the link stays a link.
void tst_Options::savingFollowsALinkToARegularFile()
{
    // The real file lives in kept/, readable by others, and config/options.txt becomes a symbolic
    // link to it.
    const QString kept = m_dir->filePath(QStringLiteral("kept/options.txt"));
    QVERIFY(QDir().mkpath(QFileInfo(kept).absolutePath()));
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    {
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    QVERIFY(QFile::link(kept, m_path));

    Seen seen;
    auto form = makeForm(&seen);
    setText(*form, "PAssED", "secret");
    QVERIFY(form->SaveOptions());
    QVERIFY(tk::msg::log().isEmpty());
    // The link still names kept, so the save wrote through it instead of replacing the link.
    QCOMPARE(QFileInfo(m_path).symLinkTarget(), kept);
    QCOMPARE(fileLines().size(), 15);
    QCOMPARE(fileLines().value(5), QStringLiteral("secret"));
    // The target's permissions are narrowed to owner read and write.
    QCOMPARE(QFile::permissions(kept) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Nothing is left beside the link or the file.
    QCOMPARE(QDir(QFileInfo(kept).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("options.txt")});
    // The config folder holds nothing but the link.
    QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::System),
             QStringList{QStringLiteral("options.txt")});
}

void tst_Options::savingRefusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");   // what stands at the options file's name
    QTest::newRow("link to a device node") << "device";
    QTest::newRow("link to a FIFO") << "fifo link";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "dangling";
}

// Whatever else stands there is left as it was, and the operator is told.
void tst_Options::savingRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    const QString node = m_dir->filePath(QStringLiteral("node"));
    const QByteArray nodeName = QFile::encodeName(node);
    if (kind == QLatin1String("device")) {
        // Making a device node needs privileges; without them the row is skipped.
        if (::mknod(nodeName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no right to make a device node");
    } else if (kind == QLatin1String("fifo link")) {
        QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(m_path));
    }
    // Every row but fifo and folder puts a symbolic link at the options path naming node; for
    // dangling, node is never created.
    const bool linked = kind != QLatin1String("fifo") && kind != QLatin1String("folder");
    if (linked)
        QVERIFY(QFile::link(node, m_path));
    struct stat before {};
    // Records node's type and inode before the save; lstat succeeds only where node exists, that
    // is, for the device and fifo link rows.
    QCOMPARE(::lstat(nodeName.constData(), &before) == 0, linked && kind != QLatin1String("dangling"));

    Seen seen;
    auto form = makeForm(&seen);
    // The save fails, shows the error message and still signs the user out once.
    QVERIFY(!form->SaveOptions());
    QCOMPARE(tk::msg::lastText(),
             QStringLiteral("تعذر حفظ الخيارات: ملف الخيارات ليس ملفاً عادياً أو لا يمكن الكتابة فيه"));
    QCOMPARE(seen.logOuts, 1);

    struct stat after {};
    const QByteArray atPath = QFile::encodeName(m_path);
    // Something must still stand at the options path, of the same kind as before.
    QCOMPARE(::lstat(atPath.constData(), &after), 0);
    if (linked) {
        QVERIFY(S_ISLNK(after.st_mode));
        QCOMPARE(QFileInfo(m_path).symLinkTarget(), node);
        if (kind == QLatin1String("dangling")) {
            QVERIFY(!QFileInfo::exists(node));
        } else {
            // For the device and fifo link rows, node keeps its mode and inode, so it was neither
            // written nor replaced.
            QCOMPARE(::lstat(nodeName.constData(), &after), 0);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_ino, before.st_ino);
        }
    } else {
        QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(after.st_mode) : S_ISDIR(after.st_mode));
    }
    // No scrap of the attempt anywhere.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(),
             linked && kind != QLatin1String("dangling") ? 1 : 0);
}

void tst_Options::saveChangesSignsOutAndReconnects()
{
    QFETCH(QString, engine);
    // A fresh catalog for the engine row; setEmbeddedPath points DataModule at its SQLite file.
    const testdb::Catalog catalog = testdb::fresh(engine);
    DataModule::setEmbeddedPath(catalog.sqlitePath);
    DataModule data;
    Seen seen;
    auto form = makeForm(&seen);
    // The program reopens the data module on the saved settings, once the
    // user is signed out.
    int logOutsBeforeReconnect = -1;
    // Records the logout count seen at reconnect time, proving the user is signed out before the
    // data module reopens on the form's settings.
    form->onReconnect = [&] {
        logOutsBeforeReconnect = seen.logOuts;
        data.OpenDB(form->server(), form->userName(), form->password(), form->catalog());
    };
    auto *change = form->findChild<QPushButton *>("UnlockBtn");
    auto *save = form->findChild<QPushButton *>("SaveBtn");
    auto *panel = form->findChild<QWidget *>("DBPanel1");
    // Before Change is clicked the panel is enabled and Save is hidden.
    QVERIFY(panel->isEnabled());
    QVERIFY(!save->isVisibleTo(form.get()));

    // Clicking Change swaps it for Save and gives the panel a white base colour.
    change->click();
    QVERIFY(!change->isVisibleTo(form.get()));
    QVERIFY(save->isVisibleTo(form.get()));
    QCOMPARE(panel->palette().color(QPalette::Base), QColor(Qt::white));

    setText(*form, "ServerED", catalog.server);
    setText(*form, "UNameED", catalog.user);
    setText(*form, "PAssED", catalog.password);
    setText(*form, "DBNameED", catalog.name);
    // Save writes the file, signs out once and reconnects; afterwards the buttons swap back and
    // the panel is disabled.
    save->click();
    QCOMPARE(seen.logOuts, 1);
    QCOMPARE(logOutsBeforeReconnect, 1);
    QVERIFY(change->isVisibleTo(form.get()));
    QVERIFY(!save->isVisibleTo(form.get()));
    QVERIFY(!panel->isEnabled());
    QVERIFY(data.connected());
    QCOMPARE(data.isPostgres(), engine == QLatin1String("postgres"));
    // An empty log means the connection succeeded without a fallback message; on failure the last
    // message is printed.
    QVERIFY2(tk::msg::log().isEmpty(), qPrintable(tk::msg::lastText()));   // no fallback
    // Index 6 of the file holds the catalog name just saved.
    QCOMPARE(fileLines().value(6), catalog.name);
}

QTEST_MAIN(tst_Options)
#include "tst_options.moc"
