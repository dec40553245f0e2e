/*
 * Builds and runs the balances window over one paged Balance dataset, with a read-only record
 * panel, a navigator, a grid and the add, delete and back commands. buildData binds every control
 * to that dataset once. Each showing then closes and reopens the leave types and the balances,
 * applies the user's rights and reads the name of the current row's employee. Rights are applied
 * again on every activation. Both delete paths, the navigator's button and Ctrl+Delete in the
 * grid, end in deleteBalance. A pending change is posted by storeAndClose and cancelled when the
 * window hides.
 */
#include "records/BalanceWindow.h"

#include "data/DataModule.h"
#include "data/EmployeeRules.h"
#include "data/Session.h"
#include "records/WindowData.h"
#include "rules/Balances.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown in place of the add button to users who are not administrators (see applyRights).
const QString kNoChange = QStringLiteral("لا يمكنك التعديل!!!!!");

} // namespace

using records::queryOf;
using records::tableOf;

// ---- the balances window -------------------------------------------------------

BalanceWindow::BalanceWindow(DataModule &data, Session &session, QWidget *parent)
    : tk::Form(parent), m_data(data), m_session(session)
{
    setObjectName(QStringLiteral("BalanceForm"));
    setWindowTitle(QStringLiteral("الأرصدة المضافة"));
    setEnterMovesFocus(true);
    resize(640, 480);
    buildWidgets();
    buildData();
}

BalanceWindow::~BalanceWindow() = default;

void BalanceWindow::buildWidgets()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // The record panel holds two fields per grid row, each caption in an even column and its
    // control in the next odd one.
    auto *record = new QGridLayout;
    const QStringList captions{QStringLiteral("م"),           QStringLiteral("نوع الإجازة"),
                               QStringLiteral("للموظف"),      QStringLiteral("الرصيد المضاف"),
                               QStringLiteral("تاريخ الإضافة"), QStringLiteral("سبب الإضافة")};
    const QStringList fields{QStringLiteral("BID"),  QStringLiteral("VacKindID"),
                             QStringLiteral("EmpID"), QStringLiteral("Days"),
                             QStringLiteral("ADate"), QStringLiteral("Why")};
    // Captions and fields are matched by index, and index i goes to row i / 2 and column (i % 2) *
    // 2: for i = 3 (Days) that is row 1, with the caption in column 2 and the control in column 3.
    for (int i = 0; i < captions.size(); ++i) {
        QWidget *shown = nullptr;
        // The leave type and the employee are shown through lookups, so they stay out of m_record
        // and are bound separately in buildData.
        if (i == 1 || i == 2) {
            auto *lookup = new tk::DbLookupCombo(this);
            lookup->setReadOnly(true);
            (i == 1 ? m_VacTypeLookup : m_EmpLookup) = lookup;
            shown = lookup;
        } else {
            auto *text = new tk::DbText(this);
            text->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
            m_record.append(text);
            shown = text;
        }
        // The object name carries the field: "Days" becomes "DaysShown", and buildData chops the
        // five letters of "Shown" to get the field to bind.
        shown->setObjectName(fields.at(i) + QStringLiteral("Shown"));
        record->addWidget(new QLabel(captions.at(i), this), i / 2, (i % 2) * 2);
        record->addWidget(shown, i / 2, (i % 2) * 2 + 1);
    }
    record->setColumnStretch(1, 1);
    record->setColumnStretch(3, 1);
    root->addLayout(record);

    auto *strip = new QHBoxLayout;
    m_DBNavigator1 = new tk::DbNavigator(this);
    m_DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // The navigator starts with only the moves; applyRights adds the delete button for
    // administrators.
    m_DBNavigator1->setButtons(tk::DbNavigator::Moves);
    // Deleting goes through deleteBalance, which checks the user's rights.
    QToolButton *del = m_DBNavigator1->button(tk::DbNavigator::Delete);
    // Cuts every connection from the delete button to the navigator, so the navigator's own delete
    // does not also run beside deleteBalance.
    disconnect(del, &QToolButton::clicked, m_DBNavigator1, nullptr);
    connect(del, &QToolButton::clicked, this, &BalanceWindow::deleteBalance);
    m_NoChangeLB = new QLabel(kNoChange, this);
    m_NoChangeLB->setObjectName(QStringLiteral("NoChangeLB"));
    m_NoChangeLB->setStyleSheet(QStringLiteral("color: red"));
    m_AddBtn = new QPushButton(QStringLiteral("إضافة رصيد"), this);
    m_AddBtn->setObjectName(QStringLiteral("AddBtn"));
    m_BackBtn = new QPushButton(QStringLiteral("عودة"), this);
    m_BackBtn->setObjectName(QStringLiteral("BackBtn"));
    strip->addWidget(m_DBNavigator1);
    strip->addWidget(m_NoChangeLB);
    strip->addStretch();
    strip->addWidget(m_AddBtn);
    strip->addWidget(m_BackBtn);
    root->addLayout(strip);

    m_DBGrid1 = new tk::DbGrid(this);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is read-only, and applyRights disables it for non-administrators; its Ctrl+Delete
    // reaches deleteBalance through eventFilter.
    m_DBGrid1->setReadOnly(true);
    m_DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The columns follow the record panel's field order; their headings come from the dataset in
    // buildData.
    m_DBGrid1->setColumns(fields);
    m_DBGrid1->installEventFilter(this);
    root->addWidget(m_DBGrid1, 1);

    connect(m_AddBtn, &QPushButton::clicked, this, &BalanceWindow::addBalance);
    connect(m_BackBtn, &QPushButton::clicked, this, &BalanceWindow::storeAndClose);
}

void BalanceWindow::buildData()
{
    m_balance = tableOf(this, m_data, QStringLiteral("Balance"), QStringLiteral("balance"));
    // Opening reads the first page; the grid reads on as it scrolls.
    m_balance->setPageSize(tk::kListPageSize);
    const struct {
        const char *field, *heading;
    } headings[] = {{"BID", "م"},           {"EmpID", "م الموظف"},       {"VacKindID", "م نوع الإجازة"},
                    {"Days", "الرصيد المضاف"}, {"ADate", "تاريخ الإضافة"}, {"Why", "سبب الإضافة"}};
    for (const auto &h : headings)
        m_balance->setHeading(QString::fromLatin1(h.field), QString::fromUtf8(h.heading));
    // Binds each record text to the field named by its object name without "Shown".
    for (tk::DbText *text : std::as_const(m_record))
        text->bind(m_balance, text->objectName().chopped(5));
    m_types = queryOf(this, m_data, QStringLiteral("BalanceTypes"),
                      QStringLiteral("select VacTID, VacName from vactype order by VacTID"));
    // Only the name of the employee the current row names.
    m_EmpNames = queryOf(this, m_data, QStringLiteral("BalanceEmpNames"), QString());
    m_VacTypeLookup->bind(m_balance, QStringLiteral("VacKindID"));
    m_VacTypeLookup->setList(m_types, QStringLiteral("VacTID"), {QStringLiteral("VacName")});
    m_EmpLookup->bind(m_balance, QStringLiteral("EmpID"));
    m_EmpLookup->setList(m_EmpNames, QStringLiteral("ID"), {QStringLiteral("EName")});
    m_DBNavigator1->setDataset(m_balance);
    m_DBGrid1->setDataset(m_balance);
    // Each move to another balance row reads that row's employee name again.
    connect(m_balance, &tk::Dataset::currentChanged, this, &BalanceWindow::showEmployeeName);
}

void BalanceWindow::showEmployeeName()
{
    // While the window is hidden no query runs; showEvent calls this again after the rows are
    // reread.
    if (!isVisible())
        return;
    // Reads the employee whose ID is the current row's EmpID, binding 0 when the balances are
    // closed.
    m_EmpNames->setSql(QStringLiteral("select ID, EName from employee where ID=?"),
                       QVariantList{m_balance->isOpen() ? m_balance->value(QStringLiteral("EmpID")) : QVariant(0)});
    m_EmpNames->open();
}

void BalanceWindow::setAddBalance(std::function<void()> addBalance) { m_addBalance = std::move(addBalance); }

void BalanceWindow::reload()
{
    // A closed dataset is left alone, since the next showing reopens it anyway.
    if (m_balance->isOpen())
        m_balance->refresh();
}

void BalanceWindow::applyRights()
{
    // One flag drives every control: an administrator gets the add button, an enabled grid and the
    // navigator's delete, and anyone else gets only the moves and the no-change label.
    const bool admin = m_session.isAdmin();
    m_AddBtn->setVisible(admin);
    m_NoChangeLB->setVisible(!admin);
    m_DBGrid1->setEnabled(admin);
    m_DBNavigator1->setButtons(admin ? tk::DbNavigator::Moves | tk::DbNavigator::Delete
                                     : tk::DbNavigator::Moves);
}

void BalanceWindow::showEvent(QShowEvent *event)
{
    // Closing before opening makes each showing read the leave types and balances afresh.
    for (tk::Dataset *ds : {m_types, m_balance}) {
        ds->close();
        ds->open();
    }
    applyRights();
    tk::Form::showEvent(event);
    // Comes last, so the name lookup follows the row the reopened balances stand on.
    showEmployeeName();
}

void BalanceWindow::hideEvent(QHideEvent *event)
{
    // Drops an unposted edit when the window hides; storeAndClose posts first, so only changes
    // that were not stored are lost.
    if (m_balance->isEditing())
        m_balance->cancel();
    tk::Form::hideEvent(event);
}

bool BalanceWindow::event(QEvent *event)
{
    // Rights may change while the window stays open (sign-out, sign-in).
    if (event->type() == QEvent::WindowActivate)
        applyRights();
    return tk::Form::event(event);
}

bool BalanceWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Delete in the grid is consumed here; every other key and widget goes on to the base
    // filter.
    if (watched == m_DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            deleteBalance();
            return true;
        }
    }
    return tk::Form::eventFilter(watched, event);
}

void BalanceWindow::addBalance()
{
    // Nothing happens for a non-administrator, or before setAddBalance has supplied the window to
    // open.
    if (!m_session.isAdmin() || !m_addBalance)
        return;
    m_addBalance();
}

bool BalanceWindow::deleteBalance()
{
    // Checked here as well as in applyRights, because this public method is reached from two
    // controls.
    if (!m_session.isAdmin())
        return false;
    tk::Dataset &balance = *m_balance;
    // Returns false with no question asked when the balances are closed or empty, and also when
    // the operator declines.
    if (!balance.isOpen() || balance.isEmpty()
        || !tk::msg::confirm(m_DBNavigator1->deleteQuestion()))
        return false;
    if (balance.remove())
        return true;
    // A refused delete shows the dataset's last error and reports false.
    tk::msg::error(balance.lastError());
    return false;
}

void BalanceWindow::storeAndClose()
{
    // A refused post shows the error and keeps the window open with the row still pending; with
    // nothing to post the window closes at once.
    if (m_balance->isEditing() && !m_balance->post()) {
        tk::msg::error(m_balance->lastError());
        return;
    }
    close();
}
