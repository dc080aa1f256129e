#pragma once
// Stand-in: a credential's user name, password and persistence, with its comparison.
// How long to keep them is the persistence; null texts become empty ones.

#include "core/platform/text/String.h"

namespace Tessaron {

enum CredentialPersistence {
    CredentialPersistenceNone,
    CredentialPersistenceForSession,
    CredentialPersistencePermanent,
};

class Credential {
public:
    // The empty credential: empty user and password, kept for no time.
    Credential() : m_user(""), m_password("") {}
    Credential(const String& user, const String& password, CredentialPersistence persistence)
        : m_user(user.isNull() ? String("") : user),
          m_password(password.isNull() ? String("") : password), m_persistence(persistence) {}

    bool isEmpty() const { return m_user.isEmpty() && m_password.isEmpty(); }
    const String& user() const { return m_user; }
    const String& password() const { return m_password; }
    bool hasPassword() const { return !m_password.isEmpty(); }
    int persistence() const { return m_persistence; }

    static bool compare(const Credential& a, const Credential& b) {
        return a.m_user == b.m_user && a.m_password == b.m_password &&
               a.m_persistence == b.m_persistence;
    }

private:
    String m_user;
    String m_password;
    int m_persistence = CredentialPersistenceNone;
};

inline bool operator==(const Credential& a, const Credential& b) {
    return Credential::compare(a, b);
}

} // namespace Tessaron
