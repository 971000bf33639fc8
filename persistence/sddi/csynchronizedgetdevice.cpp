#include "persistence/sddi/csynchronizedgetdevice.h"

#include "oxf/OMOSFactory.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"

namespace SDDI {

CSynchronizedGetDevice::CSynchronizedGetDevice() : m_flag(OMOSFactory::instance()->createEventFlag())
{
    m_flag->reset();
}

CSynchronizedGetDevice::~CSynchronizedGetDevice() = default;

ILogicDevice* CSynchronizedGetDevice::getDevice(IDeviceMGR& manager, const std::string& name)
{
    m_flag->reset();
    manager.requestDevice(name, this);
    wait();
    return m_device.load();
}

void CSynchronizedGetDevice::wait()
{
    m_flag->wait(-1);
}

void CSynchronizedGetDevice::deviceNotificationCurrentDevices(CDeviceEnumerator* devices)
{
    delete devices;
    m_flag->signal();
}

void CSynchronizedGetDevice::deviceNotificationOnActivated(ILogicDevice*)
{
    m_flag->signal();
}

void CSynchronizedGetDevice::deviceNotificationOnPassivated(ILogicDevice*)
{
    m_flag->signal();
}

void CSynchronizedGetDevice::deviceNotificationReceiveDevice(ILogicDevice* device)
{
    m_device.store(device);
    m_flag->signal();
}

CSynchronizedGetDeviceCatalog::CSynchronizedGetDeviceCatalog() : m_flag(OMOSFactory::instance()->createEventFlag())
{
    m_flag->reset();
}

CSynchronizedGetDeviceCatalog::~CSynchronizedGetDeviceCatalog() = default;

PCC::CCatalogNodePtr CSynchronizedGetDeviceCatalog::getCatalog(ILogicDevice& device)
{
    m_flag->reset();
    device.openCatalog(this);
    m_flag->wait(-1);
    return m_root;
}

void CSynchronizedGetDeviceCatalog::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    m_root = folder;
    m_flag->signal();
}

void CSynchronizedGetDeviceCatalog::logicDeviceError()
{
    m_root = PCC::CCatalogNodePtr();
    m_flag->signal();
}

} // namespace SDDI
