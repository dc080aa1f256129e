#pragma once
// StyleList: the ordered children of a style sheet or a rule group. The list holds one reference
// to each child; a child's parent link is set by whoever makes it.

#include "document/style/StyleBase.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class StyleList : public StyleBase {
public:
    // Children that outlive the list have their parent links cleared.
    ~StyleList() override;

    unsigned length() const { return static_cast<unsigned>(m_children.size()); }
    StyleBase* item(unsigned index) const {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }

    void append(PassRefPtr<StyleBase>);
    // Before the child at `position`, or at the end when the position is at or past it.
    void insert(unsigned position, PassRefPtr<StyleBase>);
    // Nothing for an index at or past the end.
    void remove(unsigned index);

protected:
    explicit StyleList(StyleBase* parent) : StyleBase(parent) {}

private:
    Zarn::Vector<RefPtr<StyleBase>> m_children;
};

} // namespace Tessaron
