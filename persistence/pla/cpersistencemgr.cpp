#include "persistence/pla/cpersistencemgr.h"

#include "persistence/pla/cstoragehandler.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/tcsi/tcsiassert.h"

namespace PLA {

namespace {
constexpr const char* kSource = "cpersistencemgr";

void fail(PLAI::IReceiveDataCB* callback)
{
    if (callback != nullptr)
        callback->signalStatus(PLAI::kStatusFailure);
}
} // namespace

CPersistenceMGR::CPersistenceMGR() = default;

CPersistenceMGR::~CPersistenceMGR()
{
    for (SDDI::ILogicDeviceProvider* device : m_devices) {
        if (device != nullptr)
            device->release();
    }
    m_devices.clear();
    if (m_handler)
        m_handler->shutDown();
    m_handler.reset();
    m_zipHandler.reset();
    clearInstance(this);
}

bool CPersistenceMGR::hasHandler(int line) const
{
    if (m_handler)
        return true;
    TCSI::assertFailed(kSource, line);
    return false;
}

void CPersistenceMGR::doCreateSubSystem()
{
    m_zipHandler = std::make_unique<CZIPFileHandler>();
    m_handler = std::make_unique<CStorageHandler>(getThread());
    m_handlerStarted = m_handler->startBehavior();
    if (!m_handlerStarted)
        TCSI::assertFailed(kSource, __LINE__);
    createDevices();
}

void CPersistenceMGR::createDevices()
{
    // The internal storage devices come with their module.
}

bool CPersistenceMGR::doResolveRelations()
{
    m_deviceManagerPresent = SDDI::IDeviceMGR::getInstance() != nullptr;
    return true;
}

void CPersistenceMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (!m_handlerStarted) {
        if (token)
            token->fail();
        return;
    }
    if (m_deviceManagerPresent) {
        if (SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance()) {
            for (SDDI::ILogicDeviceProvider* device : m_devices) {
                if (device != nullptr)
                    devices->attachDevice(device);
            }
        }
    }
}

void CPersistenceMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr /*token*/)
{
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    for (SDDI::ILogicDeviceProvider* device : m_devices) {
        if (device == nullptr)
            continue;
        if (devices != nullptr)
            devices->detachDevice(device);
        device->release();
    }
    m_devices.clear();
}

void CPersistenceMGR::deleteObject(const char* className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback)
{
    if (!hasHandler(__LINE__))
        return fail(callback);
    m_handler->deleteObject(className, objectId, callback);
}

bool CPersistenceMGR::getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds)
{
    return m_handler && m_handler->getObjIdsOfClass(className, objectIds);
}

PLAI::IStorageHandler* CPersistenceMGR::getStorageHandler()
{
    return m_handler.get();
}

bool CPersistenceMGR::hasClass(const char* className)
{
    return hasHandler(__LINE__) && m_handler->hasClass(className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType& object, const char* className)
{
    return hasHandler(__LINE__) && m_handler->loadObject(object, className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType& object)
{
    return hasHandler(__LINE__) && m_handler->loadObject(object);
}

void CPersistenceMGR::selectObject(const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator,
                                   PLAI::IReceiveDataCB* callback)
{
    if (!hasHandler(__LINE__))
        return fail(callback);
    m_handler->selectObject(className, objectId, creator, callback);
}

void CPersistenceMGR::storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback)
{
    if (!hasHandler(__LINE__))
        return fail(callback);
    m_handler->storeObject(object, callback);
}

bool CPersistenceMGR::storeCatalog()
{
    return hasHandler(__LINE__) && m_handler->storeCatalog();
}

} // namespace PLA
