/*
 * Creates, copies and compares animation descriptions. Copying, assignment and comparison each
 * list the members by hand, is-set bits included, so a new member has to be added to all three.
 */
#include "document/style/Animation.h"

namespace Tessaron {

// Built on the first call, so it is ready even for a description created during static
// initialisation.
const String& Animation::initialAnimationName() {
    // Shared by every description; lives until the process ends.
    static const String* name = new String("none");
    return *name;
}

// The other members take their defaults from the class. The is-set bits start at 0, so this name
// counts as not given.
Animation::Animation() : m_name(initialAnimationName()) {}

// The counted base is default-constructed rather than copied, so the holders of the source are not
// counted here. A member missing from this list would silently get its class default.
Animation::Animation(const Animation& o)
    : RefCounted<Animation>(), Zarn::FastAllocBase(), m_name(o.m_name), m_property(o.m_property),
      m_iterationCount(o.m_iterationCount), m_delay(o.m_delay), m_duration(o.m_duration),
      m_timingFunction(o.m_timingFunction), m_direction(o.m_direction), m_playState(o.m_playState),
      m_delaySet(o.m_delaySet), m_directionSet(o.m_directionSet), m_durationSet(o.m_durationSet),
      m_iterationCountSet(o.m_iterationCountSet), m_nameSet(o.m_nameSet),
      m_playStateSet(o.m_playStateSet), m_propertySet(o.m_propertySet),
      m_timingFunctionSet(o.m_timingFunctionSet), m_spareFlag(o.m_spareFlag) {}

// Leaves the reference count alone, as the holders of this object stay the same; all of them see
// the new values.
Animation& Animation::operator=(const Animation& o) {
    m_name = o.m_name;
    m_property = o.m_property;
    m_iterationCount = o.m_iterationCount;
    m_delay = o.m_delay;
    m_duration = o.m_duration;
    m_timingFunction = o.m_timingFunction;
    m_direction = o.m_direction;
    m_playState = o.m_playState;
    m_delaySet = o.m_delaySet;
    m_directionSet = o.m_directionSet;
    m_durationSet = o.m_durationSet;
    m_iterationCountSet = o.m_iterationCountSet;
    m_nameSet = o.m_nameSet;
    m_playStateSet = o.m_playStateSet;
    m_propertySet = o.m_propertySet;
    m_timingFunctionSet = o.m_timingFunctionSet;
    m_spareFlag = o.m_spareFlag;
    return *this;
}

bool Animation::animationsMatch(const Animation* o, bool matchPlayStates) const {
    if (!o)
        return false;
    // The is-set bits count as well as the values: a duration set to 0 does not match an unset one
    // that is 0 by default. Times are compared exactly, without tolerance.
    bool result = m_name == o->m_name && m_property == o->m_property &&
                  m_iterationCount == o->m_iterationCount && m_delay == o->m_delay &&
                  m_duration == o->m_duration && m_timingFunction == o->m_timingFunction &&
                  m_direction == o->m_direction && m_delaySet == o->m_delaySet &&
                  m_directionSet == o->m_directionSet && m_durationSet == o->m_durationSet &&
                  m_iterationCountSet == o->m_iterationCountSet && m_nameSet == o->m_nameSet &&
                  m_propertySet == o->m_propertySet &&
                  m_timingFunctionSet == o->m_timingFunctionSet && m_spareFlag == o->m_spareFlag;
    if (!result || !matchPlayStates)
        return result;
    // Two descriptions that differ only in play state, say 0 and 1, match when matchPlayStates is
    // false and differ when it is true.
    return m_playState == o->m_playState && m_playStateSet == o->m_playStateSet;
}

} // namespace Tessaron
