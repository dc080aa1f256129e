// Objects: property reads along the prototype chain through every kind of storage, structures
// that rebuild their tables, static tables, class info, calls, errors and the script lock.
#include "qvl/ArgList.h"
#include "qvl/Error.h"
#include "qvl/ExecState.h"
#include "qvl/JSFunction.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSLock.h"
#include "qvl/JSObject.h"
#include "qvl/JSString.h"
#include "qvl/Lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace Qvl;

namespace {

// Checks script objects from the outside: tests store values under names, read them back through
// get, and compare them as integers or as text. The fixture gives each test a fresh global data,
// global object and ExecState. Names belong to one global data, so a name has to come from the
// same one as the object it is looked up in. Later tests go below that surface to structure
// tables, a static table at file scope and class info chains. The lock test at the end uses none
// of the fixture.
class ObjectTest : public testing::Test {
protected:
    Identifier id(const char* name) { return Identifier(&exec, name); }
    std::string text(JSValue v) {
        UString s = v.toString(&exec);
        return std::string(s.data(), s.data() + s.size());
    }

    // The order of these three matters: global is made from globalData and exec from global, and
    // members are built from top to bottom and torn down in reverse.
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    JSGlobalObject* global = JSGlobalObject::create(globalData.get());
    ExecState exec{global};
};

// Reads name from the this value of the call, so a getter built on it shows which object was
// handed over. That value has to be an object, as it goes straight to asObject.
JSValue returnThisName(ExecState* exec, JSObject*, JSValue thisValue, const ArgList&) {
    return asObject(thisValue)->get(exec, Identifier(exec, "name"));
}

TEST_F(ObjectTest, GetReadsEveryKindOfStorageAndTheChain) {
    // The null prototype ends the chain here, which is why missing and toString come out undefined
    // below.
    JSObject* proto = JSObject::create(&exec, jsNull());
    proto->putDirect(id("inherited"), jsNumber(&exec, 7));
    proto->putDirect(id("shadowed"), jsNumber(&exec, 1));
    JSObject* object = JSObject::create(&exec, proto);
    // Three values fit inline; the fourth moves all of them to an outside vector.
    object->putDirect(id("a"), jsNumber(&exec, 10));
    object->putDirect(id("shadowed"), jsNumber(&exec, 2));
    EXPECT_EQ(object->structure()->propertyStorageCapacity(), 3u);
    EXPECT_EQ(object->get(&exec, id("a")).toInt32(&exec), 10);
    // These twenty bring the count to 22; reading a afterwards shows that the earlier values moved
    // along.
    for (int i = 0; i < 20; ++i)
        object->putDirect(id(("p" + std::to_string(i)).c_str()), jsNumber(&exec, i));
    EXPECT_GT(object->structure()->propertyStorageCapacity(), 3u);
    object->putDirect(id("name"), jsString(&exec, "own name"));
    object->defineGetter(&exec, id("viaGetter"), JSFunction::create(&exec, returnThisName));

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"a", "10"},
        {"p0", "0"},
        {"p19", "19"},
        {"shadowed", "2"},
        {"inherited", "7"},
        {"missing", "undefined"},
        {"viaGetter", "own name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(object->get(&exec, id(c.name))), c.expected);
    }
    EXPECT_EQ(object->get(&exec, globalData->propertyNames().underscoreProto), JSValue(proto));
    EXPECT_EQ(proto->get(&exec, globalData->propertyNames().underscoreProto), jsNull());
    EXPECT_TRUE(JSObject::create(&exec, jsNull())->get(&exec, id("anything")).isUndefined());
    EXPECT_TRUE(object->get(&exec, id("toString")).isUndefined());
    EXPECT_EQ(text(JSObject::create(&exec, global->objectPrototype())), "[object Object]");
}

TEST_F(ObjectTest, PutDeleteAndSetters) {
    JSObject* object = JSObject::create(&exec, global->objectPrototype());
    PutPropertySlot slot;
    object->put(&exec, id("x"), jsNumber(&exec, 1), slot);
    object->putWithAttributes(&exec, id("fixed"), jsNumber(&exec, 2), ReadOnly | DontDelete);
    object->put(&exec, id("fixed"), jsNumber(&exec, 3), slot);
    EXPECT_EQ(object->get(&exec, id("fixed")).toInt32(&exec), 2);
    EXPECT_FALSE(object->deleteProperty(&exec, id("fixed")));
    EXPECT_TRUE(object->deleteProperty(&exec, id("x")));
    EXPECT_TRUE(object->get(&exec, id("x")).isUndefined());
    object->put(&exec, id("x"), jsNumber(&exec, 4), slot);
    EXPECT_EQ(object->get(&exec, id("x")).toInt32(&exec), 4);

    // A setter on the prototype takes the value instead of a new own property.
    JSObject* child = JSObject::create(&exec, object);
    // The lambda captures nothing, so it can serve as a host function like returnThisName. It
    // writes received on its this value, which is child, where the put began, and not object,
    // which owns the setter.
    object->defineSetter(&exec, id("sink"),
                         JSFunction::create(&exec, [](ExecState* e, JSObject*, JSValue thisValue,
                                                      const ArgList& args) {
                             asObject(thisValue)->putDirect(Identifier(e, "received"), args.at(0));
                             return jsUndefined();
                         }));
    child->put(&exec, id("sink"), jsNumber(&exec, 9), slot);
    EXPECT_EQ(child->get(&exec, id("received")).toInt32(&exec), 9);
    // getDirect looks at own properties alone; an empty value means that child got no sink of its
    // own.
    EXPECT_TRUE(child->getDirect(id("sink")).isEmpty());

    // A prototype chain never loops.
    object->put(&exec, globalData->propertyNames().underscoreProto, child, slot);
    // object is already the prototype of child, so taking child as its own prototype would close a
    // circle. The put leaves the old link in place.
    EXPECT_EQ(object->prototype(), JSValue(global->objectPrototype()));
}

TEST_F(ObjectTest, StructuresRebuildTheTablesTheyHandedOn) {
    RefPtr<Structure> base = JSObject::createStructure(jsNull());
    JSObject* first = new (&exec) JSObject(base);
    first->putDirect(id("x"), jsNumber(&exec, 1));
    RefPtr<Structure> afterX = first->structure();
    first->putDirect(id("y"), jsNumber(&exec, 2));
    EXPECT_EQ(afterX->propertyTable(), nullptr) << "the newer structure took the table";
    EXPECT_EQ(afterX->previousID(), base.get());

    // A second object of the middle structure reads through a rebuilt table.
    JSObject* second = new (&exec) JSObject(afterX);
    // The structure already has a place for x, but this object has stored nothing there, so the
    // read gives the empty value and not undefined. The lookup also rebuilds the table, as the
    // next line shows.
    EXPECT_TRUE(second->getDirect(id("x")).isEmpty());
    EXPECT_NE(afterX->propertyTable(), nullptr);
    // y was added by the structure after this one and must not leak into the rebuilt table.
    EXPECT_TRUE(second->get(&exec, id("y")).isUndefined());
    second->putDirect(id("x"), jsNumber(&exec, 5));
    EXPECT_EQ(second->structure(), afterX.get()) << "an existing name keeps the structure";
    EXPECT_EQ(second->get(&exec, id("x")).toInt32(&exec), 5);
    EXPECT_EQ(first->get(&exec, id("x")).toInt32(&exec), 1);
    EXPECT_EQ(first->get(&exec, id("y")).toInt32(&exec), 2);

    // Long chains of transitions, rebuilt from an early link.
    JSObject* wide = new (&exec) JSObject(base);
    // steps[150] is the structure wide had right after w150 was added, so it knows w0 to w150. The
    // references keep the earlier links alive for the rebuild.
    Zarn::Vector<RefPtr<Structure>> steps;
    for (int i = 0; i < 200; ++i) {
        wide->putDirect(id(("w" + std::to_string(i)).c_str()), jsNumber(&exec, i));
        steps.append(wide->structure());
    }
    JSObject* reader = new (&exec) JSObject(steps[150]);
    unsigned attributes;
    // Offsets are given out from 0 in the order of adding, so w150 sits at 150; a name added later
    // is reported as -1.
    EXPECT_EQ(reader->structure()->get(id("w150").ustring().rep(), attributes), 150);
    EXPECT_EQ(reader->structure()->get(id("w151").ustring().rep(), attributes), -1);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(wide->get(&exec, id(("w" + std::to_string(i)).c_str())).toInt32(&exec), i);
}

JSValue staticGetter(ExecState* exec, const Identifier& name, const PropertySlot&) {
    return jsString(exec, UString(name.ustring()));
}

const HashTableValue staticValues[] = {
    {"alpha", DontDelete, staticGetter, nullptr},   {"beta", DontDelete, staticGetter, nullptr},
    {"gamma", DontDelete, staticGetter, nullptr},   {"delta", DontDelete, staticGetter, nullptr},
    {"epsilon", DontDelete, staticGetter, nullptr}, {nullptr, 0, nullptr, nullptr}};
// Two buckets for five names, so most share one.
const HashTable crowdedTable = {7, 1, staticValues, nullptr, 0};

TEST_F(ObjectTest, StaticTablesAreBuiltOnceAndFollowTheirChains) {
    // The first lookup builds the table, although crowdedTable is const; the pointer kept below
    // shows that later lookups reuse it.
    EXPECT_EQ(crowdedTable.entry(&exec, id("alpha"))->getter, &staticGetter);
    const HashEntry* built = crowdedTable.table;
    ASSERT_NE(built, nullptr);
    for (const char* name : {"alpha", "beta", "gamma", "delta", "epsilon"}) {
        const HashEntry* entry = crowdedTable.entry(&exec, id(name));
        ASSERT_NE(entry, nullptr) << name;
        // Compares pointers: the key has to be the identifier's shared rep, not a copy with the
        // same text.
        EXPECT_EQ(entry->key, id(name).ustring().rep());
    }
    EXPECT_EQ(crowdedTable.entry(&exec, id("zeta")), nullptr);
    EXPECT_EQ(crowdedTable.table, built) << "built once";

    // Another global data has other identifiers: the table is built again for it.
    RefPtr<JSGlobalData> other = JSGlobalData::create();
    ExecState otherExec(other.get());
    EXPECT_NE(crowdedTable.entry(&otherExec, Identifier(&otherExec, "gamma")), nullptr);
    // crowdedTable outlives the test, so its built table is dropped here, while the global data
    // whose identifiers it was built for still exists.
    crowdedTable.deleteTable();
}

TEST_F(ObjectTest, ClassInfoChains) {
    static const ClassInfo unrelated = {"Unrelated", nullptr, nullptr};
    JSCell* function = JSFunction::create(&exec, returnThisName);
    // isObject follows the parent links of the class info: a function counts as a JSFunction and
    // as a JSObject, while JSArray and an info outside its chain are refused.
    EXPECT_TRUE(function->isObject(&JSFunction::s_info));
    EXPECT_TRUE(function->isObject(&JSObject::s_info));
    EXPECT_FALSE(function->isObject(&JSArray::s_info));
    EXPECT_FALSE(function->isObject(&unrelated));
    EXPECT_FALSE(jsString(&exec, "s")->isObject(&JSObject::s_info));
}

TEST_F(ObjectTest, CallsArraysAndPendingErrors) {
    MarkedArgumentBuffer args;
    args.append(jsNumber(&exec, 1));
    args.append(jsString(&exec, "two"));
    JSArray* array = constructArray(&exec, args);
    EXPECT_EQ(array->get(&exec, id("length")).toInt32(&exec), 2);
    EXPECT_EQ(text(array->get(&exec, 1)), "two");
    EXPECT_EQ(text(array->get(&exec, id("0"))), "1");
    EXPECT_TRUE(array->get(&exec, 2).isUndefined());

    JSFunction* thrower =
        JSFunction::create(&exec, [](ExecState* e, JSObject*, JSValue, const ArgList&) {
            return throwError(e, TypeError, "bad value");
        });
    CallData callData;
    CallType callType = thrower->getCallData(callData);
    ASSERT_EQ(callType, CallTypeHost);
    EXPECT_FALSE(exec.hadException());
    JSValue result = call(&exec, thrower, callType, callData, jsUndefined(), ArgList());
    ASSERT_TRUE(exec.hadException()) << "the exception is left pending";
    // The error object travels back as the return value of the call and also stays pending on
    // exec; both are the same object.
    EXPECT_EQ(exec.exception(), result);
    EXPECT_EQ(text(asObject(result)->get(&exec, id("name"))), "TypeError");
    EXPECT_EQ(text(asObject(result)->get(&exec, id("message"))), "bad value");
    exec.clearException();
    JSValue syntax = throwError(&exec, SyntaxError);
    exec.clearException();
    EXPECT_EQ(text(asObject(syntax)->get(&exec, id("name"))), "SyntaxError");
    // No text was given, so message reads as undefined and not as an empty string.
    EXPECT_TRUE(asObject(syntax)->get(&exec, id("message")).isUndefined());

    CallData none;
    EXPECT_EQ(jsString(&exec, "not callable")->getCallData(none), CallTypeNone);
}

TEST(JSLockTest, DropAllLocksReleasesEveryLevel) {
    JSLock outer;
    JSLock inner;
    EXPECT_EQ(JSLock::lockCount(), 2u);
    {
        JSLock::DropAllLocks dropped(false);
        EXPECT_EQ(JSLock::lockCount(), 0u);
        // Another thread can take the lock meanwhile.
        bool took = false;
        // The thread makes a JSLock of its own, which it can get because both levels were given
        // up. join comes before took is read, so the write is seen.
        std::thread other([&] {
            JSLock lock;
            took = JSLock::currentThreadIsHoldingLock();
        });
        other.join();
        EXPECT_TRUE(took);
    }
    // Leaving the block takes both levels back, not just one.
    EXPECT_EQ(JSLock::lockCount(), 2u);
}

} // namespace
