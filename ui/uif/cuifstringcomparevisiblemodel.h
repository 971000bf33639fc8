#pragma once

#include <string>

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// 1 while a text of its own occurs in the source's text (an empty one
// always occurs); a source without text counts as empty. Enabled as the
// source.
class CUIFStringCompareVisibleModel : public CUIFDerivedValueModel {
public:
    // source: required; text is copied.
    CUIFStringCompareVisibleModel(CUIFPresentationModel* source, const char* text);

    float getValue() override;
    bool isEnabled() override;

private:
    CUIFModelSource<CUIFPresentationModel> mSource;
    std::string mText;
};

} // namespace UIF
