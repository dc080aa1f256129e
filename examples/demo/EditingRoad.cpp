/*
 * Builds a small document in memory, runs five editor commands on it, undoes them while the editor
 * allows, and returns the markup seen after each step. The commands depend on their order: each
 * one finds its text nodes by tag name and index in the tree that the commands before it left. A
 * change to the sample text or to one command therefore shifts the indexes and offsets used
 * further down.
 */
#include "demo/EditingRoad.h"
#include "demo/EngineText.h"

#include "core/document/dom/Attribute.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/Element.h"
#include "core/document/editing/Editor.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/platform/HTMLNames.h"
#include "document/dom/NamedNodeMap.h"

using namespace Tessaron;

namespace Demo {

namespace {

// The ampersand must go first: done last, it would turn the "&lt;" made from "<" into "&amp;lt;".
String escaped(const String& text) {
    String out = text;
    out.replace('&', "&amp;");
    out.replace('<', "&lt;");
    out.replace('>', "&gt;");
    return out;
}

// Markup of the node's children: elements with their attributes, text escaped.
void writeMarkup(const Node* parent, std::string& out) {
    for (const Node* node = parent->firstChild(); node; node = node->nextSibling()) {
        if (node->isTextNode()) {
            out += toUTF8(escaped(node->nodeValue()));
            continue;
        }
        // Nodes that are neither text nor elements, such as comments, leave no trace in the
        // markup.
        if (!node->isElementNode())
            continue;
        const Element* element = static_cast<const Element*>(node);
        std::string name = toUTF8(element->localName().string());
        out += "<" + name;
        if (NamedNodeMap* map = element->attributes(true)) {
            for (unsigned i = 0; i < map->length(); ++i) {
                Attribute* attribute = map->attributeItem(i);
                out += " " + toUTF8(attribute->name().toString()) + "=\"" +
                       toUTF8(escaped(attribute->value().string())) + "\"";
            }
        }
        out += ">";
        // A br has no content and no end tag in HTML, so it is finished here.
        if (element->hasLocalName(HTMLNames::brTag.localName()))
            continue;
        writeMarkup(node, out);
        out += "</" + name + ">";
    }
}

// Finds the element of that tag at a zero-based index, counted in document order over the whole
// tree, or null when there are too few. The probe is never inserted; it only supplies the tag name
// in the form this document gives its elements.
Element* element(Document* document, const char* name, unsigned index) {
    ExceptionCode ec = 0;
    RefPtr<Element> probe = document->createElement(String(name), ec);
    unsigned seen = 0;
    for (Node* node = document; node; node = node->traverseNextNode()) {
        // The counter moves only on a matching tag, because && stops before it otherwise. For "p"
        // with index 1, the first p compares 0 with 1 and the second compares 1 with 1 and is
        // returned.
        if (node->isElementNode() &&
            static_cast<Element*>(node)->tagName().matches(probe->tagName()) && seen++ == index)
            return static_cast<Element*>(node);
    }
    return nullptr;
}

Text* firstText(Node* node) {
    // Passing the node as the limit keeps the walk inside its subtree, so a node without text
    // gives null rather than the text of a later one.
    for (Node* n = node; n; n = n->traverseNextNode(node)) {
        if (n->isTextNode())
            return static_cast<Text*>(n);
    }
    return nullptr;
}

// <div contenteditable=""><p>Notes</p><p>First <b>bold</b> point</p><p>Second point</p>
// <p>Third <i>quiet</i>  point</p></div>
PassRefPtr<Document> sampleDocument() {
    RefPtr<Document> document = Document::create();
    // The tag and attribute names used below must be set up before the first element is made from
    // them.
    HTMLNames::init();
    ExceptionCode ec = 0;
    RefPtr<Element> root = document->createElement(HTMLNames::divTag);
    root->setAttribute(HTMLNames::contenteditableAttr, "");
    auto paragraph = [&](std::initializer_list<PassRefPtr<Node>> children) {
        RefPtr<Element> p = document->createElement(HTMLNames::pTag);
        for (const PassRefPtr<Node>& child : children)
            p->appendChild(child, ec);
        root->appendChild(p, ec);
    };
    auto inline_ = [&](const QualifiedName& tag, const char* text) {
        RefPtr<Element> e = document->createElement(tag);
        e->appendChild(document->createTextNode(text), ec);
        return PassRefPtr<Node>(e.release());
    };
    paragraph({document->createTextNode("Notes")});
    paragraph({document->createTextNode("First "), inline_(HTMLNames::bTag, "bold"),
               document->createTextNode(" point")});
    paragraph({document->createTextNode("Second point")});
    paragraph({document->createTextNode("Third "), inline_(HTMLNames::iTag, "quiet"),
               document->createTextNode("  point")});
    document->appendChild(root, ec);
    return document.release();
}

} // namespace

std::string editingRoadReport() {
    Page page;
    RefPtr<Frame> frame = Frame::create(&page);
    RefPtr<Document> document = sampleDocument();
    frame->setDocument(document);
    Editor editor(frame.get());
    std::string out = "\nEditing road (markup after each command, then after each undo):\n";
    auto print = [&](const std::string& step) {
        std::string markup;
        writeMarkup(document.get(), markup);
        out += "  " + step + "\n    " + markup + "\n";
    };
    // Equal start and end positions make a caret; different ones make a range.
    auto select = [&](const Position& start, const Position& end) {
        frame->selection()->setSelection(VisibleSelection(start, end, DOWNSTREAM));
    };

    print("start");
    Text* notes = firstText(element(document.get(), "p", 0));
    select(Position(notes, 2), Position(notes, 2));
    editor.formatBlock("h1");
    print("format block h1, caret in \"Notes\"");

    // "Notes" is an h1 by now and no longer counts as a p, so p 0 and p 1 are the first two
    // points. The selection ends after "Sec"; a block command needs only to touch a paragraph, not
    // cover it.
    Text* first = firstText(element(document.get(), "p", 0));
    Text* second = firstText(element(document.get(), "p", 1));
    select(Position(first, 0), Position(second, 3));
    editor.formatBlock("blockquote");
    print("format block blockquote over the first two points");

    // The first two points are blockquotes now, which leaves the third point as p 0. Its first
    // text node is "Third ", six characters, so offsets 0 to 6 cover it whole.
    Text* third = firstText(element(document.get(), "p", 0));
    select(Position(third, 0), Position(third, 6));
    RefPtr<DocumentFragment> moved = document->createDocumentFragment();
    ExceptionCode ec = 0;
    // The fragment is filled by hand and must repeat the selected text, since it is what gets
    // inserted at the new place.
    moved->appendChild(document->createTextNode("Third "), ec);
    Text* secondPoint = firstText(element(document.get(), "blockquote", 1));
    // Offset 7 lies just after "Second ", so the moved word lands before "point".
    editor.moveSelection(moved, Position(secondPoint, 7));
    print("move \"Third \" into the second point");

    Text* quiet = firstText(element(document.get(), "i", 0));
    select(Position(quiet, 0), Position(quiet, 5));
    editor.createLink("https://example.org/quiet");
    print("create link over \"quiet\"");

    Text* bold = firstText(element(document.get(), "b", 0));
    // The cast relies on sampleDocument() putting a text node right after the b element. That
    // node, " point", is six characters long, hence the end offset 6 below.
    Text* after = static_cast<Text*>(element(document.get(), "b", 0)->nextSibling());
    select(Position(bold, 0), Position(after, 6));
    editor.removeFormat();
    print("remove format over \"bold point\"");

    // canUndo() ends the loop; the counter only feeds the label. It starts at the number of
    // commands run above, so the first undo prints 4 left and the fifth prints 0. Adding or
    // removing a command means changing the 5.
    for (int step = 5; editor.canUndo(); --step) {
        editor.undo();
        print("undo, " + std::to_string(step - 1) + " left to undo");
    }
    return out;
}

} // namespace Demo
