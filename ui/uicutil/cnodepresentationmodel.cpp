#include "ui/uicutil/cnodepresentationmodel.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/uicutil/isdcatalogentries.h"
#include "ui/uif/cuifsimpletextprovider.h"

#include <cstdio>

namespace UICUtil {

CNodePresentationModel::CNodePresentationModel(
    ISDCatalogEntries* catalog, const PCC::CCatalogNodePtr& node, std::int32_t index)
    : mCatalog(catalog)
    , mNode(node)
    , mIndex(index)
{
}

CNodePresentationModel::~CNodePresentationModel() { UIF::dropReference(mTextProvider); }

const char* CNodePresentationModel::getHelpId()
{
    if (!mNode)
        return nullptr;
    const PARI::CParameterPtr help = mNode->getProperty(kHelpProperty);
    PARI::CVariant* value = help ? help->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr || !value->isString())
        return nullptr;
    mHelpId = value->getString();
    return mHelpId.c_str();
}

bool CNodePresentationModel::isActive() { return mNode && !mNode->isEntry(); }

bool CNodePresentationModel::isEnabled()
{
    if (mCatalog == nullptr || !mCatalog->isCatalogEnabled())
        return false;
    if (mFilter != nullptr && mNode && mNode->isEntry())
        return mCatalog->passesFilter(mNode, *mFilter);
    return true;
}

UIF::IUIFTextProvider* CNodePresentationModel::getTextProvider()
{
    if (mTextProvider == nullptr) {
        const std::string label = cutLabel(makeLabel(), mLabelCut);
        UIF::assignReference(mTextProvider, new UIF::CUIFSimpleTextProvider(label.c_str(), true));
    }
    return mTextProvider;
}

std::string CNodePresentationModel::makeLabel()
{
    if (!mNode || mLabelPropertyId == kNoLabel)
        return {};
    // Without a picture the name alone says what the item is.
    if (mShowNameWithoutThumbnail && getBitmapProvider() == nullptr)
        return nameWithoutExtension(mNode->getName());
    if (mItemTextFlag && getBitmapProvider() == nullptr)
        return {};
    const PARI::CParameterPtr property = mNode->getProperty(mLabelPropertyId);
    PARI::CVariant* value = property ? property->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr)
        return {};
    char buffer[kLabelCapacity] = {};
    if (value->isFloat()) {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value->getFloat()));
        return buffer;
    }
    if (value->isInt()) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value->getInt()));
        return buffer;
    }
    if (value->isString())
        return mLabelPropertyId == kNameProperty ? nameWithoutExtension(value->getString()) : value->getString();
    return {};
}

std::string CNodePresentationModel::nameWithoutExtension(const std::string& name)
{
    if (name.size() > 4 && name[name.size() - 4] == '.')
        return name.substr(0, name.size() - 4);
    return name;
}

std::string CNodePresentationModel::cutLabel(std::string label, std::int32_t position)
{
    if (label.size() > kLabelCapacity - 1)
        label.resize(kLabelCapacity - 1);
    const auto length = static_cast<std::int32_t>(label.size());
    if (position > 0 && position < length && length < 97)
        label = label.substr(0, static_cast<std::size_t>(position)) + "..";
    return label;
}

} // namespace UICUtil
