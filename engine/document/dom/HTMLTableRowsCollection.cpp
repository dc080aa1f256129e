/*
 * Steps through a table's rows in head, body, foot order, whatever the order of the sections in
 * the tree. No position is stored: rowAfter() works out from the previous row's parent which phase
 * it was in, finishes that phase and then falls through to the later ones. lastRow() runs the same
 * phases in reverse from the last child. Sections without rows are passed over in both.
 */
#include "document/dom/HTMLTableRowsCollection.h"

#include "core/document/html/HTMLTableElement.h"
#include "core/platform/HTMLNames.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

bool hasTag(const Node* node, const QualifiedName& tag) {
    return node && node->isElementNode() && static_cast<const Element*>(node)->hasTagName(tag);
}

// Sections are told apart by the local name of the parent's tag alone.
bool isInSection(const Element* row, const QualifiedName& sectionTag) {
    const Node* parent = row->parentNode();
    return parent && parent->isElementNode() &&
           static_cast<const Element*>(parent)->hasLocalName(sectionTag.localName());
}

// Looks at direct children alone, so a row of a table nested in a cell is not found; null means
// the section has no row.
Element* firstRow(Node* section) {
    for (Node* child = section->firstChild(); child; child = child->nextSibling()) {
        if (hasTag(child, trTag))
            return static_cast<Element*>(child);
    }
    return nullptr;
}

Element* lastRowOf(Node* section) {
    for (Node* child = section->lastChild(); child; child = child->previousSibling()) {
        if (hasTag(child, trTag))
            return static_cast<Element*>(child);
    }
    return nullptr;
}

} // namespace

PassRefPtr<HTMLTableRowsCollection>
HTMLTableRowsCollection::create(PassRefPtr<HTMLTableElement> table) {
    return adoptRef(new HTMLTableRowsCollection(table));
}

HTMLTableRowsCollection::HTMLTableRowsCollection(PassRefPtr<HTMLTableElement> table)
    : HTMLCollection(table.get(), FormElements, nullptr) {}

HTMLTableRowsCollection::~HTMLTableRowsCollection() = default;

Element* HTMLTableRowsCollection::itemAfter(Element* previous) const {
    return rowAfter(static_cast<HTMLTableElement*>(base()), previous);
}

// For children tfoot(F), tbody(B), thead(H) the calls give H, B, F and then null. After H the body
// phase scans again from the table's first child, and after B the foot phase does the same.
Element* HTMLTableRowsCollection::rowAfter(HTMLTableElement* table, Element* previous) {
    // Inside a section: the next row of the same section.
    if (previous && previous->parentNode() != table) {
        // Skipped for a row placed directly in the table, whose siblings may be sections; the body
        // phase below deals with those.
        for (Node* child = previous->nextSibling(); child; child = child->nextSibling()) {
            if (hasTag(child, trTag))
                return static_cast<Element*>(child);
        }
    }

    // Head phase: child stays null, and the loop does nothing, when the previous row is already
    // past the heads.
    Node* child = nullptr;
    if (!previous)
        child = table->firstChild();
    else if (isInSection(previous, theadTag))
        child = previous->parentNode()->nextSibling();
    for (; child; child = child->nextSibling()) {
        if (hasTag(child, theadTag)) {
            if (Element* row = firstRow(child))
                return row;
        }
    }

    // Body phase: coming from a head, it starts at the table's first child rather than after the
    // head, since bodies may stand before it. A row from a foot leaves child null, so the bodies
    // are not given a second time.
    if (!previous || isInSection(previous, theadTag))
        child = table->firstChild();
    else if (previous->parentNode() == table)
        child = previous->nextSibling();
    else if (isInSection(previous, tbodyTag))
        child = previous->parentNode()->nextSibling();
    else
        child = nullptr;
    for (; child; child = child->nextSibling()) {
        if (hasTag(child, trTag))
            return static_cast<Element*>(child);
        if (hasTag(child, tbodyTag)) {
            if (Element* row = firstRow(child))
                return row;
        }
    }

    // Foot phase: a previous row outside any foot means no foot has been visited, so the scan
    // begins at the first child; otherwise it goes on after the current foot.
    if (!previous || !isInSection(previous, tfootTag))
        child = table->firstChild();
    else
        child = previous->parentNode()->nextSibling();
    for (; child; child = child->nextSibling()) {
        if (hasTag(child, tfootTag)) {
            if (Element* row = firstRow(child))
                return row;
        }
    }
    return nullptr;
}

// Feet are searched first, then bodies and direct rows together, then heads; the first row met
// from the end wins. A table whose foot is empty thus gives its last body row, and one without
// rows gives null.
Element* HTMLTableRowsCollection::lastRow(HTMLTableElement* table) {
    for (Node* child = table->lastChild(); child; child = child->previousSibling()) {
        if (hasTag(child, tfootTag)) {
            if (Element* row = lastRowOf(child))
                return row;
        }
    }
    for (Node* child = table->lastChild(); child; child = child->previousSibling()) {
        if (hasTag(child, trTag))
            return static_cast<Element*>(child);
        if (hasTag(child, tbodyTag)) {
            if (Element* row = lastRowOf(child))
                return row;
        }
    }
    for (Node* child = table->lastChild(); child; child = child->previousSibling()) {
        if (hasTag(child, theadTag)) {
            if (Element* row = lastRowOf(child))
                return row;
        }
    }
    return nullptr;
}

} // namespace Tessaron
