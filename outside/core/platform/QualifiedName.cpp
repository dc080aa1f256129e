/*
 * Builds the shared record behind a qualified name and its printed form.
 */
#include "core/platform/QualifiedName.h"

namespace Tessaron {

constinit const AtomicString QualifiedName::s_null;

QualifiedName::QualifiedName(const AtomicString& prefix, const AtomicString& localName,
                             const AtomicString& namespaceURI)
    : m_impl(adoptRef(new QualifiedNameImpl(prefix, localName, namespaceURI))) {}

String QualifiedName::toString() const {
    // A null and an empty prefix both print no colon; "svg" and "rect" give "svg:rect".
    if (prefix().isEmpty())
        return localName().string();
    return prefix().string() + ":" + localName().string();
}

} // namespace Tessaron
