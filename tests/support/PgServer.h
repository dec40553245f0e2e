#pragma once
// A PostgreSQL server of a test's own, to stop and start again while the
// program runs (the shared test server must keep running for the others).
// Made like the CTest fixture's: initdb and pg_ctl in a fresh private folder,
// run as "postgres" when the tests run as root.

#include <QString>

namespace testdb {

class PgServer {
public:
    PgServer() = default;
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Whether the server programs are installed.
    static bool available();
    // Makes the data folder and starts the server; false (with why()) when
    // it could not.
    bool create();
    bool stop();
    bool start();
    int port() const { return m_port; }
    QString server() const { return QStringLiteral("127.0.0.1:") + QString::number(m_port); }
    QString why() const { return m_why; }
    // A database of that name on the server.
    bool createDatabase(const QString &name);

private:
    bool run(const QStringList &command, int timeoutMs = 60000);

    QString m_bin;
    QString m_dir;
    int m_port = 0;
    bool m_running = false;
    QString m_why;
    QString m_lastOutput;
};

} // namespace testdb
