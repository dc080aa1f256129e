// The media player's main against the recording toolkit: the order of every call and argument,
// and the rectangle each widget saw when it was made.
#include "targetos/Recorder.h"
#include "targetos/widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

int mediaPlayerMain();
extern GRect r;
extern GApplication* app;

namespace {

using TargetOS::Call;
using TargetOS::Interface;
using TargetOS::recorder;

struct Expected {
    std::string name;
    std::vector<int64_t> arguments; // constructors: the rectangle they saw, then the numbers
    std::string text;
};

// Pointer arguments (texts) are compared by their copied text, so they are left out here.
std::vector<int64_t> withoutPointer(const Call& call, size_t pointerIndex) {
    std::vector<int64_t> arguments = call.arguments;
    if (pointerIndex < arguments.size())
        arguments.erase(arguments.begin() + long(pointerIndex));
    return arguments;
}

TEST(MediaPlayer, MakesTheToolkitCallsInOrderWithTheTablesArguments) {
    recorder().reset();
    ASSERT_EQ(mediaPlayerMain(), 0);

    const Expected widgets[] = {
        {"GTextButton", {0, 0, 71, 41, 0}, "Play"},
        {"GTextButton", {80, 0, 71, 41, 0}, "Stop"},
        {"GTextButton", {160, 0, 71, 41, 0}, "Pause"},
        {"GTextButton", {240, 0, 71, 41, 0}, "Open"},
        {"GTextButton", {320, 0, 71, 41, 0}, "Close"},
        {"GStaticText", {0, 100, 90, 16, 0}, "Currently playing:"},
        {"GInputLine", {0, 120, 380, 22}, ""},
        {"GScroll", {0, 60, 390, 21, 0, 0, 100, 33, 4}, ""},
        {"GSlider", {410, 10, 21, 101, 1, 0, 255, 128}, ""},
        {"GStaticText", {400, 120, 40, 21, 0}, "Volume"},
    };
    std::vector<Expected> expected = {
        {"GApplication", {100, 100, 455, 144}, ""},
        {"GApplication::createWindow", {}, ""},
        {"GApplication::setCaption", {}, "DrovanOS Media Player"},
    };
    for (const Expected& widget : widgets) {
        expected.push_back(widget);
        expected.push_back({"GApplication::insert", {}, widget.name});
    }
    expected.push_back({"GApplication::showWindow", {}, ""});
    expected.push_back({"GApplication::run", {}, ""});

    std::vector<Call> calls;
    for (const Call& call : recorder().calls())
        if (call.interface == Interface::Toolkit)
            calls.push_back(call);
    ASSERT_EQ(calls.size(), expected.size());

    std::vector<int64_t> inserted;
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const Call& call = calls[i];
        EXPECT_EQ(call.name, expected[i].name);
        EXPECT_EQ(call.text, expected[i].text);
        if (call.name == "GApplication::insert") {
            inserted.push_back(call.arguments.at(0));
            continue;
        }
        if (call.name == "GApplication::setCaption")
            continue;
        // Text-taking constructors pass the text's address right after the rectangle.
        const bool takesText =
            call.name == "GTextButton" || call.name == "GStaticText" || call.name == "GInputLine";
        EXPECT_EQ(takesText ? withoutPointer(call, 4) : call.arguments, expected[i].arguments);
        if (call.name == "GInputLine") {
            EXPECT_EQ(call.arguments.at(4), 0) << "the file-name line starts with no text";
        }
    }

    // Each widget went to the application once, the one just made, and kept its own rectangle.
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->widgetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const GWidget* widget = app->widgetAt(i);
        EXPECT_EQ(int64_t(reinterpret_cast<intptr_t>(widget)), inserted[size_t(i)]);
        EXPECT_EQ(widget->className(), widgets[i].name);
        const std::vector<int64_t> seen = {widget->rect().x, widget->rect().y, widget->rect().width,
                                           widget->rect().height};
        EXPECT_EQ(seen, std::vector<int64_t>(widgets[i].arguments.begin(),
                                             widgets[i].arguments.begin() + 4));
    }
    EXPECT_EQ(r.x, 400);
    EXPECT_EQ(r.y, 120);
    EXPECT_EQ(std::string(app->caption()), "DrovanOS Media Player");
}

} // namespace
