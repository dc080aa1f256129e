// Style images over cached image resources: forwarding to the resource, identity, the handle
// they hold, and cursor lists of such resources in the inherited record.
#include "document/style/StyleCachedImage.h"
#include "core/cache/CachedImage.h"
#include "core/document/css/CSSPrimitiveValue.h"
#include "core/document/rendering/RenderObject.h"
#include "document/style/StyleInheritedData.h"
#include "platform/SharedBuffer.h"

#include <gtest/gtest.h>

using namespace Tessaron;

namespace {

// A 1 × 1 GIF.
const unsigned char onePixelGIF[] = {
    'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Delivers the whole picture in one call, after which the resource counts as loaded. The size
// comes from sizeof because the bytes contain zeros and cannot be measured as a string.
void giveBytes(CachedImage* image) {
    image->data(
        SharedBuffer::create(reinterpret_cast<const char*>(onePixelGIF), sizeof(onePixelGIF)),
        true);
}

TEST(StyleCachedImage, ForwardsToTheResource) {
    // The test keeps only a raw pointer. The style image created next holds the handle that keeps
    // the resource alive.
    CachedImage* resource = new CachedImage("http://example.test/a.gif");
    RefPtr<StyleCachedImage> image = StyleCachedImage::create(resource);
    EXPECT_TRUE(image->isCachedImage());
    EXPECT_FALSE(image->isGeneratedImage());
    EXPECT_EQ(image->data(), resource);

    // Puts the resource into the loading state first, so that the later change of isLoaded is
    // caused by the data.
    resource->setLoading(true);
    EXPECT_FALSE(image->isLoaded());
    EXPECT_FALSE(image->canRender(1)); // no size yet

    giveBytes(resource);
    EXPECT_TRUE(image->isLoaded());
    EXPECT_TRUE(image->canRender(1));
    // The size is scaled by the last argument: 1 × 3 gives 3, while 1 × 0.25 would fall below one
    // pixel and is raised to 1.
    EXPECT_EQ(image->imageSize(nullptr, 1), IntSize(1, 1));
    EXPECT_EQ(image->imageSize(nullptr, 3), IntSize(3, 3));
    EXPECT_EQ(image->imageSize(nullptr, 0.25f), IntSize(1, 1)); // never below 1
    EXPECT_EQ(image->image(nullptr, IntSize()), resource->image());

    RefPtr<CSSValue> value = image->cssValue();
    // The cast on the next line is valid only for a primitive value, so the test stops here
    // otherwise.
    ASSERT_TRUE(value->isPrimitiveValue());
    auto* primitive = static_cast<CSSPrimitiveValue*>(value.get());
    EXPECT_EQ(primitive->primitiveType(), 20);
    EXPECT_EQ(primitive->getStringValue(), String("http://example.test/a.gif"));

    // An error after a successful load still counts: the image can no longer be rendered although
    // its bytes had arrived.
    resource->error();
    EXPECT_TRUE(image->errorOccurred());
    EXPECT_FALSE(image->canRender(1));
}

// Each style image takes a handle of its own, so two of them over one resource give a count of 2.
// After the last one goes, the raw pointer dangles and must not be used.
TEST(StyleCachedImage, HoldsAHandleAndLetsTheResourceGo) {
    CachedImage* resource = new CachedImage("http://example.test/b.gif");
    RefPtr<StyleCachedImage> a = StyleCachedImage::create(resource);
    RefPtr<StyleCachedImage> b = StyleCachedImage::create(resource);
    EXPECT_EQ(resource->handleCount(), 2u);
    // Two objects, one image.
    EXPECT_TRUE(styleImagesEqual(a.get(), b.get()));
    a = nullptr;
    EXPECT_EQ(resource->handleCount(), 1u);
    // The last handle deletes the resource that nothing else keeps (the leak checker of the
    // sanitizer build sees it otherwise).
    b = nullptr;
}

// The style image keeps no client list for the resource to miss: the renderer itself is registered
// there.
TEST(StyleCachedImage, RenderersBecomeClientsOfTheResource) {
    CachedImage* resource = new CachedImage("http://example.test/c.gif");
    RefPtr<StyleCachedImage> image = StyleCachedImage::create(resource);
    // Declared last and so destroyed first. It has to be removed as a client before the test ends,
    // or the resource would be left with a pointer to a dead renderer.
    RenderObject renderer(nullptr);
    image->addClient(&renderer);
    EXPECT_TRUE(resource->hasClient(&renderer));
    image->removeClient(&renderer);
    EXPECT_FALSE(resource->hasClient(&renderer));
}

// Cursor lists are compared by their entries, so separate lists over the same resource can be
// equal. An entry consists of a point and a resource, and both count.
TEST(StyleCachedImage, CursorListsShareEntriesOverResources) {
    CachedImage* resource = new CachedImage("http://example.test/cursor.gif");
    RefPtr<StyleInheritedData> a = StyleInheritedData::create();
    RefPtr<StyleInheritedData> b = StyleInheritedData::create();
    a->cursors = CursorList::create();
    b->cursors = CursorList::create();
    // From here only one list has an entry, which makes the records unequal until the other gets
    // the same one.
    a->cursors->append({IntPoint(1, 2), resource});
    EXPECT_FALSE(*a == *b);
    b->cursors->append({IntPoint(1, 2), resource});
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(resource->handleCount(), 2u);

    // Dropping the old list gives back its handle, and the new entry takes one again. Only the
    // point differs now, (1, 3) against (1, 2).
    b->cursors = CursorList::create();
    b->cursors->append({IntPoint(1, 3), resource});
    EXPECT_FALSE(*a == *b);

    // A copied record points at the same list and adds a reference to it, so no further handles on
    // the resource are needed.
    RefPtr<StyleInheritedData> copy = a->copy();
    EXPECT_EQ(copy->cursors.get(), a->cursors.get());
    EXPECT_EQ(a->cursors->refCount(), 2);
    copy = nullptr;
    EXPECT_EQ(a->cursors->refCount(), 1);
    // Takes the second list and its handle along, leaving the one in the first record.
    b = nullptr;
    EXPECT_EQ(resource->handleCount(), 1u);
    a = nullptr; // the last handle lets the resource go
}

} // namespace
