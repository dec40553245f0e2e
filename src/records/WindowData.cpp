/*
 * Makes tk::Dataset objects owned by the given QObject and set to the data module's connection
 * name. tableOf takes the key columns, identity column and a date display format from the schema's
 * description of the table, and queryOf sets the statement only when one is given.
 */
#include "records/WindowData.h"

#include "data/DataModule.h"
#include "data/Schema.h"
#include "toolkit/Dataset.h"

namespace records {

tk::Dataset *tableOf(QObject *owner, const DataModule &data, const QString &name, const QString &table)
{
    auto *ds = new tk::Dataset(name, owner);
    ds->setConnectionName(data.connectionName());
    ds->setTableName(table);
    // A table the schema does not describe still gets a dataset on the connection, only without
    // keys, identity or date formats.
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

tk::Dataset *queryOf(QObject *owner, const DataModule &data, const QString &name, const QString &sql)
{
    auto *ds = new tk::Dataset(name, owner);
    ds->setConnectionName(data.connectionName());
    if (!sql.isEmpty())
        ds->setSql(sql);
    return ds;
}

} // namespace records
