#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// 1 while a presentation model is selected, or, with the flag, active; its
// texts, picture and flags are the source's. Without a source everything
// is 0, false or none.
class CUIFSelectedValueModel : public CUIFDerivedValueModel {
public:
    CUIFSelectedValueModel(CUIFPresentationModel* source, bool activeCounts);

    float getValue() override;
    IUIFTextProvider* getTextProvider() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;

    CUIFPresentationModel* getSource() const { return mSource.get(); }

private:
    CUIFModelSource<CUIFPresentationModel> mSource;
    bool mActiveCounts;
};

} // namespace UIF
