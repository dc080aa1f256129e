// Attribute lookups on maps of 1, 8 and 32 attributes (the last one asked for, so every
// attribute is passed over) by qualified name and by name text, beside a linear search of a
// std::vector of (name, value) pairs of std::u16string. Class lists: splitting a class
// attribute of eight names into atoms beside a split into std::vector<std::u16string>.
#include "core/document/dom/Attribute.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/platform/HTMLNames.h"
#include "document/dom/ClassNamesData.h"
#include "document/dom/NamedNodeMap.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tessaron;

namespace {

std::u16string attributeName(int i) {
    std::string name = "data-attr" + std::to_string(i);
    return std::u16string(name.begin(), name.end());
}

const UChar* units(const std::u16string& text) {
    return reinterpret_cast<const UChar*>(text.data());
}

struct Fixture {
    explicit Fixture(int count) {
        AtomicString::init();
        document = Document::create(false);
        element = document->createElement(HTMLNames::divTag);
        for (int i = 0; i < count; ++i) {
            std::u16string name = attributeName(i);
            QualifiedName qualified(nullAtom, AtomicString(units(name), name.size()), nullAtom);
            element->setAttribute(qualified, AtomicString("value"));
            names.push_back(qualified);
            pairs.emplace_back(name, u"value");
        }
        lastText = String(units(pairs.back().first), pairs.back().first.size());
    }
    RefPtr<Document> document;
    RefPtr<Element> element;
    std::vector<QualifiedName> names;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    String lastText;
};

void AttributeItemByName(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    NamedNodeMap* map = fixture.element->attributes();
    // A name made apart from the map's, so the match goes by local name and namespace.
    QualifiedName wanted(nullAtom, fixture.names.back().localName(), nullAtom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(map->getAttributeItem(wanted));
    }
}
BENCHMARK(AttributeItemByName)->Arg(1)->Arg(8)->Arg(32);

void AttributeItemByText(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    NamedNodeMap* map = fixture.element->attributes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(map->getAttributeItem(fixture.lastText, false));
    }
}
BENCHMARK(AttributeItemByText)->Arg(1)->Arg(8)->Arg(32);

void VectorSearchByName(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    const auto& pairs = fixture.pairs;
    std::u16string wanted = pairs.back().first;
    for (auto _ : state) {
        const std::pair<std::u16string, std::u16string>* found = nullptr;
        for (const auto& pair : pairs) {
            if (pair.first == wanted) {
                found = &pair;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(VectorSearchByName)->Arg(1)->Arg(8)->Arg(32);

const char16_t classText[] = u"  header main\tnav-item active  selected  x-large item-7 last ";

void ClassNamesCreateVector(benchmark::State& state) {
    AtomicString::init();
    String text(units(classText), sizeof classText / 2 - 1);
    // The atoms exist already, as they do for the class names of a page's elements.
    ClassNamesData kept(text, false);
    kept.createVector();
    for (auto _ : state) {
        ClassNamesData names(text, false);
        names.createVector();
        benchmark::DoNotOptimize(names.names().data());
    }
}
BENCHMARK(ClassNamesCreateVector);

void SplitIntoStdVector(benchmark::State& state) {
    std::u16string text(classText);
    auto isSpace = [](char16_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    };
    for (auto _ : state) {
        std::vector<std::u16string> names;
        size_t start = 0;
        while (true) {
            while (start < text.size() && isSpace(text[start]))
                ++start;
            if (start >= text.size())
                break;
            size_t end = start;
            while (end < text.size() && !isSpace(text[end]))
                ++end;
            names.emplace_back(text, start, end - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(SplitIntoStdVector);

} // namespace
