/*
 * Shows the options window and keeps its values in a fifteen-line text file with one value per
 * line in a fixed order: top margin, addressee, Sunday start, server, user, password, catalog,
 * start page colour, logo path, left margin, four day words and preview. LoadOptions reads the
 * lines into the controls and writeOptionsFile writes them back in the same order, so a change to
 * one must be made in the other too. Other windows read the values through the accessors. The
 * onLogOut, onReconnect, onColorChanged and onLogoChanged hooks tell the windows above when the
 * session, the connection settings, the colour or the logo change.
 */
#include "data/OptionsWindow.h"

#include "data/DateTexts.h"
#include "data/DateDialog.h"
#include "toolkit/Files.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// Design values: what the controls hold until an options file is read.
const QString kMargin = QStringLiteral("0");
const QString kAddressee = QStringLiteral("السيد/ مدير إدارة المرور والترخيص بالإنابة")
                           + QString(11, QLatin1Char(' ')) + QStringLiteral("المحترم");
const QString kSundayStart = QStringLiteral("1/1/2010");
const QString kUserName = QStringLiteral("sa");
const QString kCatalog = QStringLiteral("staffrec");
const QString kLogo = QStringLiteral("LogoLB");
const QString kDayWords[4] = {QStringLiteral("يوماً"), QStringLiteral("يوماً"),
                              QStringLiteral("أيام"), QStringLiteral("يوماً")};
const QString kNotInSentence = QStringLiteral(
    "تغيب المذكور أدناه  من مرتب قسم المرور عن عمله  بدون عذر أو إذن رسمي ");
const QString kOptionsNotSaved =
    QStringLiteral("تعذر حفظ الخيارات: ملف الخيارات ليس ملفاً عادياً أو لا يمكن الكتابة فيه");
// Line 8 when it holds no whole number: navy blue.
constexpr tk::ColorValue kFallbackColor = tk::clr::clNavy;

QString &optionsPathSetting()
{
    // A function-local static, made on first use and shared by setOptionsPath and optionsPath.
    static QString path;
    return path;
}

// Millimetres typed in an edit, in tenths of a millimetre.
int tenthsOfMillimetre(const QString &text)
{
    // The range check comes before the multiplication, so the product always fits an int. For
    // example, "12" gives 120, while text that is no whole number, or a number beyond INT_MAX/10,
    // gives 0.
    const std::optional<qint64> mm = tk::parseInteger(text);
    if (!mm || *mm > INT_MAX / 10 || *mm < INT_MIN / 10)
        return 0;
    return int(*mm) * 10;
}

// Fifteen short lines; anything larger is no options file of ours.
constexpr qint64 kOptionsFileLimit = 64 * 1024;
// The biggest logo picture file read.
constexpr qint64 kLogoFileLimit = 16 * 1024 * 1024;

// The lines of the file without their ends (CRLF or LF); false when the file
// is missing, cannot be read, is no regular file or is too large.
bool readLines(const QString &path, QStringList *lines)
{
    QByteArray bytes;
    // By the rule above, a file larger than the 64 KiB limit, or one that is not a regular file,
    // makes the read fail.
    if (!tk::readRegularFile(path, kOptionsFileLimit, &bytes))
        return false;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    *lines = text.split(QLatin1Char('\n'));
    // A file that ends in a line break splits into a last empty piece, which is dropped. For
    // example, "a\r\nb\r\n" splits into "a\r", "b\r" and "", which becomes "a" and "b" once the
    // CRs are chopped. An empty file gives no lines.
    if (lines->last().isEmpty())
        lines->removeLast();
    for (QString &line : *lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return true;
}

// One value per line: a line break inside a value would shift every later
// line, so it becomes a blank.
QByteArray fileLine(const QString &value)
{
    QString line = value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Every line ends in CRLF, and readLines accepts both CRLF and LF.
    return line.toUtf8() + "\r\n";
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

OptionsWindow::OptionsWindow(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("OptionsWindow"));
    setWindowTitle(QStringLiteral("خيارات"));
    buildWidgets();
    connectCommands();
    setDbPanelLook(false, true);
}

void OptionsWindow::buildWidgets()
{
    m_ed1 = makeEdit(this, "ed1", kMargin);
    m_ed2 = makeEdit(this, "ed2", kMargin);
    m_ToEd = makeEdit(this, "ToEd", kAddressee);
    m_DateEdit = makeEdit(this, "DateEdit", kSundayStart);
    // Bounded to INT_MIN/10 through INT_MAX/10, so tenthsOfMillimetre can multiply by ten without
    // overflow.
    tk::acceptWholeNumbersOnly(m_ed1, INT_MIN / 10, INT_MAX / 10);
    tk::acceptWholeNumbersOnly(m_ed2, INT_MIN / 10, INT_MAX / 10);
    tk::acceptDatesOnly(m_DateEdit);
    m_sundayStartBtn = new QToolButton(this);
    m_sundayStartBtn->setObjectName(QStringLiteral("SundayStartBtn"));
    m_sundayStartBtn->setText(QStringLiteral("..."));
    m_NotInED = makeEdit(this, "NotInED", kNotInSentence);

    auto *grid = new QGridLayout;
    int row = 0;
    // Caption in column 0, field in column 1 and an optional unit or button in column 2. row
    // counts up across calls and is shared with the full-width note below.
    auto addRow = [&](const QString &caption, QWidget *field, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };
    m_ToEd->setMinimumWidth(420);
    m_NotInED->setMinimumWidth(420);
    grid->setColumnStretch(1, 1);
    addRow(QStringLiteral("الهامش العلوي للطباعة"), m_ed1, new QLabel(QStringLiteral("مم"), this));
    addRow(QStringLiteral("الهامش الأيسر للطباعة"), m_ed2, new QLabel(QStringLiteral("مم"), this));
    // The letters move by the margins only as far as keeps them printable.
    auto *marginNote = new QLabel(QStringLiteral("تنقل الهوامش الخطابات على الورقة بحيث تبقى داخل المساحة التي تطبعها الطابعة،"
                                                 " فلا تُزاح أبعد من ذلك مهما كبرت القيمة."),
                                  this);
    marginNote->setObjectName(QStringLiteral("MarginNoteLB"));
    marginNote->setWordWrap(true);
    grid->addWidget(marginNote, row++, 0, 1, 3);
    addRow(QStringLiteral("الرسالة موجهة إلى"), m_ToEd);
    addRow(QStringLiteral("تاريخ بدء عمل البرنامج لحساب عدد أيام الأحد  كإجازة"), m_DateEdit,
           m_sundayStartBtn);
    addRow(QStringLiteral("التغيب 1- التلقائي"), m_NotInED);

    auto *daysBox = new QGroupBox(QStringLiteral("العبارة التي تظهر بعد عدد أيام الإجازة"), this);
    auto *daysGrid = new QGridLayout(daysBox);
    const char *dayNames[] = {"Days1", "Days2", "Days3", "Days4"};
    const QString dayCaptions[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3..10"),
                                   QStringLiteral("11.....")};
    // Pointers to the member fields, so that the loop can fill m_Days1 to m_Days4 in turn.
    QLineEdit **dayEdits[] = {&m_Days1, &m_Days2, &m_Days3, &m_Days4};
    for (int i = 0; i < 4; ++i) {
        *dayEdits[i] = makeEdit(daysBox, dayNames[i], kDayWords[i]);
        daysGrid->addWidget(new QLabel(dayCaptions[i], daysBox), 0, i);
        daysGrid->addWidget(*dayEdits[i], 1, i);
    }

    m_PreviewChk = new QCheckBox(QStringLiteral("إظهار عرض الطباعة"), this);
    m_PreviewChk->setObjectName(QStringLiteral("PreviewChk"));
    m_PreviewChk->setChecked(true);

    m_colourBtn = makeButton(this, "ColourBtn", QStringLiteral("تغيير لون صفحة البداية"));
    m_logoBtn = makeButton(this, "LogoBtn", QStringLiteral("تغيير شعار صفحة البداية"));
    // Holds the logo's path; never shown.
    m_LogoLB = new QLabel(kLogo, this);
    m_LogoLB->setObjectName(QStringLiteral("LogoLB"));
    m_LogoLB->hide();
    auto *startPage = new QHBoxLayout;
    startPage->addWidget(m_colourBtn);
    startPage->addWidget(m_logoBtn);
    startPage->addStretch();

    m_DBPanel = new QGroupBox(QStringLiteral("DB Options"), this);
    m_DBPanel->setObjectName(QStringLiteral("DBPanel"));
    m_unlockBtn = makeButton(m_DBPanel, "UnlockBtn", QStringLiteral("Change Options"));
    m_DBPanel1 = new QWidget(m_DBPanel);
    m_DBPanel1->setObjectName(QStringLiteral("DBPanel1"));
    m_ServerED = makeEdit(m_DBPanel1, "ServerED", QString());
    m_UNameED = makeEdit(m_DBPanel1, "UNameED", kUserName);
    m_PAssED = makeEdit(m_DBPanel1, "PAssED", QString());
    m_PAssED->setEchoMode(QLineEdit::Password);
    m_DBNameED = makeEdit(m_DBPanel1, "DBNameED", kCatalog);
    m_SaveBtn = makeButton(m_DBPanel1, "SaveBtn", QStringLiteral("Save Changes"));
    auto *dbGrid = new QGridLayout(m_DBPanel1);
    const QString dbCaptions[] = {QStringLiteral("Server/Server IP"), QStringLiteral("User Name"),
                                  QStringLiteral("Pass Word"), QStringLiteral("DB Name")};
    QLineEdit *dbEdits[] = {m_ServerED, m_UNameED, m_PAssED, m_DBNameED};
    for (int i = 0; i < 4; ++i) {
        dbGrid->addWidget(new QLabel(dbCaptions[i], m_DBPanel1), i, 0);
        dbGrid->addWidget(dbEdits[i], i, 1);
    }
    dbGrid->addWidget(m_SaveBtn, 4, 1, Qt::AlignLeft);
    auto *dbLayout = new QVBoxLayout(m_DBPanel);
    dbLayout->addWidget(m_unlockBtn, 0, Qt::AlignLeft);
    dbLayout->addWidget(m_DBPanel1);

    m_closeBtn = makeButton(this, "CloseBtn", QStringLiteral("إغلاق"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_closeBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(daysBox);
    layout->addWidget(m_PreviewChk);
    layout->addLayout(startPage);
    layout->addWidget(m_DBPanel);
    layout->addLayout(bottom);
}

void OptionsWindow::connectCommands()
{
    connect(m_unlockBtn, &QPushButton::clicked, this, &OptionsWindow::unlockConnection);
    connect(m_SaveBtn, &QPushButton::clicked, this, &OptionsWindow::SaveBtnClick);
    connect(m_closeBtn, &QPushButton::clicked, this, &OptionsWindow::closeWindow);
    connect(m_sundayStartBtn, &QToolButton::clicked, this, &OptionsWindow::chooseSundayStart);
    connect(m_colourBtn, &QPushButton::clicked, this, &OptionsWindow::chooseStartColour);
    connect(m_logoBtn, &QPushButton::clicked, this, &OptionsWindow::chooseLogo);
}

// ---- the options file ------------------------------------------------------

void OptionsWindow::setOptionsPath(const QString &path)
{
    optionsPathSetting() = path;
}

QString OptionsWindow::optionsPath()
{
    // A path set by setOptionsPath wins; otherwise options.txt is used in the application's
    // writable config folder.
    if (!optionsPathSetting().isEmpty())
        return optionsPathSetting();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QStringLiteral("/options.txt");
}

void OptionsWindow::LoadOptions()
{
    QStringList lines;
    // A missing or unreadable file leaves every control at its design value.
    if (!readLines(optionsPath(), &lines))
        return;
    // Lines past the end read as empty text, except the day words.
    auto line = [&lines](int number) { return lines.value(number - 1); };
    auto atEnd = [&lines](int number) { return number > lines.size(); };

    m_ed1->setText(line(1));
    m_ToEd->setText(line(2));
    m_DateEdit->setText(line(3));
    m_ServerED->setText(line(4));
    m_UNameED->setText(line(5));
    m_PAssED->setText(line(6));
    m_DBNameED->setText(line(7));
    applyColor(tk::colorFromString(line(8), kFallbackColor));
    m_LogoLB->setText(line(9));
    // Silent on failure: a logo that cannot be read sends a null image, so the start page drops
    // its old logo.
    applyLogo(false);
    m_ed2->setText(line(10));
    QLineEdit *days[] = {m_Days1, m_Days2, m_Days3, m_Days4};
    for (int i = 0; i < 4; ++i)
        days[i]->setText(atEnd(11 + i) ? kDayWords[i] : line(11 + i));
    m_PreviewChk->setChecked(line(15) != QLatin1String("0"));
}

bool OptionsWindow::SaveOptions()
{
    const bool written = writeOptionsFile();
    // Saving ends the session even when the file could not be written: the
    // database settings may have changed and are reconnected next.
    if (onLogOut)
        onLogOut();
    return written;
}

bool OptionsWindow::writeOptionsFile()
{
    const QString path = optionsPath();
    // The config folder may not exist yet on the first save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray data;
    for (const QLineEdit *edit : {m_ed1, m_ToEd, m_DateEdit, m_ServerED, m_UNameED, m_PAssED, m_DBNameED})
        data += fileLine(edit->text());
    // The colour the start page shows, not the colour dialog's own value.
    data += fileLine(tk::colorToString(m_startPageColor));
    data += fileLine(m_LogoLB->text());
    for (const QLineEdit *edit : {m_ed2, m_Days1, m_Days2, m_Days3, m_Days4})
        data += fileLine(edit->text());
    data += fileLine(m_PreviewChk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Line 6 is the database password: the file is its owner's only, and
    // only ever a regular file.
    QString error;
    const bool written = tk::writeRegularFile(path, data, &error);
    // The failure is logged and shown, and the caller still gets false.
    if (!written) {
        tk::failure::log(QStringLiteral("saving the options"), error);
        tk::msg::error(kOptionsNotSaved);
    }
    return written;
}

// ---- what other windows read -----------------------------------------------

int OptionsWindow::topMargin() const { return tenthsOfMillimetre(m_ed1->text()); }
int OptionsWindow::leftMargin() const { return tenthsOfMillimetre(m_ed2->text()); }
QString OptionsWindow::addressee() const { return m_ToEd->text(); }
// Invalid when the text is no date; sundayStartText gives the raw text instead.
QDate OptionsWindow::sundayStart() const { return TextToDate(m_DateEdit->text()); }
QString OptionsWindow::sundayStartText() const { return m_DateEdit->text(); }

namespace {

std::function<QDate()> &sundayCountSource()
{
    // Empty until setSundayCountStart is called.
    static std::function<QDate()> source;
    return source;
}

} // namespace

void setSundayCountStart(std::function<QDate()> source) { sundayCountSource() = std::move(source); }

// Without a source, the count starts on 1 January 2010, the same day as the date box's design
// value.
QDate SundayCountStart() { return sundayCountSource() ? sundayCountSource()() : QDate(2010, 1, 1); }
QString OptionsWindow::notInSentence() const { return m_NotInED->text(); }
bool OptionsWindow::preview() const { return m_PreviewChk->isChecked(); }
void OptionsWindow::setPreview(bool on) { m_PreviewChk->setChecked(on); }
QString OptionsWindow::server() const { return m_ServerED->text(); }
QString OptionsWindow::userName() const { return m_UNameED->text(); }
QString OptionsWindow::password() const { return m_PAssED->text(); }
QString OptionsWindow::catalog() const { return m_DBNameED->text(); }
tk::ColorValue OptionsWindow::startColor() const { return m_startPageColor; }
QString OptionsWindow::logoPath() const { return m_LogoLB->text(); }

QString OptionsWindow::DaysWord(const QString &count) const
{
    bool ok = false;
    // Spaces around the number are ignored, and text that is no number counts as one day.
    int n = count.trimmed().toInt(&ok);
    if (!ok)
        n = 1;
    // For example, "1" gives Days1, "2" gives Days2, "7" gives Days3, "10", "0" or "-3" give
    // Days4, and "abc" gives Days1.
    if (n == 1)
        return m_Days1->text();
    if (n == 2)
        return m_Days2->text();
    if (n >= 3 && n <= 9)
        return m_Days3->text();
    return m_Days4->text();
}

// ---- window commands -------------------------------------------------------

void OptionsWindow::setDbPanelLook(bool unlocked, bool enabled)
{
    // When locked, the unlock button shows; when unlocked, the save button shows. Only enabled
    // decides whether the fields take typing, and the panel colour follows unlocked.
    m_unlockBtn->setVisible(!unlocked);
    m_SaveBtn->setVisible(unlocked);
    m_DBPanel1->setEnabled(enabled);
    tk::setPanelColor(m_DBPanel1, unlocked ? QColor(Qt::white) : tk::toQColor(tk::clr::clBtnFace));
}

void OptionsWindow::unlockConnection()
{
    setDbPanelLook(true, true);
}

void OptionsWindow::SaveBtnClick()
{
    // The file is written and the session ended before the panel is locked and disabled. The
    // reconnect hook runs last, after the new settings have been written or reported as unsaved.
    SaveOptions();
    setDbPanelLook(false, false);
    if (onReconnect)
        onReconnect();
}

void OptionsWindow::closeWindow()
{
    close();
}

void OptionsWindow::chooseSundayStart()
{
    // On OK, the chosen day goes into the box in the short date form.
    chooseEditDate(m_DateEdit, QStringLiteral("تاريخ التعيين"));
}

void OptionsWindow::applyColor(tk::ColorValue color)
{
    // Stored before the hook runs, so writeOptionsFile saves the colour the start page was last
    // given.
    m_startPageColor = color;
    if (onColorChanged)
        onColorChanged(tk::toQColor(color));
}

void OptionsWindow::chooseStartColour()
{
    // The dialog opens on the start page's colour.
    QColorDialog dialog(tk::toQColor(m_startPageColor), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling leaves the colour as it was.
    if (tk::msg::exec(&dialog) == QDialog::Accepted)
        applyColor(tk::fromQColor(dialog.currentColor()));
}

QImage OptionsWindow::logo() const
{
    QByteArray bytes;
    // At most 16 MiB of a regular file is read; QImage::fromData then detects the format from the
    // bytes, not from the file name.
    if (!tk::readRegularFile(m_LogoLB->text(), kLogoFileLimit, &bytes))
        return QImage();
    return QImage::fromData(bytes);
}

bool OptionsWindow::applyLogo(bool reportFailure)
{
    const QString path = m_LogoLB->text();
    const QImage logo = this->logo();
    // A reported failure leaves the start page's current logo in place, while a silent one clears
    // it with a null image.
    if (logo.isNull()) {
        if (reportFailure)
            tk::msg::error(QStringLiteral("تعذر تحميل الصورة من الملف:") + QStringLiteral("\n\r") + tk::msg::leftToRight(path));
        else if (onLogoChanged)
            onLogoChanged(QImage());
        return false;
    }
    if (onLogoChanged)
        onLogoChanged(logo);
    return true;
}

void OptionsWindow::chooseLogo()
{
    tk::FileDialog dialog(this, QStringLiteral("شعار صفحة البداية"), tk::FileDialog::Mode::Open);
    dialog.addFilter(QStringLiteral("الصور"), {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                               QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                                               QStringLiteral("*.gif")});
    dialog.addFilter(QStringLiteral("كل الملفات"), {QStringLiteral("*")});
    // An empty selection counts as cancelled.
    const bool chosen = tk::msg::exec(&dialog) == QDialog::Accepted && !dialog.selectedFile().isEmpty();
    if (chosen) {
        // The path is stored with the platform's separators and kept even when it names no
        // picture, so the next options file saves it. A file that is no picture is reported to the
        // user.
        m_LogoLB->setText(QDir::toNativeSeparators(dialog.selectedFile()));
        applyLogo(true);
        return;
    }
    // Cancelled: the stored logo is shown again if it can be; a path that
    // never named a picture is no news to the user.
    const QImage logo = this->logo();
    if (!logo.isNull() && onLogoChanged)
        onLogoChanged(logo);
}
