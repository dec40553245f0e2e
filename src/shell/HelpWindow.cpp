/*
 * Builds the help window: a bold centred title over a read-only, non-wrapping text area of fixed
 * lines, and a strip whose back button closes the window. The constructor sets the object name,
 * the title, right-to-left direction and a starting size around buildWidgets, and buildWidgets
 * lays everything out vertically.
 */
#include "shell/HelpWindow.h"

#include "toolkit/WindowParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>


namespace {

// The program keeps its catalog itself (an embedded file) and can share
// one on a PostgreSQL server; no other database server is installed.
const QString kTitle = QStringLiteral("تنصيب البرنامج وقاعدة البيانات");

// Each entry becomes one line of the text area, converted from UTF-8. The empty entries separate
// the three sections with blank lines.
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

HelpWindow::HelpWindow(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("مساعدة"));
    // This comes before buildWidgets so every widget created there inherits right-to-left layout.
    // In the strip, that places the back button at the right with the stretch to its left.
    setLayoutDirection(Qt::RightToLeft);
    buildWidgets();
    resize(764, 500);
}

void HelpWindow::buildWidgets()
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
    // Each step stays on one line instead of wrapping; wider lines scroll horizontally.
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
    m_backBtn = new QToolButton(strip);
    m_backBtn->setObjectName(QStringLiteral("BackBtn"));
    m_backBtn->setText(QStringLiteral("    عودة"));
    m_backBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_backBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_backBtn->setAutoRaise(true);
    m_backBtn->setMinimumWidth(110);
    // The back button closes the window through closeWindow.
    connect(m_backBtn, &QToolButton::clicked, this, &HelpWindow::closeWindow);
    stripLayout->addWidget(m_backBtn);
    stripLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    // There is no bottom margin, so the strip touches the window's bottom edge.
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_Label1);
    // Only the text area has a stretch factor, so it grows with the window while the title and the
    // strip keep their heights.
    layout->addWidget(m_Memo1, 1);
    layout->addWidget(strip);
}

// Slot for the back button.
void HelpWindow::closeWindow() { close(); }
