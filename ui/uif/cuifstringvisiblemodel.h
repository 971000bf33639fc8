#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// 1 while the source's text is not empty; a source without a text
// provider, or whose provider gives none, counts as empty. Enabled as the
// source.
class CUIFStringVisibleModel : public CUIFDerivedValueModel {
public:
    // source: required.
    explicit CUIFStringVisibleModel(CUIFPresentationModel* source);

    float getValue() override;
    bool isEnabled() override;

private:
    CUIFModelSource<CUIFPresentationModel> mSource;
};

// The source's text, "" when it gives none.
const char* textOf(CUIFModel* model);

} // namespace UIF
