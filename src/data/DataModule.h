#pragma once
// The data module: the one database connection, every table and query
// dataset of the program, and the SQL services on them.

#include "data/EmployeeLookups.h"
#include "data/Session.h"
#include "data/Writes.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"

#include <QObject>
#include <QSqlDatabase>
#include <functional>

namespace presence {
struct Summary;
}

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject *parent = nullptr);
    ~DataModule() override;

    // ---- connection ---------------------------------------------------
    // Connects with the options' settings (empty server: the embedded
    // catalog), falls back to the embedded catalog with the message
    // "تم الاتصال بقاعدة البيانات المحلية" (never once this run has worked
    // on the server), makes the catalog's tables when it has none, and opens
    // the small reference lists (the tables that grow with the catalog are
    // read by their first user). Returns false with `error` set when no connection
    // could be made or the catalog's tables could not be created.
    bool OpenDB(const QString &server, const QString &userName, const QString &password,
                const QString &catalog, QString *error = nullptr);
    void CloseDB();
    // Regains the server connection after it was lost: the same settings,
    // then what belonged to the old connection (the per-connection work
    // table; the table datasets when they were closed). Commands call it
    // through the toolkit when they find the connection gone; it says so
    // once, and says when the server cannot be reached.
    bool Reconnect();
    // Whether this run has worked on the shared server (then it never falls
    // back to the embedded catalog).
    bool startedOnServer() const { return m_startedOnServer; }
    bool connected() const;
    bool isPostgres() const;
    QSqlDatabase database() const;
    QString connectionName() const;
    // Where the embedded catalog lives (default: the user's data folder);
    // the program's log, staffrec.log, is kept there too.
    static void setEmbeddedPath(const QString &path);
    static QString embeddedPath();

    // ---- who is signed in ----------------------------------------------
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }
    // The write path every change of the catalog passes (Writes.h).
    data::Writes &writes() { return m_writes; }

    // ---- SQL services -------------------------------------------------
    // Runs any statement on sql1; never throws. A query leaves its rows in
    // sql1; a statement without rows leaves sql1 closed. Returns whether the
    // statement ran; a failure is logged with its statement to stderr.
    bool DoSql(const QString &sql, const QVariantList &params = {});
    // Schema operations (identifiers come from code, never from users).
    bool Add2Table(tk::Dataset &table, const QString &column, const QString &sqlType,
                   bool hasDefault, const QString &defaultText, bool notNull);
    bool DelFromTable(tk::Dataset &table, const QString &column);
    bool AddRelation(tk::Dataset &table, tk::Dataset &refTable, const QString &column,
                     const QString &refColumn, const QString &constraint);
    bool DelRelation(tk::Dataset &table, const QString &constraint);
    static void OpenTable(tk::Dataset &table);

    // ---- units of work ------------------------------------------------
    // A transaction that holds one employee until commit() (rolled back when
    // it ends otherwise), so that a check and the write it guards are one
    // step for every workstation: two approvals of overlapping records of
    // one employee cannot both pass. PostgreSQL locks the employee's row
    // (waiting at most ten seconds), SQLite takes the write lock at once.
    // Several employees are held in ascending order of their numbers, so
    // two units of work never wait for each other crosswise.
    class EmployeeLock {
    public:
        EmployeeLock(DataModule &data, const QVariant &employee);
        EmployeeLock(DataModule &data, const QVariantList &employees);
        ~EmployeeLock();
        EmployeeLock(const EmployeeLock &) = delete;
        EmployeeLock &operator=(const EmployeeLock &) = delete;

        bool held() const { return m_open && m_error.isEmpty(); }
        QString error() const { return m_error; }
        bool commit();

    private:
        void end();
        tk::failure::Kind take(DataModule &data, const QVariantList &employees);

        DataModule &m_data;
        QSqlDatabase m_db;
        bool m_open = false;
        QString m_error;
    };
    // Whether an EmployeeLock of this module is open: a write made now is
    // part of that unit of work.
    bool inUnitOfWork() const { return m_unitsOfWork > 0; }

    // ---- backup and restore (Backup.cpp) ------------------------------
    // Copies the catalog to the file; "خطأ في النسخ" when that fails.
    // Refused with the not-permitted message while nobody is signed in.
    bool BackUp(const QString &fileName);
    enum class RestoreResult { Refused, Failed, Restored };
    // Puts the catalog back from the file. The gate, when given, is asked
    // first; refused: "خطأ لم يتم استرجاع شيء" and nothing else happens. The
    // file is checked before anything changes, then the connection is closed
    // and the catalog replaced in one step; a bad file or a failed
    // replacement: "خطأ في النسخ" (with the reason on a second line when a
    // row of the file breaks the catalog's rules) and the catalog as it
    // was. Only the rows of the catalog's own tables come back. Unless refused,
    // the caller starts the program again.
    RestoreResult Restore(const QString &fileName, const std::function<bool()> &passwordGate = {});

    // ---- administration --------------------------------------------------
    // Closes the table dataset, deletes its rows and opens it again; false
    // when the delete or the reopening failed. A refused delete leaves the
    // dataset closed, for the caller to reopen once it has rolled back.
    bool EmptyTable(tk::Dataset &table);
    // Empties every table that deleting all data empties, in a fixed order
    // and one transaction: all of them or none. Refused unless an
    // administrator is signed in.
    bool EmptyAllTables();
    // Brings an older catalog forward in one transaction; refused unless an
    // administrator is signed in.
    bool UpgradeCatalog(QString *error = nullptr);

    // ---- hooks for windows built on top -------------------------------
    std::function<void(bool show)> showFirstTimePanel;   // OpenDB's first-time panel

    // ---- dataset rules and presence (DataRules.cpp) -------------------
    // Attaches the dataset rules; called once by the constructor.
    void InstallRules();
    // Recomputes every serving employee's presence state for today in one
    // transaction (presence::recompute: workstations take turns); false
    // when a statement failed (it was skipped) or the transaction could not
    // be committed. `summary`, when given, gets what it found when it
    // returns true.
    bool UpdatePresence(presence::Summary *summary = nullptr);
    // A hook into a window of a later layer (the absence window: what
    // rules::updateAbsenceDays found).
    std::function<void(bool stillAbsent, const QString &fromDay, const QString &toDay)> onNotInDays;

    // ---- table datasets (opening order) -------------------------------
    tk::Dataset &EmpTB() { return *m_EmpTB; }
    tk::Dataset &BranchTB() { return *m_BranchTB; }
    tk::Dataset &SecTB() { return *m_SecTB; }
    tk::Dataset &DepTB() { return *m_DepTB; }
    tk::Dataset &OfficeTB() { return *m_OfficeTB; }
    tk::Dataset &RangeTB() { return *m_RangeTB; }
    tk::Dataset &VacTB() { return *m_VacTB; }
    tk::Dataset &BadelTB() { return *m_BadelTB; }
    tk::Dataset &BalanceTB() { return *m_BalanceTB; }
    tk::Dataset &UserTB() { return *m_UserTB; }
    tk::Dataset &GroupTB() { return *m_GroupTB; }
    tk::Dataset &VacTypeTB() { return *m_VacTypeTB; }
    tk::Dataset &FBalanceTB() { return *m_FBalanceTB; }
    tk::Dataset &NotInTb() { return *m_NotInTb; }
    tk::Dataset &DoraTB() { return *m_DoraTB; }
    tk::Dataset &MPosTB() { return *m_MPosTB; }
    tk::Dataset &EValTB() { return *m_EValTB; }

    // ---- query datasets -----------------------------------------------
    tk::Dataset &AppVacSQL() { return *m_AppVacSQL; }
    // The drop-down lists of people, read as they are looked at.
    EmployeeLookups &lookups() { return *m_lookups; }
    // The shared work dataset of DoSql.
    tk::Dataset &sql1() { return *m_sql1; }

private:
    tk::Dataset *m_EmpTB, *m_BranchTB, *m_SecTB, *m_DepTB, *m_OfficeTB, *m_RangeTB, *m_VacTB,
        *m_BadelTB, *m_BalanceTB, *m_UserTB, *m_GroupTB, *m_VacTypeTB, *m_FBalanceTB,
        *m_NotInTb, *m_DoraTB, *m_MPosTB, *m_EValTB;
    tk::Dataset *m_AppVacSQL, *m_sql1;
    QString m_connectionName;
    EmployeeLookups *m_lookups;
    int m_unitsOfWork = 0;
    Session m_session;
    data::Writes m_writes{*this};
    // The server settings of the last OpenDB (empty server: embedded).
    QString m_server, m_user, m_password, m_catalog;
    bool m_startedOnServer = false;
    bool m_tablesOpened = false;         // the last OpenDB got as far as the tables
    bool m_connectionLost = false;       // said once until the connection is back
    bool regain();
    bool connectServer(QString *error);
    bool prepareCatalog(QString *error);
    void openTables();
};

