#include "persistence/pla/cfolderbaseddevice.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ccatalogwalker.h"
#include "persistence/pcc/ichildnodevalidator.h"
#include "persistence/pla/carchivebaseddevice.h"
#include "persistence/pla/cdevicerequest.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/sdd/centrychange.h"
#include "persistence/sdd/centrypreview.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace PLA {

namespace {

    constexpr const char* kSource = "cfolderbaseddevice";

    using TLock = std::lock_guard<std::recursive_mutex>;

    FSAI::IAbstractFactory* files() { return CDeviceRequest::files(kSource, __LINE__); }

    std::int32_t indexOf(PCC::CCatalogNode& node)
    {
        const PARI::CParameterPtr index = node.getProperty(PARI::ZEL_CATALOG_NODE_INDEX);
        const PARI::CVariant* value = index ? index->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->isNumeric() ? value->getInt() : 0;
    }

    PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

} // namespace

CFolderBasedDevice::CFolderBasedDevice(std::string deviceName, std::string folderPath, std::string namePrefix,
    std::int32_t form, std::int32_t maxEntries, CStorageHandler* storageHandler,
    std::shared_ptr<PCC::IChildNodeValidator> filter)
    : mDeviceName(std::move(deviceName))
    , mFolderPath(std::move(folderPath))
    , mNamePrefix(std::move(namePrefix))
    , mForm(form)
    , mMaxEntries(maxEntries)
    , mFilter(new SDDI::CPropertySet)
    , mStorageHandler(storageHandler)
    , mFileFilter(std::move(filter))
{
}

CFolderBasedDevice::~CFolderBasedDevice() = default;

std::string CFolderBasedDevice::getEntryPath(const PCC::CCatalogNode& entry) const
{
    // The device's root folder is the folder path itself.
    std::string folders = entry.getFolderPath();
    const std::size_t first = folders.find('\\');
    folders = first == std::string::npos ? std::string() : folders.substr(first + 1);
    return mFolderPath + "\\" + (folders.empty() ? std::string() : folders + "\\") + entry.getName();
}

void CFolderBasedDevice::changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties,
    bool deleteFile, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    auto* factory = entry ? dynamic_cast<CFolderBasedNodeFactory*>(entry->getChildNodeFactory()) : nullptr;
    if (factory == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        callback->logicDeviceError();
        return;
    }
    const MMU::CRcPtr<SDDI::CPropertySet> changes(properties != nullptr
            ? new SDDI::CPropertySet(static_cast<const PARI::IParameterSet&>(*properties))
            : new SDDI::CPropertySet);
    changes->addParameter(intParameter(PARI::ZEL_CATALOG_NODE_INDEX, factory->nextIndex()));
    SDD::CEntryChange change;
    const PCC::CCatalogNodePtr changed = change.change(entry, changes.get());
    // The meta file keeps what the change leaves alone (the object id
    // first of all).
    const std::string metaFile = CFolderBasedNodeFactory::metaFileOf(factory->getFolderPath(), entry->getName());
    const PCC::CCatalogNodePtr stored(new PCC::CCatalogEntry(entry->getName(), nullptr));
    CFolderBasedNodeFactory::readMetaFile(*stored, metaFile);
    for (const auto& [id, parameter] : changes->getMembers())
        stored->setProperty(parameter);
    CFolderBasedNodeFactory::writeMetaFile(metaFile, stored->getPropertySet());
    bool answered = static_cast<bool>(changed);
    if (answered && deleteFile) {
        FSAI::IAbstractFactory* access = files();
        answered = access != nullptr && access->deleteFile(getEntryPath(*entry));
    }
    if (answered)
        callback->logicDeviceReceiveEntry(changed);
    else
        callback->logicDeviceError();
}

void CFolderBasedDevice::createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties,
    const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    if (factory == nullptr || !SDDI::isPlainName(name)) {
        callback->logicDeviceError();
        return;
    }
    const PARI::CReadParamSet none;
    const PCC::CCatalogNodePtr entry = factory->createEntry(
        name, properties != nullptr ? static_cast<const PARI::IParameterSet&>(*properties) : none);
    CDeviceRequest::answerEntry(*callback, entry);
}

void CFolderBasedDevice::createCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    const PCC::CCatalogNodePtr made
        = factory != nullptr && SDDI::isPlainName(name) ? factory->createFolder(name) : PCC::CCatalogNodePtr();
    CDeviceRequest::answerFolder(*callback, made);
}

void CFolderBasedDevice::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    CDeviceRequest::answerDone(*callback, factory != nullptr && SDDI::isPlainName(name) && factory->removeEntry(name));
}

void CFolderBasedDevice::deleteCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    if (factory != nullptr && SDDI::isPlainName(name) && factory->removeFolder(name))
        callback->logicDeviceReceiveFolder(folder);
    else
        callback->logicDeviceError();
}

float CFolderBasedDevice::getFreeUserSpace()
{
    const float base = CInternalSpaceProvider::getFreeUserSpace();
    if (mMaxEntries <= 0)
        return base;
    return limitBy(mMaxEntries, countOwnEntries(), base, false);
}

void CFolderBasedDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    const std::int32_t largest = factory != nullptr ? CDeviceRequest::largestNumber(*factory, mNamePrefix) : 0;
    const std::string extension = mFileFilter ? mFileFilter->getDefaultExtension() : std::string();
    callback->logicDeviceReceiveEntryName(mNamePrefix + std::to_string(largest + 1) + extension);
}

void CFolderBasedDevice::openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
{
    if (filter != nullptr && filter != mFilter.get())
        mFilter->assign(*filter);
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    auto* factory = new CFolderBasedNodeFactory(this, mFolderPath, mFilter.get(), mFileFilter, true);
    const PCC::CCatalogNodePtr root(new PCC::CCatalogFolder(mDeviceName, nullptr, factory));
    callback->logicDeviceReceiveFolder(root);
}

void CFolderBasedDevice::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    const MMU::CRcPtr<CFolderBasedDeviceReader> reader(new CFolderBasedDeviceReader(getEntryPath(*entry), mForm));
    reader->setEntrySize(entry->getSize());
    callback->logicDeviceReceiveReader(reader.get());
}

void CFolderBasedDevice::openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    const std::int32_t objectId = CArchiveBasedDevice::objectIdOf(*entry, kSource, __LINE__);
    const MMU::CRcPtr<CFolderBasedDeviceWriter> writer(
        new CFolderBasedDeviceWriter(getEntryPath(*entry), objectId, mForm));
    callback->logicDeviceReceiveWriter(writer.get());
}

CFolderBasedNodeFactory::CFolderBasedNodeFactory(CFolderBasedDevice* device, std::string folderPath,
    SDDI::CPropertySet* propertyFilter, std::shared_ptr<PCC::IChildNodeValidator> fileFilter, bool showSubFolders)
    : mDevice(device)
    , mFolderPath(std::move(folderPath))
    , mShowSubFolders(showSubFolders)
    , mPropertyFilter(propertyFilter)
    , mFileFilter(std::move(fileFilter))
{
    setValidator(mFileFilter.get());
}

CFolderBasedNodeFactory::~CFolderBasedNodeFactory() { releaseChildren(); }

std::string CFolderBasedNodeFactory::metaFileOf(const std::string& folderPath, const std::string& name)
{
    const std::string text = folderPath + "/." + name;
    return text.substr(0, text.rfind('.')) + ".meta";
}

namespace {

    // The one complex attribute of a meta file.
    void streamProperties(SERI::IStreamer& streamer, PARI::IParameterSet& properties, bool writing)
    {
        SERI::CComplexAttribute attribute("Properties", &properties);
        if (writing)
            static_cast<SERI::IOutputStreamer&>(streamer).writeComplexAttribute(attribute);
        else
            static_cast<SERI::IInputStreamer&>(streamer).readComplexAttribute(attribute);
    }

} // namespace

bool CFolderBasedNodeFactory::writeMetaFile(const std::string& path, const PARI::IParameterSet& properties)
{
    SERI::CTextFileOutput output(path, SERI::CTextFileOutput::eByteStream);
    if (!output.isGood())
        return false;
    PARI::CReadParamSet copy;
    copy.assign(properties);
    streamProperties(output, copy, true);
    output.flush();
    return output.isGood();
}

void CFolderBasedNodeFactory::readMetaFile(PCC::CCatalogNode& node, const std::string& path)
{
    FSAI::IAbstractFactory* access = FSAI::IAbstractFactory::getInstance();
    // Most files have no meta file: nothing is opened or traced then.
    if (access == nullptr || !access->exists(path))
        return;
    SERI::CTextFileInput input(path, std::string(), SERI::CTextFileOutput::eByteStream);
    if (!input.isGood())
        return;
    PARI::CReadParamSet properties;
    streamProperties(input, properties, false);
    if (!input.isGood())
        return;
    for (const auto& [id, parameter] : properties.getMembers())
        node.setProperty(parameter);
}

void CFolderBasedNodeFactory::loadProperties(
    PCC::CCatalogNode& node, PARI::IParameterSet& properties, PARI::PARAM_ID id)
{
    if (id != PARI::ZEL_THUMBNAIL && id != PARI::EBY_DESIGN_COLOR_INFORMATION && id != PARI::kNoParameter)
        return;
    const std::string name = &node == static_cast<PCC::CCatalogNode*>(mOwner) ? std::string(".folder") : node.getName();
    SDD::loadEntryPreview(name, mFolderPath, &properties, FSAI::IAbstractFactory::getInstance());
}

PCC::CCatalogNodePtr CFolderBasedNodeFactory::createEntry(const std::string& name)
{
    PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, mOwner));
    mPending.push_back(entry);
    acceptPendingNodes();
    return entry;
}

PCC::CCatalogNodePtr CFolderBasedNodeFactory::createEntry(
    const std::string& name, const PARI::IParameterSet& properties)
{
    CStorageHandler* handler = mDevice != nullptr ? mDevice->getStorageHandler() : nullptr;
    // The ids belong to the device's folder, whichever device shows it and
    // whichever sub-folder the entry lies in.
    const std::string& path = mDevice != nullptr ? mDevice->getFolderPath() : mFolderPath;
    const std::size_t cut = path.find_last_of("/\\");
    const std::string className = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::uint16_t objectId = handler != nullptr ? handler->assignNewObjectId(className.c_str()) : 0;
    PARI::CReadParamSet set;
    set.assign(properties);
    set.addParameter(intParameter(PARI::ZEL_PERSISTENT_OBJECT_ID, objectId));
    set.addParameter(intParameter(PARI::ZEL_CATALOG_NODE_INDEX, nextIndex()));
    writeMetaFile(metaFileOf(mFolderPath, name), set);
    PCC::CCatalogNodePtr entry = createEntry(name);
    for (const auto& [id, parameter] : set.getMembers())
        entry->setProperty(parameter);
    return entry;
}

PCC::CCatalogNodePtr CFolderBasedNodeFactory::makeFolder(const std::string& name)
{
    auto* factory = new CFolderBasedNodeFactory(mDevice, mFolderPath + "\\" + name, nullptr, mFileFilter, true);
    PCC::CCatalogNodePtr folder(new PCC::CCatalogFolder(name, mOwner, factory));
    mPending.push_back(folder);
    return folder;
}

PCC::CCatalogNodePtr CFolderBasedNodeFactory::createFolder(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    // A failure keeps the flag, as a failed removal does: a folder not
    // listed yet is still listed from the disk.
    if (access == nullptr || !access->createDirectory(mFolderPath + "\\" + name))
        return {};
    mNeedsLoading = true;
    PCC::CCatalogNodePtr folder = makeFolder(name);
    acceptPendingNodes();
    return folder;
}

const PCC::IChildNodeFactory::TNodeList& CFolderBasedNodeFactory::getChildren()
{
    if (!mNeedsLoading)
        return mChildren;
    FSAI::IAbstractFactory* access = files();
    FSAI::CFileEnumeratorPtr items
        = access != nullptr ? access->createEnumerator(mFolderPath) : FSAI::CFileEnumeratorPtr();
    if (!items)
        return mChildren;
    releaseChildren();
    while (items->hasMore()) {
        const FSAI::CFileInfo item = items->getNext();
        if (item.name.empty() || item.name == "." || item.name == "..")
            continue;
        if ((item.attributes & FSAI::CFileInfo::FOLDER) != 0) {
            if (!mShowSubFolders)
                continue;
            auto* factory = new CFolderBasedNodeFactory(
                mDevice, mFolderPath + "\\" + item.name, mPropertyFilter.get(), mFileFilter, true);
            PCC::CCatalogNodePtr folder(new PCC::CCatalogFolder(item.name, mOwner, factory));
            readMetaFile(*folder, mFolderPath + "/" + item.name + "/.folder.meta");
            mPending.push_back(folder);
            acceptPendingNodes();
            continue;
        }
        if (mFileFilter && !mFileFilter->accept(item.name, mOwner))
            continue;
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(item.name, mOwner));
        entry->setSize(item.size);
        readMetaFile(*entry, metaFileOf(mFolderPath, item.name));
        mPending.push_back(entry);
        acceptPendingNodes();
    }
    acceptPendingNodes();
    mNeedsLoading = false;
    return mChildren;
}

void CFolderBasedNodeFactory::acceptPendingNodes()
{
    TNodeList pending = std::exchange(mPending, {});
    for (PCC::CCatalogNodePtr& node : pending) {
        if (!mPropertyFilter || mPropertyFilter->getSize() == 0 || !node->isEntry()
            || node->matchesProperties(*mPropertyFilter))
            mChildren.push_back(std::move(node));
    }
}

void CFolderBasedNodeFactory::releaseChildren()
{
    // Moved out first: a node that goes may reach this factory again.
    TNodeList children = std::exchange(mChildren, {});
    TNodeList pending = std::exchange(mPending, {});
    mNeedsLoading = true;
}

bool CFolderBasedNodeFactory::removeEntry(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    const bool removed = access != nullptr && access->deleteFile(mFolderPath + "/" + name)
        && access->deleteFile(metaFileOf(mFolderPath, name));
    // A failed removal keeps the flag: what changed meanwhile still shows.
    if (removed)
        mNeedsLoading = true;
    return removed;
}

bool CFolderBasedNodeFactory::removeFolder(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    const bool removed = access != nullptr && access->removeDirectory(mFolderPath + "\\" + name);
    if (removed)
        mNeedsLoading = true;
    return removed;
}

std::int32_t CFolderBasedNodeFactory::nextIndex()
{
    std::int32_t largest = 0;
    for (const PCC::CCatalogNodePtr& child : getChildren()) {
        if (child)
            largest = std::max(largest, indexOf(*child));
    }
    return largest + 1;
}

CFolderBasedDeviceReader::CFolderBasedDeviceReader(std::string filePath, std::int32_t form)
    : mFilePath(std::move(filePath))
    , mForm(form)
{
}

void CFolderBasedDeviceReader::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFilePath, true);
    sink.addSimpleAttribute(fileName);
}

bool CFolderBasedDeviceReader::read(SERI::ISerializable& object)
{
    return CDeviceRequest::readObject(mFilePath, mForm, object);
}

CFolderBasedDeviceWriter::CFolderBasedDeviceWriter(std::string filePath, std::int32_t objectId, std::int32_t form)
    : mFilePath(std::move(filePath))
    , mObjectId(objectId)
    , mForm(form)
{
}

void CFolderBasedDeviceWriter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFilePath, true);
    sink.addSimpleAttribute(fileName);
}

bool CFolderBasedDeviceWriter::write(SERI::ISerializable& object)
{
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
        complex->setObjectId(static_cast<std::uint16_t>(mObjectId));
    return CDeviceRequest::writeObject(mFilePath, mForm, object);
}

} // namespace PLA
