/*
 * Serves a folder below the working directory as a storage device and answers through the callback
 * before the request returns. Creating and deleting go through the node factory of the given
 * folder, whose lock is held until the answer has been delivered. Opening a catalogue builds a new
 * root node with a factory of its own, which shares the device's entry filter. Readers and writers
 * are given just a path here and touch the file when they are used. The registered devices are
 * kept in one list under a mutex, from registerDevices until unregisterDevices.
 */
#include "persistence/sddwin32/cwin32fsdevice.h"

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/centrychange.h"
#include "persistence/sdd/cfsfilefilter.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddwin32/cwin32devicereader.h"
#include "persistence/sddwin32/cwin32devicewriter.h"
#include "persistence/sddwin32/cwin32fsnodefactory.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

namespace SDDWin32 {

namespace {

    constexpr const char* kSource = "cwin32fsdevice";
    // Tries before a folder counts as full of such names.
    constexpr int kUniqueNameAttempts = 64;

    // Callers still have to test the result, since null is returned after the assertion.
    FSAI::IAbstractFactory* files()
    {
        FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
        if (factory == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        return factory;
    }

    // A request without callback is a fault of the caller; it is dropped.
    bool answerable(SDDI::ILogicDeviceClientCB* callback)
    {
        if (callback != nullptr)
            return true;
        TCSI::assertFailed(kSource, __LINE__);
        return false;
    }

    // One counter for all devices, started from a random number on first use, so that separate
    // runs are unlikely to try the same names. It is atomic because devices may be asked on
    // different threads.
    std::atomic<std::uint32_t>& nameCounter()
    {
        static std::atomic<std::uint32_t> counter { std::random_device {}() };
        return counter;
    }

    // A bijection, so that every step of the counter gives another name.
    std::uint32_t scramble(std::uint32_t x)
    {
        // Each xor-shift and each multiplication by an odd constant can be undone modulo 2^32, so
        // two inputs never share an output. Zero stays zero: after seedUniqueNames(0) the first
        // stem is "a00000000".
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        return x;
    }

    // The factory a request names through its folder, with its lock held.
    class CFolderAccess {
    public:
        // An empty pointer or an entry gives a null factory and no lock; the requests answer that
        // with logicDeviceError. The factory is not owned and must outlive this object, whose end
        // unlocks its mutex.
        explicit CFolderAccess(const PCC::CCatalogNodePtr& folder)
            : mFactory(folder && !folder->isEntry() ? folder->getChildNodeFactory() : nullptr)
        {
            // The mutex is recursive, so a callback that runs under this lock can enter the same
            // factory again on the same thread.
            if (mFactory != nullptr)
                mLock = std::unique_lock<std::recursive_mutex>(mFactory->getLock());
        }
        PCC::IChildNodeFactory* get() const { return mFactory; }

    private:
        PCC::IChildNodeFactory* mFactory;
        // Declared after mFactory, so the pointer is already set when the constructor body takes
        // the lock.
        std::unique_lock<std::recursive_mutex> mLock;
    };

    // Holds a function rather than a filter, because each device takes ownership of a filter
    // object of its own.
    struct CDeviceRow {
        const char* name;
        PCC::IChildNodeValidator* (*makeFilter)();
    };

    // The rows are attached in this order. "PC_CARD/Backup" lies inside the folder of the first
    // row but is a device in its own right, with its own filter.
    const CDeviceRow kDevices[] = {
        { "PC_CARD", []() -> PCC::IChildNodeValidator* { return new SDD::CFSFileFilter; } },
        { "PC_CARD/Backup", []() -> PCC::IChildNodeValidator* { return new SDD::CFSFileFilter; } },
        { "EBY_PC_CARD", []() -> PCC::IChildNodeValidator* { return new SDD::CFSEbyFileFilter; } },
        { "SEW_PC_CARD", []() -> PCC::IChildNodeValidator* { return new SDD::CFSExternalSewFileFilter; } },
    };

    std::mutex gRegisteredLock;
    // These references keep the devices alive while they are attached; without them a device would
    // depend on what others hold, as its count starts at zero.
    std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> gRegistered;

} // namespace

CWin32FsDevice::CWin32FsDevice(const std::string& name, PCC::IChildNodeValidator* filter)
    : m_name(name)
    , mProperties(new SDDI::CPropertySet)
    , mFilter(filter)
{
    if (mFilter == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    // The file factory has to be set before a device is made: without it mFolder stays empty and
    // each later attempt to open the catalogue is answered with an error.
    if (FSAI::IAbstractFactory* access = files())
        mFolder = access->createEnumerator(m_name);
    if (!mFolder)
        TCSI::assertFailed(kSource, __LINE__);
}

CWin32FsDevice::~CWin32FsDevice() = default;

// Joins the parts without looking at them: "PC_CARD", folder path "sub" and name "a.usd" give
// "PC_CARD\sub\a.usd", while an empty folder path leaves two backslashes in a row.
std::string CWin32FsDevice::getFilePath(const PCC::CCatalogNode& node) const
{
    return m_name + "\\" + node.getFolderPath() + "\\" + node.getName();
}

void CWin32FsDevice::seedUniqueNames(std::uint32_t seed) { nameCounter().store(seed); }

void CWin32FsDevice::changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties,
    bool deleteFile, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    SDD::CEntryChange change;
    // A missing entry gives an empty node, which skips the deletion below and ends in
    // logicDeviceError.
    const PCC::CCatalogNodePtr changed = entry ? change.change(entry, properties) : PCC::CCatalogNodePtr();
    bool answered = static_cast<bool>(changed);
    if (changed && deleteFile) {
        FSAI::IAbstractFactory* access = files();
        // The folder comes from the given entry and the name from the changed one, so after a
        // rename the file is looked for under its new name. If the deletion fails the client is
        // told of an error, although the change gave a node.
        answered = access != nullptr
            && access->deleteFile(m_name + "\\" + entry->getFolderPath() + "\\" + changed->getName());
    }
    if (answered)
        callback->logicDeviceReceiveEntry(changed);
    else
        callback->logicDeviceError();
}

// The properties are ignored; the new entry is made from its name alone.
void CWin32FsDevice::createCatalogEntry(const std::string& name, SDDI::CPropertySet*,
    const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    // Lives to the end of the method, so the callback still runs with the factory locked and sees
    // the tree as this request left it.
    const CFolderAccess factory(folder);
    // The file comes into being when the entry is written.
    const PCC::CCatalogNodePtr entry
        = factory.get() != nullptr ? factory.get()->createEntry(name) : PCC::CCatalogNodePtr();
    if (entry)
        callback->logicDeviceReceiveEntry(entry);
    else
        callback->logicDeviceError();
}

void CWin32FsDevice::createCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    const CFolderAccess factory(folder);
    const PCC::CCatalogNodePtr made
        = factory.get() != nullptr ? factory.get()->createFolder(name) : PCC::CCatalogNodePtr();
    if (made)
        callback->logicDeviceReceiveFolder(made);
    else
        callback->logicDeviceError();
}

void CWin32FsDevice::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    const CFolderAccess factory(folder);
    // A missing folder, an entry passed as the folder and a refused removal all lead to the same
    // error answer.
    if (factory.get() != nullptr && factory.get()->removeEntry(name))
        callback->logicDeviceSuccess();
    else
        callback->logicDeviceError();
}

void CWin32FsDevice::deleteCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    const CFolderAccess factory(folder);
    // Success is reported with the parent folder that was passed in, not with logicDeviceSuccess
    // as for an entry, so a client has to handle logicDeviceReceiveFolder here.
    if (factory.get() != nullptr && factory.get()->removeFolder(name))
        callback->logicDeviceReceiveFolder(folder);
    else
        callback->logicDeviceError();
}

float CWin32FsDevice::getFreeSpace()
{
    FSAI::IAbstractFactory* access = files();
    // A float holds whole numbers exactly only up to 16777216, so larger figures are rounded.
    // Without a file factory the answer is zero, which looks the same as a full disk.
    return access != nullptr ? static_cast<float>(access->getFreeSpace(std::string())) : 0.0F;
}

float CWin32FsDevice::getTotalSpace()
{
    FSAI::IAbstractFactory* access = files();
    return access != nullptr ? static_cast<float>(access->getTotalSpace(std::string())) : 0.0F;
}

// Tries successive counter values, scrambled to hex, until one names no existing file. The name is
// only proposed: nothing is created or reserved on the disk.
void CWin32FsDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!folder || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        if (callback != nullptr)
            callback->logicDeviceError();
        return;
    }
    FSAI::IAbstractFactory* access = files();
    if (access == nullptr) {
        callback->logicDeviceError();
        return;
    }
    const std::string folderPath = getFilePath(*folder);
    // Appended to the stem as it is, so a dot has to be part of the extension.
    const std::string extension = mFilter ? mFilter->getDefaultExtension() : std::string();
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        char stem[16];
        // fetch_add hands each caller a different value, so concurrent requests get different
        // names until the counter wraps. The text takes nine characters and the terminator, which
        // fits the 16 bytes.
        std::snprintf(stem, sizeof stem, "a%08x", static_cast<unsigned>(scramble(nameCounter().fetch_add(1))));
        const std::string name = stem + extension;
        if (!access->exists(folderPath + "\\" + name)) {
            callback->logicDeviceReceiveEntryName(name);
            return;
        }
    }
    // Reached after 64 different names were all found taken.
    callback->logicDeviceError();
}

void CWin32FsDevice::open(SDDI::CPropertySet* propertyFilter, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    // The folder counts as it was when the device was made.
    if (!mFolder || !mFolder->hasMore()) {
        callback->logicDeviceError();
        return;
    }
    // Each call builds a separate tree, so nodes from earlier calls stay as they are. The shared
    // pointer keeps the entry filter alive for as long as a factory uses it, even after the device
    // is gone.
    auto* factory = new CWin32FsNodeFactory(m_name, mFilter, propertyFilter);
    const PCC::CCatalogNodePtr root(new PCC::CCatalogFolder("\\", nullptr, factory));
    // The local reference ends with this method, so the tree lives on only if the client takes its
    // own.
    callback->logicDeviceReceiveFolder(root);
}

void CWin32FsDevice::openCatalog(SDDI::ILogicDeviceClientCB* callback) { open(nullptr, callback); }

void CWin32FsDevice::openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
{
    // A null filter keeps what an earlier call set, and the device's own set is not assigned to
    // itself. This happens before open checks anything, so the set changes even when the opening
    // then fails.
    if (filter != nullptr && filter != mProperties.get())
        mProperties->assign(*filter);
    open(mProperties.get(), callback);
}

void CWin32FsDevice::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    // The counted pointer keeps the reader alive through the callback; a client that takes no
    // reference loses it afterwards. The file is not opened here, so a missing one shows only when
    // read is called.
    const MMU::CRcPtr<CWin32DeviceReader> reader(new CWin32DeviceReader(getFilePath(*entry)));
    reader->setEntrySize(entry->getSize());
    callback->logicDeviceReceiveReader(reader.get());
}

void CWin32FsDevice::openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!answerable(callback))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    // As with the reader, the client must take its own reference during the callback. An existing
    // file stays as it is until write is called.
    const MMU::CRcPtr<CWin32DeviceWriter> writer(new CWin32DeviceWriter(getFilePath(*entry)));
    callback->logicDeviceReceiveWriter(writer.get());
}

void CWin32FsDevice::registerDevices()
{
    SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
    if (manager == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    std::lock_guard<std::mutex> lock(gRegisteredLock);
    for (const CDeviceRow& row : kDevices) {
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> device(new CWin32FsDevice(row.name, row.makeFilter()));
        // Stored before attaching, so the list already holds a reference when the manager is given
        // the plain pointer.
        gRegistered.push_back(device);
        manager->attachDevice(device.get());
    }
}

void CWin32FsDevice::unregisterDevices()
{
    std::lock_guard<std::mutex> lock(gRegisteredLock);
    SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
    // Without a manager the detaching is skipped, but the references are still dropped below. The
    // list is cleared after the loop, so the pointers passed to detachDevice are still alive.
    for (const MMU::CRcPtr<SDDI::ILogicDeviceProvider>& device : gRegistered) {
        if (manager != nullptr)
            manager->detachDevice(device.get());
    }
    gRegistered.clear();
}

} // namespace SDDWin32
