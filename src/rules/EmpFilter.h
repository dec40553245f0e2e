#pragma once

#include <QString>
#include <QVariantList>

// A set of employees for the lists and counts: everybody, or one group,
// office or branch by its number.
class EmpFilter {
public:
    enum class Kind { All, Group, Office, Branch };

    EmpFilter() = default;
    static EmpFilter group(int gid) { return EmpFilter(Kind::Group, gid); }
    static EmpFilter office(int officeId) { return EmpFilter(Kind::Office, officeId); }
    static EmpFilter branch(int branchId) { return EmpFilter(Kind::Branch, branchId); }
    // The lists' one-number code: 1 to 9 a group, 11 to 99 the office
    // code - 10, 101 and up the branch code - 100; 0, 10, 100 (and anything
    // below 1) everybody. Groups from 10 and offices from 90 have no code:
    // the window names them through group() and office().
    static EmpFilter fromCode(int code);

    Kind kind() const { return m_kind; }
    int id() const { return m_id; }
    // " and E.GID=?" (E.OfficeID, E.BranchID) for the employee alias E, or
    // nothing for everybody; its value comes from params().
    QString condition() const;
    QVariantList params() const;

private:
    EmpFilter(Kind kind, int id) : m_kind(kind), m_id(id) {}
    Kind m_kind = Kind::All;
    int m_id = 0;
};
