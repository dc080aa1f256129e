/*
 * Fills an array of event names from a fixed text table and gives callers the set kept in the
 * thread-global data. The constructor copies by position, so a text's place in the table decides
 * its index in m_names. The number beside a text is that index plus one. The accessor at the end
 * builds no names itself; it passes on the EventNames object that threadGlobalData() holds.
 */
#include "core/platform/EventNames.h"

#include "platform/ThreadGlobalData.h"

#include <iterator>

namespace Tessaron {

namespace {

// Position k holds the (k - 1)-th name.
constexpr const char* eventNameTexts[] = {
    "abort",                    // 1
    "beforecopy",               // 2
    "beforecut",                // 3
    "beforepaste",              // 4
    "beforeunload",             // 5
    "blur",                     // 6
    "cached",                   // 7
    "change",                   // 8
    "checking",                 // 9
    "click",                    // 10
    "close",                    // 11
    "contextmenu",              // 12
    "copy",                     // 13
    "cut",                      // 14
    "dblclick",                 // 15
    "downloading",              // 16
    "drag",                     // 17
    "dragend",                  // 18
    "dragenter",                // 19
    "dragleave",                // 20
    "dragover",                 // 21
    "dragstart",                // 22
    "drop",                     // 23
    "error",                    // 24
    "focus",                    // 25
    "hashchange",               // 26
    "input",                    // 27
    "invalid",                  // 28
    "keydown",                  // 29
    "keypress",                 // 30
    "keyup",                    // 31
    "load",                     // 32
    "loadstart",                // 33
    "message",                  // 34
    "mousedown",                // 35
    "mousemove",                // 36
    "mouseout",                 // 37
    "mouseover",                // 38
    "mouseup",                  // 39
    "mousewheel",               // 40
    "noupdate",                 // 41
    "obsolete",                 // 42
    "offline",                  // 43
    "online",                   // 44
    "open",                     // 45
    "pagehide",                 // 46
    "pageshow",                 // 47
    "paste",                    // 48
    "popstate",                 // 49
    "readystatechange",         // 50
    "reset",                    // 51
    "resize",                   // 52
    "scroll",                   // 53
    "textInput",                // 54
    "select",                   // 55
    "selectstart",              // 56
    "storage",                  // 57
    "submit",                   // 58
    "unload",                   // 59
    "updateready",              // 60
    "canplay",                  // 61
    "canplaythrough",           // 62
    "durationchange",           // 63
    "emptied",                  // 64
    "ended",                    // 65
    "loadeddata",               // 66
    "loadedmetadata",           // 67
    "pause",                    // 68
    "play",                     // 69
    "playing",                  // 70
    "ratechange",               // 71
    "seeked",                   // 72
    "seeking",                  // 73
    "timeupdate",               // 74
    "volumechange",             // 75
    "waiting",                  // 76
    "progress",                 // 77
    "stalled",                  // 78
    "suspend",                  // 79
    "loadend",                  // 80
    "DOMActivate",              // 81
    "DOMFocusIn",               // 82
    "DOMFocusOut",              // 83
    "DOMAttrModified",          // 84
    "DOMCharacterDataModified", // 85
    "DOMNodeInserted",          // 86
    "DOMNodeRemoved",           // 87
    "DOMSubtreeModified",       // 88
    "DOMContentLoaded",         // 89
    "animationend",             // 90
    "animationstart",           // 91
    "animationiteration",       // 92
    "transitionend",            // 93
};

// The table must have exactly EventNames::count texts, or the build stops here. With one too few,
// the constructor's loop would read past the end of the table; one too many would never be copied.
// Only the number is checked: two swapped texts still compile and exchange their indexes, so an
// edit has to keep the other texts where they are.
static_assert(std::size(eventNameTexts) == EventNames::count);

} // namespace

EventNames::EventNames() {
    // The 93 texts go to indexes 0 to 92: "abort" to m_names[0], "unload", numbered 59, to
    // m_names[58], and "transitionend" to m_names[92]. They are taken as spelled, so "textInput"
    // and "DOMActivate" keep their capitals.
    for (unsigned i = 0; i < count; ++i)
        m_names[i] = AtomicString(eventNameTexts[i]);
}

// Returns a reference, not a copy, so it is good only as long as the thread-global data that owns
// the names.
const EventNames& eventNames() {
    return threadGlobalData().eventNames();
}

} // namespace Tessaron
