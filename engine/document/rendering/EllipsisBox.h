#pragma once
// The box at the end of a cut-off line that draws the truncation string (an ellipsis), with
// an optional box of markup from the rest of the line drawn after it.

#include "core/document/rendering/InlineBox.h"
#include "platform/text/AtomicString.h"

namespace Tessaron {

class EllipsisBox : public InlineBox {
public:
    // `markupBox` is not owned and may be null.
    EllipsisBox(RenderObject* renderer, const String& ellipsis, int x, int y, int width, int height,
                bool firstLine, InlineBox* markupBox);

    void paint(PaintInfo&, int tx, int ty) override;
    bool nodeAtPoint(const HitTestRequest&, HitTestResult&, int x, int y, int tx, int ty) override;
    int height() const override { return m_height; }

    const String& ellipsis() const { return m_str; }
    InlineBox* markupBox() const { return m_markupBox; }

private:
    const RenderStyle* lineStyle(const RenderObject*) const;
    // Where the markup box goes, from this box's origin at (tx, ty).
    IntPoint markupOffset(int tx, int ty) const;

    int m_height;
    String m_str;
    InlineBox* m_markupBox;
};

} // namespace Tessaron
