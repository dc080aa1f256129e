#pragma once
// Stand-in: no real piece; a test record of what running animations ask of what surrounds them.
// The calls to the animation base, the composite animation, the controller and the nodes, so
// that tests can check the calls and their order. Off until asked
// for; main thread only, as the animations.

#include "core/platform/text/String.h"
#include "platform/text/AtomicString.h"
#include "zarn/Vector.h"

namespace Tessaron {

struct AnimationCall {
    enum Kind {
        StateInput,  // object: the animation; value: the input
        Blend,       // object: the animation; value: the property; from, to; number: progress
        StyleRecalc, // object: the node
        EventQueued, // object: the element; eventType, name; number: elapsed time
        OverrideTransitions, // object: the composite animation; value: the property
        ResumeTransitions,   // object: the composite animation; value: the property
    };
    Kind kind;
    // Identities only: the record keeps nothing alive.
    const void* object;
    int value;
    double number;
    const void* from;
    const void* to;
    AtomicString eventType;
    String name;
};

class AnimationRecorder {
public:
    void setRecording(bool recording) { m_recording = recording; }
    void record(const AnimationCall& call) {
        if (m_recording)
            m_calls.append(call);
    }
    const Zarn::Vector<AnimationCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    bool m_recording = false;
    Zarn::Vector<AnimationCall> m_calls;
};

AnimationRecorder& animationRecorder();

} // namespace Tessaron
