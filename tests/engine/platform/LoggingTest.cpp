// Log channels: the table of records and the lookup by name.
#include "platform/Logging.h"

#include "core/platform/text/String.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tessaron;

namespace {

// Checks the log channel records and the function that finds a channel by name. The first test
// compares each record's mask, level key and initial state with a table, then looks up the named
// rows. The second test feeds near misses to the lookup, including the names of the three channels
// the table marks as not found.
TEST(Logging, ChannelTable) {
    struct {
        LogChannel* channel;
        // Masks need not be unique: the last three rows all expect 0x04000000.
        unsigned mask;
        const char* name; // null: not found by name
    } rows[] = {
        {&LogNotYetImplemented, 0x00000001, "NotYetImplemented"},
        {&LogFrames, 0x00000010, "Frames"},
        {&LogLoading, 0x00000020, "Loading"},
        {&LogPopupBlocking, 0x00000040, "PopupBlocking"},
        {&LogEvents, 0x00000080, "Events"},
        {&LogEditing, 0x00000100, "Editing"},
        {&LogTextConversion, 0x00000200, "TextConversion"},
        {&LogIconDatabase, 0x00000400, "IconDatabase"},
        {&LogSQLDatabase, 0x00000800, "SQLDatabase"},
        {&LogSpellingAndGrammar, 0x00001000, "SpellingAndGrammar"},
        {&LogBackForward, 0x00002000, "BackForward"},
        {&LogHistory, 0x00004000, "History"},
        {&LogPageCache, 0x00008000, "PageCache"},
        {&LogPlatformLeaks, 0x00010000, "PlatformLeaks"},
        {&LogNetwork, 0x00100000, "Network"},
        {&LogFTP, 0x00200000, "FTP"},
        {&LogThreading, 0x00400000, "Threading"},
        {&LogStorageAPI, 0x00800000, "StorageAPI"},
        {&LogMedia, 0x01000000, "Media"},
        {&LogPlugins, 0x02000000, "Plugins"},
        {&LogArchives, 0x04000000, nullptr},
        {&LogFontEngine, 0x04000000, nullptr},
        {&LogGraphics, 0x04000000, nullptr},
    };
    for (const auto& row : rows) {
        // Adds the mask to any failure in this pass, in decimal: 0x00100000 appears as 1048576.
        SCOPED_TRACE(row.mask);
        EXPECT_EQ(row.channel->mask, row.mask);
        EXPECT_STREQ(row.channel->levelKey, "TessaronLogLevel");
        EXPECT_EQ(row.channel->state, LogChannelOff);
        if (row.name) {
            EXPECT_EQ(getChannelFromName(row.name), row.channel);
        }
    }
}

TEST(Logging, LookupIsExact) {
    EXPECT_EQ(getChannelFromName("Loading"), &LogLoading);
    // The misses cover wrong case, prefixes, a trailing space, the empty string, and a level key
    // used as a name.
    for (const char* miss : {"loading", "L", "", "Loading ", "LOADING", "Load", "Archives",
                             "FontEngine", "Graphics", "TessaronLogLevel"})
        EXPECT_EQ(getChannelFromName(miss), nullptr) << miss;
    // A null String is a separate case from the "" in the list above.
    EXPECT_EQ(getChannelFromName(String()), nullptr);
}

} // namespace
