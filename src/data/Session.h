#pragma once
// Who is signed in. The main window sets it at sign-in and sign-out; the
// rules and services that write read it at the moment they write, so a
// window left open across a sign-out acts with the rights of whoever is
// signed in now.

#include <QString>

class Session {
public:
    struct User {
        int uid = 0;                 // the account's number; 0: none (automatic administrator)
        QString userName;            // as typed at sign-in
        QString name;                // the employee's name, as shown
        bool admin = false;
        bool automatic = false;      // the first-time sign-in of a catalog without administrators
    };

    void signIn(const User &user);
    void signOut();

    bool signedIn() const { return m_signedIn; }
    bool isAdmin() const { return m_signedIn && m_user.admin; }
    // The automatic first-time administrator, who has no account.
    bool automatic() const { return m_signedIn && m_user.automatic; }
    int uid() const { return m_signedIn ? m_user.uid : 0; }
    QString userName() const { return m_signedIn ? m_user.userName : QString(); }
    const User &user() const { return m_user; }
    // "المستخدم الحالي: " and the signed-in user's name, as the start page
    // and the printed letters show it.
    QString userLine() const;

private:
    User m_user;
    bool m_signedIn = false;
};
