#pragma once
// FillLayer: one background or mask layer. Layers form a chain: the first is held by value in its
// style record, each following one is owned by the layer before it, and deleting a layer deletes
// the rest of its chain. Every property has an is-set bit that the style code raises for values
// the style gave; fillUnsetProperties then repeats the given values over the rest of the chain.

#include "core/graphics/Length.h"
#include "document/style/StyleImage.h"
#include "graphics/GraphicsTypes.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefPtr.h"

#include <cstdint>

namespace Tessaron {

enum EFillLayerType { BackgroundFillLayer = 0, MaskFillLayer = 1 };
enum EFillAttachment { FixedFillAttachment = 0, ScrollFillAttachment = 1 };
enum EFillBox { BorderFillBox = 0, PaddingFillBox = 1, ContentFillBox = 2, TextFillBox = 3 };
enum EFillRepeat { RepeatFill = 0, RepeatXFill = 1, RepeatYFill = 2, NoRepeatFill = 3 };

struct LengthSize {
    Length width;
    Length height;
    friend constexpr bool operator==(const LengthSize&, const LengthSize&) = default;
};

class FillLayer : public Zarn::FastAllocBase {
public:
    explicit FillLayer(EFillLayerType);
    // Shares the image and copies the rest of the chain deeply.
    FillLayer(const FillLayer&);
    // Takes the other's values, image and type, and a deep copy of its chain unless both
    // already share one; `o` may be a layer of this chain.
    FillLayer& operator=(const FillLayer&);
    ~FillLayer();

    // Walks both chains; is-set bits are not compared.
    bool operator==(const FillLayer&) const;
    bool operator!=(const FillLayer& o) const { return !(*this == o); }

    StyleImage* image() const { return m_image.get(); }
    Length xPosition() const { return m_xPosition; }
    Length yPosition() const { return m_yPosition; }
    EFillAttachment attachment() const { return static_cast<EFillAttachment>(m_attachment); }
    EFillBox clip() const { return static_cast<EFillBox>(m_clip); }
    EFillBox origin() const { return static_cast<EFillBox>(m_origin); }
    EFillRepeat repeat() const { return static_cast<EFillRepeat>(m_repeat); }
    CompositeOperator composite() const { return static_cast<CompositeOperator>(m_composite); }
    LengthSize size() const { return m_size; }
    EFillLayerType type() const { return static_cast<EFillLayerType>(m_type); }

    const FillLayer* next() const { return m_next; }
    FillLayer* next() { return m_next; }

    bool isImageSet() const { return m_imageSet; }
    bool isXPositionSet() const { return m_xPositionSet; }
    bool isYPositionSet() const { return m_yPositionSet; }
    bool isAttachmentSet() const { return m_attachmentSet; }
    bool isClipSet() const { return m_clipSet; }
    bool isOriginSet() const { return m_originSet; }
    bool isRepeatSet() const { return m_repeatSet; }
    bool isCompositeSet() const { return m_compositeSet; }
    bool isSizeSet() const { return m_sizeSet; }

    // Each setter raises the property's is-set bit, each clear lowers it.
    void setImage(PassRefPtr<StyleImage> image) {
        m_image = image;
        m_imageSet = true;
    }
    void setXPosition(Length length) {
        m_xPosition = length;
        m_xPositionSet = true;
    }
    void setYPosition(Length length) {
        m_yPosition = length;
        m_yPositionSet = true;
    }
    void setAttachment(EFillAttachment value) {
        m_attachment = value;
        m_attachmentSet = true;
    }
    void setClip(EFillBox value) {
        m_clip = value;
        m_clipSet = true;
    }
    void setOrigin(EFillBox value) {
        m_origin = value;
        m_originSet = true;
    }
    void setRepeat(EFillRepeat value) {
        m_repeat = value;
        m_repeatSet = true;
    }
    void setComposite(CompositeOperator value) {
        m_composite = value;
        m_compositeSet = true;
    }
    void setSize(LengthSize size) {
        m_size = size;
        m_sizeSet = true;
    }

    void clearImage() {
        m_image.clear();
        m_imageSet = false;
    }
    void clearXPosition() { m_xPositionSet = false; }
    void clearYPosition() { m_yPositionSet = false; }
    void clearAttachment() { m_attachmentSet = false; }
    void clearClip() { m_clipSet = false; }
    void clearOrigin() { m_originSet = false; }
    void clearRepeat() { m_repeatSet = false; }
    void clearComposite() { m_compositeSet = false; }
    void clearSize() { m_sizeSet = false; }

    // Takes ownership of `next`; a different chain behind this layer is deleted.
    void setNext(FillLayer* next);

    // Whether some layer of the chain shows the same image; false for null.
    bool containsImage(StyleImage*) const;
    // Repeats the values the front layers set over the layers behind them, property by
    // property; the is-set bits stay as they are.
    void fillUnsetProperties();
    // Deletes the chain from the first following layer that sets nothing.
    void cullEmptyLayers();

    static EFillAttachment initialFillAttachment(EFillLayerType) { return ScrollFillAttachment; }
    static EFillBox initialFillClip(EFillLayerType) { return BorderFillBox; }
    static EFillBox initialFillOrigin(EFillLayerType type) {
        return type == BackgroundFillLayer ? PaddingFillBox : BorderFillBox;
    }
    static EFillRepeat initialFillRepeat(EFillLayerType) { return RepeatFill; }
    static CompositeOperator initialFillComposite(EFillLayerType) { return CompositeSourceOver; }
    static LengthSize initialFillSize(EFillLayerType) { return {}; }
    // 0 % (word 2).
    static Length initialFillXPosition(EFillLayerType) { return Length(0, Percent); }
    static Length initialFillYPosition(EFillLayerType) { return Length(0, Percent); }

private:
    // This layer's own values, image and type (not its chain).
    void copyValuesFrom(const FillLayer&);
    bool layerEquals(const FillLayer&) const;
    bool hasAnySet() const;
    static void deleteChain(FillLayer*);
    static FillLayer* copyChain(const FillLayer*);

    RefPtr<StyleImage> m_image;
    Length m_xPosition;
    Length m_yPosition;

    uint16_t m_attachment : 1;
    uint16_t m_clip : 2;
    uint16_t m_origin : 2;
    uint16_t m_repeat : 2;
    uint16_t m_composite : 4;

    LengthSize m_size;

    uint8_t m_imageSet : 1;
    uint8_t m_attachmentSet : 1;
    uint8_t m_clipSet : 1;
    uint8_t m_originSet : 1;
    uint8_t m_repeatSet : 1;
    uint8_t m_xPositionSet : 1;
    uint8_t m_yPositionSet : 1;
    uint8_t m_compositeSet : 1;

    uint8_t m_sizeSet : 1;
    uint8_t m_type : 1;

    FillLayer* m_next = nullptr;
};

} // namespace Tessaron
