#include "platform/ThreadGlobalData.h"

#include "core/platform/EventNames.h"
#include "core/platform/text/ICUCharsetDetectorWrapper.h"
#include "core/platform/text/ICUConverterWrapper.h"
#include "platform/ThreadTimers.h"

namespace Tessaron {

ThreadGlobalData& threadGlobalData() {
    static ThreadGlobalData* staticData;
    if (!staticData) {
        // Published before its members exist: building the event names interns atoms, and
        // every one of those calls comes back here for the atom table.
        staticData = new ThreadGlobalData;
        staticData->buildMembers();
    }
    return *staticData;
}

void ThreadGlobalData::buildMembers() {
    m_emptyString = new StringImpl;
    m_atomicStringTable = Zarn::fastNew<AtomicStringTable>();
    // From here to the end only the empty body and the atom table may be used.
    m_eventNames.set(new EventNames);
    m_threadTimers.set(new ThreadTimers);
    m_cachedConverterICU.set(new ICUConverterWrapper);
    m_cachedCharsetDetectorICU.set(new ICUCharsetDetectorWrapper);
}

ThreadGlobalData::~ThreadGlobalData() {
    // The event names hold atoms, so they go before the atom table; the empty body goes last.
    m_cachedConverterICU.clear();
    m_cachedCharsetDetectorICU.clear();
    m_eventNames.clear();
    Zarn::fastDelete(m_atomicStringTable);
    m_threadTimers.clear();
    m_emptyString->deref();
}

} // namespace Tessaron
