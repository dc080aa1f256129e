#pragma once
// Stand-in: of the computed style, only copyInheritableProperties; no style system behind it.
// CSSComputedStyleDeclaration: the computed style of a node, read from the style attributes of
// the node and its ancestors, the nearest declaration of a property winning; no style sheets, no
// defaults, no value parsing.

#include "core/document/css/CSSMutableStyleDeclaration.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Node;

class CSSComputedStyleDeclaration : public Zarn::RefCounted<CSSComputedStyleDeclaration>,
                                    public Zarn::FastAllocBase {
public:
    static PassRefPtr<CSSComputedStyleDeclaration> create(PassRefPtr<Node> node);
    ~CSSComputedStyleDeclaration();

    // The inheritable properties (colour, font, text and white-space ones) of the node's style.
    PassRefPtr<CSSMutableStyleDeclaration> copyInheritableProperties() const;

private:
    explicit CSSComputedStyleDeclaration(PassRefPtr<Node>);

    RefPtr<Node> m_node;
};

} // namespace Tessaron
