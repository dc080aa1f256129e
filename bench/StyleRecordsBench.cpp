// Style records: equality runs on every style change, and a style copies a shared record before
// it changes one. Each record is compared with an equal record held apart (so every field is
// read) and copied, default and busy, beside a plain struct of the same fields whose equality
// is the compiler's memberwise one and whose lists are std::vectors.
#include "core/document/style/RenderStyle.h"
#include "graphics/geometry/RotateTransformOperation.h"
#include "graphics/geometry/TranslateTransformOperation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// The peers: the records' fields as plain values.
struct PlainColor {
    // Both fields take part in equality: two colors with the same rgb but different valid flags
    // are unequal, and so are two invalid ones whose rgb differs.
    uint32_t rgb = 0;
    bool valid = false;
    bool operator==(const PlainColor&) const = default;
};

struct PlainBorder {
    PlainColor color;
    uint16_t bits = 3;
    bool operator==(const PlainBorder&) const = default;
};

struct PlainNinePiece {
    // Compared and copied as a bare address: the pointed-to image is neither owned nor read.
    const void* image = nullptr;
    std::array<uint32_t, 4> slices{};
    uint8_t rules = 0;
    bool operator==(const PlainNinePiece&) const = default;
};

struct PlainSurround {
    std::array<uint32_t, 12> lengths{0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3};
    std::array<PlainBorder, 4> borders;
    PlainNinePiece image;
    std::array<int, 8> radii{};
    bool operator==(const PlainSurround&) const = default;
};

struct PlainShadow {
    int x = 0, y = 0, blur = 0, style = 0;
    PlainColor color;
    bool operator==(const PlainShadow&) const = default;
};

struct PlainRareInherited {
    PlainColor stroke;
    float strokeWidth = 0;
    PlainColor fill;
    // Held by value, so copying the record copies the whole list into a buffer of its own, and
    // equality checks the sizes before going through the shadows one by one.
    std::vector<PlainShadow> shadows;
    const void* highlight = nullptr;
    uint8_t flags1 = 0;
    uint8_t flags2 = 0x12;
    bool operator==(const PlainRareInherited&) const = default;
};

struct PlainAnimation {
    // Four characters, as are the names the busy record sets; common standard libraries keep
    // strings this short inside the object, so copying an animation needs no separate allocation
    // for its name.
    std::u16string name = u"none";
    int property = -2, iterationCount = 1;
    double delay = 0, duration = 0;
    int timingKind = 1;
    double x1 = 0.25, y1 = 0.1, x2 = 0.25, y2 = 1.0;
    uint8_t flags1 = 0, flags2 = 0;
    bool operator==(const PlainAnimation&) const = default;
};

struct PlainFillLayer {
    const void* image = nullptr;
    uint32_t x = 2, y = 2;
    uint16_t bits = 0;
    uint32_t width = 0, height = 0;
    uint8_t setBits = 0, typeBits = 0;
    bool operator==(const PlainFillLayer&) const = default;
};

struct PlainMarquee {
    uint32_t increment = 0x63;
    int speed = 85, loops = -1;
    uint8_t bits = 1;
    bool operator==(const PlainMarquee&) const = default;
};

struct PlainTransformOperation {
    int type = 0;
    // The defaulted equality compares the array's four elements, not its address.
    double values[4]{};
    bool operator==(const PlainTransformOperation&) const = default;
};

struct PlainTransform {
    // Copying the transform copies these pointers and raises their counts; the operations
    // themselves stay shared between the copies. A defaulted equality would compare addresses,
    // hence the handwritten one below.
    std::vector<std::shared_ptr<PlainTransformOperation>> operations;
    uint32_t x = 102402, y = 102402;
    float z = 0;
    bool operator==(const PlainTransform& o) const {
        // The size check has to come before the loop, which indexes both lists with the same i.
        if (x != o.x || y != o.y || z != o.z || operations.size() != o.operations.size())
            return false;
        for (size_t i = 0; i < operations.size(); ++i) {
            // Entries must not be null, as both are dereferenced unchecked. There is no address
            // shortcut here, so even an operation shared by both lists has its values compared.
            if (!(*operations[i] == *o.operations[i]))
                return false;
        }
        return true;
    }
};

// Shared sub-records: the same one, or equal ones.
template <typename T> bool sharedEqual(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Settles by address first, so a shared record is never read. Two null pointers are equal, and
    // a null beside a record is unequal because the second half needs both before it dereferences
    // them.
    return a == b || (a && b && *a == *b);
}

// Most of its parts sit behind shared pointers, where memberwise equality would only compare
// addresses, so the comparison is written out by hand. A field added here takes no part in
// equality until it is also added to operator==.
struct PlainRareNonInherited {
    int lineClamp = -1;
    float opacity = 1;
    std::shared_ptr<PlainMarquee> flexibleBox, marquee, multiCol;
    std::shared_ptr<PlainTransform> transform;
    uint8_t flags1 = 0, flags2 = 0;
    std::vector<PlainShadow> shadows;
    std::vector<std::shared_ptr<PlainAnimation>> animations, transitions;
    // Starts with one layer rather than empty, so a default record already pays for one list
    // element when copied or compared.
    std::vector<PlainFillLayer> mask{PlainFillLayer{}};
    PlainNinePiece maskBoxImage;
    int transformStyle = 0, backface = 0;
    float perspective = 0;
    uint32_t originX = 102402, originY = 102402;

    // Compares pairs in order after checking the sizes. Unlike sharedEqual it doesn't stop at
    // equal addresses, so a copy that shares its animations with the source still has each one's
    // fields read. Null entries are not allowed.
    static bool animationsEqual(const std::vector<std::shared_ptr<PlainAnimation>>& a,
                                const std::vector<std::shared_ptr<PlainAnimation>>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!(*a[i] == *b[i]))
                return false;
        }
        return true;
    }
    // The chain stops at the first difference, so only equal records run through to originY. In a
    // copy the four sub-record pointers match by address, while the shadow, animation, transition
    // and mask lists are compared element by element.
    bool operator==(const PlainRareNonInherited& o) const {
        return lineClamp == o.lineClamp && opacity == o.opacity &&
               sharedEqual(flexibleBox, o.flexibleBox) && sharedEqual(marquee, o.marquee) &&
               sharedEqual(multiCol, o.multiCol) && sharedEqual(transform, o.transform) &&
               flags1 == o.flags1 && flags2 == o.flags2 && shadows == o.shadows &&
               animationsEqual(animations, o.animations) &&
               animationsEqual(transitions, o.transitions) && mask == o.mask &&
               maskBoxImage == o.maskBoxImage && transformStyle == o.transformStyle &&
               backface == o.backface && perspective == o.perspective && originX == o.originX &&
               originY == o.originY;
    }
};

// Busy records: three shadows, four animations, two transitions, three mask layers and a
// transform of three operations.
ShadowData* threeShadows() {
    ShadowData* first = new ShadowData(1, 2, 3, NormalShadow, Color(0xFF102030));
    first->setNext(new ShadowData(4, 5, 6, InsetShadow, Color(0xFF405060)));
    // The third shadow is linked through the second, which gives the chain 1-2-3, 4-5-6, 7-8-9
    // behind the returned head.
    first->next()->setNext(new ShadowData(7, 8, 9, NormalShadow, Color(0x80708090)));
    return first;
}

// Builds the record through a style's own setters, then returns just that record. The returned
// RefPtr keeps it alive after the local style is gone.
RefPtr<StyleRareNonInheritedData> busyRare() {
    RefPtr<RenderStyle> style = RenderStyle::createDefaultStyle();
    style->setOpacity(0.5f);
    style->setBoxShadow(threeShadows());
    for (int i = 0; i < 4; ++i) {
        RefPtr<Animation> animation = Animation::create();
        // Gives fade, spin, fade, spin with durations 1, 2, 3 and 4, so no two animations are
        // alike; busyPlainRare repeats the same pattern.
        animation->setName(i % 2 ? "spin" : "fade");
        animation->setDuration(1 + i);
        style->accessAnimations()->append(animation);
    }
    for (int i = 0; i < 2; ++i) {
        RefPtr<Animation> transition = Animation::create();
        transition->setProperty(1215);
        style->accessTransitions()->append(transition);
    }
    // The style's existing first layer is reused, so adding two more makes the three.
    FillLayer* mask = style->accessMaskLayers();
    mask->setRepeat(NoRepeatFill);
    mask->setNext(new FillLayer(MaskFillLayer));
    mask->next()->setNext(new FillLayer(MaskFillLayer));
    mask->fillUnsetProperties();
    TransformOperations operations;
    operations.operations().append(
        RotateTransformOperation::create(30, TransformOperation::Rotate));
    operations.operations().append(TranslateTransformOperation::create(
        Length(10, Fixed), Length(20, Fixed), TransformOperation::Translate));
    operations.operations().append(
        RotateTransformOperation::create(60, TransformOperation::Rotate));
    style->setTransform(operations);
    return const_cast<StyleRareNonInheritedData*>(style->rareNonInheritedData());
}

// Matches busyRare in list lengths: three shadows, four animations, two transitions, three mask
// layers, three operations. Shadows, operations and mask layers keep their default values, which
// is enough because a record is only ever compared with its own copy. Change a count in one
// function and the other has to follow, or the paired rows no longer do like work.
PlainRareNonInherited busyPlainRare() {
    PlainRareNonInherited plain;
    plain.flexibleBox = std::make_shared<PlainMarquee>();
    plain.marquee = std::make_shared<PlainMarquee>();
    plain.multiCol = std::make_shared<PlainMarquee>();
    plain.transform = std::make_shared<PlainTransform>();
    for (int i = 0; i < 3; ++i)
        plain.transform->operations.push_back(std::make_shared<PlainTransformOperation>());
    plain.opacity = 0.5f;
    plain.shadows.resize(3);
    for (int i = 0; i < 4; ++i) {
        auto animation = std::make_shared<PlainAnimation>();
        animation->name = i % 2 ? u"spin" : u"fade";
        animation->duration = 1 + i;
        plain.animations.push_back(animation);
    }
    for (int i = 0; i < 2; ++i)
        plain.transitions.push_back(std::make_shared<PlainAnimation>());
    // Keeps the layer the record starts with and adds two.
    plain.mask.resize(3);
    return plain;
}

// Creates the four sub-records even for the default case. Left null, they would give a copy no
// reference counts to raise.
PlainRareNonInherited defaultPlainRare() {
    PlainRareNonInherited plain;
    plain.flexibleBox = std::make_shared<PlainMarquee>();
    plain.marquee = std::make_shared<PlainMarquee>();
    plain.multiCol = std::make_shared<PlainMarquee>();
    plain.transform = std::make_shared<PlainTransform>();
    return plain;
}

RefPtr<StyleRareNonInheritedData> defaultRare() {
    RefPtr<RenderStyle> style = RenderStyle::createDefaultStyle();
    return const_cast<StyleRareNonInheritedData*>(style->rareNonInheritedData());
}

// The copy is made once, before the loop, so only the comparison is timed.
template <typename Record> void compareRecords(benchmark::State& state, RefPtr<Record> a) {
    RefPtr<Record> b = a->copy();
    for (auto _ : state)
        benchmark::DoNotOptimize(*a == *b);
}

template <typename Plain> void comparePlain(benchmark::State& state, const Plain& a) {
    auto b = std::make_unique<Plain>(a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a == *b);
        // Plain's equality is fully visible to the compiler, which could otherwise compute it once
        // and reuse the result. The clobber makes it assume memory has changed, so each pass reads
        // the fields again.
        benchmark::ClobberMemory();
    }
}

template <typename Record> void copyRecords(benchmark::State& state, RefPtr<Record> a) {
    for (auto _ : state) {
        // The copy is released at the end of each pass, so the time covers making it and dropping
        // it.
        RefPtr<Record> copy = a->copy();
        benchmark::DoNotOptimize(copy.get());
    }
}

template <typename Plain> void copyPlain(benchmark::State& state, const Plain& a) {
    for (auto _ : state) {
        // Allocated on the heap and freed within the pass, so the row includes that cost; handing
        // the address to DoNotOptimize keeps the unused copy from being optimized away.
        auto copy = std::make_unique<Plain>(a);
        benchmark::DoNotOptimize(copy.get());
    }
}

void SurroundCompare(benchmark::State& s) {
    compareRecords<StyleSurroundData>(s, StyleSurroundData::create());
}
void SurroundComparePlain(benchmark::State& s) {
    // The temporary lives until the call returns, so the reference comparePlain holds stays valid
    // for the whole run.
    comparePlain(s, PlainSurround());
}
void SurroundCopy(benchmark::State& s) {
    copyRecords<StyleSurroundData>(s, StyleSurroundData::create());
}
void SurroundCopyPlain(benchmark::State& s) {
    copyPlain(s, PlainSurround());
}

void RareInheritedBusyCompare(benchmark::State& s) {
    RefPtr<StyleRareInheritedData> record = StyleRareInheritedData::create();
    // The shadow chain is the only thing that makes this record busy; its other fields stay as
    // create() left them.
    record->textShadow = threeShadows();
    compareRecords(s, record);
}
void RareInheritedBusyComparePlain(benchmark::State& s) {
    PlainRareInherited plain;
    plain.shadows.resize(3);
    comparePlain(s, plain);
}
void RareInheritedBusyCopy(benchmark::State& s) {
    RefPtr<StyleRareInheritedData> record = StyleRareInheritedData::create();
    record->textShadow = threeShadows();
    copyRecords(s, record);
}
void RareInheritedBusyCopyPlain(benchmark::State& s) {
    PlainRareInherited plain;
    plain.shadows.resize(3);
    copyPlain(s, plain);
}

void RareDefaultCompare(benchmark::State& s) {
    compareRecords(s, defaultRare());
}
void RareDefaultComparePlain(benchmark::State& s) {
    comparePlain(s, defaultPlainRare());
}
void RareBusyCompare(benchmark::State& s) {
    compareRecords(s, busyRare());
}
void RareBusyComparePlain(benchmark::State& s) {
    comparePlain(s, busyPlainRare());
}
void RareDefaultCopy(benchmark::State& s) {
    copyRecords(s, defaultRare());
}
void RareDefaultCopyPlain(benchmark::State& s) {
    copyPlain(s, defaultPlainRare());
}
void RareBusyCopy(benchmark::State& s) {
    copyRecords(s, busyRare());
}
void RareBusyCopyPlain(benchmark::State& s) {
    copyPlain(s, busyPlainRare());
}

void TransformBusyCompare(benchmark::State& s) {
    RefPtr<StyleRareNonInheritedData> rare = busyRare();
    // Record is named explicitly because it can't be deduced from a raw pointer; the pointer
    // converts to the RefPtr parameter.
    compareRecords<StyleTransformData>(s, const_cast<StyleTransformData*>(rare->transform.get()));
}
void TransformBusyComparePlain(benchmark::State& s) {
    // The temporary record, and with it the transform, lives until the call ends. The copy shares
    // the three operations, yet all of their values are compared, since PlainTransform has no
    // address shortcut.
    comparePlain(s, *busyPlainRare().transform);
}

// Each engine row is registered right before its plain peer, and benchmarks run in registration
// order by default, so the two figures to compare appear next to each other.
BENCHMARK(SurroundCompare);
BENCHMARK(SurroundComparePlain);
BENCHMARK(SurroundCopy);
BENCHMARK(SurroundCopyPlain);
BENCHMARK(RareInheritedBusyCompare);
BENCHMARK(RareInheritedBusyComparePlain);
BENCHMARK(RareInheritedBusyCopy);
BENCHMARK(RareInheritedBusyCopyPlain);
BENCHMARK(RareDefaultCompare);
BENCHMARK(RareDefaultComparePlain);
BENCHMARK(RareBusyCompare);
BENCHMARK(RareBusyComparePlain);
BENCHMARK(RareDefaultCopy);
BENCHMARK(RareDefaultCopyPlain);
BENCHMARK(RareBusyCopy);
BENCHMARK(RareBusyCopyPlain);
BENCHMARK(TransformBusyCompare);
BENCHMARK(TransformBusyComparePlain);

} // namespace
