/*
 * Defines the log channel records and finds one by its name. Code reaches a record directly
 * through its global or through getChannelFromName, which returns a pointer to that same global,
 * so a state set through the pointer also shows in the global. The records start off, and nothing
 * here switches one on.
 */
#include "platform/Logging.h"

#include "core/platform/text/String.h"

namespace Tessaron {

// Constant-initialised: no code runs for them at start-up.
#define DEFINE_LOG_CHANNEL(name, mask)                                                             \
    constinit LogChannel Log##name = {mask, "TessaronLogLevel", LogChannelOff}

// A mask is a single bit, so masks combine by OR: 0x00000030 covers Frames (0x10) and Loading
// (0x20).
DEFINE_LOG_CHANNEL(NotYetImplemented, 0x00000001);
DEFINE_LOG_CHANNEL(Frames, 0x00000010);
DEFINE_LOG_CHANNEL(Loading, 0x00000020);
DEFINE_LOG_CHANNEL(PopupBlocking, 0x00000040);
DEFINE_LOG_CHANNEL(Events, 0x00000080);
DEFINE_LOG_CHANNEL(Editing, 0x00000100);
DEFINE_LOG_CHANNEL(TextConversion, 0x00000200);
DEFINE_LOG_CHANNEL(IconDatabase, 0x00000400);
DEFINE_LOG_CHANNEL(SQLDatabase, 0x00000800);
DEFINE_LOG_CHANNEL(SpellingAndGrammar, 0x00001000);
DEFINE_LOG_CHANNEL(BackForward, 0x00002000);
DEFINE_LOG_CHANNEL(History, 0x00004000);
DEFINE_LOG_CHANNEL(PageCache, 0x00008000);
DEFINE_LOG_CHANNEL(PlatformLeaks, 0x00010000);
// The masks jump from bit 16 to bit 20 here; no channel in this list uses bits 17 to 19.
DEFINE_LOG_CHANNEL(Network, 0x00100000);
DEFINE_LOG_CHANNEL(FTP, 0x00200000);
DEFINE_LOG_CHANNEL(Threading, 0x00400000);
DEFINE_LOG_CHANNEL(StorageAPI, 0x00800000);
DEFINE_LOG_CHANNEL(Media, 0x01000000);
DEFINE_LOG_CHANNEL(Plugins, 0x02000000);
// These three share one bit.
DEFINE_LOG_CHANNEL(Archives, 0x04000000);
DEFINE_LOG_CHANNEL(FontEngine, 0x04000000);
DEFINE_LOG_CHANNEL(Graphics, 0x04000000);

#undef DEFINE_LOG_CHANNEL

LogChannel* getChannelFromName(const String& channelName) {
    // The shortest name in the table is FTP, with three letters, so an empty or one-letter name
    // cannot match and needs no scan.
    if (channelName.length() < 2)
        return nullptr;

    // A new channel can be found by name only once it has a row here; the macro does not add one.
    static const struct {
        const char* name;
        LogChannel* channel;
    } channels[] = {
        {"BackForward", &LogBackForward},
        {"Editing", &LogEditing},
        {"Events", &LogEvents},
        {"Frames", &LogFrames},
        {"FTP", &LogFTP},
        {"History", &LogHistory},
        {"IconDatabase", &LogIconDatabase},
        {"Loading", &LogLoading},
        {"Media", &LogMedia},
        {"Network", &LogNetwork},
        {"NotYetImplemented", &LogNotYetImplemented},
        {"PageCache", &LogPageCache},
        {"PlatformLeaks", &LogPlatformLeaks},
        {"Plugins", &LogPlugins},
        {"PopupBlocking", &LogPopupBlocking},
        {"SpellingAndGrammar", &LogSpellingAndGrammar},
        {"SQLDatabase", &LogSQLDatabase},
        {"StorageAPI", &LogStorageAPI},
        {"TextConversion", &LogTextConversion},
        {"Threading", &LogThreading},
    };
    for (const auto& entry : channels) {
        if (equal(channelName.impl(), entry.name))
            return entry.channel;
    }
    return nullptr;
}

} // namespace Tessaron
