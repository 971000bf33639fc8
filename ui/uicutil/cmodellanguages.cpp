/*
 * Turns the files whose names hold the archive mark into a numbered list of UI languages. The list
 * is filled on first use by build, and a language's position in mLanguages is the value that
 * selects it. The display name links the parts: it is derived from the archive name, compared with
 * the current-language parameter and handed to the factory when a value is set. Texts and images
 * are made per item when first asked for and released with the item.
 */
#include "ui/uicutil/cmodellanguages.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/ifilecontainer.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace UICUtil {

using CModel = CUIBitmapStreamFactory::CModelLanguages;
using CLanguage = CModel::CLanguagePresentationModel;

CLanguage::CLanguagePresentationModel(std::string displayName, std::string archive)
    : mDisplayName(std::move(displayName))
    , mArchive(std::move(archive))
{
}

CLanguage::~CLanguagePresentationModel()
{
    UIF::dropReference(mText);
    UIF::dropReference(mNormal);
    UIF::dropReference(mPressed);
}

UIF::IUIFTextProvider* CLanguage::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(mDisplayName.c_str(), true));
    return mText;
}

UIF::CUIFStreamedBitmapProvider* CLanguage::loadImage(const char* member)
{
    return openPngEntry(mArchive + "|" + member);
}

UIF::IUIFBitmapProvider* CLanguage::getBitmapProvider()
{
    // A reference to the member, so that the load below fills the cache itself. A failed load
    // leaves it null and is tried again on the next call.
    UIF::CUIFStreamedBitmapProvider*& image = isSelected() ? mPressed : mNormal;
    if (image == nullptr)
        image = loadImage(isSelected() ? "languagepressed.png" : "languagenormal.png");
    return image;
}

CModel::CModelLanguages(CUIBitmapStreamFactory* factory)
    : mFactory(factory)
{
}

CModel::~CModelLanguages()
{
    // Gives back the reference build took on each item.
    for (CLanguagePresentationModel* language : mLanguages)
        language->release();
}

std::string CModel::displayNameOf(const std::string& archive)
{
    // The mark is 12 characters long and the last four are dropped as the extension:
    // "ui_language_german.zip" gives "german.zip", then "german", then "German".
    std::string name = archive.size() > 12 ? archive.substr(12) : std::string();
    if (name.size() >= 4)
        name.resize(name.size() - 4);
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void CModel::build()
{
    // An empty list counts as not built, so the folder is searched again on the next call until a
    // language turns up.
    if (!mLanguages.empty())
        return;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    FSAI::CFileEnumeratorPtr entries = files != nullptr ? files->createEnumerator("") : FSAI::CFileEnumeratorPtr();
    if (entries.get() == nullptr)
        return;
    while (entries->hasMore()) {
        const std::string name = entries->getNext().name;
        if (name.find(kArchiveMark) == std::string::npos)
            continue;
        auto* language = new CLanguagePresentationModel(displayNameOf(name), name);
        language->addRef();
        mLanguages.push_back(language);
    }
}

float CModel::getMax()
{
    build();
    return static_cast<float>(mLanguages.size()) - 1.0F;
}

UIF::CUIFPresentationModel* CModel::getItemModel(float value)
{
    build();
    // Tested before the cast, since converting NaN or -1 to an unsigned index is undefined. A
    // value of 1.9 gives item 1.
    if (std::isnan(value) || value < 0.0F)
        return nullptr;
    const auto index = static_cast<std::size_t>(value);
    return index < mLanguages.size() ? mLanguages[index] : nullptr;
}

float CModel::getValue()
{
    build();
    // A found index is kept. While it is -1 the parameter is compared again on each call, by exact
    // text including case.
    if (mIndex == -1) {
        const PARI::CParameterPtr current = PARI::getParameter(PARI::ZEL_CURRENT_LANGUAGE);
        const PARI::CVariant* value = current.isNull() ? nullptr : current->getValue(PARI::LAYER_TEMP, true);
        if (value != nullptr && value->isString()) {
            for (std::size_t i = 0; i < mLanguages.size(); ++i) {
                if (mLanguages[i]->getDisplayName() == value->getString()) {
                    mIndex = static_cast<std::int32_t>(i);
                    break;
                }
            }
        }
    }
    return static_cast<float>(mIndex);
}

void CModel::setValue(float value)
{
    mIndex = truncatedIndex(value);
    notifyListeners();
    // Guards the vector access: an empty list has a maximum of -1, so no value passes, and NaN
    // fails both comparisons.
    if (value >= getMin() && value <= getMax() && mFactory != nullptr)
        mFactory->setLanguage(mLanguages[static_cast<std::size_t>(mIndex)]->getDisplayName().c_str());
}

} // namespace UICUtil
