/*
 * Supplies keyframe styles by animation name and tests elements against simple selectors.
 * Keyframes are stored in the order entered and filtered by name when a list asks for them. The
 * checker handles one selector at a time and does not walk a selector list; its strict flag
 * affects only how ids and classes compare.
 */
#include "core/document/css/CSSStyleSelector.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/platform/HTMLNames.h"
#include "document/style/KeyframeList.h"

namespace Tessaron {

void CSSStyleSelector::addKeyframe(const AtomicString& name, float key,
                                   PassRefPtr<RenderStyle> style,
                                   std::initializer_list<int> properties) {
    Keyframe keyframe{name, key, style, {}};
    for (int property : properties)
        keyframe.properties.append(property);
    m_keyframes.append(std::move(keyframe));
}

void CSSStyleSelector::keyframeStylesForAnimation(Element* element, const RenderStyle*,
                                                  KeyframeList& list) {
    // Cleared before the early return, so a null element or an empty name leaves an empty list,
    // not stale keyframes.
    list.clear();
    if (!element || list.animationName().isEmpty())
        return;
    for (const Keyframe& keyframe : m_keyframes) {
        if (keyframe.name != list.animationName())
            continue;
        for (int property : keyframe.properties)
            list.addProperty(property);
        // The list gets a clone, so changes made to its style do not reach the stored keyframe,
        // which later calls copy again.
        list.insert(keyframe.key, RenderStyle::clone(keyframe.style.get()));
    }
}

bool CSSStyleSelector::SelectorChecker::sameName(const AtomicString& a,
                                                 const AtomicString& b) const {
    // Strict parsing compares exactly; otherwise "Foo" and "foo" are the same name.
    return m_strictParsing ? a == b : equalIgnoringCase(a.string(), b.string());
}

bool CSSStyleSelector::SelectorChecker::checkSelector(const CSSSelector* selector,
                                                      Element* element) const {
    if (!selector || !element)
        return false;
    switch (selector->match()) {
    case CSSSelector::Tag: {
        const AtomicString& name = selector->value();
        if (name == "*")
            return true;
        // HTML elements of an HTML document match their tag in any case.
        if (element->isHTMLElement() && m_document->isHTMLDocument())
            return equalIgnoringCase(element->localName().string(), name.string());
        return element->localName() == name;
    }
    case CSSSelector::Id:
        return element->hasID() && sameName(element->getIDAttribute(), selector->value());
    case CSSSelector::Class: {
        if (!element->hasClass())
            return false;
        // Held in a local because the character pointer below refers to this string's buffer.
        String classes = element->getAttribute(HTMLNames::classAttr).string();
        const UChar* characters = classes.characters();
        unsigned length = classes.length();
        unsigned i = 0;
        // Compares whole space-separated words: for the attribute "ab c", the selector class "c"
        // matches but "a" does not.
        while (i < length) {
            while (i < length && isSelectorSpace(characters[i]))
                ++i;
            unsigned start = i;
            while (i < length && !isSelectorSpace(characters[i]))
                ++i;
            // The length test drops the empty word left by trailing white space.
            if (i > start &&
                sameName(AtomicString(String(characters + start, i - start)), selector->value()))
                return true;
        }
        return false;
    }
    }
    return false;
}

} // namespace Tessaron
