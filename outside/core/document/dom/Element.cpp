/*
 * Implements elements: the tag, a lazily made attribute map, id registration, cloning and the
 * notifications that follow an attribute change. Setting an attribute updates the id entry first
 * and then edits the map or the existing attribute; attributeChanged refreshes id and style state
 * and finally records the mutation. The document's id map and m_registeredId must move together,
 * which is why insertion, removal and updateId touch both. StyledElement swaps in mapped
 * attributes with a matching map, and parses class and style before the common handling runs.
 * HTMLElement adds creation through a factory and a title.
 */
#include "core/document/dom/Element.h"

#include "core/document/dom/Attr.h"
#include "core/document/dom/Attribute.h"
#include "core/document/dom/Document.h"
#include "core/document/html/HTMLElementFactory.h"
#include "core/platform/HTMLNames.h"
#include "core/recorders/PageCallRecorder.h"
#include "document/dom/ClassNamesData.h"
#include "document/dom/NamedMappedAttrMap.h"
#include "document/dom/NamedNodeMap.h"

namespace Tessaron {

using namespace HTMLNames;

Element::Element(const QualifiedName& tagName, Document* document)
    : ContainerNode(document, CreateElement), m_tagName(tagName) {}

// The map is counted and was created with a pointer to this element; another holder may keep it
// longer, so it is told to let go.
Element::~Element() {
    if (m_attributes)
        m_attributes->detachFromElement();
}

String Element::nodeName() const {
    if (isHTMLElement() && document()->isHTMLDocument())
        return m_tagName.toString().upper();
    return m_tagName.toString();
}

bool Element::childTypeAllowed(NodeType type) {
    switch (type) {
    case ELEMENT_NODE:
    case TEXT_NODE:
    case COMMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case CDATA_SECTION_NODE:
    case ENTITY_REFERENCE_NODE:
        return true;
    default:
        return false;
    }
}

PassRefPtr<Node> Element::cloneNode(bool deep) {
    RefPtr<Element> clone = cloneElementWithoutChildren();
    if (deep)
        cloneChildNodes(clone.get());
    return clone.release();
}

PassRefPtr<Element> Element::cloneElementWithoutChildren() {
    RefPtr<Element> clone = document()->createElement(m_tagName, false);
    // Asking read-only keeps a source without attributes from gaining an empty map; the clone's
    // map is requested only when the source has one.
    if (NamedNodeMap* map = attributes(true))
        clone->attributes()->setAttributes(*map);
    clone->copyNonAttributeProperties(this);
    return clone.release();
}

void Element::insertedIntoDocument() {
    ContainerNode::insertedIntoDocument();
    const AtomicString& id = getAttribute(idAttr);
    // An empty or missing id gets no entry, and m_registeredId stays null so removal has nothing
    // to undo.
    if (!id.isEmpty()) {
        document()->addElementById(id, this);
        m_registeredId = id;
    }
}

void Element::removedFromDocument() {
    if (!m_registeredId.isNull()) {
        document()->removeElementById(m_registeredId, this);
        m_registeredId = AtomicString();
    }
    ContainerNode::removedFromDocument();
}

const AtomicString& Element::formControlType() const {
    return nullAtom;
}

PassRefPtr<Attribute> Element::createAttribute(const QualifiedName& name,
                                               const AtomicString& value) {
    return Attribute::create(name, value);
}

NamedNodeMap* Element::attributes(bool readonly) const {
    if (!m_attributes && !readonly)
        m_attributes = createAttributeMap();
    return m_attributes.get();
}

PassRefPtr<NamedNodeMap> Element::createAttributeMap() const {
    return NamedNodeMap::create(const_cast<Element*>(this));
}

void Element::attributeChanged(Attribute* attribute, bool preserveDecls) {
    document()->incDOMTreeVersion();
    if (attribute->name() == idAttr) {
        // Follows presence, not content: an empty id leaves hasID() true although it gets no entry
        // in the document's id map, while a removed attribute arrives with a null value and clears
        // the flag.
        m_hasId = !attribute->isNull();
        if (m_attributes)
            m_attributes->setID(attribute->value());
    }
    recalcStyleIfNeededAfterAttributeChanged(attribute);
    updateAfterAttributeChanged(attribute);
    // Last: the recorder's hook may change this element.
    DOMRecord record{DOMRecord::AttributeChanged, this, attribute->name().toString(),
                     attribute->value()};
    record.flag = preserveDecls;
    document()->record(record, this, attribute);
}

const QualifiedName& Element::imageSourceAttributeName() const {
    return srcAttr;
}

void Element::focus(bool restorePreviousSelection) {
    // The real element goes through its page's focus controller; here the document takes it.
    pageCallRecorder().record("Element::focus", this, restorePreviousSelection);
    document()->setFocusedNode(this);
}
void Element::blur() {}

String Element::title() const {
    return String();
}

const AtomicString& Element::getAttribute(const QualifiedName& name) const {
    if (m_attributes) {
        if (Attribute* attribute = m_attributes->getAttributeItem(name))
            return attribute->value();
    }
    return nullAtom;
}

bool Element::hasAttribute(const QualifiedName& name) const {
    return m_attributes && m_attributes->getAttributeItem(name);
}

bool Element::shouldIgnoreAttributeCase() const {
    return isHTMLElement() && document()->isHTMLDocument();
}

const AtomicString& Element::getAttribute(const String& name) const {
    if (m_attributes) {
        if (Attribute* attribute =
                m_attributes->getAttributeItem(name, shouldIgnoreAttributeCase()))
            return attribute->value();
    }
    return nullAtom;
}

bool Element::hasAttribute(const String& name) const {
    return m_attributes && m_attributes->getAttributeItem(name, shouldIgnoreAttributeCase());
}

void Element::setAttribute(const QualifiedName& name, const AtomicString& value,
                           ExceptionCode& ec) {
    ec = 0;
    // Keeps this element alive if a recorder hook triggered below drops the last outside
    // reference.
    RefPtr<Element> protect(this);
    NamedNodeMap* map = attributes(false);
    // The reference keeps the attribute, and the name passed to removeAttribute below, alive after
    // the map drops it.
    RefPtr<Attribute> old = map->getAttributeItem(name);
    document()->incDOMTreeVersion();
    // Runs before the map changes, while the old value can still be read. For an id going from "a"
    // to null, this drops the "a" entry and then the map removes the attribute.
    if (name == idAttr)
        updateId(old ? old->value() : nullAtom, value);
    if (old && value.isNull())
        map->removeAttribute(old->name());
    else if (!old && !value.isNull())
        map->addAttribute(createAttribute(name, value));
    else if (old) {
        // Changing the value in place bypasses the map, so the notification has to be sent from
        // here.
        old->setValue(value);
        attributeChanged(old.get());
    }
}

void Element::setAttribute(const AtomicString& name, const AtomicString& value, ExceptionCode& ec) {
    ec = 0;
    // Checked before anything is touched, so a bad name leaves the tree version, map and id entry
    // alone.
    if (!Document::isValidName(name.string())) {
        ec = INVALID_CHARACTER_ERR;
        return;
    }
    // For an HTML element of an HTML document "ID" becomes "id" here, so the map lookup can be
    // exact and the id test below still matches.
    AtomicString localName =
        shouldIgnoreAttributeCase() ? AtomicString(name.string().lower()) : name;
    RefPtr<Element> protect(this);
    NamedNodeMap* map = attributes(false);
    RefPtr<Attribute> old = map->getAttributeItem(localName.string(), false);
    document()->incDOMTreeVersion();
    if (localName == idAttr.localName())
        updateId(old ? old->value() : nullAtom, value);
    if (old && value.isNull())
        map->removeAttribute(old->name());
    else if (!old && !value.isNull())
        map->addAttribute(createAttribute(QualifiedName(nullAtom, localName, nullAtom), value));
    else if (old) {
        old->setValue(value);
        attributeChanged(old.get());
    }
}

void Element::removeAttribute(const QualifiedName& name, ExceptionCode& ec) {
    ec = 0;
    if (!m_attributes)
        return;
    RefPtr<Element> protect(this);
    m_attributes->removeNamedItem(name, ec);
    // Removing an absent attribute counts as success; other codes from the map still reach the
    // caller.
    if (ec == NOT_FOUND_ERR)
        ec = 0;
}

void Element::removeAttribute(const String& name, ExceptionCode& ec) {
    ec = 0;
    if (!m_attributes)
        return;
    RefPtr<Element> protect(this);
    m_attributes->removeNamedItem(shouldIgnoreAttributeCase() ? name.lower() : name, ec);
    if (ec == NOT_FOUND_ERR)
        ec = 0;
}

bool Element::hasAttributes() const {
    return m_attributes && m_attributes->length();
}

const AtomicString& Element::getIDAttribute() const {
    return getAttribute(idAttr);
}

// Swaps the registration only for an element in the document whose id really differs, yet sends
// the record in either case. Going from "a" to "b" removes "a", registers "b" and remembers it;
// going to an empty id just removes "a".
void Element::updateId(const AtomicString& oldId, const AtomicString& newId) {
    if (inDocument() && oldId != newId) {
        Document* doc = document();
        // Uses the remembered id rather than oldId, which may not be what the document's map
        // holds.
        if (!m_registeredId.isNull())
            doc->removeElementById(m_registeredId, this);
        m_registeredId = AtomicString();
        if (!newId.isEmpty()) {
            doc->addElementById(newId, this);
            m_registeredId = newId;
        }
    }
    DOMRecord record{DOMRecord::IdUpdated, this, idAttr.toString(), newId, oldId};
    document()->record(record, this, nullptr);
}

void Element::dispatchAttrAdditionEvent(Attribute* attribute) {
    RefPtr<Element> protect(this);
    DOMRecord record{DOMRecord::AttrAdditionEvent, this, attribute->name().toString(),
                     attribute->value()};
    document()->record(record, this, attribute);
}

void Element::dispatchAttrRemovalEvent(Attribute* attribute) {
    RefPtr<Element> protect(this);
    DOMRecord record{DOMRecord::AttrRemovalEvent, this, attribute->name().toString(),
                     attribute->value()};
    document()->record(record, this, attribute);
}

StyledElement::StyledElement(const QualifiedName& tagName, Document* document)
    : Element(tagName, document) {}

StyledElement::~StyledElement() = default;

PassRefPtr<Attribute> StyledElement::createAttribute(const QualifiedName& name,
                                                     const AtomicString& value) {
    return MappedAttribute::create(name, value);
}

// Must stay paired with mappedAttributes(), whose static_cast relies on this map type.
PassRefPtr<NamedNodeMap> StyledElement::createAttributeMap() const {
    return NamedMappedAttrMap::create(const_cast<StyledElement*>(this));
}

NamedMappedAttrMap* StyledElement::mappedAttributes() const {
    return static_cast<NamedMappedAttrMap*>(attributes(false));
}

void StyledElement::attributeChanged(Attribute* attribute, bool preserveDecls) {
    // Parsing comes first so the class flag and list are up to date when the base class runs its
    // style hooks and the recorder.
    parseMappedAttribute(attribute);
    Element::attributeChanged(attribute, preserveDecls);
}

void StyledElement::parseMappedAttribute(Attribute* attribute) {
    if (attribute->name() == classAttr) {
        const AtomicString& value = attribute->value();
        bool hasClass = false;
        // Stops at the first character that is not white space: " a" sets the flag at index 1,
        // while a blank or empty value leaves it false.
        for (unsigned i = 0; i < value.length() && !hasClass; ++i)
            hasClass = !ClassNamesData::isClassWhiteSpace(value[i]);
        setHasClass(hasClass);
        mappedAttributes()->setClass(value.string());
        setNeedsStyleRecalc();
    } else if (attribute->name() == styleAttr) {
        setNeedsStyleRecalc(InlineStyleChange);
    }
}

HTMLElement::HTMLElement(const QualifiedName& tagName, Document* document)
    : StyledElement(tagName, document) {}

PassRefPtr<HTMLElement> HTMLElement::create(const QualifiedName& tagName, Document* document) {
    return HTMLElementFactory::createHTMLElement(tagName, document);
}

String HTMLElement::title() const {
    return getAttribute(HTMLNames::titleAttr);
}

} // namespace Tessaron
