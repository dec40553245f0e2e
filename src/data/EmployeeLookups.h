#pragma once
// The drop-down lists of people, one shared model each: every employee,
// the employees in service, and the serving officers who may approve. Each
// row shows the number (ID), the name (EName), the rank (RangeName), its
// kind (RKindLocal) and whether the post is civilian (Madany).
//
// Nothing is read until a list is looked at. What was read stays until
// invalidate(): call it when an employee or a rank is stored or deleted,
// and when the catalog is opened again.

#include <QObject>
#include <QString>

namespace tk {
class LookupModel;
}

class EmployeeLookups : public QObject {
    Q_OBJECT
public:
    explicit EmployeeLookups(const QString &connectionName, QObject *parent = nullptr);
    ~EmployeeLookups() override;

    tk::LookupModel &allEmployees() { return *m_all; }
    tk::LookupModel &servingEmployees() { return *m_serving; }
    tk::LookupModel &servingOfficers() { return *m_officers; }

    void invalidate();

private:
    tk::LookupModel *m_all;
    tk::LookupModel *m_serving;
    tk::LookupModel *m_officers;
};
