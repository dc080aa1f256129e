// Bookmarklets: the script read from a file byte for byte, pattern replacement, and run()
// publishing "ExecuteBookmarklet" on the bookmarklet service only.

#include "platform/Bookmarklet.h"
#include "core/platform/ObserverBookmarklet.h"
#include "core/platform/ObserverData.h"
#include "platform/ObserverServiceBookmarklet.h"
#include "platform/ObserverServiceData.h"
#include "platform/text/CString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tessaron;

namespace {

class BookmarkletTest : public ::testing::Test {
protected:
    BookmarkletTest() {
        char pattern[] = "/tmp/bookmarklet-test-XXXXXX";
        char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_dir = made ? made : "";
    }
    ~BookmarkletTest() override {
        for (const std::string& file : m_files)
            unlink(file.c_str());
        rmdir(m_dir.c_str());
    }

    // A file holding exactly these bytes; its path as an engine string.
    String file(const std::string& bytes) {
        std::string path = m_dir + "/script" + std::to_string(m_files.size()) + ".js";
        std::ofstream(path, std::ios::binary) << bytes;
        m_files.push_back(path);
        return String::fromUTF8(path.c_str());
    }
    String missing() const { return String::fromUTF8((m_dir + "/none.js").c_str()); }
    String directory() const { return String::fromUTF8(m_dir.c_str()); }

private:
    std::string m_dir;
    std::vector<std::string> m_files;
};

TEST_F(BookmarkletTest, ReadsTheFileOneCharacterPerByteUpToTheFirstNul) {
    struct Case {
        std::string bytes;
        String expected;
    } cases[] = {
        {"alert(1)", "alert(1)"},
        {"", ""},
        {std::string("ab\0cd", 5), "ab"},
        {"caf\xC3\xA9\n", "caf\xC3\xA9\n"}, // not decoded: two Latin-1 characters
        {std::string(100000, 'x'), String(std::string(100000, 'x').c_str())},
    };
    for (const Case& c : cases) {
        Bookmarklet bookmarklet(file(c.bytes));
        String data = bookmarklet.data();
        EXPECT_FALSE(data.isNull());
        EXPECT_EQ(data, c.expected) << c.bytes.substr(0, 20);
    }
}

TEST_F(BookmarkletTest, AnUnreadableFileGivesNoScript) {
    for (const String& path : {missing(), directory(), String(), String("")}) {
        Bookmarklet bookmarklet(path);
        EXPECT_TRUE(bookmarklet.data().isNull());
        bookmarklet.replacePattern("a", "b");
        EXPECT_TRUE(bookmarklet.data().isNull());
    }
}

TEST_F(BookmarkletTest, ReplacePatternReplacesEveryOccurrence) {
    struct Case {
        const char* script;
        String pattern;
        String replacement;
        const char* expected;
    } cases[] = {
        {"alert(X+X)", "X", "1", "alert(1+1)"},
        {"%URL%;go(%URL%)", "%URL%", "http://a/?q=1", "http://a/?q=1;go(http://a/?q=1)"},
        {"aaa", "aa", "b", "ba"},
        {"keep", "absent", "x", "keep"},
        {"drop-this", "-this", "", "drop"},
        {"same", "", "x", "same"},
        {"same", String(), "x", "same"},
    };
    for (const Case& c : cases) {
        Bookmarklet bookmarklet(file(c.script));
        bookmarklet.replacePattern(c.pattern, c.replacement);
        EXPECT_EQ(bookmarklet.data(), c.expected) << c.script;
    }
}

class Recorder : public ObserverBookmarklet, public ObserverData {
public:
    void observe(const String& topic, Bookmarklet* bookmarklet) override {
        EXPECT_EQ(topic, "ExecuteBookmarklet");
        seen.push_back(bookmarklet);
    }
    void observe(const String&, const String&, void*) override { ++dataCalls; }

    std::vector<Bookmarklet*> seen;
    int dataCalls = 0;
};

TEST_F(BookmarkletTest, RunReachesTheBookmarkletObserversOnly) {
    Recorder first, second;
    auto* bookmarklets = ObserverServiceBookmarklet::createObserverService();
    auto* data = ObserverServiceData::createObserverService();
    bookmarklets->registerObserver("ExecuteBookmarklet", &first);
    bookmarklets->registerObserver("ExecuteBookmarklet", &second);
    data->registerObserver("ExecuteBookmarklet", &first);

    Bookmarklet bookmarklet(file("run()"));
    bookmarklet.run();

    bookmarklets->removeObserver("ExecuteBookmarklet", &first);
    bookmarklets->removeObserver("ExecuteBookmarklet", &second);
    data->removeObserver("ExecuteBookmarklet", &first);
    EXPECT_EQ(first.seen, std::vector<Bookmarklet*>{&bookmarklet});
    EXPECT_EQ(second.seen, std::vector<Bookmarklet*>{&bookmarklet});
    EXPECT_EQ(first.dataCalls, 0);
}

} // namespace
