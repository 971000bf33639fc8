/*
 * Simulates storage devices in memory: a tree of catalog nodes holds the names and sizes, and a
 * map from node path to bytes holds the contents. Tests build and inspect a device directly, while
 * client code uses the callback interface. A client request is recorded and its work posted to a
 * runner, which the devices of one manager share; the posted work changes the tree or the map and
 * calls the callback. Readers and writers carry whole byte strings between the map and
 * serializable objects. The device's mutex guards the map and the request list.
 */
#include "links/testing/adxfakedevices.h"

#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/centrychange.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"

#include <algorithm>

namespace ADXTest {

namespace {
    // Null for an empty pointer as well as for an entry, so callers need one test. The cast relies
    // on a node that is not an entry being a folder.
    PCC::CCatalogFolder* asFolder(const PCC::CCatalogNodePtr& node)
    {
        return node.get() == nullptr || node->isEntry() ? nullptr : static_cast<PCC::CCatalogFolder*>(node.get());
    }

    // Keeps its own copy of the bytes, so a later write to the entry does not change what an open
    // reader returns. A read() builds a new input and so starts at the first byte again.
    class CFakeReader : public SDDI::CDeviceCatalogReader {
    public:
        explicit CFakeReader(std::string bytes)
            : mBytes(std::move(bytes))
        {
        }
        bool read(SERI::ISerializable& object) override
        {
            SERI::CTextFileInput::TReaderPtr reader(
                new SERI::CStringBufferReader(mBytes.data(), static_cast<std::int32_t>(mBytes.size())));
            SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eByteStream);
            object.readFrom(input);
            return true;
        }

    private:
        std::string mBytes;
    };

    // What is written lands in the device's contents when the writer goes.
    class CFakeWriter : public SDDI::CDeviceCatalogWriter {
    public:
        explicit CFakeWriter(std::function<void(const std::string&)> store)
            : mStore(std::move(store))
        {
        }
        bool write(SERI::ISerializable& object) override
        {
            std::string bytes;
            {
                SERI::CTextFileOutput::TWriterPtr writer(new SERI::CStringBufferWriter(bytes));
                SERI::CTextFileOutput output(writer, SERI::CTextFileOutput::eByteStream);
                object.writeTo(output);
                output.flush();
            }
            // Runs within write(), after the flush and with the complete bytes of this call, so a
            // second write() replaces the contents and does not append.
            mStore(bytes);
            return true;
        }

    private:
        std::function<void(const std::string&)> mStore;
    };
} // namespace

PCC::CCatalogNodePtr CFakeFolderFactory::createEntry(const std::string& name, const PARI::IParameterSet&)
{
    return createEntry(name);
}

PCC::CCatalogNodePtr CFakeFolderFactory::createEntry(const std::string& name)
{
    mChildren.emplace_back(new PCC::CCatalogEntry(name, mOwner));
    return mChildren.back();
}

// Does not look for an existing child of that name. folder() and createCatalogFolder() search with
// findChild() first, which keeps them from adding a second one.
PCC::CCatalogNodePtr CFakeFolderFactory::createFolder(const std::string& name)
{
    // The new folder gets a factory of its own, and with it its own list of children.
    mChildren.emplace_back(new PCC::CCatalogFolder(name, mOwner, new CFakeFolderFactory));
    return mChildren.back();
}

// Compares names only, so the first match goes, whether it is an entry or a folder.
bool CFakeFolderFactory::removeEntry(const std::string& name)
{
    const auto at = std::find_if(
        mChildren.begin(), mChildren.end(), [&name](const PCC::CCatalogNodePtr& c) { return c->getName() == name; });
    if (at == mChildren.end())
        return false;
    mChildren.erase(at);
    return true;
}

bool CFakeFolderFactory::renameEntry(PCC::CCatalogNode& entry, const std::string& name)
{
    if (!SDDI::isPlainName(name))
        return false;
    entry.setName(name);
    return true;
}

CFakeDevice::CFakeDevice(std::string name, oxf::test::Runner& answers)
    : mName(std::move(name))
    , mAnswers(answers)
    , mRoot(new PCC::CCatalogFolder(mName, nullptr, new CFakeFolderFactory))
{
}

CFakeDevice::~CFakeDevice() = default;

// Walks the path part by part and creates what is missing, so a second call with the same path
// gives the same node. For "a/b" the first turn takes "a" and goes on at 2; the second finds no
// slash, takes "b" up to the size 3 and sets the position to 4, which ends the loop. An empty path
// gives the root. Parts before the last must not name an entry, since an entry has no children to
// search.
PCC::CCatalogNodePtr CFakeDevice::folder(const std::string& path)
{
    PCC::CCatalogNodePtr at = mRoot;
    std::size_t from = 0;
    while (from <= path.size() && !path.empty()) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        PCC::CCatalogNodePtr child = asFolder(at)->findChild(name);
        if (child.get() == nullptr)
            child = at->getChildNodeFactory()->createFolder(name);
        at = child;
        from = slash + 1;
    }
    return at;
}

// Splits at the last slash: "a/b/c" puts an entry "c" into folder "a/b", which is created if
// missing, and a path without a slash goes into the root.
PCC::CCatalogNodePtr CFakeDevice::entry(const std::string& path, const std::string& bytes)
{
    const std::size_t slash = path.rfind('/');
    PCC::CCatalogNodePtr parent = slash == std::string::npos ? mRoot : folder(path.substr(0, slash));
    PCC::CCatalogNodePtr node
        = parent->getChildNodeFactory()->createEntry(slash == std::string::npos ? path : path.substr(slash + 1));
    node->setSize(static_cast<std::uint32_t>(bytes.size()));
    std::lock_guard<std::mutex> lock(mMutex);
    // The key is the path the node reports, not the argument. Reader, writer and contents() use
    // the same key, so they meet the same bytes.
    mContents[node->getPath()] = bytes;
    return node;
}

// The same walk as in folder(), but without creating: a missing part, or an entry in the middle of
// the path, gives an empty pointer.
PCC::CCatalogNodePtr CFakeDevice::find(const std::string& path)
{
    PCC::CCatalogNodePtr at = mRoot;
    std::size_t from = 0;
    while (!path.empty() && from <= path.size()) {
        PCC::CCatalogFolder* folder = asFolder(at);
        if (folder == nullptr)
            return {};
        const std::size_t slash = std::min(path.find('/', from), path.size());
        at = folder->findChild(path.substr(from, slash - from));
        if (at.get() == nullptr)
            return {};
        from = slash + 1;
    }
    return at;
}

// A missing path and an entry without bytes both give an empty string; find() tells them apart.
std::string CFakeDevice::contents(const std::string& path)
{
    PCC::CCatalogNodePtr node = find(path);
    std::lock_guard<std::mutex> lock(mMutex);
    return node.get() == nullptr ? std::string() : mContents[node->getPath()];
}

std::vector<std::string> CFakeDevice::requests()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

// Records the request when it is made, not when it is answered, so requests() also lists those
// still pending. The lock ends before the post because posted work takes the same mutex itself.
void CFakeDevice::answer(const std::string& request, std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.push_back(request);
    }
    mAnswers.post(std::move(work));
}

void CFakeDevice::changeCatalogEntry(
    const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool, SDDI::ILogicDeviceClientCB* callback)
{
    // The work may run after the caller has dropped its property set, so it holds a reference of
    // its own, which the work releases once the change is done.
    if (properties != nullptr)
        properties->addRef();
    answer("changeCatalogEntry " + entry->getName(), [this, entry, properties, callback] {
        // The device's own change: names are checked there.
        SDD::CEntryChange change;
        // A refusal is turned into an empty node, so it takes the same error path as a change that
        // failed.
        const PCC::CCatalogNodePtr changed = refuseChange ? PCC::CCatalogNodePtr() : change.change(entry, properties);
        if (properties != nullptr)
            properties->release();
        if (changed.get() == nullptr)
            callback->logicDeviceError();
        else
            callback->logicDeviceReceiveEntry(changed);
    });
}

void CFakeDevice::createCatalogEntry(const std::string& name, SDDI::CPropertySet*, const PCC::CCatalogNodePtr& folder,
    SDDI::ILogicDeviceClientCB* callback)
{
    answer("createCatalogEntry " + name, [this, name, folder, callback] {
        if (!SDDI::isPlainName(name) || folder.get() == nullptr) {
            callback->logicDeviceError();
            return;
        }
        PCC::CCatalogNodePtr node = folder->getChildNodeFactory()->createEntry(name);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The index operator creates the element if needed, and clear() empties one left from
            // a deleted entry with the same path, so a new entry starts without bytes.
            mContents[node->getPath()].clear();
        }
        callback->logicDeviceReceiveEntry(node);
    });
}

void CFakeDevice::createCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    answer("createCatalogFolder " + name, [name, folder, callback] {
        if (!SDDI::isPlainName(name) || asFolder(folder) == nullptr) {
            callback->logicDeviceError();
            return;
        }
        // An existing child of that name is handed back, so asking twice for a folder does not
        // give two.
        PCC::CCatalogNodePtr node = asFolder(folder)->findChild(name);
        if (node.get() == nullptr)
            node = folder->getChildNodeFactory()->createFolder(name);
        callback->logicDeviceReceiveFolder(node);
    });
}

void CFakeDevice::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    answer("deleteCatalogEntry " + name, [this, name, folder, callback] {
        // The order counts: with refuseDelete set or a name that is not plain, the evaluation
        // stops before the removal and the tree stays as it was.
        if (refuseDelete || !SDDI::isPlainName(name) || !folder->getChildNodeFactory()->removeEntry(name))
            callback->logicDeviceError();
        else
            callback->logicDeviceSuccess();
    });
}

void CFakeDevice::deleteCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    answer("deleteCatalogFolder " + name, [this, name, folder, callback] {
        if (refuseDelete || !SDDI::isPlainName(name) || !folder->getChildNodeFactory()->removeFolder(name))
            callback->logicDeviceError();
        else
            callback->logicDeviceSuccess();
    });
}

// Answers with an error in every case, so a client's handling of a device that cannot propose a
// name can be tested.
void CFakeDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    answer("makeUniqueEntryName", [callback] { callback->logicDeviceError(); });
}

void CFakeDevice::openCatalog(SDDI::ILogicDeviceClientCB* callback)
{
    answer("openCatalog", [this, callback] {
        if (refuseCatalog)
            callback->logicDeviceError();
        else
            callback->logicDeviceReceiveFolder(mRoot);
    });
}

void CFakeDevice::openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* callback) { openCatalog(callback); }

void CFakeDevice::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    answer("openCatalogEntryReader " + entry->getName(), [this, entry, callback] {
        if (refuseReader) {
            callback->logicDeviceError();
            return;
        }
        std::string bytes;
        {
            // The bytes are copied at the time of the answer. The lock ends before the callback,
            // which may call back into the device and need the mutex.
            std::lock_guard<std::mutex> lock(mMutex);
            bytes = mContents[entry->getPath()];
        }
        auto* reader = new CFakeReader(bytes);
        // The reference held here keeps the reader alive throughout the callback, even if the
        // callee takes and drops one of its own.
        reader->addRef();
        callback->logicDeviceReceiveReader(reader);
        reader->release();
    });
}

void CFakeDevice::openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    answer("openCatalogEntryWriter " + entry->getName(), [this, entry, callback] {
        // The store function captures the device by pointer, so the device must outlive the
        // writers it hands out. It sets the entry's size together with the bytes, which keeps the
        // two in step.
        auto* writer = new CFakeWriter([this, entry](const std::string& bytes) {
            std::lock_guard<std::mutex> lock(mMutex);
            mContents[entry->getPath()] = bytes;
            entry->setSize(static_cast<std::uint32_t>(bytes.size()));
        });
        writer->addRef();
        callback->logicDeviceReceiveWriter(writer);
        writer->release();
    });
}

CFakeDeviceMGR::CFakeDeviceMGR(OMThread* answers)
    : mRunner(std::make_unique<oxf::test::Runner>(answers))
{
}

CFakeDeviceMGR::~CFakeDeviceMGR() = default;

CFakeDevice& CFakeDeviceMGR::addDevice(const std::string& name)
{
    // Held by pointer, so references returned earlier stay valid when more devices are added.
    mDevices.push_back(std::make_unique<CFakeDevice>(name, *mRunner));
    return *mDevices.back();
}

std::vector<std::string> CFakeDeviceMGR::requested()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequested;
}

void CFakeDeviceMGR::requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequested.push_back(name);
    }
    // The lookup is part of the posted work, so a device added before that work runs is found too.
    mRunner->post([this, name, callback] {
        SDDI::ILogicDevice* found = nullptr;
        // The loop does not stop at a match: of two devices with the same name the one added last
        // is reported, and an unknown name gives null.
        for (const auto& device : mDevices)
            if (device->getName() == name)
                found = device.get();
        callback->deviceNotificationReceiveDevice(found);
    });
}

// The enumerator gets plain pointers while the manager keeps ownership, so they are valid only as
// long as the manager lives.
void CFakeDeviceMGR::getKnownDevices(SDDI::IDeviceNotificationCB* callback)
{
    mRunner->post([this, callback] {
        std::vector<SDDI::ILogicDevice*> devices;
        for (const auto& device : mDevices)
            devices.push_back(device.get());
        callback->deviceNotificationCurrentDevices(new SDDI::CDeviceEnumerator(std::move(devices)));
    });
}

} // namespace ADXTest
