/*
 * Supplies the values, visibility and texts that the user interface shows for a device catalogue:
 * folder depth, free space, filter counts, folder names and the current selection. Each model asks
 * the shared ISDCatalogEntries for its state when it is queried, so the catalogue must outlive the
 * models. Free space and filter counts are cached with a negative number meaning "not yet known",
 * and have to be reset from outside when the device or folder changes. The selected-folder model
 * instead builds an item on request and forwards to it, and its action lets the user edit one
 * folder property and writes the result to the device.
 */
#include "ui/uicutil/catalogmodels.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/cnodepresentationmodel.h"
#include "ui/uicutil/isdcatalogentries.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifmodel.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace UICUtil {
namespace {

    constexpr const char* kSource = "catalogmodels";
    constexpr std::int32_t kEditValueBox = 5;

    // Only the temporary layer is looked at. A missing parameter, a missing value and an empty
    // value all count as holding nothing.
    bool holdsValue(const PARI::CParameterPtr& parameter)
    {
        if (!parameter)
            return false;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        return value != nullptr && !value->isEmpty();
    }

    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed since std::tolower is undefined for negative char values other than
    // EOF.
    bool equalIgnoringCase(const std::string& a, const std::string& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

} // namespace

// No filter accepts every node, even a null one. With a filter, a node that lacks the property is
// rejected whatever value the filter asks for.
bool matchesFilterProperty(const PCC::CCatalogNodePtr& node, const PARI::CParameterPtr& filter)
{
    if (!filter)
        return true;
    if (!node)
        return false;
    const PARI::CParameterPtr own = node->getProperty(filter->getId());
    if (!own)
        return false;
    // Thumbnails are compared by presence, not by content: a filter without a value matches nodes
    // with an empty thumbnail, and a filter with some value matches any node that has one.
    if (filter->getId() == PARI::ZEL_THUMBNAIL)
        return holdsValue(own) == holdsValue(filter);
    return own->hasSameValue(filter.get());
}

bool hasSubFolders(const PCC::CCatalogNodePtr& folder)
{
    if (!folder || folder->isEntry())
        return false;
    // The cast relies on the check above: a node that is not an entry is taken to be a
    // CCatalogFolder.
    return static_cast<PCC::CCatalogFolder*>(folder.get())->hasFolderChild();
}

void CCheckCatalogNodeType::classify(const PCC::CCatalogNodePtr& node)
{
    // Both results are cleared first, so a null node or one of the other kind cannot return what
    // an earlier call found.
    mEntry = nullptr;
    mFolder = nullptr;
    if (node)
        node->accept(static_cast<PCC::IConstCatalogVisitor&>(*this));
}

PCC::CCatalogNodePtr CCheckCatalogNodeType::asEntry(const PCC::CCatalogNodePtr& node)
{
    classify(node);
    return mEntry;
}

PCC::CCatalogNodePtr CCheckCatalogNodeType::asFolder(const PCC::CCatalogNodePtr& node)
{
    classify(node);
    return mFolder;
}

float CGoToParentFolderModel::getValue()
{
    // Counts the steps up to the node without a parent: /R/A/B gives 2, while the root and a
    // missing folder give 0.
    std::int32_t depth = 0;
    for (PCC::CCatalogNodePtr node = mCatalog->getCurrentFolder(); node && node->getParentFolder() != nullptr;
         node = node->getParent())
        ++depth;
    return static_cast<float>(depth);
}

// Whatever value is set, the catalogue goes up one level, and at the root nothing happens.
void CGoToParentFolderModel::setValue(float /*value*/)
{
    const PCC::CCatalogNodePtr folder = mCatalog->getCurrentFolder();
    if (folder && folder->getParentFolder() != nullptr)
        mCatalog->openFolder(folder->getParent());
}

bool CGoToParentFolderModel::isVisible()
{
    const PCC::CCatalogNodePtr folder = mCatalog->getCurrentFolder();
    return folder && folder->getParentFolder() != nullptr;
}

// The result is kept until invalidate, including the 0 for a missing device. A model made for a
// named device never falls back to the catalogue's current one.
float CModelDeviceFreeSpacePercentage::getValue()
{
    if (mCached >= 0)
        return mCached;
    SDDI::ILogicDevice* device = mNamed ? mDevice : mCatalog->getCurrentDevice();
    float percent = 0;
    if (device != nullptr) {
        const float total = device->getTotalSpace();
        // Guards the division for a device that reports no capacity; the percentage then stays 0.
        // The clamp covers reports that do not add up, such as 500 free of 100.
        if (total > 0)
            percent = std::clamp(device->getFreeSpace() * 100.0F / total, 0.0F, 100.0F);
    }
    mCached = percent;
    return mCached;
}

void CModelDeviceFreeSpacePercentage::invalidate()
{
    // Cleared before the listeners are told, so that one reading the value from within its
    // callback gets a new calculation.
    mCached = -1.0F;
    notifyListeners();
}

// The pointer to the name is kept for the comparison in isSelected, so the text must live at least
// as long as this model.
CModelDeviceState::CModelDeviceState(ISDCatalogEntries* catalog, const char* deviceName)
    : UIF::CUIFSimpleTextPresentationModel(deviceName, false)
    , mCatalog(catalog)
    , mDeviceName(deviceName)
{
}

// The catalogue keeps the text it was given, so the same constant means the
// same device.
bool CModelDeviceState::isSelected() { return mDeviceName != nullptr && mCatalog->getDeviceNameText() == mDeviceName; }

// Counts on the first call and then returns the stored number. Without a current folder it returns
// 0 but stores nothing, so the next call looks again.
float CModelFilterResult::getValue()
{
    if (mCount < 0) {
        const PCC::CCatalogNodePtr folder = mCatalog->getCurrentFolder();
        if (!folder || folder->isEntry())
            return 0;
        std::vector<PCC::CCatalogNodePtr> children;
        static_cast<PCC::CCatalogFolder*>(folder.get())->getChildren(PCC::CCatalogFolder::kUnsorted, true, children);
        mCount = static_cast<std::int32_t>(
            std::count_if(children.begin(), children.end(), [this](const PCC::CCatalogNodePtr& child) {
                // Folders can carry the same properties as entries, so they are excluded before
                // the filter is applied.
                return child->isEntry() && matchesFilterProperty(child, mParameter);
            }));
    }
    return static_cast<float>(mCount);
}

// Two missing parameters count as equal, one missing does not. Otherwise the id and the value must
// both agree.
bool CModelFilterResult::hasParameter(const PARI::CParameterPtr& parameter) const
{
    if (!parameter || !mParameter)
        return !parameter && !mParameter;
    return parameter->getId() == mParameter->getId() && mParameter->hasSameValue(parameter.get());
}

void CModelFilterResult::reset()
{
    // Must precede the notification, or a listener asking for the value at once would still get
    // the old count.
    mCount = -1;
    notifyListeners();
}

CModelFolderNameLookup::CModelFolderNameLookup(ISDCatalogEntries* catalog, const std::string& names, bool topLevel)
    : mCatalog(catalog)
    , mTopLevel(topLevel)
{
    // Splits at commas and keeps empty parts and blanks, since positions matter to getValue. "A,b"
    // gives "A" and "b", "A," gives "A" and an empty name, and an empty string gives one empty
    // name.
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = names.find(',', start);
        mNames.push_back(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (UIF::CUIFModel* list = mCatalog->getListModel())
        list->addListener(this);
}

CModelFolderNameLookup::~CModelFolderNameLookup()
{
    // The list model holds a plain pointer to this object, so it has to be removed here; the
    // catalogue and its list model must still exist at this point.
    if (UIF::CUIFModel* list = mCatalog->getListModel())
        list->removeListener(this);
}

float CModelFolderNameLookup::getValue()
{
    PCC::CCatalogNodePtr node = mCatalog->getCurrentFolder();
    if (!node)
        return -1;
    // Up to the folder directly below the root.
    while (mTopLevel && node->getParentFolder() != nullptr && node->getParentFolder()->getParentFolder() != nullptr)
        node = node->getParent();
    // The first match wins, so a name listed twice reports its lower index. With "A,b", a folder
    // named "B" gives 1.
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (equalIgnoringCase(mNames[i], node->getName()))
            return static_cast<float>(i);
    return -1;
}

bool CModelHasEntries::isVisible()
{
    const std::vector<PCC::CCatalogNodePtr>& nodes = mCatalog->getListedNodes();
    return std::any_of(
        nodes.begin(), nodes.end(), [](const PCC::CCatalogNodePtr& node) { return node && node->isEntry(); });
}

CSelectedFolderPresentationModel::~CSelectedFolderPresentationModel() { UIF::dropReference(mItem); }

// Replaces the item with one for the folder that is current now; a later change of folder shows
// only after another call. The item is configured before it is stored, and the listeners are told
// last so that they find it complete.
void CSelectedFolderPresentationModel::build(std::uint8_t displayProperty)
{
    UIF::dropReference(mItem);
    // Folders show no generated thumbnails.
    auto* item = new CNodePresentationModel(mCatalog, mCatalog->getCurrentFolder(), 0);
    item->setLabelPropertyId(displayProperty);
    UIF::assignReference(mItem, item);
    notifyListeners();
}

UIF::CUIFPresentationModel* CSelectedFolderPresentationModel::getItemModel() const { return mItem; }

UIF::IUIFBitmapProvider* CSelectedFolderPresentationModel::getBitmapProvider()
{
    return mItem != nullptr ? mItem->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CSelectedFolderPresentationModel::getTextProvider()
{
    return mItem != nullptr ? mItem->getTextProvider() : nullptr;
}

const char* CSelectedFolderPresentationModel::getHelpId() { return mItem != nullptr ? mItem->getHelpId() : nullptr; }

UIF::IUIFBitmapProvider* CSelectedNodePresentationModel::getBitmapProvider()
{
    // Asked anew on each call, as in the two methods below, so a changed selection shows without a
    // rebuild and no pointer to an old item is kept.
    UIF::CUIFPresentationModel* item = mCatalog->getSelectedItemModel();
    return item != nullptr ? item->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CSelectedNodePresentationModel::getTextProvider()
{
    UIF::CUIFPresentationModel* item = mCatalog->getSelectedItemModel();
    return item != nullptr ? item->getTextProvider() : nullptr;
}

const char* CSelectedNodePresentationModel::getHelpId()
{
    UIF::CUIFPresentationModel* item = mCatalog->getSelectedItemModel();
    return item != nullptr ? item->getHelpId() : nullptr;
}

// The action is returned with one reference already taken, which the caller has to release.
CSelectedFolderPresentationModel::CActionChangeFolderProperty*
CSelectedFolderPresentationModel::createChangeFolderPropertyAction(PARI::PARAM_ID propertyId)
{
    auto* action = new CActionChangeFolderProperty(this, propertyId);
    action->addRef();
    return action;
}

CSelectedFolderPresentationModel::CActionChangeFolderProperty::CActionChangeFolderProperty(
    CSelectedFolderPresentationModel* model, PARI::PARAM_ID propertyId)
    : mPropertyId(propertyId)
{
    if (model == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    // The action keeps its own reference, so the model stays alive until the action's destructor
    // drops it, even if its other users have let it go.
    UIF::assignReference(mModel, model);
}

CSelectedFolderPresentationModel::CActionChangeFolderProperty::~CActionChangeFolderProperty()
{
    UIF::dropReference(mModel);
}

// Lets the user edit one property of the current folder. It does nothing if there is no folder,
// the folder lacks the property, or the dialog is not confirmed with a value.
void CSelectedFolderPresentationModel::CActionChangeFolderProperty::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mModel == nullptr)
        return;
    ISDCatalogEntries* catalog = mModel->mCatalog;
    const PCC::CCatalogNodePtr folder = catalog->getCurrentFolder();
    // The root has no parent folder to hold its properties.
    if (!folder || folder->isEntry() || folder->getParentFolder() == nullptr)
        return;
    const PARI::CParameterPtr property = folder->getProperty(mPropertyId);
    if (!property)
        return;
    // The dialog works on a copy, so cancelling leaves the folder's own property untouched.
    const PARI::CParameterPtr copy(property->clone());
    if (IUIWinMsgBox::showMsgBox(kEditValueBox, "", copy, nullptr, "") != IUIWinMsgBox::kResultConfirmed
        || !copy.hasValue(PARI::LAYER_TEMP, true))
        return;
    // Only the id and the edited temporary value go to the device. The value is cloned so that the
    // new parameter does not share it with the dialog's copy.
    const PARI::CParameterPtr changed(
        new PARI::CParameter(property->getId(), copy->getValue(PARI::LAYER_TEMP)->clone()));
    const MMU::CRcPtr<SDDI::CPropertySet> properties(new SDDI::CPropertySet());
    properties->insert(changed.get());
    SDDI::CSynchronousStorageDeviceCatalog device(catalog->getWantedDeviceName());
    // A failed change leaves the folder shown as it is.
    if (const PCC::CCatalogNodePtr result = device.changeFolder(folder, properties.get()))
        catalog->catalogueChanged(result);
}

} // namespace UICUtil
