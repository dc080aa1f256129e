/*
 * Fills, clears and compares one generated-content item: each setter first drops the old payload,
 * so at most one of image, text and counter is held, while the chain behind the item changes only
 * through setNext() and clear().
 */
#include "core/document/style/ContentData.h"

#include "core/platform/NextLinkedChain.h"

namespace Tessaron {

void ContentData::clearData() {
    m_image.clear();
    m_text = String();
    m_counter.clear();
    m_type = ContentNone;
}

void ContentData::setImage(PassRefPtr<StyleImage> image) {
    clearData();
    m_image = image;
    m_type = ContentImage;
}

void ContentData::setText(const String& text) {
    clearData();
    m_text = text;
    m_type = ContentText;
}

void ContentData::setCounter(CounterContent* counter) {
    clearData();
    m_counter.set(counter);
    m_type = ContentCounter;
}

void ContentData::setNext(ContentData* next) {
    replaceNextLinkedChain(m_next, next, &ContentData::m_next);
}

void ContentData::clear() {
    clearData();
    setNext(nullptr);
}

bool ContentData::dataEquivalent(const ContentData& o) const {
    // Types are matched first, so the switch reads the same payload from both items; the counter
    // case dereferences both pointers unchecked.
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case ContentNone:
        return true;
    case ContentImage:
        return styleImagesEqual(m_image.get(), o.m_image.get());
    case ContentText:
        return m_text == o.m_text;
    case ContentCounter:
        return *m_counter == *o.m_counter;
    }
    return false;
}

} // namespace Tessaron
