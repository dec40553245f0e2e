#pragma once
// The catalog's write path: every post and delete of a dataset on the data
// module's connection, and every statement a rule writes with, passes here.
// In order:
// 1. who may write: the signed-in session's rights on the table; a table
//    that no right names is not written by anyone;
// 2. the unit of work: one transaction holding the employees the change
//    concerns (DataModule::EmployeeLock), or joining the one already open;
// 3. the record rules of the table, inside that unit of work.
// A refusal at any step ends the unit of work: nothing stays open or held.

#include "toolkit/WritePath.h"

#include <QHash>
#include <QVector>
#include <functional>

class DataModule;
class Session;

namespace data {

class Writes : public tk::WritePath {
public:
    // Why a change may not be stored; empty when it may. Runs inside the
    // change's unit of work, so what it reads is what the change writes over.
    using Rule = std::function<QString(const tk::Change &)>;
    // The employees a change concerns (his records, his substitutes): held
    // until it is committed or refused.
    using Holds = std::function<QVariantList(const tk::Change &)>;

    explicit Writes(DataModule &data);

    // Whether the signed-in user may make the change; empty when he may,
    // else the operator's message.
    QString rightsRefusal(const tk::Change &change) const;

    // Rules of `table` (lower case), run in the order given.
    void addRule(const QString &table, Rule rule);
    void setHolds(const QString &table, Holds holds);
    // Whether any table has rules: their installer runs once.
    bool hasRules() const { return !m_rules.isEmpty(); }

    std::unique_ptr<tk::UnitOfWork> begin(const tk::Change &change, tk::Refusal *refusal) override;

private:
    DataModule &m_data;
    QHash<QString, QVector<Rule>> m_rules;
    QHash<QString, Holds> m_holds;
};

} // namespace data
