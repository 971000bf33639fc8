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
    for (SDDI::ILogicDeviceProvider* device : mDevices) {
        if (device != nullptr)
            device->release();
    }
    mDevices.clear();
    if (mHandler)
        mHandler->shutDown();
    mHandler.reset();
    mZipHandler.reset();
    clearInstance(this);
}

bool CPersistenceMGR::hasHandler(int line) const
{
    if (mHandler)
        return true;
    TCSI::assertFailed(kSource, line);
    return false;
}

void CPersistenceMGR::doCreateSubSystem()
{
    mZipHandler = std::make_unique<CZIPFileHandler>();
    mHandler = std::make_unique<CStorageHandler>(getThread());
    mHandlerStarted = mHandler->startBehavior();
    if (!mHandlerStarted)
        TCSI::assertFailed(kSource, __LINE__);
    createDevices();
}

void CPersistenceMGR::createDevices()
{
    // The internal storage devices come with their module.
}

bool CPersistenceMGR::doResolveRelations()
{
    mDeviceManagerPresent = SDDI::IDeviceMGR::getInstance() != nullptr;
    return true;
}

void CPersistenceMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (!mHandlerStarted) {
        if (token)
            token->fail();
        return;
    }
    if (mDeviceManagerPresent) {
        if (SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance()) {
            for (SDDI::ILogicDeviceProvider* device : mDevices) {
                if (device != nullptr)
                    devices->attachDevice(device);
            }
        }
    }
}

void CPersistenceMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr /*token*/)
{
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    for (SDDI::ILogicDeviceProvider* device : mDevices) {
        if (device == nullptr)
            continue;
        if (devices != nullptr)
            devices->detachDevice(device);
        device->release();
    }
    mDevices.clear();
}

void CPersistenceMGR::deleteObject(const char* className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback)
{
    if (!hasHandler(__LINE__))
        return fail(callback);
    mHandler->deleteObject(className, objectId, callback);
}

bool CPersistenceMGR::getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds)
{
    return mHandler && mHandler->getObjIdsOfClass(className, objectIds);
}

PLAI::IStorageHandler* CPersistenceMGR::getStorageHandler() { return mHandler.get(); }

bool CPersistenceMGR::hasClass(const char* className) { return hasHandler(__LINE__) && mHandler->hasClass(className); }

bool CPersistenceMGR::loadObject(SERI::IComplexType& object, const char* className)
{
    return hasHandler(__LINE__) && mHandler->loadObject(object, className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType& object)
{
    return hasHandler(__LINE__) && mHandler->loadObject(object);
}

void CPersistenceMGR::selectObject(
    const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator, PLAI::IReceiveDataCB* callback)
{
    if (!hasHandler(__LINE__))
        return fail(callback);
    mHandler->selectObject(className, objectId, creator, callback);
}

void CPersistenceMGR::storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback)
{
    if (!hasHandler(__LINE__))
        return fail(callback);
    mHandler->storeObject(object, callback);
}

bool CPersistenceMGR::storeCatalog() { return hasHandler(__LINE__) && mHandler->storeCatalog(); }

} // namespace PLA
