#pragma once
// Another workstation's unit of work on one employee, as the approval
// toggles and the record stores take it: it holds the employee, writes,
// keeps the lock a little while and commits, on a thread and a connection
// of its own.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <chrono>
#include <future>
#include <thread>

class OtherWorkstation {
public:
    // Starts on a clone of connection `source`; returns once `sql` (with
    // `params` bound) has run inside the unit of work on `employee`, which
    // then stays open for `hold`.
    OtherWorkstation(const QString &source, bool postgres, int employee, const QString &sql,
                     const QVariantList &params, std::chrono::milliseconds hold = std::chrono::milliseconds(400))
    {
        std::promise<bool> holding;
        std::future<bool> held = holding.get_future();
        m_thread = std::thread([=, &holding] {
            const QString name = QStringLiteral("other_workstation");
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
                bool ok = db.open();
                QSqlQuery q(db);
                if (postgres) {
                    ok = ok && db.transaction();
                    ok = ok && q.prepare(QStringLiteral("select ID from employee where ID=? for update"));
                    q.addBindValue(employee);
                    ok = ok && q.exec();
                } else {
                    ok = ok && q.exec(QStringLiteral("begin immediate"));
                }
                ok = ok && q.prepare(sql);
                for (const QVariant &p : params)
                    q.addBindValue(p);
                ok = ok && q.exec();
                holding.set_value(ok);
                std::this_thread::sleep_for(hold);
                if (postgres)
                    db.commit();
                else
                    q.exec(QStringLiteral("commit"));
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_wrote = held.get();
    }
    ~OtherWorkstation() { finish(); }
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;

    // Whether its statement ran.
    bool wrote() const { return m_wrote; }
    // Waits until it has committed.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
    bool m_wrote = false;
};
