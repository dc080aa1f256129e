/*
 * Copies, destroys, relinks and compares chains of shadows without recursion in the code here,
 * leaving all but the copying to shared linked-chain helpers.
 */
#include "core/document/style/ShadowData.h"

#include "core/platform/NextLinkedChain.h"

namespace Tessaron {

ShadowData::ShadowData(const ShadowData& o)
    : Zarn::FastAllocBase(), m_x(o.m_x), m_y(o.m_y), m_blur(o.m_blur), m_style(o.m_style),
      m_color(o.m_color) {
    ShadowData* tail = this;
    for (const ShadowData* source = o.m_next; source; source = source->m_next) {
        // The five-value constructor leaves m_next null, so each step makes one node; calling the
        // copy constructor here would recurse down the rest of the chain.
        tail->m_next = new ShadowData(source->m_x, source->m_y, source->m_blur,
                                      static_cast<ShadowStyle>(source->m_style), source->m_color);
        tail = tail->m_next;
    }
}

ShadowData::~ShadowData() {
    deleteNextLinkedChain(m_next, &ShadowData::m_next);
}

void ShadowData::setNext(ShadowData* next) {
    replaceNextLinkedChain(m_next, next, &ShadowData::m_next);
}

bool ShadowData::operator==(const ShadowData& o) const {
    return nextLinkedChainsEqual(
        this, &o, [](const ShadowData& a, const ShadowData& b) { return a.nodeEquals(b); });
}

} // namespace Tessaron
