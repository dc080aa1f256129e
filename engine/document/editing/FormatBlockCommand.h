#pragma once
// Puts the paragraphs of the selection into blocks of the tag the caller names, one paragraph at
// a time. Callers check the tag with validBlockTag first; the command takes any name that parses
// as a qualified name.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class FormatBlockCommand : public CompositeEditCommand {
public:
    static PassRefPtr<FormatBlockCommand> create(Document* document, const AtomicString& tagName) {
        return adoptRef(new FormatBlockCommand(document, tagName));
    }
    ~FormatBlockCommand() override;

    EditAction editingAction() const override;

protected:
    FormatBlockCommand(Document*, const AtomicString& tagName);

    void doApply() override;

private:
    // Formats each paragraph of a range that spans several; false when the range lies in one
    // paragraph (the caller formats that one).
    bool modifyRange();
    // Takes the new block out of the inline elements its place lies in, splitting them around it.
    void leaveInlineElements(Element* block);

    AtomicString m_tagName;
};

} // namespace Tessaron
