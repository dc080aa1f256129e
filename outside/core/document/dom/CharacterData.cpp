/*
 * Edits the text of character nodes and reports each edit. setData, appendData and replaceData
 * tell the document which range was replaced and then call dataChanged, which bumps the tree
 * version, informs the parent and dispatches the subtree event. insertData and deleteData are
 * replaceData with a zero count or an empty text. splitText builds on deleteData and the parent's
 * insertBefore.
 */
#include "core/document/dom/CharacterData.h"

#include "core/document/dom/ContainerNode.h"
#include "core/document/dom/Document.h"

namespace Tessaron {

CharacterData::CharacterData(Document* document, const String& text, ConstructionType type)
    : Node(document, type), m_data(text.isNull() ? String("") : text) {}

void CharacterData::dataChanged() {
    document()->incDOMTreeVersion();
    // The delta is 0 because the parent's list of children is the same; only a child's text
    // changed.
    if (ContainerNode* parent = parentNode())
        parent->childrenChanged(false, nullptr, nullptr, 0);
    dispatchSubtreeModifiedEvent();
}

void CharacterData::setData(const String& data, ExceptionCode& ec) {
    ec = 0;
    unsigned oldLength = length();
    m_data = data.isNull() ? String("") : data;
    document()->textReplaced(this, 0, oldLength, length());
    dataChanged();
}

void CharacterData::setNodeValue(const String& value, ExceptionCode& ec) {
    setData(value, ec);
}

String CharacterData::substringData(unsigned offset, unsigned count, ExceptionCode& ec) const {
    ec = 0;
    if (offset > length()) {
        ec = INDEX_SIZE_ERR;
        return String();
    }
    return m_data.substring(offset, count);
}

void CharacterData::appendData(const String& data, ExceptionCode& ec) {
    ec = 0;
    String text = m_data;
    text.append(data);
    // length() is still the old length here, as m_data is replaced afterwards: adding "de" to
    // "abc" reports offset 3, 0 units removed, 2 added.
    document()->textReplaced(this, length(), 0, data.length());
    m_data = text;
    dataChanged();
}

void CharacterData::insertData(unsigned offset, const String& data, ExceptionCode& ec) {
    replaceData(offset, 0, data, ec);
}

void CharacterData::deleteData(unsigned offset, unsigned count, ExceptionCode& ec) {
    replaceData(offset, count, String(""), ec);
}

void CharacterData::replaceData(unsigned offset, unsigned count, const String& data,
                                ExceptionCode& ec) {
    ec = 0;
    if (offset > length()) {
        ec = INDEX_SIZE_ERR;
        return;
    }
    // Compares with what is left instead of adding first, because offset + count could wrap. With
    // length 5, offset 3 and count 10, end is 5 and 2 units are reported as removed.
    unsigned end = count > length() - offset ? length() : offset + count;
    String text = m_data.substring(0, offset);
    text.append(data);
    text.append(m_data.substring(end));
    m_data = text;
    document()->textReplaced(this, offset, end - offset, data.length());
    dataChanged();
}

Text::Text(Document* document, const String& data) : CharacterData(document, data, CreateText) {}

String Text::nodeName() const {
    return "#text";
}

// The copy gets the text but none of the markers.
PassRefPtr<Node> Text::cloneNode(bool) {
    return createNew(data());
}

PassRefPtr<Text> Text::createNew(const String& data) {
    return create(document(), data);
}

PassRefPtr<Text> Text::splitText(unsigned offset, ExceptionCode& ec) {
    ec = 0;
    if (offset > length()) {
        ec = INDEX_SIZE_ERR;
        return nullptr;
    }
    RefPtr<Text> protect(this);
    // The tail is copied before deleteData cuts it off here. createNew is virtual, so a CDATA
    // section splits into two CDATA sections.
    RefPtr<Text> tail = createNew(data().substring(offset));
    deleteData(offset, length() - offset, ec);
    // Without a parent the tail is returned unattached. When this node is the last child,
    // nextSibling() is null and insertBefore appends.
    if (ContainerNode* parent = parentNode())
        parent->insertBefore(tail, nextSibling(), ec);
    return tail.release();
}

String CDATASection::nodeName() const {
    return "#cdata-section";
}

PassRefPtr<Node> CDATASection::cloneNode(bool) {
    return create(document(), data());
}

PassRefPtr<Text> CDATASection::createNew(const String& data) {
    return create(document(), data);
}

String Comment::nodeName() const {
    return "#comment";
}

PassRefPtr<Node> Comment::cloneNode(bool) {
    return create(document(), data());
}

} // namespace Tessaron
