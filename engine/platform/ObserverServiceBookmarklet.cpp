/*
 * Keeps one process-wide service and passes its calls to m_topics, which holds the observers by
 * topic and does the ordered walk when a topic is published.
 */
#include "platform/ObserverServiceBookmarklet.h"

namespace Tessaron {

ObserverServiceBookmarklet* ObserverServiceBookmarklet::createObserverService() {
    static ObserverServiceBookmarklet service;
    return &service;
}

ObserverServiceBookmarklet::~ObserverServiceBookmarklet() = default;

void ObserverServiceBookmarklet::registerObserver(const String& topic,
                                                  ObserverBookmarklet* observer) {
    // The map stores a bare pointer, so the observer must be removed before it is destroyed.
    m_topics.add(topic, observer);
}

void ObserverServiceBookmarklet::notifyObserver(const String& topic, Bookmarklet* bookmarklet) {
    m_topics.forEachObserver(
        topic, [&](ObserverBookmarklet* observer) { observer->observe(topic, bookmarklet); });
}

void ObserverServiceBookmarklet::removeObserver(const String& topic,
                                                ObserverBookmarklet* observer) {
    m_topics.remove(topic, observer);
}

} // namespace Tessaron
