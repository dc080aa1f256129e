#pragma once
// The engine's log channels: one record per area, each with its own bit, the key under which
// the logging level is configured, and a state that starts off.

namespace Tessaron {

class String;

enum LogChannelState { LogChannelOff = 0, LogChannelOn = 1 };

struct LogChannel {
    unsigned mask;
    const char* levelKey;
    int state;
};

extern LogChannel LogNotYetImplemented;
extern LogChannel LogFrames;
extern LogChannel LogLoading;
extern LogChannel LogPopupBlocking;
extern LogChannel LogEvents;
extern LogChannel LogEditing;
extern LogChannel LogTextConversion;
extern LogChannel LogIconDatabase;
extern LogChannel LogSQLDatabase;
extern LogChannel LogSpellingAndGrammar;
extern LogChannel LogBackForward;
extern LogChannel LogHistory;
extern LogChannel LogPageCache;
extern LogChannel LogPlatformLeaks;
extern LogChannel LogNetwork;
extern LogChannel LogFTP;
extern LogChannel LogThreading;
extern LogChannel LogStorageAPI;
extern LogChannel LogMedia;
extern LogChannel LogPlugins;
extern LogChannel LogArchives;
extern LogChannel LogFontEngine;
extern LogChannel LogGraphics;

// The channel of that exact (case-sensitive) name, or null. LogArchives, LogFontEngine and
// LogGraphics have no name.
LogChannel* getChannelFromName(const String& channelName);

} // namespace Tessaron
