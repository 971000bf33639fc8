/*
 * Presents catalogue entries as files on disk, with paths built from the parent path, the entry's
 * folder path and its name. A request comes with a callback and is answered through it; changes to
 * the children are passed to the child node factory of the folder. That factory works on the
 * loaded children under its lock and stores the catalogue afterwards. Readers and writers hold
 * names and the storage handler, so file contents are not touched until read or write is called.
 * File sizes come from a folder listing taken when the children are freshly loaded.
 */
#include "persistence/pla/cfilebaseddevice.h"

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/cfileinfo.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ifileenumerator.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cdevicerequest.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/pla/platrace.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace PLA {

namespace {

    constexpr const char* kSource = "cfilebaseddevice";

    using TLock = std::lock_guard<std::recursive_mutex>;

    // The result can be null, so callers test it before use.
    FSAI::IAbstractFactory* files() { return CDeviceRequest::files(kSource, __LINE__); }

    // Both the listed file names and the entry names pass through here, so a size is matched
    // without regard to case. The text is taken by value, which leaves the caller's name
    // unchanged.
    std::string upper(std::string text)
    {
        SERI::CUtilities::toUpper(text);
        return text;
    }

} // namespace

CFileBasedDevice::CFileBasedDevice(std::string catalogClassName, std::string deviceName, std::int32_t rootObject,
    CStorageHandler* storageHandler, std::string parentPath, std::string extension, std::int32_t maxEntries)
    : CInternalStorage(
        std::move(catalogClassName), std::move(deviceName), rootObject, storageHandler, std::move(parentPath))
    , mExtension(std::move(extension))
    , mMaxEntries(maxEntries)
{
    // The factory is given this device as its storage; its device() casts that back to reach the
    // entry paths.
    setRootNodeFactory(new CFileBasedDeviceNodeFactory(getFilterSet(), this));
}

std::string CFileBasedDevice::getEntryFolder(const PCC::CCatalogNode& entry) const
{
    const std::string folders = entry.getFolderPath();
    // An empty folder path must not add a separator: getEntryPath appends its own, and the path
    // would then hold two in a row. With parent "P" and folders "MyDesign" the result is
    // "P\MyDesign".
    return folders.empty() ? getParentPath() : getParentPath() + "\\" + folders;
}

std::string CFileBasedDevice::getEntryPath(const PCC::CCatalogNode& entry) const
{
    return getEntryFolder(entry) + "\\" + entry.getName();
}

bool CFileBasedDevice::deleteStoredObject(const PCC::CCatalogNodePtr& entry)
{
    FSAI::IAbstractFactory* access = files();
    // Deletes the file alone and leaves the catalogue node as it is. The entry is tested first
    // because getEntryPath needs a node.
    return entry && access != nullptr && access->deleteFile(getEntryPath(*entry));
}

void CFileBasedDevice::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    CDeviceRequest::answerDone(*callback, factory != nullptr && factory->removeEntry(name));
}

void CFileBasedDevice::deleteCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    // Success needs both the removal and the storing of the catalogue. Unlike removeEntry, which
    // ends by storing its children itself, the storing is requested here.
    if (factory != nullptr && factory->removeFolder(name) && getStorageHandler() != nullptr
        && getStorageHandler()->storeCatalog())
        callback->logicDeviceSuccess();
    else
        callback->logicDeviceError();
}

float CFileBasedDevice::getFreeUserSpace()
{
    const float base = CInternalSpaceProvider::getFreeUserSpace();
    if (mMaxEntries <= 0)
        return base;
    // Minus one means that nothing could be counted and the base value stands. It must differ from
    // 0, which is a valid count for an empty root.
    std::int32_t count = -1;
    {
        const std::lock_guard<std::mutex> counting(mCatalogLock);
        const PCC::CCatalogNodePtr root = mCatalog.getCatalog(*this);
        PCC::IChildNodeFactory* factory = root ? root->getChildNodeFactory() : nullptr;
        if (factory != nullptr) {
            // Held across the call and size(), because getChildren returns a reference to the
            // shared list. The mutex is recursive, so getChildren can lock it again.
            const TLock lock(factory->getLock());
            count = static_cast<std::int32_t>(factory->getChildren().size());
        }
    }
    if (count < 0)
        return base;
    return limitBy(mMaxEntries, count, base, false);
}

void CFileBasedDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    const std::string stem = folder ? folder->getName() : std::string();
    // Gaps are not filled: with MyDesign1.exp and MyDesign7.exp in the folder the next name is
    // MyDesign8.exp. Without a factory the number starts from 0 and the name ends in 1. Nothing is
    // reserved until an entry is created.
    const std::int32_t largest = factory != nullptr ? CDeviceRequest::largestNumber(*factory, stem) : 0;
    callback->logicDeviceReceiveEntryName(stem + std::to_string(largest + 1) + mExtension);
}

void CFileBasedDevice::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    // The local pointer gives up its reference on return, so a receiver that keeps the reader must
    // take its own during the callback.
    const MMU::CRcPtr<CFileBasedDeviceReader> reader(
        new CFileBasedDeviceReader(getStorageHandler(), entry, getEntryFolder(*entry)));
    // This is the size the node holds; the file is not measured here.
    reader->setEntrySize(entry->getSize());
    callback->logicDeviceReceiveReader(reader.get());
}

void CFileBasedDevice::openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    const MMU::CRcPtr<CFileBasedDeviceWriter> writer(
        new CFileBasedDeviceWriter(getStorageHandler(), getEntryPath(*entry)));
    callback->logicDeviceReceiveWriter(writer.get());
}

// Null when the storage is missing or of another type, which the callers test for.
CFileBasedDevice* CFileBasedDeviceNodeFactory::device() const { return dynamic_cast<CFileBasedDevice*>(getStorage()); }

// Subfolders get the same kind of factory, so file sizes, moves and deletions work there too.
CInternalCatalogNodeFactory* CFileBasedDeviceNodeFactory::createChildFactory(
    SDDI::CPropertySet* propertyFilter, TStorageLink link)
{
    return new CFileBasedDeviceNodeFactory(propertyFilter, std::move(link));
}

PCC::CCatalogNodePtr CFileBasedDeviceNodeFactory::createEntry(
    const std::string& name, const PARI::IParameterSet& properties)
{
    const TLock lock(getLock());
    // A name already in use gives a null node and leaves the catalogue alone.
    if (hasChild(name))
        return {};
    PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, getOwnerNode()));
    for (const auto& [id, parameter] : properties.getMembers()) {
        if (id == PARI::ZEL_CATALOG_IS_READ_ONLY) {
            const PARI::CVariant* value = parameter != nullptr ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
            // Only a bool or numeric value can set the flag; a missing or other value makes the
            // entry writable. The flag goes to the node and is not kept as a property.
            entry->setReadOnly(value != nullptr && (value->isBool() || value->isNumeric()) && value->getBool());
            continue;
        }
        entry->setProperty(parameter);
    }
    appendChild(entry);
    // The node is handed out only if the catalogue was stored. The entry's file is not created
    // here.
    return storeChildren() ? entry : PCC::CCatalogNodePtr();
}

PCC::CCatalogNodePtr CFileBasedDeviceNodeFactory::createEntry(const std::string& name)
{
    const PARI::CReadParamSet none;
    return createEntry(name, none);
}

const PCC::IChildNodeFactory::TNodeList& CFileBasedDeviceNodeFactory::getChildren()
{
    const TLock lock(getLock());
    // Asked before the base call, since that call does the loading. Sizes are therefore read once
    // per fresh listing, not at every access.
    const bool fresh = needsLoading();
    const TNodeList& children = CInternalCatalogNodeFactory::getChildren();
    if (fresh)
        takeFileSizes(children);
    return children;
}

void CFileBasedDeviceNodeFactory::takeFileSizes(const TNodeList& children)
{
    CFileBasedDevice* owner = device();
    const auto first = std::find_if(
        children.begin(), children.end(), [](const PCC::CCatalogNodePtr& child) { return child && child->isEntry(); });
    // The children of one folder share a directory, so the first entry is enough to find it. With
    // subfolders alone there is nothing to measure.
    if (owner == nullptr || first == children.end())
        return;
    FSAI::IAbstractFactory* access = files();
    FSAI::CFileEnumeratorPtr items
        = access != nullptr ? access->createEnumerator(owner->getEntryFolder(**first)) : FSAI::CFileEnumeratorPtr();
    if (!items)
        return;
    std::map<std::string, std::uint32_t> sizes;
    while (items->hasMore()) {
        const FSAI::CFileInfo item = items->getNext();
        // Folders are left out, so a directory cannot lend its size to an entry of the same name.
        if ((item.attributes & FSAI::CFileInfo::FOLDER) == 0)
            sizes[upper(item.name)] = item.size;
    }
    for (const PCC::CCatalogNodePtr& child : children) {
        if (!child || !child->isEntry())
            continue;
        const auto size = sizes.find(upper(child->getName()));
        // An entry without a file gets 0, which also clears an earlier size.
        child->setSize(size != sizes.end() ? size->second : 0);
    }
}

bool CFileBasedDeviceNodeFactory::removeEntry(const std::string& name)
{
    const TLock lock(getLock());
    // findLoaded looks only at loaded children, so loading has to come first.
    loadCatalog();
    const PCC::CCatalogNodePtr entry = findLoaded(name, true);
    if (entry) {
        FSAI::IAbstractFactory* access = files();
        CFileBasedDevice* owner = device();
        // An entry whose file is gone already is still taken out.
        if (access == nullptr || owner == nullptr || !access->deleteFile(owner->getEntryPath(*entry)))
            traceText(TCSI::eTraceError, "CFileBasedDeviceNodeFactory::removeEntry: " + name + " failed");
        dropChild(entry);
    }
    // The result tells whether the catalogue was stored, not whether the name was found.
    return storeChildren();
}

bool CFileBasedDeviceNodeFactory::renameEntry(PCC::CCatalogNode& entry, const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    CFileBasedDevice* owner = device();
    // A name another node has would list two nodes on one file. The loaded
    // children are asked, not reread: the change works on them.
    if (access == nullptr || owner == nullptr || findLoaded(name, true) || findLoaded(name, false))
        return false;
    // Both paths are taken while the node still has its old name, because getEntryPath derives the
    // path from it.
    const std::string from = owner->getEntryPath(entry);
    const std::string to = owner->getEntryFolder(entry) + "\\" + name;
    if (!access->moveFile(from, to))
        return false;
    // Changed only after the move, so a failed move leaves node and file under the same old name.
    entry.setName(name);
    return true;
}

// Copies the name instead of keeping the node, so a later rename of the entry does not change this
// reader.
CFileBasedDeviceReader::CFileBasedDeviceReader(
    CStorageHandler* storageHandler, const PCC::CCatalogNodePtr& entry, const std::string& folder)
    : mFileName(entry ? entry->getName() : std::string())
    , mPathName(folder)
    , mStorageHandler(storageHandler)
{
}

void CFileBasedDeviceReader::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
    SERI::CSimpleAttribute<std::string> pathName("PathName", &mPathName, true);
    sink.addSimpleAttribute(pathName);
}

bool CFileBasedDeviceReader::read(SERI::ISerializable& object)
{
    // Any serializable: a design document reads the file's bytes itself.
    return mStorageHandler != nullptr && mStorageHandler->loadSerializable(object, mPathName.c_str(), mFileName.c_str());
}

// The file name here is the whole path, whereas the reader keeps folder and name apart.
CFileBasedDeviceWriter::CFileBasedDeviceWriter(CStorageHandler* storageHandler, const std::string& path)
    : mFileName(path)
    , mStorageHandler(storageHandler)
{
}

void CFileBasedDeviceWriter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
}

bool CFileBasedDeviceWriter::write(SERI::ISerializable& object)
{
    return mStorageHandler != nullptr && mStorageHandler->storeSerializable(object, mFileName.c_str());
}

} // namespace PLA
