#pragma once
// A document with a render view, and renderers made in its arena, for the render-tree tests and
// fuzz targets. The view is destroyed with the fixture, taking every renderer still in the tree
// with it; the arena then holds no block (checked by `arenaIsEmpty`).

#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/rendering/InlineBox.h"
#include "core/document/rendering/RenderArena.h"
#include "core/document/rendering/RenderBlock.h"
#include "core/document/rendering/RenderInline.h"
#include "core/document/rendering/RenderText.h"
#include "core/document/rendering/RenderView.h"
#include "core/platform/HTMLNames.h"

#include <utility>

namespace RenderFixture {

using namespace Tessaron;

class Scene {
public:
    Scene() : m_document(Document::create()) {
        m_view = make<RenderView>(m_document.get());
        m_view->setLayoutDone();
    }
    ~Scene() {
        if (m_view)
            m_view->destroy();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Document* document() const { return m_document.get(); }
    RenderView* view() const { return m_view; }
    RenderArena* arena() const { return m_document->renderArena(); }
    bool arenaIsEmpty() const { return !arena()->liveBlocks(); }

    template <typename T, typename... Args> T* make(Args&&... args) {
        return new (arena()) T(std::forward<Args>(args)...);
    }
    // An anonymous renderer of kind T (its node is the document).
    template <typename T> T* anonymous() { return make<T>(m_document.get()); }
    // A renderer of kind T for a new element `tag`, which the element keeps as its renderer.
    template <typename T> T* forElement(const char* tag) {
        ExceptionCode code = 0;
        RefPtr<Element> element = m_document->createElement(String(tag), code);
        m_elements.append(element);
        T* renderer = make<T>(element.get());
        element->setRenderer(renderer);
        return renderer;
    }
    // A root box for one line of `block` covering [top, bottom) vertically, appended to its lines.
    RootInlineBox* addLine(RenderBlock* block, int top, int bottom) {
        auto* root = new (arena()) RootInlineBox(block);
        root->setY(top);
        root->setHeight(bottom - top);
        root->setVerticalOverflow(top, bottom);
        root->setSelectionTop(top);
        block->lineBoxes()->appendLineBox(root);
        return root;
    }
    // The tree no longer belongs to a live document, as while the document is destroyed.
    void detachView() { m_view->detachFromDocument(); }

private:
    RefPtr<Document> m_document;
    RenderView* m_view = nullptr;
    Zarn::Vector<RefPtr<Element>> m_elements;
};

} // namespace RenderFixture
