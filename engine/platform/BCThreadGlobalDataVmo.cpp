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
    m_eventNames = new EventNames;
    m_threadTimers = new ThreadTimers;
    m_cachedConverterICU = new ICUConverterWrapper;
    m_cachedCharsetDetectorICU = new ICUCharsetDetectorWrapper;
}

ThreadGlobalData::~ThreadGlobalData() {
    delete m_cachedConverterICU;
    delete m_cachedCharsetDetectorICU;
    delete m_eventNames;
    Zarn::fastDelete(m_atomicStringTable);
    delete m_threadTimers;
    m_emptyString->deref();
}

} // namespace Tessaron
