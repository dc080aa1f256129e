#pragma once
// The port's publish/subscribe service for data: publishing a topic hands a data text and a
// user pointer to every observer of that topic, in the order they registered. Main thread only.

#include "core/platform/ObserverData.h"
#include "platform/ObserverTopicMap.h"

namespace Tessaron {

class ObserverServiceData {
public:
    // The one data service, made on the first call and destroyed at exit.
    static ObserverServiceData* createObserverService();

    // Appends the observer to the topic's list unless it is there already.
    virtual void registerObserver(const String& topic, ObserverData*);
    virtual void notifyObserver(const String& topic, const String& data, void* userData);
    // The topic goes with its last observer.
    virtual void removeObserver(const String& topic, ObserverData*);
    virtual ~ObserverServiceData();

private:
    ObserverServiceData() = default;
    ObserverServiceData(const ObserverServiceData&) = delete;
    ObserverServiceData& operator=(const ObserverServiceData&) = delete;

    ObserverTopicMap<ObserverData> m_topics;
};

} // namespace Tessaron
