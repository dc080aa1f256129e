// Collections: sequential item(i) and nextItem over a form of 10,000 controls and a live list
// of 100,000 elements, beside iterating a materialised std::vector of the same elements (bare,
// and reading each element's tag as any user of the items does: the collections must read each
// element they pass, so that walk shows what memory alone costs); and lookups through the form's
// id cache beside a std::unordered_map keyed by the same atoms.
#include "core/document/dom/Document.h"
#include "core/document/html/HTMLFormElement.h"
#include "core/platform/HTMLNames.h"
#include "document/dom/DynamicNodeList.h"
#include "document/dom/HTMLFormCollection.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace Tessaron;

namespace {

// Builds two DOM trees once, on first use, and times several ways of visiting the same elements.
// Each benchmark fetches its shared setup before its timing loop starts, so building the tree
// isn't measured. The setups record raw element pointers in document order while they build, which
// lets the vector rows pass the same elements in the same order as the collection rows. Item
// counts are reported per element, making the rows comparable.
constexpr unsigned formControls = 10000;
// Must stay a multiple of 4: ListSetup makes listElements / 4 sections of four paragraphs, here
// 25,000 sections.
constexpr unsigned listElements = 100000;

class ParagraphList final : public DynamicNodeList {
public:
    static RefPtr<ParagraphList> create(Node* root) { return adoptRef(new ParagraphList(root)); }
    // Sections and spans are rejected, so the list's length equals listElements and index i
    // matches elements[i] in ListSetup.
    bool acceptsElement(const Element* element) const override {
        return element->hasTagName(HTMLNames::pTag);
    }

private:
    explicit ParagraphList(Node* root) : DynamicNodeList(root) {}
};

// The document's tree keeps the elements alive; form and controls are raw pointers into it, so
// they hold only while the document lives and the controls stay in place.
struct FormSetup {
    FormSetup() {
        document = Document::create();
        ExceptionCode ec = 0;
        RefPtr<Element> body = document->createElement(HTMLNames::bodyTag);
        document->appendChild(body, ec);
        RefPtr<Element> formElement = document->createElement(HTMLNames::formTag);
        body->appendChild(formElement, ec);
        form = static_cast<HTMLFormElement*>(formElement.get());
        for (unsigned i = 0; i < formControls; ++i) {
            RefPtr<Element> input = document->createElement(HTMLNames::inputTag);
            // Appended, not `"c" + text`, which GCC 12's release build takes for an overlapping
            // copy.
            std::string name = "c";
            name += std::to_string(i);
            // The same atom goes into the attribute and into ids, so a later lookup by impl()
            // pointer finds the element. For i = 42 the id is "c42"; no two controls share one.
            AtomicString id(String::fromUTF8(name.c_str()));
            input->setAttribute(HTMLNames::idAttr, id);
            form->appendChild(input, ec);
            ids.push_back(id);
            controls.push_back(input.get());
        }
        collection = HTMLFormCollection::create(form);
    }
    RefPtr<Document> document;
    HTMLFormElement* form;
    RefPtr<HTMLFormCollection> collection;
    std::vector<AtomicString> ids;
    std::vector<Element*> controls;
};

// Never deleted, so the raw pointers stay valid for the whole run, however many times the library
// calls a benchmark function.
FormSetup& formSetup() {
    static FormSetup* setup = new FormSetup;
    return *setup;
}

struct ListSetup {
    ListSetup() {
        document = Document::create();
        ExceptionCode ec = 0;
        RefPtr<Element> root = document->createElement(HTMLNames::divTag);
        document->appendChild(root, ec);
        // Paragraphs in small sections, with a span between, so the walk crosses levels.
        for (unsigned i = 0; i < listElements / 4; ++i) {
            RefPtr<Element> section = document->createElement(HTMLNames::divTag);
            for (int j = 0; j < 4; ++j) {
                RefPtr<Element> p = document->createElement(HTMLNames::pTag);
                section->appendChild(p, ec);
                elements.push_back(p.get());
            }
            // The span is not added to elements, as the list doesn't accept it either.
            section->appendChild(document->createElement(HTMLNames::spanTag), ec);
            root->appendChild(section, ec);
        }
        list = ParagraphList::create(root.get());
    }
    RefPtr<Document> document;
    RefPtr<ParagraphList> list;
    std::vector<Element*> elements;
};

ListSetup& listSetup() {
    static ListSetup* setup = new ListSetup;
    return *setup;
}

// Calls item with 0 to count - 1 in ascending order, starting again from 0 on each iteration.
template <typename Item> void sequential(benchmark::State& state, unsigned count, Item&& item) {
    for (auto _ : state) {
        for (unsigned i = 0; i < count; ++i)
            benchmark::DoNotOptimize(item(i));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void vectorWalk(benchmark::State& state, const std::vector<Element*>& elements) {
    for (auto _ : state) {
        for (Element* element : elements)
            benchmark::DoNotOptimize(element);
        // Makes the compiler assume memory has changed, so the pointers are loaded again on the
        // next pass.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * elements.size());
}

void vectorWalkReadingTags(benchmark::State& state, const std::vector<Element*>& elements) {
    for (auto _ : state) {
        // Unlike vectorWalk, this dereferences each pointer, so the element's own memory is
        // touched.
        for (Element* element : elements)
            benchmark::DoNotOptimize(element->tagName().impl());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * elements.size());
}

void FormItem(benchmark::State& state) {
    FormSetup& setup = formSetup();
    sequential(state, formControls, [&](unsigned i) { return setup.collection->item(i); });
}

void FormNextItem(benchmark::State& state) {
    FormSetup& setup = formSetup();
    for (auto _ : state) {
        // item(0) puts the collection back at its start on every pass; nextItem takes no index and
        // ends the walk with null.
        for (Node* n = setup.collection->item(0); n; n = setup.collection->nextItem())
            benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * formControls);
}

void FormVector(benchmark::State& state) {
    vectorWalk(state, formSetup().controls);
}

void FormVectorReadingTags(benchmark::State& state) {
    vectorWalkReadingTags(state, formSetup().controls);
}

void NodeListItem(benchmark::State& state) {
    ListSetup& setup = listSetup();
    sequential(state, listElements, [&](unsigned i) { return setup.list->item(i); });
}

void NodeListVector(benchmark::State& state) {
    vectorWalk(state, listSetup().elements);
}

void NodeListVectorReadingTags(benchmark::State& state) {
    vectorWalkReadingTags(state, listSetup().elements);
}

void FormNamedItemCache(benchmark::State& state) {
    FormSetup& setup = formSetup();
    // Fills the cache before timing, since the loop reads idCache directly. The result of get is
    // dereferenced untested, which relies on every id in ids having an entry.
    setup.collection->updateNameCache();
    CollectionCache* cache = setup.collection->info();
    for (auto _ : state) {
        for (const AtomicString& id : setup.ids)
            benchmark::DoNotOptimize(cache->idCache.get(id.impl())->at(0));
    }
    state.SetItemsProcessed(state.iterations() * setup.ids.size());
}

void UnorderedMapNamedItem(benchmark::State& state) {
    FormSetup& setup = formSetup();
    // Keyed by pointer, so hashing never reads the characters. Each id maps to a vector, to match
    // the at(0) step of the cache row.
    std::unordered_map<StringImpl*, std::vector<Element*>> map;
    for (unsigned i = 0; i < formControls; ++i)
        map[setup.ids[i].impl()].push_back(setup.controls[i]);
    for (auto _ : state) {
        for (const AtomicString& id : setup.ids)
            benchmark::DoNotOptimize(map.find(id.impl())->second[0]);
    }
    state.SetItemsProcessed(state.iterations() * setup.ids.size());
}

} // namespace

// A filter may run any one of these alone, so none may rely on another having built the setup.
BENCHMARK(FormItem);
BENCHMARK(FormNextItem);
BENCHMARK(FormVector);
BENCHMARK(FormVectorReadingTags);
BENCHMARK(NodeListItem);
BENCHMARK(NodeListVector);
BENCHMARK(NodeListVectorReadingTags);
BENCHMARK(FormNamedItemCache);
BENCHMARK(UnorderedMapNamedItem);

BENCHMARK_MAIN();
