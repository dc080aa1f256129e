#pragma once
// Animation: the description of one animation or transition of a style. Counted (1 at
// creation) and shared by the style records that list it and by the running animations. Every
// property has an is-set bit; AnimationList::fillUnsetProperties repeats the given values.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

// A timing function: its kind, then the control values of a cubic Bézier.
struct TimingFunction {
    static constexpr int cubicBezier = 1;

    int kind = cubicBezier;
    double x1 = 0.25;
    double y1 = 0.1;
    double x2 = 0.25;
    double y2 = 1.0;

    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;
};

class Animation : public RefCounted<Animation>, public Zarn::FastAllocBase {
public:
    // -2 as the property stands for all properties.
    static constexpr int allProperties = -2;

    static PassRefPtr<Animation> create() { return adoptRef(new Animation); }
    static PassRefPtr<Animation> create(const Animation& o) { return adoptRef(new Animation(o)); }

    Animation();
    // Copies every value and bit; the copy has its own count of 1.
    Animation(const Animation&);
    Animation& operator=(const Animation&);
    ~Animation() = default;

    // Null never matches; play states and their is-set bits count only when asked for.
    bool animationsMatch(const Animation* other, bool matchPlayStates = true) const;

    const String& name() const { return m_name; }
    int property() const { return m_property; }
    int iterationCount() const { return m_iterationCount; }
    double delay() const { return m_delay; }
    double duration() const { return m_duration; }
    const TimingFunction& timingFunction() const { return m_timingFunction; }
    int direction() const { return m_direction; }
    int playState() const { return m_playState; }
    bool spareFlag() const { return m_spareFlag; }

    bool isDelaySet() const { return m_delaySet; }
    bool isDirectionSet() const { return m_directionSet; }
    bool isDurationSet() const { return m_durationSet; }
    bool isIterationCountSet() const { return m_iterationCountSet; }
    bool isNameSet() const { return m_nameSet; }
    bool isPlayStateSet() const { return m_playStateSet; }
    bool isPropertySet() const { return m_propertySet; }
    bool isTimingFunctionSet() const { return m_timingFunctionSet; }

    // Each setter raises the property's is-set bit, each clear lowers it and keeps the value.
    void setDelay(double value) {
        m_delay = value;
        m_delaySet = true;
    }
    void setDirection(int value) {
        m_direction = value;
        m_directionSet = true;
    }
    void setDuration(double value) {
        m_duration = value;
        m_durationSet = true;
    }
    void setIterationCount(int value) {
        m_iterationCount = value;
        m_iterationCountSet = true;
    }
    void setName(const String& value) {
        m_name = value;
        m_nameSet = true;
    }
    void setPlayState(int value) {
        m_playState = value;
        m_playStateSet = true;
    }
    void setProperty(int value) {
        m_property = value;
        m_propertySet = true;
    }
    void setTimingFunction(const TimingFunction& value) {
        m_timingFunction = value;
        m_timingFunctionSet = true;
    }
    // Copied and compared with the rest; nothing here gives it a meaning.
    void setSpareFlag(bool value) { m_spareFlag = value; }

    void clearDelay() { m_delaySet = false; }
    void clearDirection() { m_directionSet = false; }
    void clearDuration() { m_durationSet = false; }
    void clearIterationCount() { m_iterationCountSet = false; }
    void clearName() { m_nameSet = false; }
    void clearPlayState() { m_playStateSet = false; }
    void clearProperty() { m_propertySet = false; }
    void clearTimingFunction() { m_timingFunctionSet = false; }

    static const String& initialAnimationName();

private:
    String m_name;
    int m_property = allProperties;
    int m_iterationCount = 1;
    double m_delay = 0;
    double m_duration = 0;
    TimingFunction m_timingFunction;

    uint8_t m_direction : 1 = 0;
    uint8_t m_playState : 2 = 0;
    uint8_t m_delaySet : 1 = 0;
    uint8_t m_directionSet : 1 = 0;
    uint8_t m_durationSet : 1 = 0;
    uint8_t m_iterationCountSet : 1 = 0;
    uint8_t m_nameSet : 1 = 0;

    uint8_t m_playStateSet : 1 = 0;
    uint8_t m_propertySet : 1 = 0;
    uint8_t m_timingFunctionSet : 1 = 0;
    uint8_t m_spareFlag : 1 = 0;
};

} // namespace Tessaron
