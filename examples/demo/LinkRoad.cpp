/*
 * Builds a small page by hand and reports what three points hit in it. The DOM nodes, renderers
 * and line boxes are made directly, with fixed positions in place of parsing and layout. Each
 * point is tested against the block's line boxes, the enclosing link is then set on the result,
 * and the report reads its values through that result. The renderers live in the document's arena,
 * so they are torn down while the document is still held.
 */
#include "demo/LinkRoad.h"
#include "demo/EngineText.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/rendering/InlineBox.h"
#include "core/document/rendering/RenderBlock.h"
#include "core/document/rendering/RenderInline.h"
#include "core/document/rendering/RenderView.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/platform/HTMLNames.h"
#include "document/rendering/HitTestResult.h"
#include "loader/frames/FrameTree.h"

using namespace Tessaron;

namespace Demo {

namespace {

// A null string prints as "(none)"; an empty one that is not null prints as nothing.
std::string text(const String& string) {
    return string.isNull() ? "(none)" : toUTF8(string);
}

} // namespace

std::string linkRoadReport() {
    Page page;
    RefPtr<Frame> main = Frame::create(&page);
    main->tree()->setName(AtomicString("main"));
    page.setMainFrame(main);
    RefPtr<Frame> side = Frame::create(&page);
    side->tree()->setName(AtomicString("side"));
    main->tree()->appendChild(side);
    RefPtr<Document> document = Document::create();
    // The link's href is relative, so it needs this URL as its base.
    document->setURL(KURL(String("http://example.com/guide/index.html")));
    main->setDocument(document);

    ExceptionCode code = 0;
    RefPtr<Element> body = document->createElement(String("div"), code);
    RefPtr<Element> link = document->createElement(String("a"), code);
    link->setAttribute(AtomicString("href"), AtomicString("  url( \"pics/map.png\" ) "), code);
    link->setAttribute(AtomicString("title"), AtomicString("The map"), code);
    // Matches the name given to the second frame above; the two must stay the same for the target
    // to be found.
    link->setAttribute(AtomicString("target"), AtomicString("side"), code);
    body->appendChild(link, code);

    // A block of three 20-pixel lines; the link's box covers x 10 to 70 on the second.
    auto* view = new (document->renderArena()) RenderView(document.get());
    auto* block = new (document->renderArena()) RenderBlock(body.get());
    // The node and its renderer are tied in both directions: the constructor takes the node, and
    // this call sets the way back.
    body->setRenderer(block);
    view->addChild(block);
    block->setChildrenInline(true);
    auto* inlineLink = new (document->renderArena()) RenderInline(link.get());
    link->setRenderer(inlineLink);
    block->addChild(inlineLink);
    for (int line = 0; line < 3; ++line) {
        auto* root = new (document->renderArena()) RootInlineBox(block);
        root->setY(line * 20);
        root->setWidth(200);
        root->setHeight(20);
        root->setVerticalOverflow(line * 20, line * 20 + 20);
        block->lineBoxes()->appendLineBox(root);
        if (line == 1) {
            auto* box = new (document->renderArena()) InlineFlowBox(inlineLink);
            box->setX(10);
            box->setY(20);
            box->setWidth(60);
            box->setHeight(20);
            // The box joins two lists: its line's children here, and the inline renderer's own
            // boxes next.
            root->addToLine(box);
            inlineLink->lineBoxes()->appendLineBox(box);
        }
    }

    std::string out =
        "\nLinks hit in a block of three lines (page " + text(document->url().string()) + "):\n";
    // In turn: inside the link's box, on the same line but right of its edge at 70, and below the
    // last line, which ends at 60.
    for (IntPoint point : {IntPoint(30, 25), IntPoint(150, 25), IntPoint(30, 75)}) {
        HitTestResult result(point);
        HitTestRequest request;
        // The zero offsets leave the points in the block's own coordinates.
        bool hit = block->lineBoxes()->hitTest(block, request, result, point.x(), point.y(), 0, 0,
                                               HitTestForeground);
        out += "  (" + std::to_string(point.x()) + ", " + std::to_string(point.y()) + "): ";
        if (!hit) {
            out += "nothing\n";
            continue;
        }
        // The box under the point names the link, as the render tree tells a hit test.
        for (Node* node = result.innerNode(); node; node = node->parentNode()) {
            // The nearest enclosing link wins; without one the walk ends at the parentless div and
            // no URL element is set.
            if (node->isElementNode() && static_cast<Element*>(node)->hasTagName(HTMLNames::aTag)) {
                result.setURLElement(static_cast<Element*>(node));
                break;
            }
        }
        TextDirection direction;
        out += text(result.innerNode()->nodeName()) + ", link " +
               text(result.absoluteLinkURL().string()) + ", title " +
               text(result.title(direction)) + ", target frame " +
               (result.targetFrame() ? text(result.targetFrame()->tree()->name().string())
                                     : std::string("(none)")) +
               "\n";
    }

    // Must come before the document is released, since the arena the renderers were allocated from
    // is reached through it.
    view->destroy();
    main->setDocument(nullptr);
    return out;
}

} // namespace Demo
