#pragma once
// Stand-in: what one script engine instance shares; the time-out checker only counts and times.
// The identifier table, the heap, the pending exception, the common identifiers and
// structures, the script time-out and the global objects, shared among its execution states.

#include "qvl/Heap.h"
#include "qvl/Identifier.h"
#include "qvl/JSValue.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Qvl {

class IdentifierTable;
class JSGlobalObject;
class Structure;

// The names the engine itself looks up.
struct CommonIdentifiers {
    explicit CommonIdentifiers(JSGlobalData*);

    Identifier underscoreProto; // "__proto__": reads the prototype
    Identifier length;
    Identifier message;
    Identifier name;
    Identifier prototype;
    Identifier toString;
    Identifier valueOf;
};

// The script time-out. Nothing here runs long enough to need one; the checker keeps the start
// count that nested calls raise and lower, and reset() restarts the clock.
class TimeoutChecker {
public:
    void start() {
        if (!m_startCount)
            reset();
        ++m_startCount;
    }
    void stop() {
        if (m_startCount)
            --m_startCount;
    }
    void reset();
    unsigned startCount() const { return m_startCount; }
    double timeExecuting() const;

private:
    unsigned m_startCount = 0;
    double m_timeStarted = 0;
};

class JSGlobalData : public Zarn::RefCounted<JSGlobalData> {
public:
    static PassRefPtr<JSGlobalData> create();
    ~JSGlobalData();

    IdentifierTable* identifierTable() const { return m_identifierTable; }
    Heap& heap() { return *m_heap; }
    const CommonIdentifiers& propertyNames() const { return *m_propertyNames; }
    TimeoutChecker& timeoutChecker() { return m_timeoutChecker; }
    // Tells apart global datas that lived at the same address, for tables built once per data.
    unsigned serial() const { return m_serial; }

    // Non-empty while an exception is pending.
    JSValue exception;

    // What the embedder keeps per script engine instance (the DOM's wrapper cache). Owned;
    // deleted after the heap, so cells may still reach it while they are destroyed.
    struct ClientData {
        virtual ~ClientData() = default;
    };
    ClientData* clientData = nullptr;

    Structure* stringStructure() const { return m_stringStructure.get(); }
    Structure* numberStructure() const { return m_numberStructure.get(); }
    Structure* getterSetterStructure() const { return m_getterSetterStructure.get(); }

    // Global objects are roots of the heap while they are registered.
    void addGlobalObject(JSGlobalObject*);
    void removeGlobalObject(JSGlobalObject*);
    const Zarn::Vector<JSGlobalObject*>& globalObjects() const { return m_globalObjects; }
    // For the collector: the global objects and the pending exception.
    void markRoots();

    static void* operator new(size_t size);
    static void operator delete(void* p);

private:
    JSGlobalData();

    IdentifierTable* m_identifierTable;
    Heap* m_heap;
    CommonIdentifiers* m_propertyNames;
    TimeoutChecker m_timeoutChecker;
    unsigned m_serial;
    RefPtr<Structure> m_stringStructure;
    RefPtr<Structure> m_numberStructure;
    RefPtr<Structure> m_getterSetterStructure;
    Zarn::Vector<JSGlobalObject*> m_globalObjects;
};

} // namespace Qvl
