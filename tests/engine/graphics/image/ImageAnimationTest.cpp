// Animated bitmap images on a pinned clock: the timer passes run by hand with a recording alarm
// in place of the real one, and the observer records every call.

#include "ImageTestSupport.h"
#include "tests/engine/graphics/image-decoders/GIFTestSupport.h"

#include "platform/SharedTimer.h"
#include "platform/ThreadGlobalData.h"
#include "platform/ThreadTimers.h"
#include "zarn/CurrentTime.h"

#include <gtest/gtest.h>

using namespace Tessaron;
using namespace ImageTest;

namespace {

class RecordingSharedTimer : public SharedTimer {
public:
    void setFiredFunction(void (*)()) override {}
    void setFireTime(double fireTime) override { armedTime = fireTime; }
    void stop() override { armedTime = 0; }
    double armedTime = 0;
};

// A GIF of `frames` frames of width x height, each one colour, shown `delay` hundredths of a
// second; loopCount < 0 leaves the loop extension out (play once).
Bytes animatedGIF(int frames, int width, int height, int delay, int loopCount,
                  bool trailer = true) {
    GIFTest::GIFWriter gif;
    gif.header(width, height, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    if (loopCount >= 0)
        gif.loop(loopCount);
    for (int i = 0; i < frames; ++i) {
        gif.control(1, delay);
        gif.image(width, height, GIFTest::indices(width, height, [&](int, int) { return i % 4; }));
    }
    if (trailer)
        gif.trailer();
    return gif.bytes();
}

size_t countCalls(const ImageObserver& observer, ImageObserver::Call::Type type) {
    size_t count = 0;
    for (const ImageObserver::Call& call : observer.calls())
        count += call.type == type;
    return count;
}

class ImageAnimation : public testing::Test {
protected:
    void SetUp() override {
        m_previous = threadGlobalData().threadTimers().sharedTimer();
        threadGlobalData().threadTimers().setSharedTimer(&alarm);
        setCurrentTimeOverride(1000);
    }
    void TearDown() override {
        EXPECT_TRUE(threadGlobalData().threadTimers().timerHeap().isEmpty());
        threadGlobalData().threadTimers().setSharedTimer(m_previous);
        clearCurrentTimeOverride();
    }

    // Moves the clock to the step's time and fires it, then starts the next one as a draw
    // would. False when no step was scheduled.
    bool step(BitmapImage& image) {
        if (!image.isAnimationScheduled())
            return false;
        setCurrentTimeOverride(alarm.armedTime);
        ThreadTimers::sharedTimerFired();
        image.startAnimation();
        return true;
    }

    RecordingSharedTimer alarm;
    ImageObserver observer;

private:
    SharedTimer* m_previous = nullptr;
};

} // namespace

TEST_F(ImageAnimation, RepetitionCountsDecideWhenTheAnimationStops) {
    struct Case {
        int loopExtension; // -1: none
        int passes;        // 0: never stops
    } cases[] = {{-1, 1}, {3, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopExtension);
        auto image = imageFrom(animatedGIF(3, 2, 2, 10, c.loopExtension), &observer);
        image->startAnimation();
        int steps = 0;
        while (steps < 30 && step(*image))
            ++steps;
        if (c.passes) {
            // Each pass but the last ends by wrapping; the last stops on the last frame.
            EXPECT_EQ(steps, 3 * c.passes);
            EXPECT_TRUE(image->animationFinished());
            EXPECT_EQ(image->currentFrame(), 2u);
        } else {
            EXPECT_EQ(steps, 30);
            EXPECT_FALSE(image->animationFinished());
            image->stopAnimation();
        }
        // Every step is told but the one that stops the animation.
        EXPECT_EQ(countCalls(observer, ImageObserver::Call::AnimationStep),
                  size_t(c.passes ? steps - 1 : steps));
        observer.clearCalls();

        image->resetAnimation();
        EXPECT_EQ(image->currentFrame(), 0u);
        EXPECT_FALSE(image->animationFinished());
        EXPECT_FALSE(image->isAnimationScheduled());
    }
}

TEST_F(ImageAnimation, OneFrameAndObserverlessImagesNeverStart) {
    auto still = imageFrom(animatedGIF(1, 2, 2, 10, 0), &observer);
    still->startAnimation();
    EXPECT_FALSE(still->isAnimationScheduled());
    auto unobserved = imageFrom(animatedGIF(3, 2, 2, 10, 0));
    unobserved->startAnimation();
    EXPECT_FALSE(unobserved->isAnimationScheduled());
}

TEST_F(ImageAnimation, LateStepsCatchUpWithoutTellingTheObserver) {
    auto image = imageFrom(animatedGIF(4, 2, 2, 10, 0), &observer);
    image->startAnimation();
    EXPECT_NEAR(alarm.armedTime, 1000.1, 1e-6); // durations are floats
    // The first step fires 0.25 s late: frame 1 by the timer, frame 2 skipped, frame 3 shown.
    setCurrentTimeOverride(1000.35);
    ThreadTimers::sharedTimerFired();
    image->startAnimation();
    EXPECT_EQ(image->currentFrame(), 3u);
    EXPECT_EQ(countCalls(observer, ImageObserver::Call::AnimationStep), 2u);
    // And the frame after is due when frame 3's time is up.
    EXPECT_NEAR(alarm.armedTime, 1000.4, 1e-6);
    image->stopAnimation();
}

TEST_F(ImageAnimation, AnAnimationHeldOverFiveMinutesResynchronises) {
    auto image = imageFrom(animatedGIF(4, 2, 2, 10, 0), &observer);
    image->startAnimation();
    setCurrentTimeOverride(1400.1);
    ThreadTimers::sharedTimerFired();
    image->startAnimation();
    // No replay of the missed 4000 frames: the next step is one frame from now.
    EXPECT_EQ(image->currentFrame(), 1u);
    EXPECT_NEAR(alarm.armedTime, 1400.2, 1e-6);
    image->stopAnimation();
}

TEST_F(ImageAnimation, AnObserverCanHoldTheAnimation) {
    auto image = imageFrom(animatedGIF(3, 2, 2, 10, 0), &observer);
    image->startAnimation();
    observer.setAnimationPaused(true);
    step(*image);
    EXPECT_EQ(image->currentFrame(), 0u);
    EXPECT_EQ(countCalls(observer, ImageObserver::Call::AnimationStep), 0u);
    EXPECT_EQ(countCalls(observer, ImageObserver::Call::WantsAnimationPaused), 1u);
    image->stopAnimation();
}

TEST_F(ImageAnimation, FramesStillArrivingHoldTheAnimation) {
    // Two whole frames, no trailer yet, played once: on the last frame known so far it waits.
    auto image = imageFrom(animatedGIF(2, 2, 2, 10, -1, false), &observer, false);
    ASSERT_EQ(image->frameCount(), 2u);
    image->startAnimation();
    ASSERT_TRUE(step(*image));
    EXPECT_EQ(image->currentFrame(), 1u);
    EXPECT_FALSE(image->isAnimationScheduled());
    EXPECT_FALSE(image->animationFinished());

    // Metadata past the frame count.
    EXPECT_TRUE(image->frameIsCompleteAtIndex(7));
    EXPECT_EQ(image->frameAtIndex(7), nullptr);
    EXPECT_EQ(image->frameDurationAtIndex(7), 0);
}

// Three looping frames, the second of which breaks off in its pixel data after its first row;
// fed whole, the frames are counted before decoding meets the fault. Drawing then animating
// never comes to a frame without a surface: the animation stays within the two frames counted
// up to the fault.
TEST_F(ImageAnimation, AnimationNeverComesToAFrameWithoutASurface) {
    GIFTest::ImageOptions brokenAfterARow;
    brokenAfterARow.keepPixels = 2;
    const Bytes gif = GIFTest::GIFWriter()
                          .header(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})
                          .loop(0)
                          .control(1, 10)
                          .image(2, 2, {0, 1, 2, 3})
                          .control(1, 10)
                          .image(2, 2, {3, 2, 1, 0}, brokenAfterARow)
                          .control(1, 10)
                          .image(2, 2, {1, 1, 1, 1})
                          .trailer()
                          .bytes();
    for (size_t first : {gif.size(), size_t(40), size_t(1)}) {
        SCOPED_TRACE(first);
        auto image = imageFrom(Bytes(gif.begin(), gif.begin() + first), &observer, false);
        image->frameAtIndex(image->currentFrame()); // drawn
        image->setData(SharedBuffer::create(gif.data(), static_cast<int>(gif.size())), true);
        image->frameAtIndex(image->currentFrame());
        image->startAnimation();
        for (int steps = 0; steps < 8 && step(*image); ++steps)
            EXPECT_NE(image->frameAtIndex(image->currentFrame()), nullptr)
                << "frame " << image->currentFrame();
        EXPECT_EQ(image->frameCount(), 2u);
        image->stopAnimation();
        observer.clearCalls();
    }
}

TEST_F(ImageAnimation, AnimationsOverFiveMiBKeepOnlyTheFramesAhead) {
    struct Case {
        int height;
        bool dropsFrames;
    } cases[] = {{1024, true}, {640, false}}; // 2 frames: 8 MiB, and exactly 5 MiB
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const int64_t frameBytes = 1024 * int64_t(c.height) * 4;
        auto image = imageFrom(animatedGIF(2, 1024, c.height, 10, 0), &observer);
        ASSERT_TRUE(image->frameAtIndex(0));
        image->startAnimation();
        EXPECT_EQ(image->decodedSize(), frameBytes);
        ASSERT_TRUE(image->frameAtIndex(1));
        EXPECT_EQ(image->decodedSize(), 2 * frameBytes);
        observer.clearCalls();

        // 0 -> 1: frame 0 is behind.
        ASSERT_TRUE(step(*image));
        EXPECT_EQ(image->decodedSize(), c.dropsFrames ? frameBytes : 2 * frameBytes);
        // 1 -> 0: a wrap drops everything and starts the decoder over.
        ASSERT_TRUE(step(*image));
        EXPECT_EQ(image->decodedSize(), c.dropsFrames ? 0 : 2 * frameBytes);
        int64_t reported = 0;
        for (const ImageObserver::Call& call : observer.calls())
            reported += call.type == ImageObserver::Call::DecodedSizeChange ? call.delta : 0;
        EXPECT_EQ(reported, c.dropsFrames ? -2 * frameBytes : 0);
        // Frames come back on demand, decoded again from the start.
        ASSERT_TRUE(image->frameAtIndex(1));
        EXPECT_EQ(static_cast<const uint32_t*>(image->frameAtIndex(1)->pixels)[0], 0xFF00FF00u);
        image->stopAnimation();
        observer.clearCalls();
    }
}
