/*
 * Builds the help window in code: a bold centred title, a read-only text area filled from a fixed
 * list of lines, and a bottom strip whose back button closes the window. The constructor sets the
 * direction and starting size, and buildWidgets creates the widgets and stacks them in one
 * vertical layout, where the text area takes the spare height.
 */
#include "shell/HelpU.h"

#include "toolkit/WindowParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

// The single help form. It starts null, and nothing in this file creates or assigns it.
THelpForm *HelpForm = nullptr;

namespace {

// The program keeps its catalog itself (an embedded file) and can share
// one on a PostgreSQL server; no other database server is installed.
const QString kTitle = QStringLiteral("تنصيب البرنامج وقاعدة البيانات");

// The steps, one entry per displayed line, are held as UTF-8 and converted with fromUtf8. Empty
// entries become blank lines between the sections.
const char *const kSteps[] = {
    "تنصيب البرنامج",
    "- نصب البرنامج وشغله",
    "- قاعدة البيانات مدمجة في البرنامج ولا يلزم تنصيب خادم قاعدة بيانات:",
    "  ينشئها البرنامج عند أول تشغيل في مجلد بيانات المستخدم باسم staffrec.db",
    "- عند أول تشغيل يدخل البرنامج كمدير نظام لأنه لا يوجد مدير نظام حتى الآن،",
    "  أضف موظفاً ثم أضفه كمدير نظام من قائمة الموظفون - مستخدمو النظام",
    "",
    "قاعدة بيانات مشتركة لعدة أجهزة (اختياري)",
    "- يلزم خادم PostgreSQL على جهاز في الشبكة، عليه قاعدة بيانات ومستخدم لها",
    "- من قائمة ملف اختر خيارات ثم اضغط Change Options",
    "- اكتب اسم الخادم أو عنوانه في Server/Server IP، ويمكن إضافة رقم المنفذ بعد نقطتين",
    "- اكتب اسم المستخدم في User Name وكلمة المرور في Pass Word",
    "- اكتب اسم قاعدة البيانات في DB Name، مثلاً staffrec",
    "- اضغط Save Changes: يتصل البرنامج بالخادم وينشئ الجداول إن لم تكن موجودة",
    "- كرر ذلك على كل جهاز يعمل على قاعدة البيانات نفسها",
    "- للعودة إلى قاعدة البيانات المدمجة امسح Server/Server IP واضغط Save Changes",
    "",
    "النسخ الاحتياطي والصيانة",
    "- من قائمة ملف: نسخ احتياطي، واسترجاع النسخة الاحتياطية لمدير النظام",
    "- بعد تحديث البرنامج اعمل صيانة قاعدة البيانات من قائمة إضافات",
};

} // namespace

THelpForm::THelpForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("مساعدة"));
    // This is set before buildWidgets so the widgets created there inherit right-to-left layout.
    // That also puts the back button at the strip's right end, with the stretch after it.
    setLayoutDirection(Qt::RightToLeft);
    buildWidgets();
    resize(764, 500);
}

void THelpForm::buildWidgets()
{
    m_Label1 = new QLabel(kTitle, this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_Label1->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(18);
    m_Label1->setFont(titleFont);

    m_Memo1 = new QPlainTextEdit(this);
    m_Memo1->setObjectName(QStringLiteral("Memo1"));
    m_Memo1->setReadOnly(true);
    m_Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no wrapping, each step stays on one line and long lines scroll sideways; the vertical
    // scroll bar always shows.
    m_Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    tk::setRightToLeftText(m_Memo1);
    QStringList lines;
    for (const char *line : kSteps)
        lines << QString::fromUtf8(line);
    m_Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 4, 8, 4);
    m_SpeedButton3 = new QToolButton(strip);
    m_SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    m_SpeedButton3->setText(QStringLiteral("    عودة"));
    m_SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_SpeedButton3->setAutoRaise(true);
    m_SpeedButton3->setMinimumWidth(110);
    connect(m_SpeedButton3, &QToolButton::clicked, this, &THelpForm::SpeedButton3Click);
    stripLayout->addWidget(m_SpeedButton3);
    stripLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    // There is no bottom margin, so the button strip sits on the window's lower edge.
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_Label1);
    // Stretch factor 1 gives the text area all the height that the title and the strip leave.
    layout->addWidget(m_Memo1, 1);
    layout->addWidget(strip);
}

// Connected to the back button's clicked signal.
void THelpForm::SpeedButton3Click() { close(); }
