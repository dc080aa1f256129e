#pragma once
// The process-wide holder of the engine's main-thread data: the shared empty string body, the
// atom table, the event-name record, the thread timers, the converter slot of the ICU codec
// family and the slot of the charset detector. The first call of threadGlobalData() builds it
// and must come from the main thread, since only there do the thread timers take the shared
// timer and its SIGALRM handler.

#include "core/platform/text/StringHash.h"
#include "core/platform/text/StringImpl.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashSet.h"
#include "zarn/Noncopyable.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

class EventNames;
class ICUCharsetDetectorWrapper;
class ICUConverterWrapper;
class ThreadTimers;

// Every registered body, hashed by its text; the table counts no references.
typedef Zarn::HashSet<StringImpl*, StringHash> AtomicStringTable;

class ThreadGlobalData : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    StringImpl* emptyString() const { return m_emptyString; }
    AtomicStringTable& atomicStringTable() const { return *m_atomicStringTable; }
    const EventNames& eventNames() const { return *m_eventNames; }
    ThreadTimers& threadTimers() const { return *m_threadTimers; }
    ICUConverterWrapper& cachedConverterICU() const { return *m_cachedConverterICU; }
    ICUCharsetDetectorWrapper& cachedCharsetDetectorICU() const {
        return *m_cachedCharsetDetectorICU;
    }

private:
    friend ThreadGlobalData& threadGlobalData();

    // Every member starts null; buildMembers() fills them once the holder is published.
    ThreadGlobalData() = default;
    // The holder lives until the process ends and nothing calls this; it releases the members
    // in the order the engine's teardown expects.
    ~ThreadGlobalData();

    void buildMembers();

    StringImpl* m_emptyString = nullptr;
    AtomicStringTable* m_atomicStringTable = nullptr;
    Zarn::OwnPtr<EventNames> m_eventNames;
    Zarn::OwnPtr<ThreadTimers> m_threadTimers;
    Zarn::OwnPtr<ICUConverterWrapper> m_cachedConverterICU;
    // Last, so the members before it keep their places.
    Zarn::OwnPtr<ICUCharsetDetectorWrapper> m_cachedCharsetDetectorICU;
};

ThreadGlobalData& threadGlobalData();

} // namespace Tessaron
