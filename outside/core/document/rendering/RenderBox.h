#pragma once
// Stand-in: box renderers' rectangle, borders, client sizes and line wrapper, set, not computed.
// A box's rectangle is relative to its parent's box; its inline-box wrapper stands for it when
// it sits on a line. List markers and images are boxes without children.

#include "cache/CachedResourceHandle.h"
#include "core/document/rendering/RenderObject.h"

#include <cstdint>

namespace Tessaron {

class RenderBox : public RenderObject {
public:
    explicit RenderBox(Node* node) : RenderObject(node) { setInline(false); }

    const char* renderName() const override { return "RenderBox"; }
    bool isBox() const override { return true; }

    int x() const { return m_frameRect.x(); }
    int y() const { return m_frameRect.y(); }
    int width() const { return m_frameRect.width(); }
    int height() const { return m_frameRect.height(); }
    void setFrameRect(const IntRect& rect) { m_frameRect = rect; }
    const IntRect& frameRect() const { return m_frameRect; }

    // Border and padding widths a layout would have worked out; set directly here.
    int borderTop() const { return m_borders[0]; }
    int borderRight() const { return m_borders[1]; }
    int borderBottom() const { return m_borders[2]; }
    int borderLeft() const { return m_borders[3]; }
    int paddingTop() const { return m_paddings[0]; }
    int paddingRight() const { return m_paddings[1]; }
    int paddingBottom() const { return m_paddings[2]; }
    int paddingLeft() const { return m_paddings[3]; }
    void setBorders(int top, int right, int bottom, int left) {
        m_borders[0] = top;
        m_borders[1] = right;
        m_borders[2] = bottom;
        m_borders[3] = left;
    }
    void setPaddings(int top, int right, int bottom, int left) {
        m_paddings[0] = top;
        m_paddings[1] = right;
        m_paddings[2] = bottom;
        m_paddings[3] = left;
    }
    // The area inside the borders (no scroll bars here); never negative.
    int clientWidth() const { return clientExtent(width(), borderLeft(), borderRight()); }
    int clientHeight() const { return clientExtent(height(), borderTop(), borderBottom()); }

    // How far the children's boxes reach (the box's own overflow not counted), in the box's
    // coordinates: what layout would have found; set directly here, 0 until set.
    int lowestPosition() const { return m_lowestPosition; }
    int rightmostPosition() const { return m_rightmostPosition; }
    int leftmostPosition() const { return m_leftmostPosition; }
    void setContentPositions(int lowest, int rightmost, int leftmost) {
        m_lowestPosition = lowest;
        m_rightmostPosition = rightmost;
        m_leftmostPosition = leftmost;
    }

    // The box inside its borders and paddings, in the coordinates of the view (moved by every
    // box above it).
    IntRect absoluteContentBox() const;
    // The whole box (borders included) in the coordinates of the view.
    IntRect absoluteBoundingBoxRect(bool useTransforms = true) const override;

    // The box standing for this renderer on a line.
    InlineBox* inlineBoxWrapper() const { return m_inlineBoxWrapper; }
    void setInlineBoxWrapper(InlineBox* box) { m_inlineBoxWrapper = box; }
    // Takes the wrapper off its line and destroys it.
    void deleteLineBoxWrapper();

protected:
    void willBeDestroyed() override;

private:
    static int clientExtent(int size, int borderA, int borderB) {
        int64_t extent = static_cast<int64_t>(size) - borderA - borderB;
        return extent <= 0 ? 0 : extent > INT32_MAX ? INT32_MAX : static_cast<int>(extent);
    }

    IntRect m_frameRect;
    int m_borders[4] = {};
    int m_paddings[4] = {};
    int m_lowestPosition = 0;
    int m_rightmostPosition = 0;
    int m_leftmostPosition = 0;
    InlineBox* m_inlineBoxWrapper = nullptr;
};

class RenderListMarker : public RenderBox {
public:
    explicit RenderListMarker(Node* node) : RenderBox(node) {}
    const char* renderName() const override { return "RenderListMarker"; }
    bool isListMarker() const override { return true; }
};

class CachedImage;
class StyleImage;

// A replaced box showing an image: the image resource it shows, held by a handle (the resource
// may be deleted when its last handle lets go).
class RenderImage : public RenderBox {
public:
    explicit RenderImage(Node* node) : RenderBox(node) { setInline(true); }
    const char* renderName() const override { return "RenderImage"; }
    bool isImage() const override { return true; }
    bool isRenderImage() const override { return true; }
    bool isReplaced() const override { return true; }

    CachedImage* cachedImage() const;
    void setCachedImage(CachedImage*);

private:
    CachedResourceHandle<CachedImage> m_cachedImage;
};

// The image of generated content: shows a style image rather than an element's.
class RenderImageGeneratedContent : public RenderImage {
public:
    // Anonymous: the document is its node.
    explicit RenderImageGeneratedContent(Node* node);
    ~RenderImageGeneratedContent() override;
    const char* renderName() const override { return "RenderImageGeneratedContent"; }
    StyleImage* styleImage() const { return m_styleImage.get(); }
    void setStyleImage(StyleImage*);

private:
    Zarn::RefPtr<StyleImage> m_styleImage;
};

} // namespace Tessaron
