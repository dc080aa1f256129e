// Family lists: copies share their tail, and releases walk it without recursion.

#include "graphics/fonts/FontFamily.h"

namespace Tessaron {

FontFamily::FontFamily(const FontFamily& other) : m_family(other.m_family), m_next(other.m_next) {}

FontFamily& FontFamily::operator=(const FontFamily& other) {
    // Each assignment takes the new reference before dropping the old one, so assigning a list
    // to itself is harmless.
    m_family = other.m_family;
    m_next = other.m_next;
    return *this;
}

FontFamily::~FontFamily() = default;

void FontFamily::appendFamily(Zarn::PassRefPtr<SharedFontFamily> family) {
    m_next = family;
}

Zarn::PassRefPtr<SharedFontFamily> FontFamily::releaseNext() {
    return m_next.release();
}

void SharedFontFamily::deref() {
    SharedFontFamily* node = this;
    while (node) {
        if (node->m_refCount > 1) {
            --node->m_refCount;
            return;
        }
        // Detach the successor first, so deleting this node does not release it recursively.
        SharedFontFamily* next = node->releaseNext().leakRef();
        delete node;
        node = next;
    }
}

bool operator==(const FontFamily& a, const FontFamily& b) {
    if (a.family() != b.family())
        return false;
    const FontFamily* ap = a.next();
    const FontFamily* bp = b.next();
    while (ap != bp) {
        if (!ap || !bp || ap->family() != bp->family())
            return false;
        ap = ap->next();
        bp = bp->next();
    }
    return true;
}

} // namespace Tessaron
