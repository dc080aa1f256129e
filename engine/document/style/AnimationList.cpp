/*
 * Copies, compares and completes lists of shared animation descriptions. Since a copied list
 * points to the same entries, filling the gaps through one list changes what the other list shows
 * too.
 */
#include "document/style/AnimationList.h"

namespace Tessaron {

// Reserving the source's capacity, which is at least its size, gives the unchecked appends their
// room.
AnimationList::AnimationList(const AnimationList& o) : Zarn::FastAllocBase() {
    m_animations.reserveInitialCapacity(o.m_animations.capacity());
    for (const RefPtr<Animation>& animation : o.m_animations)
        m_animations.uncheckedAppend(animation);
}

// Order matters, spare capacity does not: the same descriptions in another order compare equal
// only if each pair still matches.
bool AnimationList::operator==(const AnimationList& o) const {
    if (size() != o.size())
        return false;
    for (size_t i = 0; i < size(); ++i) {
        if (!animation(i)->animationsMatch(o.animation(i), true))
            return false;
    }
    return true;
}

namespace {

// From the first entry i without the property, entry i takes the value of entry i - (first i):
// the entries in front repeat cyclically.
template <typename IsSet, typename Take>
void fillProperty(const Zarn::Vector<RefPtr<Animation>>& list, IsSet isSet, Take take) {
    // The first entry is the start of the pattern: if it lacks the property, nothing is filled,
    // even when later entries have it. The empty test must come first, as list[0] is read next.
    if (list.isEmpty() || !isSet(*list[0]))
        return;
    size_t i = 1;
    while (i < list.size() && isSet(*list[i]))
        ++i;
    // With durations 2 and 5 set and three unset entries behind them, the result is 2, 5, 2, 5, 2:
    // j runs on into entries filled a moment ago. Everything from the first gap on is overwritten,
    // including a later entry that had its own value.
    for (size_t j = 0; i < list.size(); ++i, ++j)
        take(*list[i], *list[j]);
}

} // namespace

// Each property has its own pass and its own first gap, so the order of the passes does not
// matter. The setters raise the is-set bits, so a second call finds no gap and changes nothing.
void AnimationList::fillUnsetProperties() {
    fillProperty(
        m_animations, [](const Animation& a) { return a.isDelaySet(); },
        [](Animation& to, const Animation& from) { to.setDelay(from.delay()); });
    fillProperty(
        m_animations, [](const Animation& a) { return a.isDirectionSet(); },
        [](Animation& to, const Animation& from) { to.setDirection(from.direction()); });
    fillProperty(
        m_animations, [](const Animation& a) { return a.isDurationSet(); },
        [](Animation& to, const Animation& from) { to.setDuration(from.duration()); });
    fillProperty(
        m_animations, [](const Animation& a) { return a.isIterationCountSet(); },
        [](Animation& to, const Animation& from) { to.setIterationCount(from.iterationCount()); });
    fillProperty(
        m_animations, [](const Animation& a) { return a.isPlayStateSet(); },
        [](Animation& to, const Animation& from) { to.setPlayState(from.playState()); });
    fillProperty(
        m_animations, [](const Animation& a) { return a.isNameSet(); },
        [](Animation& to, const Animation& from) { to.setName(from.name()); });
    fillProperty(
        m_animations, [](const Animation& a) { return a.isTimingFunctionSet(); },
        [](Animation& to, const Animation& from) { to.setTimingFunction(from.timingFunction()); });
    // The spare flag has no is-set bit, so no pass carries it over.
    fillProperty(
        m_animations, [](const Animation& a) { return a.isPropertySet(); },
        [](Animation& to, const Animation& from) { to.setProperty(from.property()); });
}

} // namespace Tessaron
