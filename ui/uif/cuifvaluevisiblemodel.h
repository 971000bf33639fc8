#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// 1 while its source is visible; enabled as the source.
class CUIFValueVisibleModel : public CUIFDerivedValueModel {
public:
    // source: required.
    explicit CUIFValueVisibleModel(CUIFPresentationModel* source);

    float getValue() override;
    bool isEnabled() override;

private:
    CUIFModelSource<CUIFPresentationModel> mSource;
};

} // namespace UIF
