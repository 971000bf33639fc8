/*
 * Resolves a path step by step: the device is requested, its catalogue opened, the folders walked
 * by name and a reader opened for the matching file. The request's state lives in the members,
 * which mBusy guards from load() until fail() or succeed() reports the end. An answer may come
 * inside the call that asks for it, so each step stores its state first.
 */
#include "embroidery/ebyi/cebystitchcatalog.h"

#include "embroidery/ebyi/iebystitchcatalog.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/seri/cutilities.h"

namespace EBYI {

bool CEBYStitchCatalog::load(const std::string& path, IEBYStitchCatalog* callback)
{
    const std::size_t slash = path.find('/');
    SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
    if (slash == std::string::npos || manager == nullptr)
        return false;
    bool idle = false;
    // The exchange claims the object in one step, so of two threads calling at once only one goes
    // on to write the members below.
    if (!mBusy.compare_exchange_strong(idle, true))
        return false;
    mCallback = callback;
    mFound = false;
    // "Card/A/B/x.exp" gives device Card, folder path A/B and file name X.EXP; "Card/x.exp" leaves
    // the folder path empty and sets mAtRoot.
    mDeviceName = path.substr(0, slash);
    const std::string rest = path.substr(slash + 1);
    const std::size_t last = rest.rfind('/');
    if (last == std::string::npos) {
        mFileName = rest;
        mFolderPath.clear();
        mAtRoot = true;
    } else {
        mFileName = rest.substr(last + 1);
        mFolderPath = rest.substr(0, last);
        mAtRoot = false;
    }
    SERI::CUtilities::toUpper(mFileName);
    mManager = manager;
    mDevice = nullptr;
    manager->requestDevice(mDeviceName, this);
    return true;
}

void CEBYStitchCatalog::deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) { delete devices; }

void CEBYStitchCatalog::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    if (!mBusy.load())
        return;
    if (device == nullptr) {
        fail(eNoDevice);
        return;
    }
    mDevice = device;
    device->openCatalog(this);
}

void CEBYStitchCatalog::logicDeviceError()
{
    if (mBusy.load())
        fail(eDeviceError);
}

// "A/B" returns A and leaves B; the next call returns B and leaves the path empty.
std::string CEBYStitchCatalog::takeFolder()
{
    const std::size_t slash = mFolderPath.find('/');
    std::string folder = mFolderPath.substr(0, slash);
    mFolderPath = slash == std::string::npos ? std::string() : mFolderPath.substr(slash + 1);
    return folder;
}

// Each call takes one name off the path and passes the child back here through accept(), so the
// innermost call does the search.
void CEBYStitchCatalog::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    // Arrived already: a folder among the target's children.
    if (mFolderPath.empty() && !mAtRoot)
        return;
    if (!folder) {
        fail(eNoFolder);
        return;
    }
    PCC::CCatalogNodePtr target = folder;
    if (!mAtRoot) {
        const std::string name = takeFolder();
        if (!name.empty()) {
            auto* parent = dynamic_cast<PCC::CCatalogFolder*>(folder.get());
            PCC::CCatalogNodePtr child = parent != nullptr ? parent->findChild(name) : PCC::CCatalogNodePtr();
            if (!child || child->isEntry()) {
                fail(eNoFolder);
                return;
            }
            target = child;
        }
    }
    // From here on an empty path means arrived, so folders met among the children return at the
    // top instead of being searched.
    mAtRoot = false;
    if (!mFolderPath.empty()) {
        target->accept(*this);
        return;
    }
    auto* reached = dynamic_cast<PCC::CCatalogFolder*>(target.get());
    if (reached != nullptr) {
        PCC::CCatalogFolder::CCatalogConstIterator children = reached->getConstIterator();
        while (!mFound && reached->hasMore(children)) {
            const PCC::CCatalogNodePtr child = reached->getNext(children);
            if (child)
                child->accept(*this);
        }
    }
    if (!mFound)
        fail(eNoFile);
}

void CEBYStitchCatalog::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    // One reader per request: the first entry of the name is the file.
    if (!mFolderPath.empty() || mFound || !entry || mDevice == nullptr)
        return;
    std::string name = entry->getName();
    SERI::CUtilities::toUpper(name);
    if (name != mFileName)
        return;
    // Set before the reader is requested, because its answer may come within the call and needs
    // mFileNode.
    mFound = true;
    mFileNode = entry;
    mDevice->openCatalogEntryReader(entry, this);
}

void CEBYStitchCatalog::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    if (!mBusy.load())
        return;
    // Published while still busy, since a new load could replace mFileNode.
    sendMessage(CMsgEBYLoadStitchData::create(true, reader, mFileNode.get()));
    succeed();
}

void CEBYStitchCatalog::fail(std::int32_t reason)
{
    // The callback is taken and mBusy freed before the call, so the callback itself may start the
    // next load.
    IEBYStitchCatalog* callback = mCallback;
    mCallback = nullptr;
    mBusy.store(false);
    if (callback != nullptr)
        callback->onStitchDataLoadFailed(reason);
}

void CEBYStitchCatalog::succeed()
{
    IEBYStitchCatalog* callback = mCallback;
    mCallback = nullptr;
    mBusy.store(false);
    if (callback != nullptr)
        callback->onStitchDataLoaded();
}

} // namespace EBYI
