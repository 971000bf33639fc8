#include "ui/uicutil/cmodelparamtobitmap.h"

#include "parameters/pari/cvariant.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UICUtil {

namespace {
    const PARI::CVariant* currentValue(const PARI::CParameterPtr& parameter)
    {
        if (parameter.isNull())
            return nullptr;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && !value->isEmpty() ? value : nullptr;
    }
} // namespace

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
        if (const PARI::CVariant* value = currentValue(PARI::getParameter(mId))) {
            std::string text;
            if (value->isString())
                text = value->getString();
            else
                value->toText(text);
            UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(text.c_str(), true));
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
    const std::string name = mBitmapPrefix + text->getText();
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    if (factory == nullptr || !factory->hasBitmap(name.c_str()))
        return nullptr;
    UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getByName(name.c_str());
    if (provider != nullptr)
        provider->setTransparentColor(0xFF, 0xFF, 0xFF);
    UIF::assignReference(mBitmap, provider);
    return mBitmap;
}

const char* CModel::getHelpId()
{
    if (mHelpId.empty()) {
        UIF::IUIFTextProvider* text = getTextProvider();
        if (text != nullptr && text->getText() != nullptr)
            mHelpId = mHelpPrefix + text->getText();
    }
    return mHelpId.empty() ? nullptr : mHelpId.c_str();
}

bool CModel::isActive() { return getBitmapProvider() == nullptr; }

bool CModel::isSelected()
{
    const PARI::CParameterPtr parameter = PARI::getParameter(mId);
    const PARI::CVariant* value = currentValue(parameter);
    const PARI::CVariant* byDefault = parameter.isNull() ? nullptr : parameter->getValue(PARI::LAYER_DEFAULT, false);
    if (value == nullptr || byDefault == nullptr || !value->isString() || !byDefault->isString())
        return false;
    return value->getString() != byDefault->getString();
}

bool CModel::isVisible() { return getTextProvider() != nullptr; }

void CModel::onMessage(const PARI::CMsgPARParameterChanged&)
{
    dropCache();
    notifyListeners();
}

void CModel::modelChanged() { notifyListeners(); }

} // namespace UICUtil
