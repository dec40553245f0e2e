/*
 * Sorts database errors into Kinds, gives each Kind its operator message, writes engine detail to
 * standard error and an optional size-bounded log file, and runs per-connection recovery
 * callbacks. classify sends any driver other than QPSQL to a wording match on the error text.
 * PostgreSQL errors go through their state code, and only when no state is given does it fall back
 * to wording and a live probe of the connection. Log settings and recovery callbacks live in
 * function-local statics that are created on first use and shared by every caller. recover can run
 * a callback only after setRecovery has registered one under that connection name.
 */
#include "toolkit/Failures.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>


namespace tk::failure {

namespace {

// The log's destination and byte limit. An empty path writes to standard error only, and the limit
// starts at 1024 × 1024 = 1,048,576 bytes.
struct LogState {
    QString path;
    qint64 limit = 1024 * 1024;
};

LogState &logState()
{
    static LogState state;
    return state;
}

// Callbacks keyed by connection name, plus the names whose callback is executing right now, which
// recover checks to refuse a nested run for the same connection.
struct Recoveries {
    QHash<QString, Recovery> byName;
    QSet<QString> running;
};

Recoveries &recoveries()
{
    static Recoveries r;
    return r;
}

// A case-insensitive substring test, so engine wording matches whatever its capitalisation.
bool textHas(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// Whether the connection still carries a statement.
bool answers(const QSqlDatabase &db)
{
    // An invalid or closed handle counts as not answering, and no probe is sent.
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery probe(db);
    // Runs a real trivial statement on the very connection being judged; any failure of it counts
    // as no answer.
    return probe.exec(QStringLiteral("select 1"));
}

Kind classifyPostgres(const QString &state, const QString &text, const QSqlDatabase &db)
{
    // Prefix tests, so every state beginning with either prefix maps to ConnectionLost, not just
    // one code.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0")))
        return Kind::ConnectionLost;
    if (state == QLatin1String("23505"))
        return Kind::Duplicate;
    if (state == QLatin1String("23503"))
        return Kind::MissingReference;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("57014"))
        return Kind::LockTimeout;
    if (state == QLatin1String("40001"))
        return Kind::ChangedElsewhere;
    // Any other non-empty state is a refusal left unsorted as Other. The || chain below
    // short-circuits, so the probe statement is sent only when none of the known wordings matched.
    if (!state.isEmpty())
        return Kind::Other;
    // libpq gives no state when the server went away under the statement.
    if (textHas(text, "server closed the connection") || textHas(text, "no connection to the server")
        || textHas(text, "connection to server") || textHas(text, "terminating connection")
        || !answers(db))
        return Kind::ConnectionLost;
    return Kind::Other;
}

// No state is read on this path: the message wording alone decides. For example, "database is
// locked" becomes LockTimeout.
Kind classifySqlite(const QString &text)
{
    if (textHas(text, "UNIQUE constraint failed") || textHas(text, "PRIMARY KEY must be unique"))
        return Kind::Duplicate;
    if (textHas(text, "FOREIGN KEY constraint failed"))
        return Kind::MissingReference;
    if (textHas(text, "database is locked") || textHas(text, "database table is locked"))
        return Kind::LockTimeout;
    return Kind::Other;
}

} // namespace

Kind classify(const QSqlError &error, const QSqlDatabase &db)
{
    // An invalid error means no failure, so it is None before the driver is even looked at.
    if (!error.isValid())
        return Kind::None;
    const QString text = error.text();
    // SQLite reports failed statements as connection errors too: its file
    // is no server that can go away.
    if (db.driverName() != QLatin1String("QPSQL"))
        return classifySqlite(text);
    // For PostgreSQL a connection-type error means the server was never reached, so it becomes
    // NoConnection whatever state it carries. Only statement errors go on to the state checks.
    if (error.type() == QSqlError::ConnectionError)
        return Kind::NoConnection;
    // The state is trimmed so that padding around the code cannot defeat the exact comparisons in
    // classifyPostgres.
    return classifyPostgres(error.nativeErrorCode().trimmed(), text, db);
}

QString text(Kind kind)
{
    // Each Kind maps to one fixed message. None yields empty text, so callers can test isEmpty to
    // see whether there is anything to show.
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::ConnectionLost:
        return QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات، جارٍ إعادة المحاولة");
    case Kind::NoConnection:
        return QStringLiteral("تعذر الاتصال بخادم قاعدة البيانات، تأكد من تشغيل الخادم ثم حاول مرة أخرى");
    case Kind::ChangedElsewhere:
        return QStringLiteral("تم تعديل هذا السجل أو حذفه من جهاز آخر، أعد فتح النافذة وحاول مرة أخرى");
    case Kind::Duplicate:
        return QStringLiteral("هذه البيانات مسجلة من قبل ولا يمكن تكرارها");
    case Kind::MissingReference:
        return QStringLiteral("لا يمكن إتمام العملية لأن السجل مرتبط بسجل غير موجود أو بسجلات أخرى تعتمد عليه");
    case Kind::LockTimeout:
        return QStringLiteral("السجل قيد الاستخدام على جهاز آخر، انتظر قليلاً وحاول مرة أخرى");
    case Kind::CatalogNotCreated:
        return QStringLiteral("تعذر إنشاء جداول قاعدة البيانات، تأكد من صلاحيات المستخدم على قاعدة البيانات");
    case Kind::ReadOnly:
        return QStringLiteral("لا يمكن تعديل هذه البيانات");
    case Kind::NotOpen:
        return QStringLiteral("لم تتم قراءة البيانات من قاعدة البيانات، أعد فتح النافذة وحاول مرة أخرى");
    case Kind::NotPermitted:
        return QStringLiteral("ليس لديك صلاحية للقيام بهذا الإجراء");
    case Kind::NotSaved:
        return QStringLiteral("لم يتم حفظ التغيير");
    case Kind::Other:
        return QStringLiteral("تعذر تنفيذ العملية على قاعدة البيانات");
    }
    // Reached only for a value outside the enumerators, which gets empty text like None.
    return {};
}

QString notWrittenText(bool reconnected)
{
    // Chooses between two fixed messages by whether recovery regained the connection.
    return reconnected
        ? QStringLiteral("أعيد الاتصال بخادم قاعدة البيانات ولم يتم حفظ التغيير الأخير، أعد المحاولة")
        : QStringLiteral("تعذر الاتصال بخادم قاعدة البيانات ولم يتم حفظ التغيير، حاول مرة أخرى بعد تشغيل الخادم");
}

// ---- log ---------------------------------------------------------------------

void setLogFile(const QString &path) { logState().path = path; }
QString logFile() { return logState().path; }
// Takes effect on the next log call. With a limit of 0, any existing file is moved aside before
// every line.
void setLogLimit(qint64 bytes) { logState().limit = bytes; }

// Builds one line: what, then ": " and the engine text, then " | statement: " and the statement.
// Each part is added only when it is not blank, and simplified() flattens it to a single line.
// Example: log("save", " dup\n key ", "") gives "save: dup key".
void log(const QString &what, const QString &engineText, const QString &statement)
{
    QString line = what;
    if (!engineText.trimmed().isEmpty())
        line += QStringLiteral(": ") + engineText.simplified();
    if (!statement.trimmed().isEmpty())
        line += QStringLiteral(" | statement: ") + statement.simplified();
    // The line always reaches standard error first, even with no log file set. Only the file copy
    // gets an ISO timestamp in front.
    qWarning().noquote() << line;
    const QByteArray bytes =
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line).toUtf8() + '\n';

    const LogState &state = logState();
    if (state.path.isEmpty())
        return;
    const QFileInfo info(state.path);
    // If the current file plus this line would pass the limit, the old ".1" is removed and the
    // current file renamed to it, so at most two files exist. Example: with the limit at
    // 1,048,576, a file of 1,048,000 bytes and a 700-byte line give 1,048,700 > limit, so the line
    // starts a fresh file. A single line longer than the limit is still written whole.
    if (info.exists() && info.size() + bytes.size() > state.limit) {
        const QString older = state.path + QStringLiteral(".1");
        QFile::remove(older);
        QFile::rename(state.path, older);
    }
    QFile file(state.path);
    // If the file cannot be opened the line is dropped without notice; it has already gone to
    // standard error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Statements and errors may name people: the owner's only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
}

// ---- regaining a lost connection --------------------------------------------------

void setRecovery(const QString &connectionName, Recovery recovery)
{
    // Inserting replaces any callback already registered under that name.
    recoveries().byName.insert(connectionName, std::move(recovery));
}

void clearRecovery(const QString &connectionName) { recoveries().byName.remove(connectionName); }

bool hasRecovery(const QString &connectionName) { return recoveries().byName.contains(connectionName); }

bool recover(const QString &connectionName)
{
    Recoveries &r = recoveries();
    // The callback is copied out of the hash before it is called, so it may register or clear
    // callbacks without disturbing the one running. An unknown name yields an empty function,
    // which tests false.
    const Recovery recovery = r.byName.value(connectionName);
    if (!recovery || r.running.contains(connectionName))
        return false;
    // The running mark surrounds the call. A recovery whose own statements fail and call recover
    // for the same connection gets false instead of recursing, while other connections can still
    // recover meanwhile.
    r.running.insert(connectionName);
    const bool ok = recovery(connectionName);
    r.running.remove(connectionName);
    return ok;
}

} // namespace tk::failure
