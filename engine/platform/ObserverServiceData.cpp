/*
 * Runs the single data service: registration and removal go straight to m_topics, and publishing
 * walks the topic's list there.
 */
#include "platform/ObserverServiceData.h"

namespace Tessaron {

ObserverServiceData* ObserverServiceData::createObserverService() {
    static ObserverServiceData service;
    return &service;
}

ObserverServiceData::~ObserverServiceData() = default;

void ObserverServiceData::registerObserver(const String& topic, ObserverData* observer) {
    m_topics.add(topic, observer);
}

void ObserverServiceData::notifyObserver(const String& topic, const String& data, void* userData) {
    // data and userData reach the observers unchecked, so an observer must cope with a null
    // userData.
    m_topics.forEachObserver(
        topic, [&](ObserverData* observer) { observer->observe(topic, data, userData); });
}

void ObserverServiceData::removeObserver(const String& topic, ObserverData* observer) {
    m_topics.remove(topic, observer);
}

} // namespace Tessaron
