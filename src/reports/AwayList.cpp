/*
 * Builds the printed list of employees not present: a numbered column, then number, rank, name,
 * reason and return date. PrintAbsent loads the away rows into m_away on the connection that
 * onConnection gives and hands them to the attendance preview. When no dataset comes back, the
 * load is skipped and the preview still opens, with null rows.
 */
#include "reports/AwayList.h"

#include "data/DataModule.h"
#include "reports/AttendanceLists.h"
#include "toolkit/Dataset.h"

AwayList::AwayList(DataModule &data, QObject *parent)
    : PrintedList(data, QStringLiteral("PrNotAttendForm"), QStringLiteral("غير المتواجدين"), QStringLiteral("غير المتواجدين"),
                parent)
{
    addAttendanceTitles(QStringLiteral("غير المتواجدين"));
    addColumns({ListColumn::number(QStringLiteral("م"), QStringLiteral("lb1"), 40),
                ListColumn::field(QStringLiteral("الرقم"), QStringLiteral("lb2"), 90, QStringLiteral("ID")),
                ListColumn::field(QStringLiteral("الرتبة"), QStringLiteral("lb3"), 120, QStringLiteral("RangeName")),
                ListColumn::field(QStringLiteral("الاسم"), QStringLiteral("lb4"), 270, QStringLiteral("EName")),
                ListColumn::field(QStringLiteral("الحالة"), QStringLiteral("lb5"), 80, QStringLiteral("BackName")),
                ListColumn::field(QStringLiteral("تاريخ العودة"), QStringLiteral("lb6"), 105,
                                  QStringLiteral("BackDate"))});
    // The list keeps no fixed rows. Each print passes the rows it has just loaded to
    // previewAttendance instead.
    setRows(nullptr);
    m_away = new tk::Dataset(QStringLiteral("AwayRows"), this);
}

void AwayList::PrintAbsent(const EmpFilter &set, const QString &title, bool recomputePresence)
{
    tk::Dataset *rows = onConnection(*m_away);
    // With a null dataset nothing is loaded, and previewAttendance receives that null as its rows.
    if (rows)
        LoadNotPresentList(*rows, set, recomputePresence);
    previewAttendance(title,
                      {QStringLiteral("ID"), QStringLiteral("RangeName"), QStringLiteral("EName"),
                       QStringLiteral("BackName"), QStringLiteral("BackDate")},
                      rows);
}
