/*
 * Keeps the content of catalogue entries as objects in a storage handler, found by a class name
 * and an object id taken from the entry. The device answers its clients through a callback and
 * gives out readers and writers that copy both values when they are made. The node factory creates
 * and removes entries under its lock, gets new ids from the handler and stores the child list
 * afterwards. Deleting and writing wait on a synch object, so the result is known when the call
 * returns.
 */
#include "persistence/pla/carchivebaseddevice.h"
#include "persistence/pla/cdevicerequest.h"

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/pla/platrace.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace PLA {

namespace {

    // Goes into the failure reports together with the line.
    constexpr const char* kSource = "carchivebaseddevice";

    using TLock = std::lock_guard<std::recursive_mutex>;

    PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

} // namespace

// A string in the class name property wins; otherwise the parent folder's name is used. An entry
// in a folder "Songs" without that property has the class name "Songs", and one with neither gives
// an empty string.
std::string CArchiveBasedDevice::classNameOf(PCC::CCatalogNode& entry)
{
    if (const PARI::CParameterPtr name = entry.getProperty(PARI::ZEL_PERSISTENT_CLASS_NAME)) {
        const PARI::CVariant* value = name->getValue(PARI::LAYER_TEMP, true);
        if (value != nullptr && value->isString())
            return value->getString();
    }
    const PCC::CCatalogFolder* parent = entry.getParentFolder();
    return parent != nullptr ? parent->getName() : std::string();
}

// Returns 0 for a missing or non-numeric id, and the writer refuses that value. Source and line
// come from the caller, so the report points to the place that needed the id.
std::uint16_t CArchiveBasedDevice::objectIdOf(PCC::CCatalogNode& entry, const char* source, int line)
{
    const PARI::CParameterPtr id = entry.getProperty(PARI::ZEL_PERSISTENT_OBJECT_ID);
    const PARI::CVariant* value = id ? id->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value == nullptr || !value->isNumeric()) {
        TCSI::assertFailed(source, line);
        return 0;
    }
    return static_cast<std::uint16_t>(value->getInt());
}

CArchiveBasedDevice::CArchiveBasedDevice(std::string catalogClassName, std::string deviceName, std::int32_t rootObject,
    CStorageHandler* storageHandler, std::string parentPath, std::int32_t maxEntries)
    : CInternalStorage(
        std::move(catalogClassName), std::move(deviceName), rootObject, storageHandler, std::move(parentPath))
    , mMaxEntries(maxEntries)
{
    // The root has to use this kind of factory for its entries to be tied to stored objects.
    setRootNodeFactory(new CArchiveBasedDeviceNodeFactory(nullptr, this));
}

// Deletes only the stored object; the catalogue entry stays, and removing it is the factory's
// removeEntry.
bool CArchiveBasedDevice::deleteStoredObject(const PCC::CCatalogNodePtr& entry)
{
    if (!entry || getStorageHandler() == nullptr)
        return false;
    const std::string className = classNameOf(*entry);
    const std::uint16_t objectId = objectIdOf(*entry, kSource, __LINE__);
    PLAI::CAccessSynch synch;
    getStorageHandler()->deleteObject(className.c_str(), objectId, &synch);
    // The synch is a local that the handler was given, so the wait has to end before it goes out
    // of scope.
    synch.waitForCompletion();
    return synch.isSuccess();
}

void CArchiveBasedDevice::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    // Checked before anything else: without a callback that can be answered, no entry is removed.
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    // A folder without a factory is answered with false, and removeEntry is then not called.
    CDeviceRequest::answerDone(*callback, factory != nullptr && factory->removeEntry(name));
}

// Folders cannot be deleted on this device, so the answer is an error whatever the name.
void CArchiveBasedDevice::deleteCatalogFolder(
    const std::string& /*name*/, const PCC::CCatalogNodePtr& /*folder*/, SDDI::ILogicDeviceClientCB* callback)
{
    if (CDeviceRequest::answerable(callback, kSource, __LINE__))
        callback->logicDeviceError();
}

float CArchiveBasedDevice::getFreeUserSpace()
{
    const float base = CInternalSpaceProvider::getFreeUserSpace();
    // A limit of zero or less means that the number of entries is not limited.
    if (mMaxEntries <= 0)
        return base;
    return limitBy(mMaxEntries, countOwnEntries(), base, false);
}

void CArchiveBasedDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    // Names are numbers here: with 7 as the largest the answer is "8", and without a factory it is
    // "1". The name is only suggested, not reserved, so two requests in a row can get the same
    // one.
    const std::int32_t largest = factory != nullptr ? CDeviceRequest::largestNumber(*factory, std::string()) : 0;
    // A 32-bit number takes at most 11 characters with its sign, plus the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(largest + 1));
    callback->logicDeviceReceiveEntryName(text);
}

void CArchiveBasedDevice::openCatalogEntryReader(
    const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    // The local handle lets go when this method returns, so a client that goes on using the reader
    // must hold a reference of its own.
    const MMU::CRcPtr<CArchiveBasedDeviceReader> reader(new CArchiveBasedDeviceReader(getStorageHandler(), entry));
    callback->logicDeviceReceiveReader(reader.get());
}

void CArchiveBasedDevice::openCatalogEntryWriter(
    const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    // A writer is handed out even for an entry without a usable id; its write then returns false.
    // As with the reader, the client needs its own reference.
    const MMU::CRcPtr<CArchiveBasedDeviceWriter> writer(new CArchiveBasedDeviceWriter(getStorageHandler(), entry));
    callback->logicDeviceReceiveWriter(writer.get());
}

// Gives sub-folders a factory of the same kind, so that entries below them get object ids too.
CInternalCatalogNodeFactory* CArchiveBasedDeviceNodeFactory::createChildFactory(
    SDDI::CPropertySet* propertyFilter, TStorageLink link)
{
    return new CArchiveBasedDeviceNodeFactory(propertyFilter, std::move(link));
}

PCC::CCatalogNodePtr CArchiveBasedDeviceNodeFactory::createEntry(
    const std::string& name, const PARI::IParameterSet& properties)
{
    const TLock lock(getLock());
    // The catalogue has to be loaded before the name is looked up. The name must be free among
    // entries and folders alike.
    if (!loadCatalog() || findLoaded(name, true) || findLoaded(name, false))
        return {};
    CStorageHandler* handler = getStorageHandler();
    if (handler == nullptr)
        return {};
    // The folder's name serves as the class name, the same one classNameOf falls back to for an
    // entry without that property.
    const std::string className = getOwnerName();
    const std::uint16_t objectId = handler->assignNewObjectId(className.c_str());
    // An id of 0 means that the handler had none to give.
    if (objectId == 0) {
        TCSI::assertFailed(kSource, __LINE__);
        return {};
    }
    // Stored before the entry is made, so a failure here leaves the child list as it was.
    if (!handler->storeCatalog())
        return {};
    PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, getOwnerNode()));
    for (const auto& [id, parameter] : properties.getMembers()) {
        // The id is the system's to give.
        if (id != PARI::ZEL_PERSISTENT_OBJECT_ID)
            entry->setProperty(parameter);
    }
    entry->setProperty(intParameter(PARI::ZEL_PERSISTENT_OBJECT_ID, objectId).get());
    // The entry must be in the list before storeChildren, or the stored list would lack it.
    appendChild(entry);
    return storeChildren() ? entry : PCC::CCatalogNodePtr();
}

PCC::CCatalogNodePtr CArchiveBasedDeviceNodeFactory::createEntry(const std::string& name)
{
    // With an empty set the object id is the only property given to the entry.
    const PARI::CReadParamSet none;
    return createEntry(name, none);
}

bool CArchiveBasedDeviceNodeFactory::removeEntry(const std::string& name)
{
    const TLock lock(getLock());
    loadCatalog();
    const PCC::CCatalogNodePtr entry = findLoaded(name, true);
    // A name that is not there is no error: the list is stored and that result is returned.
    if (!entry)
        return storeChildren();
    // Without an object id there is no stored object to delete, and the entry is left in the list.
    if (!entry->hasProperty(PARI::ZEL_PERSISTENT_OBJECT_ID))
        return false;
    CStorageHandler* handler = getStorageHandler();
    if (handler == nullptr)
        return false;
    PLAI::CAccessSynch synch;
    handler->deleteObject(getOwnerName().c_str(), CArchiveBasedDevice::objectIdOf(*entry, kSource, __LINE__), &synch);
    // The factory's lock stays held during the wait, so other threads cannot change the children
    // between the lookup and the drop.
    synch.waitForCompletion();
    // An entry whose object is already gone must still be removable.
    if (!synch.isSuccess())
        traceText(TCSI::eTraceError, "CArchiveBasedDeviceNodeFactory::removeEntry: " + name + " failed");
    dropChild(entry);
    return storeChildren();
}

// Class name, id and file name are copied here, so renaming the entry later does not affect an
// open reader. A null entry leaves them unset.
CArchiveBasedDeviceReader::CArchiveBasedDeviceReader(CStorageHandler* storageHandler, const PCC::CCatalogNodePtr& entry)
    : mStorageHandler(storageHandler)
{
    if (!entry)
        return;
    mClassName = CArchiveBasedDevice::classNameOf(*entry);
    mObjectId = CArchiveBasedDevice::objectIdOf(*entry, kSource, __LINE__);
    mFileName = entry->getName();
}

void CArchiveBasedDeviceReader::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
    SERI::CSimpleAttribute<std::string> className("ClassName", &mClassName, true);
    sink.addSimpleAttribute(className);
}

bool CArchiveBasedDeviceReader::read(SERI::ISerializable& object)
{
    // Lives until the method returns, so the load is inside the measured time.
    TCSI::CTimeTrace time(getTraceArea(), TCSI::eTraceInfo, 0,
        "PLA::CArchiveBasedDeviceReader::read(SERI::SERISerializable & aSerializable)");
    // Only a complex type carries an object id; any other object is refused.
    auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
    if (complex == nullptr || mStorageHandler == nullptr)
        return false;
    // The id reaches loadObject only through the object, so it has to be set first.
    complex->setObjectId(mObjectId);
    return mStorageHandler->loadObject(*complex, mFileName.c_str(), mClassName.c_str());
}

CArchiveBasedDeviceWriter::CArchiveBasedDeviceWriter(CStorageHandler* storageHandler, const PCC::CCatalogNodePtr& entry)
    : mStorageHandler(storageHandler)
{
    if (!entry)
        return;
    mClassName = CArchiveBasedDevice::classNameOf(*entry);
    mObjectId = CArchiveBasedDevice::objectIdOf(*entry, kSource, __LINE__);
}

void CArchiveBasedDeviceWriter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> className("ClassName", &mClassName, true);
    sink.addSimpleAttribute(className);
}

bool CArchiveBasedDeviceWriter::write(SERI::ISerializable& object)
{
    auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
    // An id of 0 comes from an entry without a usable one, so there is nothing to store the object
    // under.
    if (complex == nullptr || mObjectId == 0 || mStorageHandler == nullptr)
        return false;
    complex->setObjectId(mObjectId);
    PLAI::CAccessSynch synch;
    mStorageHandler->storeObject(*complex, &synch, mClassName.c_str());
    // The handler was given references to the object and the synch; waiting keeps both in place
    // until it has finished.
    synch.waitForCompletion();
    return synch.isSuccess();
}

} // namespace PLA
