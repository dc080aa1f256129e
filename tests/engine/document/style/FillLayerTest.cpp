// Fill layers: repeating given values over a chain, culling, equality and chain ownership.
#include "document/style/FillLayer.h"
#include "tests/support/TestStyleImage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tessaron;
using Tessaron::Test::TestStyleImage;

namespace {

// Tests pass these by address. Images created with the same pointer count as one image, even when
// they are separate objects.
const char identityA = 'a';
const char identityB = 'b';

// A chain of `count` layers of one type; the first is the returned layer.
std::unique_ptr<FillLayer> makeChain(int count, EFillLayerType type = BackgroundFillLayer) {
    // The caller owns the first layer, and each layer owns the next one given to setNext. The
    // pointer that walks along owns nothing. A count below 1 still yields one layer.
    auto first = std::make_unique<FillLayer>(type);
    FillLayer* last = first.get();
    for (int i = 1; i < count; ++i) {
        last->setNext(new FillLayer(type));
        last = last->next();
    }
    return first;
}

// The index must be smaller than the chain's length, since the walk does not test for the end.
// Index 0 gives the first layer.
FillLayer* layerAt(FillLayer* first, int index) {
    while (index--)
        first = first->next();
    return first;
}

// A null layer counts as an empty chain of length 0.
int chainLength(const FillLayer* layer) {
    int length = 0;
    for (; layer; layer = layer->next())
        ++length;
    return length;
}

// The two types start out differently in origin and in the composite bit. A mask layer counts
// composite as set from the beginning, which later decides whether culling keeps it.
TEST(FillLayer, InitialValuesByType) {
    FillLayer background(BackgroundFillLayer);
    FillLayer mask(MaskFillLayer);
    EXPECT_EQ(background.xPosition().word(), 2u); // 0 %
    EXPECT_EQ(background.attachment(), ScrollFillAttachment);
    EXPECT_EQ(background.origin(), PaddingFillBox);
    EXPECT_EQ(mask.origin(), BorderFillBox);
    EXPECT_EQ(background.composite(), CompositeSourceOver);
    EXPECT_FALSE(background.isCompositeSet());
    EXPECT_TRUE(mask.isCompositeSet());
    EXPECT_TRUE(background.size().width.isAuto());
}

// Two front layers set both properties, so layer i takes the value of layer i mod 2. For the x
// position this gives 10, 20, 10, 20, 10, and the 99 in layer 3 becomes 20.
TEST(FillLayer, FillRepeatsTheFrontLayersCyclically) {
    auto chain = makeChain(5);
    RefPtr<TestStyleImage> a = TestStyleImage::create(&identityA);
    RefPtr<TestStyleImage> b = TestStyleImage::create(&identityB);
    chain->setImage(a);
    chain->setXPosition(Length(10, Fixed));
    chain->next()->setImage(b);
    chain->next()->setXPosition(Length(20, Fixed));
    // A later layer's own value is overwritten too.
    layerAt(chain.get(), 3)->setXPosition(Length(99, Fixed));

    chain->fillUnsetProperties();

    // Raw pointers suffice for comparison, as the local references keep both images alive.
    const StyleImage* expectedImages[] = {a.get(), b.get(), a.get(), b.get(), a.get()};
    const int expectedX[] = {10, 20, 10, 20, 10};
    for (int i = 0; i < 5; ++i) {
        FillLayer* layer = layerAt(chain.get(), i);
        EXPECT_EQ(layer->image(), expectedImages[i]) << i;
        EXPECT_EQ(layer->xPosition(), Length(expectedX[i], Fixed)) << i;
    }
    // The filled layers keep their own is-set bits.
    EXPECT_FALSE(layerAt(chain.get(), 2)->isImageSet());
    EXPECT_FALSE(layerAt(chain.get(), 4)->isXPositionSet());
    // This bit comes from the test's own call on layer 3, not from the fill, which replaced only
    // the value.
    EXPECT_TRUE(layerAt(chain.get(), 3)->isXPositionSet());
    // Each layer showing an image holds one reference to it.
    EXPECT_EQ(a->refCount(), 4);
    // Layers 1 and 3 hold the second image, and the local reference makes three. The first image
    // sits in layers 0, 2 and 4, hence four.
    EXPECT_EQ(b->refCount(), 3);
    // Properties nobody set stay initial.
    EXPECT_EQ(layerAt(chain.get(), 4)->repeat(), RepeatFill);
}

// Only a run of set values that begins at the first layer is repeated. Here that run is empty, so
// the second layer keeps its values and the third stays initial.
TEST(FillLayer, FillLeavesAPropertyTheFirstLayerDoesNotSet) {
    auto chain = makeChain(3);
    RefPtr<TestStyleImage> b = TestStyleImage::create(&identityB);
    chain->next()->setImage(b);
    chain->next()->setRepeat(NoRepeatFill);
    chain->fillUnsetProperties();
    EXPECT_EQ(chain->image(), nullptr);
    EXPECT_EQ(chain->next()->image(), b.get());
    EXPECT_EQ(layerAt(chain.get(), 2)->image(), nullptr);
    EXPECT_EQ(layerAt(chain.get(), 2)->repeat(), RepeatFill);
}

// The second layer sets nothing itself, so what it shows must have come from the first. Image and
// x position are left to the cyclic test.
TEST(FillLayer, FillCoversEveryProperty) {
    auto chain = makeChain(2);
    chain->setYPosition(Length(5, Fixed));
    chain->setAttachment(FixedFillAttachment);
    chain->setClip(ContentFillBox);
    chain->setComposite(CompositeXOR);
    chain->setOrigin(ContentFillBox);
    chain->setRepeat(RepeatYFill);
    chain->setSize({Length(3, Fixed), Length(4, Fixed)});
    chain->fillUnsetProperties();
    FillLayer* second = chain->next();
    EXPECT_EQ(second->yPosition(), Length(5, Fixed));
    EXPECT_EQ(second->attachment(), FixedFillAttachment);
    EXPECT_EQ(second->clip(), ContentFillBox);
    EXPECT_EQ(second->composite(), CompositeXOR);
    EXPECT_EQ(second->origin(), ContentFillBox);
    EXPECT_EQ(second->repeat(), RepeatYFill);
    EXPECT_EQ(second->size(), (LengthSize{Length(3, Fixed), Length(4, Fixed)}));
}

// Each change is undone before the next one, so that a single difference decides each comparison.
TEST(FillLayer, EqualityIgnoresIsSetBitsAndComparesImagesByIdentity) {
    auto a = makeChain(2);
    auto b = makeChain(2);
    a->setRepeat(RepeatFill); // the initial value, now marked as set
    EXPECT_TRUE(*a == *b);

    // Two image objects for one identity are the same image.
    a->setImage(TestStyleImage::create(&identityA));
    b->setImage(TestStyleImage::create(&identityA));
    EXPECT_TRUE(*a == *b);
    b->setImage(TestStyleImage::create(&identityB));
    EXPECT_FALSE(*a == *b);
    // Gives both layers the same image again. Otherwise the image difference would hide the clip
    // check that follows.
    b->setImage(a->image());

    // A difference in the second layer counts.
    b->next()->setClip(TextFillBox);
    EXPECT_FALSE(*a == *b);
    b->next()->setClip(BorderFillBox);
    EXPECT_TRUE(*a == *b);

    // Chains of different lengths with equal common layers differ.
    b->next()->setNext(new FillLayer(BackgroundFillLayer));
    // Checked in both directions, because either chain may be the one that ends first.
    EXPECT_FALSE(*a == *b);
    EXPECT_FALSE(*b == *a);

    // So do layer types.
    EXPECT_FALSE(FillLayer(BackgroundFillLayer) == FillLayer(MaskFillLayer));
}

TEST(FillLayer, CullDropsTheChainFromTheFirstEmptyLayer) {
    auto chain = makeChain(4);
    chain->setClip(ContentFillBox);
    // Storing the default size still marks the property as set, and that bit alone keeps the
    // layer.
    chain->next()->setSize({}); // only the size bit
    layerAt(chain.get(), 3)->setRepeat(RepeatXFill);
    // Layer 2 has nothing set, so it goes and takes layer 3 with it, although layer 3 has a repeat
    // of its own. Layers 0 and 1 remain.
    chain->cullEmptyLayers();
    EXPECT_EQ(chainLength(chain.get()), 2);

    // A mask layer's initial composite bit keeps it.
    auto masks = makeChain(3, MaskFillLayer);
    masks->cullEmptyLayers();
    EXPECT_EQ(chainLength(masks.get()), 3);
    // Without its composite bit the second mask layer has nothing set, so the cut now falls right
    // after the first layer.
    masks->next()->clearComposite();
    masks->cullEmptyLayers();
    EXPECT_EQ(chainLength(masks.get()), 1);
}

// Asking for null answers false even though the layers have no image, so null never counts as a
// match. A real image is matched by identity, not by object.
TEST(FillLayer, ContainsImage) {
    auto chain = makeChain(3);
    EXPECT_FALSE(chain->containsImage(nullptr));
    RefPtr<TestStyleImage> other = TestStyleImage::create(&identityA);
    EXPECT_FALSE(chain->containsImage(other.get()));
    layerAt(chain.get(), 2)->setImage(TestStyleImage::create(&identityA));
    EXPECT_TRUE(chain->containsImage(other.get()));
    EXPECT_FALSE(chain->containsImage(nullptr));
}

TEST(FillLayer, CopiesOwnTheirChainsAndShareImages) {
    // Compared again at the end: an image leaked by a copy or an assignment would leave the count
    // higher.
    int liveBefore = TestStyleImage::liveCount();
    {
        auto chain = makeChain(3);
        RefPtr<TestStyleImage> image = TestStyleImage::create(&identityA);
        layerAt(chain.get(), 2)->setImage(image);
        {
            // The local reference and the source layer hold the image already, and the copied
            // third layer makes it three.
            FillLayer copy(*chain);
            EXPECT_EQ(chainLength(&copy), 3);
            EXPECT_NE(copy.next(), chain->next());
            EXPECT_TRUE(copy == *chain);
            EXPECT_EQ(image->refCount(), 3);

            // Starts as a mask layer to show that assignment carries the type over too.
            FillLayer assigned(MaskFillLayer);
            assigned = *chain;
            EXPECT_EQ(assigned.type(), BackgroundFillLayer);
            EXPECT_TRUE(assigned == *chain);
            EXPECT_EQ(image->refCount(), 4);
            // The old chain must be released here, taking the image from four references back to
            // three.
            assigned = FillLayer(BackgroundFillLayer); // drops its copied chain
            EXPECT_EQ(chainLength(&assigned), 1);
            EXPECT_EQ(image->refCount(), 3);
        }
        // The copy is gone as well, which leaves the source layer and the local reference.
        EXPECT_EQ(image->refCount(), 2);
    }
    EXPECT_EQ(TestStyleImage::liveCount(), liveBefore);
}

// Layer 1 and its successor become the new content of the head, so three layers turn into two. The
// source has to be copied before the old chain is deleted, because it is part of that chain.
TEST(FillLayer, AssigningFromALayerOfItsOwnChain) {
    auto chain = makeChain(3);
    chain->next()->setRepeat(NoRepeatFill);
    layerAt(chain.get(), 2)->setClip(ContentFillBox);
    // The source lies in the chain the assignment replaces (the sanitizer build watches this).
    *chain = *chain->next();
    EXPECT_EQ(chain->repeat(), NoRepeatFill);
    // Stops the test on a wrong length, since the next line reads through next().
    ASSERT_EQ(chainLength(chain.get()), 2);
    EXPECT_EQ(chain->next()->clip(), ContentFillBox);

    *chain = *chain; // the same chain: left alone
    EXPECT_EQ(chainLength(chain.get()), 2);
}

// One stack frame per layer could exhaust the stack at this length, so copying, comparing and
// deleting have to loop.
TEST(FillLayer, LongChainsAreCopiedAndDeletedWithoutRecursion) {
    auto chain = makeChain(100000);
    layerAt(chain.get(), 99999)->setClip(TextFillBox);
    auto copy = std::make_unique<FillLayer>(*chain);
    EXPECT_EQ(chainLength(copy.get()), 100000);
    EXPECT_TRUE(*copy == *chain);
    FillLayer assigned(BackgroundFillLayer);
    assigned = *copy;
    // Deletes the source before the assigned chain is read, which shows that the two share no
    // layers.
    copy.reset();
    EXPECT_EQ(layerAt(&assigned, 99999)->clip(), TextFillBox);
    // The first layer sets nothing, so there is nothing to repeat and the is-set bits do not
    // change. Culling then cuts after the first layer, which stays although it is empty itself.
    chain->fillUnsetProperties();
    chain->cullEmptyLayers();
    EXPECT_EQ(chainLength(chain.get()), 1);
}

} // namespace
