#include "links/adx/storecommands.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/iosservicemgr.h"
#include "links/adx/adxtrace.h"
#include "links/adx/storagehelpers.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/ccatalogentryfinder.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/icomplextype.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace ADX {

namespace {
    // Counted for the length of one device request.
    class CRequestProperties {
    public:
        CRequestProperties()
            : mSet(new SDDI::CPropertySet)
        {
            mSet->addRef();
        }
        ~CRequestProperties() { mSet->release(); }
        CRequestProperties(const CRequestProperties&) = delete;
        CRequestProperties& operator=(const CRequestProperties&) = delete;
        void add(const PARI::CParameterPtr& parameter) { mSet->addParameterRef(parameter); }
        SDDI::CPropertySet* get() const { return mSet; }

    private:
        SDDI::CPropertySet* mSet;
    };

    std::string extensionOf(const std::string& name)
    {
        const std::size_t dot = name.rfind('.');
        return dot == std::string::npos ? std::string() : name.substr(dot);
    }

    std::mutex& loaderLock()
    {
        static std::mutex lock;
        return lock;
    }

    std::set<CCmdStoreFile::CDesignLoader*>& livingLoaders()
    {
        static std::set<CCmdStoreFile::CDesignLoader*> loaders;
        return loaders;
    }

    PARI::CParameterPtr notReadOnly()
    {
        return PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(false)));
    }

    // Whether the bytes read whole as a stitch pattern, in the form in which
    // the sewing controller reads one from the device: the byte stream on
    // "PersonalBinary", compact XML on the others. Without the sewing
    // processor there is no pattern class to read them into, and they are
    // taken as they are.
    bool readsAsStitchPattern(const std::string& bytes, const std::string& deviceName)
    {
        constexpr const char* kPatternClass = "ElementTreePacker";
        SERI::CGlobalFactory& classes = SERI::CGlobalFactory::getInstance();
        if (!classes.isRegistered(kPatternClass))
            return true;
        const std::unique_ptr<SERI::IComplexType> pattern(classes.create(kPatternClass));
        if (pattern == nullptr)
            return true;
        const auto size = static_cast<std::int32_t>(bytes.size());
        const bool binary = deviceName == "PersonalBinary";
        SERI::CTextFileInput::TReaderPtr reader(binary
                ? static_cast<BTI::ITypedReader*>(new SERI::CBinaryBufferReader(bytes.data(), size))
                : new SERI::CStringBufferReader(bytes.data(), size));
        SERI::CTextFileInput input(
            reader, binary ? SERI::CTextFileOutput::eByteStream : SERI::CTextFileOutput::eCompactXml);
        if (!input.isGood())
            return false;
        input.streamObject(*pattern);
        return input.isGood();
    }
} // namespace

PARI::CParameterPtr byteProperty(std::int32_t id, const std::string& bytes)
{
    auto* array = new BTI::CByteArray(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->getData(), bytes.data(), bytes.size());
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(array)));
}

// StoreFile

CCmdStoreFile::CCmdStoreFile(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
    // The file's bytes follow the block.
    mInputStream = stream;
}

bool CCmdStoreFile::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "Path") {
        readValue(stream, valueLength, mFolderPath);
        mPathGiven = true;
    } else if (key == "DesignInfo") {
        readValue(stream, valueLength, mDesignInfo);
    } else if (key == "Bitmap") {
        readValue(stream, valueLength, mBitmap);
    } else if (key == "Action") {
        readValue(stream, valueLength, mAction);
    } else {
        return false;
    }
    return true;
}

bool CCmdStoreFile::readFileData()
{
    if (mInputStream.isEmpty())
        return false;
    CADXInputStream& in = *mInputStream;
    const std::uint32_t position = in.getPosition();
    const std::uint32_t end = in.getFrameLength();
    const std::uint32_t wanted = end > position ? end - position : 0;
    readValue(in, wanted, mData.data);
    mData.length = static_cast<std::uint32_t>(mData.data.size());
    mInputStream = CADXInputStreamPtr();
    return mData.data.size() == wanted;
}

bool CCmdStoreFile::execute()
{
    if (!mPathGiven)
        return false;
    if (mBitmap.size() > kMaxByteProperty || mDesignInfo.size() > kMaxByteProperty) {
        setMessageCode(kBadValueLength);
        return false;
    }
    takePath(mFolderPath);
    if (mAction == "stitchout") {
        stitchOut();
        return true;
    }
    mTargetName = upper(mTargetName);
    if (mDeviceName.empty()) {
        setMessageCode(kNoDevicePart);
        return false;
    }
    mLoadFolder = mFolderPath;
    mDataWhole = readFileData();
    // What the sewing controller could not load is not stored as a pattern;
    // one the heap could not give its reading is not read here either.
    if (mDataWhole && extensionOf(mTargetName) == ".USD") {
        const char* refusal = nullptr;
        if (!OSSI::heapCanGive(std::uint64_t { mData.data.size() } * SWCI::kCombinationHeapPerFileByte))
            refusal = " needs more than the heap can give a stitch pattern";
        else if (!readsAsStitchPattern(mData.data, mDeviceName))
            refusal = " is no stitch pattern the machine can load";
        if (refusal != nullptr) {
            traceText(TCSI::eTraceError, "StoreFile: " + mTargetName + refusal + ", not stored");
            setMessageCode(kNoPattern);
            return false;
        }
    }
    requestDevice();
    return true;
}

void CCmdStoreFile::stitchOut()
{
    // Read here, on the service's thread: the stream never leaves it.
    readFileData();
    PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(mTargetName, nullptr));
    PARI::CParameterPtr colours = byteProperty(PARI::EBY_DESIGN_COLOR_INFORMATION, mDesignInfo);
    entry->setProperty(colours.get());
    MMU::CRcPtr<CAdxEmmReader> reader(new CAdxEmmReader(std::move(mData.data), this, shared_from_this()));
    mData = CCmdLoadFile::CDesignData();
    send(reader.get(), entry.get());
}

void CCmdStoreFile::onReadDone()
{
    buildStatus(true);
    notifyDone(0);
}

void CCmdStoreFile::onReadFailed()
{
    setMessageCode(kNotRead);
    buildStatus(false);
    notifyDone(kNotRead);
}

void CCmdStoreFile::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    PCC::CCatalogFolder& folder = *asFolder(node);
    if (folder.isReadOnly()) {
        finish(kReadOnly);
        return;
    }
    if (findUserDesign(mDeviceName, mTargetName)) {
        finish(kExists);
        return;
    }
    for (auto children = folder.getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() != nullptr && child->isEntry() && upper(child->getName()) == mTargetName) {
            mPathGiven = false;
            finish(kExists);
            return;
        }
    }
    CRequestProperties properties;
    if (!mBitmap.empty())
        properties.add(byteProperty(PARI::ZEL_THUMBNAIL, mBitmap));
    if (!mDesignInfo.empty())
        properties.add(byteProperty(PARI::EBY_DESIGN_COLOR_INFORMATION, mDesignInfo));
    properties.add(notReadOnly());
    mCreateRequested = true;
    holdSelf();
    mDevice->createCatalogEntry(mTargetName, properties.get(), node, this);
}

void CCmdStoreFile::onEntry(const PCC::CCatalogNodePtr& entry)
{
    if (entry.get() == nullptr || !mCreateRequested || upper(entry->getName()) != mTargetName) {
        finish(kFolderMissing);
        return;
    }
    holdSelf();
    mDevice->openCatalogEntryWriter(entry, this);
}

void CCmdStoreFile::logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer)
{
    const CCmdBasePtr hold = takeHold();
    if (writer == nullptr) {
        finish(kFolderMissing);
        return;
    }
    mFreeSpace = mDevice->getFreeSpace();
    if (mFreeSpace < static_cast<float>(mData.data.size()) || !mDataWhole) {
        finish(kNoSpace);
        return;
    }
    if (!writer->write(mData)) {
        finish(kNoSpace);
        return;
    }
    buildStatus(true);
    finish(0);
    if (mDeviceName == "PersonalBinary")
        mDeviceName = "Personal";
    if (extensionOf(mTargetName) == ".USD")
        CDesignLoader::start(mDeviceName, mLoadFolder, mTargetName);
}

// The design loader

CCmdStoreFile::CDesignLoader::CDesignLoader(std::string deviceName, std::string folderPath, std::string fileName)
    : mDeviceName(std::move(deviceName))
    , mFileName(std::move(fileName))
    , mFolderPath(std::move(folderPath))
{
}

void CCmdStoreFile::CDesignLoader::start(
    const std::string& deviceName, const std::string& folderPath, const std::string& fileName)
{
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    if (devices == nullptr)
        return;
    auto* loader = new CDesignLoader(deviceName, folderPath, fileName);
    {
        std::lock_guard<std::mutex> lock(loaderLock());
        livingLoaders().insert(loader);
    }
    devices->requestDevice(deviceName, loader);
}

void CCmdStoreFile::CDesignLoader::deleteAll()
{
    std::set<CDesignLoader*> loaders;
    {
        std::lock_guard<std::mutex> lock(loaderLock());
        loaders.swap(livingLoaders());
    }
    for (CDesignLoader* loader : loaders)
        delete loader;
}

std::size_t CCmdStoreFile::CDesignLoader::getLivingCount()
{
    std::lock_guard<std::mutex> lock(loaderLock());
    return livingLoaders().size();
}

void CCmdStoreFile::CDesignLoader::end()
{
    {
        std::lock_guard<std::mutex> lock(loaderLock());
        // Already taken by deleteAll.
        if (livingLoaders().erase(this) == 0)
            return;
    }
    delete this;
}

void CCmdStoreFile::CDesignLoader::deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices)
{
    delete devices;
}

void CCmdStoreFile::CDesignLoader::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    if (device == nullptr) {
        traceText(TCSI::eTraceError, "CCmdStoreFile::CDesignLoader::deviceNotificationReceiveDevice: device is null!");
        end();
        return;
    }
    mDevice = device;
    device->openCatalog(this);
}

void CCmdStoreFile::CDesignLoader::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    if (folder.get() == nullptr) {
        end();
        return;
    }
    // The visit ends the loader or asks for the reader; nothing after it.
    folder->accept(static_cast<PCC::IConstCatalogVisitor&>(*this));
}

void CCmdStoreFile::CDesignLoader::visitFolder(const PCC::CCatalogNodePtr& node)
{
    // Only patterns stored below a folder are loaded.
    if (mFolderPath.empty()) {
        end();
        return;
    }
    PCC::CCatalogNodePtr at = node;
    const std::string path = mFolderPath;
    while (!mFolderPath.empty()) {
        const std::size_t slash = mFolderPath.find('/');
        const std::string component = mFolderPath.substr(0, slash);
        mFolderPath.erase(0, slash == std::string::npos ? std::string::npos : slash + 1);
        PCC::CCatalogNodePtr child
            = at->isEntry() ? PCC::CCatalogNodePtr() : static_cast<PCC::CCatalogFolder&>(*at).findChild(component);
        if (child.get() == nullptr || child->isEntry()) {
            traceText(TCSI::eTraceError, "CCmdStoreFile::CDesignLoader: folder not found: " + path);
            end();
            return;
        }
        at = child;
    }
    auto& folder = static_cast<PCC::CCatalogFolder&>(*at);
    for (auto children = folder.getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() != nullptr && child->isEntry() && child->getName() == mFileName) {
            // The answer may come at once and end the loader.
            mDevice->openCatalogEntryReader(child, this);
            return;
        }
    }
    end();
}

void CCmdStoreFile::CDesignLoader::visitEntry(const PCC::CCatalogNodePtr&) {}

void CCmdStoreFile::CDesignLoader::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    if (reader != nullptr)
        send(reader);
    end();
}

// StoreFolder

CCmdStoreFolder::CCmdStoreFolder(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
    mInputStream = stream;
}

bool CCmdStoreFolder::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "Path") {
        readValue(stream, valueLength, mFolderPath);
        mPathGiven = true;
    } else if (key == "Bitmap") {
        readValue(stream, valueLength, mBitmap);
    } else {
        return false;
    }
    return true;
}

bool CCmdStoreFolder::execute()
{
    if (!mPathGiven)
        return false;
    if (mBitmap.size() > kMaxByteProperty) {
        setMessageCode(kBadValueLength);
        return false;
    }
    takePath(mFolderPath);
    mTargetName = upper(mTargetName);
    if (mDeviceName.empty()) {
        setMessageCode(kNoDevicePart);
        return false;
    }
    if (mDeviceName != "EBY_PC_CARD") {
        setMessageCode(kWrongDevice);
        return false;
    }
    requestDevice();
    return true;
}

void CCmdStoreFolder::update(PCC::CCatalogNode& folder)
{
    if (folder.getName() != mTargetName)
        return;
    if (!mBitmap.empty()) {
        PARI::CParameterPtr thumbnail = byteProperty(PARI::ZEL_THUMBNAIL, mBitmap);
        folder.setProperty(thumbnail.get());
    }
    PARI::CParameterPtr writable = notReadOnly();
    folder.setProperty(writable.get());
    folder.setReadOnly(false);
    // Only the first result is answered: its reply may already be on its way
    // on the service's thread.
    if (mUpdated)
        return;
    mUpdated = true;
    buildStatus(true);
    finish(0);
}

void CCmdStoreFolder::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    // The device's answer to the creation: the new (or existing) folder.
    if (mCreateRequested) {
        update(*node);
        return;
    }
    for (auto children = asFolder(node)->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (asFolder(child) != nullptr)
            update(*child);
    }
    if (!mPathGiven)
        return;
    // Asked also after an update: only the first result counts.
    mCreateRequested = true;
    holdSelf();
    mDevice->createCatalogFolder(mTargetName, node, this);
}

// RenameFile

CCmdRenameFile::CCmdRenameFile(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
}

bool CCmdRenameFile::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "SourcePath") {
        readValue(stream, valueLength, mFolderPath);
        mPathGiven = true;
    } else if (key == "DestinationName") {
        readValue(stream, valueLength, mDestinationName);
    } else {
        return false;
    }
    return true;
}

bool CCmdRenameFile::execute()
{
    if (!mPathGiven)
        return false;
    takePath(mFolderPath);
    mTargetName = upper(mTargetName);
    mDestinationName = upper(mDestinationName);
    // The folder names are compared exactly, in the case they are stored.
    mFolderPath = upperCaseStoragePath(mFolderPath);
    requestDevice();
    return true;
}

void CCmdRenameFile::visitFolder(const PCC::CCatalogNodePtr& top)
{
    // The folder part is resolved in one go by the path finder, which keeps
    // the folders on its way loaded while it runs.
    SDD::CCatalogEntryFinder finder;
    const PCC::CCatalogNodePtr folder = mFolderPath.empty() ? top : finder.findFolder(top, mFolderPath);
    mFolderPath.clear();
    if (asFolder(folder) == nullptr) {
        finish(kFolderNotFound);
        return;
    }
    onTargetFolder(folder);
}

void CCmdRenameFile::onTargetFolder(const PCC::CCatalogNodePtr& folder)
{
    if (findUserDesign(mDeviceName, mDestinationName)) {
        finish(kExists);
        return;
    }
    for (auto children = asFolder(folder)->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr || !child->isEntry() || upper(child->getName()) != mTargetName)
            continue;
        mFound = true;
        CRequestProperties properties;
        properties.add(PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(mDestinationName))));
        holdSelf();
        mDevice->changeCatalogEntry(child, properties.get(), false, this);
        return;
    }
    finish(kFileMissing);
}

void CCmdRenameFile::onEntry(const PCC::CCatalogNodePtr&)
{
    if (!mFound) {
        finish(kFileMissing);
        return;
    }
    mRenamed = true;
    buildStatus(true);
    finish(0);
}

} // namespace ADX
