/*
 * Serves the catalogue requests of a storage device: each checks its callback, works on nodes or
 * their child factory, and answers with a node or an error. CStorageLink is the part that can
 * outlive the device; it copies what is needed for storing and loses its pointer to the device
 * when that is destroyed. The filter set belongs to the device and is changed in place, so its
 * address stays the same from one open to the next.
 */
#include "persistence/pla/cinternalstorage.h"

#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cdevicerequest.h"
#include "persistence/pla/cinternalcatalognodefactory.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/sdd/centrychange.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "trace/tcsi/tcsiassert.h"

#include <mutex>
#include <utility>

namespace PLA {

namespace {
    constexpr const char* kSource = "cinternalstorage";
} // namespace

// Takes copies, so that the class name, root object id and handler can still be read after cut().
CStorageLink::CStorageLink(CInternalStorage& storage)
    : mStorage(&storage)
    , mCatalogClassName(storage.getCatalogClassName())
    , mRootObjectId(storage.getRootObjectId())
    , mStorageHandler(storage.getStorageHandler())
{
}

CInternalStorage* CStorageLink::getStorage() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mStorage;
}

void CStorageLink::cut()
{
    std::lock_guard<std::mutex> lock(mLock);
    mStorage = nullptr;
}

// The link reads its copies through the getters of this unfinished object, so the members behind
// them have to be initialised before mLink.
CInternalStorage::CInternalStorage(std::string catalogClassName, std::string deviceName, std::int32_t rootObject,
    CStorageHandler* storageHandler, std::string parentPath)
    : mCatalogClassName(std::move(catalogClassName))
    , mRootObject(rootObject)
    , mParentPath(std::move(parentPath))
    , mDeviceName(std::move(deviceName))
    , mFilter(new SDDI::CPropertySet)
    , mStorageHandler(storageHandler)
    , mLink(std::make_shared<CStorageLink>(*this))
{
    if (mStorageHandler == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

CInternalStorage::~CInternalStorage()
{
    // Comes first so that nodes still held by clients find no device from here on, also while the
    // factory below is torn down.
    mLink->cut();
    // The factory's children go first: they may still reach the filter.
    mRootFactory.reset();
    mFilter.reset();
}

SDDI::CPropertySet* CInternalStorage::getFilterSet() const
{
    if (!mFilter)
        TCSI::assertFailed(kSource, __LINE__);
    return mFilter.get();
}

std::uint16_t CInternalStorage::assignNewObjectId()
{
    return mStorageHandler != nullptr ? mStorageHandler->assignNewObjectId(mCatalogClassName.c_str()) : 0;
}

// A null entry or a change that yields no node takes the error path, and then nothing is deleted.
void CInternalStorage::changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties,
    bool deleteFile, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    SDD::CEntryChange change;
    const PCC::CCatalogNodePtr changed = entry ? change.change(entry, properties) : PCC::CCatalogNodePtr();
    // A content already gone (or never stored) must not block the change.
    if (changed && deleteFile)
        deleteStoredObject(changed);
    if (changed)
        callback->logicDeviceReceiveEntry(changed);
    else
        callback->logicDeviceError();
}

void CInternalStorage::changeCatalogFolder(
    const PCC::CCatalogNodePtr& folder, SDDI::CPropertySet* properties, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    SDD::CFolderChange change;
    const PCC::CCatalogNodePtr changed = folder ? change.change(folder, properties) : PCC::CCatalogNodePtr();
    CDeviceRequest::answerFolder(*callback, changed);
}

void CInternalStorage::createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties,
    const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    if (name.empty())
        TCSI::assertFailed(kSource, __LINE__);
    // The name is a catalogue name and may become a file name: never a path.
    if (factory == nullptr || !SDDI::isPlainName(name)) {
        callback->logicDeviceError();
        return;
    }
    PCC::CCatalogNodePtr entry;
    {
        // Held only while the entry is made and given up before the answer, so the callback runs
        // without this lock.
        const std::lock_guard<std::recursive_mutex> lock(factory->getLock());
        entry = properties != nullptr ? factory->createEntry(name, *properties) : factory->createEntry(name);
    }
    CDeviceRequest::answerEntry(*callback, entry);
}

void CInternalStorage::createCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    if (name.empty())
        TCSI::assertFailed(kSource, __LINE__);
    if (factory == nullptr || !SDDI::isPlainName(name)) {
        callback->logicDeviceError();
        return;
    }
    PCC::CCatalogNodePtr made;
    {
        const std::lock_guard<std::recursive_mutex> lock(factory->getLock());
        made = factory->createFolder(name);
    }
    // The folder is reported only when storeCatalog() succeeds too, and that is not tried when no
    // folder was made, as for a name already in use.
    if (made && mStorageHandler != nullptr && mStorageHandler->storeCatalog())
        callback->logicDeviceReceiveFolder(made);
    else
        callback->logicDeviceError();
}

void CInternalStorage::openCatalog(SDDI::ILogicDeviceClientCB* callback)
{
    // Without this the filter of an earlier openCatalogPF() would still apply.
    if (mFilter)
        mFilter->removeAll();
    open(callback);
}

void CInternalStorage::openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
{
    // A null filter trips the assertion, and the catalogue still opens with the filter set before.
    // Assigning the set to itself, as when it came from getFilterSet(), is left out.
    if (filter == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    else if (mFilter && filter != mFilter.get())
        mFilter->assign(*filter);
    open(callback);
}

// The callback runs under the factory's lock here; being recursive, it lets the same thread call
// back in.
void CInternalStorage::open(SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!mRootFactory) {
        TCSI::assertFailed(kSource, __LINE__);
        callback->logicDeviceError();
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(mRootFactory->getLock());
    // A copy, because a call made from the callback can replace the factory's list while it is
    // being walked.
    const PCC::IChildNodeFactory::TNodeList children = mRootFactory->getChildren();
    if (children.empty())
        callback->logicDeviceError();
    else
        CRootNodeSender(children, callback, mDeviceName);
    // Makes the next open read the stored list again and apply the filter of that time.
    mRootFactory->releaseChildren();
}

} // namespace PLA
