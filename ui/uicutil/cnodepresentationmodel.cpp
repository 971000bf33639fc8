/*
 * Presents one catalogue node as a list item, with the picture as the involved part.
 * getBitmapProvider tries the name cache, the thumbnail the node holds, then either a request to
 * the thumbnail generator or a direct read, with the client's preview as a fallback. An
 * asynchronous result arrives in two steps: setThumbnailData stores it under the lock, and
 * takeLoadedThumbnail later turns it into the picture and tells the listeners. Label and help id
 * are read from node properties.
 */
#include "ui/uicutil/cnodepresentationmodel.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/cuifthumbnailbitmapprovider.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/isdcatalogentries.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <cstdio>

namespace UICUtil {

CNodePresentationModel::CNodePresentationModel(
    ISDCatalogEntries* catalog, const PCC::CCatalogNodePtr& node, std::int32_t index)
    : mCatalog(catalog)
    , mNode(node)
    , mIndex(index)
{
}

CNodePresentationModel::~CNodePresentationModel()
{
    UIF::dropReference(mTextProvider);
    UIF::dropReference(mBitmapProvider);
}

void CNodePresentationModel::addRef()
{
    OMGuard guard(mLock);
    UIF::CUIFDefaultPresentationModel::addRef();
}

void CNodePresentationModel::release()
{
    {
        // The count is tested and lowered under one lock, so two threads cannot both take
        // themselves for the last holder. The final release runs outside this block because mLock
        // is a member and must not be destroyed while the guard still holds it.
        OMGuard guard(mLock);
        if (getRefCount() > 1) {
            UIF::CUIFDefaultPresentationModel::release();
            return;
        }
    }
    // The last holder: nobody else can reach the model any more.
    UIF::CUIFDefaultPresentationModel::release();
}

bool CNodePresentationModel::isHeldBeyond(std::int32_t holders) const
{
    // The answer is a snapshot: the other thread may change the count as soon as the guard is
    // gone.
    OMGuard guard(mLock);
    return getRefCount() > holders;
}

void CNodePresentationModel::setThumbnailData(const PARI::CParameterPtr& data)
{
    PARI::CVariant* value = data ? data->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value == nullptr || value->isEmpty())
        return;
    OMGuard guard(mLock);
    mThumbnailData = data;
}

void CNodePresentationModel::takeLoadedThumbnail(UIF::CUIFLoadableBitmapProvider* placeholder)
{
    UIF::dropReference(mBitmapProvider);
    PARI::CParameterPtr data;
    {
        // Moves the data out so that the lock is held briefly and not while the provider is made
        // or the catalogue is asked.
        OMGuard guard(mLock);
        data = mThumbnailData;
        mThumbnailData.reset();
    }
    if (!data && mNode)
        data = previewThumbnail();
    if (data && mNode)
        keepThumbnail(data);
    else
        UIF::assignReference(mBitmapProvider, static_cast<UIF::IUIFBitmapProvider*>(placeholder));
    // Allows getBitmapProvider to ask again if the provider kept here turns out to have no bitmap.
    mThumbnailRequested = false;
    // The result's own reference is the one left while the row is gone.
    if (isHeldBeyond(1))
        notifyListeners();
}

PARI::CParameterPtr CNodePresentationModel::embeddedThumbnail()
{
    // What the node holds already: asking the node would have its device
    // read the thumbnail here, on the UI thread.
    PARI::CParameter* property = mNode->getPropertySet().find(kThumbnailProperty);
    PARI::CVariant* value = property != nullptr ? property->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value == nullptr || !value->isByteArray() || value->getByteArray().getLength() == 0)
        return {};
    return PARI::CParameterPtr(property);
}

PARI::CParameterPtr CNodePresentationModel::previewThumbnail()
{
    // These early exits come before the flag is set, so a call without a catalogue or for a folder
    // does not use up the single attempt.
    if (mPreviewAsked || mCatalog == nullptr || !mNode || !mNode->isEntry())
        return {};
    // Set before asking, so that a missing or unsuitable preview is not asked for again.
    mPreviewAsked = true;
    PARI::CParameterPtr preview = mCatalog->getPreviewThumbnail(mNode);
    PARI::CVariant* value = preview ? preview->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (!preview || preview->getId() != kThumbnailProperty || value == nullptr || !value->isByteArray()
        || value->getByteArray().getLength() == 0)
        return {};
    return preview;
}

void CNodePresentationModel::request()
{
    // Set first: should the request lead straight to takeLoadedThumbnail, the reset made there is
    // not overwritten.
    mThumbnailRequested = true;
    if (CAsyncThumbnailGenerator* generator = getThumbnailGenerator())
        generator->requestThumbnail(this);
}

UIF::IUIFBitmapProvider* CNodePresentationModel::keepThumbnail(const PARI::CParameterPtr& data)
{
    UIF::assignReference(mBitmapProvider,
        static_cast<UIF::IUIFBitmapProvider*>(
            UIF::CUIFThumbnailBitmapProvider::getThumbnailProvider(mNode->getName().c_str(), data)));
    return mBitmapProvider;
}

void CNodePresentationModel::requestEarly()
{
    // A node that already holds its thumbnail needs no request; getBitmapProvider takes it
    // directly.
    if (mAsyncThumbnails && mNode && mNode->isEntry() && getThumbnailGenerator() != nullptr && !embeddedThumbnail()) {
        request();
    }
}

UIF::IUIFBitmapProvider* CNodePresentationModel::getBitmapProvider()
{
    if (mBitmapProvider == nullptr && mNode) {
        if (auto* cached = dynamic_cast<UIF::CUIFThumbnailBitmapProvider*>(
                UIF::CUIFBitmapProviderCache::getInstance().findByName(mNode->getName().c_str())))
            UIF::assignReference(mBitmapProvider, static_cast<UIF::IUIFBitmapProvider*>(cached));
    }
    // A provider without a bitmap does not settle the matter; the search goes on below and may
    // replace it.
    if (mBitmapProvider != nullptr && mBitmapProvider->getBitmap() != nullptr)
        return mBitmapProvider;
    if (!mNode)
        return mBitmapProvider;
    PARI::CParameterPtr data = embeddedThumbnail();
    if (!data && mAsyncThumbnails) {
        CAsyncThumbnailGenerator* generator = getThumbnailGenerator();
        if (!mNode->isEntry() || generator == nullptr)
            return mBitmapProvider;
        // Without the flag, repeated calls during drawing would queue the same entry again.
        if (!mThumbnailRequested)
            request();
        // The placeholder is kept as the current provider. Once it has a bitmap, later calls
        // return it early, until takeLoadedThumbnail replaces it.
        UIF::assignReference(mBitmapProvider, static_cast<UIF::IUIFBitmapProvider*>(generator->getPlaceholder()));
        return mBitmapProvider;
    }
    // The synchronous way: the entry is read within this call, so the caller waits for it.
    if (!data && mNode->isEntry()) {
        data = CUIStorageDeviceCatalog::readEntryThumbnail(mNode);
        PARI::CVariant* value = data ? data->getValue(PARI::LAYER_TEMP, true) : nullptr;
        // A parameter can come back with an empty value; the preview then replaces it, even if
        // that leaves no data.
        if (value == nullptr || value->isEmpty())
            data = previewThumbnail();
        if (!data) {
            CAsyncThumbnailGenerator* generator = getThumbnailGenerator();
            UIF::assignReference(mBitmapProvider,
                static_cast<UIF::IUIFBitmapProvider*>(generator != nullptr ? generator->getPlaceholder() : nullptr));
            return mBitmapProvider;
        }
    }
    if (data)
        return keepThumbnail(data);
    return mBitmapProvider;
}

const char* CNodePresentationModel::getHelpId()
{
    if (!mNode)
        return nullptr;
    const PARI::CParameterPtr help = mNode->getProperty(kHelpProperty);
    PARI::CVariant* value = help ? help->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr || !value->isString())
        return nullptr;
    // Copied into the member because the returned pointer must outlive the local parameter. The
    // next call may invalidate it.
    mHelpId = value->getString();
    return mHelpId.c_str();
}

bool CNodePresentationModel::isActive() { return mNode && !mNode->isEntry(); }

bool CNodePresentationModel::isEnabled()
{
    if (mCatalog == nullptr || !mCatalog->isCatalogEnabled())
        return false;
    // The filter applies to entries; a folder stays enabled whatever the filter holds.
    if (mFilter != nullptr && mNode && mNode->isEntry())
        return mCatalog->passesFilter(mNode, *mFilter);
    return true;
}

UIF::IUIFTextProvider* CNodePresentationModel::getTextProvider()
{
    // The label is fixed by the first call, so the cut position, the property id and the text
    // flags must be set before it; later changes have no effect.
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
    // Numbers are formatted into this buffer: the float 2.5 gives "2.50", the integer 7 gives "7".
    char buffer[kLabelCapacity] = {};
    if (value->isFloat()) {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value->getFloat()));
        return buffer;
    }
    if (value->isInt()) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value->getInt()));
        return buffer;
    }
    // The extension is cut from the name property alone; other texts may rightly have a "." in
    // that place.
    if (value->isString())
        return mLabelPropertyId == kNameProperty ? nameWithoutExtension(value->getString()) : value->getString();
    return {};
}

std::string CNodePresentationModel::nameWithoutExtension(const std::string& name)
{
    // "part.job" gives "part". ".job" stays, being just four characters long, and so does
    // "a.jpeg", whose fourth character from the end is "j".
    if (name.size() > 4 && name[name.size() - 4] == '.')
        return name.substr(0, name.size() - 4);
    return name;
}

std::string CNodePresentationModel::cutLabel(std::string label, std::int32_t position)
{
    if (label.size() > kLabelCapacity - 1)
        label.resize(kLabelCapacity - 1);
    const auto length = static_cast<std::int32_t>(label.size());
    // Position 5 turns "Gearwheel" into "Gearw..". The longest cut result is 95 characters plus
    // the two dots, which keeps within the 99 allowed. A label of 97 or more is left without dots.
    if (position > 0 && position < length && length < 97)
        label = label.substr(0, static_cast<std::size_t>(position)) + "..";
    return label;
}

} // namespace UICUtil
