#include "records/AbsenceReturnWindow.h"

#include "data/DataModule.h"
#include "records/AbsenceFields.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

namespace {

const QString kCaption = QStringLiteral("إضافة مباشرة تغيب");

ReturnWindowBase::Kind absenceReturn()
{
    ReturnWindowBase::Kind kind;
    kind.objectName = QStringLiteral("AbsenceReturnWindow");
    kind.caption = kCaption;
    kind.sideTitle = QStringLiteral("مباشرة تغيب");
    kind.employeeField = QStringLiteral("EmpID");
    kind.record = rules::RecordKind::Absence;
    return kind;
}

} // namespace

AbsenceReturnWindow::AbsenceReturnWindow(DataModule &data, QWidget *parent) : ReturnWindowBase(absenceReturn(), data, parent)
{
    m_absence = absences::newDataset(data, QStringLiteral("AbsenceReturn"), this);
    m_absence->onAfterPost([this](tk::Dataset &absence) {
        if (m_stored && !absence.isNull(QStringLiteral("NotInID")))
            m_stored(absence.asInt(QStringLiteral("NotInID")));
    });
    // The print is the button's alone: F4 stays the main window's command
    // that opens this window.
    if (QAction *print = Actions()->action(QStringLiteral("PrintAction")))
        print->setShortcut(QKeySequence());
    bindData();
}

tk::Dataset *AbsenceReturnWindow::records() const
{
    return m_absence;
}

void AbsenceReturnWindow::beforeOfficersReopen()
{
    absences::excludeFromApprovers(*m_absence);
}

void AbsenceReturnWindow::setPrintReturnNotice(NoticeHandler print)
{
    m_print = std::move(print);
}

void AbsenceReturnWindow::setStored(NoticeHandler stored)
{
    m_stored = std::move(stored);
}

void AbsenceReturnWindow::read(const QString &condition, const QVariantList &params)
{
    if (!m_absence->setWhere(condition, params) || (!m_absence->isOpen() && !m_absence->open()))
        tk::msg::error(m_absence->lastError());
}

void AbsenceReturnWindow::openAbsence(int notInId)
{
    // What was typed for another absence is stored first.
    if (isVisible() && !postPending()) {
        tk::msg::error(m_absence->lastError());
        return;
    }
    setFieldsEditable(true, kCaption);
    read(QStringLiteral("NotInID=?"), {notInId});
    if (m_absence->edit() && m_absence->isNull(QStringLiteral("BackOrderDate")))
        m_absence->setValue(QStringLiteral("BackOrderDate"), tk::today());
    showMaximizedFront();
}

void AbsenceReturnWindow::showFromMain(const QVariant &notInId)
{
    // The showing step puts the absence into edit; its return order date
    // is not defaulted from here.
    if (!(isVisible() && m_absence->isEditing())) {
        if (notInId.isNull()) {
            read(QString(), {});
            m_absence->first();
        } else {
            read(QStringLiteral("NotInID=?"), {notInId});
        }
    }
    showMaximizedFront();
}

void AbsenceReturnWindow::hideEvent(QHideEvent *event)
{
    // Whatever this window changed (the return toggle and delete included)
    // shows in the absence window.
    if (m_stored && m_absence->isOpen() && !m_absence->isEmpty() && !m_absence->isNull(QStringLiteral("NotInID")))
        m_stored(m_absence->asInt(QStringLiteral("NotInID")));
    ReturnWindowBase::hideEvent(event);
}

void AbsenceReturnWindow::PrintActionExecute()
{
    printReturnNotice();
}

void AbsenceReturnWindow::printReturnNotice()
{
    if (!m_absence->isOpen())
        return;
    // The notice is read from the stored absence.
    if (!postPending()) {
        tk::msg::error(m_absence->lastError());
        return;
    }
    if (m_print && !m_absence->isNull(QStringLiteral("NotInID")))
        m_print(m_absence->asInt(QStringLiteral("NotInID")));
}
