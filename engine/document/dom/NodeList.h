#pragma once
// An ordered list of nodes as scripts see it.

#include "platform/text/AtomicString.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class Node;

class NodeList : public Zarn::RefCounted<NodeList> {
public:
    virtual ~NodeList() = default;

    virtual unsigned length() const = 0;
    // Null at or past the end.
    virtual Node* item(unsigned index) const = 0;
    // The member whose id is `elementId`, or null.
    virtual Node* itemWithName(const AtomicString& elementId) const = 0;
};

} // namespace Tessaron
