#pragma once
// Stand-in: the option element's selected state, text, value, label and index.
// The option element shell: its value, label and selected state live in an OptionElementData,
// fed by its value, label and selected attributes; text and value come from the shared option
// functions.

#include "core/document/dom/Element.h"
#include "document/dom/OptionElement.h"

namespace Tessaron {

class HTMLOptionElement final : public HTMLElement, public OptionElement {
public:
    static PassRefPtr<HTMLOptionElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLOptionElement(tagName, document));
    }

    bool selected() const override { return m_data.selected(); }
    void setSelectedState(bool selected) override;
    String text() const override;
    String textIndentedToRespectGroupLabel() const override;
    String value() const override;

    // The position among the options of the enclosing select element.
    int index() const;

    void parseMappedAttribute(Attribute*) override;

private:
    HTMLOptionElement(const QualifiedName& tagName, Document* document)
        : HTMLElement(tagName, document) {}

    OptionElementData m_data;
};

} // namespace Tessaron
