#pragma once
// The port's publish/subscribe service for bookmarklets: publishing a topic hands a bookmarklet
// to every observer of that topic, in the order they registered. Bookmarklet::run publishes
// "ExecuteBookmarklet" here. Main thread only.

#include "core/platform/ObserverBookmarklet.h"
#include "platform/ObserverTopicMap.h"

namespace Tessaron {

class ObserverServiceBookmarklet {
public:
    // The one bookmarklet service, made on the first call and destroyed at exit.
    static ObserverServiceBookmarklet* createObserverService();

    // Appends the observer to the topic's list unless it is there already.
    virtual void registerObserver(const String& topic, ObserverBookmarklet*);
    virtual void notifyObserver(const String& topic, Bookmarklet*);
    // The topic goes with its last observer.
    virtual void removeObserver(const String& topic, ObserverBookmarklet*);
    virtual ~ObserverServiceBookmarklet();

private:
    ObserverServiceBookmarklet() = default;
    ObserverServiceBookmarklet(const ObserverServiceBookmarklet&) = delete;
    ObserverServiceBookmarklet& operator=(const ObserverServiceBookmarklet&) = delete;

    ObserverTopicMap<ObserverBookmarklet> m_topics;
};

} // namespace Tessaron
