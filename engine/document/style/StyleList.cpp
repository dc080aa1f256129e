/*
 * Adds children and notifies them once they are in the list; on removal or destruction it clears
 * the parent links that name this list, then gives up the references.
 */
#include "document/style/StyleList.h"

namespace Tessaron {

namespace {

// A child that someone else still holds must not keep pointing at a list that lets it go.
void detach(RefPtr<StyleBase>& child, const StyleList* list) {
    // A link to some other parent is left as it is. The link is cleared first because dropping the
    // reference may delete the child.
    if (child && child->parent() == list)
        child->setParent(nullptr);
    child = nullptr;
}

} // namespace

StyleList::~StyleList() {
    for (RefPtr<StyleBase>& child : m_children)
        detach(child, this);
}

void StyleList::append(PassRefPtr<StyleBase> passedChild) {
    RefPtr<StyleBase> child = passedChild;
    // The child must not be null. This pointer stays usable after the move below, and the list's
    // reference keeps the child alive.
    StyleBase* inserted = child.get();
    m_children.append(std::move(child));
    inserted->insertedIntoParent();
}

void StyleList::insert(unsigned position, PassRefPtr<StyleBase> passedChild) {
    RefPtr<StyleBase> child = passedChild;
    StyleBase* inserted = child.get();
    if (position >= m_children.size())
        m_children.append(std::move(child));
    else
        m_children.insert(position, std::move(child));
    inserted->insertedIntoParent();
}

void StyleList::remove(unsigned index) {
    if (index >= m_children.size())
        return;
    // Detaching works on the slot, so it has to come before the slot is removed.
    detach(m_children[index], this);
    m_children.remove(index);
}

} // namespace Tessaron
