/*
 * Builds an unopened tk::Dataset for one catalog table on the named connection, taking its key,
 * its identity column and the display format of its date columns from the schema; a table the
 * schema does not know gets only its name.
 */
#include "data/TableDataset.h"

#include "data/Schema.h"
#include "toolkit/Dataset.h"

namespace data {

tk::Dataset *newTableDataset(const QString &objectName, const QString &connectionName,
                             const QString &table, QObject *parent)
{
    auto *ds = new tk::Dataset(objectName, parent);
    ds->setConnectionName(connectionName);
    ds->setTableName(table);
    if (const schema::Table *t = schema::table(table)) {
        ds->setKeyFields(t->keyColumns());
        if (!t->identityColumn().isEmpty())
            ds->setIdentityField(t->identityColumn());
        for (const schema::Column &c : t->columns)
            if (c.type == schema::Type::Date)
                ds->setDisplayFormat(c.name, QStringLiteral("yyyy/mm/dd"));
    }
    return ds;
}

} // namespace data
