/*
 * Builds the archive path of a numbered texture picture and opens that picture as the item's
 * preview.
 */
#include "ui/uicutil/cuitexturepresentationmodel.h"

#include "ui/uicutil/uicutilvalues.h"

#include <cstdio>
#include <utility>

namespace UICUtil {

CUITexturePresentationModel::CUITexturePresentationModel(
    std::string prefix, std::string suffix, std::string archive, std::int32_t number)
    : CUISkinItemModel(number)
    , mPrefix(std::move(prefix))
    , mSuffix(std::move(suffix))
    , mArchive(std::move(archive))
{
}

std::string CUITexturePresentationModel::previewPath() const
{
    char number[16];
    // Two digits are the minimum, not the limit: 7 gives "07" and 123 gives "123". Sixteen bytes
    // hold any 32-bit number with its sign.
    std::snprintf(number, sizeof number, "%02d", static_cast<int>(getNumber()));
    return mArchive + "|" + mPrefix + number + mSuffix + ".png";
}

UIF::CUIFStreamedBitmapProvider* CUITexturePresentationModel::loadPreview() { return openPngEntry(previewPath()); }

} // namespace UICUtil
