#pragma once

#include "ui/uicutil/cuimodelskinchoices.h"

namespace UICUtil {

// A wallpaper texture of a skin: its number, and its small preview
// prefix + "%02d" + suffix + ".png" from the skin's archive.
class CUITexturePresentationModel : public CUISkinItemModel {
public:
    CUITexturePresentationModel(std::string prefix, std::string suffix, std::string archive, std::int32_t number);

    const std::string& getArchive() const { return mArchive; }
    // "archive|prefix%02dsuffix.png".
    std::string previewPath() const;

protected:
    UIF::CUIFStreamedBitmapProvider* loadPreview() override;

private:
    std::string mPrefix;
    std::string mSuffix;
    std::string mArchive;
};

} // namespace UICUtil
