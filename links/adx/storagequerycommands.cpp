#include "links/adx/storagequerycommands.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "links/adx/adxrecord.h"
#include "links/adx/storagehelpers.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

#include <cstdio>

namespace ADX {

namespace {
    std::string decimal(double value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0f", value);
        return text;
    }

    const char* flag(bool value) { return value ? "true" : "false"; }

    // The children of a folder by upper-cased name, largest first.
    PCC::CCatalogFolder::CCatalogConstIterator descending(PCC::CCatalogFolder& folder)
    {
        return folder.getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false);
    }
} // namespace

std::string propertyBytes(PCC::CCatalogNode& node, std::int32_t id)
{
    if (!node.hasProperty(id))
        return {};
    PARI::CParameterPtr property = node.getProperty(id);
    PARI::CVariant* value = property ? property->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr)
        return {};
    if (value->isByteArray()) {
        const BTI::CByteArray& bytes = value->getByteArray();
        return bytes.getLength() == 0 ? std::string()
                                      : std::string(reinterpret_cast<const char*>(bytes.getData()), bytes.getLength());
    }
    if (value->isString())
        return value->getString();
    return {};
}

// GetDeviceList

CCmdGetDeviceList::CCmdGetDeviceList(const CADXInputStreamPtr& stream, std::uint32_t blockLength)
{
    readParameters(*stream, blockLength);
}

bool CCmdGetDeviceList::execute()
{
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    if (devices == nullptr) {
        notifyDone(0);
        return true;
    }
    holdSelf();
    devices->getKnownDevices(this);
    return true;
}

void CCmdGetDeviceList::deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices)
{
    // A late answer may hold the last reference: it lives until finish returns.
    const CCmdBasePtr hold = takeHold();
    float myDesign = -1;
    if (devices != nullptr) {
        for (auto at = devices->begin(); devices->hasMore(at);) {
            SDDI::ILogicDevice* device = devices->getNext(at);
            if (device != nullptr && device->getName() == "MyDesign")
                myDesign = device->getFreeSpace();
        }
        for (auto at = devices->begin(); devices->hasMore(at);) {
            SDDI::ILogicDevice* device = devices->getNext(at);
            if (device == nullptr)
                continue;
            CDevice entry;
            entry.name = device->getName();
            float freeSpace = entry.name == "EmbroideryUserDesigns" ? myDesign : device->getFreeSpace();
            float totalSpace = device->getTotalSpace();
            entry.available = true;
            if (freeSpace < 0) {
                freeSpace = 0;
                entry.available = false;
            }
            if (totalSpace < 0) {
                totalSpace = 0;
                entry.available = false;
            }
            entry.freeSpace = decimal(freeSpace);
            entry.totalSpace = decimal(totalSpace);
            mDevices.push_back(entry);
        }
        delete devices;
    }
    finish(0);
}

std::string CCmdGetDeviceList::getStatus()
{
    std::string out;
    const std::size_t list = openRecord(out, "DeviceList");
    for (const CDevice& device : mDevices) {
        const std::size_t record = openRecord(out, "Device");
        appendElement(out, "Name", device.name);
        appendElement(out, "Available", flag(device.available));
        appendElement(out, "FreeSpace", device.freeSpace);
        appendElement(out, "TotalSpace", device.totalSpace);
        closeRecord(out, record);
    }
    closeRecord(out, list);
    return out;
}

// DirectoryRequest

CCmdGetDirectory::CCmdGetDirectory(const CADXInputStreamPtr& stream, std::uint32_t blockLength)
{
    readParameters(*stream, blockLength);
}

bool CCmdGetDirectory::execute()
{
    const std::string path = normalisePath(mPath);
    const std::size_t slash = path.find('/');
    mDeviceName = path.substr(0, slash);
    mFolderPath = slash == std::string::npos ? std::string("/") : path.substr(slash + 1);
    mTopFolder = mFolderPath.empty() || mFolderPath == "/";
    requestDevice();
    return true;
}

void CCmdGetDirectory::onDevice(SDDI::ILogicDevice& device)
{
    holdSelf();
    device.openCatalog(this);
}

void CCmdGetDirectory::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    PCC::CCatalogFolder& folder = *asFolder(node);
    mDirectories["."] = folder.isReadOnly();
    for (auto children = folder.getConstIterator(); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr)
            continue;
        if (!child->isEntry()) {
            mDirectories[child->getName()] = child->isReadOnly();
            continue;
        }
        CFile file;
        file.name = child->getName();
        file.size = std::to_string(static_cast<unsigned long>(child->getSize()));
        file.type = getFileKind(*child);
        file.readOnly = child->isReadOnly();
        mFiles[file.name] = file;
    }
    mListed = true;
    finish(0);
}

void CCmdGetDirectory::onNoFolder()
{
    mListed = true;
    finish(0);
}

std::string CCmdGetDirectory::getStatus()
{
    if (!mListed)
        return makeStatus(false, getMessageCode());
    std::string out;
    const std::size_t info = openRecord(out, "DirectoryInfo");
    for (const auto& [name, readOnly] : mDirectories) {
        const std::size_t record = openRecord(out, "Directory");
        appendElement(out, "Name", name);
        appendElement(out, "ReadOnly", flag(readOnly));
        closeRecord(out, record);
    }
    for (const auto& [name, file] : mFiles) {
        const std::size_t record = openRecord(out, "File");
        appendElement(out, "Name", file.name);
        appendElement(out, "Size", file.size);
        appendElement(out, "Type", file.type);
        appendElement(out, "ReadOnly", flag(file.readOnly));
        closeRecord(out, record);
    }
    closeRecord(out, info);
    return out;
}

// FileExist

CCmdFileExist::CCmdFileExist(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
}

bool CCmdFileExist::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "Path")
        return CStorageCmd::readParameter(stream, key, valueLength);
    if (key == "FileName") {
        mFileNameGiven = true;
        return false;
    }
    return false;
}

bool CCmdFileExist::execute()
{
    // The file name only makes the request valid; the name comes from the path.
    if (!mPathGiven || !mFileNameGiven) {
        mRefused = true;
        return false;
    }
    takePath(mPath);
    mTargetName = upper(mTargetName);
    mShownFolder = mFolderPath;
    requestDevice();
    return true;
}

void CCmdFileExist::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    for (auto children = asFolder(node)->getConstIterator(); children.hasMore() && !mFileFound;) {
        PCC::CCatalogNodePtr child = children.next();
        mFileFound = child.get() != nullptr && child->isEntry() && upper(child->getName()) == mTargetName;
    }
    mFileFound = mFileFound || findUserDesign(mDeviceName, mTargetName);
    finish(0);
}

std::string CCmdFileExist::getStatus()
{
    if (mRefused)
        return makeStatus(false, getMessageCode());
    std::string name = mDeviceName + "/";
    if (!mShownFolder.empty())
        name += mShownFolder + "/";
    name += mTargetName;
    std::string out;
    const std::size_t record = openRecord(out, "FileExistResult");
    appendElement(out, "FileName", name);
    appendElement(out, "FileFound", flag(mFileFound));
    closeRecord(out, record);
    return out;
}

// DeleteFile

CCmdDeleteFile::CCmdDeleteFile(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
}

bool CCmdDeleteFile::execute() { return requestUpperCasedPath(); }

void CCmdDeleteFile::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    mFolder = node;
    for (auto children = descending(*asFolder(node)); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr || !child->isEntry() || upper(child->getName()) != mTargetName)
            continue;
        mFound = true;
        holdSelf();
        mDevice->deleteCatalogEntry(child->getName(), node, this);
        return;
    }
    finish(kFileMissing);
}

void CCmdDeleteFile::onSuccess()
{
    buildStatus(true);
    finish(0);
}

// DeleteFolder

CCmdDeleteFolder::CCmdDeleteFolder(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
    // Kept: a timeout skips the rest of the frame.
    mInputStream = stream;
}

bool CCmdDeleteFolder::execute()
{
    if (!mPathGiven)
        return false;
    takePath(mPath);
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

void CCmdDeleteFolder::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    const std::string target = upper(mTargetName);
    for (auto children = descending(*asFolder(node)); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (asFolder(child) == nullptr || child->getName() != target)
            continue;
        if (asFolder(child)->getChildCount() > 0) {
            finish(kNotEmpty);
            return;
        }
        mDeleting = true;
        holdSelf();
        mDevice->deleteCatalogFolder(child->getName(), node, this);
        return;
    }
    finish(kFolderNotFound);
}

void CCmdDeleteFolder::onSuccess()
{
    buildStatus(true);
    finish(0);
}

// LoadFile

void CCmdLoadFile::CDesignData::readFrom(SERI::IInputStreamer& streamer)
{
    data.clear();
    char block[2048];
    while (streamer.isGood()) {
        const std::int32_t got = streamer.readRaw(block, sizeof(block));
        if (got <= 0)
            break;
        data.append(block, static_cast<std::size_t>(got));
    }
    length = static_cast<std::uint32_t>(data.size());
}

void CCmdLoadFile::CDesignData::writeTo(SERI::IOutputStreamer& streamer)
{
    streamer.writeRawText(data.data(), static_cast<std::int32_t>(data.size()));
    streamer.flush();
}

CCmdLoadFile::CCmdLoadFile(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
}

bool CCmdLoadFile::execute() { return requestUpperCasedPath(); }

void CCmdLoadFile::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    for (auto children = descending(*asFolder(node)); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr || !child->isEntry() || upper(child->getName()) != mTargetName)
            continue;
        mFileName = child->getName();
        mReadOnly = child->isReadOnly();
        mType = getFileKind(*child);
        mFound = true;
        mDesignInfo = propertyBytes(*child, PARI::EBY_DESIGN_COLOR_INFORMATION);
        holdSelf();
        mDevice->openCatalogEntryReader(child, this);
        return;
    }
    finish(kFileMissing);
}

void CCmdLoadFile::onReader(SDDI::CDeviceCatalogReader& reader)
{
    reader.read(mDesignData);
    std::string out;
    const std::size_t record = openRecord(out, "LoadResult");
    appendElement(out, "FileName", mFileName);
    appendElement(out, "Valid", "true");
    appendElement(out, "Type", mType);
    appendElement(out, "ReadOnly", flag(mReadOnly));
    if (!mDesignInfo.empty())
        appendElement(out, "DesignInfo", mDesignInfo);
    closeRecord(out, record);
    mStatus = out;
    finish(0);
}

void CCmdLoadFile::writeReplyData(const SPDI::CTypedWriterPtr& writer)
{
    // Straight into the message: a streamer's flush would end the message
    // before the frame is whole.
    if (!writer.isEmpty() && !mDesignData.data.empty())
        writer->writeBlock(mDesignData.data.data(), static_cast<std::uint32_t>(mDesignData.data.size()));
}

} // namespace ADX
