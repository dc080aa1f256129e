#pragma once
// The data one script engine instance shares among its execution states. So far it holds the
// identifier table; later parts of the engine add to it.

#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Qvl {

class IdentifierTable;

class JSGlobalData : public Zarn::RefCounted<JSGlobalData> {
public:
    static PassRefPtr<JSGlobalData> create();
    ~JSGlobalData();

    IdentifierTable* identifierTable() const { return m_identifierTable; }

    static void* operator new(size_t size);
    static void operator delete(void* p);

private:
    JSGlobalData();

    IdentifierTable* m_identifierTable;
};

} // namespace Qvl
