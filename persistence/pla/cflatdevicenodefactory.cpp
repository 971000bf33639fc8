#include "persistence/pla/cflatdevicenodefactory.h"

#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "trace/tcsi/tcsiassert.h"

#include <mutex>
#include <utility>

namespace PLA {

namespace {
    constexpr const char* kSource = "cflatdevicenodefactory";
} // namespace

CFlatDeviceNodeFactory::CFlatDeviceNodeFactory(
    SDDI::CPropertySet* propertyFilter, const PCC::CCatalogNodePtr& root, CFlatDevice* device)
    : mDevice(device)
    , mRoot(root)
    , mPropertyFilter(propertyFilter)
{
}

CFlatDeviceNodeFactory::~CFlatDeviceNodeFactory() { releaseChildren(); }

PCC::CCatalogNodePtr CFlatDeviceNodeFactory::createEntry(const std::string&, const PARI::IParameterSet&)
{
    TCSI::assertFailed(kSource, __LINE__);
    return {};
}

PCC::CCatalogNodePtr CFlatDeviceNodeFactory::createEntry(const std::string&)
{
    TCSI::assertFailed(kSource, __LINE__);
    return {};
}

PCC::CCatalogNodePtr CFlatDeviceNodeFactory::createFolder(const std::string&)
{
    TCSI::assertFailed(kSource, __LINE__);
    return {};
}

bool CFlatDeviceNodeFactory::removeEntry(const std::string&)
{
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

bool CFlatDeviceNodeFactory::removeFolder(const std::string&)
{
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

bool CFlatDeviceNodeFactory::storeChildren()
{
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

const PCC::IChildNodeFactory::TNodeList& CFlatDeviceNodeFactory::getChildren()
{
    if (mEntries.empty() && mRoot)
        flatten(mRoot);
    return mEntries;
}

void CFlatDeviceNodeFactory::flatten(const PCC::CCatalogNodePtr& folder)
{
    PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
    if (factory == nullptr)
        return;
    // A copy: the folder's own list changes while a sub-folder loads.
    PCC::IChildNodeFactory::TNodeList children;
    {
        const std::lock_guard<std::recursive_mutex> lock(factory->getLock());
        children = factory->getChildren();
    }
    for (const PCC::CCatalogNodePtr& child : children) {
        if (!child)
            continue;
        if (!child->isEntry()) {
            flatten(child);
            continue;
        }
        const auto id = static_cast<std::uint16_t>(mEntries.size());
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(child->getName(), mOwner));
        entry->setObjectId(id);
        const PARI::CReadParamSet properties = child->getProperties();
        for (const auto& [key, parameter] : properties.getMembers())
            entry->setProperty(parameter);
        mEntries.push_back(entry);
        mUnderlying.emplace(id, child);
    }
}

void CFlatDeviceNodeFactory::releaseChildren()
{
    TNodeList entries = std::exchange(mEntries, {});
    std::map<std::uint16_t, PCC::CCatalogNodePtr> underlying = std::exchange(mUnderlying, {});
}

PCC::CCatalogNodePtr CFlatDeviceNodeFactory::getUnderlyingEntry(const PCC::CCatalogNode& flatEntry) const
{
    auto found = mUnderlying.find(flatEntry.getObjectId());
    return found != mUnderlying.end() ? found->second : PCC::CCatalogNodePtr();
}

} // namespace PLA
