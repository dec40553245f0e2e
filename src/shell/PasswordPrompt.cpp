/*
 * Asks for a password in a small fixed-size modal window and hands back what was typed.
 * PasswordPrompt holds the settings; each Execute builds a fresh PasswordPromptForm, translates
 * it, applies caption, allowed-empty state, initial text and font, then scales it, centres it,
 * beeps and runs it modally, keeping the typed text only on OK. FixedSizeDialog places controls in
 * 96-dpi pixels and multiplies every direct child's geometry by the screen's dpi over 96. The
 * order in Execute matters: the font must be set before fitLabelToFont measures it, and both must
 * come before scaleToScreen and centreOnScreen, which work on the final geometry.
 */
#include "shell/PasswordPrompt.h"

#include "shell/LabelControls.h"
#include "toolkit/Messages.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <array>
#include <memory>

namespace {

struct PromptTexts {
    const char *caption;
    const char *label;
};

// Indexed by TDialogLanguage.
constexpr std::array<PromptTexts, 16> kPromptTexts{{
    {"Password", "&Enter password:"},
    {"Пароль", "&Введите пароль:"},
    {"Пароль", "&Введіть пароль:"},
    {"Mot de passe", "&Entrez le mot de passe :"},
    {"Senha", "&Digite a senha:"},
    {"Contraseña", "&Escriba la contraseña:"},
    {"Kennwort", "&Kennwort eingeben:"},
    {"Adgangskode", "&Indtast adgangskode:"},
    {"Password", "&Immettere la password:"},
    {"Lösenord", "&Ange lösenord:"},
    {"Wachtwoord", "&Voer het wachtwoord in:"},
    {"Hasło", "&Wprowadź hasło:"},
    {"Jelszó", "Adja meg a &jelszót:"},
    {"Parola", "&Parolayı girin:"},
    {"Heslo", "&Zadajte heslo:"},
    {"암호", "암호 입력(&E):"},
}};

// The key picture beside the password box.
QPixmap keyPicture(int size)
{
    // Drawn in a 42 by 42 design space; the scale at 53 maps it onto any size, so keyPicture(42)
    // draws at factor 1 and keyPicture(84) at factor 2.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 42.0, size / 42.0);
    const QColor gold(214, 170, 40), outline(120, 86, 10);
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(gold);

    QPainterPath key;
    key.addEllipse(QPointF(12, 14), 9, 9);
    key.addRect(QRectF(18, 11.5, 19, 5));   // shaft
    key.addRect(QRectF(28, 16, 3.5, 6));    // bits
    key.addRect(QRectF(33.5, 16, 3.5, 8));
    // simplified() merges the ring and the three rectangles into one outline, so the pen traces
    // only the key's outer edge and not the seams where the shapes overlap.
    painter.drawPath(key.simplified());
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(9.5, 11.5), 3, 3);
    return pixmap;
}

} // namespace

// ---------------------------------------------------------------------------

CommonDialog::CommonDialog(QObject *owner) : QObject(owner) {}

// Every sound type except stNoSound gives the same beep.
void CommonDialog::playSound() const
{
    // The desktop offers one alert sound for every kind.
    if (m_soundType != stNoSound)
        QApplication::beep();
}

PasswordPrompt::PasswordPrompt(QObject *owner) : CommonDialog(owner), m_font(QApplication::font()) {}

bool PasswordPrompt::Execute()
{
    // A non-widget owner, or none, leaves the window without a parent and centred on the primary
    // screen.
    auto *ownerWidget = qobject_cast<QWidget *>(parent());
    // The unique_ptr deletes the form when Execute returns, so a new form is built on every call.
    const auto form = std::make_unique<PasswordPromptForm>(ownerWidget ? ownerWidget->window() : nullptr);

    // English needs no change: the form's constructor already sets the English caption and label,
    // and the buttons start in their default kinds.
    if (Language() != dlEnglish) {
        // The table holds one entry per TDialogLanguage value, 16 in all, in the enum's order, so
        // the enum value is the index.
        const PromptTexts &texts = kPromptTexts[size_t(Language())];
        form->setWindowTitle(QString::fromUtf8(texts.caption));
        form->PasswordLabel()->setText(QString::fromUtf8(texts.label));
        // Button and dialog languages share their order.
        const auto language = DialogButton::Language(Language());
        form->CancelButton()->setKind(DialogButton::localised(DialogButton::pbkCancel, language));
        form->HelpButton()->setKind(DialogButton::localised(DialogButton::pbkHelp, language));
    }
    // Applied after the translation, so a caption that is not empty overrides the language's own.
    if (!m_caption.isEmpty())
        form->setWindowTitle(m_caption);

    form->setAllowEmptyPassword(m_allowEmpty);
    // Setting the text at 104 re-runs EditChange through textChanged only when the text changes,
    // so this call sets OK's state when no initial password is given.
    form->EditChange();
    if (!m_password.isEmpty())
        form->PasswordEdit()->setText(m_password);

    ::setHelpContext(form.get(), HelpContext());
    // Without help, OK and Cancel move into the slots of Cancel and Help, x 96 and 179, so the
    // buttons stay against the right edge.
    if (HelpContext() == 0) {
        form->HelpButton()->hide();
        form->OKButton()->move(96, form->OKButton()->y());
        form->CancelButton()->move(179, form->CancelButton()->y());
    }

    // fitLabelToFont reads the label's metrics from this font, so it must be set first.
    form->setFont(m_parentFont && ownerWidget ? ownerWidget->font() : m_font);
    form->fitLabelToFont();
    // Centring comes after scaling because it uses the final size of the window.
    form->scaleToScreen();
    form->centreOnScreen();
    playSound();

    form->PasswordEdit()->setFocus();
    const bool ok = tk::msg::exec(form.get()) == DialogButton::mrOk;
    // A cancelled or closed window leaves Password() empty rather than keeping the text passed in.
    m_password = ok ? form->PasswordEdit()->text() : QString();
    return ok;
}

// ---------------------------------------------------------------------------

FixedSizeDialog::FixedSizeDialog(QWidget *parent, QSize clientSize)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    // Laid out in absolute pixels from the left, whatever the owner's direction.
    setLayoutDirection(Qt::LeftToRight);
    // Sizes are design pixels at 96 dpi; scaleToScreen resizes them later.
    setFixedSize(clientSize);
}

void FixedSizeDialog::scaleToScreen()
{
    // Before the window is shown it may have no screen, so the primary screen stands in.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // At 144 dpi the factor is 1.5: the OK button at (13, 86, 78, 23) becomes (20, 129, 117, 35),
    // each value rounded by qRound.
    const qreal factor = screen->logicalDotsPerInchX() / 96.0;
    if (qFuzzyCompare(factor, 1.0))
        return;
    const auto scaled = [factor](const QRect &r) {
        return QRect(qRound(r.x() * factor), qRound(r.y() * factor), qRound(r.width() * factor),
                     qRound(r.height() * factor));
    };
    // Only direct children are moved, because every control of these forms sits directly on the
    // dialog; each is scaled exactly once.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(scaled(child->geometry()));
    // With factor 1.5 the 269 by 117 password window becomes 404 by 176.
    setFixedSize(qRound(width() * factor), qRound(height() * factor));
}

void FixedSizeDialog::centreOnScreen()
{
    // rect() is in the window's own coordinates, so its centre is half the size, and subtracting
    // it puts the window's centre on the centre of the screen's free area.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

// ---------------------------------------------------------------------------

PasswordPromptForm::PasswordPromptForm(QWidget *parent) : FixedSizeDialog(parent, QSize(269, 117))
{
    // The English defaults of the caption and label remain when the prompt's language is
    // dlEnglish.
    setWindowTitle(QStringLiteral("Password"));

    auto *bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(12, 8, 244, 68);

    auto *key = new QLabel(this);
    key->setObjectName(QStringLiteral("KeyImage"));
    key->setGeometry(28, 24, 42, 42);
    key->setPixmap(keyPicture(42));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("PasswordEdit"));
    m_edit->setGeometry(77, 39, 162, 21);
    m_edit->setEchoMode(QLineEdit::Password);   // "*" for each character (the program's style)

    m_label = new ShadowLabel(QStringLiteral("&Enter password:"), this);
    m_label->setObjectName(QStringLiteral("PasswordLabel"));
    m_label->setAutoSize(false);
    m_label->setWordWrap(true);
    m_label->setGeometry(77, 22, 162, 15);
    m_label->setFocusControl(m_edit);

    m_ok = new DialogButton(DialogButton::pbkOk, this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setGeometry(13, 86, 78, 23);
    // OK starts disabled; EditChange enables it once the box has text or an empty password is
    // allowed.
    m_ok->setEnabled(false);

    m_cancel = new DialogButton(DialogButton::pbkCancel, this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(96, 86, 78, 23);

    m_help = new DialogButton(DialogButton::pbkHelp, this);
    m_help->setObjectName(QStringLiteral("HelpButton"));
    m_help->setGeometry(179, 86, 78, 23);

    // Tab moves from the password box to OK, Cancel and then Help.
    setTabOrder(m_edit, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_help);

    connect(m_edit, &QLineEdit::textChanged, this, &PasswordPromptForm::EditChange);
}

void PasswordPromptForm::fitLabelToFont()
{
    // The label's design height holds an 8-point line; a larger font grows
    // it upwards, so that it still ends just above the password box.
    const QRect design(77, 22, 162, 15);
    const int height = qMax(design.height(), m_label->fontMetrics().height() + 2);
    m_label->setGeometry(design.x(), design.bottom() + 1 - height, design.width(), height);
}

void PasswordPromptForm::EditChange()
{
    // Re-evaluated on every text change and once from Execute, so OK's state always matches the
    // current text.
    m_ok->setEnabled(m_allowEmpty || !m_edit->text().isEmpty());
}
