/*
 * Drives keyframe animations and transitions against one element, with a clock set by hand and a
 * recorder that logs state inputs, blends, overrides and style recalculations. The fixture wires a
 * document, element, renderer, controller and composite together, and the tests then step
 * animations, set their state directly or call their event hooks. Results are read from the styles
 * handed back, the controller's event queue and the recorded calls, which are filtered by
 * animation or node. The clock and the recorder are shared beyond a single object, so each test
 * starts by resetting them.
 */
#include "core/document/animation/AnimationController.h"
#include "core/document/animation/CompositeAnimation.h"
#include "core/document/css/CSSPropertyNames.h"
#include "core/document/css/CSSStyleSelector.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/dom/Event.h"
#include "core/document/rendering/RenderObject.h"
#include "core/platform/EventNames.h"
#include "core/platform/HTMLNames.h"
#include "core/recorders/AnimationRecorder.h"
#include "document/animation/ImplicitAnimation.h"
#include "document/animation/KeyframeAnimation.h"
#include "graphics/geometry/RotateTransformOperation.h"
#include "graphics/geometry/TranslateTransformOperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Tessaron {
namespace {

constexpr int opacityProperty = 1100; // any id the table does not name
// Comparisons with NaN are false, so a range test written as "below 0 or above 1" would let this
// key through; the insertion test uses it to check that it is refused.
constexpr float noKey = std::numeric_limits<float>::quiet_NaN();

PassRefPtr<RenderStyle> styleWithOpacity(float opacity) {
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->setOpacity(opacity);
    return style.release();
}

enum Function { Translate, Rotate };

// Each function gets the same arguments every time, so two lists built here differ just in the
// kinds of function, their order and their number.
PassRefPtr<RenderStyle> styleWithTransform(std::vector<Function> functions) {
    TransformOperations list;
    for (Function function : functions) {
        if (function == Translate)
            list.operations().append(TranslateTransformOperation::create(
                Length(1, Fixed), Length(2, Fixed), TransformOperation::Translate));
        else
            list.operations().append(
                RotateTransformOperation::create(30, TransformOperation::Rotate));
    }
    RefPtr<RenderStyle> style = RenderStyle::create();
    style->setTransform(list);
    return style.release();
}

// The timing is linear so that progress equals the fraction of time passed, and expected values
// can be worked out by hand: 0.5 s of the default 2 s is 0.25.
PassRefPtr<Animation> description(const char* name, double duration = 2, int direction = 0) {
    RefPtr<Animation> animation = Animation::create();
    animation->setName(name);
    animation->setDuration(duration);
    animation->setDirection(direction);
    TimingFunction linear;
    linear.kind = 0;
    animation->setTimingFunction(linear);
    return animation.release();
}

// Does nothing when called. Registering it is what matters, since events are queued only for types
// that somebody listens to.
class NoopListener final : public EventListener {
public:
    static PassRefPtr<NoopListener> create() { return adoptRef(new NoopListener); }
    void handleEvent(Event*, bool) override {}
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = Document::create();
        element = document->createElement(HTMLNames::divTag);
        renderer = std::make_unique<RenderObject>(element.get());
        renderer->setStyle(RenderStyle::create());
        // The fixture owns the renderer and the element gets a plain pointer to it, which TearDown
        // must clear before the renderer is destroyed.
        element->setRenderer(renderer.get());
        composite = CompositeAnimation::create(&controller);
        AnimationBase::setCurrentTime(0);
        // Clearing comes after the objects are built, so calls recorded during set-up do not count
        // in a test.
        animationRecorder().clear();
        animationRecorder().setRecording(true);
    }
    void TearDown() override {
        // Dropping an unfinished animation can still ask its element for a style recalculation, so
        // the composite is emptied while the renderer is in place. The recorder is cleared last,
        // which keeps such calls out of the next test.
        composite->clearAnimations();
        element->setRenderer(nullptr);
        animationRecorder().setRecording(false);
        animationRecorder().clear();
    }

    // A null object matches calls from every animation and node of that kind. Matches keep the
    // order in which they were recorded.
    std::vector<AnimationCall> calls(AnimationCall::Kind kind, const void* object = nullptr) {
        std::vector<AnimationCall> found;
        for (const AnimationCall& call : animationRecorder().calls()) {
            if (call.kind == kind && (!object || call.object == object))
                found.push_back(call);
        }
        return found;
    }
    // Lists the state inputs one animation received, in order, so a test can compare the whole
    // sequence and also notice an unexpected extra input.
    std::vector<int> inputs(const AnimationBase* animation) {
        std::vector<int> values;
        for (const AnimationCall& call : calls(AnimationCall::StateInput, animation))
            values.push_back(call.value);
        return values;
    }
    size_t styleRecalcs() { return calls(AnimationCall::StyleRecalc, element.get()).size(); }

    // Keyframes of "slide" with opacities 0, 0.5, 0.7 and 1 at keys of the same values.
    void enterSlideKeyframes() {
        // Opacity equals the key here, so a test can tell which keyframe it was given by reading
        // the style's opacity.
        for (float key : {0.f, 0.5f, 0.7f, 1.f})
            document->styleSelector()->addKeyframe("slide", key, styleWithOpacity(key),
                                                   {opacityProperty});
    }

    PassRefPtr<KeyframeAnimation> keyframeAnimation(Animation* animation) {
        return KeyframeAnimation::create(animation, renderer.get(), 0, composite.get(),
                                         renderer->style());
    }

    void listen(const AtomicString& eventType) {
        element->addEventListener(eventType, NoopListener::create(), false);
    }

    RefPtr<Document> document;
    RefPtr<Element> element;
    std::unique_ptr<RenderObject> renderer;
    // Members are destroyed in reverse order, so the composite's reference goes before the
    // controller it points to, and the renderer goes before the element it was made for. Keep this
    // order when adding members.
    AnimationControllerPrivate controller;
    RefPtr<CompositeAnimation> composite;
};

TEST_F(AnimationTest, KeyframeListInsertion) {
    KeyframeList list(nullptr, "x");
    RefPtr<RenderStyle> first = styleWithOpacity(0.1f);
    // Read later for its reference count. The pointer stays valid because `first` still holds the
    // style after the list has let go of it.
    RenderStyle* firstRaw = first.get();
    RefPtr<RenderStyle> second = styleWithOpacity(0.2f);
    list.insert(0.5f, first);
    list.insert(0, styleWithOpacity(0));
    list.insert(1, styleWithOpacity(1));
    // The key 0.5 is already there, so this replaces its style and adds no fourth entry.
    list.insert(0.5f, second);
    list.insert(1.2f, styleWithOpacity(0.3f));
    list.insert(-0.1f, styleWithOpacity(0.3f));
    list.insert(noKey, styleWithOpacity(0.3f));
    // Keys 1.2, -0.1 and NaN are all refused, which leaves 0, 0.5 and 1, sorted by key although
    // they were inserted as 0.5, 0, 1.
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(0.f, list[0].key());
    EXPECT_EQ(0.5f, list[1].key());
    EXPECT_EQ(1.f, list[2].key());
    EXPECT_EQ(second.get(), list[1].style());
    EXPECT_EQ(1, firstRaw->refCount()); // the replaced style was released

    // Names and properties are not compared; keys and styles are, styles by value.
    KeyframeList other(nullptr, "y");
    other.addProperty(opacityProperty);
    other.insert(0, styleWithOpacity(0));
    other.insert(0.5f, styleWithOpacity(0.2f));
    // Two entries against three: the lists differ until the keyframe at 1 is added.
    EXPECT_FALSE(list == other);
    other.insert(1, styleWithOpacity(1));
    EXPECT_TRUE(list == other);
    // Replacing the style at key 1 with opacity 0.9 must break the equality again, which shows
    // that styles take part in the comparison.
    other.insert(1, styleWithOpacity(0.9f));
    EXPECT_FALSE(list == other);

    other.clear();
    EXPECT_TRUE(other.isEmpty());
    EXPECT_FALSE(other.containsProperty(opacityProperty));
    // One is subtracted for the local `second`; what remains is the list's single reference.
    EXPECT_EQ(1, second->refCount() - 1); // still held by `list` only
}

TEST_F(AnimationTest, WithoutAnElementTheFirstStepEndsTheAnimation) {
    enterSlideKeyframes(); // not read: the renderer below shows no element
    RefPtr<Text> text = document->createTextNode("t");
    RenderObject textRenderer(text.get());
    RenderObject anonymous(document.get());
    // A text node's renderer and an anonymous one, made from the document, are the two ways here
    // to have no element behind a renderer.
    for (RenderObject* shown : {&textRenderer, &anonymous}) {
        animationRecorder().clear();
        RefPtr<Animation> running = description("slide");
        RefPtr<KeyframeAnimation> animation =
            KeyframeAnimation::create(running.get(), shown, 0, composite.get(), nullptr);
        // Even without an element the list has two keyframes, but neither has a style, so there is
        // nothing to blend.
        ASSERT_EQ(2u, animation->keyframes().size());
        EXPECT_EQ(nullptr, animation->keyframes()[0].style());
        EXPECT_EQ(nullptr, animation->keyframes()[1].style());

        RefPtr<RenderStyle> target = RenderStyle::create();
        RefPtr<RenderStyle> animated;
        animation->animate(composite.get(), shown, nullptr, target.get(), animated);
        // Both inputs arrive within a single step: the animation starts and is ended at once,
        // without handing back a style.
        EXPECT_EQ((std::vector<int>{1, 12}), inputs(animation.get()));
        EXPECT_EQ(AnimationBase::AnimationStateDone, animation->state());
        EXPECT_EQ(nullptr, animated.get());

        // Done: the target style is handed back as it is.
        animation->animate(composite.get(), shown, nullptr, target.get(), animated);
        EXPECT_EQ(target.get(), animated.get());
    }
}

TEST_F(AnimationTest, FirstStepByPlayStateAndDelay) {
    enterSlideKeyframes();
    struct Case {
        int playState;
        double delay;
        std::vector<int> inputs;
        bool blended;
    } cases[] = {
        {0, 0, {1}, true},  // started, and animates from the first keyframe
        {0, 1, {1}, false}, // started, waits for its delay
        {1, 1, {}, false},  // paused with a delay: nothing yet
        {1, 0, {}, true},   // paused without one: animates at once
    };
    for (const Case& c : cases) {
        animationRecorder().clear();
        RefPtr<Animation> running = description("slide");
        running->setPlayState(c.playState);
        running->setDelay(c.delay);
        RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
        RefPtr<RenderStyle> target = RenderStyle::create();
        RefPtr<RenderStyle> animated;
        animation->animate(composite.get(), renderer.get(), nullptr, target.get(), animated);
        EXPECT_EQ(c.inputs, inputs(animation.get())) << c.playState << " " << c.delay;
        EXPECT_EQ(c.blended, !calls(AnimationCall::Blend, animation.get()).empty());
        // A blended step must return a style of its own; giving back the target would let the
        // blend change the caller's unanimated style.
        EXPECT_EQ(c.blended, animated && animated != target);
        EXPECT_EQ(c.blended, animation->isAnimating());
        // Ends the animation by hand, because one released while unfinished would ask for another
        // style recalculation.
        animation->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
    }
}

TEST_F(AnimationTest, IntervalSearch) {
    // Keys are 0, 0.5, 0.7 and 1. A time that falls exactly on an inner key picks the interval
    // that starts there, so t = 0.5 gives 0.5 to 0.7 at progress 0.
    enterSlideKeyframes();
    struct Case {
        double duration;
        int direction;
        double elapsed;
        float from, to;
        double progress;
    } cases[] = {
        {2, 1, 3, 0.5f, 0.7f, 0},         // odd iteration flipped: t = 0.5
        {2, 1, 2.5, 0.7f, 1, 0.05 / 0.3}, // t = 0.75
        {2, 0, 3, 0.5f, 0.7f, 0},         // t = 0.5 without the flip
        {2, 0, 0.2, 0, 0.5f, 0.2},        // t = 0.1
        {2, 1, 2, 0.7f, 1, 1},            // t exactly 1: the last interval at its end
        {0, 0, 5, 0, 0.5f, 1},            // duration 0: t = 0
        {0, 1, 5, 0.7f, 1, 1},            // duration 0, direction 1: t = 1
    };
    // Worked example: 2.5 s over 2 s is 1.25, so iteration 1 at fraction 0.25. Direction 1 flips
    // odd iterations, giving t = 0.75, which lies between 0.7 and 1 at 0.05 / 0.3.
    for (const Case& c : cases) {
        RefPtr<Animation> running = description("slide", c.duration, c.direction);
        // A count of -1 keeps the animation repeating, so elapsed times past one duration still
        // map to an iteration instead of stopping at the end.
        running->setIterationCount(-1);
        RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
        // State and start time are set directly, which skips the start sequence. With a start time
        // of 0 the current time is also the elapsed time.
        animation->setStateForTesting(AnimationBase::AnimationStateLooping);
        animation->setStartTime(0);
        AnimationBase::setCurrentTime(c.elapsed);
        const RenderStyle* from;
        const RenderStyle* to;
        // The starting value of -1 lies outside the valid range, so a call that leaves the
        // progress unwritten fails the comparison below.
        double progress = -1;
        animation->getKeyframeAnimationInterval(from, to, progress);
        ASSERT_TRUE(from && to) << c.elapsed;
        EXPECT_EQ(c.from, from->opacity()) << c.duration << " " << c.direction << " " << c.elapsed;
        EXPECT_EQ(c.to, to->opacity()) << c.duration << " " << c.direction << " " << c.elapsed;
        EXPECT_NEAR(c.progress, progress, 1e-6) << c.elapsed;
        animation->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
    }
}

TEST_F(AnimationTest, ElapsedTimeFarBeyondTheIntRangeStillFindsAnInterval) {
    enterSlideKeyframes();
    RefPtr<Animation> running = description("slide", 1e-12, 1);
    running->setIterationCount(-1);
    RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
    animation->setStartTime(0);
    // 3 s divided by 1e-12 s is 3e12 iterations, while an int ends near 2.1e9. Direction 1 also
    // needs to know whether the iteration is odd, so the count must not be forced through an int.
    AnimationBase::setCurrentTime(3);
    const RenderStyle* from;
    const RenderStyle* to;
    double progress;
    animation->getKeyframeAnimationInterval(from, to, progress);
    EXPECT_TRUE(from && to);
}

TEST_F(AnimationTest, KeyframeTransformValidity) {
    struct Case {
        std::vector<std::vector<Function>> lists; // one keyframe each, keys spread over [0, 1]
        bool withProperty;
        bool valid;
    } cases[] = {
        {{{Translate, Rotate}, {Translate}}, true, false},
        {{{Translate, Rotate}, {}, {Translate, Rotate}}, true, true},
        {{{Translate, Rotate}, {Rotate, Translate}}, true, false},
        {{{Translate, Rotate}, {Translate, Rotate}}, false, false},
        {{{}, {}}, true, false},
        {{{}, {Rotate}}, true, true},
    };
    int n = 0;
    // Empty lists are skipped, and the others must match in length and order. At least one list
    // must be non-empty, and the transform property must be in the keyframes' set, or the result
    // is false.
    for (const Case& c : cases) {
        // Each case has its own name because keyframes stay in the document's style selector; a
        // shared name would mix the lists of different cases.
        AtomicString name(String::number(n++));
        for (size_t i = 0; i < c.lists.size(); ++i) {
            // Three lists get the keys 0, 0.5 and 1. Each case needs at least two lists, or the
            // divisor would be 0.
            float key = static_cast<float>(i) / static_cast<float>(c.lists.size() - 1);
            std::initializer_list<int> properties = {CSSPropertyTransform};
            document->styleSelector()->addKeyframe(
                name, key, styleWithTransform(c.lists[i]),
                c.withProperty ? properties : std::initializer_list<int>{opacityProperty});
        }
        RefPtr<Animation> running = description("");
        running->setName(name);
        RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
        // The counter has already moved on, so the number printed on failure is the case's index
        // plus one.
        EXPECT_EQ(c.valid, animation->isTransformFunctionListValid()) << n;
        animation->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
    }
}

TEST_F(AnimationTest, TransitionTransformValidity) {
    struct Case {
        bool withFrom, withTo;
        std::vector<Function> from, to;
        bool valid;
    } cases[] = {
        {true, true, {}, {Translate}, true},
        {true, true, {Translate, Rotate}, {}, true},
        {true, true, {Translate}, {Translate}, true},
        {true, true, {Translate}, {Rotate}, false},
        {true, true, {Translate}, {Translate, Rotate}, false},
        {true, true, {}, {}, false},
        {true, false, {Translate}, {}, false},
        {false, true, {}, {Translate}, false},
    };
    // One empty list is accepted on either side, but not on both. Two non-empty lists must hold
    // the same functions, and a missing style on either side makes the result false.
    for (const Case& c : cases) {
        RefPtr<Animation> transition = description("");
        RefPtr<RenderStyle> from = c.withFrom ? styleWithTransform(c.from) : nullptr;
        RefPtr<ImplicitAnimation> animation = ImplicitAnimation::create(
            transition.get(), CSSPropertyTransform, renderer.get(), composite.get(), from.get());
        RefPtr<RenderStyle> to = c.withTo ? styleWithTransform(c.to) : nullptr;
        // The from-style came in at creation; this supplies the to-style, so validity can be
        // judged only after it.
        animation->reset(to.get());
        EXPECT_EQ(c.valid, animation->isTransformFunctionListValid())
            << c.from.size() << " " << c.to.size();
        // A restart only with both styles.
        EXPECT_EQ(c.withFrom && c.withTo, inputs(animation.get()) == std::vector<int>{2});
        // Calls are looked up by object address, and the next case's animation may be allocated
        // where this one was. Clearing keeps old inputs from being counted as its own.
        animationRecorder().clear();
    }
}

TEST_F(AnimationTest, KeyframeEventsFollowTheListenerBits) {
    const EventNames& names = eventNames();
    RefPtr<Animation> running = description("slide");
    RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());

    // Nobody listens: nothing is queued, and the ending animation ends itself.
    EXPECT_FALSE(animation->sendAnimationEvent(names.animationStartEvent(), 0));
    // With no listener there is no event to wait for, so the animation ends on the spot, which
    // shows as one style recalculation.
    animation->onAnimationEnd(2);
    EXPECT_TRUE(controller.eventsToDispatch().isEmpty());
    EXPECT_EQ(1u, styleRecalcs());

    listen(names.animationStartEvent());
    listen(names.animationEndEvent());
    EXPECT_TRUE(document->hasListenerType(Document::ANIMATIONSTART_LISTENER));
    EXPECT_FALSE(document->hasListenerType(Document::ANIMATIONITERATION_LISTENER));
    // Drops the recalculation counted above, so the later count of 1 belongs to the queued end
    // event alone.
    animationRecorder().clear();
    animation->onAnimationStart(0.5);
    animation->onAnimationIteration(1); // no listener of its own type
    animation->onAnimationEnd(2);
    // Three hooks ran but the iteration has no listener, so two events are queued, in the order of
    // the calls.
    ASSERT_EQ(2u, controller.eventsToDispatch().size());
    const auto& start = controller.eventsToDispatch()[0];
    EXPECT_EQ(element.get(), start.element.get());
    EXPECT_EQ(names.animationStartEvent(), start.eventType);
    EXPECT_EQ(String("slide"), start.name);
    EXPECT_EQ(0.5, start.elapsedTime);
    EXPECT_EQ(names.animationEndEvent(), controller.eventsToDispatch()[1].eventType);
    EXPECT_EQ(1u, styleRecalcs()); // the end event's, and no endAnimation after it

    // An anonymous renderer queues nothing, even with listeners.
    RenderObject anonymous(document.get());
    RefPtr<KeyframeAnimation> anonymousAnimation =
        KeyframeAnimation::create(running.get(), &anonymous, 0, composite.get(), nullptr);
    EXPECT_FALSE(anonymousAnimation->sendAnimationEvent(names.animationEndEvent(), 3));
    // The queue still holds the two earlier events, so the refused call added nothing.
    EXPECT_EQ(2u, controller.eventsToDispatch().size());
    anonymousAnimation->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
}

TEST_F(AnimationTest, EndingAndDestructionAskForTheUnanimatedStyle) {
    RefPtr<Animation> running = description("slide");
    RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
    // Releasing the only reference destroys an animation that has not ended, and its destructor
    // asks for the recalculation that removes animated values.
    animation = nullptr; // destroyed while new
    EXPECT_EQ(1u, styleRecalcs());

    animation = keyframeAnimation(running.get());
    animation->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
    // The count is cumulative: one from the destruction above and one from this ending. The
    // release that follows must leave it at 2.
    EXPECT_EQ(2u, styleRecalcs());
    animation = nullptr; // done: nothing more
    EXPECT_EQ(2u, styleRecalcs());

    // Paused, or on an anonymous renderer: no recalculation.
    animation = keyframeAnimation(running.get());
    // Once paused this way, neither the explicit ending nor the release may ask for a
    // recalculation.
    animation->updateStateMachine(AnimationBase::AnimationStateInputPauseOverride, -1);
    animation->endAnimation(true);
    animation = nullptr;
    RenderObject anonymous(document.get());
    animation = KeyframeAnimation::create(running.get(), &anonymous, 0, composite.get(), nullptr);
    animation = nullptr;
    EXPECT_EQ(2u, styleRecalcs());
    // The element's counter cannot see calls made on the document, which is the anonymous
    // renderer's node, so these are checked separately.
    EXPECT_TRUE(calls(AnimationCall::StyleRecalc, document.get()).empty());
}

// Asked for its style outside a step: nothing between keyframes with styles; else every
// property of the keyframes' set is blended, into a clone of the renderer's style when the
// caller has none, or into the caller's own.
TEST_F(AnimationTest, KeyframeAnimatedStyleBlendsEveryPropertyOfTheSet) {
    for (float key : {0.f, 0.5f, 1.f})
        document->styleSelector()->addKeyframe("wave", key, styleWithOpacity(key),
                                               {opacityProperty, CSSPropertyTransform});
    // Opacity 0.25 matches no keyframe, so finding it in the result below proves that the new
    // style was cloned from the renderer's.
    renderer->setStyle(styleWithOpacity(0.25f));
    RefPtr<Animation> running = description("wave"); // 2 s, linear
    RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
    animation->setStateForTesting(AnimationBase::AnimationStateLooping);
    animation->setStartTime(0);
    AnimationBase::setCurrentTime(1.5); // t = 0.75: halfway from key 0.5 to key 1

    RefPtr<RenderStyle> animated;
    animation->getAnimatedStyle(animated);
    ASSERT_TRUE(animated);
    EXPECT_NE(renderer->style(), animated.get());
    // The blended property id names nothing in the table, so blending leaves the opacity as the
    // clone received it.
    EXPECT_EQ(0.25f, animated->opacity());
    auto blends = calls(AnimationCall::Blend, animation.get());
    ASSERT_EQ(2u, blends.size());
    std::vector<int> properties = {blends[0].value, blends[1].value};
    // The properties come from a set, whose order is not promised, so both sides are put in
    // ascending order before comparing.
    std::sort(properties.begin(), properties.end());
    EXPECT_EQ((std::vector<int>{std::min<int>(opacityProperty, CSSPropertyTransform),
                                std::max<int>(opacityProperty, CSSPropertyTransform)}),
              properties);
    for (const AnimationCall& blend : blends) {
        EXPECT_EQ(animation->keyframes()[1].style(), blend.from);
        EXPECT_EQ(animation->keyframes()[2].style(), blend.to);
        // The fraction is local to the interval: t = 0.75 between the keys 0.5 and 1 gives 0.25 /
        // 0.5 = 0.5.
        EXPECT_NEAR(0.5, blend.number, 1e-9);
    }
    EXPECT_TRUE(animation->isAnimating());

    // A style given is blended into, not replaced.
    animationRecorder().clear();
    RefPtr<RenderStyle> given = styleWithOpacity(0.9f);
    // The call takes the pointer by reference and could replace it. This second reference keeps
    // the original alive, so the comparison below is against a style that still exists.
    RefPtr<RenderStyle> held = given;
    animation->getAnimatedStyle(given);
    EXPECT_EQ(held.get(), given.get());
    EXPECT_EQ(2u, calls(AnimationCall::Blend, animation.get()).size());

    // Keyframes without styles give no interval: nothing is made or blended.
    animationRecorder().clear();
    RefPtr<Animation> unknown = description("no-such-keyframes");
    // An unknown name still gives an animation, but with keyframes that have no styles, so even in
    // the looping state it has no interval to blend.
    RefPtr<KeyframeAnimation> empty = keyframeAnimation(unknown.get());
    empty->setStateForTesting(AnimationBase::AnimationStateLooping);
    empty->setStartTime(0);
    RefPtr<RenderStyle> none;
    empty->getAnimatedStyle(none);
    EXPECT_EQ(nullptr, none.get());
    EXPECT_TRUE(calls(AnimationCall::Blend).empty());
    empty->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
    animation->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
}

// A transition blends any property asked into any style, with its own progress, once it has a
// to-style; before that it leaves the style alone.
TEST_F(AnimationTest, TransitionBlendsAPropertyIntoAGivenStyleOnceItHasATarget) {
    RefPtr<Animation> transitionDescription = description(""); // 2 s, linear
    RefPtr<RenderStyle> from = styleWithOpacity(0);
    RefPtr<ImplicitAnimation> transition = ImplicitAnimation::create(
        transitionDescription.get(), opacityProperty, renderer.get(), composite.get(), from.get());
    RefPtr<RenderStyle> style = styleWithOpacity(0.3f);

    // At this point the transition has just its from-style, so the call must return without
    // recording a blend.
    transition->blendPropertyValueInStyle(CSSPropertyTransform, style.get());
    EXPECT_TRUE(calls(AnimationCall::Blend, transition.get()).empty());

    RefPtr<RenderStyle> to = styleWithOpacity(1);
    transition->reset(to.get());
    transition->setStateForTesting(AnimationBase::AnimationStateLooping);
    transition->setStartTime(0);
    AnimationBase::setCurrentTime(0.5); // a quarter of the way
    // Discards what reset() and the set-up recorded, leaving the next call's blend as the only one
    // to count.
    animationRecorder().clear();
    transition->blendPropertyValueInStyle(CSSPropertyTransform, style.get());
    auto blends = calls(AnimationCall::Blend, transition.get());
    ASSERT_EQ(1u, blends.size());
    EXPECT_EQ(CSSPropertyTransform, blends[0].value); // the property asked, not its own
    EXPECT_EQ(from.get(), blends[0].from);
    EXPECT_EQ(to.get(), blends[0].to);
    // 0.5 s of a 2 s linear transition is 0.25.
    EXPECT_NEAR(0.25, blends[0].number, 1e-9);
    EXPECT_FALSE(transition->isAnimating()); // only a step marks it
    transition->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
}

TEST_F(AnimationTest, KeyframeAnimationOverridesTheTransitionsOfItsProperties) {
    enterSlideKeyframes();
    RefPtr<Animation> running = description("slide");
    RefPtr<KeyframeAnimation> animation = keyframeAnimation(running.get());
    RefPtr<Animation> transitionDescription = description("");
    RefPtr<RenderStyle> from = styleWithOpacity(0);
    RefPtr<ImplicitAnimation> same = ImplicitAnimation::create(
        transitionDescription.get(), opacityProperty, renderer.get(), composite.get(), from.get());
    RefPtr<ImplicitAnimation> other =
        ImplicitAnimation::create(transitionDescription.get(), CSSPropertyTransform, renderer.get(),
                                  composite.get(), from.get());
    // Overriding goes through the composite: the keyframe animation walks its own properties and
    // the composite marks the transitions that match, so all three must be registered first.
    composite->addTransition(same);
    composite->addTransition(other);
    composite->addKeyframeAnimation(animation);

    EXPECT_TRUE(animation->affectsProperty(opacityProperty));
    EXPECT_FALSE(animation->affectsProperty(CSSPropertyTransform));
    animation->overrideAnimations();
    EXPECT_TRUE(same->overridden());
    EXPECT_FALSE(other->overridden());
    animation->resumeOverriddenAnimations();
    EXPECT_FALSE(same->overridden());
    // The matching transition received one input when it was overridden and another when it was
    // resumed; the other transition, on a different property, received none.
    EXPECT_EQ((std::vector<int>{8, 9}), inputs(same.get()));
    EXPECT_TRUE(inputs(other.get()).empty());
    same->setOverridden(false); // no change, no input
    EXPECT_EQ(2u, inputs(same.get()).size());
    EXPECT_EQ(opacityProperty, calls(AnimationCall::OverrideTransitions)[0].value);
}

TEST_F(AnimationTest, TransitionStepsAndEnd) {
    const EventNames& names = eventNames();
    RefPtr<Animation> transitionDescription = description("");
    transitionDescription->setProperty(CSSPropertyTransform);
    RefPtr<RenderStyle> from = styleWithOpacity(0);
    RefPtr<ImplicitAnimation> transition =
        ImplicitAnimation::create(transitionDescription.get(), CSSPropertyTransform, renderer.get(),
                                  composite.get(), from.get());
    EXPECT_EQ(CSSPropertyTransform, transition->transitionProperty());

    // Without a to-style there is nothing to give.
    RefPtr<RenderStyle> animated;
    transition->getAnimatedStyle(animated);
    EXPECT_EQ(nullptr, animated.get());
    // The from-style is passed in, yet the answer is false: the comparison is with the to-style,
    // which is still missing.
    EXPECT_FALSE(transition->isTargetPropertyEqual(CSSPropertyTransform, from.get()));

    // The first step takes the target as the to-style and restarts.
    RefPtr<RenderStyle> target = styleWithOpacity(1);
    transition->animate(composite.get(), renderer.get(), nullptr, target.get(), animated);
    EXPECT_EQ(target.get(), transition->toStyle());
    EXPECT_EQ((std::vector<int>{2}), inputs(transition.get()));
    ASSERT_TRUE(animated);
    auto blends = calls(AnimationCall::Blend, transition.get());
    // One step makes one blend, since a transition on a single property touches just that
    // property.
    ASSERT_EQ(1u, blends.size());
    EXPECT_EQ(from.get(), blends[0].from);
    EXPECT_EQ(target.get(), blends[0].to);
    EXPECT_EQ(1, transition->fireEventsCalls());
    EXPECT_TRUE(transition->isTargetPropertyEqual(CSSPropertyTransform, target.get()));

    // A keyframe animation of the same property takes the to-style as its unanimated style.
    document->styleSelector()->addKeyframe("spin", 0, styleWithOpacity(0), {CSSPropertyTransform});
    RefPtr<Animation> spin = description("spin");
    // Created with the renderer's current style as its unanimated style, which the end of the
    // transition is expected to replace below.
    RefPtr<KeyframeAnimation> keyframes = keyframeAnimation(spin.get());
    composite->addKeyframeAnimation(keyframes);

    // The to-style is handed to the matching keyframe animation even when nobody listens for the
    // event, so this work must not depend on an event being sent.
    transition->onAnimationEnd(1); // nobody listens
    EXPECT_EQ(target.get(), keyframes->unanimatedStyle());
    EXPECT_TRUE(controller.eventsToDispatch().isEmpty());

    listen(names.transitionEndEvent());
    // Listening for the end of transitions does not let another event type through; this call
    // queues nothing, so the event checked below is the first.
    EXPECT_FALSE(transition->sendTransitionEvent(names.animationEndEvent(), 1));
    transition->onAnimationEnd(1.5);
    ASSERT_EQ(1u, controller.eventsToDispatch().size());
    EXPECT_EQ(String("-velmora-transform"), controller.eventsToDispatch()[0].name);
    EXPECT_EQ(1.5, controller.eventsToDispatch()[0].elapsedTime);

    // All properties: the event names none.
    RefPtr<ImplicitAnimation> all =
        ImplicitAnimation::create(transitionDescription.get(), Animation::allProperties,
                                  renderer.get(), composite.get(), from.get());
    EXPECT_TRUE(all->sendTransitionEvent(names.transitionEndEvent(), 2));
    // Entry 1 is the event just sent, since entry 0 came from the transition above. Its name is
    // null because no single property can be named.
    EXPECT_TRUE(controller.eventsToDispatch()[1].name.isNull());

    // Done: a step does nothing.
    transition->updateStateMachine(AnimationBase::AnimationStateInputEndAnimation, -1);
    animationRecorder().clear();
    transition->animate(composite.get(), renderer.get(), nullptr, target.get(), animated);
    // The whole record is checked, not just this transition's calls: a finished transition neither
    // blends nor feeds its state machine.
    EXPECT_TRUE(animationRecorder().calls().isEmpty());
}

} // namespace
} // namespace Tessaron
