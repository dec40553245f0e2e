/*
 * Keeps the signed-in user and a flag; signing out resets both, so the accessors report no one.
 */
#include "data/Session.h"

void Session::signIn(const User &user)
{
    m_user = user;
    m_signedIn = true;
}

void Session::signOut()
{
    m_user = User();
    m_signedIn = false;
}

QString Session::userLine() const
{
    return QStringLiteral("المستخدم الحالي: ") + (m_signedIn ? m_user.name : QString());
}
