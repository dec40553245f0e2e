#pragma once
// How a rule writes one stored leave, course or absence: the record is read
// under the lock of its employee (the unit of work every store of these
// records takes), changed by one statement and committed, so that what the
// rule checked on the record is what it writes over.

#include "data/DataModule.h"
#include "rules/RecordRules.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace tk {
class Dataset;
}

namespace rules {

// What a rule that writes a stored record came to.
struct WriteResult {
    bool ok = false;        // stored as asked, or found so already
    QString failure;        // otherwise why not, for the operator
};

class StoredRecord {
public:
    // Reads record `key` of `kind` and holds its employee; held() is false
    // when it is gone, cannot be read or the employee cannot be held
    // (failure() says which).
    StoredRecord(DataModule &data, RecordKind kind, const QVariant &key);
    ~StoredRecord();
    StoredRecord(const StoredRecord &) = delete;
    StoredRecord &operator=(const StoredRecord &) = delete;

    bool held() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    // The record as read under the lock.
    QVariant value(const QString &column) const;
    QDate date(const QString &column) const;
    bool flag(const QString &column) const;

    // Runs "update <table> set `assignments` where <key>=?" on this record,
    // `params` bound before the key. False, with failure() set, when the
    // engine refused or the record was gone.
    bool update(const QString &assignments, const QVariantList &params = {});
    // Ends the unit of work, keeping what update() wrote.
    bool commit();
    // A rule found the record unfit for the change: nothing more is
    // written, failure() says `why`, and false comes back.
    bool refuse(const QString &why);

private:
    bool read();

    DataModule &m_data;
    const RecordTable &m_table;
    QVariant m_key;
    std::unique_ptr<tk::Dataset> m_row;
    std::unique_ptr<DataModule::EmployeeLock> m_lock;
    QString m_failure;
};

// The operator's message for a rule's write that the signed-in user may
// not make.
QString notPermittedText();

} // namespace rules
