#include "records/RecordDialogBase.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TRecordDialogBase::TRecordDialogBase(const Kind &kind, QWidget *parent, Qt::WindowFlags flags)
    : tk::Form(parent, flags)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    setEnterMovesFocus(true);
    resize(900, 680);
    setWindowState(Qt::WindowMaximized);

    m_root = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    m_BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), kind.storeCaption, this);
    m_BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    m_BitBtn4 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("تجاهل"),
                                this);
    m_BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    buttons->addStretch();
    buttons->addWidget(m_BitBtn3);
    buttons->addWidget(m_BitBtn4);
    buttons->addStretch();
    m_root->addLayout(buttons);
    connect(m_BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(m_BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TRecordDialogBase::~TRecordDialogBase() = default;

void TRecordDialogBase::setFields(QWidget *fields)
{
    m_root->insertWidget(0, fields, 1);
}

void TRecordDialogBase::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        FormClose();
        m_closing = false;
    }
    tk::Form::closeEvent(event);
}
