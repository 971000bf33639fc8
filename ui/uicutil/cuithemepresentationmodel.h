#pragma once

#include "ui/uicutil/cuimodelskinchoices.h"

namespace UICUtil {

// A skin: its number, and its preview entry from its archive, else the
// archive's "skin_preview.png".
class CUIThemePresentationModel : public CUISkinItemModel {
public:
    static constexpr const char* kFallbackPreview = "skin_preview.png";

    CUIThemePresentationModel(std::string previewEntry, std::string skinFile, std::int32_t number);

    const std::string& getSkinFile() const { return mSkinFile; }
    const std::string& getPreviewEntry() const { return mPreviewEntry; }

protected:
    UIF::CUIFStreamedBitmapProvider* loadPreview() override;

private:
    std::string mPreviewEntry;
    std::string mSkinFile;
};

} // namespace UICUtil
