/*
 * Stores what a hit test found and answers questions about it. Link questions start from the link
 * element; image, marker, selection and editability questions start from the non-shared node, and
 * the title search starts from the inner node. The setters just replace what is stored, so an
 * answer follows the members as they are at the time of the call. Selection and marker lookups use
 * m_point, not the local point.
 */
#include "document/rendering/HitTestResult.h"

#include "core/cache/CachedImage.h"
#include "core/cache/Frame.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/editing/SelectionController.h"
#include "core/document/html/HTMLAnchorElement.h"
#include "core/document/html/HTMLFormControlElement.h"
#include "core/document/rendering/RenderBox.h"
#include "core/graphics/widgets/ScrollView.h"
#include "core/platform/HTMLNames.h"
#include "document/style/CSSHelper.h"
#include "loader/frames/FrameTree.h"

namespace Tessaron {

using namespace HTMLNames;

namespace {

bool isElementOf(const Node* node, const QualifiedName& tag) {
    // False for null and for nodes that are not elements, so a true answer also allows a cast to
    // Element.
    return node && node->isElementNode() && static_cast<const Element*>(node)->hasTagName(tag);
}

// The empty, invalid URL every missing piece gives.
KURL emptyURL() {
    KURL url{String()};
    url.invalidate();
    return url;
}

// Attribute text cleaned and completed against the element's document.
KURL completedAttributeURL(const Element* element, const QualifiedName& attribute) {
    return element->document()->completeURL(
        deprecatedParseURL(element->getAttribute(attribute).string()));
}

} // namespace

String displayString(const String& text, const Node* node) {
    if (!node)
        return text;
    return node->document()->displayStringModifiedByEncoding(text);
}

HitTestResult::HitTestResult(const IntPoint& point) : m_point(point) {}

// Each counted member takes its reference before the old one is released.
HitTestResult::HitTestResult(const HitTestResult&) = default;
HitTestResult& HitTestResult::operator=(const HitTestResult&) = default;

// Members go in reverse order: scrollbar, link element, non-shared node, inner node.
HitTestResult::~HitTestResult() = default;

void HitTestResult::setInnerNode(Node* node) {
    m_innerNode = node;
}

void HitTestResult::setInnerNonSharedNode(Node* node) {
    m_innerNonSharedNode = node;
}

void HitTestResult::setURLElement(Element* element) {
    m_innerURLElement = element;
}

void HitTestResult::setScrollbar(Scrollbar* scrollbar) {
    m_scrollbar = scrollbar;
}

void HitTestResult::setToNonShadowAncestor() {
    // The member keeps its node referenced while the ancestor is looked up, and lets go of it
    // inside the setter. The link element, points and scrollbar stay as they were.
    if (Node* node = m_innerNode.get())
        setInnerNode(node->shadowAncestorNode());
    if (Node* node = m_innerNonSharedNode.get())
        setInnerNonSharedNode(node->shadowAncestorNode());
}

bool HitTestResult::isContentEditable() const {
    Node* node = m_innerNonSharedNode.get();
    if (!node)
        return false;
    // Form controls are decided by their kind before the node's own editability is asked. An input
    // that is not a text field therefore gives false without reaching the last line.
    if (isElementOf(node, textareaTag) || isElementOf(node, isindexTag))
        return true;
    if (isElementOf(node, inputTag))
        return static_cast<HTMLFormControlElement*>(node)->isTextField();
    return node->isContentEditable();
}

String HitTestResult::textContent() const {
    if (!m_innerURLElement)
        return String();
    return m_innerURLElement->textContent();
}

bool HitTestResult::isLiveLink() const {
    Element* element = m_innerURLElement.get();
    // The tag check is what makes the cast below valid. Area and link elements give false here,
    // although absoluteLinkURL accepts them.
    if (!element || !element->document() || !element->hasTagName(aTag))
        return false;
    return static_cast<HTMLAnchorElement*>(element)->isLiveLink();
}

KURL HitTestResult::absoluteLinkURL() const {
    Element* element = m_innerURLElement.get();
    if (!element || !element->document())
        return emptyURL();
    if (!element->hasTagName(aTag) && !element->hasTagName(areaTag) &&
        !element->hasTagName(linkTag))
        return emptyURL();
    return completedAttributeURL(element, hrefAttr);
}

KURL HitTestResult::absoluteImageURL() const {
    Node* node = m_innerNonSharedNode.get();
    // The renderer is checked as well as the tag, so an input or object element has an image
    // address only while an image renderer shows it.
    if (!node || !node->document() || !node->renderer() || !node->renderer()->isImage())
        return emptyURL();
    if (!isElementOf(node, embedTag) && !isElementOf(node, imgTag) &&
        !isElementOf(node, inputTag) && !isElementOf(node, objectTag))
        return emptyURL();
    auto* element = static_cast<Element*>(node);
    // The element itself names the attribute that holds its image source, so no attribute is
    // assumed here for the four tags.
    return completedAttributeURL(element, element->imageSourceAttributeName());
}

KURL HitTestResult::absoluteMediaURL() const {
    return emptyURL();
}

Image* HitTestResult::image() const {
    Node* node = m_innerNonSharedNode.get();
    RenderObject* renderer = node ? node->renderer() : nullptr;
    // isImage() has to come before the cast to RenderImage.
    if (!renderer || !renderer->isImage())
        return nullptr;
    CachedImage* cached = static_cast<RenderImage*>(renderer)->cachedImage();
    if (!cached || cached->errorOccurred())
        return nullptr;
    return cached->image();
}

IntRect HitTestResult::imageRect() const {
    // A non-null image proves that the node and its image renderer exist, so the line below
    // follows both without checks of its own.
    if (!image())
        return IntRect();
    return m_innerNonSharedNode->renderBox()->absoluteContentBox();
}

IntRect HitTestResult::boundingBox() const {
    Node* node = m_innerNonSharedNode.get();
    if (!node || !node->renderer())
        return IntRect();
    return node->renderer()->absoluteBoundingBoxRect(false);
}

bool HitTestResult::isSelected() const {
    Node* node = m_innerNonSharedNode.get();
    if (!node)
        return false;
    Frame* frame = node->document()->frame();
    // A document without a frame has no selection controller to ask, which counts as not selected.
    return frame && frame->selection()->contains(m_point);
}

namespace {

// The description of the marker of `type` under `point` in `node`'s document, with the
// direction of the node's renderer when asked for.
String markerDescription(Node* node, const IntPoint& point, DocumentMarker::MarkerType type,
                         TextDirection* direction) {
    if (!node)
        return String();
    DocumentMarker* marker = node->document()->markerContainingPoint(point, type);
    if (!marker)
        return String();
    // The direction is written only once a marker is found and the node has a renderer; otherwise
    // the caller's value stays.
    if (direction && node->renderer())
        *direction = node->renderer()->textDirection();
    return marker->description;
}

} // namespace

String HitTestResult::replacedString() const {
    return markerDescription(m_innerNonSharedNode.get(), m_point, DocumentMarker::Replacement,
                             nullptr);
}

String HitTestResult::spellingToolTip(TextDirection& direction) const {
    // Set first, because the helper may leave it untouched; the caller gets a defined direction
    // even when no marker is found.
    direction = LTR;
    return markerDescription(m_innerNonSharedNode.get(), m_point, DocumentMarker::Grammar,
                             &direction);
}

String HitTestResult::title(TextDirection& direction) const {
    direction = LTR;
    // Walks outwards to the nearest element with a non-empty title. For text in an untitled span
    // inside a link titled "Home", the result is "Home" with the direction of the link's renderer.
    // An empty title does not end the search, and a titled element without a renderer leaves the
    // direction at LTR.
    for (Node* node = m_innerNode.get(); node; node = node->parentNode()) {
        if (!node->isElementNode())
            continue;
        String title = static_cast<Element*>(node)->title();
        if (title.isEmpty())
            continue;
        if (node->renderer())
            direction = node->renderer()->textDirection();
        return title;
    }
    return String();
}

String HitTestResult::titleDisplayString() const {
    if (!m_innerURLElement)
        return String();
    // Takes the link element's own title; unlike title(), it does not look at ancestors.
    return displayString(m_innerURLElement->title(), m_innerURLElement.get());
}

String HitTestResult::altDisplayString() const {
    Node* node = m_innerNonSharedNode.get();
    // This check also rules out a null node, which the cast and the attribute read below depend
    // on.
    if (!isElementOf(node, imgTag) && !isElementOf(node, inputTag))
        return String();
    return displayString(static_cast<Element*>(node)->getAttribute(altAttr).string(), node);
}

Frame* HitTestResult::targetFrame() const {
    Element* element = m_innerURLElement.get();
    if (!element)
        return nullptr;
    Frame* frame = element->document()->frame();
    if (!frame)
        return nullptr;
    // The target name is looked up from the frame showing the link's document, so a link inside a
    // subframe starts its search at that subframe.
    return frame->tree()->find(AtomicString(element->target()));
}

} // namespace Tessaron
