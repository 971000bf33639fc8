#include "persistence/sddi/csynchronizedgetdevice.h"

#include "oxf/OMOSFactory.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"

namespace SDDI {

CSynchronizedGetDevice::CSynchronizedGetDevice()
    : mFlag(OMOSFactory::instance()->createEventFlag())
{
    mFlag->reset();
}

CSynchronizedGetDevice::~CSynchronizedGetDevice() = default;

ILogicDevice* CSynchronizedGetDevice::getDevice(IDeviceMGR& manager, const std::string& name)
{
    mFlag->reset();
    manager.requestDevice(name, this);
    wait();
    return mDevice.load();
}

void CSynchronizedGetDevice::wait() { mFlag->wait(-1); }

void CSynchronizedGetDevice::deviceNotificationCurrentDevices(CDeviceEnumerator* devices)
{
    delete devices;
    mFlag->signal();
}

void CSynchronizedGetDevice::deviceNotificationOnActivated(ILogicDevice*) { mFlag->signal(); }

void CSynchronizedGetDevice::deviceNotificationOnPassivated(ILogicDevice*) { mFlag->signal(); }

void CSynchronizedGetDevice::deviceNotificationReceiveDevice(ILogicDevice* device)
{
    mDevice.store(device);
    mFlag->signal();
}

CSynchronizedGetDeviceCatalog::CSynchronizedGetDeviceCatalog()
    : mFlag(OMOSFactory::instance()->createEventFlag())
{
    mFlag->reset();
}

CSynchronizedGetDeviceCatalog::~CSynchronizedGetDeviceCatalog() = default;

PCC::CCatalogNodePtr CSynchronizedGetDeviceCatalog::getCatalog(ILogicDeviceRequest& device)
{
    mFlag->reset();
    device.openCatalog(this);
    mFlag->wait(-1);
    return mRoot;
}

void CSynchronizedGetDeviceCatalog::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    mRoot = folder;
    mFlag->signal();
}

void CSynchronizedGetDeviceCatalog::logicDeviceError()
{
    mRoot = PCC::CCatalogNodePtr();
    mFlag->signal();
}

} // namespace SDDI
