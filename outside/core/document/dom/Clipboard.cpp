/*
 * Keeps the carried data in a map by type and remembers one drag image, taken from an image or
 * from a node. Each setDragImage overload clears the other's pointer so that kind and pointers
 * agree. Both are plain pointers and keep nothing alive.
 */
#include "core/document/dom/Clipboard.h"

namespace Tessaron {

String Clipboard::getData(const String& type, bool& success) const {
    auto it = m_data.find(type);
    // Lets a caller tell an empty text that is held from a missing type.
    success = it != m_data.end();
    return success ? it->second : String();
}

bool Clipboard::setData(const String& type, const String& data) {
    if (type.isEmpty())
        return false;
    m_data.set(type, data);
    return true;
}

Zarn::HashSet<String> Clipboard::types() const {
    Zarn::HashSet<String> result;
    for (const auto& entry : m_data)
        result.add(entry.first);
    return result;
}

void Clipboard::setDragImage(CachedImage* image, const IntPoint& location) {
    m_dragImageKind = ImageDragImage;
    m_dragImage = image;
    m_dragImageNode = nullptr;
    m_dragLocation = location;
}

void Clipboard::setDragImage(Node* node, const IntPoint& location) {
    m_dragImageKind = NodeDragImage;
    m_dragImage = nullptr;
    m_dragImageNode = node;
    m_dragLocation = location;
}

} // namespace Tessaron
