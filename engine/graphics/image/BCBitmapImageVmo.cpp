/*
 * Keeps the decoded frames of one image, counts the bytes they take and steps its animation. New
 * bytes enter through dataChanged, and the frame and metadata getters fill m_frames on demand
 * through cacheFrame. Each draw is expected to call startAnimation, which sets a one-shot timer or
 * advances at once when late. Both ways end in internalAdvanceAnimation, which moves
 * m_currentFrame, may drop decoded frames and tells the observer. m_desiredFrameStartTime carries
 * the schedule from one step to the next, and zero means there is none yet.
 */
#include "graphics/image/BitmapImage.h"

#include "core/graphics/ImageObserver.h"
#include "zarn/CurrentTime.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Tessaron {

namespace {

// Decoded frames of an animation above this many bytes in all give up the frames behind the
// current one.
constexpr uint64_t largeAnimationCutoff = 5 * 1024 * 1024;

// An animation held longer than this resynchronises to now instead of replaying what it
// missed.
constexpr double maxCatchUpSeconds = 300.0;

// What a frame without a usable duration shows for.
constexpr float fallbackFrameDuration = 0.1f;

// The catch-up walk takes at most this many passes over the frames per call; the timer and
// the next draw carry on from where it stopped.
constexpr size_t maxCatchUpPasses = 10;

} // namespace

// Widened before multiplying: 40000 x 40000 at 4 bytes a pixel is 6.4 billion, more than 32 bits
// hold. A negative side counts as zero.
uint64_t BitmapImage::frameBytes(const IntSize& size) {
    return uint64_t(std::max(0, size.width())) * uint64_t(std::max(0, size.height())) * 4;
}

BitmapImage::BitmapImage(ImageObserver* observer) : Image(observer) {
    initPlatformData();
}

BitmapImage::~BitmapImage() {
    invalidatePlatformData();
    stopAnimation();
    for (FrameData& frame : m_frames)
        frame.clear(true);
}

bool BitmapImage::isSizeAvailable() const {
    // Only a yes is remembered; until then every call asks the source again.
    if (!m_sizeAvailable)
        m_sizeAvailable = m_source.isSizeAvailable();
    return m_sizeAvailable;
}

IntSize BitmapImage::size() const {
    if (isSizeAvailable() && !m_haveSize) {
        m_size = m_source.size();
        m_haveSize = true;
    }
    return m_size;
}

IntSize BitmapImage::currentFrameSize() const {
    if (!m_currentFrame || m_hasUniformFrameSize)
        return size();
    return m_source.frameSizeAtIndex(m_currentFrame);
}

size_t BitmapImage::frameCount() {
    if (!m_haveFrameCount) {
        m_frameCount = m_source.frameCount();
        m_haveFrameCount = true;
    }
    return m_frameCount;
}

unsigned BitmapImage::decodedSize() const {
    return static_cast<unsigned>(std::min<uint64_t>(m_decodedSize, UINT_MAX));
}

void BitmapImage::noteDecodedSizeChange(int64_t delta) {
    // The decrease stops at zero, as an unsigned total would wrap. That can matter when frame
    // sizes differ: cacheFrame adds a frame's own size, but clearing takes off m_size for each.
    if (delta < 0)
        m_decodedSize -= std::min<uint64_t>(m_decodedSize, uint64_t(-delta));
    else
        m_decodedSize += uint64_t(delta);
    // The observer counts in int: a change past its range is reported as the largest one.
    if (delta && imageObserver())
        imageObserver()->noteDecodedSizeChange(
            this, static_cast<int>(std::clamp<int64_t>(delta, -INT_MAX, INT_MAX)));
}

void BitmapImage::destroyMetadataAndNotify(size_t framesCleared) {
    m_isSolidColor = false;
    invalidatePlatformData();
    noteDecodedSizeChange(-static_cast<int64_t>(frameBytes(m_size) * framesCleared));
}

bool BitmapImage::dataChanged(bool allDataReceived) {
    // The last frame may have been partial: it is decoded again from the grown data.
    size_t framesCleared = 0;
    if (!m_frames.isEmpty() && m_frames.last().clear(true))
        framesCleared = 1;
    destroyMetadataAndNotify(framesCleared);

    m_allDataReceived = allDataReceived;
    m_source.setData(data(), allDataReceived);

    // More bytes may bring more frames, so the next frameCount call must ask the source again.
    m_haveFrameCount = false;
    m_hasUniformFrameSize = true;
    return isSizeAvailable();
}

void BitmapImage::cacheFrame(size_t index) {
    const size_t count = frameCount();
    if (m_frames.size() < count)
        m_frames.grow(count);
    FrameData& frame = m_frames[index];
    frame.m_frame = m_source.createFrameAtIndex(index);
    // Decoding a frame can meet a fault that counting the frames skipped (in a GIF's pixel
    // data): the frames after it are no longer counted, and the animation must not reach them.
    m_frameCount = std::min(m_frameCount, m_source.frameCount());
    if (count == 1 && frame.m_frame)
        checkForSolidColor();

    frame.m_haveMetadata = true;
    frame.m_isComplete = m_source.frameIsCompleteAtIndex(index);
    if (repetitionCount(false) != cAnimationNone)
        frame.m_duration = static_cast<float>(m_source.frameDurationAtIndex(index));
    frame.m_hasAlpha = m_source.frameHasAlphaAtIndex(index);

    const IntSize frameSize = index ? m_source.frameSizeAtIndex(index) : size();
    if (frameSize != size())
        m_hasUniformFrameSize = false;
    if (frame.m_frame)
        noteDecodedSizeChange(static_cast<int64_t>(frameBytes(frameSize)));
}

SDL_Surface* BitmapImage::frameAtIndex(size_t index) {
    if (index >= frameCount())
        return nullptr;
    // A frame that could not be made stays null here, so the next call tries again.
    if (index >= m_frames.size() || !m_frames[index].m_frame)
        cacheFrame(index);
    return m_frames[index].m_frame;
}

const FrameData* BitmapImage::frameMetadataAtIndex(size_t index) {
    if (index >= frameCount())
        return nullptr;
    if (index >= m_frames.size() || !m_frames[index].m_haveMetadata)
        cacheFrame(index);
    // Points into m_frames, so it must not be kept across a call that may grow the vector.
    return &m_frames[index];
}

bool BitmapImage::frameIsCompleteAtIndex(size_t index) {
    const FrameData* frame = frameMetadataAtIndex(index);
    // A frame that does not exist counts as complete, so it cannot hold up the animation.
    return !frame || frame->m_isComplete;
}

float BitmapImage::frameDurationAtIndex(size_t index) {
    const FrameData* frame = frameMetadataAtIndex(index);
    return frame ? frame->m_duration : 0;
}

bool BitmapImage::frameHasAlphaAtIndex(size_t index) {
    const FrameData* frame = frameMetadataAtIndex(index);
    return !frame || frame->m_hasAlpha;
}

// The result is above zero even for frames that declare no time, so the catch-up loop in
// startAnimation moves its clock forward at every skip.
float BitmapImage::animationDurationAtIndex(size_t index) {
    float duration = frameDurationAtIndex(index);
    return duration > 0 ? duration : fallbackFrameDuration;
}

bool BitmapImage::mayFillWithSolidColor() {
    if (!m_checkedForSolidColor && frameCount()) {
        checkForSolidColor();
    }
    return m_isSolidColor && !m_currentFrame;
}

void BitmapImage::destroyDecodedData(bool destroyAll) {
    // With frame 3 current and destroyAll false, frames 0 to 2 go and frame 3 onwards stay.
    const size_t clearBefore =
        destroyAll ? m_frames.size() : std::min(m_currentFrame, m_frames.size());
    size_t framesCleared = 0;
    for (size_t i = 0; i < clearBefore; ++i) {
        if (m_frames[i].clear(false))
            ++framesCleared;
    }
    destroyMetadataAndNotify(framesCleared);
    m_source.clear(destroyAll, clearBefore, data(), m_allDataReceived);
}

void BitmapImage::destroyDecodedDataIfNecessary(bool destroyAll) {
    // Counts every slot of m_frames, decoded or not, at the image's size. At 400 x 300 a frame is
    // 480,000 bytes, so 10 slots stay under the cutoff of 5,242,880 and 11 exceed it.
    if (frameBytes(m_size) * m_frames.size() > largeAnimationCutoff)
        destroyDecodedData(destroyAll);
}

int BitmapImage::repetitionCount(bool imageKnownToBeComplete) {
    // A count read from partial data is provisional and is read once more when a caller knows the
    // image is complete. cAnimationNone is final at once.
    if (m_repetitionCountStatus == Unknown ||
        (m_repetitionCountStatus == Uncertain && imageKnownToBeComplete)) {
        m_repetitionCount = m_source.repetitionCount();
        m_repetitionCountStatus =
            imageKnownToBeComplete || m_repetitionCount == cAnimationNone ? Certain : Uncertain;
    }
    return m_repetitionCount;
}

bool BitmapImage::shouldAnimate() {
    return repetitionCount(false) != cAnimationNone && !m_animationFinished && imageObserver();
}

void BitmapImage::startAnimation(bool catchUpIfNecessary) {
    // A pending timer means this step is already scheduled; going on would add the frame's
    // duration to the schedule again.
    if (m_frameTimer || !shouldAnimate() || frameCount() <= 1)
        return;

    const double duration = animationDurationAtIndex(m_currentFrame);
    const double now = currentTime();
    if (!m_desiredFrameStartTime) {
        m_desiredFrameStartTime = now + duration;
    } else {
        m_desiredFrameStartTime += duration;
        if (now > m_desiredFrameStartTime + maxCatchUpSeconds)
            m_desiredFrameStartTime = now + duration;
    }

    size_t nextFrame = (m_currentFrame + 1) % frameCount();
    // Frames still arriving hold the animation until more data comes.
    if (!m_allDataReceived) {
        if (!frameIsCompleteAtIndex(nextFrame))
            return;
        // The last frame known so far may not be the last of the stream, and advancing past it
        // would finish a play-once animation for good.
        if (repetitionCount(false) == cAnimationLoopOnce && m_currentFrame >= frameCount() - 1)
            return;
    }

    // A new pass that is late starts from now rather than hurrying.
    if (!nextFrame && !m_repetitionsComplete && now > m_desiredFrameStartTime)
        m_desiredFrameStartTime = now;

    if (!catchUpIfNecessary || now < m_desiredFrameStartTime) {
        m_frameTimer = std::make_unique<Timer<BitmapImage>>(this, &BitmapImage::advanceAnimation);
        m_frameTimer->startOneShot(std::max(m_desiredFrameStartTime - now, 0.0));
        return;
    }

    // Skip the frames whose time has passed, without telling the observer.
    for (size_t steps = frameCount() * maxCatchUpPasses; steps; --steps) {
        const size_t frameAfterNext = (nextFrame + 1) % frameCount();
        if (!frameIsCompleteAtIndex(frameAfterNext))
            break;
        const double nextDuration = animationDurationAtIndex(nextFrame);
        // With the next frame due at 10.1, all durations 0.1 and now 10.35, two frames are skipped
        // and the due time becomes 10.3. The third is then shown, as its time runs to 10.4.
        if (m_desiredFrameStartTime + nextDuration > now)
            break;
        if (!internalAdvanceAnimation(true))
            return;
        m_desiredFrameStartTime += nextDuration;
        nextFrame = frameAfterNext;
    }

    // Passing false makes the nested call set a timer even when late, so it cannot recurse
    // further.
    if (internalAdvanceAnimation(false))
        startAnimation(false);
}

void BitmapImage::stopAnimation() {
    m_frameTimer.reset();
}

void BitmapImage::resetAnimation() {
    stopAnimation();
    m_currentFrame = 0;
    m_repetitionsComplete = 0;
    m_animationFinished = false;
    m_desiredFrameStartTime = 0;
    destroyDecodedDataIfNecessary(true);
}

void BitmapImage::advanceAnimation(Timer<BitmapImage>*) {
    internalAdvanceAnimation(false);
    // The next step is scheduled by the next draw.
}

bool BitmapImage::internalAdvanceAnimation(bool skippingFrames) {
    // startAnimation does nothing while a timer exists, so the old one must go before another step
    // can be scheduled.
    stopAnimation();

    if (!skippingFrames && imageObserver() && imageObserver()->wantsAnimationPaused(this))
        return false;

    bool advanced = true;
    bool destroyAll = false;
    ++m_currentFrame;
    if (m_currentFrame >= frameCount()) {
        ++m_repetitionsComplete;
        const int count = repetitionCount(true);
        // A count of 3 ends after the third pass; cAnimationLoopOnce is -1, so the first completed
        // pass already satisfies the test.
        if (count != cAnimationLoopInfinite && m_repetitionsComplete >= count) {
            m_animationFinished = true;
            m_desiredFrameStartTime = 0;
            // Steps back onto the last frame, which stays on show.
            --m_currentFrame;
            advanced = false;
        } else {
            m_currentFrame = 0;
            // With the current frame back at 0 there is nothing before it to clear, so only
            // destroyAll frees the pass just played.
            destroyAll = true;
        }
    }
    destroyDecodedDataIfNecessary(destroyAll);

    // Tells the observer of a normal step, or of an end reached while skipping, since the skips
    // before it were silent. A normal call that finds the end changes nothing on show and stays
    // quiet.
    if (advanced != skippingFrames && imageObserver())
        imageObserver()->noteAnimationStep(this);
    return advanced;
}

} // namespace Tessaron
