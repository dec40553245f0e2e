#pragma once
// The one place every change of a connection's rows passes: a dataset's
// post and delete, and the statements a rule runs itself. The owner of a
// connection registers its write path; the path decides who may write what
// and which record rules hold, and opens the unit of work the change is
// written in. A refusal at any step leaves nothing open: the unit of work
// rolls back and releases every lock when it ends without commit().

#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace tk {

// A change about to be written.
struct Change {
    QString table;                   // lower case
    Dataset::Write kind = Dataset::Write::Update;
    // The columns written: those set on an insert, those changed on an
    // update; empty on a delete.
    QStringList fields;
    // The dataset writing its current row; null for a rule's own statement,
    // which gives the row's values in `values`.
    Dataset *rows = nullptr;
    QVariantMap values;              // lower-case column names

    // The row's value of `column` as it will be written (a delete: as stored).
    QVariant value(const QString &column) const;
    // The stored value before an update; invalid on an insert.
    QVariant storedValue(const QString &column) const;
    bool changes(const QString &column) const { return fields.contains(column, Qt::CaseInsensitive); }
};

// Ends without commit(): rolled back, everything released.
class UnitOfWork {
public:
    virtual ~UnitOfWork();
    // Keeps what was written; false, with `failure` set, when that failed
    // (everything is then rolled back).
    virtual bool commit(QString *failure) = 0;
};

// Why a change was refused, for the operator.
struct Refusal {
    QString text;
    failure::Kind kind = failure::Kind::NotPermitted;
};

class WritePath {
public:
    virtual ~WritePath();
    // Checks the change and opens its unit of work; null, with `refusal`
    // set and nothing left open, when it may not be written.
    virtual std::unique_ptr<UnitOfWork> begin(const Change &change, Refusal *refusal) = 0;
};

// The write path of the connection of that name (null removes it). A
// connection without one is written freely: every connection of the
// program's catalog has one.
void setWritePath(const QString &connectionName, WritePath *path);
WritePath *writePath(const QString &connectionName);

} // namespace tk
