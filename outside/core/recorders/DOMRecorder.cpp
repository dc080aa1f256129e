#include "core/recorders/DOMRecorder.h"

namespace Tessaron {

size_t DOMRecorder::count(DOMRecord::Kind kind) const {
    size_t n = 0;
    for (const DOMRecord& record : m_records)
        n += record.kind == kind;
    return n;
}

void DOMRecorder::add(const DOMRecord& record, Node* node, Attribute* attribute) {
    if (m_recording)
        m_records.append(record);
    if (m_hook) {
        // The hook may replace itself; run a copy.
        Hook hook = m_hook;
        hook(record, node, attribute);
    }
}

} // namespace Tessaron
