// Hit-test results: counted references kept by setters and copies, and the derived values
// (link and image addresses, titles with their directions, editability, markers, selection,
// the target frame), each empty when a piece is missing.
#include "tests/support/DOMFixture.h"
#include "tests/support/RenderFixture.h"

#include "core/cache/CachedImage.h"
#include "core/document/dom/CharacterData.h"
#include "core/graphics/widgets/ScrollView.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "document/rendering/HitTestResult.h"
#include "loader/frames/FrameTree.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using DOMFixture::ShadowRoot;
using RenderFixture::Scene;

struct Page1 {
    Scene scene;
    Document* document;

    Page1() : document(scene.document()) {
        document->setURL(KURL(String("http://example.com/dir/page.html")));
    }
    // Makes an element of the document with the given attributes. It is not inserted anywhere and
    // has no renderer until a test gives it one. The caller has to hold the returned reference, or
    // hand the element to something that does, for it to stay alive.
    RefPtr<Element>
    element(const char* tag,
            std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
        ExceptionCode code = 0;
        RefPtr<Element> element = document->createElement(String(tag), code);
        for (auto [name, value] : attributes)
            element->setAttribute(AtomicString(name), AtomicString(value), code);
        return element;
    }
};

TEST(HitTestResult, AFreshResultHasNothingAndDerivesNothing) {
    HitTestResult result(IntPoint(3, 4));
    EXPECT_EQ(result.point(), IntPoint(3, 4));
    EXPECT_EQ(result.localPoint(), IntPoint());
    EXPECT_FALSE(result.innerNode() || result.innerNonSharedNode() || result.URLElement() ||
                 result.scrollbar() || result.isOverWidget());
    // The direction starts as RTL so that finding LTR afterwards proves that title() writes it
    // even when there is no title. It is reset below for the same check on spellingToolTip().
    TextDirection direction = RTL;
    EXPECT_TRUE(result.title(direction).isNull());
    EXPECT_EQ(direction, LTR);
    direction = RTL;
    EXPECT_TRUE(result.spellingToolTip(direction).isNull());
    EXPECT_EQ(direction, LTR);
    EXPECT_FALSE(result.isContentEditable() || result.isLiveLink() || result.isSelected());
    EXPECT_TRUE(result.textContent().isNull() && result.replacedString().isNull() &&
                result.titleDisplayString().isNull() && result.altDisplayString().isNull());
    for (const KURL& url :
         {result.absoluteLinkURL(), result.absoluteImageURL(), result.absoluteMediaURL()}) {
        EXPECT_TRUE(url.isNull());
        EXPECT_FALSE(url.isValid());
    }
    EXPECT_TRUE(result.boundingBox().isEmpty());
    EXPECT_EQ(result.image(), nullptr);
    EXPECT_TRUE(result.imageRect().isEmpty());
    EXPECT_EQ(result.targetFrame(), nullptr);
}

TEST(HitTestResult, LinkAddressesAreCleanedAndCompleted) {
    Page1 page;
    struct Case {
        const char* tag;
        const char* href;
        const char* expected; // null: the empty, invalid URL
    } cases[] = {
        {"a", "  url( 'pics/a.png' )  ", "http://example.com/dir/pics/a.png"},
        {"a", "\"/top.html\"", "http://example.com/top.html"},
        {"link", " style.css ", "http://example.com/dir/style.css"},
        {"area", "http://other.org/x", "http://other.org/x"},
        {"div", "pics/a.png", nullptr},
    };
    for (const Case& c : cases) {
        // The braces matter: with parentheses around IntPoint() this would declare a function
        // instead of a result.
        HitTestResult result{IntPoint()};
        RefPtr<Element> element = page.element(c.tag, {{"href", c.href}});
        result.setURLElement(element.get());
        KURL url = result.absoluteLinkURL();
        if (c.expected) {
            EXPECT_EQ(url.string(), String(c.expected)) << c.tag << " " << c.href;
            EXPECT_TRUE(url.isValid());
        } else {
            EXPECT_TRUE(url.isNull() && !url.isValid()) << c.tag;
        }
    }
    // This link is given a text child, since textContent() is read from the URL element's content
    // and not from its href.
    RefPtr<Element> link = page.element("a", {{"href", "x"}});
    ExceptionCode code = 0;
    link->appendChild(page.document->createTextNode(String("go")), code);
    HitTestResult result{IntPoint()};
    result.setURLElement(link.get());
    EXPECT_EQ(result.textContent(), String("go"));
    EXPECT_TRUE(result.isLiveLink());
}

TEST(HitTestResult, ImageAddressesNeedAnImageRenderer) {
    Page1 page;
    RefPtr<Element> img = page.element("img", {{"src", " pic.png "}});
    HitTestResult result{IntPoint()};
    // The image address is read from the non-shared inner node, so setting the plain inner node
    // would not do here.
    result.setInnerNonSharedNode(img.get());
    // The src is present and usable, so the null address is due to the missing renderer alone.
    EXPECT_TRUE(result.absoluteImageURL().isNull());
    // A renderer that is not an image renderer gives nothing either.
    auto* block = page.scene.make<RenderBlock>(img.get());
    // Nothing is laid out in these tests, so renderers are tied to their elements by hand. The tie
    // is cut again before destroy(), or the element would be left pointing at a dead renderer.
    img->setRenderer(block);
    EXPECT_TRUE(result.absoluteImageURL().isNull());
    EXPECT_FALSE(result.absoluteImageURL().isValid());
    img->setRenderer(nullptr);
    block->destroy();

    struct Case {
        const char* tag;
        const char* attribute;
        bool found;
    } cases[] = {{"img", "src", true},
                 {"input", "src", true},
                 {"embed", "src", true},
                 {"object", "src", true},
                 {"div", "src", false}};
    // Every element gets an image renderer here, the div included, so the tag is the one thing
    // that decides whether src is used. The quotes around pic.png must be stripped before the
    // address is completed.
    for (const Case& c : cases) {
        RefPtr<Element> element = page.element(c.tag, {{c.attribute, "'pic.png'"}});
        auto* image = page.scene.make<RenderImage>(element.get());
        element->setRenderer(image);
        HitTestResult imageResult{IntPoint()};
        imageResult.setInnerNonSharedNode(element.get());
        EXPECT_EQ(imageResult.absoluteImageURL().string(),
                  c.found ? String("http://example.com/dir/pic.png") : String())
            << c.tag;
        element->setRenderer(nullptr);
        image->destroy();
    }
}

TEST(HitTestResult, ImagesComeFromAnImageRendererWithAGoodResource) {
    Page1 page;
    auto* block = page.scene.make<RenderBlock>(page.document);
    page.scene.view()->addChild(block);
    block->setFrameRect(IntRect(10, 20, 300, 200));
    RefPtr<Element> img = page.element("img");
    HitTestResult result{IntPoint()};
    result.setInnerNonSharedNode(img.get());
    // The lambda captures the result by reference and asks it afresh on each call, so the one
    // result is checked again after every change to the element's renderer or resource. The label
    // tells which stage failed.
    auto expectNone = [&](const char* why) {
        EXPECT_EQ(result.image(), nullptr) << why;
        EXPECT_TRUE(result.imageRect().isEmpty()) << why;
    };
    expectNone("no renderer");

    // A box that is not an image renderer has a rectangle but no image.
    auto* box = page.scene.make<RenderBlock>(img.get());
    block->addChild(box);
    box->setFrameRect(IntRect(5, 6, 100, 50));
    img->setRenderer(box);
    expectNone("block renderer");
    box->destroy();

    auto* renderer = page.scene.make<RenderImage>(img.get());
    block->addChild(renderer);
    img->setRenderer(renderer);
    renderer->setFrameRect(IntRect(5, 6, 100, 50));
    // The sides run top, right, bottom, left, as the sums for the content box below show. All
    // eight border and padding widths make different pairs, so a mix-up of sides would move or
    // resize the expected rectangle.
    renderer->setBorders(1, 2, 3, 4);
    renderer->setPaddings(5, 6, 7, 8);
    // An image renderer with a proper frame rectangle still has an empty image rectangle while it
    // has no resource.
    expectNone("no resource");

    // The renderer's handle keeps the resource; it goes with the renderer.
    auto* cached = new CachedImage(String("http://example.com/dir/pic.png"));
    renderer->setCachedImage(cached);
    // No bytes yet: the resource answers with the shared null image, which counts as an image.
    EXPECT_EQ(result.image(), Image::nullImage());
    // Inside the borders and paddings, moved by the enclosing block.
    const IntRect contentBox(10 + 5 + 4 + 8, 20 + 6 + 1 + 5, 100 - 4 - 8 - 2 - 6,
                             50 - 1 - 5 - 3 - 7);
    // The sums come to (27, 32, 80, 34): for the left edge 10 from the block, 5 from the frame, 4
    // of border and 8 of padding; for the width 100 less 4, 8, 2 and 6.
    EXPECT_EQ(result.imageRect(), contentBox);
    // The bounding box is the whole frame, borders and paddings included, moved by the block's
    // origin: 10 + 5 and 20 + 6.
    EXPECT_EQ(result.boundingBox(), IntRect(15, 26, 100, 50));

    // After this the resource has an image of its own. The assertion makes sure of that, since
    // otherwise the next comparison would only repeat the null image check above.
    cached->data(nullptr, false);
    ASSERT_NE(cached->image(), Image::nullImage());
    EXPECT_EQ(result.image(), cached->image());
    EXPECT_EQ(result.imageRect(), contentBox);

    // A copy reads the same renderer.
    HitTestResult copy(result);
    EXPECT_EQ(copy.image(), cached->image());

    // The failure reaches both results without either being touched, because they look the image
    // up through the renderer each time and keep none themselves.
    cached->error();
    expectNone("failed resource");
    EXPECT_TRUE(copy.imageRect().isEmpty());
    img->setRenderer(nullptr);
    renderer->destroy();
}

// The span has no title, so the search climbs to its parent div. The direction is taken from the
// renderer of the element that supplied the title, not from the node that was hit, and falls back
// to LTR when that element has no renderer.
TEST(HitTestResult, TitlesComeFromTheNearestElementWithOneAndItsDirection) {
    Page1 page;
    RefPtr<Element> outer = page.element("div", {{"title", "outer"}});
    RefPtr<Element> inner = page.element("span");
    ExceptionCode code = 0;
    outer->appendChild(inner, code);
    HitTestResult result{IntPoint()};
    result.setInnerNode(inner.get());
    TextDirection direction = RTL;
    EXPECT_EQ(result.title(direction), String("outer"));
    EXPECT_EQ(direction, LTR);

    auto* renderer = page.scene.make<RenderBlock>(outer.get());
    // Only the outer element gets a renderer. The direction holds LTR from the check before, so
    // RTL can only have come from here.
    renderer->setTextDirection(RTL);
    outer->setRenderer(renderer);
    EXPECT_EQ(result.title(direction), String("outer"));
    EXPECT_EQ(direction, RTL);
    outer->setRenderer(nullptr);
    renderer->destroy();

    // Display strings go through the document's encoding.
    page.document->setBackslashAsCurrencySymbol(0xA5);
    RefPtr<Element> link = page.element("a", {{"title", "C:\\dir"}});
    // The inner node would still yield the title "outer", so getting the link's own title shows
    // that the display title is read from the URL element.
    result.setURLElement(link.get());
    // The backslash becomes U+00A5, which is C2 A5 in UTF-8. The literal is split because a hex
    // escape swallows every hex digit after it: the d of "dir" would be read as part of \xA5. The
    // b in the alt text below needs the same split.
    EXPECT_EQ(result.titleDisplayString(), String::fromUTF8("C:\xC2\xA5"
                                                            "dir"));
    RefPtr<Element> img = page.element("img", {{"alt", "a\\b"}});
    result.setInnerNonSharedNode(img.get());
    EXPECT_EQ(result.altDisplayString(), String::fromUTF8("a\xC2\xA5"
                                                          "b"));
    // The temporary reference to this div ends with the statement; the one counted by the result
    // keeps the element alive for the next line. A div has no alternative text even when it
    // carries the attribute.
    result.setInnerNonSharedNode(page.element("div", {{"alt", "x"}}).get());
    EXPECT_TRUE(result.altDisplayString().isNull());
    // Without a node there is no document to supply a currency symbol, so the backslash stays.
    EXPECT_EQ(displayString(String("a\\b"), nullptr), String("a\\b"));
}

// Editability follows the tag, for an input its type, and the contenteditable attribute. A null
// type leaves the attribute out altogether, and such an input counts as a text field.
TEST(HitTestResult, Editability) {
    Page1 page;
    struct Case {
        const char* tag;
        const char* type;
        bool editable;
    } cases[] = {
        {"textarea", nullptr, true}, {"isindex", nullptr, true},   {"input", nullptr, true},
        {"input", "password", true}, {"input", "checkbox", false}, {"div", nullptr, false},
    };
    for (const Case& c : cases) {
        RefPtr<Element> element =
            c.type ? page.element(c.tag, {{"type", c.type}}) : page.element(c.tag);
        HitTestResult result{IntPoint()};
        result.setInnerNonSharedNode(element.get());
        EXPECT_EQ(result.isContentEditable(), c.editable) << c.tag << " " << (c.type ? c.type : "");
    }
    RefPtr<Element> editable = page.element("div", {{"contenteditable", "true"}});
    HitTestResult result{IntPoint()};
    result.setInnerNonSharedNode(editable.get());
    EXPECT_TRUE(result.isContentEditable());
}

TEST(HitTestResult, MarkersAndSelectionAtThePoint) {
    Page1 page;
    RefPtr<Element> node = page.element("p");
    // Both markers cover the same rectangle, so the tool tip and the replaced string must each
    // pick theirs by marker type and not by position alone.
    page.document->addRenderedMarker(IntRect(0, 0, 10, 10),
                                     {DocumentMarker::Grammar, 0, 3, String("grammar note")});
    page.document->addRenderedMarker(IntRect(0, 0, 10, 10),
                                     {DocumentMarker::Replacement, 0, 3, String("was this")});
    HitTestResult result(IntPoint(5, 5));
    result.setInnerNonSharedNode(node.get());
    TextDirection direction = RTL;
    EXPECT_EQ(result.spellingToolTip(direction), String("grammar note"));
    EXPECT_EQ(direction, LTR);
    EXPECT_EQ(result.replacedString(), String("was this"));
    // The rectangle covers x from 0 to 9. Its right edge is not part of it, so a point at x = 10
    // misses the marker.
    HitTestResult outside(IntPoint(10, 5));
    outside.setInnerNonSharedNode(node.get());
    EXPECT_TRUE(outside.replacedString().isNull());

    EXPECT_FALSE(result.isSelected());
    Page pageModel;
    RefPtr<Frame> frame = Frame::create(&pageModel);
    pageModel.setMainFrame(frame);
    RefPtr<Document> shown = Document::create();
    frame->setDocument(shown);
    ExceptionCode code = 0;
    RefPtr<Element> inFrame = shown->createElement(String("p"), code);
    // The selection spans 0 to 5 in both directions, so the point (5, 5) lies just inside it. The
    // result must also be given a node of the frame's document, because the selection is found
    // through that frame.
    frame->selection()->setSelectedRect(IntRect(0, 0, 6, 6));
    result.setInnerNonSharedNode(inFrame.get());
    EXPECT_TRUE(result.isSelected());
    EXPECT_FALSE(outside.isSelected());
    frame->setDocument(nullptr);
}

// The link's target is looked up starting from the frame that shows its document. A name finds a
// frame in the tree, "_self" gives the starting frame, and "_blank" or an unknown name gives null,
// as no existing frame fits.
TEST(HitTestResult, TargetFrames) {
    Page pageModel;
    RefPtr<Frame> main = Frame::create(&pageModel);
    pageModel.setMainFrame(main);
    RefPtr<Frame> side = Frame::create(&pageModel);
    side->tree()->setName(AtomicString("side"));
    main->tree()->appendChild(side);
    RefPtr<Document> document = Document::create();
    main->setDocument(document);
    ExceptionCode code = 0;
    struct Case {
        const char* target;
        Frame* expected;
    } cases[] = {
        {"side", side.get()}, {"_self", main.get()}, {"_blank", nullptr}, {"nowhere", nullptr}};
    for (const Case& c : cases) {
        RefPtr<Element> link = document->createElement(String("a"), code);
        link->setAttribute(AtomicString("target"), AtomicString(c.target), code);
        HitTestResult result{IntPoint()};
        result.setURLElement(link.get());
        EXPECT_EQ(result.targetFrame(), c.expected) << c.target;
    }
    // A document without a frame has no target.
    RefPtr<Document> alone = Document::create();
    RefPtr<Element> link = alone->createElement(String("a"), code);
    HitTestResult result{IntPoint()};
    result.setURLElement(link.get());
    EXPECT_EQ(result.targetFrame(), nullptr);
    main->setDocument(nullptr);
}

TEST(HitTestResult, ShadowNodesGiveWayToTheirHosts) {
    Page1 page;
    RefPtr<Element> host = page.element("input");
    RefPtr<ShadowRoot> root = ShadowRoot::create(page.document, host.get());
    RefPtr<Element> inner = page.element("div");
    ExceptionCode code = 0;
    root->appendChild(inner, code);
    RefPtr<Element> plain = page.element("p");

    // Each node is replaced on its own; a plain node stays, a missing node stays missing.
    struct Case {
        Node *innerNode, *nonSharedNode, *expectedInner, *expectedNonShared;
    } cases[] = {
        {inner.get(), root.get(), host.get(), host.get()},
        {plain.get(), inner.get(), plain.get(), host.get()},
        {nullptr, inner.get(), nullptr, host.get()},
    };
    for (const Case& c : cases) {
        HitTestResult result{IntPoint()};
        result.setInnerNode(c.innerNode);
        result.setInnerNonSharedNode(c.nonSharedNode);
        result.setToNonShadowAncestor();
        EXPECT_EQ(result.innerNode(), c.expectedInner);
        EXPECT_EQ(result.innerNonSharedNode(), c.expectedNonShared);
    }
}

TEST(HitTestResult, CopiesCountTheirReferences) {
    Page1 page;
    RefPtr<Element> node = page.element("p");
    RefPtr<Element> link = page.element("a");
    RefPtr<Scrollbar> scrollbar = Scrollbar::create();
    HitTestResult result(IntPoint(1, 2));
    result.setInnerNode(node.get());
    result.setInnerNonSharedNode(node.get());
    result.setURLElement(link.get());
    result.setScrollbar(scrollbar.get());
    // The counts are taken after the setters, so nodeCount already includes the two references
    // this result holds, one as inner node and one as non-shared node.
    int nodeCount = node->refCount();
    int linkCount = link->refCount();
    int scrollbarCount = scrollbar->refCount();
    {
        HitTestResult copy(result);
        // One copy adds two references to the node, for the same two roles, but one each to the
        // link and the scrollbar.
        EXPECT_EQ(node->refCount(), nodeCount + 2);
        EXPECT_EQ(link->refCount(), linkCount + 1);
        EXPECT_EQ(scrollbar->refCount(), scrollbarCount + 1);
        EXPECT_EQ(copy.point(), IntPoint(1, 2));
        HitTestResult assigned{IntPoint()};
        assigned = copy;
        // Going through the reference makes the next line a self-assignment, which must leave the
        // counts alone. The total stays at four extra: two for copy and two for assigned.
        const HitTestResult& same = assigned;
        assigned = same;
        EXPECT_EQ(node->refCount(), nodeCount + 4);
    }
    // Both results went out of scope with the block and must have given back exactly what they
    // took.
    EXPECT_EQ(node->refCount(), nodeCount);
    EXPECT_EQ(link->refCount(), linkCount);
    EXPECT_EQ(scrollbar->refCount(), scrollbarCount);

    // Setters take the new reference and drop the old one; the shadow walk keeps plain nodes.
    result.setInnerNode(link.get());
    // Only the inner node was replaced. The result still holds the node as its non-shared node, so
    // the count falls by one and not two.
    EXPECT_EQ(node->refCount(), nodeCount - 1);
    result.setToNonShadowAncestor();
    EXPECT_EQ(result.innerNode(), link.get());
    EXPECT_EQ(result.innerNonSharedNode(), node.get());
}

} // namespace
