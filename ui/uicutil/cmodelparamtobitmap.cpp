/*
 * Derives a text, a picture and a help id from one parameter and caches them until the parameter
 * changes. The text comes first: the picture name and the help id are both a prefix plus that
 * text, so without a value there is neither. A change notice empties the cache before the
 * listeners ask again.
 */
#include "ui/uicutil/cmodelparamtobitmap.h"

#include "parameters/pari/cvariant.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UICUtil {

using CModel = CUIBitmapStreamFactory::CModelParamToBitmap;

CModel::CModelParamToBitmap(std::int32_t id, const char* bitmapPrefix, const char* helpPrefix, bool threadFlag)
    : mId(id)
    , mBitmapPrefix(bitmapPrefix != nullptr ? bitmapPrefix : "")
    , mHelpPrefix(helpPrefix != nullptr ? helpPrefix : mBitmapPrefix)
    , mThreadFlag(threadFlag)
{
    listenToParameter(mId, true);
}

CModel::~CModelParamToBitmap()
{
    listenToParameter(mId, false);
    dropCache();
}

void CModel::dropCache()
{
    UIF::dropReference(mText);
    UIF::dropReference(mBitmap);
    mHelpId.clear();
}

UIF::IUIFTextProvider* CModel::getTextProvider()
{
    if (mText == nullptr) {
        const PARI::CParameterPtr parameter = PARI::getParameter(mId);
        if (const PARI::CVariant* value = currentValue(parameter)) {
            UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(valueText(*value).c_str(), true));
        }
    }
    return mText;
}

UIF::IUIFBitmapProvider* CModel::getBitmapProvider()
{
    if (mBitmap != nullptr)
        return mBitmap;
    UIF::IUIFTextProvider* text = getTextProvider();
    if (text == nullptr || text->getText() == nullptr)
        return nullptr;
    // With the prefix "state_" and the text "on" the picture "state_on" is looked up. A miss
    // leaves mBitmap null, so the next call looks again.
    UIF::assignReference(mBitmap, findPicture(mBitmapPrefix + text->getText()));
    return mBitmap;
}

const char* CModel::getHelpId()
{
    if (mHelpId.empty()) {
        UIF::IUIFTextProvider* text = getTextProvider();
        if (text != nullptr && text->getText() != nullptr)
            mHelpId = mHelpPrefix + text->getText();
    }
    // The pointer refers to mHelpId and is good until the next parameter change clears it.
    return mHelpId.empty() ? nullptr : mHelpId.c_str();
}

bool CModel::isActive() { return getBitmapProvider() == nullptr; }

bool CModel::isSelected()
{
    const PARI::CParameterPtr parameter = PARI::getParameter(mId);
    const PARI::CVariant* value = currentValue(parameter);
    const PARI::CVariant* byDefault = parameter.isNull() ? nullptr : parameter->getValue(PARI::LAYER_DEFAULT, false);
    // Values that are not strings, such as numbers, do not count as selected even when they differ
    // from the default.
    if (value == nullptr || byDefault == nullptr || !value->isString() || !byDefault->isString())
        return false;
    return value->getString() != byDefault->getString();
}

bool CModel::isVisible() { return getTextProvider() != nullptr; }

void CModel::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // Dropped before the notice, or a listener that queries at once would still get the old text
    // and picture.
    dropCache();
    notifyListeners();
}

void CModel::modelChanged() { notifyListeners(); }

} // namespace UICUtil
