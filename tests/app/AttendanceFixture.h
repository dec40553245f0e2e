#pragma once
// Every window of the program plus the query window and the five list
// prints, on a department seeded for one day (Sunday 2024-03-10):
//
//   group 2 "الثانية": 100-103 present, 104 on leave, 105 absent, 106 on a course
//   group 1 "الأولى":  107 overdue from a leave that ended yesterday (no absence
//                     row), 109 retired
//   group 12:          110 present
//   no group (GID 7):  108 present
//   office 1 holds 100, 104, 106; branch 1 holds 100, 104.
//
// Prints go to a PDF file when the preview switch is off; preview dialogs
// are answered (closed) and counted.

#include "ShellFixture.h"
#include "app/PrintWindows.h"
#include "data/DateTexts.h"
#include "report/PreviewDialog.h"
#include "report/ReportPainter.h"
#include "reports/PresentList.h"
#include "reports/EmployeeAbsenceList.h"
#include "reports/EmployeeSummaryForm.h"
#include "reports/EmployeeLeaveList.h"
#include "reports/AwayList.h"
#include "reports/QueryWindow.h"

#include <QStandardPaths>
#include <functional>
#include <vector>

namespace attendance {

inline const QDate kToday(2024, 3, 10);

inline QDate day(int offset) { return kToday.addDays(offset); }

class Fixture {
public:
    Fixture()
    {
        tk::setToday(kToday);
        m_fx = std::make_unique<ShellFixture>();
        QVERIFY(m_fx->connect());
        seed();
        m_fx->start();
        optionsWindow->setPreview(false);
        replace(queryWindow, new QueryWindow(*dataModule));
        linkQueryWindow(*queryWindow);
        replace(presentList, new PresentList(*dataModule));
        replace(awayList, new AwayList(*dataModule));
        replace(employeeLeaveList, new EmployeeLeaveList(*dataModule));
        replace(employeeAbsenceList, new EmployeeAbsenceList(*dataModule));
        replace(employeeSummaryForm, new EmployeeSummaryForm(*dataModule));
        rep::setPrintToFolder(m_printDir.path());
        rep::setRecordOutputs(true);
        rep::clearLastOutput();
        tk::msg::setDialogResponder([this](QDialog *dialog) {
            m_previews += qobject_cast<rep::PreviewDialog *>(dialog) ? 1 : 0;
            return int(QDialog::Rejected);
        });
    }

    ~Fixture()
    {
        tk::msg::setDialogResponder({});
        rep::setPrintToFolder(QString());
        rep::setRecordOutputs(false);
        while (!m_restore.empty()) {
            m_restore.back()();
            m_restore.pop_back();
        }
        m_fx.reset();
        tk::setToday(QDate());
    }

    ShellFixture &shell() { return *m_fx; }
    int previews() const { return m_previews; }

    bool exec(const QString &sql, const QVariantList &values = {}) { return m_fx->exec(sql, values); }

    // A row of a table whose key the engine numbers, with the key given.
    bool insertKeyed(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
        const QString overriding = dataModule->isPostgres() ? QStringLiteral(" overriding system value") : QString();
        return exec(QStringLiteral("insert into %1 (%2)%3 values (%4)")
                        .arg(table, columns.join(QLatin1Char(',')), overriding, marks),
                    values);
    }

    bool addEmployee(int id, const QString &name, int range, const QVariant &group, const QVariant &office = {},
                     const QVariant &branch = {}, int retire = 0)
    {
        return exec(QStringLiteral("insert into employee (ID, EName, RangeID, GID, OfficeID, BranchID, Retire, EmpCase,"
                                   " AppointDate, Profession, Tel) values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                    {id, name, range, orNull(group), orNull(office), orNull(branch), retire, QDate(2015, 9, 1),
                     QStringLiteral("شرطي"), QStringLiteral("04-2223333")});
    }

    // Leave of employee `id`, approved by 100 unless `approved` is false.
    bool addLeave(int id, const QDate &from, const QDate &to, int days, bool approved, const QDate &back,
                  bool returned = false)
    {
        return exec(QStringLiteral("insert into vacation (EmployeeID, ApprovalEmpID, IsApproval, VFrom, VTo, Days, VKindID,"
                                   " BackDate, IsBack, BackOrderDate, BackApprovalEmpID, BackApprovDate, BackNote)"
                                   " values (?, 100, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                    {id, approved ? 1 : 0, from, to, days, back, returned ? 1 : 0, returned ? QVariant(back) : none(),
                     returned ? QVariant(100) : none(), returned ? QVariant(back) : none(),
                     returned ? QVariant(QStringLiteral("عاد")) : none()});
    }

    bool addAbsence(int id, const QDate &from, const QVariant &to, bool approved, const QVariant &approver,
                    const QVariant &back = {})
    {
        const int days = to.isValid() ? int(from.daysTo(to.toDate())) + 1 : 0;
        return exec(QStringLiteral("insert into notin (EmpID, FromDate, ToDate, Days, IsApproval, ApprovalEmpID, IsBack,"
                                   " BackDate) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, from, orNull(to, QMetaType::QDate), days, approved ? 1 : 0, orNull(approver),
                     back.isValid() ? 1 : 0, orNull(back, QMetaType::QDate)});
    }

private:
    // The window made after seeding takes the place of the program's own,
    // which the shell fixture destroys once it is put back.
    template <typename T>
    void replace(T *&global, T *window)
    {
        T *programs = global;
        global = window;
        m_restore.push_back([&global, programs] {
            delete global;
            global = programs;
        });
    }

    static QVariant none(QMetaType::Type type = QMetaType::Int) { return QVariant(QMetaType(type)); }
    static QVariant orNull(const QVariant &v, QMetaType::Type type = QMetaType::Int)
    {
        return v.isValid() ? v : none(type);
    }

    void seed()
    {
        QVERIFY(exec(QStringLiteral("insert into range (RangeName, RKindLocal) values (?, 1)"), {QStringLiteral("رقيب")}));
        QVERIFY(exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 1)"), {QStringLiteral("نقيب")}));
        for (const auto &[gid, name] : {std::pair{1, "الأولى"}, std::pair{2, "الثانية"}, std::pair{12, "الثانية عشرة"}})
            QVERIFY(insertKeyed(QStringLiteral("groups"), {QStringLiteral("GID"), QStringLiteral("GName")},
                                {gid, QString::fromUtf8(name)}));
        QVERIFY(exec(QStringLiteral("insert into office (OfficeName, PartOf) values (?, ?)"),
                     {QStringLiteral("مكتب المرور"), QStringLiteral("قسم الحوادث")}));
        QVERIFY(exec(QStringLiteral("insert into office (OfficeName, PartOf) values (?, ?)"),
                     {QStringLiteral("مكتب الترخيص"), QStringLiteral("قسم الترخيص")}));
        QVERIFY(exec(QStringLiteral("insert into section (SectionName) values (?)"), {QStringLiteral("قسم المرور")}));
        QVERIFY(exec(QStringLiteral("insert into branch (BranchName, BSectionID) values (?, (select max(SectionID) from section))"),
                     {QStringLiteral("فرع الشمال")}));
        QVERIFY(exec(QStringLiteral("insert into vactype (VacName, HasBalance) values (?, 1)"), {QStringLiteral("سنوية")}));

        QVERIFY(addEmployee(100, QStringLiteral("أحمد علي الهاملي"), 2, 2, 1, 1));
        QVERIFY(addEmployee(101, QStringLiteral("سالم محمد الكتبي"), 1, 2, 2));
        QVERIFY(addEmployee(102, QStringLiteral("خالد سعيد النعيمي"), 2, 2));
        QVERIFY(addEmployee(103, QStringLiteral("فهد ناصر الشامسي"), 1, 2));
        QVERIFY(addEmployee(104, QStringLiteral("راشد حمد المزروعي"), 1, 2, 1, 1));
        QVERIFY(addEmployee(105, QStringLiteral("سعيد عبدالله الظاهري"), 1, 2));
        QVERIFY(addEmployee(106, QStringLiteral("ماجد حسن البلوشي"), 2, 2, 1));
        QVERIFY(addEmployee(107, QStringLiteral("يوسف أحمد الحمادي"), 1, 1));
        QVERIFY(addEmployee(108, QStringLiteral("ناصر علي الكعبي"), 1, 7));
        QVERIFY(addEmployee(109, QStringLiteral("عمر خليفة السويدي"), 1, 1, {}, {}, 1));
        QVERIFY(exec(QStringLiteral("update employee set RetireNote=?, RetireDate=? where ID=109"),
                     {QStringLiteral("التقاعد"), QDate(2023, 12, 31)}));
        QVERIFY(addEmployee(110, QStringLiteral("حمد سالم المهيري"), 1, 12));

        // 104: on leave today, a later request not yet approved, a leave in
        // January he came back from; 30 opening days.
        QVERIFY(addLeave(104, day(-5), day(4), 10, true, day(5)));
        QVERIFY(addLeave(104, day(30), day(34), 5, false, day(35)));
        QVERIFY(addLeave(104, QDate(2024, 1, 1), QDate(2024, 1, 5), 5, true, QDate(2024, 1, 6), true));
        QVERIFY(exec(QStringLiteral("insert into firstbalance (EmpID, VacTID, Days) values (104, 1, 30)")));
        // 107: a leave that ended yesterday, no return.
        QVERIFY(addLeave(107, day(-10), day(-1), 10, true, day(0)));
        // 105: absent since five days ago; an old request never approved.
        QVERIFY(addAbsence(105, day(-5), {}, true, 100));
        QVERIFY(addAbsence(105, QDate(2023, 5, 1), QDate(2023, 5, 2), false, 100, QDate(2023, 5, 3)));
        // 101: back from an absence in January; one without an approver, one not approved.
        QVERIFY(addAbsence(101, QDate(2024, 1, 10), QDate(2024, 1, 11), true, 102, QDate(2024, 1, 12)));
        QVERIFY(addAbsence(101, QDate(2024, 2, 1), QDate(2024, 2, 2), true, {}));
        QVERIFY(addAbsence(101, QDate(2024, 2, 20), QDate(2024, 2, 20), false, 100));
        // 106: on a course until the day after tomorrow; back from one in 2023.
        const QString course = QStringLiteral(
            "insert into dora (EmpID, IsApproval, FromDate, ToDate, Days, BackDate, IsBack) values (106, 1, ?, ?, ?, ?, ?)");
        QVERIFY(exec(course, {day(-1), day(2), 4, day(3), 0}));
        QVERIFY(exec(course, {QDate(2023, 6, 1), QDate(2023, 6, 5), 5, QDate(2023, 6, 6), 1}));
    }

    std::unique_ptr<ShellFixture> m_fx;
    QTemporaryDir m_printDir;
    int m_previews = 0;
    std::vector<std::function<void()>> m_restore;   // the program's own windows put back, last first
};

} // namespace attendance
