#pragma once
// The notation node of a document type: a name with a public and a system id. It takes no
// children and is never cloned.

#include "core/document/dom/ContainerNode.h"

namespace Tessaron {

class Notation final : public ContainerNode {
public:
    static PassRefPtr<Notation> create(Document* document, const String& name,
                                       const String& publicId, const String& systemId) {
        return adoptRef(new Notation(document, name, publicId, systemId));
    }
    // All three null.
    static PassRefPtr<Notation> create(Document* document) {
        return adoptRef(new Notation(document));
    }
    ~Notation() override;

    const String& publicId() const { return m_publicId; }
    const String& systemId() const { return m_systemId; }

    String nodeName() const override;
    NodeType nodeType() const override;
    PassRefPtr<Node> cloneNode(bool deep) override;
    bool childTypeAllowed(NodeType) override;

private:
    Notation(Document*, const String& name, const String& publicId, const String& systemId);
    explicit Notation(Document*);

    // Released in the reverse order: system id, public id, name.
    String m_name;
    String m_publicId;
    String m_systemId;
};

} // namespace Tessaron
