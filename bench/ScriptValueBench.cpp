// Property reads: JSObject::get of own properties (inline and outside storage) and of a
// property two links up the prototype chain, beside a lookup of the same names in a
// std::unordered_map<std::u16string, value>. Conversions: toUInt32 of immediate integers and of
// number cells, beside a plain cast of a double.
#include "qvl/ExecState.h"
#include "qvl/JSGlobalData.h"
#include "qvl/JSObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace Qvl;

namespace {

// Each benchmark builds its own fixture before its timed loop, so allocation, name creation and
// map filling stay out of the measurement. The engine benchmarks and their map peers draw on that
// one fixture, which keeps names, texts and map entries in step. The conversion benchmarks take
// 1024 numbers made ahead of time, and every result goes through DoNotOptimize so that the work is
// kept.
constexpr int propertyCount = 16;

// Links object to an empty parent and that to grandparent, so "inherited" is found only on the
// third object. The order of globalData and exec matters: members are initialized in declaration
// order, and exec is built from globalData's pointer.
struct Objects {
    RefPtr<JSGlobalData> globalData = JSGlobalData::create();
    ExecState exec{globalData.get()};
    JSObject* grandparent;
    JSObject* object;
    std::vector<Identifier> names;
    std::vector<std::u16string> texts;
    std::unordered_map<std::u16string, uintptr_t> map;

    Objects() {
        grandparent = JSObject::create(&exec, jsNull());
        JSObject* parent = JSObject::create(&exec, grandparent);
        object = JSObject::create(&exec, parent);
        for (int i = 0; i < propertyCount; ++i) {
            std::string name = "property" + std::to_string(i);
            names.emplace_back(&exec, name.c_str());
            texts.emplace_back(name.begin(), name.end());
            object->putDirect(names.back(), jsNumber(&exec, i));
            map.emplace(texts.back(), JSValue::immediateInt(i).word());
        }
        grandparent->putDirect(Identifier(&exec, "inherited"), jsNumber(&exec, 99));
    }
};

void OwnGetOurs(benchmark::State& state) {
    Objects o;
    for (auto _ : state) {
        for (const Identifier& name : o.names)
            benchmark::DoNotOptimize(o.object->get(&o.exec, name));
    }
    // Counts property reads, not passes: one iteration adds 16 items, so the rate compares
    // directly with the map peer's.
    state.SetItemsProcessed(state.iterations() * propertyCount);
}
BENCHMARK(OwnGetOurs);

void OwnGetStdMap(benchmark::State& state) {
    Objects o;
    for (auto _ : state) {
        // The result of find is dereferenced without a check against end(), which holds only
        // because the constructor put every entry of texts into the map.
        for (const std::u16string& text : o.texts)
            benchmark::DoNotOptimize(o.map.find(text)->second);
    }
    state.SetItemsProcessed(state.iterations() * propertyCount);
}
BENCHMARK(OwnGetStdMap);

// Two misses on the way up, then a hit: three lookups in the peer as well.
void PrototypeGetOurs(benchmark::State& state) {
    Objects o;
    // Made once outside the loop, so the timing covers the walk up the chain and not the making of
    // the name.
    Identifier inherited(&o.exec, "inherited");
    for (auto _ : state)
        benchmark::DoNotOptimize(o.object->get(&o.exec, inherited));
}
BENCHMARK(PrototypeGetOurs);

void PrototypeGetStdMap(benchmark::State& state) {
    Objects o;
    std::unordered_map<std::u16string, uintptr_t> parent;
    std::unordered_map<std::u16string, uintptr_t> grandparent = {{u"inherited", 199}};
    // Ordered like the prototype chain: 16 entries without the name, an empty map, then the one
    // that holds it.
    const std::unordered_map<std::u16string, uintptr_t>* chain[] = {&o.map, &parent, &grandparent};
    std::u16string inherited = u"inherited";
    for (auto _ : state) {
        uintptr_t found = 0;
        for (auto* map : chain) {
            auto it = map->find(inherited);
            if (it != map->end()) {
                found = it->second;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(PrototypeGetStdMap);

// With cells set, the added 0.25 keeps every value fractional: i = 1 gives 3500000.25. From i =
// 614 (2149000000.25) the values also exceed the signed 32-bit range, while the largest,
// 3580500000.25, still fits in 32 unsigned bits. Otherwise the values are ints up to 999471.
std::vector<JSValue> numbers(ExecState* exec, bool cells) {
    std::vector<JSValue> values;
    for (int i = 0; i < 1024; ++i)
        values.push_back(cells ? jsNumber(exec, i * 3.5e6 + 0.25) : jsNumber(exec, i * 977));
    return values;
}

void ToUInt32Integers(benchmark::State& state) {
    Objects o;
    auto values = numbers(&o.exec, false);
    for (auto _ : state) {
        for (JSValue v : values)
            benchmark::DoNotOptimize(v.toUInt32(&o.exec));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(ToUInt32Integers);

void ToUInt32NumberCells(benchmark::State& state) {
    Objects o;
    auto values = numbers(&o.exec, true);
    for (auto _ : state) {
        for (JSValue v : values)
            benchmark::DoNotOptimize(v.toUInt32(&o.exec));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(ToUInt32NumberCells);

// Uses the same 1024 doubles as the number cells, but held directly in a vector. The cast passes
// through int64_t, which drops the fraction, and then keeps the low 32 bits.
void PlainCastOfDouble(benchmark::State& state) {
    std::vector<double> values;
    for (int i = 0; i < 1024; ++i)
        values.push_back(i * 3.5e6 + 0.25);
    for (auto _ : state) {
        for (double d : values)
            benchmark::DoNotOptimize(static_cast<uint32_t>(static_cast<int64_t>(d)));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(PlainCastOfDouble);

} // namespace
