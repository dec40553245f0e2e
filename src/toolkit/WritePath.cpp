/*
 * Keeps one write path per connection name in a function-local table, and reads a change's column
 * values from its own lower-case map first, then from the writing dataset.
 */
#include "toolkit/WritePath.h"

#include <QHash>

namespace tk {

namespace {

QHash<QString, WritePath *> &paths()
{
    static QHash<QString, WritePath *> registered;
    return registered;
}

} // namespace

QVariant Change::value(const QString &column) const
{
    // The map's keys are lower case, so the lookup lowers `column`; a miss falls back to the
    // dataset's row, else an invalid value.
    const auto found = values.constFind(column.toLower());
    if (found != values.cend())
        return *found;
    return rows ? rows->value(column) : QVariant();
}

QVariant Change::storedValue(const QString &column) const
{
    if (kind == Dataset::Write::Insert)
        return {};
    // A delete's current row is still the stored one; an update's stored value is the dataset's
    // old value.
    if (rows)
        return kind == Dataset::Write::Delete ? rows->value(column) : rows->oldValue(column);
    return value(column);
}

UnitOfWork::~UnitOfWork() = default;
WritePath::~WritePath() = default;

void setWritePath(const QString &connectionName, WritePath *path)
{
    if (path)
        paths().insert(connectionName, path);
    else
        paths().remove(connectionName);
}

// An unregistered name gives null, which callers take as no write path.
WritePath *writePath(const QString &connectionName) { return paths().value(connectionName); }

} // namespace tk
