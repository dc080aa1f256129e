/*
 * Copies and compares the record of rarely set values that are not inherited. Optional parts are
 * owned through pointers, so small helpers compare them by content, with absence on both sides
 * counting as equal. The copy constructor and operator== list their fields by hand and do not
 * cover the same set: content and counter directives are compared, yet start out null in a copy.
 */
#include "document/style/StyleRareNonInheritedData.h"

#include "core/platform/NextLinkedChain.h"

namespace Tessaron {

namespace {

// Each record owns its object, so two records hold different pointers even for equal values and
// the contents have to be compared. With null on one side only, the result is false.
template <typename T> bool ownedEqual(const T* a, const T* b) {
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Present in both with the same entries, or absent in both.
bool counterDirectivesEquivalent(const CounterDirectiveMap* a, const CounterDirectiveMap* b) {
    if (!a || !b)
        return !a && !b;
    return counterDirectiveMapsEqual(*a, *b);
}

// The caller takes ownership of the new list. A null list stays null, which keeps the difference
// between no list and an empty one.
AnimationList* copyList(const Zarn::OwnPtr<AnimationList>& list) {
    return list ? new AnimationList(*list) : nullptr;
}

} // namespace

StyleRareNonInheritedData::StyleRareNonInheritedData() = default;

// The shadow and both animation lists get new objects, since two owning pointers to one object
// would delete it twice. Because counter directives start null here, a fresh copy is not equal to
// a source that has them.
StyleRareNonInheritedData::StyleRareNonInheritedData(const StyleRareNonInheritedData& o)
    : RefCounted<StyleRareNonInheritedData>(), Zarn::FastAllocBase(), lineClamp(o.lineClamp),
      opacity(o.opacity), flexibleBox(o.flexibleBox), marquee(o.marquee), multiCol(o.multiCol),
      transform(o.transform), userDrag(o.userDrag), textOverflow(o.textOverflow),
      marginTopCollapse(o.marginTopCollapse), marginBottomCollapse(o.marginBottomCollapse),
      matchQuoteColor(o.matchQuoteColor), appearance(o.appearance), borderFit(o.borderFit),
      boxShadow(o.boxShadow ? new ShadowData(*o.boxShadow) : nullptr), boxReflect(o.boxReflect),
      animations(copyList(o.animations)), transitions(copyList(o.transitions)), mask(o.mask),
      maskBoxImage(o.maskBoxImage), transformStyle3D(o.transformStyle3D),
      backfaceVisibility(o.backfaceVisibility), perspective(o.perspective),
      perspectiveOriginX(o.perspectiveOriginX), perspectiveOriginY(o.perspectiveOriginY) {}

// Members go in reverse order: mask box image, mask layers, transitions, animations,
// reflection, shadows, counter directives, content, then the four sub-records.
StyleRareNonInheritedData::~StyleRareNonInheritedData() = default;

bool StyleRareNonInheritedData::contentDataEquivalent(const StyleRareNonInheritedData& o) const {
    return nextLinkedChainsEqual(
        content.get(), o.content.get(),
        [](const ContentData& a, const ContentData& b) { return a.dataEquivalent(b); });
}

bool StyleRareNonInheritedData::shadowDataEquivalent(const StyleRareNonInheritedData& o) const {
    return ownedEqual(boxShadow.get(), o.boxShadow.get());
}

bool StyleRareNonInheritedData::reflectionDataEquivalent(const StyleRareNonInheritedData& o) const {
    const StyleReflection* a = boxReflect.get();
    const StyleReflection* b = o.boxReflect.get();
    // The reflection is reference-counted and shared by copying, so a record and its copy already
    // match on the pointer test.
    return a == b || (a && b && *a == *b);
}

bool StyleRareNonInheritedData::animationDataEquivalent(const StyleRareNonInheritedData& o) const {
    return ownedEqual(animations.get(), o.animations.get());
}

bool StyleRareNonInheritedData::transitionDataEquivalent(const StyleRareNonInheritedData& o) const {
    return ownedEqual(transitions.get(), o.transitions.get());
}

bool StyleRareNonInheritedData::operator==(const StyleRareNonInheritedData& o) const {
    // The chain stops at the first difference, so the plain numbers at the front can spare the
    // comparisons of shadows and lists further on.
    return lineClamp == o.lineClamp && opacity == o.opacity && flexibleBox == o.flexibleBox &&
           marquee == o.marquee && multiCol == o.multiCol && transform == o.transform &&
           contentDataEquivalent(o) &&
           counterDirectivesEquivalent(counterDirectives.get(), o.counterDirectives.get()) &&
           userDrag == o.userDrag && textOverflow == o.textOverflow &&
           marginTopCollapse == o.marginTopCollapse &&
           marginBottomCollapse == o.marginBottomCollapse && matchQuoteColor == o.matchQuoteColor &&
           appearance == o.appearance && borderFit == o.borderFit && shadowDataEquivalent(o) &&
           reflectionDataEquivalent(o) && animationDataEquivalent(o) &&
           transitionDataEquivalent(o) && mask == o.mask && maskBoxImage == o.maskBoxImage &&
           transformStyle3D == o.transformStyle3D && backfaceVisibility == o.backfaceVisibility &&
           perspective == o.perspective && perspectiveOriginX == o.perspectiveOriginX &&
           perspectiveOriginY == o.perspectiveOriginY;
}

} // namespace Tessaron
