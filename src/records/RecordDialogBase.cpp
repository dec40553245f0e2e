#include "records/RecordDialogBase.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

RecordDialogBase::RecordDialogBase(const Kind &kind, QWidget *parent, Qt::WindowFlags flags)
    : tk::Form(parent, flags)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    setEnterMovesFocus(true);
    resize(900, 680);
    setWindowState(Qt::WindowMaximized);

    m_root = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    m_storeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), kind.storeCaption, this);
    m_storeButton->setObjectName(QStringLiteral("StoreButton"));
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("تجاهل"),
                                this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(m_storeButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    m_root->addLayout(buttons);
    connect(m_storeButton, &QPushButton::clicked, this, [this] { store(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

RecordDialogBase::~RecordDialogBase() = default;

void RecordDialogBase::setFields(QWidget *fields)
{
    m_root->insertWidget(0, fields, 1);
}

void RecordDialogBase::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        FormClose();
        m_closing = false;
    }
    tk::Form::closeEvent(event);
}
