/*
 * Opens a skin's preview picture from its archive, with a second, fixed entry name to fall back
 * on.
 */
#include "ui/uicutil/cuithemepresentationmodel.h"

#include "ui/uicutil/uicutilvalues.h"

#include <utility>

namespace UICUtil {

CUIThemePresentationModel::CUIThemePresentationModel(
    std::string previewEntry, std::string skinFile, std::int32_t number)
    : CUISkinItemModel(number)
    , mPreviewEntry(std::move(previewEntry))
    , mSkinFile(std::move(skinFile))
{
}

UIF::CUIFStreamedBitmapProvider* CUIThemePresentationModel::loadPreview()
{
    if (UIF::CUIFStreamedBitmapProvider* preview = openPngEntry(mSkinFile + "|" + mPreviewEntry))
        return preview;
    // Reached only when the first entry gave null. This result is passed on unchecked, so callers
    // must expect null as well.
    return openPngEntry(mSkinFile + "|" + kFallbackPreview);
}

} // namespace UICUtil
