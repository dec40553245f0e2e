/*
 * Runs the absence query window: a paged dataset of absences feeds a display-only record panel, a
 * navigator and a grid whose name columns come from cached lookup maps. The search box rewrites
 * the dataset's condition. The edit, approval, delete and return commands act only when the list
 * stands on a stored row (hasAbsence), and the program's other windows are reached through the
 * callbacks in m_links. m_namesRead is the shared cache flag: signals from the list, the employees
 * and the titles clear it, and the next name lookup from the grid reads the names again.
 */
#include "records/AbsenceWindow.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "records/AbsenceFields.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QToolButton>

namespace {

const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد أنلك تريد حذف التغيب");

RecordWindowBase::Kind absenceWindowKind()
{
    RecordWindowBase::Kind kind;
    kind.objectName = QStringLiteral("AbsenceWindow");
    kind.caption = QStringLiteral("استعلام تغيب");
    kind.title = QStringLiteral("التغيب");
    kind.gridName = QStringLiteral("AbsenceGrid");
    kind.searchText = QStringLiteral("0");
    kind.actionsName = QStringLiteral("AbsenceActions");
    return kind;
}

} // namespace

AbsenceWindow::AbsenceWindow(DataModule &data, QWidget *parent)
    : RecordWindowBase(absenceWindowKind(), data, parent)
{
    // The list is made first because the panel, the navigator and the grid all bind to it further
    // down.
    m_list = absences::newDataset(data, QStringLiteral("Absences"), this);
    m_list->setPageSize(kListPageSize);
    // This window has no menus, and a click in its search box only places the cursor.
    MainMenu1()->hide();
    Edit1()->setSelectOnClick(false);
    DBNavigator1()->setObjectName(QStringLiteral("Navigator"));
    buildCommands();
    m_panel = new AbsenceFields(AbsenceFields::Record, data, this);
    m_panel->setObjectName(QStringLiteral("RecordPanel"));
    setRecordView(m_panel);
    buildGridColumns();
    connect(Edit1(), &QLineEdit::textChanged, this, &AbsenceWindow::search);

    m_panel->bind(m_list);
    DBNavigator1()->setDataset(m_list);
    GridView()->setDataset(m_list);
    // Names are read again once something they come from has changed.
    for (tk::Dataset *source : {m_list, &data.EmpTB(), &data.MPosTB()}) {
        const auto stale = [this] { m_namesRead = false; };
        connect(source, &tk::Dataset::opened, this, stale);
        connect(source, &tk::Dataset::rowsReset, this, stale);
        connect(source, &tk::Dataset::rowChanged, this, stale);
    }
    // Only the absence list appends pages, and each new page can name employees the cache does not
    // hold yet.
    connect(m_list, &tk::Dataset::rowsAppended, this, [this] { m_namesRead = false; });
    // The day-count hook hands its weekday names and still-absent flag straight to the panel.
    rules::installAbsenceDays(*m_list, [this](const rules::AbsenceDayNames &names) {
        m_panel->showStillAbsent(names.stillAbsent);
        m_panel->setDayNames(names.from, names.to);
    });
    // The weekday names and the last day follow the operator through the
    // list; the stored count is brought up to date only on showing.
    connect(m_list, &tk::Dataset::currentChanged, this, [this] {
        // While the window is hidden, moving through the list does nothing; FormShow catches up on
        // the next showing.
        if (!isVisible())
            return;
        absences::excludeFromApprovers(*m_list);
        m_panel->showCurrentDays();
    });
}

AbsenceWindow::~AbsenceWindow() = default;

void AbsenceWindow::setLinks(Links links)
{
    m_links = std::move(links);
}

// F7, F5 and F6 are actions with shortcuts. The print, delete and return buttons have no action of
// their own, and the print button runs m_printAction through the action list, so it takes the same
// path as F6.
void AbsenceWindow::buildCommands()
{
    QAction *edit = addAction("EditAction", QStringLiteral("تعديل    F7"), Qt::Key_F7, [this] { editAbsence(); });
    QAction *approval = addAction("ApprovalAction", QStringLiteral("اعتماد / فك F5"), Qt::Key_F5,
                                  [this] { toggleApproval(); });
    m_printAction = addAction("PrintRequestAction", QStringLiteral("طباعة طلب F6"), Qt::Key_F6,
                              [this] { printRequest(); });
    // Escape closes through closeEvent, which drops a pending edit.
    addAction("CloseAction", QString(), Qt::Key_Escape, [this] { close(); });

    addSideButton("EditBtn", edit, QStringLiteral("تعديل    F7"));
    addSideButton("AppBtn", approval, QStringLiteral("اعتماد / فك F5"));
    QPushButton *print = addSideButton("PrintRequestBtn", nullptr, QStringLiteral("طباعة طلب F6"));
    QPushButton *remove = addSideButton("DeleteBtn", nullptr, QStringLiteral("حذف"));
    QPushButton *back = addSideButton("ReturnBtn", nullptr, QStringLiteral("المباشرة"));
    connect(print, &QPushButton::clicked, this, [this] { Actions()->execute(m_printAction); });
    connect(remove, &QPushButton::clicked, this, &AbsenceWindow::deleteAbsence);
    connect(back, &QPushButton::clicked, this, &AbsenceWindow::openReturn);
}

// Every column of the absence, with the employee's, the approver's and the
// title's names beside their numbers, as the leave list shows them.
void AbsenceWindow::buildGridColumns()
{
    // A plain column shows a field as it is. A named column shows the text its lookup returns for
    // the value of its key field.
    auto field = [](const char *name) { return tk::GridColumn{QString::fromLatin1(name)}; };
    auto named = [](const char *name, const char *title, const char *key,
                    std::function<QString(const QVariant &)> lookup) {
        return tk::GridColumn{QString::fromLatin1(name), QString::fromUtf8(title), 0, QString::fromLatin1(key),
                              std::move(lookup)};
    };
    // One lookup serves both the employee and the approver columns, because both numbers are
    // employee IDs.
    const auto employee = [this](const QVariant &id) { return employeeName(id); };
    GridView()->setGridColumns({
        field("NotInID"), field("NotInOrderDate"), field("EmpID"),
        named("EmpName", "الاسم", "EmpID", employee),
        field("FromDate"), field("ToDate"), field("Days"), field("ApprovalEmpID"),
        named("ApprovalName", "اسم المعتمد", "ApprovalEmpID", employee),
        field("ApprovalDate"), field("IsApproval"),
        tk::GridColumn{QStringLiteral("MPosID"), QStringLiteral("م المنصب")},
        named("MPosName", "منصب المعتمد", "MPosID", [this](const QVariant &id) { return titleName(id); }),
        field("Why"), field("Note"), field("IsBack"), field("BackOrderDate"), field("BackDate"),
        field("BackApprovalEmpID"), field("BackApprovDate"), field("BackNote"), field("MPosIDBack")});
    GridView()->setFitColumns(true);
}

// Reads the names on the first call after the cache was cleared. A null or unknown ID gives an
// empty string.
QString AbsenceWindow::employeeName(const QVariant &id)
{
    if (!m_namesRead)
        readNames();
    return id.isNull() ? QString() : m_employeeNames.value(id.toLongLong());
}

QString AbsenceWindow::titleName(const QVariant &id)
{
    if (!m_namesRead)
        readNames();
    return id.isNull() ? QString() : m_titleNames.value(id.toLongLong());
}

// The flag is set before reading, so a failed or empty read is not repeated until a source signals
// again. Both maps are cleared first, so a closed or empty list leaves them empty.
void AbsenceWindow::readNames()
{
    m_namesRead = true;
    m_employeeNames.clear();
    m_titleNames.clear();
    if (!m_list->isOpen() || m_list->isEmpty())
        return;
    // Only the employees and approvers of the rows read so far, a bounded
    // number at a time.
    QSet<qint64> named;
    // Collects the distinct employee and approver numbers over the rows loaded so far. The set
    // makes an ID shared by many rows bind only once.
    for (int row = 0; row < m_list->recordCount(); ++row)
        for (const QString &field : {QStringLiteral("EmpID"), QStringLiteral("ApprovalEmpID")}) {
            const QVariant id = m_list->value(row, field);
            if (!id.isNull())
                named.insert(id.toLongLong());
        }
    const QList<qint64> ids(named.begin(), named.end());
    constexpr int kIdsPerRead = 500;
    QSqlQuery q(m_data.database());
    // Reads in chunks of at most 500 placeholders. For example, 1,234 IDs make three queries, with
    // 500, 500 and 234 "?" marks. A chunk whose query fails leaves its names empty.
    for (int at = 0; at < ids.size(); at += kIdsPerRead) {
        const QList<qint64> part = ids.mid(at, kIdsPerRead);
        q.prepare(QStringLiteral("select ID, EName from employee where ID in (%1)")
                      .arg(QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (qint64 id : part)
            q.addBindValue(id);
        if (q.exec())
            while (q.next())
                m_employeeNames.insert(q.value(0).toLongLong(), q.value(1).toString());
    }
    // The titles are read whole from mpos, without limiting them to the loaded rows.
    if (q.exec(QStringLiteral("select MPID, ManagerPos from mpos")))
        while (q.next())
            m_titleNames.insert(q.value(0).toLongLong(), q.value(1).toString());
}

// A row being inserted does not count as an absence, so no command acts on it.
bool AbsenceWindow::hasAbsence() const
{
    return m_list->isOpen() && !m_list->isEmpty() && m_list->state() != tk::Dataset::State::Insert;
}

// Callers check hasAbsence before using the current ID.
int AbsenceWindow::currentId() const
{
    return m_list->asInt(QStringLiteral("NotInID"));
}

QVariant AbsenceWindow::currentAbsence() const
{
    return hasAbsence() ? m_list->value(QStringLiteral("NotInID")) : QVariant();
}

// A pending edit here is cancelled before the refresh. The current search condition stays, so an
// absence it excludes is not located.
void AbsenceWindow::showStored(int notInId)
{
    if (!m_list->isOpen())
        return;
    if (m_list->isEditing())
        m_list->cancel();
    m_list->refresh();
    m_list->locate(QStringLiteral("NotInID"), notInId);
}

// The signal blocker stops the cleared box from running search. The condition is then dropped
// directly, and an error stops before locate.
void AbsenceWindow::showEveryAbsenceOn(int notInId)
{
    if (!m_list->isOpen())
        return;
    if (m_list->isEditing())
        m_list->cancel();
    {
        const QSignalBlocker quiet(Edit1());
        Edit1()->clear();
    }
    if (!m_list->setWhere(QString())) {
        tk::msg::error(m_list->lastError());
        return;
    }
    m_list->locate(QStringLiteral("NotInID"), notInId);
}

// ---- showing, closing, search -----------------------------------------------------

void AbsenceWindow::FormShow()
{
    absences::reloadLists(*m_list);
    // When openUnsearchedList does not report opening the list, an open list that is not being
    // edited is read again. An edit in progress is left as it is.
    if (!openUnsearchedList(*m_list) && m_list->isOpen() && !m_list->isEditing())
        m_list->refresh();
    m_panel->showCurrentDays();
    // updateAbsenceDays returns names only sometimes. When it does, they replace what
    // showCurrentDays just put on the panel.
    if (const auto names = rules::updateAbsenceDays(*m_list, tk::today())) {
        m_panel->showStillAbsent(names->stillAbsent);
        m_panel->setDayNames(names->from, names->to);
    }
}

void AbsenceWindow::closeEvent(QCloseEvent *event)
{
    // Every close passes through FormClose before the base class handles the event.
    FormClose();
    RecordWindowBase::closeEvent(event);
}

void AbsenceWindow::FormClose()
{
    // The window opens from the main window or comes back after its
    // absence dialog: closing it shows no other window.
    if (m_list->isEditing())
        m_list->cancel();
}

void AbsenceWindow::search()
{
    // An edit in progress blocks the search, so the row being edited is not read away.
    if (m_list->isEditing())
        return;
    const QString text = Edit1()->text();
    // The engine finds them: every absence, or one employee's by his
    // number (any other text names nobody).
    if (text == QLatin1String("*"))
        m_list->setWhere(QString());
    else
        m_list->setWhere(QStringLiteral("EmpID=?"), {tk::searchNumber(text)});
    if (!m_list->isOpen() && !m_list->open())
        tk::msg::error(m_list->lastError());
    // Each search ends on the last row.
    m_list->last();
}

// ---- commands ---------------------------------------------------------------------

void AbsenceWindow::editAbsence()
{
    if (!hasAbsence())
        return;
    if (m_links.editAbsence)
        m_links.editAbsence(currentId());
}

void AbsenceWindow::toggleApproval()
{
    if (!hasAbsence())
        return;
    // An absence held by the absence dialog can be neither approved nor released here.
    if (m_links.beingEdited && m_links.beingEdited(currentId())) {
        tk::msg::info(rules::enteringNoApprovalText(rules::RecordKind::Absence));
        return;
    }
    // Releasing clears the flag and the approval date in one post.
    if (m_list->asBool(QStringLiteral("IsApproval"))) {
        if (m_list->edit()) {
            m_list->setValue(QStringLiteral("IsApproval"), 0);
            m_list->clearValue(QStringLiteral("ApprovalDate"));
            m_list->post();
        }
        return;
    }
    // The edit state from before is remembered, so a closed date window cancels only an edit this
    // command started.
    const bool wasEditing = m_list->isEditing();
    if (!m_list->edit())
        return;
    // A closed date window approves nothing.
    if (!chooseDbEditDate(m_panel->approvalDateEdit(), QStringLiteral("تاريخ التغيب"))) {
        if (!wasEditing)
            m_list->cancel();
        return;
    }
    // The flag is set only after a date was chosen. A failed post is reported and leaves the row
    // in edit.
    m_list->setValue(QStringLiteral("IsApproval"), 1);
    if (!m_list->post())
        tk::msg::error(m_list->lastError());
}

void AbsenceWindow::printRequest()
{
    if (!hasAbsence())
        tk::msg::info(rules::noRecordText(rules::RecordKind::Absence));
    else if (m_links.printRequest)
        m_links.printRequest(currentId());
}

void AbsenceWindow::deleteAbsence()
{
    // Nothing is removed without confirmation.
    if (!hasAbsence() || !tk::msg::confirm(kDeleteQuestion))
        return;
    if (!m_list->remove())
        tk::msg::error(m_list->lastError());
}

void AbsenceWindow::openReturn()
{
    if (!hasAbsence())
        return;
    // A count brought up to date on showing is kept, as the return is recorded.
    if (m_list->isEditing() && !m_list->post()) {
        tk::msg::error(m_list->lastError());
        return;
    }
    if (m_links.openReturn)
        m_links.openReturn(currentId());
}
