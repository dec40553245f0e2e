/*
 * Builds the shared record-dialog frame and guards its closing. The constructor lays out a centred
 * row with the store and cancel buttons, and derived dialogs add their fields above it; both
 * buttons call the derived dialog's store and cancel. A derived dialog names its row with setEntry
 * and takes a snapshot with entryOpened. closeEvent compares the row against that snapshot to
 * decide whether to ask, then runs FormClose once.
 */
#include "records/RecordDialogBase.h"

#include "records/RecordParts.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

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
    // Index 0 puts the fields above the button row, and stretch 1 gives them the spare height.
    m_root->insertWidget(0, fields, 1);
}

void RecordDialogBase::setEntry(tk::Dataset *entry)
{
    m_entry = entry;
}

QVariantList RecordDialogBase::entryValues() const
{
    QVariantList values;
    // A row that is unset or closed gives an empty list.
    if (m_entry && m_entry->isOpen())
        for (const QString &field : m_entry->fieldNames())
            values << m_entry->value(field);
    return values;
}

void RecordDialogBase::entryOpened() { m_opened = entryValues(); }

void RecordDialogBase::closeDiscarding()
{
    // The flag makes closeEvent skip the question for this one close and is cleared once close
    // returns.
    m_discarding = true;
    close();
    m_discarding = false;
}

bool RecordDialogBase::changedSinceOpened() const
{
    if (!m_entry || !m_entry->isEditing())
        return false;
    // This catches text typed into an edit or memo bound to this row but not yet written to it,
    // which comparing values alone would miss.
    const auto typed = [this](const auto *control) {
        return control->dataset() == m_entry && control->link()->isModified();
    };
    for (const tk::DbEdit *edit : findChildren<tk::DbEdit *>())
        if (typed(edit))
            return true;
    for (const tk::DbMemo *memo : findChildren<tk::DbMemo *>())
        if (typed(memo))
            return true;
    // Otherwise the values are compared field by field. A row never snapshotted is compared
    // against an empty list, so it counts as changed whenever it is open and editing.
    return entryValues() != m_opened;
}

void RecordDialogBase::closeEvent(QCloseEvent *event)
{
    // Closing drops what was not stored: the operator says whether to.
    if (!m_closing && !m_discarding && isVisible() && changedSinceOpened()
        && !tk::msg::confirm(recordparts::closeWithoutStoringQuestion(QStringLiteral("البيانات المدخلة")))) {
        // Answering no keeps the dialog open with the row still in edit, and FormClose does not
        // run.
        event->ignore();
        return;
    }
    if (!m_closing) {
        // m_closing limits FormClose to one run when FormClose itself closes or shows windows that
        // lead back here, and it also skips the question on those nested closes.
        m_closing = true;
        FormClose();
        m_closing = false;
    }
    tk::Form::closeEvent(event);
}
