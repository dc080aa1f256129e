/*
 * Copies, compares, completes and trims chains of background or mask layers linked through m_next.
 * A layer owns the one behind it, so copying, assignment and destruction go through copyChain and
 * deleteChain, while copyValuesFrom carries the values of a single layer. The is-set bits steer
 * the rest: fillUnsetProperties reads them to find where the given values end, cullEmptyLayers to
 * find where to cut. Filling leaves the bits alone, so a layer that set nothing still counts as
 * empty afterwards.
 */
#include "document/style/FillLayer.h"

#include "core/platform/NextLinkedChain.h"

namespace Tessaron {

// A mask layer starts with its composite bit raised, so hasAnySet holds for it and cullEmptyLayers
// keeps it unless clearComposite lowers the bit.
FillLayer::FillLayer(EFillLayerType type)
    : m_xPosition(initialFillXPosition(type)), m_yPosition(initialFillYPosition(type)),
      m_attachment(initialFillAttachment(type)), m_clip(initialFillClip(type)),
      m_origin(initialFillOrigin(type)), m_repeat(initialFillRepeat(type)),
      m_composite(initialFillComposite(type)), m_size(initialFillSize(type)), m_imageSet(false),
      m_attachmentSet(false), m_clipSet(false), m_originSet(false), m_repeatSet(false),
      m_xPositionSet(false), m_yPositionSet(false), m_compositeSet(type == MaskFillLayer),
      m_sizeSet(false), m_type(type) {}

FillLayer::FillLayer(const FillLayer& o)
    : m_image(o.m_image), m_xPosition(o.m_xPosition), m_yPosition(o.m_yPosition),
      m_attachment(o.m_attachment), m_clip(o.m_clip), m_origin(o.m_origin), m_repeat(o.m_repeat),
      m_composite(o.m_composite), m_size(o.m_size), m_imageSet(o.m_imageSet),
      m_attachmentSet(o.m_attachmentSet), m_clipSet(o.m_clipSet), m_originSet(o.m_originSet),
      m_repeatSet(o.m_repeatSet), m_xPositionSet(o.m_xPositionSet),
      m_yPositionSet(o.m_yPositionSet), m_compositeSet(o.m_compositeSet), m_sizeSet(o.m_sizeSet),
      m_type(o.m_type), m_next(copyChain(o.m_next)) {}

FillLayer& FillLayer::operator=(const FillLayer& o) {
    FillLayer* oldChain = nullptr;
    // The pointers are equal on self-assignment and when neither layer has a next one; no chain is
    // copied or deleted then.
    if (m_next != o.m_next) {
        // Copy before deleting: `o` may lie in the chain that goes.
        oldChain = m_next;
        m_next = copyChain(o.m_next);
    }
    copyValuesFrom(o);
    // Comes last because copyValuesFrom still reads `o`. In a chain a, b, c, the assignment a = b
    // copies c, takes b's values and then deletes the old b and c.
    deleteChain(oldChain);
    return *this;
}

FillLayer::~FillLayer() {
    deleteChain(m_next);
}

// Leaves m_next alone, as both callers link the chain themselves. A new member has to be added
// here and in the copy constructor's list.
void FillLayer::copyValuesFrom(const FillLayer& o) {
    m_image = o.m_image;
    m_xPosition = o.m_xPosition;
    m_yPosition = o.m_yPosition;
    m_attachment = o.m_attachment;
    m_clip = o.m_clip;
    m_origin = o.m_origin;
    m_repeat = o.m_repeat;
    m_composite = o.m_composite;
    m_size = o.m_size;
    m_imageSet = o.m_imageSet;
    m_attachmentSet = o.m_attachmentSet;
    m_clipSet = o.m_clipSet;
    m_originSet = o.m_originSet;
    m_repeatSet = o.m_repeatSet;
    m_xPositionSet = o.m_xPositionSet;
    m_yPositionSet = o.m_yPositionSet;
    m_compositeSet = o.m_compositeSet;
    m_sizeSet = o.m_sizeSet;
    m_type = o.m_type;
}

// Chains are copied and deleted in loops: a chain can be longer than the stack is deep.
FillLayer* FillLayer::copyChain(const FillLayer* source) {
    FillLayer* head = nullptr;
    // Points at the link to fill next: `head` at first, then the m_next of the last copy. This
    // keeps the order, and a null source gives null.
    FillLayer** tail = &head;
    for (; source; source = source->m_next) {
        // Not the copy constructor, which would copy the rest of the chain again for each layer.
        FillLayer* layer = new FillLayer(source->type());
        layer->copyValuesFrom(*source);
        *tail = layer;
        tail = &layer->m_next;
    }
    return head;
}

void FillLayer::deleteChain(FillLayer* layer) {
    deleteNextLinkedChain(layer, &FillLayer::m_next);
}

void FillLayer::setNext(FillLayer* next) {
    replaceNextLinkedChain(m_next, next, &FillLayer::m_next);
}

// Compares this layer alone. The type counts too, so a background and a mask layer with equal
// values differ.
bool FillLayer::layerEquals(const FillLayer& o) const {
    return styleImagesEqual(m_image.get(), o.m_image.get()) && m_xPosition == o.m_xPosition &&
           m_yPosition == o.m_yPosition && m_attachment == o.m_attachment && m_clip == o.m_clip &&
           m_composite == o.m_composite && m_origin == o.m_origin && m_repeat == o.m_repeat &&
           m_size == o.m_size && m_type == o.m_type;
}

bool FillLayer::operator==(const FillLayer& o) const {
    return nextLinkedChainsEqual(
        this, &o, [](const FillLayer& a, const FillLayer& b) { return a.layerEquals(b); });
}

bool FillLayer::containsImage(StyleImage* image) const {
    if (!image)
        return false;
    for (const FillLayer* layer = this; layer; layer = layer->m_next) {
        // Compares data() and not the StyleImage pointers, so two objects with the same data
        // match. Layers without an image are passed over.
        if (layer->m_image && layer->m_image->data() == image->data())
            return true;
    }
    return false;
}

namespace {

// From the first layer without the property, every layer takes it from a pattern that runs
// over the front layers and starts again at the first: the given values repeat cyclically.
template <typename IsSet, typename Take>
void fillProperty(FillLayer* first, IsSet isSet, Take take) {
    // With nothing set on the front layer there is no pattern to repeat, and the chain keeps its
    // values.
    if (!isSet(*first))
        return;
    FillLayer* layer = first->next();
    while (layer && isSet(*layer))
        layer = layer->next();
    // With A and B given and three unset layers behind them, those take A, B, A; the last one
    // reads the first filled layer, which already holds A. A value set behind the gap is
    // overwritten: A, unset, C becomes A, A, A.
    FillLayer* pattern = first;
    for (; layer; layer = layer->next()) {
        take(*layer, *pattern);
        pattern = pattern->next();
        if (pattern == layer || !pattern)
            pattern = first;
    }
}

} // namespace

// Each property is filled on its own, as its gap may start at a different layer. The members are
// written directly because the setters would raise the is-set bits, and a later call would then
// take repeated values for given ones.
void FillLayer::fillUnsetProperties() {
    fillProperty(
        this, [](const FillLayer& l) { return l.m_imageSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_image = from.m_image; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_xPositionSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_xPosition = from.m_xPosition; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_yPositionSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_yPosition = from.m_yPosition; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_attachmentSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_attachment = from.m_attachment; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_clipSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_clip = from.m_clip; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_compositeSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_composite = from.m_composite; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_originSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_origin = from.m_origin; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_repeatSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_repeat = from.m_repeat; });
    fillProperty(
        this, [](const FillLayer& l) { return l.m_sizeSet; },
        [](FillLayer& to, const FillLayer& from) { to.m_size = from.m_size; });
}

bool FillLayer::hasAnySet() const {
    return m_imageSet || m_attachmentSet || m_clipSet || m_originSet || m_repeatSet ||
           m_xPositionSet || m_yPositionSet || m_compositeSet || m_sizeSet;
}

void FillLayer::cullEmptyLayers() {
    for (FillLayer* layer = this; layer; layer = layer->m_next) {
        // Tests the layer behind, since the owner's link must be changed and the first layer is
        // never deleted. Layers after the empty one go too, even if they set something.
        if (layer->m_next && !layer->m_next->hasAnySet()) {
            deleteChain(layer->m_next);
            // deleteChain gets a copy of the pointer, so without this the destructor would delete
            // the same layers again.
            layer->m_next = nullptr;
            return;
        }
    }
}

} // namespace Tessaron
