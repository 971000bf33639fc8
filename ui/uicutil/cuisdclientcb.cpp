#include "ui/uicutil/cuisdclientcb.h"

#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/ilogicdevice.h"
#include "ui/uicutil/isdcatalogentries.h"

namespace UICUtil {

void CUISDClientCB::logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& folder) { mCatalog.catalogueChanged(folder); }
void CUISDClientCB::logicDeviceError() { mCatalog.reportError(); }
void CUISDClientCB::logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) { mCatalog.receiveEntry(entry); }
void CUISDClientCB::logicDeviceReceiveEntryName(const std::string& name) { mCatalog.receiveEntryName(name); }
void CUISDClientCB::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) { mCatalog.receiveFolder(folder); }
void CUISDClientCB::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) { mCatalog.receiveReader(reader); }
void CUISDClientCB::logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer) { mCatalog.receiveWriter(writer); }
void CUISDClientCB::logicDeviceSuccess() { mCatalog.reportSuccess(); }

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
        if (!wanted.empty() && device->getName() == wanted)
            mCatalog.deviceActivated();
    }
}

void CUISDNotificationCB::deviceNotificationOnPassivated(SDDI::ILogicDevice* device)
{
    if (device != nullptr && device == mCatalog.getCurrentDevice())
        mCatalog.devicePassivated();
}

void CUISDNotificationCB::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    if (device != nullptr)
        mCatalog.receiveDevice(device);
}

} // namespace UICUtil
