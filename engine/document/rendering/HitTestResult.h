#pragma once
// What a point hit test of the render tree found: the node hit (and the one not shared between
// places), the point, the enclosing link element and the scrollbar, held by counted references.
// Clients read link and image addresses, titles and alternative texts ready for display,
// editability, selection and the markers at the point from it; every derived value is worked
// out on each call and is empty when a piece is missing.

#include "core/document/rendering/RenderObject.h"
#include "core/graphics/geometry/IntPoint.h"
#include "core/graphics/geometry/IntRect.h"
#include "core/platform/KURL.h"
#include "platform/text/AtomicString.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Element;
class Frame;
class Image;
class Node;
class Scrollbar;

class HitTestResult {
public:
    explicit HitTestResult(const IntPoint&);
    HitTestResult(const HitTestResult&);
    HitTestResult& operator=(const HitTestResult&);
    ~HitTestResult();

    Node* innerNode() const { return m_innerNode.get(); }
    Node* innerNonSharedNode() const { return m_innerNonSharedNode.get(); }
    IntPoint point() const { return m_point; }
    IntPoint localPoint() const { return m_localPoint; }
    Element* URLElement() const { return m_innerURLElement.get(); }
    Scrollbar* scrollbar() const { return m_scrollbar.get(); }
    bool isOverWidget() const { return m_isOverWidget; }

    void setInnerNode(Node*);
    void setInnerNonSharedNode(Node*);
    void setPoint(const IntPoint& point) { m_point = point; }
    void setLocalPoint(const IntPoint& point) { m_localPoint = point; }
    void setURLElement(Element*);
    void setScrollbar(Scrollbar*);
    void setIsOverWidget(bool isOverWidget) { m_isOverWidget = isOverWidget; }
    // Both nodes become their shadow-ancestor nodes.
    void setToNonShadowAncestor();

    bool isContentEditable() const;
    String textContent() const;
    bool isLiveLink() const;
    KURL absoluteLinkURL() const;
    KURL absoluteImageURL() const;
    KURL absoluteMediaURL() const;
    // The image shown by the image renderer hit, while its resource has not failed; null
    // otherwise. A resource without bytes yet gives the shared null image.
    Image* image() const;
    // Where that image is drawn: the absolute content box of its renderer; empty without one.
    IntRect imageRect() const;
    IntRect boundingBox() const;
    bool isSelected() const;
    String replacedString() const;
    String spellingToolTip(TextDirection&) const;
    String title(TextDirection&) const;
    String titleDisplayString() const;
    String altDisplayString() const;
    Frame* targetFrame() const;

private:
    RefPtr<Node> m_innerNode;
    RefPtr<Node> m_innerNonSharedNode;
    IntPoint m_point;
    IntPoint m_localPoint;
    RefPtr<Element> m_innerURLElement;
    RefPtr<Scrollbar> m_scrollbar;
    bool m_isOverWidget = false;
};

// `text` as `node`'s document shows it (some encodings show the backslash differently); the
// text itself without a node.
String displayString(const String& text, const Node*);

} // namespace Tessaron
