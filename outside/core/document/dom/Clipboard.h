#pragma once
// Stand-in: the clipboard's data by type in memory and the last drag image; no files, no platform.
// Clipboard: the data a copy, paste or drag carries, by type, and the drag image.

#include "core/graphics/geometry/IntPoint.h"
#include "core/platform/text/StringHash.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/HashSet.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class CachedImage;
class Node;

class Clipboard : public RefCounted<Clipboard>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Clipboard> create(bool forDragging) {
        return adoptRef(new Clipboard(forDragging));
    }
    virtual ~Clipboard() = default;

    virtual void clearData(const String& type) { m_data.remove(type); }
    virtual void clearAllData() { m_data.clear(); }
    // success is false when no data of the type is held.
    virtual String getData(const String& type, bool& success) const;
    // Refuses an empty type.
    [[nodiscard]] virtual bool setData(const String& type, const String& data);
    virtual Zarn::HashSet<String> types() const;
    // Files dropped with a drag; none here.
    virtual unsigned fileCount() const { return 0; }
    virtual void setDragImage(CachedImage*, const IntPoint&);
    virtual void setDragImage(Node*, const IntPoint&);

    bool isForDragging() const { return m_forDragging; }

    // The last drag image set: from an image or from a node, and where.
    enum DragImageKind { NoDragImage, ImageDragImage, NodeDragImage };
    DragImageKind dragImageKind() const { return m_dragImageKind; }
    CachedImage* dragImage() const { return m_dragImage; }
    Node* dragImageNode() const { return m_dragImageNode; }
    const IntPoint& dragLocation() const { return m_dragLocation; }

private:
    explicit Clipboard(bool forDragging) : m_forDragging(forDragging) {}

    bool m_forDragging;
    Zarn::HashMap<String, String> m_data;
    DragImageKind m_dragImageKind = NoDragImage;
    CachedImage* m_dragImage = nullptr;
    Node* m_dragImageNode = nullptr;
    IntPoint m_dragLocation;
};

} // namespace Tessaron
