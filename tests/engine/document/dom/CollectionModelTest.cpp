// Every collection and live list against a model, the filtered pre-order list, on random trees
// under random changes with queries interleaved, so that no cached answer outlives a change and
// resumed walks land where a fresh walk would.
#include "tests/support/DOMFixture.h"

#include "core/document/html/HTMLFormElement.h"
#include "core/document/html/HTMLObjectElement.h"
#include "core/document/html/HTMLTableElement.h"
#include "document/dom/DynamicNodeList.h"
#include "document/dom/HTMLFormCollection.h"
#include "document/dom/HTMLNameCollection.h"
#include "document/dom/HTMLTableRowsCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using namespace Tessaron;
using namespace DOMFixture;
using namespace HTMLNames;
using Nodes = std::vector<Node*>;

// Supplies only the test for p elements; walking and caching come from DynamicNodeList.
class ParagraphList final : public DynamicNodeList {
public:
    // With caches given, the list is built on another list's record; with null, the base class
    // gets the root alone.
    static RefPtr<ParagraphList> create(Node* root, Caches* caches = nullptr) {
        return adoptRef(caches ? new ParagraphList(root, caches) : new ParagraphList(root));
    }
    bool acceptsElement(const Element* element) const override { return element->hasTagName(pTag); }

private:
    explicit ParagraphList(Node* root) : DynamicNodeList(root) {}
    ParagraphList(Node* root, Caches* caches) : DynamicNodeList(root, caches) {}
};

// Walks the tree afresh on every call and keeps nothing between calls, so the result can't go
// stale. The root itself is left out, and nodes that are not elements are included.
Nodes preorder(Node* root) {
    Nodes nodes;
    std::function<void(Node*)> visit = [&](Node* node) {
        for (Node* child = node->firstChild(); child; child = child->nextSibling()) {
            nodes.push_back(child);
            visit(child);
        }
    };
    visit(root);
    return nodes;
}

// The element check must come first, because the walks also pass nodes for which the cast would be
// wrong.
bool is(Node* node, const QualifiedName& tag) {
    return node->isElementNode() && static_cast<Element*>(node)->hasTagName(tag);
}

// Casts without checking, so callers must already know the node is an element. An absent attribute
// matches nothing.
bool attributeIs(Node* node, const QualifiedName& attribute, const char* value) {
    const AtomicString& v = static_cast<Element*>(node)->getAttribute(attribute);
    return !v.isNull() && v == value;
}

// The form's controls in tree order, at any depth.
Nodes formModel(Node* form) {
    Nodes controls;
    std::function<void(Node*)> visit = [&](Node* node) {
        for (Node* child = node->firstChild(); child; child = child->nextSibling()) {
            // Skips the nested form together with its subtree, so form(input form(input) input)
            // gives two controls.
            if (is(child, formTag))
                continue;
            bool control = is(child, inputTag) || is(child, buttonTag) || is(child, textareaTag) ||
                           is(child, fieldsetTag);
            if (control && !(is(child, inputTag) && attributeIs(child, typeAttr, "image")))
                controls.push_back(child);
            // Runs for controls too, so a fieldset is listed and then the controls inside it.
            visit(child);
        }
    };
    visit(form);
    return controls;
}

// Rows come out as heads, then bodies, then feet, whatever the order of the sections. A tr
// directly under the table counts as a body row: table(tfoot(tr 1) tr 2 thead(tr 3) tbody(tr 4))
// gives 3, 2, 4, 1.
Nodes rowsModel(Node* table) {
    Nodes heads, bodies, feet;
    for (Node* child = table->firstChild(); child; child = child->nextSibling()) {
        if (is(child, trTag))
            bodies.push_back(child);
        Nodes* into = is(child, theadTag)   ? &heads
                      : is(child, tbodyTag) ? &bodies
                      : is(child, tfootTag) ? &feet
                                            : nullptr;
        // A null section skips the loop. Only direct children are read, so rows of a table nested
        // in a cell stay out.
        for (Node* row = child->firstChild(); into && row; row = row->nextSibling()) {
            if (is(row, trTag))
                into->push_back(row);
        }
    }
    heads.insert(heads.end(), bodies.begin(), bodies.end());
    heads.insert(heads.end(), feet.begin(), feet.end());
    return heads;
}

// An id counts on any element, a name only on the four tags listed.
bool windowNamed(Node* n) {
    bool byName = attributeIs(n, nameAttr, "a") &&
                  (is(n, imgTag) || is(n, formTag) || is(n, embedTag) || is(n, objectTag));
    return byName || attributeIs(n, idAttr, "a");
}

// Form, embed and iframe match by name alone; an object also needs its isDocNamedItem flag.
bool documentNamed(Node* n) {
    bool name = attributeIs(n, nameAttr, "a"), id = attributeIs(n, idAttr, "a");
    if (is(n, formTag) || is(n, embedTag) || is(n, iframeTag))
        return name;
    if (is(n, objectTag))
        return (name || id) && static_cast<HTMLObjectElement*>(n)->isDocNamedItem();
    // An id counts only if the image has some name attribute: id=a name=b matches, id=a alone does
    // not.
    if (is(n, imgTag))
        return name || (id && static_cast<Element*>(n)->hasAttribute(nameAttr));
    return false;
}

Nodes filter(const Nodes& nodes, bool (*keep)(Node*)) {
    Nodes kept;
    for (Node* node : nodes) {
        // This check is what makes the unguarded casts in the keep functions valid.
        if (node->isElementNode() && keep(node))
            kept.push_back(node);
    }
    return kept;
}

// Owns a document that changes at random under a fixed div, form and table. Queries draw from the
// same generator as changes, so adding or removing a draw anywhere alters every later tree of that
// seed.
class RandomTree {
public:
    explicit RandomTree(unsigned seed) : m_random(seed) {
        m_document = makeDocument("div#root(form#F table#T)");
        // The three elements are looked up once, before any change, since setAttribute may later
        // replace or remove their ids.
        m_root = byId(m_document.get(), "root");
        m_form = byId(m_document.get(), "F");
        m_table = byId(m_document.get(), "T");
        for (int i = 0; i < 40; ++i)
            insert();
    }

    // Returns 0 to count - 1. The count must not be zero, as the subtraction would wrap round to
    // the largest unsigned value.
    unsigned pick(size_t count) {
        return std::uniform_int_distribution<unsigned>(0,
                                                       static_cast<unsigned>(count) - 1)(m_random);
    }

    void change() {
        switch (pick(4)) {
        case 0:
        case 1:
            insert();
            break;
        case 2:
            remove();
            break;
        default:
            setAttribute();
        }
    }

    Document* document() const { return m_document.get(); }
    Element* root() const { return m_root; }
    Element* form() const { return m_form; }
    Element* table() const { return m_table; }

private:
    static constexpr const char* s_tags[] = {"div", "p",     "span",   "form",  "input",
                                             "img", "table", "thead",  "tbody", "tfoot",
                                             "tr",  "tr",    "object", "embed", "button"};
    // The callers draw with a literal 3, which must match this length.
    static constexpr const char* s_values[] = {"a", "b", "A"};

    Nodes elements() {
        Nodes all = filter(preorder(m_root), [](Node*) { return true; });
        // preorder leaves the root out. Adding it also means the list is never empty, as pick
        // requires.
        all.push_back(m_root);
        return all;
    }

    void insert() {
        ExceptionCode ec = 0;
        RefPtr<Element> element = m_document->createElement(s_tags[pick(std::size(s_tags))], ec);
        if (!pick(3))
            element->setAttribute(idAttr, s_values[pick(3)]);
        if (!pick(3))
            element->setAttribute(nameAttr, s_values[pick(3)]);
        if (element->hasTagName(inputTag) && !pick(3))
            element->setAttribute(typeAttr, "image");
        if (element->hasTagName(objectTag))
            static_cast<HTMLObjectElement*>(element.get())->setDocNamedItem(pick(2));
        // Most go into the form or the table, so both grow.
        Nodes all = elements();
        // Half the draws go straight to the form or the table; the other half take any element,
        // those two included.
        unsigned where = pick(4);
        Node* parent = where == 0 ? m_form : where == 1 ? m_table : all[pick(all.size())];
        // The count itself is a valid draw: there is no child at that index, so the element is
        // appended.
        unsigned at = pick(parent->childNodeCount() + 1);
        parent->insertBefore(element, parent->childNode(at), ec);
        // A failure returns from insert only; the test looks for it at the end of the round.
        ASSERT_EQ(ec, 0);
    }

    void remove() {
        Nodes candidates;
        for (Node* node : preorder(m_root)) {
            // Keeps the form and the table in the tree, since the raw pointers and the collections
            // under test depend on them. Any other node goes with its whole subtree.
            if (!node->contains(m_form) && !node->contains(m_table))
                candidates.push_back(node);
        }
        if (candidates.empty())
            return;
        ExceptionCode ec = 0;
        candidates[pick(candidates.size())]->remove(ec);
        ASSERT_EQ(ec, 0);
    }

    void setAttribute() {
        Nodes all = elements();
        auto* element = static_cast<Element*>(all[pick(all.size())]);
        const QualifiedName& attribute = pick(2) ? idAttr : nameAttr;
        // One time in four the attribute is removed, which may find it absent already; otherwise
        // it is set, perhaps to the value it had.
        if (!pick(4)) {
            ExceptionCode ec = 0;
            element->removeAttribute(attribute, ec);
        } else
            element->setAttribute(attribute, s_values[pick(3)]);
    }

    std::mt19937 m_random;
    RefPtr<Document> m_document;
    Element* m_root;
    Element* m_form;
    Element* m_table;
};

// Random indexes (a third of them sequential, some past the end) and the length, against the
// model.
unsigned pick3(RandomTree& tree, size_t size) {
    // For a size of 5 this gives 0 to 7, where 5, 6 and 7 must yield null. The 3 also keeps the
    // count above zero for an empty model.
    return tree.pick(size + 3);
}

template <typename List>
void checkAgainst(RandomTree& tree, List* list, const Nodes& model, const char* what) {
    // Indexes come in no order, so the list has to move forwards, backwards and past its end
    // between calls.
    for (int q = 0; q < 6; ++q) {
        unsigned index = pick3(tree, model.size());
        Node* expected = index < model.size() ? model[index] : nullptr;
        ASSERT_EQ(list->item(index), expected) << what << " item " << index;
    }
    // Asked last, so this list answers the item calls before being asked for its length in the
    // round.
    ASSERT_EQ(list->length(), model.size()) << what;
}

TEST(CollectionModel, RandomTreesUnderRandomChanges) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RandomTree tree(seed);
        // The lists are made once per seed and kept through all 150 rounds, so each round starts
        // with whatever they cached before the change.
        RefPtr<ParagraphList> paragraphs = ParagraphList::create(tree.root());
        // Works on the first list's caches and is checked right after it, so it meets the state
        // that list left behind.
        RefPtr<ParagraphList> sharer = ParagraphList::create(tree.root(), paragraphs->caches());
        RefPtr<HTMLCollection> controls = static_cast<HTMLFormElement*>(tree.form())->elements();
        RefPtr<HTMLCollection> rows = static_cast<HTMLTableElement*>(tree.table())->rows();
        RefPtr<HTMLCollection> windowItems =
            HTMLNameCollection::create(tree.document(), HTMLCollection::WindowNamedItems, "a");
        RefPtr<HTMLCollection> documentItems =
            HTMLNameCollection::create(tree.document(), HTMLCollection::DocumentNamedItems, "a");
        for (int round = 0; round < 150; ++round) {
            // The change comes before the models are built, so they describe the tree the lists
            // are about to be asked about.
            tree.change();
            Nodes all = preorder(tree.document());
            checkAgainst(tree, paragraphs.get(),
                         filter(preorder(tree.root()), [](Node* n) { return is(n, pTag); }),
                         "paragraphs");
            checkAgainst(tree, sharer.get(),
                         filter(preorder(tree.root()), [](Node* n) { return is(n, pTag); }),
                         "shared paragraphs");
            checkAgainst(tree, controls.get(), formModel(tree.form()), "controls");
            checkAgainst(tree, rows.get(), rowsModel(tree.table()), "rows");
            checkAgainst(tree, windowItems.get(), filter(all, windowNamed), "window items");
            checkAgainst(tree, documentItems.get(), filter(all, documentNamed), "document items");
            // ASSERT_EQ leaves only the helper it stands in, so without this check the remaining
            // rounds and seeds would run on after a failure.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

} // namespace
