#pragma once
// The state both observer services share: each topic with its observers in the order they
// first registered. A topic in the map always has at least one observer. The observers are
// not owned.

#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "zarn/HashMap.h"
#include "zarn/Vector.h"

namespace Tessaron {

template <typename ObserverType> class ObserverTopicMap {
public:
    using ObserverList = Zarn::Vector<ObserverType*>;

    // A null topic or observer is ignored: the first cannot be a key, the second cannot be
    // called.
    void add(const String& topic, ObserverType* observer) {
        if (topic.isNull() || !observer)
            return;
        auto it = m_topics.find(topic);
        if (it == m_topics.end()) {
            ObserverList observers;
            observers.append(observer);
            m_topics.add(topic, std::move(observers));
        } else if (!it->second.contains(observer)) {
            it->second.append(observer);
        }
    }

    void remove(const String& topic, ObserverType* observer) {
        if (topic.isNull())
            return;
        auto it = m_topics.find(topic);
        if (it == m_topics.end())
            return;
        size_t index = it->second.find(observer);
        if (index == Zarn::notFound)
            return;
        it->second.remove(index);
        if (it->second.isEmpty())
            m_topics.remove(it);
    }

    // Calls call(observer) for each observer of the topic. The pass runs over the observers
    // registered when it starts; one that an earlier call removed is skipped, as it may be
    // gone already, and one added meanwhile waits for the next pass.
    template <typename Call> void forEachObserver(const String& topic, Call call) const {
        if (topic.isNull())
            return;
        auto it = m_topics.find(topic);
        if (it == m_topics.end())
            return;
        ObserverList pass = it->second;
        for (ObserverType* observer : pass) {
            if (isRegistered(topic, observer))
                call(observer);
        }
    }

    bool isRegistered(const String& topic, ObserverType* observer) const {
        auto it = m_topics.find(topic);
        return it != m_topics.end() && it->second.contains(observer);
    }

private:
    Zarn::HashMap<String, ObserverList> m_topics;
};

} // namespace Tessaron
