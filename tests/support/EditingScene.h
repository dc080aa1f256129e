/*
 * Turns a string of bytes into a small set of DOM trees and a run of editing commands on them, so
 * that the same bytes read in the same order give the same scene and the same commands. One reader
 * is shared by the whole run: building a scene takes the first bytes, and making each command
 * takes the next ones. Commands are built here but not applied; that is left to the caller. Two
 * checks serve before and after a command: a text form of the trees for comparing states, and a
 * walk that tests the sibling and parent links.
 */
#pragma once
// Random editing over small documents, shared by the editing tests and the editing fuzz target.
// A scene is a fixture document, a subtree of it outside the tree, and a second document; byte
// choices pick a fixture, renderer flags and editing commands with arguments drawn from every
// node of the scene (or null), offsets running past both ends.

#include "core/document/editing/CompositeEditCommand.h"
#include "core/document/rendering/RenderObject.h"
#include "document/editing/JoinTextNodesCommand.h"
#include "document/editing/MergeIdenticalElementsCommand.h"
#include "document/editing/RemoveNodeCommand.h"
#include "document/editing/RemoveNodePreservingChildrenCommand.h"
#include "document/editing/ReplaceNodeWithSpanCommand.h"
#include "document/editing/SetNodeAttributeCommand.h"
#include "document/editing/SplitElementCommand.h"
#include "document/editing/SplitTextNodeCommand.h"
#include "document/editing/SplitTextNodeContainingElementCommand.h"
#include "document/editing/WrapContentsInDummySpanCommand.h"
#include "tests/support/DOMFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace EditingScene {

using namespace Tessaron;

// Choices read from bytes; past the end every choice is 0.
class Choices {
public:
    // The bytes are borrowed, not copied, so the buffer must outlive this object.
    Choices(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Returns a value below `bound`. A bound of 0 or 1 leaves no choice and takes no byte, so the
    // number of bytes used depends on the sizes of the pools and child lists picked from.
    unsigned pick(unsigned bound) {
        if (bound <= 1)
            return 0;
        unsigned value = next();
        // One byte reaches only 255, so a larger bound takes a second, the first being the high
        // one: bytes 1 and 44 make 300, which for a bound of 257 gives 43.
        if (bound > 256)
            value = value << 8 | next();
        return value % bound;
    }
    // Picks go on returning 0 once this is true, so a loop that draws commands needs this test to
    // know when to stop.
    bool exhausted() const { return m_pos >= m_size; }

private:
    unsigned next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The position in this list is what a byte selects: with five fixtures, byte 7 gives index 2.
// Adding or reordering entries makes stored inputs build other scenes.
inline const char* const fixtures[] = {
    "html(body(p#a(\"hello\" b(\"bold\") \"world\") div#b[title=t](span(\"x\") span(\"y\")) p#c))",
    "div(\"abc\" \"def\" span[title=t lang=en](\"ghi\" \"jkl\") !\"note\" ^\"raw\" b(i(\"deep\")))",
    "body(b(\"one\") b(\"two\") i \"three\" b(\"été 😀!\"))",
    "ul.list(li(\"a\") li#two(\"b\" em(\"c\")) li)",
    "svg:svg(svg:g[xlink:href=u](svg:text(\"t\")) \"tail\")",
};
constexpr unsigned fixtureCount = sizeof(fixtures) / sizeof(fixtures[0]);

// The order is shared with the names in kindName() and with the byte that picks a kind: with ten
// kinds, byte 13 gives 3, SplitTextNode. KindCount must stay last, as it is both the bound of that
// pick and the value meaning no fixed kind.
enum Kind {
    SplitElement,
    MergeIdenticalElements,
    WrapContentsInDummySpan,
    SplitTextNode,
    RemoveNode,
    JoinTextNodes,
    SetNodeAttribute,
    RemoveNodePreservingChildren,
    ReplaceNodeWithSpan,
    SplitTextNodeContainingElement,
    KindCount,
};

inline const char* kindName(unsigned kind) {
    // Needs one entry per kind in enum order. The array takes its size from the list, so the
    // compiler would not notice a missing name and the lookup would read past the end.
    static const char* const names[] = {
        "SplitElement",
        "MergeIdenticalElements",
        "WrapContentsInDummySpan",
        "SplitTextNode",
        "RemoveNode",
        "JoinTextNodes",
        "SetNodeAttribute",
        "RemoveNodePreservingChildren",
        "ReplaceNodeWithSpan",
        "SplitTextNodeContainingElement",
    };
    return kind < KindCount ? names[kind] : "?";
}

// Parent, sibling and first/last links agree everywhere below `root`.
inline bool linksConsistent(const Node* root) {
    // The root's own parent and siblings are not looked at, so a subtree can be checked by itself.
    // A null root passes.
    for (const Node* node = root; node; node = node->traverseNextNode(root)) {
        const Node* previous = nullptr;
        for (const Node* child = node->firstChild(); child; child = child->nextSibling()) {
            // The first child must have no previous sibling. This also ends the walk on a sibling
            // chain that loops back, since a node met twice cannot name both predecessors.
            if (child->parentNode() != node || child->previousSibling() != previous)
                return false;
            previous = child;
        }
        // With no children `previous` is still null, so an empty node must have a null last child
        // too.
        if (node->lastChild() != previous)
            return false;
    }
    return true;
}

// The fixture form with each element's attributes sorted: undoing the removal of an attribute
// puts it back last, and attribute order means nothing to a document. The children of `hole`
// show as "..." (to compare what lies around an element, whatever happens inside it).
inline std::string canonical(const Node* node, const Node* hole = nullptr) {
    if (!node || !node->isContainerNode())
        return DOMFixture::serialize(node);
    // Starting with "..." keeps the parentheses even for an empty hole, and the hole's own name
    // and attributes still show. A hole that is not a container has already returned above and
    // shows in full.
    std::string children = node == hole ? "..." : "";
    for (const Node* child = node->firstChild(); child && node != hole;
         child = child->nextSibling())
        children += (children.empty() ? "" : " ") + canonical(child, hole);
    // A document or fragment has no name or attributes to show, so it is just its children
    // separated by spaces.
    if (!node->isElementNode())
        return children;
    const Element* element = static_cast<const Element*>(node);
    std::vector<std::string> attributes;
    if (NamedNodeMap* map = element->attributes(true)) {
        for (unsigned i = 0; i < map->length(); ++i) {
            Attribute* attribute = map->attributeItem(i);
            attributes.push_back(DOMFixture::utf8(attribute->name().toString()) + "=" +
                                 DOMFixture::attributeValue(attribute->value()));
        }
    }
    // Whole "name=value" strings are sorted, so span[title=t lang=en] comes out as span[lang=en
    // title=t].
    std::sort(attributes.begin(), attributes.end());
    std::string out = DOMFixture::utf8(element->tagName().toString());
    // The first attribute opens the bracket and the last closes it; a single one does both, and
    // with none no bracket appears.
    for (size_t i = 0; i < attributes.size(); ++i)
        out += (i ? " " : "[") + attributes[i] + (i + 1 == attributes.size() ? "]" : "");
    return children.empty() ? out : out + "(" + children + ")";
}

class Scene {
public:
    // A scene from the fixture the choices name, with renderers on some of its elements.
    explicit Scene(Choices& choices) : Scene(fixtures[choices.pick(fixtureCount)]) {
        // The delegated constructor has already filled m_all, so renderers can go on elements of
        // all three trees. Each element takes one byte and other nodes none; 0 means no renderer,
        // 1 an inline one, 2 one that is not inline.
        for (const RefPtr<Node>& node : m_all) {
            unsigned flag = node->isElementNode() ? choices.pick(3) : 0;
            if (!flag)
                continue;
            // Held by pointer so that a renderer keeps its address when the vector grows; the node
            // is given that bare address.
            m_renderers.push_back(std::make_unique<RenderObject>(node.get()));
            m_renderers.back()->setInline(flag == 1);
            node->setRenderer(m_renderers.back().get());
        }
    }

    explicit Scene(const char* fixture) {
        m_document = DOMFixture::makeDocument(fixture);
        RefPtr<DocumentFragment> loose =
            DOMFixture::makeFragment(m_document.get(), "span#loose(\"free\" b(\"in\"))");
        // The member takes its reference before the removal, which keeps the span alive once it
        // leaves the fragment and the fragment goes away.
        m_detached = loose->firstChild();
        ExceptionCode ec = 0;
        m_detached->remove(ec);
        m_other = DOMFixture::makeDocument("p(\"elsewhere\" i(\"x\"))");
        // The order of the roots fixes which index stands for which node. The walk below starts at
        // the root itself, so the document nodes are in the pool and can be handed to commands.
        for (Node* root : {static_cast<Node*>(m_document.get()), m_detached.get(),
                           static_cast<Node*>(m_other.get())}) {
            for (Node* node = root; node; node = node->traverseNextNode(root)) {
                m_all.push_back(node);
                if (node->isElementNode())
                    m_elements.push_back(static_cast<Element*>(node));
                if (node->isTextNode())
                    m_texts.push_back(static_cast<Text*>(node));
            }
        }
    }

    ~Scene() {
        // A command kept by the caller may hold nodes longer than the scene lives; clearing the
        // pointers keeps such nodes from pointing at destroyed renderers.
        for (const RefPtr<Node>& node : m_all)
            node->setRenderer(nullptr);
    }

    Document* document() const { return m_document.get(); }

    // Everything the scene holds, the loose subtree and the other document included.
    std::string serialize() const {
        // Only the three trees are walked: a node a command took out of them does not show, and
        // the loose span shows twice if it was put into the document.
        return canonical(m_document.get()) + " | " + canonical(m_detached.get()) + " | " +
               canonical(m_other.get());
    }

    bool linksConsistent() const {
        // The namespace is spelled out because the member of the same name hides the free
        // function.
        return EditingScene::linksConsistent(m_document.get()) &&
               EditingScene::linksConsistent(m_detached.get()) &&
               EditingScene::linksConsistent(m_other.get());
    }

    // A command of the kind the choices name (or of `kind` when it is below KindCount).
    RefPtr<EditCommand> makeCommand(Choices& choices, unsigned kind = KindCount) {
        // A fixed kind takes no byte, so the same bytes then give other arguments than when the
        // kind is drawn.
        if (kind >= KindCount)
            kind = choices.pick(KindCount);
        switch (kind) {
        case SplitElement: {
            // Arguments are drawn in separate statements, since C++ leaves the order of evaluation
            // within a call open and the bytes would then mean different things under different
            // compilers.
            RefPtr<Element> element = anyElement(choices);
            Node* ownChild = element && element->firstChild()
                                 ? element->childNode(choices.pick(element->childNodeCount()))
                                 : nullptr;
            // Three times in four the child really belongs to the element; otherwise it may be any
            // node or null. Without an own child the pick is skipped and takes no byte.
            RefPtr<Node> child = ownChild && choices.pick(4) ? ownChild : anyNode(choices);
            return SplitElementCommand::create(element, child);
        }
        case MergeIdenticalElements: {
            RefPtr<Element> first = anyElement(choices);
            Node* next = first ? first->nextSibling() : nullptr;
            // Favours the adjacent element, as two independent draws would seldom give neighbours
            // such as b("one") b("two").
            RefPtr<Element> second = next && next->isElementNode() && choices.pick(4)
                                         ? static_cast<Element*>(next)
                                         : anyElement(choices);
            return MergeIdenticalElementsCommand::create(first, second);
        }
        case WrapContentsInDummySpan:
            return WrapContentsInDummySpanCommand::create(anyElement(choices));
        case SplitTextNode: {
            RefPtr<Text> text = anyText(choices);
            return SplitTextNodeCommand::create(text, anyOffset(choices, text.get()));
        }
        case RemoveNode:
            return RemoveNodeCommand::create(anyNode(choices));
        case JoinTextNodes: {
            RefPtr<Text> first = anyText(choices);
            Node* next = first ? first->nextSibling() : nullptr;
            RefPtr<Text> second = next && next->isTextNode() && choices.pick(4)
                                      ? static_cast<Text*>(next)
                                      : anyText(choices);
            return JoinTextNodesCommand::create(first, second);
        }
        case SetNodeAttribute: {
            RefPtr<Element> element = anyElement(choices);
            const QualifiedName names[] = {
                HTMLNames::titleAttr,
                HTMLNames::classAttr,
                HTMLNames::idAttr,
                QualifiedName(AtomicString("xlink"), AtomicString("href"),
                              AtomicString("urn:xlink")),
            };
            const AtomicString values[] = {AtomicString(), AtomicString(""), AtomicString("v"),
                                           AtomicString("two words")};
            // Both bounds must match the lengths of the arrays above.
            const QualifiedName& name = names[choices.pick(4)];
            return SetNodeAttributeCommand::create(element, name, values[choices.pick(4)]);
        }
        case RemoveNodePreservingChildren:
            return RemoveNodePreservingChildrenCommand::create(anyNode(choices));
        case ReplaceNodeWithSpan:
            return ReplaceNodeWithSpanCommand::create(anyElement(choices));
        // Stands for SplitTextNodeContainingElement; a kind added to the enum without its own case
        // would also end up here.
        default: {
            RefPtr<Text> text = anyText(choices);
            return SplitTextNodeContainingElementCommand::create(text,
                                                                 anyOffset(choices, text.get()));
        }
        }
    }

private:
    // One more than the pool: the last choice is null.
    template <typename T> T* any(Choices& choices, const std::vector<RefPtr<T>>& pool) {
        // A pool of 3 picks from 0 to 3, with 3 giving null. An empty pool gives null without
        // taking a byte.
        unsigned index = choices.pick(static_cast<unsigned>(pool.size()) + 1);
        return index < pool.size() ? pool[index].get() : nullptr;
    }
    Node* anyNode(Choices& choices) { return any(choices, m_all); }
    Element* anyElement(Choices& choices) { return any(choices, m_elements); }
    Text* anyText(Choices& choices) { return any(choices, m_texts); }
    static int anyOffset(Choices& choices, const Text* text) {
        int length = text ? static_cast<int>(text->length()) : 0;
        // For a text of length 3 the pick is 0 to 7 and the offset -2 to 5; for a null text it is
        // -2 to 2. The conversion to int comes before the subtraction, which would wrap if done
        // unsigned.
        return static_cast<int>(choices.pick(static_cast<unsigned>(length) + 5)) - 2;
    }

    // Declared first and so destroyed last, after the references to the nodes are released.
    std::vector<std::unique_ptr<RenderObject>> m_renderers;
    RefPtr<Document> m_document;
    RefPtr<Node> m_detached;
    RefPtr<Document> m_other;
    // Every node of the scene is held, so that one a command moved out stays alive.
    std::vector<RefPtr<Node>> m_all;
    // The pools are filled once, at construction. Nodes that commands create do not join them, but
    // can still reach a later command as a child or next sibling of a pooled node.
    std::vector<RefPtr<Element>> m_elements;
    std::vector<RefPtr<Text>> m_texts;
};

} // namespace EditingScene
