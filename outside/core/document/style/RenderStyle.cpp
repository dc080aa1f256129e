/*
 * Builds, copies, compares and changes styles whose values mostly sit in shared records. One
 * default style is built on first use, and create() copies it, so a new style begins by sharing
 * all its records. Many setters compare with the current record first and call access() only for a
 * real change, which keeps records shared for longer. Content items and shadows are owned chains
 * that a new item either replaces or extends at the tail.
 */
#include "core/document/style/RenderStyle.h"

namespace Tessaron {

// Never deleted, so the reference stays valid even while other statics are destroyed at exit.
const TransformOperations& RenderStyle::initialTransform() {
    static const TransformOperations* operations = new TransformOperations(false);
    return *operations;
}

// Must build its style through createDefaultStyle(): create() calls this function, so using it
// here would re-enter the static's initialisation.
const RenderStyle& RenderStyle::defaultStyle() {
    // Lives until the process ends; every new style starts from its records.
    static const RenderStyle* style = createDefaultStyle().releaseRef();
    return *style;
}

RenderStyle::RenderStyle() {
    m_surround.init();
    m_inherited.init();
    m_rareInherited.init();
    m_rareNonInherited.init();
    // The record was created just above, so this style is its only holder and access() returns it
    // without a copy. The sub-records must be filled because the transform getters and setters
    // dereference theirs without a check.
    StyleRareNonInheritedData* rare = m_rareNonInherited.access();
    rare->flexibleBox.init();
    rare->marquee.init();
    rare->multiCol.init();
    rare->transform.init();
}

// The RefCounted base is default-constructed, so the copy starts its own count instead of taking
// over the source's. The cached pseudo styles are left out and start empty.
RenderStyle::RenderStyle(const RenderStyle& o)
    : RefCounted<RenderStyle>(), Zarn::FastAllocBase(), m_surround(o.m_surround),
      m_inherited(o.m_inherited), m_rareInherited(o.m_rareInherited),
      m_rareNonInherited(o.m_rareNonInherited), m_noninheritedFlags(o.m_noninheritedFlags),
      m_inheritedFlags(o.m_inheritedFlags) {}

PassRefPtr<RenderStyle> RenderStyle::create() {
    return adoptRef(new RenderStyle(defaultStyle()));
}

PassRefPtr<RenderStyle> RenderStyle::createDefaultStyle() {
    return adoptRef(new RenderStyle);
}

PassRefPtr<RenderStyle> RenderStyle::clone(const RenderStyle* other) {
    return adoptRef(new RenderStyle(*other));
}

// Only references and flags are taken, so no record is copied until a later setter changes one.
// Inherited values set earlier are lost, so call this before setting them.
void RenderStyle::inheritFrom(const RenderStyle* parent) {
    m_inherited = parent->m_inherited;
    m_rareInherited = parent->m_rareInherited;
    m_inheritedFlags = parent->m_inheritedFlags;
}

// The flags are compared first; a record held by both styles then matches by pointer, without
// comparing its contents.
bool RenderStyle::operator==(const RenderStyle& o) const {
    return m_inheritedFlags == o.m_inheritedFlags && m_noninheritedFlags == o.m_noninheritedFlags &&
           m_inherited == o.m_inherited && m_surround == o.m_surround &&
           m_rareNonInherited == o.m_rareNonInherited && m_rareInherited == o.m_rareInherited;
}

bool RenderStyle::inheritedNotEqual(const RenderStyle* other) const {
    return !(m_inheritedFlags == other->m_inheritedFlags) || m_inherited != other->m_inherited ||
           m_rareInherited != other->m_rareInherited;
}

// Walks both chains in step. Images must be the same object here, whereas
// ContentData::dataEquivalent() asks styleImagesEqual().
bool RenderStyle::contentDataEquivalent(const RenderStyle* other) const {
    const ContentData* a = contentData();
    const ContentData* b = other->contentData();
    for (; a && b; a = a->next(), b = b->next()) {
        if (a->type() != b->type())
            return false;
        switch (a->type()) {
        case ContentText:
            if (!equal(a->text().impl(), b->text().impl()))
                return false;
            break;
        case ContentImage:
            if (a->image() != b->image())
                return false;
            break;
        case ContentCounter:
            if (!(*a->counter() == *b->counter()))
                return false;
            break;
        default:
            break;
        }
    }
    // The loop stops when either chain ends, so both being null means equal length: two items
    // against three leaves `b` set and gives false, and two empty chains give true.
    return !a && !b;
}

// The returned pointer is borrowed from the cache; null means no style of that type is cached.
RenderStyle* RenderStyle::getCachedPseudoStyle(int pseudoType) const {
    for (const RefPtr<RenderStyle>& style : m_cachedPseudoStyles) {
        if (style->styleType() == pseudoType)
            return style.get();
    }
    return nullptr;
}

RenderStyle* RenderStyle::addCachedPseudoStyle(PassRefPtr<RenderStyle> pseudo) {
    RefPtr<RenderStyle> style = pseudo;
    if (!style)
        return nullptr;
    // Dropping the old entry first keeps one style per type; pointers handed out for it earlier
    // may dangle afterwards.
    removeCachedPseudoStyle(style->styleType());
    m_cachedPseudoStyles.append(style);
    return style.get();
}

void RenderStyle::removeCachedPseudoStyle(int pseudoType) {
    for (size_t i = 0; i < m_cachedPseudoStyles.size(); ++i) {
        if (m_cachedPseudoStyles[i]->styleType() == pseudoType) {
            m_cachedPseudoStyles.remove(i);
            return;
        }
    }
}

// All four corners are checked before access(), so setting equal radii leaves the record shared.
// `border` may still refer to the old shared record after access(), hence the writes through
// `target`.
void RenderStyle::setBorderRadius(const IntSize& topLeft, const IntSize& topRight,
                                  const IntSize& bottomLeft, const IntSize& bottomRight) {
    const BorderData& border = m_surround->border;
    if (border.topLeft == topLeft && border.topRight == topRight &&
        border.bottomLeft == bottomLeft && border.bottomRight == bottomRight)
        return;
    BorderData& target = m_surround.access()->border;
    target.topLeft = topLeft;
    target.topRight = topRight;
    target.bottomLeft = bottomLeft;
    target.bottomRight = bottomRight;
}

void RenderStyle::setListStyleImage(PassRefPtr<StyleImage> image) {
    // Held in a RefPtr because the value is used twice, once to compare and once to store. The
    // comparison is by pointer.
    RefPtr<StyleImage> value = image;
    if (m_inherited->listImage != value)
        m_inherited.access()->listImage = value;
}

void RenderStyle::setCursorList(PassRefPtr<CursorList> list) {
    RefPtr<CursorList> value = list;
    if (m_inherited->cursors != value)
        m_inherited.access()->cursors = value;
}

void RenderStyle::setFont(const Font& font) {
    if (!(m_inherited->font == font))
        m_inherited.access()->font = font;
}

namespace {

// `first` must not be null. The walk ends at the item without a successor, so linking there
// displaces nothing: A, B plus C gives A, B, C.
template <typename Node> void appendToChain(Node* first, Node* node) {
    Node* last = first;
    while (last->next())
        last = last->next();
    last->setNext(node);
}

} // namespace

void RenderStyle::setTextShadow(ShadowData* shadow, bool add) {
    // Taken before the test because the chain is changed in place and must belong to this style
    // alone.
    StyleRareInheritedData* rare = m_rareInherited.access();
    if (!add || !rare->textShadow) {
        // textShadow is a raw pointer, so the old chain is deleted by hand; deleting null does
        // nothing, which covers the first shadow.
        delete rare->textShadow;
        rare->textShadow = shadow;
        return;
    }
    appendToChain(rare->textShadow, shadow);
}

void RenderStyle::setHighlight(const AtomicString& highlight) {
    // Atomic strings with the same text share one body, so comparing pointers is enough.
    if (m_rareInherited->highlight.impl() != highlight.impl())
        m_rareInherited.access()->highlight = highlight;
}

// Two levels are unshared, outer record first. Calling access() on the sub-record inside a still
// shared outer record would change the transform of every style holding that record.
void RenderStyle::setTransform(const TransformOperations& operations) {
    if (!(m_rareNonInherited->transform->operations == operations))
        m_rareNonInherited.access()->transform.access()->operations = operations;
}

void RenderStyle::setTransformOriginX(Length x) {
    if (m_rareNonInherited->transform->x != x)
        m_rareNonInherited.access()->transform.access()->x = x;
}

void RenderStyle::setTransformOriginY(Length y) {
    if (m_rareNonInherited->transform->y != y)
        m_rareNonInherited.access()->transform.access()->y = y;
}

void RenderStyle::setTransformOriginZ(float z) {
    if (m_rareNonInherited->transform->z != z)
        m_rareNonInherited.access()->transform.access()->z = z;
}

// Takes ownership of `item`. With `add` on a style that has no content, the item simply becomes
// the head of the chain.
void RenderStyle::addContent(ContentData* item, bool add) {
    Zarn::OwnPtr<ContentData>& content = m_rareNonInherited.access()->content;
    if (add && content)
        appendToChain(content.get(), item);
    else
        content.set(item);
}

void RenderStyle::setContent(PassRefPtr<StyleImage> image, bool add) {
    ContentData* item = new ContentData;
    item->setImage(image);
    addContent(item, add);
}

void RenderStyle::setContent(const String& text, bool add) {
    ContentData* item = new ContentData;
    item->setText(text);
    addContent(item, add);
}

// The counter passes to the new item, and so to the style; the caller must not delete it.
void RenderStyle::setContent(CounterContent* counter, bool add) {
    ContentData* item = new ContentData;
    item->setCounter(counter);
    addContent(item, add);
}

void RenderStyle::clearContent() {
    // Tested through the shared record, so a style without content does not copy it for nothing.
    if (m_rareNonInherited->content)
        m_rareNonInherited.access()->content.clear();
}

// Unshares the record even if the caller only reads; counterDirectives() is the reading path.
// Don't keep the reference across a clone of this style, since writes through it would then reach
// both styles.
CounterDirectiveMap& RenderStyle::accessCounterDirectives() {
    Zarn::OwnPtr<CounterDirectiveMap>& map = m_rareNonInherited.access()->counterDirectives;
    if (!map)
        map.set(new CounterDirectiveMap);
    return *map;
}

// Takes the same replace-or-append path as addContent(), on the shadow chain.
void RenderStyle::setBoxShadow(ShadowData* shadow, bool add) {
    Zarn::OwnPtr<ShadowData>& shadows = m_rareNonInherited.access()->boxShadow;
    if (add && shadows)
        appendToChain(shadows.get(), shadow);
    else
        shadows.set(shadow);
}

void RenderStyle::setBoxReflect(PassRefPtr<StyleReflection> reflection) {
    RefPtr<StyleReflection> value = reflection;
    // Compared by pointer, so an equal but separate reflection object still replaces the current
    // one.
    if (m_rareNonInherited->boxReflect != value)
        m_rareNonInherited.access()->boxReflect = value;
}

// Never returns null, unlike animations(), which gives null until a list has been made here.
AnimationList* RenderStyle::accessAnimations() {
    Zarn::OwnPtr<AnimationList>& list = m_rareNonInherited.access()->animations;
    if (!list)
        list.set(new AnimationList);
    return list.get();
}

AnimationList* RenderStyle::accessTransitions() {
    Zarn::OwnPtr<AnimationList>& list = m_rareNonInherited.access()->transitions;
    if (!list)
        list.set(new AnimationList);
    return list.get();
}

// Leaves no list rather than an empty one, so animations() is null again and the next
// accessAnimations() starts afresh.
void RenderStyle::clearAnimations() {
    if (m_rareNonInherited->animations)
        m_rareNonInherited.access()->animations.clear();
}

// As with clearAnimations(), the record is left shared when there is nothing to clear.
void RenderStyle::clearTransitions() {
    if (m_rareNonInherited->transitions)
        m_rareNonInherited.access()->transitions.clear();
}

} // namespace Tessaron
