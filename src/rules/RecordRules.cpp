#include "rules/RecordRules.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"
#include "toolkit/Statements.h"
#include "toolkit/Messages.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <memory>

namespace rules {

namespace {

// Runs a statement without rows; a failure is logged with the statement.
bool execute(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    tk::Statement statement(db, sql);
    if (statement.exec(params))
        return true;
    tk::failure::log(QStringLiteral("removing substitutes failed"), statement.lastError().text(), sql);
    return false;
}

const QStringList kReturnColumns{QStringLiteral("BackOrderDate"),     QStringLiteral("BackDate"),
                                 QStringLiteral("IsBack"),            QStringLiteral("BackApprovalEmpID"),
                                 QStringLiteral("BackApprovDate"),    QStringLiteral("BackNote"),
                                 QStringLiteral("MPosIDBack")};

QString byKind(RecordKind kind, const char *leave, const char *course, const char *absence)
{
    switch (kind) {
    case RecordKind::Course:
        return QString::fromUtf8(course);
    case RecordKind::Absence:
        return QString::fromUtf8(absence);
    case RecordKind::Leave:
        break;
    }
    return QString::fromUtf8(leave);
}

const QString kDaysText = QStringLiteral("عدد الأيام يجب أن يكون رقماً صحيحاً أكبر من صفر");
const QString kNoEmployee = QStringLiteral("يجب اختيار الموظف قبل التخزين");
const QString kUnknownEmployee = QStringLiteral("لا يوجد موظف بالرقم العسكري ");
const QString kEmployeeLookupFailed = QStringLiteral("تعذر التحقق من الموظف في قاعدة البيانات");
const QString kStoredReadFailed = QStringLiteral("تعذر قراءة السجل المخزن من قاعدة البيانات");
const QString kDeleteFailed = QStringLiteral("تعذر حذف الإجازة وبدلائها، لم يحذف شيء");

bool contains(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

bool touches(const QStringList &changed, const QStringList &columns)
{
    for (const QString &column : columns)
        if (contains(changed, column))
            return true;
    return false;
}

// Runs `sql` with `params` into `row`, a query dataset of its own on the
// data module's connection (dates read as dates on both engines).
bool readRow(DataModule &data, const QString &sql, const QVariantList &params, tk::Dataset &row)
{
    row.setConnectionName(data.connectionName());
    row.setSql(sql, params);
    return row.open();
}

bool wholeDaysOfAtLeastOne(const QVariant &days)
{
    if (days.isNull() || !days.isValid())
        return false;
    bool ok = false;
    const double value = days.toString().trimmed().toDouble(&ok);
    return ok && value >= 1 && std::floor(value) == value;
}

} // namespace

const RecordTable &recordTable(RecordKind kind)
{
    static const RecordTable leave{QStringLiteral("vacation"), QStringLiteral("VacID"), QStringLiteral("EmployeeID"),
                                   QStringLiteral("VFrom"),    QStringLiteral("VTo"),   QStringLiteral("ApprovDate"),
                                   true, {QStringLiteral("IsApproval"), QStringLiteral("ApprovDate")}};
    // The course return window may correct the course's name.
    static const RecordTable course{QStringLiteral("dora"),     QStringLiteral("DID"),    QStringLiteral("EmpID"),
                                    QStringLiteral("FromDate"), QStringLiteral("ToDate"), QStringLiteral("AppDate"),
                                    true, {QStringLiteral("IsApproval"), QStringLiteral("AppDate"), QStringLiteral("DName")}};
    // An approved absence is edited like any other.
    static const RecordTable absence{QStringLiteral("notin"),    QStringLiteral("NotInID"), QStringLiteral("EmpID"),
                                     QStringLiteral("FromDate"), QStringLiteral("ToDate"),  QStringLiteral("ApprovalDate"),
                                     false, {}, false};
    switch (kind) {
    case RecordKind::Course:
        return course;
    case RecordKind::Absence:
        return absence;
    case RecordKind::Leave:
        break;
    }
    return leave;
}

// ---- texts ------------------------------------------------------------------------

QString approvedNoEditText(RecordKind kind)
{
    return byKind(kind, "لا يمكن تعديل الإجازة المعتمدة", "لا يمكن تعديل الدورة المعتمدة",
                  "لا يمكن تعديل التغيب المعتمد");
}

QString enteringNoApprovalText(RecordKind kind)
{
    return byKind(kind, "لا يمكن تغيير اعتماد الإجازة أثناء إدخالها أو تعديلها، قم بتخزينها أو تجاهلها أولاً",
                  "لا يمكن تغيير اعتماد الدورة أثناء إدخالها أو تعديلها، قم بتخزينها أو تجاهلها أولاً",
                  "لا يمكن تغيير اعتماد التغيب أثناء إدخاله أو تعديله، قم بتخزينه أو تجاهله أولاً");
}

QString noRecordText(RecordKind kind)
{
    return byKind(kind, "لا توجد إجازة معروضة", "لا توجد دورة معروضة", "لا يوجد تغيب معروض");
}

QString changedElsewhereText()
{
    return QStringLiteral("تم تعديل هذا السجل أو حذفه من جهاز آخر، أعد فتح النافذة وحاول مرة أخرى");
}

QString storedReadFailedText() { return kStoredReadFailed; }

// ---- checks -----------------------------------------------------------------------

QString sharesADay(const QString &first, const QString &last)
{
    return QStringLiteral("((? between %1 and %2)or(? between %1 and %2)or(%1 between ? and ?)or(%2 between ? and ?))")
        .arg(first, last);
}

QVariantList sharedDayParams(const QDate &from, const QDate &to)
{
    const QVariant none(QMetaType(QMetaType::QDate));
    const QVariant f = from.isValid() ? QVariant(from) : none, t = to.isValid() ? QVariant(to) : none;
    return {f, t, f, t, f, t};
}

QString periodProblem(RecordKind kind, const QVariant &firstDay, const QVariant &days)
{
    if (!recordTable(kind).hasPeriod)
        return {};
    if (firstDay.isNull() || !firstDay.toDate().isValid())
        return byKind(kind, "يجب إدخال تاريخ بداية الإجازة", "يجب إدخال تاريخ بداية الدورة", "");
    if (!wholeDaysOfAtLeastOne(days))
        return kDaysText;
    return {};
}

QString absenceDaysProblem(const QVariant &firstDay, const QVariant &lastDay)
{
    const QDate first = firstDay.toDate(), last = lastDay.toDate();
    if (first.isValid() && last.isValid() && last < first)
        return QStringLiteral("لا يمكن أن يكون آخر يوم في التغيب قبل أول يوم فيه");
    return {};
}

QString returnDateProblem(RecordKind kind, const QVariant &firstDay, const QVariant &backDate)
{
    const QDate first = firstDay.toDate(), back = backDate.toDate();
    if (first.isValid() && back.isValid() && back < first)
        return byKind(kind, "لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في الإجازة",
                      "لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في الدورة",
                      "لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في التغيب");
    return {};
}

QString approvalProblem(DataModule &data, RecordKind kind, const QVariant &key)
{
    const RecordTable &t = recordTable(kind);
    if (!t.hasPeriod)
        return {};
    tk::Dataset stored;
    if (!readRow(data,
                 QStringLiteral("select %1, %2, Days from %3 where %4=?").arg(t.first, t.last, t.name, t.key),
                 {key}, stored))
        return kStoredReadFailed;
    if (stored.isEmpty())
        return changedElsewhereText();
    const QString problem = periodProblem(kind, stored.value(t.first), stored.value(QStringLiteral("Days")));
    if (!problem.isEmpty())
        return problem;
    if (!stored.asDate(t.last).isValid())
        return byKind(kind, "لا يمكن اعتماد الإجازة قبل إدخال تاريخ بدايتها ومدتها",
                      "لا يمكن اعتماد الدورة قبل إدخال تاريخ بدايتها ومدتها", "");
    return {};
}

QString employeeProblem(DataModule &data, const QVariant &employee)
{
    if (employee.isNull() || !employee.isValid() || employee.toString().trimmed().isEmpty())
        return kNoEmployee;
    tk::Dataset found;
    if (!readRow(data, QStringLiteral("select ID from employee where ID=?"), {employee}, found))
        return kEmployeeLookupFailed;
    if (found.isEmpty())
        return kUnknownEmployee + employee.toString();
    return {};
}

QString storeProblem(DataModule &data, RecordKind kind, const tk::Dataset &records)
{
    const RecordTable &t = recordTable(kind);
    const bool inserting = records.state() == tk::Dataset::State::Insert;
    const QStringList changed = records.changedFields();

    if (inserting || contains(changed, t.employee)) {
        const QString problem = employeeProblem(data, records.value(t.employee));
        if (!problem.isEmpty())
            return problem;
    }
    if (!inserting) {
        tk::Dataset stored;
        if (!readRow(data, QStringLiteral("select IsApproval from %1 where %2=?").arg(t.name, t.key),
                     {records.value(t.key)}, stored))
            return kStoredReadFailed;
        if (stored.isEmpty())
            return changedElsewhereText();
        if (t.approvalKeepsValues && stored.asBool(QStringLiteral("IsApproval"))) {
            for (const QString &field : changed)
                if (!contains(kReturnColumns, field) && !contains(t.changeWhenApproved, field))
                    return approvedNoEditText(kind);
        }
    }
    QString problem;
    if (t.hasPeriod && (inserting || touches(changed, {t.first, t.last, QStringLiteral("Days")})))
        problem = periodProblem(kind, records.value(t.first), records.value(QStringLiteral("Days")));
    else if (!t.hasPeriod && (inserting || touches(changed, {t.first, t.last})))
        problem = absenceDaysProblem(records.value(t.first), records.value(t.last));
    if (problem.isEmpty() && (inserting || touches(changed, {t.first, QStringLiteral("BackDate")})))
        problem = returnDateProblem(kind, records.value(t.first), records.value(QStringLiteral("BackDate")));
    return problem;
}

// ---- the rules on the data module's datasets --------------------------------------

namespace {

// The unit of work of the post under way, committed after it and rolled
// back when it fails; a child of the data module, so it lives as long as
// the hooks that use it.
class RecordGuards : public QObject {
public:
    // Lives with `owner`: the data module, or the dataset a window made.
    RecordGuards(DataModule &data, QObject *owner) : QObject(owner), m_data(data)
    {
        setObjectName(QStringLiteral("RecordGuards"));
    }

    void guard(tk::Dataset &records, RecordKind kind)
    {
        records.onBeforePost([this, kind](tk::Dataset &ds) { beforePost(ds, kind); });
        records.onAfterPost([this](tk::Dataset &ds) { afterPost(ds); });
        records.onPostError([this](tk::Dataset &, const QString &) {
            m_pending.reset();
            return tk::Dataset::PostErrorAction::Fail;
        });
    }

    void guardSubstitutes(tk::Dataset &substitutes)
    {
        substitutes.onBeforePost([this](tk::Dataset &ds) {
            const QString employee = QStringLiteral("EmployeeID");
            if (ds.state() != tk::Dataset::State::Insert && !contains(ds.changedFields(), employee))
                return;
            const QString problem = employeeProblem(m_data, ds.value(employee));
            if (!problem.isEmpty())
                ds.refusePost(problem);
        });
    }

private:
    void beforePost(tk::Dataset &records, RecordKind kind)
    {
        const RecordTable &t = recordTable(kind);
        const bool inserting = records.state() == tk::Dataset::State::Insert;
        if (!inserting && records.changedFields().isEmpty())
            return;   // nothing will be written
        std::unique_ptr<DataModule::EmployeeLock> lock;
        if (!m_data.inUnitOfWork()) {
            QVariantList employees{records.value(t.employee)};
            if (!inserting) {
                tk::Dataset stored;
                if (readRow(m_data, QStringLiteral("select %1 from %2 where %3=?").arg(t.employee, t.name, t.key),
                            {records.value(t.key)}, stored)
                    && !stored.isEmpty())
                    employees << stored.value(t.employee);
            }
            lock = std::make_unique<DataModule::EmployeeLock>(m_data, employees);
            if (!lock->held()) {
                records.refusePost(lock->error());
                return;
            }
        }
        const QString problem = storeProblem(m_data, kind, records);
        if (!problem.isEmpty()) {
            records.refusePost(problem);
            return;
        }
        m_pending = std::move(lock);
    }

    void afterPost(tk::Dataset &records)
    {
        const std::unique_ptr<DataModule::EmployeeLock> lock = std::move(m_pending);
        if (lock && !lock->commit()) {
            // The row on show was not stored after all.
            const QString error = lock->error();
            records.refresh();
            tk::msg::error(error);
        }
    }

    DataModule &m_data;
    std::unique_ptr<DataModule::EmployeeLock> m_pending;
};

} // namespace

void installRecordGuards(DataModule &data)
{
    if (data.findChild<QObject *>(QStringLiteral("RecordGuards"), Qt::FindDirectChildrenOnly))
        return;
    auto *guards = new RecordGuards(data, &data);
    guards->guard(data.VacTB(), RecordKind::Leave);
    guards->guard(data.DoraTB(), RecordKind::Course);
    guards->guard(data.NotInTb(), RecordKind::Absence);
    guards->guardSubstitutes(data.BadelTB());
}

void installRecordGuards(DataModule &data, tk::Dataset &records, RecordKind kind)
{
    // A child of the dataset: the hooks that use it go with it.
    if (records.findChild<QObject *>(QStringLiteral("RecordGuards"), Qt::FindDirectChildrenOnly))
        return;
    (new RecordGuards(data, &records))->guard(records, kind);
}

void installSubstituteGuard(DataModule &data, tk::Dataset &substitutes)
{
    (new RecordGuards(data, &substitutes))->guardSubstitutes(substitutes);
}

// ---- deleting a leave -------------------------------------------------------------

bool deleteLeave(DataModule &data, tk::Dataset &leave, QString *message)
{
    auto fail = [message](const QString &why) {
        if (message)
            *message = why;
        return false;
    };
    if (!leave.isOpen() || leave.isEmpty() || leave.state() == tk::Dataset::State::Insert
        || leave.isNull(QStringLiteral("VacID")))
        return fail(noRecordText(RecordKind::Leave));
    const QVariant vacId = leave.value(QStringLiteral("VacID"));
    QSqlDatabase db = data.database();
    if (!db.transaction())
        return fail(kDeleteFailed);
    if (!execute(db, QStringLiteral("delete from badel where VacID=?"), {vacId})) {
        db.rollback();
        return fail(kDeleteFailed);
    }
    if (!leave.remove()) {
        const QString error = leave.lastError();
        db.rollback();
        qWarning().noquote() << "deleting leave" << vacId.toString() << "failed:" << error;
        return fail(kDeleteFailed);
    }
    if (!db.commit()) {
        qWarning().noquote() << "deleting leave" << vacId.toString() << "failed:" << db.lastError().text();
        db.rollback();
        leave.refresh();
        return fail(kDeleteFailed);
    }
    return true;
}

} // namespace rules
