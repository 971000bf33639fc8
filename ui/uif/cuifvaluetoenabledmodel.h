#pragma once

#include <cstdint>

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// Enabled while a value model's value equals a constant (mode 0) or
// differs from it (mode 1); visible as the value model. Another mode is a
// fault of the layout: reported, and disabled.
class CUIFValueToEnabledModel : public CUIFDerivedPresentationModel {
public:
    enum EMode : std::int32_t { eEqual = 0, eDiffers = 1 };

    CUIFValueToEnabledModel(CUIFValueModel* source, std::int32_t mode, float constant);

    bool isEnabled() override;
    bool isVisible() override;

private:
    CUIFModelSource<CUIFValueModel> mSource;
    std::int32_t mMode;
    float mConstant;
};

} // namespace UIF
