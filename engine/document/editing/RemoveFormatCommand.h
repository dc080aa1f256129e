#pragma once
// Replaces the selection by its plain text, typed in the inheritable style of the editable root.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class RemoveFormatCommand final : public CompositeEditCommand {
public:
    static PassRefPtr<RemoveFormatCommand> create(Document* document) {
        return adoptRef(new RemoveFormatCommand(document));
    }
    ~RemoveFormatCommand() override;

    EditAction editingAction() const override;

private:
    explicit RemoveFormatCommand(Document*);
    void doApply() override;
};

} // namespace Tessaron
