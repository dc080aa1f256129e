#pragma once
// Stand-in: the DOM's 93 event names at their fixed positions, as the engine reads them.
// Interned once when the thread-global data is built. Event code reads an atom at its position
// and never interns the name again.

#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

// The positions that engine code reads.
enum EventNamePosition : unsigned {
    blurEventPosition = 6,                // focus lost, page inactive
    focusEventPosition = 25,              // focus gained, page active
    textInputEventPosition = 54,          // text input
    animationEndEventPosition = 90,       // animation end
    animationStartEventPosition = 91,     // animation start
    animationIterationEventPosition = 92, // animation iteration
    transitionEndEventPosition = 93,      // transition end
};

class EventNames : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    static constexpr unsigned count = 93;

    EventNames();

    // The atom at a position from 1 to count; any other position gives the null atom.
    const AtomicString& at(unsigned position) const {
        return position - 1 < count ? m_names[position - 1] : nullAtom;
    }

    const AtomicString& blurEvent() const { return at(blurEventPosition); }
    const AtomicString& focusEvent() const { return at(focusEventPosition); }
    const AtomicString& textInputEvent() const { return at(textInputEventPosition); }
    const AtomicString& animationEndEvent() const { return at(animationEndEventPosition); }
    const AtomicString& animationStartEvent() const { return at(animationStartEventPosition); }
    const AtomicString& animationIterationEvent() const {
        return at(animationIterationEventPosition);
    }
    const AtomicString& transitionEndEvent() const { return at(transitionEndEventPosition); }

private:
    // The record's leading word holds no atom; position k is the k-th name after it.
    [[maybe_unused]] int m_leadingWord = 0;
    // Destroyed from the last position down to the first.
    AtomicString m_names[count];
};

// The record of the thread-global data.
const EventNames& eventNames();

} // namespace Tessaron
