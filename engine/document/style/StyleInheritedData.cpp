/*
 * Copies and compares the record of inherited values that styles share. The copy constructor and
 * operator== list the same fields by hand, so a new field has to be added to both.
 */
#include "document/style/StyleInheritedData.h"

namespace Tessaron {

StyleInheritedData::StyleInheritedData() = default;

// The counting base is default-constructed, not copied, so the new record does not take over the
// holders of its source.
StyleInheritedData::StyleInheritedData(const StyleInheritedData& o)
    : RefCounted<StyleInheritedData>(), Zarn::FastAllocBase(), indent(o.indent),
      lineHeight(o.lineHeight), listImage(o.listImage), cursors(o.cursors), font(o.font),
      color(o.color), effectiveZoom(o.effectiveZoom),
      horizontalBorderSpacing(o.horizontalBorderSpacing),
      verticalBorderSpacing(o.verticalBorderSpacing), widows(o.widows), orphans(o.orphans),
      pageBreakInside(o.pageBreakInside) {}

StyleInheritedData::~StyleInheritedData() = default;

// Lists shared by copying match by pointer; separate lists are compared by content.
static bool cursorListsEqual(const CursorList* a, const CursorList* b) {
    return a == b || (a && b && *a == *b);
}

bool StyleInheritedData::operator==(const StyleInheritedData& o) const {
    // Images are compared through data(), so two style images over one cached resource count as
    // equal.
    return indent == o.indent && lineHeight == o.lineHeight &&
           styleImagesEqual(listImage.get(), o.listImage.get()) &&
           cursorListsEqual(cursors.get(), o.cursors.get()) && font == o.font && color == o.color &&
           effectiveZoom == o.effectiveZoom &&
           horizontalBorderSpacing == o.horizontalBorderSpacing &&
           verticalBorderSpacing == o.verticalBorderSpacing && widows == o.widows &&
           orphans == o.orphans && pageBreakInside == o.pageBreakInside;
}

} // namespace Tessaron
