// The bound-object field: reads and writes go to the platform object by name with the script
// locks dropped; a bound object read back is its instance's script value.
#include "bindings/BalField.h"

#include "qvl/ExecState.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSLock.h"
#include "qvl/JSString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Qvl;
using namespace Qvl::Bindings;

namespace {

// Keeps values by name and notes, for each call, whether the script lock was held.
class RecordingObject : public WebObject {
public:
    WebValue* get(const char* name) override {
        calls.push_back(std::string("get ") + name + lockState());
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
    void set(const char* name, const WebValue& value) override {
        calls.push_back(std::string("set ") + name + lockState());
        values.insert_or_assign(name, value);
    }
    static std::string lockState() {
        return JSLock::currentThreadIsHoldingLock() ? " (locked)" : " (unlocked)";
    }

    std::map<std::string, WebValue> values;
    std::vector<std::string> calls;
};

TEST(BalField, ReadsAndWritesTheBoundObjectByName) {
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    JSGlobalObject* global = JSGlobalObject::create(globalData.get());
    ExecState exec(global);
    RefPtr<RootObject> root = RootObject::create(global);
    RecordingObject object;
    RefPtr<BalInstance> instance = BalInstance::getBalInstance(&object, root);

    BalField field("answer");
    EXPECT_STREQ(field.name(), "");
    JSLock lock;
    EXPECT_TRUE(field.valueFromInstance(&exec, instance.get()).isUndefined());
    field.setValueToInstance(&exec, instance.get(), jsNumber(&exec, 42));
    EXPECT_EQ(field.valueFromInstance(&exec, instance.get()).toInt32(&exec), 42);
    EXPECT_EQ(object.calls,
              (std::vector<std::string>{"get answer (unlocked)", "set answer (unlocked)",
                                        "get answer (unlocked)"}));
    EXPECT_TRUE(JSLock::currentThreadIsHoldingLock());

    // A bound object comes back as its instance's script value, an object.
    RecordingObject inner;
    object.values.insert_or_assign("child", WebValue(&inner));
    BalField child("child");
    JSValue value = child.valueFromInstance(&exec, instance.get());
    EXPECT_TRUE(value.isObject());
    EXPECT_TRUE(asObject(value)->get(&exec, Identifier(&exec, "boundObject")).isTrue());
    EXPECT_EQ(findRootObject(global), root.get());
}

} // namespace
