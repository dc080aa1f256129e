#pragma once
// Stand-in: no real piece; a test record of what the DOM stand-ins tell scripts and the world.
// The per-document record of what the DOM tells the world: attribute-change notifications, id
// updates, mutation events and tree changes. Recording is off until asked for; a hook, when set,
// runs on every entry at the moment it happens, with the live nodes, so a test can change the
// tree from inside a notification exactly as a script listener would.

#include "core/platform/text/String.h"
#include "platform/text/AtomicString.h"
#include "zarn/Vector.h"

#include <functional>

namespace Tessaron {

class Attribute;
class Element;
class Node;

struct DOMRecord {
    enum Kind {
        AttributeChanged,     // element, attribute, flag: reported by a copy of attributes
        IdUpdated,            // element, oldValue, newValue
        AttrAdditionEvent,    // element, attribute
        AttrRemovalEvent,     // element, attribute
        SubtreeModifiedEvent, // node
        ChildrenChanged,      // container node
        StyleRecalcRequested, // node, flag: the request asked for a full recalculation
    };

    DOMRecord(Kind recordKind, const Node* recordNode, const String& attributeName = String(),
              const AtomicString& newValue = AtomicString(),
              const AtomicString& previousValue = AtomicString(), bool recordFlag = false)
        : kind(recordKind), node(recordNode), name(attributeName), value(newValue),
          oldValue(previousValue), flag(recordFlag) {}

    Kind kind;
    // Identity only: the record never keeps a node alive and may outlive it.
    const Node* node;
    // The attribute's name as "prefix:local" and its value at the time of the entry.
    String name;
    AtomicString value;
    AtomicString oldValue;
    bool flag;
};

class DOMRecorder {
public:
    using Hook = std::function<void(const DOMRecord&, Node* node, Attribute* attribute)>;

    void setRecording(bool recording) { m_recording = recording; }
    bool isRecording() const { return m_recording; }
    // Runs on every entry, recorded or not, until cleared with an empty hook.
    void setHook(Hook hook) { m_hook = std::move(hook); }

    const Zarn::Vector<DOMRecord>& records() const { return m_records; }
    size_t count(DOMRecord::Kind) const;
    void clear() { m_records.clear(); }

    // Called by the DOM.
    void add(const DOMRecord&, Node*, Attribute*);
    bool isActive() const { return m_recording || m_hook; }

private:
    bool m_recording = false;
    Hook m_hook;
    Zarn::Vector<DOMRecord> m_records;
};

} // namespace Tessaron
