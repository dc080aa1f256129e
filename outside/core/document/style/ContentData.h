#pragma once
// Stand-in: the generated content chain and counter content, as the style and renderers read them.
// ContentData: one item of a pseudo-element's generated content (an image, a text or a
// counter), owning the items after it. clear() and the destructor walk the chain in a loop.

#include "core/platform/text/String.h"
#include "document/style/StyleImage.h"
#include "platform/text/AtomicString.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

enum ContentType { ContentNone = 0, ContentImage = 1, ContentText = 2, ContentCounter = 3 };

// A counter shown as content: the counter's name, its list style and the separator between the
// values of nested counters.
class CounterContent : public Zarn::FastAllocBase {
public:
    CounterContent(const AtomicString& identifier, int listStyle, const AtomicString& separator)
        : m_identifier(identifier), m_listStyle(listStyle), m_separator(separator) {}

    const AtomicString& identifier() const { return m_identifier; }
    int listStyle() const { return m_listStyle; }
    const AtomicString& separator() const { return m_separator; }

    bool operator==(const CounterContent& o) const {
        return m_identifier.impl() == o.m_identifier.impl() && m_listStyle == o.m_listStyle &&
               m_separator.impl() == o.m_separator.impl();
    }

private:
    AtomicString m_identifier;
    int m_listStyle;
    AtomicString m_separator;
};

class ContentData : public Zarn::FastAllocBase {
public:
    ContentData() = default;
    ContentData(const ContentData&) = delete;
    ContentData& operator=(const ContentData&) = delete;
    ~ContentData() { clear(); }

    ContentType type() const { return m_type; }
    bool isImage() const { return m_type == ContentImage; }
    bool isText() const { return m_type == ContentText; }
    bool isCounter() const { return m_type == ContentCounter; }

    StyleImage* image() const { return m_image.get(); }
    const String& text() const { return m_text; }
    const CounterContent* counter() const { return m_counter.get(); }

    // Each replaces what the item held.
    void setImage(PassRefPtr<StyleImage>);
    void setText(const String&);
    // Takes ownership.
    void setCounter(CounterContent*);

    const ContentData* next() const { return m_next; }
    ContentData* next() { return m_next; }
    // Takes ownership; a different chain behind this item is deleted.
    void setNext(ContentData*);

    // Same kind and the same image, text or counter; the chains behind are not compared.
    bool dataEquivalent(const ContentData&) const;

    // Releases what the item holds and deletes the items after it.
    void clear();

private:
    void clearData();

    ContentType m_type = ContentNone;
    RefPtr<StyleImage> m_image;
    String m_text;
    OwnPtr<CounterContent> m_counter;
    ContentData* m_next = nullptr;
};

} // namespace Tessaron
