#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// Enabled, selected and visible while either of two presentation models is.
class CUIFMultipleSelectedPresentationModel : public CUIFDerivedPresentationModel {
public:
    CUIFMultipleSelectedPresentationModel(CUIFPresentationModel* first, CUIFPresentationModel* second);

    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;

private:
    CUIFModelSource<CUIFPresentationModel> mFirst;
    CUIFModelSource<CUIFPresentationModel> mSecond;
};

} // namespace UIF
