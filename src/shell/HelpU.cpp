#include "shell/HelpU.h"

#include "toolkit/WindowParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

THelpForm *HelpForm = nullptr;

namespace {

const QString kTitle = QStringLiteral("تنصيب البرنامج على sql server 2005");

const char *const kSteps[] = {
    "تنصيب البرنامج على sql server 2005",
    "- نصب sql server 2005",
    "- نصب البرنامج",
    "- شغل SQL Management Tools",
    "- اضغط connect",
    "- اضغط اليمين على Databases",
    "- اختر New Databse",
    "- اكتب في الاسم staffrec",
    "- OK",
    "-اضغط اليمين على Databases",
    "- اختر Restore Databse",
    "- من القائمة المنسدلة اختر staffrec",
    "-اضغط From Device",
    "-اصغط Add",
    "- اختر الملف ذو الامتداد bak مثلاً D0.bak الذي تجده ",
    "في المجلد الذي نزل به البرنامج",
    "   قد يكون c:\\Program Files\\Orvelle ",
    "Computers\\Dravo",
    "- Ok-Ok",
    "- ضع اشارة صح بجانب السطر الذي يظهر في الأسفل",
    "- اضغط options لأعلى يسار الشاشة",
    "- ضع اشارة صح على Overwrite",
    "- Ok",
    "- شغل البرنامج- واعمل صيانة قاعدة البيانات من قائمة ",
    "إضافات",
    "",
    "-",
};

} // namespace

THelpForm::THelpForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("مساعدة"));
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
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_Label1);
    layout->addWidget(m_Memo1, 1);
    layout->addWidget(strip);
}

void THelpForm::SpeedButton3Click() { close(); }
