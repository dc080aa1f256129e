#pragma once
// The variables rule: a declaration of style variables for a media list, written with the
// variables keyword or in the define form.

#include "core/document/css/CSSMutableStyleDeclaration.h"
#include "core/document/css/MediaList.h"
#include "document/style/CSSRule.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CSSVariablesRule final : public CSSRule {
public:
    static PassRefPtr<CSSVariablesRule> create(CSSStyleSheet* parent, MediaList* mediaList,
                                               bool variablesKeyword) {
        return adoptRef(new CSSVariablesRule(parent, mediaList, variablesKeyword));
    }

    MediaList* media() const { return m_mediaList.get(); }
    CSSMutableStyleDeclaration* variables() const { return m_variables.get(); }
    void setDeclaration(PassRefPtr<CSSMutableStyleDeclaration> declaration) {
        m_variables = declaration;
    }

    bool isVariablesRule() const override { return true; }
    // "@-velmora-variables <media> <declaration>;", or in the define form
    // "@-velmora-define for <media> <declaration>;"; missing parts are left out.
    String cssText() const override;
    unsigned short type() const override { return VARIABLES_RULE; }

private:
    CSSVariablesRule(CSSStyleSheet* parent, MediaList*, bool variablesKeyword);

    // Released in the reverse order: the declaration before the media list.
    RefPtr<MediaList> m_mediaList;
    RefPtr<CSSMutableStyleDeclaration> m_variables;
    bool m_variablesKeyword;
};

} // namespace Tessaron
