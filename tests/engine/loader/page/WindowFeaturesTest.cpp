/*
 * Checks how a window feature string becomes a WindowFeatures object and what a navigator reports
 * to scripts. The parsing tests go through describe(), which flattens the whole object into one
 * line, so a case also fails when a field its string does not mention changes. The boolFeature and
 * floatFeature tests skip the parser and query hand-built maps, which can hold values such as a
 * null string. The navigator tests use a subclass that supplies the user agent. The last one
 * changes the shared network state and has to put it back for later tests.
 */
#include "loader/page/WindowFeatures.h"
#include "loader/page/NavigatorBase.h"

#include "core/network/NetworkStateNotifier.h"
#include "platform/text/CString.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

#include <sys/utsname.h>

namespace {

using namespace Tessaron;

std::string utf8(const String& text) {
    CString bytes = text.utf8();
    return std::string(bytes.data(), bytes.length());
}

// "x10 y- w100 h-" then one letter per switch that is on (menu, status, tool, location,
// scrollbars, resizable, fullscreen, dialog) and "." for each that is off.
std::string describe(const WindowFeatures& f) {
    // The flag decides between the number and "-", so an unset field prints the same whatever its
    // value holds. The cast drops a fraction: 12.9 would print as 12.
    auto number = [](const char* name, bool set, float value) {
        return name + (set ? std::to_string(static_cast<int>(value)) : std::string("-"));
    };
    std::string out = number("x", f.xSet, f.x) + " " + number("y", f.ySet, f.y) + " " +
                      number("w", f.widthSet, f.width) + " " + number("h", f.heightSet, f.height) +
                      " ";
    // The order has to match the letters below, one letter for each switch. The loop can use
    // sizeof as the element count because a bool takes one byte here.
    const bool switches[] = {
        f.menuBarVisible,    f.statusBarVisible, f.toolBarVisible, f.locationBarVisible,
        f.scrollbarsVisible, f.resizable,        f.fullscreen,     f.dialog};
    const char letters[] = "mstlbrfd";
    for (size_t i = 0; i < sizeof switches; ++i)
        out.push_back(switches[i] ? letters[i] : '.');
    return out;
}

TEST(WindowFeaturesTest, FeatureStrings) {
    struct Case {
        const char* features;
        const char* expected;
    };
    // Only the empty string leaves the bars on. A string with any content, even ",,, ==," with no
    // key in it, starts with them off and turns on those it names. Resizable stays on even after
    // "resizable=no", and "dialog=yes" leaves dialog off. A bare key counts as 1, while text that
    // is not a number counts as 0, hence w1 for "width" but h0 for "innerHeight=abc".
    const Case cases[] = {
        {"", "x- y- w- h- mstlbr.."},
        {"width=100", "x- y- w100 h- .....r.."},
        {"width=300, height = 200,menubar", "x- y- w300 h200 m....r.."},
        {"MENUBAR=YES", "x- y- w- h- m....r.."},
        {"menubar=no", "x- y- w- h- .....r.."},
        {"resizable=no,dialog=yes", "x- y- w- h- .....r.."},
        {"left=10,top=20", "x10 y20 w- h- .....r.."},
        {"screenX=5\tscreenY=-6", "x5 y-6 w- h- .....r.."},
        {"innerWidth=50px,innerHeight=abc", "x- y- w50 h0 .....r.."},
        {"width", "x- y- w1 h- .....r.."},
        {"toolbar=1,location=yes,status=2,scrollbars=0,fullscreen", "x- y- w- h- .stl.rf."},
        // Without "=" the key's value is empty, whatever follows before the next ",".
        {"width 300", "x- y- w1 h- .....r.."},
        {"width 300,height\n=\r7", "x- y- w1 h7 .....r.."},
        // A value ends at the next separator, which starts the next key.
        {"width=10=20", "x- y- w10 h- .....r.."},
        {",,, ==,", "x- y- w- h- .....r.."},
        {"left=1,left=2", "x2 y- w- h- .....r.."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, describe(WindowFeatures(String(c.features)))) << c.features;

    // The character 0 separates like a blank.
    const UChar withNul[] = {'t', 'o', 'p', 0, '9', ',', 'w', 'i', 'd', 't', 'h', '=', '3'};
    // The length is passed because the text contains a 0. No "=" comes before the comma, so top
    // has an empty value and reads as 1, and the 9 is dropped.
    EXPECT_EQ("x- y1 w3 h- .....r..",
              describe(WindowFeatures(String(withNul, sizeof withNul / sizeof withNul[0]))));
}

using FeatureMap = Zarn::HashMap<String, String>;

FeatureMap featureMap(std::initializer_list<std::pair<const char*, String>> entries) {
    FeatureMap map;
    for (const auto& [key, value] : entries)
        map.set(key, value);
    return map;
}

TEST(WindowFeaturesTest, BoolFeature) {
    // Null and empty are separate cases: a null value means on, an empty one off.
    FeatureMap map = featureMap({{"null", String()},
                                 {"zero", "0"},
                                 {"one", "1"},
                                 {"yes", "yes"},
                                 {"on", "on"},
                                 {"caps", "YES"},
                                 {"true", "true"},
                                 {"empty", ""}});
    struct Case {
        const char* key;
        bool expected;
    };
    const Case cases[] = {{"null", true}, {"zero", false}, {"one", true},   {"yes", true},
                          {"on", true},   {"caps", false}, {"true", false}, {"empty", false}};
    for (const Case& c : cases) {
        // The default passed is the opposite of the expected result, so a lookup that wrongly fell
        // back to it would fail. For "zero" the default is true and the answer must still be
        // false.
        EXPECT_EQ(c.expected, WindowFeatures::boolFeature(map, c.key, !c.expected)) << c.key;
    }
    EXPECT_TRUE(WindowFeatures::boolFeature(map, "absent", true));
    EXPECT_FALSE(WindowFeatures::boolFeature(map, "absent", false));
}

TEST(WindowFeaturesTest, FloatFeature) {
    FeatureMap map = featureMap({{"word", "abc"},
                                 {"empty", ""},
                                 {"zero", "0"},
                                 {"inside", "12.9"},
                                 {"negative", "-12.9"},
                                 {"unit", "12.9px"},
                                 {"big", "500"},
                                 {"overflow", "1e999"},
                                 {"huge", "1e20"}});
    struct Case {
        const char* key;
        float min, max, defaultValue;
        float expected;
    };
    // The default stands in for a missing key or text without a number. Otherwise the number is
    // held to the range and cut toward zero: "12.9px" gives 12, "-12.9" gives -12, and "0" in [10,
    // 100] is raised to 10. "1e999" is too large for a float yet still ends at the maximum, 100,
    // not at the default.
    const Case cases[] = {
        {"absent", 0, 100, 7, 7},
        {"word", 0, 100, 7, 7},
        {"empty", 0, 100, 7, 7},
        {"zero", 10, 100, 7, 10},
        {"zero", -10, 100, 7, 0},
        {"inside", 0, 100, 7, 12},
        {"negative", -100, 100, 7, -12},
        {"unit", 0, 100, 7, 12},
        {"big", 0, 100, 7, 100},
        {"overflow", 0, 100, 7, 100},
        // A maximum not above the minimum always gives the minimum.
        {"inside", 50, 50, 7, 50},
        {"inside", 50, 10, 7, 50},
        // Past the int range the truncation saturates instead of being undefined.
        {"huge", 0, 1e30f, 7, static_cast<float>(INT_MAX)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected,
                  WindowFeatures::floatFeature(map, c.key, c.min, c.max, c.defaultValue))
            << c.key << " in [" << c.min << ", " << c.max << "]";
    }
}

class FixedNavigator : public NavigatorBase {
public:
    explicit FixedNavigator(const String& agent) : m_agent(agent) {}
    String userAgent() const override { return m_agent; }

private:
    String m_agent;
};

TEST(NavigatorBaseTest, FixedValues) {
    FixedNavigator navigator("Mozilla/5.0 (SDL; U) Velmora/1.0");
    EXPECT_EQ("Mozilla", utf8(navigator.appCodeName()));
    EXPECT_EQ("Netscape", utf8(navigator.appName()));
    EXPECT_EQ("Gecko", utf8(navigator.product()));
    EXPECT_EQ("20030107", utf8(navigator.productSub()));
    EXPECT_EQ("Carrowe Computer, Inc.", utf8(navigator.vendor()));
    EXPECT_TRUE(navigator.vendorSub().isEmpty());
    EXPECT_FALSE(navigator.vendorSub().isNull());
}

TEST(NavigatorBaseTest, AppVersionFollowsTheFirstSlash) {
    struct Case {
        String agent;
        const char* expected;
    };
    // Without a slash the whole agent is returned. With several, the first one counts, so the
    // later "Velmora/1.0" stays intact.
    const Case cases[] = {
        {"Mozilla/5.0 (SDL; U) Velmora/1.0", "5.0 (SDL; U) Velmora/1.0"},
        {"NoSlashAtAll", "NoSlashAtAll"},
        {"/", ""},
        {"", ""},
        {String(), ""},
    };
    for (const Case& c : cases) {
        String version = FixedNavigator(c.agent).appVersion();
        EXPECT_EQ(c.expected, utf8(version)) << utf8(c.agent);
        // The text comparison above cannot tell null from empty, so this separately requires a
        // non-null string, even for a null agent.
        EXPECT_FALSE(version.isNull());
    }
}

TEST(NavigatorBaseTest, PlatformAndOnLine) {
    struct utsname name;
    ASSERT_EQ(0, uname(&name));
    FixedNavigator navigator("x");
    EXPECT_EQ(std::string(name.sysname) + " " + name.machine, utf8(navigator.platform()));
    // The same body every time: it is made once.
    EXPECT_EQ(navigator.platform().impl(), FixedNavigator("y").platform().impl());

    EXPECT_TRUE(navigator.onLine());
    // The same navigator object must see the change, so onLine() has to read the state at each
    // call. The notifier is shared by the process, so it is set back to true below.
    networkStateNotifier().setOnLine(false);
    EXPECT_FALSE(navigator.onLine());
    networkStateNotifier().setOnLine(true);
}

} // namespace
