#include "persistence/pla/cpersistencemgr.h"

#include "parameters/pari/paramids.h"
#include "persistence/pla/carchivebaseddevice.h"
#include "persistence/pla/cclasscatalog.h"
#include "persistence/pla/cfilebaseddevice.h"
#include "persistence/pla/cflatdevice.h"
#include "persistence/pla/cfolderbaseddevice.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/pla/cxmlfiledevice.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/sdd/cfsfilefilter.h"
#include "trace/seri/ctextfileoutput.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/tcsi/tcsiassert.h"

#include <memory>
#include <new>

namespace PLA {

namespace {
    constexpr const char* kSource = "cpersistencemgr";

    constexpr const char* kSewClass = "INTERN_SEW_STITCHES";
    constexpr const char* kEbyClass = "INTERN_EBY_DESIGNS";
    constexpr const char* kSewPath = "SEW_DATA\\INTERN_SEW_STITCHES";
    constexpr const char* kEbyPath = "EBY_DATA\\INTERN_EBY_DESIGNS";
    constexpr const char* kUserDesignsPath = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";

    // "Practical" is read from a ZIP archive when its class names one.
    bool practicalIsZip()
    {
        const CClassCatalog catalog;
        const IClassClass* practical = catalog.findClass("Practical");
        return practical != nullptr && practical->getArchiveName().find(".zip") != std::string::npos;
    }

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
    CStorageHandler* handler = mHandler.get();
    auto sew = [&](const char* name) {
        return new (std::nothrow) CArchiveBasedDevice(kSewClass, name, 2, handler, kSewPath, -1);
    };
    auto add = [this](SDDI::ILogicDeviceProvider* device) {
        if (device != nullptr)
            device->addRef();
        appendDevice(device);
        return device;
    };
    auto personal = [&](const char* name, std::int32_t form, std::int32_t limit) {
        return new (std::nothrow) CFolderBasedDevice(
            name, "Personal", "personal", form, limit, handler, std::make_shared<SDD::CFSSewFileFilter>());
    };
    auto eby = [&](const char* name, std::int32_t root, const char* path, const char* extension, std::int32_t limit) {
        return new (std::nothrow) CFileBasedDevice(kEbyClass, name, root, handler, path, extension, limit);
    };

    add(new (std::nothrow) CArchiveBasedDevice(kSewClass, kSewClass, 1, handler, "SEW_DATA", -1));
    for (const char* name : { "SewAlphabets", "Buttonhole", "Decorative", "Quilt" })
        add(sew(name));
    if (practicalIsZip())
        add(new (std::nothrow) CXMLFileDevice("Practical"));
    else
        add(sew("Practical"));
    add(personal("Personal", SERI::CTextFileOutput::eCompactXml, 96));
    add(personal("PersonalBinary", SERI::CTextFileOutput::eByteStream, -1));
    auto* combinations = new (std::nothrow) CArchiveBasedDevice(kSewClass, "MyCombination", 2, handler, kSewPath, 80);
    if (combinations != nullptr)
        combinations->setLimitParameterId(PARI::ZEL_MAX_COMBINATION_FOLDERS);
    add(combinations);
    for (const char* name : { "PatternFamilies", "Utility", "VSR", "VSR 3" })
        add(sew(name));
    add(eby(kEbyClass, 1, "EBY_DATA", "", -1));
    add(eby("EmbroideryUserDesigns", 2, kEbyPath, "", -1));
    add(eby("EbyAlphabets", 3, kUserDesignsPath, "", -1));
    add(eby("Motifs", 3, kUserDesignsPath, "", -1));
    add(eby("MyDesign", 3, kUserDesignsPath, ".exp", 100));
    add(eby("EmbroideryTestDesigns", 2, kEbyPath, "", -1));
    for (const char* name : { "SrcFeedDogBalanceStitches", "SrcDurationRunStitches" })
        add(sew(name));
    SDDI::ILogicDeviceProvider* overlock = add(sew("OverlockStitches"));
    add(new (std::nothrow) CFlatDevice("OverlockStitchesFlat", overlock));
    for (const char* name : { "PTButtonhole", "PTFeedDogBalanceStitches" })
        add(sew(name));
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
