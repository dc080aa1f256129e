#pragma once
// Makes a link of the selection, or inserts at the caret a new link whose text is its URL.

#include "core/document/editing/CompositeEditCommand.h"

namespace Tessaron {

class CreateLinkCommand final : public CompositeEditCommand {
public:
    static PassRefPtr<CreateLinkCommand> create(Document* document, const String& url) {
        return adoptRef(new CreateLinkCommand(document, url));
    }
    ~CreateLinkCommand() override;

    EditAction editingAction() const override;

private:
    CreateLinkCommand(Document*, const String& url);
    void doApply() override;

    String m_url;
};

} // namespace Tessaron
