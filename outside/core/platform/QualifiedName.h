#pragma once
// Stand-in: the qualified name value and its comparisons, without the table that interns records.
// A name with a prefix, a local name and a namespace, all atoms. Copies share one record, so a
// tag test usually settles on the record pointer; names made apart still compare equal when
// their three atoms are the same.

#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class QualifiedName {
public:
    class QualifiedNameImpl : public Zarn::RefCounted<QualifiedNameImpl>,
                              public Zarn::FastAllocBase {
    public:
        QualifiedNameImpl(const AtomicString& prefix, const AtomicString& localName,
                          const AtomicString& namespaceURI)
            : m_prefix(prefix), m_localName(localName), m_namespace(namespaceURI) {}

        const AtomicString m_prefix;
        const AtomicString m_localName;
        const AtomicString m_namespace;
    };

    // The null name: no record. Constant-initialised, so globals of this type need no start-up
    // code.
    constexpr QualifiedName() = default;
    QualifiedName(const AtomicString& prefix, const AtomicString& localName,
                  const AtomicString& namespaceURI);

    bool isNull() const { return !m_impl; }
    QualifiedNameImpl* impl() const { return m_impl.get(); }

    const AtomicString& prefix() const { return m_impl ? m_impl->m_prefix : s_null; }
    const AtomicString& localName() const { return m_impl ? m_impl->m_localName : s_null; }
    const AtomicString& namespaceURI() const { return m_impl ? m_impl->m_namespace : s_null; }

    // Same local name and namespace; the prefix does not count.
    bool matches(const QualifiedName& other) const {
        return m_impl == other.m_impl ||
               (localName() == other.localName() && namespaceURI() == other.namespaceURI());
    }

    // The prefix, a ":" when there is one, and the local name.
    String toString() const;

private:
    static constinit const AtomicString s_null;

    RefPtr<QualifiedNameImpl> m_impl;
};

inline bool operator==(const QualifiedName& a, const QualifiedName& b) {
    return a.impl() == b.impl() || (a.prefix() == b.prefix() && a.localName() == b.localName() &&
                                    a.namespaceURI() == b.namespaceURI());
}
inline bool operator!=(const QualifiedName& a, const QualifiedName& b) {
    return !(a == b);
}

} // namespace Tessaron
