#pragma once
// FontFamily: a font's list of family names. The first family is held by value; the rest are
// SharedFontFamily nodes that copies of a list share, so copying a list costs one reference.

#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class SharedFontFamily;

class FontFamily {
public:
    FontFamily() = default;
    FontFamily(const FontFamily&);
    FontFamily& operator=(const FontFamily&);
    ~FontFamily();

    void setFamily(const AtomicString& family) { m_family = family; }
    const AtomicString& family() const { return m_family; }
    bool familyIsEmpty() const { return m_family.isEmpty(); }

    const FontFamily* next() const;
    void appendFamily(Zarn::PassRefPtr<SharedFontFamily>);
    Zarn::PassRefPtr<SharedFontFamily> releaseNext();

private:
    AtomicString m_family;
    Zarn::RefPtr<SharedFontFamily> m_next;
};

// A list node after the first. Dropping the last reference releases the rest of the chain
// in a loop, so a list of any length goes without recursion.
class SharedFontFamily : public FontFamily, public Zarn::FastAllocBase {
public:
    static Zarn::PassRefPtr<SharedFontFamily> create() {
        return Zarn::adoptRef(new SharedFontFamily);
    }

    void ref() { ++m_refCount; }
    void deref();
    bool hasOneRef() const { return m_refCount == 1; }
    int refCount() const { return m_refCount; }

private:
    SharedFontFamily() = default;

    int m_refCount = 1;
};

inline const FontFamily* FontFamily::next() const {
    return m_next.get();
}

// Same first name and, node by node, either the very same shared node (the rest is then
// equal without a walk) or the same family name; lists of different lengths differ.
bool operator==(const FontFamily&, const FontFamily&);
inline bool operator!=(const FontFamily& a, const FontFamily& b) {
    return !(a == b);
}

} // namespace Tessaron
