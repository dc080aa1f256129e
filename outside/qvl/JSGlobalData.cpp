/*
 * Builds and tears down the state that one script engine instance shares, keeps the list of global
 * objects that serve as heap roots, and measures script time. The collector reaches live cells
 * through markRoots, so a global object has to be registered for as long as it should survive by
 * itself.
 */
#include "qvl/JSGlobalData.h"

#include "qvl/Identifier.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/Structure.h"
#include "zarn/CurrentTime.h"
#include "zarn/FastMalloc.h"

namespace Qvl {

CommonIdentifiers::CommonIdentifiers(JSGlobalData* globalData)
    : underscoreProto(globalData, "__proto__"), length(globalData, "length"),
      message(globalData, "message"), name(globalData, "name"), prototype(globalData, "prototype"),
      toString(globalData, "toString"), valueOf(globalData, "valueOf") {}

void TimeoutChecker::reset() {
    m_timeStarted = Zarn::currentTime();
}

double TimeoutChecker::timeExecuting() const {
    return m_startCount ? Zarn::currentTime() - m_timeStarted : 0;
}

namespace {

// Serials start at 1, as the counter is raised before it is returned.
unsigned nextSerial() {
    static unsigned serial;
    return ++serial;
}

} // namespace

// Members are initialized in the order of their declaration, so the identifier table and the heap
// exist before the common identifiers are built from this global data.
JSGlobalData::JSGlobalData()
    : m_identifierTable(new IdentifierTable),
      m_heap(new (Zarn::fastMalloc(sizeof(Heap))) Heap(this)),
      m_propertyNames(new (Zarn::fastMalloc(sizeof(CommonIdentifiers))) CommonIdentifiers(this)),
      m_serial(nextSerial()), m_stringStructure(Structure::create(jsNull(), TypeInfo(StringType))),
      m_numberStructure(Structure::create(jsNull(), TypeInfo(NumberType))),
      m_getterSetterStructure(Structure::create(jsNull(), TypeInfo(GetterSetterType))) {}

// The order matters. The list is emptied first, so global objects destroyed with the heap find
// nothing to remove. The heap goes before the client data and the structures, which dying cells
// may still use, and the identifier table goes last. Heap and identifiers were built in fastMalloc
// memory, hence the explicit destructor calls.
JSGlobalData::~JSGlobalData() {
    m_globalObjects.clear();
    exception = JSValue();
    m_heap->~Heap();
    Zarn::fastFree(m_heap);
    delete clientData;
    m_propertyNames->~CommonIdentifiers();
    Zarn::fastFree(m_propertyNames);
    m_stringStructure = nullptr;
    m_numberStructure = nullptr;
    m_getterSetterStructure = nullptr;
    delete m_identifierTable;
}

PassRefPtr<JSGlobalData> JSGlobalData::create() {
    return adoptRef(new JSGlobalData);
}

void JSGlobalData::addGlobalObject(JSGlobalObject* object) {
    m_globalObjects.append(object);
}

void JSGlobalData::removeGlobalObject(JSGlobalObject* object) {
    for (size_t i = 0; i < m_globalObjects.size(); ++i) {
        if (m_globalObjects[i] == object) {
            m_globalObjects.remove(i);
            return;
        }
    }
}

void JSGlobalData::markRoots() {
    for (JSGlobalObject* object : m_globalObjects)
        JSValue(object).markIfNeeded();
    exception.markIfNeeded();
}

void* JSGlobalData::operator new(size_t size) {
    return Zarn::fastMalloc(size);
}
void JSGlobalData::operator delete(void* p) {
    Zarn::fastFree(p);
}

} // namespace Qvl
