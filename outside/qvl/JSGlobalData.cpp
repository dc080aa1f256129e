#include "qvl/JSGlobalData.h"

#include "qvl/Identifier.h"
#include "zarn/FastMalloc.h"

namespace Qvl {

JSGlobalData::JSGlobalData() : m_identifierTable(new IdentifierTable) {}

JSGlobalData::~JSGlobalData() {
    delete m_identifierTable;
}

PassRefPtr<JSGlobalData> JSGlobalData::create() {
    return adoptRef(new JSGlobalData);
}

void* JSGlobalData::operator new(size_t size) {
    return Zarn::fastMalloc(size);
}
void JSGlobalData::operator delete(void* p) {
    Zarn::fastFree(p);
}

} // namespace Qvl
