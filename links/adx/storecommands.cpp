#include "links/adx/storecommands.h"

#include "frame/bti/cbytearray.h"
#include "links/adx/storagehelpers.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdevice.h"

#include <cstring>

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

    PARI::CParameterPtr notReadOnly()
    {
        return PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(false)));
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
    if (mAction == "stitchout")
        return false;
    mName = upper(mName);
    if (mDeviceName.empty()) {
        setMessageCode(kNoDevicePart);
        return false;
    }
    mLoadFolder = mFolderPath;
    mDataWhole = readFileData();
    requestDevice();
    return true;
}

void CCmdStoreFile::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    PCC::CCatalogFolder& folder = *asFolder(node);
    if (folder.isReadOnly()) {
        finish(kReadOnly);
        return;
    }
    if (findUserDesign(mDeviceName, mName)) {
        finish(kExists);
        return;
    }
    for (auto children = folder.getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() != nullptr && child->isEntry() && upper(child->getName()) == mName) {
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
    mDevice->createCatalogEntry(mName, properties.get(), node, this);
}

void CCmdStoreFile::onEntry(const PCC::CCatalogNodePtr& entry)
{
    if (entry.get() == nullptr || !mCreateRequested || upper(entry->getName()) != mName) {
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
    mName = upper(mName);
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
    if (folder.getName() != mName)
        return;
    if (!mBitmap.empty()) {
        PARI::CParameterPtr thumbnail = byteProperty(PARI::ZEL_THUMBNAIL, mBitmap);
        folder.setProperty(thumbnail.get());
    }
    PARI::CParameterPtr writable = notReadOnly();
    folder.setProperty(writable.get());
    folder.setReadOnly(false);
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
    for (auto children = asFolder(node)->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false);
         children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (asFolder(child) != nullptr)
            update(*child);
    }
    if (!mPathGiven)
        return;
    // Asked also after an update: only the first result counts.
    mCreateRequested = true;
    holdSelf();
    mDevice->createCatalogFolder(mName, node, this);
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
    mName = upper(mName);
    mDestinationName = upper(mDestinationName);
    // The folder names are compared exactly, in the case they are stored.
    mFolderPath = upperCaseStoragePath(mFolderPath);
    requestDevice();
    return true;
}

void CCmdRenameFile::onTargetFolder(const PCC::CCatalogNodePtr& folder)
{
    if (findUserDesign(mDeviceName, mDestinationName)) {
        finish(kExists);
        return;
    }
    for (auto children = asFolder(folder)->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false);
         children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr || !child->isEntry() || upper(child->getName()) != mName)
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
