#pragma once
// Stand-in: text, CDATA and comment nodes with the data operations, splitting and text markers.
// Nodes that hold text: text, CDATA sections and comments. Offsets and counts are in UTF-16
// units; an offset past the length fails with INDEX_SIZE_ERR and changes nothing, a count that
// runs past the end stops at the end.

#include "core/document/dom/DocumentMarker.h"
#include "core/document/dom/Node.h"

namespace Tessaron {

class CharacterData : public Node {
public:
    const String& data() const { return m_data; }
    void setData(const String&, ExceptionCode&);
    unsigned length() const { return m_data.length(); }

    String substringData(unsigned offset, unsigned count, ExceptionCode&) const;
    void appendData(const String&, ExceptionCode&);
    void insertData(unsigned offset, const String&, ExceptionCode&);
    void deleteData(unsigned offset, unsigned count, ExceptionCode&);
    void replaceData(unsigned offset, unsigned count, const String&, ExceptionCode&);

    String nodeValue() const override { return m_data; }
    void setNodeValue(const String&, ExceptionCode&) override;
    bool isCharacterDataNode() const override { return true; }
    bool childTypeAllowed(NodeType) override { return false; }
    bool offsetInCharacters() const override { return true; }
    int maxCharacterOffset() const override { return static_cast<int>(length()); }

protected:
    CharacterData(Document*, const String& text, ConstructionType = CreateOther);

    // Records the change and bumps the document's tree version.
    void dataChanged();

private:
    String m_data;
};

class Text : public CharacterData {
public:
    static PassRefPtr<Text> create(Document* document, const String& data) {
        return adoptRef(new Text(document, data));
    }

    // Cuts the text at `offset`: this node keeps the head, a new node of the same kind holds the
    // tail and follows this one in its parent. INDEX_SIZE_ERR past the length.
    PassRefPtr<Text> splitText(unsigned offset, ExceptionCode&);

    String nodeName() const override;
    NodeType nodeType() const override { return TEXT_NODE; }
    PassRefPtr<Node> cloneNode(bool deep) override;

    // Document markers over runs of this node's text, in the order they were added. Editing
    // copies them along with the text they cover; other changes of the text leave them as
    // they are.
    const Zarn::Vector<DocumentMarker>& markers() const { return m_markers; }
    void addMarker(const DocumentMarker& marker) { m_markers.append(marker); }

protected:
    Text(Document*, const String&);

    virtual PassRefPtr<Text> createNew(const String& data);

private:
    Zarn::Vector<DocumentMarker> m_markers;
};

class CDATASection final : public Text {
public:
    static PassRefPtr<CDATASection> create(Document* document, const String& data) {
        return adoptRef(new CDATASection(document, data));
    }

    String nodeName() const override;
    NodeType nodeType() const override { return CDATA_SECTION_NODE; }
    PassRefPtr<Node> cloneNode(bool deep) override;

private:
    CDATASection(Document* document, const String& data) : Text(document, data) {}
    PassRefPtr<Text> createNew(const String& data) override;
};

class Comment final : public CharacterData {
public:
    static PassRefPtr<Comment> create(Document* document, const String& data) {
        return adoptRef(new Comment(document, data));
    }

    String nodeName() const override;
    NodeType nodeType() const override { return COMMENT_NODE; }
    PassRefPtr<Node> cloneNode(bool deep) override;
    bool isCommentNode() const override { return true; }

private:
    Comment(Document* document, const String& data) : CharacterData(document, data) {}
};

} // namespace Tessaron
