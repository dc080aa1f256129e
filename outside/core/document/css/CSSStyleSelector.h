#pragma once
// Stand-in: the selector checker and test-entered keyframes; no style resolution.
// The selector checker (whether an element matches one simple selector; in quirks mode, not
// strict, ids and classes compare without regard to ASCII case) and the keyframes of named
// animations, which tests enter as the sheets' @keyframes rules would give them. Each document
// makes its own selector on first use (Document::styleSelector).

#include "core/document/css/CSSSelector.h"
#include "core/document/style/RenderStyle.h"
#include "zarn/FastMalloc.h"
#include "zarn/Vector.h"

#include <initializer_list>

namespace Tessaron {

class Document;
class Element;
class KeyframeList;

class CSSStyleSelector : public Zarn::FastAllocBase {
public:
    // One keyframe of the animation `name`: its key, its style and the properties it sets.
    void addKeyframe(const AtomicString& name, float key, PassRefPtr<RenderStyle>,
                     std::initializer_list<int> properties);

    // Empties the list, then for an element gives it a copy of each entered keyframe of the
    // list's animation name, in the order entered, and their properties.
    void keyframeStylesForAnimation(Element*, const RenderStyle* elementStyle, KeyframeList&);

    class SelectorChecker {
    public:
        SelectorChecker(Document* document, bool strictParsing)
            : m_document(document), m_strictParsing(strictParsing) {}

        bool checkSelector(const CSSSelector*, Element*) const;

    private:
        bool sameName(const AtomicString& a, const AtomicString& b) const;

        Document* m_document;
        bool m_strictParsing;
    };

private:
    struct Keyframe {
        AtomicString name;
        float key;
        RefPtr<RenderStyle> style;
        Zarn::Vector<int> properties;
    };
    Zarn::Vector<Keyframe> m_keyframes;
};

} // namespace Tessaron
