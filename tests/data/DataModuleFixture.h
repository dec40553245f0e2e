#pragma once
// A data module opened on a fresh catalog of the running engine, with
// message boxes answered and recorded, and rows for fixtures added with
// bound values.

#include "TestDb.h"
#include "data/DataModule.h"
#include "toolkit/Messages.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class DataModuleFixture {
public:
    // Opens the module.
    bool open()
    {
        tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
        tk::msg::clearLog();
        const testdb::Catalog catalog = testdb::fresh(testdb::engine());
        DataModule::setEmbeddedPath(m_dir.path());
        m_form = std::make_unique<DataModule>();
        QString error;
        const bool ok = catalog.engine == QLatin1String("sqlite")
            ? m_form->OpenDB(QString(), QString(), QString(), QStringLiteral("staffrec"), &error)
            : m_form->OpenDB(catalog.server, catalog.user, catalog.password, catalog.name, &error);
        if (!ok)
            qWarning() << "OpenDB:" << error;
        // The module's rules hold for whoever is signed in; a fixture works
        // as an administrator unless a test signs in someone else.
        m_form->session().signIn({0, QStringLiteral("tester"), QStringLiteral("tester"), true, false});
        return ok;
    }

    ~DataModuleFixture()
    {
        if (QSqlDatabase::contains(kOther))
            testdb::disconnect(kOther);
        if (m_form)
            m_form->CloseDB();
        tk::msg::setResponder({});
    }

    DataModule &form() { return *m_form; }

    // Runs a statement with bound values; fails the test's check when it fails.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_form->database());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (q.exec())
            return true;
        qWarning() << sql << q.lastError().text();
        return false;
    }

    // A row with its key given: PostgreSQL numbers identity columns itself
    // unless told to take the value.
    bool insertWithKey(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
        const QString overriding = m_form->isPostgres() ? QStringLiteral(" overriding system value") : QString();
        return exec(QStringLiteral("insert into %1 (%2)%3 values (%4)")
                        .arg(table, columns.join(QLatin1Char(',')), overriding, marks),
                    values);
    }

    // The first column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_form->database());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }

    // A second connection to the same catalog: sees only what was committed.
    QSqlDatabase otherConnection()
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_form->database(), kOther);
        db.open();
        return db;
    }

private:
    static inline const QString kOther = QStringLiteral("fixture_other");
    QTemporaryDir m_dir;
    std::unique_ptr<DataModule> m_form;
};
