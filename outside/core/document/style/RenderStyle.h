#pragma once
// Stand-in: the record groups so far, the render tree's flags and the cached pseudo styles.
// RenderStyle: the computed style of a renderer. Its values live in shared records, so that
// styles agreeing in a whole group of properties hold one record between them; every setter
// goes through DataRef::access, which copies a shared record before the change. A new style
// shares the default style's records, whose rare non-inherited record holds the four sub-records
// (flexible box, marquee, multi-column, transform). The records are the system's own
// (engine/document/style); later units add the groups they read.

#include "core/document/style/DataRef.h"
#include "document/style/StyleInheritedData.h"
#include "document/style/StyleRareInheritedData.h"
#include "document/style/StyleRareNonInheritedData.h"
#include "document/style/StyleSurroundData.h"
#include "document/style/StyleTransformData.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class RenderStyle : public RefCounted<RenderStyle>, public Zarn::FastAllocBase {
public:
    // A style holding the default style's records.
    static PassRefPtr<RenderStyle> create();
    // A style with records of its own, each at its initial values.
    static PassRefPtr<RenderStyle> createDefaultStyle();
    // A style holding the same records as `other`.
    static PassRefPtr<RenderStyle> clone(const RenderStyle*);

    RenderStyle& operator=(const RenderStyle&) = delete;

    // Takes the parent's inherited records.
    void inheritFrom(const RenderStyle* parent);

    // Every record the same or equal.
    bool operator==(const RenderStyle&) const;
    bool operator!=(const RenderStyle& o) const { return !(*this == o); }
    bool inheritedNotEqual(const RenderStyle*) const;

    // The empty transform list every default transform record copies; made on first use and
    // never freed.
    static const TransformOperations& initialTransform();

    // The records, for code that reads a whole group.
    const StyleSurroundData* surroundData() const { return m_surround.get(); }
    const StyleInheritedData* inheritedData() const { return m_inherited.get(); }
    const StyleRareInheritedData* rareInheritedData() const { return m_rareInherited.get(); }
    const StyleRareNonInheritedData* rareNonInheritedData() const {
        return m_rareNonInherited.get();
    }

    // Offsets, margins, paddings, border.
    Length left() const { return m_surround->offset.left; }
    Length right() const { return m_surround->offset.right; }
    Length top() const { return m_surround->offset.top; }
    Length bottom() const { return m_surround->offset.bottom; }
    const LengthBox& offset() const { return m_surround->offset; }
    const LengthBox& margin() const { return m_surround->margin; }
    const LengthBox& padding() const { return m_surround->padding; }
    const BorderData& border() const { return m_surround->border; }
    const BorderValue& borderLeft() const { return m_surround->border.left; }
    const BorderValue& borderRight() const { return m_surround->border.right; }
    const BorderValue& borderTop() const { return m_surround->border.top; }
    const BorderValue& borderBottom() const { return m_surround->border.bottom; }
    const NinePieceImage& borderImage() const { return m_surround->border.image; }

    void setLeft(Length v) { setIf(m_surround, &StyleSurroundData::offset, &LengthBox::left, v); }
    void setRight(Length v) { setIf(m_surround, &StyleSurroundData::offset, &LengthBox::right, v); }
    void setTop(Length v) { setIf(m_surround, &StyleSurroundData::offset, &LengthBox::top, v); }
    void setBottom(Length v) {
        setIf(m_surround, &StyleSurroundData::offset, &LengthBox::bottom, v);
    }
    void setMarginLeft(Length v) {
        setIf(m_surround, &StyleSurroundData::margin, &LengthBox::left, v);
    }
    void setMarginRight(Length v) {
        setIf(m_surround, &StyleSurroundData::margin, &LengthBox::right, v);
    }
    void setMarginTop(Length v) {
        setIf(m_surround, &StyleSurroundData::margin, &LengthBox::top, v);
    }
    void setMarginBottom(Length v) {
        setIf(m_surround, &StyleSurroundData::margin, &LengthBox::bottom, v);
    }
    void setPaddingLeft(Length v) {
        setIf(m_surround, &StyleSurroundData::padding, &LengthBox::left, v);
    }
    void setPaddingRight(Length v) {
        setIf(m_surround, &StyleSurroundData::padding, &LengthBox::right, v);
    }
    void setPaddingTop(Length v) {
        setIf(m_surround, &StyleSurroundData::padding, &LengthBox::top, v);
    }
    void setPaddingBottom(Length v) {
        setIf(m_surround, &StyleSurroundData::padding, &LengthBox::bottom, v);
    }
    void setBorderLeft(const BorderValue& v) {
        setIf(m_surround, &StyleSurroundData::border, &BorderData::left, v);
    }
    void setBorderRight(const BorderValue& v) {
        setIf(m_surround, &StyleSurroundData::border, &BorderData::right, v);
    }
    void setBorderTop(const BorderValue& v) {
        setIf(m_surround, &StyleSurroundData::border, &BorderData::top, v);
    }
    void setBorderBottom(const BorderValue& v) {
        setIf(m_surround, &StyleSurroundData::border, &BorderData::bottom, v);
    }
    void setBorderImage(const NinePieceImage& v) {
        setIf(m_surround, &StyleSurroundData::border, &BorderData::image, v);
    }
    void setBorderRadius(const IntSize& topLeft, const IntSize& topRight, const IntSize& bottomLeft,
                         const IntSize& bottomRight);

    // Inherited values.
    Length textIndent() const { return m_inherited->indent; }
    Length lineHeight() const { return m_inherited->lineHeight; }
    StyleImage* listStyleImage() const { return m_inherited->listImage.get(); }
    CursorList* cursors() const { return m_inherited->cursors.get(); }
    const Font& font() const { return m_inherited->font; }
    const Color& color() const { return m_inherited->color; }
    float effectiveZoom() const { return m_inherited->effectiveZoom; }
    short horizontalBorderSpacing() const { return m_inherited->horizontalBorderSpacing; }
    short verticalBorderSpacing() const { return m_inherited->verticalBorderSpacing; }
    short widows() const { return m_inherited->widows; }
    short orphans() const { return m_inherited->orphans; }
    EPageBreak pageBreakInside() const {
        return static_cast<EPageBreak>(m_inherited->pageBreakInside);
    }

    void setTextIndent(Length v) { setIf(m_inherited, &StyleInheritedData::indent, v); }
    void setLineHeight(Length v) { setIf(m_inherited, &StyleInheritedData::lineHeight, v); }
    void setListStyleImage(PassRefPtr<StyleImage>);
    void setCursorList(PassRefPtr<CursorList>);
    void setFont(const Font&);
    void setColor(const Color& v) { setIf(m_inherited, &StyleInheritedData::color, v); }
    void setEffectiveZoom(float v) { setIf(m_inherited, &StyleInheritedData::effectiveZoom, v); }
    void setHorizontalBorderSpacing(short v) {
        setIf(m_inherited, &StyleInheritedData::horizontalBorderSpacing, v);
    }
    void setVerticalBorderSpacing(short v) {
        setIf(m_inherited, &StyleInheritedData::verticalBorderSpacing, v);
    }
    void setWidows(short v) { setIf(m_inherited, &StyleInheritedData::widows, v); }
    void setOrphans(short v) { setIf(m_inherited, &StyleInheritedData::orphans, v); }
    void setPageBreakInside(EPageBreak v) {
        if (pageBreakInside() != v)
            m_inherited.access()->pageBreakInside = v;
    }

    // Rare inherited values.
    const Color& textStrokeColor() const { return m_rareInherited->textStrokeColor; }
    float textStrokeWidth() const { return m_rareInherited->textStrokeWidth; }
    const Color& textFillColor() const { return m_rareInherited->textFillColor; }
    const ShadowData* textShadow() const { return m_rareInherited->textShadow; }
    const AtomicString& highlight() const { return m_rareInherited->highlight; }

    void setTextStrokeColor(const Color& v) {
        setIf(m_rareInherited, &StyleRareInheritedData::textStrokeColor, v);
    }
    void setTextStrokeWidth(float v) {
        setIf(m_rareInherited, &StyleRareInheritedData::textStrokeWidth, v);
    }
    void setTextFillColor(const Color& v) {
        setIf(m_rareInherited, &StyleRareInheritedData::textFillColor, v);
    }
    // Takes ownership; `add` appends it behind the shadows there are, else it replaces them.
    void setTextShadow(ShadowData*, bool add = false);
    void setHighlight(const AtomicString&);

    // Rare non-inherited values.
    int lineClamp() const { return m_rareNonInherited->lineClamp; }
    float opacity() const { return m_rareNonInherited->opacity; }
    const StyleFlexibleBoxData* flexibleBoxData() const {
        return m_rareNonInherited->flexibleBox.get();
    }
    const StyleMarqueeData* marqueeData() const { return m_rareNonInherited->marquee.get(); }
    const StyleMultiColData* multiColData() const { return m_rareNonInherited->multiCol.get(); }
    const StyleTransformData* transformData() const { return m_rareNonInherited->transform.get(); }
    const TransformOperations& transform() const {
        return m_rareNonInherited->transform->operations;
    }
    Length transformOriginX() const { return m_rareNonInherited->transform->x; }
    Length transformOriginY() const { return m_rareNonInherited->transform->y; }
    float transformOriginZ() const { return m_rareNonInherited->transform->z; }
    const ContentData* contentData() const { return m_rareNonInherited->content.get(); }
    const CounterDirectiveMap* counterDirectives() const {
        return m_rareNonInherited->counterDirectives.get();
    }
    const ShadowData* boxShadow() const { return m_rareNonInherited->boxShadow.get(); }
    const StyleReflection* boxReflect() const { return m_rareNonInherited->boxReflect.get(); }
    const AnimationList* animations() const { return m_rareNonInherited->animations.get(); }
    const AnimationList* transitions() const { return m_rareNonInherited->transitions.get(); }
    const FillLayer& maskLayers() const { return m_rareNonInherited->mask; }
    const NinePieceImage& maskBoxImage() const { return m_rareNonInherited->maskBoxImage; }
    float perspective() const { return m_rareNonInherited->perspective; }
    Length perspectiveOriginX() const { return m_rareNonInherited->perspectiveOriginX; }
    Length perspectiveOriginY() const { return m_rareNonInherited->perspectiveOriginY; }

    void setLineClamp(int v) {
        setIf(m_rareNonInherited, &StyleRareNonInheritedData::lineClamp, v);
    }
    void setOpacity(float v) { setIf(m_rareNonInherited, &StyleRareNonInheritedData::opacity, v); }
    // The sub-records, copied first when shared.
    StyleFlexibleBoxData* accessFlexibleBoxData() {
        return m_rareNonInherited.access()->flexibleBox.access();
    }
    StyleMarqueeData* accessMarqueeData() { return m_rareNonInherited.access()->marquee.access(); }
    StyleMultiColData* accessMultiColData() {
        return m_rareNonInherited.access()->multiCol.access();
    }
    void setTransform(const TransformOperations&);
    void setTransformOriginX(Length);
    void setTransformOriginY(Length);
    void setTransformOriginZ(float);
    // Content items: `add` appends behind the items there are, else the item replaces them.
    void setContent(PassRefPtr<StyleImage>, bool add = false);
    void setContent(const String&, bool add = false);
    void setContent(CounterContent*, bool add = false);
    void clearContent();
    // The style's own counter directives, made empty when it has none.
    CounterDirectiveMap& accessCounterDirectives();
    // Takes ownership; `add` appends it behind the shadows there are, else it replaces them.
    void setBoxShadow(ShadowData*, bool add = false);
    void setBoxReflect(PassRefPtr<StyleReflection>);
    // The style's own lists, made empty when it has none.
    AnimationList* accessAnimations();
    AnimationList* accessTransitions();
    void clearAnimations();
    void clearTransitions();
    FillLayer* accessMaskLayers() { return &m_rareNonInherited.access()->mask; }
    void setMaskBoxImage(const NinePieceImage& v) {
        setIf(m_rareNonInherited, &StyleRareNonInheritedData::maskBoxImage, v);
    }
    void setPerspective(float v) {
        setIf(m_rareNonInherited, &StyleRareNonInheritedData::perspective, v);
    }
    void setPerspectiveOriginX(Length v) {
        setIf(m_rareNonInherited, &StyleRareNonInheritedData::perspectiveOriginX, v);
    }
    void setPerspectiveOriginY(Length v) {
        setIf(m_rareNonInherited, &StyleRareNonInheritedData::perspectiveOriginY, v);
    }

    // What the render tree reads of a renderer's kind and box (display, pseudo type, float,
    // position, width and height) and the inherited flags it reads (visibility, direction,
    // visual order, pointer events, white-space mode, text alignment); numbered as the render tree
    // numbers them.
    int display() const { return m_noninheritedFlags.display; }
    int styleType() const { return m_noninheritedFlags.styleType; }
    int floating() const { return m_noninheritedFlags.floating; }
    int position() const { return m_noninheritedFlags.position; }
    Length width() const { return m_noninheritedFlags.width; }
    Length height() const { return m_noninheritedFlags.height; }
    int visibility() const { return m_inheritedFlags.visibility; }
    // 0 right to left, 1 left to right.
    int direction() const { return m_inheritedFlags.direction; }
    bool visuallyOrdered() const { return m_inheritedFlags.visuallyOrdered; }
    // 0 takes no pointer events.
    int pointerEvents() const { return m_inheritedFlags.pointerEvents; }
    // The white-space mode, 3 bits: 0 normal and 4 nowrap collapse line breaks, the rest keep them.
    int whiteSpace() const { return m_inheritedFlags.whiteSpace; }
    // The text alignment, 0 auto.
    int textAlign() const { return m_inheritedFlags.textAlign; }
    void setDisplay(int v) { m_noninheritedFlags.display = v; }
    void setStyleType(int v) { m_noninheritedFlags.styleType = v; }
    void setFloating(int v) { m_noninheritedFlags.floating = v; }
    void setPosition(int v) { m_noninheritedFlags.position = v; }
    void setWidth(Length v) { m_noninheritedFlags.width = v; }
    void setHeight(Length v) { m_noninheritedFlags.height = v; }
    void setVisibility(int v) { m_inheritedFlags.visibility = v; }
    void setDirection(int v) { m_inheritedFlags.direction = v; }
    void setVisuallyOrdered(bool v) { m_inheritedFlags.visuallyOrdered = v; }
    void setPointerEvents(int v) { m_inheritedFlags.pointerEvents = v; }
    void setWhiteSpace(int v) { m_inheritedFlags.whiteSpace = v & 7; }
    void setTextAlign(int v) { m_inheritedFlags.textAlign = v; }

    // Whether both styles' content items make the same renderers (same kinds, texts, images
    // and counters in order).
    bool contentDataEquivalent(const RenderStyle*) const;

    // The styles of this style's pseudo-elements, one per pseudo type; a new one replaces the
    // one of its type. Not copied with the style nor compared.
    RenderStyle* getCachedPseudoStyle(int pseudoType) const;
    RenderStyle* addCachedPseudoStyle(PassRefPtr<RenderStyle>);
    void removeCachedPseudoStyle(int pseudoType);

    // Initial values of the style code.
    static Length initialOffset() { return Length(); }
    static Length initialMargin() { return Length(0, Fixed); }
    static Length initialPadding() { return Length(0, Fixed); }
    static Length initialLineHeight() { return Length(-100 * Length::percentScale, Percent); }
    static float initialOpacity() { return 1.0f; }

protected:
    RenderStyle();
    RenderStyle(const RenderStyle&);

private:
    // Changes one member of a record, copying a shared record first; an equal value leaves
    // the record shared.
    template <typename Record, typename Value>
    static void setIf(DataRef<Record>& ref, Value Record::*member, const Value& value) {
        if (!((*ref).*member == value))
            ref.access()->*member = value;
    }
    template <typename Record, typename Group, typename Value>
    static void setIf(DataRef<Record>& ref, Group Record::*group, Value Group::*member,
                      const Value& value) {
        if (!((*ref).*group.*member == value))
            ref.access()->*group.*member = value;
    }

    void addContent(ContentData*, bool add);
    static const RenderStyle& defaultStyle();

    DataRef<StyleSurroundData> m_surround;
    DataRef<StyleInheritedData> m_inherited;
    DataRef<StyleRareInheritedData> m_rareInherited;
    DataRef<StyleRareNonInheritedData> m_rareNonInherited;

    struct NonInheritedFlags {
        int display = 0;
        int styleType = 0;
        int floating = 0;
        int position = 0;
        Length width;
        Length height;
        bool operator==(const NonInheritedFlags&) const = default;
    } m_noninheritedFlags;
    struct InheritedFlags {
        int visibility = 0;
        int direction = 1;
        bool visuallyOrdered = false;
        int pointerEvents = 1;
        int whiteSpace = 0;
        int textAlign = 0;
        bool operator==(const InheritedFlags&) const = default;
    } m_inheritedFlags;
    Zarn::Vector<RefPtr<RenderStyle>> m_cachedPseudoStyles;
};

} // namespace Tessaron
