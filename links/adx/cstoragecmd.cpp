/*
 * Carries a storage command from its "Path" parameter to the folder it works in. The path is
 * split, the device requested, its catalogue opened and the folder path walked down; derived
 * commands take over at the target folder. Each request stores a self-reference that the next
 * answer takes into a local, so the command outlives its own finish(). finish() then reports the
 * one result code.
 */
#include "links/adx/cstoragecmd.h"

#include "links/adx/storagehelpers.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/seri/cutilities.h"

namespace ADX {

bool CStorageCmd::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    // False leaves the value unread for the caller.
    if (key != "Path")
        return false;
    readValue(stream, valueLength, mPath);
    // Tells a missing "Path" from an empty one.
    mPathGiven = true;
    return true;
}

bool CStorageCmd::requestUpperCasedPath()
{
    if (!mPathGiven)
        return false;
    takePath(mPath);
    mTargetName = upper(mTargetName);
    requestDevice();
    return true;
}

void CStorageCmd::takePath(const std::string& path)
{
    const CDevicePath parts = splitDevicePath(normalisePath(path));
    mDeviceName = parts.device;
    mFolderPath = parts.folder;
    mTargetName = parts.name;
    // Noted now, because the walk consumes mFolderPath.
    mTopFolder = mFolderPath.empty();
}

void CStorageCmd::requestDevice()
{
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    if (devices == nullptr) {
        notifyDone(kNoDevice);
        return;
    }
    // The hold must stand before the request, as the answer may come on another thread at once.
    holdSelf();
    devices->requestDevice(mDeviceName, this);
}

void CStorageCmd::finish(std::uint32_t code)
{
    mSelf.reset();
    notifyDone(code);
}

// The enumerator belongs to the receiver, which has no use for it.
void CStorageCmd::deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) { delete devices; }

void CStorageCmd::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    const CCmdBasePtr hold = takeHold();
    if (device == nullptr) {
        finish(kNoDevice);
        return;
    }
    onDevice(*device);
}

void CStorageCmd::onDevice(SDDI::ILogicDevice& device)
{
    mDevice = &device;
    holdSelf();
    device.openCatalog(this);
}

void CStorageCmd::logicDeviceError()
{
    const CCmdBasePtr hold = takeHold();
    onRefused();
}

void CStorageCmd::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    const CCmdBasePtr hold = takeHold();
    // The first folder to arrive is the catalogue root; later ones continue the walk.
    if (mCatalogRoot.get() == nullptr) {
        mCatalogRoot = folder;
        onCatalog(folder);
        return;
    }
    visitFolder(folder);
}

void CStorageCmd::onCatalog(const PCC::CCatalogNodePtr& root)
{
    if (root.get() == nullptr) {
        onNoFolder();
        return;
    }
    root->accept(static_cast<PCC::IConstCatalogVisitor&>(*this));
}

void CStorageCmd::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    const CCmdBasePtr hold = takeHold();
    if (reader == nullptr) {
        onRefused();
        return;
    }
    onReader(*reader);
}

void CStorageCmd::logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry)
{
    const CCmdBasePtr hold = takeHold();
    onEntry(entry);
}

void CStorageCmd::logicDeviceSuccess()
{
    const CCmdBasePtr hold = takeHold();
    onSuccess();
}

// Takes one component per step. For "A/B" it finds A, leaves "B" in mFolderPath and lets A visit
// this command again; B then uses up the path and becomes the target. As mFolderPath holds only
// the rest, the walk can resume in a later call. An empty path makes the given folder the target.
void CStorageCmd::visitFolder(const PCC::CCatalogNodePtr& node)
{
    PCC::CCatalogFolder* folder = asFolder(node);
    if (folder == nullptr) {
        onNoFolder();
        return;
    }
    PCC::CCatalogNodePtr at = node;
    while (!mFolderPath.empty()) {
        const std::size_t slash = mFolderPath.find('/');
        const std::string component = mFolderPath.substr(0, slash);
        mFolderPath.erase(0, slash == std::string::npos ? std::string::npos : slash + 1);
        // Doubled slashes give empty components, which are skipped.
        if (component.empty())
            continue;
        PCC::CCatalogNodePtr child = asFolder(at)->findChild(component);
        if (asFolder(child) == nullptr) {
            finish(missingFolderCode());
            return;
        }
        if (!mFolderPath.empty()) {
            child->accept(static_cast<PCC::IConstCatalogVisitor&>(*this));
            return;
        }
        at = child;
    }
    onTargetFolder(at);
}

void CStorageCmd::visitEntry(const PCC::CCatalogNodePtr&) { onNoFolder(); }

std::string CStorageCmd::statusOrFailure()
{
    if (mStatus.empty())
        buildStatus(false);
    return mStatus;
}

PCC::CCatalogFolder* CStorageCmd::asFolder(const PCC::CCatalogNodePtr& node)
{
    // The entry check must come before the cast, which checks nothing itself.
    return node.get() == nullptr || node->isEntry() ? nullptr : static_cast<PCC::CCatalogFolder*>(node.get());
}

std::string CStorageCmd::upper(std::string text)
{
    SERI::CUtilities::toUpper(text);
    return text;
}

} // namespace ADX
