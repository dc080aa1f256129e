#pragma once
// Sets an attribute of an element; undo gives back the old value (removing an attribute that
// was absent).

#include "core/document/editing/EditCommand.h"
#include "core/platform/QualifiedName.h"

namespace Tessaron {

class Element;

class SetNodeAttributeCommand final : public SimpleEditCommand {
public:
    static PassRefPtr<SetNodeAttributeCommand>
    create(PassRefPtr<Element> element, const QualifiedName& attribute, const AtomicString& value) {
        return adoptRef(new SetNodeAttributeCommand(element, attribute, value));
    }
    ~SetNodeAttributeCommand() override;

private:
    SetNodeAttributeCommand(PassRefPtr<Element>, const QualifiedName& attribute,
                            const AtomicString& value);
    void doApply() override;
    void doUnapply() override;

    RefPtr<Element> m_element;
    QualifiedName m_attribute;
    AtomicString m_value;
    AtomicString m_oldValue;
};

} // namespace Tessaron
