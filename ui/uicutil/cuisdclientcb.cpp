/*
 * Passes device answers and notifications on to the catalogue. Client answers go through forward,
 * which holds a lock and drops them once the callback is detached; detach takes the same lock and
 * then stores the callback for good. Activations and passivations are filtered instead: by the
 * identity of the catalogue's current device or, for an activation while there is none, by the
 * wanted name.
 */
#include "ui/uicutil/cuisdclientcb.h"

#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/ilogicdevice.h"
#include "ui/uicutil/isdcatalogentries.h"

#include <vector>

namespace UICUtil {

// The lock is held throughout the call, so detach waits for an answer under way and none reaches
// the catalogue afterwards. The mutex is not recursive: detach must not be called from inside an
// answer.
template <class F> void CUISDClientCB::forward(F answer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCatalog != nullptr)
        answer(*mCatalog);
}

void CUISDClientCB::detach(std::unique_ptr<CUISDClientCB> callback)
{
    if (!callback)
        return;
    {
        std::lock_guard<std::mutex> lock(callback->mMutex);
        callback->mCatalog = nullptr;
    }
    // One small object per catalogue that ended; never freed, so a device
    // thread's late answer never finds it gone.
    static std::mutex keptMutex;
    // Held by a pointer that is never deleted, since a static vector would free the callbacks at
    // process exit.
    static auto* const kept = new std::vector<std::unique_ptr<CUISDClientCB>>();
    std::lock_guard<std::mutex> lock(keptMutex);
    kept->push_back(std::move(callback));
}

void CUISDClientCB::logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& folder)
{
    forward([&](ISDCatalogEntries& catalog) { catalog.catalogueChanged(folder); });
}
void CUISDClientCB::logicDeviceError()
{
    forward([](ISDCatalogEntries& catalog) { catalog.reportError(); });
}
void CUISDClientCB::logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry)
{
    forward([&](ISDCatalogEntries& catalog) { catalog.receiveEntry(entry); });
}
void CUISDClientCB::logicDeviceReceiveEntryName(const std::string& name)
{
    forward([&](ISDCatalogEntries& catalog) { catalog.receiveEntryName(name); });
}
void CUISDClientCB::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    forward([&](ISDCatalogEntries& catalog) { catalog.receiveFolder(folder); });
}
void CUISDClientCB::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    forward([&](ISDCatalogEntries& catalog) { catalog.receiveReader(reader); });
}
void CUISDClientCB::logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer)
{
    forward([&](ISDCatalogEntries& catalog) { catalog.receiveWriter(writer); });
}
void CUISDClientCB::logicDeviceSuccess()
{
    forward([](ISDCatalogEntries& catalog) { catalog.reportSuccess(); });
}

void CUISDNotificationCB::deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) { delete devices; }

void CUISDNotificationCB::deviceNotificationOnActivated(SDDI::ILogicDevice* device)
{
    if (device == nullptr)
        return;
    SDDI::ILogicDevice* current = mCatalog.getCurrentDevice();
    if (device == current) {
        mCatalog.deviceActivated();
        return;
    }
    // Only a catalogue still waiting for its device takes one by name; the
    // name must match exactly, letter case included.
    if (current == nullptr) {
        const std::string wanted = mCatalog.getWantedDeviceName();
        // An empty wanted name matches no device, not even a nameless one.
        if (!wanted.empty() && device->getName() == wanted)
            mCatalog.deviceActivated();
    }
}

void CUISDNotificationCB::deviceNotificationOnPassivated(SDDI::ILogicDevice* device)
{
    // Without the null test, a null device would equal the null of a catalogue that has no current
    // device.
    if (device != nullptr && device == mCatalog.getCurrentDevice())
        mCatalog.devicePassivated();
}

void CUISDNotificationCB::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    if (device != nullptr)
        mCatalog.receiveDevice(device);
}

} // namespace UICUtil
