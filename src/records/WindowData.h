#pragma once
// Datasets a window owns, made on the data module's connection.

#include <QString>

class QObject;
class DataModule;

namespace tk {
class Dataset;
}

namespace records {

// A table dataset of `table` named `name`: the table's key and identity
// column, and its dates shown as every window shows them. Not yet open.
tk::Dataset *tableOf(QObject *owner, const DataModule &data, const QString &name, const QString &table);
// A read-only dataset of the statement `sql` (may be set later). Not yet open.
tk::Dataset *queryOf(QObject *owner, const DataModule &data, const QString &name, const QString &sql = QString());

} // namespace records
