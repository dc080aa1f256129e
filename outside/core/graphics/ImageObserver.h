#pragma once
// Stand-in: the image observer's four calls, recorded in order for tests.
// ImageObserver: what an image tells its owner (the cached image resource of the rest of the
// engine). wantsAnimationPaused answers with a flag a test sets.

#include "zarn/Vector.h"

namespace Tessaron {

class Image;

class ImageObserver {
public:
    struct Call {
        enum Type { DecodedSizeChange, ImageDrawn, WantsAnimationPaused, AnimationStep };
        Type type;
        const Image* image;
        int delta; // DecodedSizeChange only
    };

    ImageObserver() = default;
    virtual ~ImageObserver() = default;

    ImageObserver(const ImageObserver&) = delete;
    ImageObserver& operator=(const ImageObserver&) = delete;

    virtual void noteDecodedSizeChange(const Image* image, int delta) {
        m_calls.append(Call{Call::DecodedSizeChange, image, delta});
    }
    virtual void noteImageDrawn(const Image* image) {
        m_calls.append(Call{Call::ImageDrawn, image, 0});
    }
    virtual bool wantsAnimationPaused(const Image* image) {
        m_calls.append(Call{Call::WantsAnimationPaused, image, 0});
        return m_animationPaused;
    }
    virtual void noteAnimationStep(const Image* image) {
        m_calls.append(Call{Call::AnimationStep, image, 0});
    }

    void setAnimationPaused(bool paused) { m_animationPaused = paused; }
    const Zarn::Vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    Zarn::Vector<Call> m_calls;
    bool m_animationPaused = false;
};

} // namespace Tessaron
