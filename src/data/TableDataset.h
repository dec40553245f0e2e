#pragma once
// A dataset on one table of the catalog, made by the window that shows or
// edits it, on the program's connection.

#include <QString>

class QObject;

namespace tk {
class Dataset;
}

namespace data {

// Not opened yet. The table's key and identity column come from the
// schema, and its dates show as every window shows them.
tk::Dataset *newTableDataset(const QString &objectName, const QString &connectionName,
                             const QString &table, QObject *parent);

} // namespace data
