#pragma once
// Stand-in: the bound-object interface, as far as the bound-object field passes and expects.
// The abstraction layer's objects of the embedding platform reached from script by name
// (WebObject), the values they exchange (WebValue), the script-side instance made for such an
// object (BalInstance) and the root object that ties instances to the global object they were
// made under (RootObject, findRootObject); Field is the base of the bound fields.

#include "qvl/JSValue.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Qvl {

class ExecState;
class JSGlobalObject;

namespace Bindings {

class WebObject;

// A value crossing to or from the platform: a script value, or a bound platform object.
class WebValue : public Zarn::FastAllocBase {
public:
    WebValue(ExecState*, JSValue value) : m_value(value) {}
    explicit WebValue(WebObject* object) : m_object(object) {}
    // A value holding undefined. The layer keeps one for the process, so whoever asks for it
    // owns nothing.
    static WebValue* balUndefined();

    WebObject* object() const { return m_object; }
    JSValue jsValue() const { return m_value; }

private:
    JSValue m_value = jsUndefined();
    WebObject* m_object = nullptr; // not held
};

// A platform object whose values are got and set by name. get gives a value it keeps owning,
// or null when it has none.
class WebObject {
public:
    virtual ~WebObject() = default;
    virtual WebValue* get(const char* name) = 0;
    // The value is the caller's; the object copies what it keeps.
    virtual void set(const char* name, const WebValue&) = 0;
};

// The global object bound instances belong to. Counted.
class RootObject : public Zarn::RefCounted<RootObject>, public Zarn::FastAllocBase {
public:
    // Registers the root for the global object; findRootObject finds it while it lives.
    static PassRefPtr<RootObject> create(JSGlobalObject*);
    ~RootObject();
    JSGlobalObject* globalObject() const { return m_globalObject; }

private:
    explicit RootObject(JSGlobalObject* globalObject) : m_globalObject(globalObject) {}
    JSGlobalObject* m_globalObject;
};

// The root made for the global object, or null.
RootObject* findRootObject(JSGlobalObject*);

class Instance : public Zarn::RefCounted<Instance>, public Zarn::FastAllocBase {
public:
    virtual ~Instance() = default;
    // The script value standing for the instance.
    virtual JSValue valueOf(ExecState*) const = 0;
};

// The instance of a bound platform object: its script value is a plain object of the root's
// global object that remembers the instance.
class BalInstance final : public Instance {
public:
    static PassRefPtr<BalInstance> getBalInstance(WebObject*, PassRefPtr<RootObject>);
    ~BalInstance() override;

    WebObject* getObject() const { return m_object; }
    RootObject* rootObject() const { return m_rootObject.get(); }
    JSValue valueOf(ExecState*) const override;

private:
    BalInstance(WebObject* object, PassRefPtr<RootObject> root)
        : m_object(object), m_rootObject(root) {}
    WebObject* m_object; // not held
    RefPtr<RootObject> m_rootObject;
    mutable JSValue m_value; // made on first use, protected while the instance lives
};

// A field of a bound class: reading and writing it goes to the instance.
class Field {
public:
    virtual JSValue valueFromInstance(ExecState*, const Instance*) const = 0;
    virtual void setValueToInstance(ExecState*, const Instance*, JSValue) const = 0;
    virtual ~Field() = default;
};

} // namespace Bindings
} // namespace Qvl
