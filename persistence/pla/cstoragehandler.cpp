#include "persistence/pla/cstoragehandler.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/chandoverscope.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "persistence/pla/ccatalogloader.h"
#include "persistence/pla/cclasscatalog.h"
#include "persistence/pla/cclassclass.h"
#include "persistence/pla/cdevicerequest.h"
#include "persistence/pla/plaevents.h"
#include "persistence/pla/platrace.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/iinstanceupdateoperator.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/cobservablereactive.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <mutex>
#include <typeinfo>

namespace PLA {

namespace {
    constexpr const char* kSource = "cstoragehandler";
    constexpr const char* kEepromArchiveName = "Eeprom";
    constexpr const char* kPropertyStream = "PropertyStream";

    std::string textOf(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

    void signal(PLAI::IReceiveDataCB* callback, std::int32_t status)
    {
        if (callback != nullptr)
            callback->signalStatus(status);
    }
} // namespace

CPALRequest::~CPALRequest()
{
    if (!mAnswered && mCallback != nullptr)
        mCallback->signalStatus(PLAI::kStatusFailure);
}

evPALUpdateAllOfClass::evPALUpdateAllOfClass(
    std::string className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback)
    : CPALRequest(callback)
    , mClassName(std::move(className))
    , mUpdater(updater)
{
    if (mUpdater != nullptr)
        mUpdater->addRef();
}

evPALUpdateAllOfClass::~evPALUpdateAllOfClass()
{
    if (mUpdater != nullptr)
        mUpdater->release();
}

// ROOT { waiting (initial), final }
struct CStorageHandler::Chart : OMChart<CStorageHandler, Chart> {
    using OMChart::OMChart;

    class CStorageHandler_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Every request is a reaction here; shut-down leaves for final.
    class CStorageHandler_waiting : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPALShutDown::kId)
                return go(chart().finalState);
            if (ev.getId() < evPALSelectObject::kId || ev.getId() > evPALgetObjIdsOfClass::kId)
                return OMTakeResult::NotConsumed;
            o().handleRequest(ev);
            if (auto* request = dynamic_cast<CPALRequest*>(&ev))
                request->markAnswered();
            return OMTakeResult::Consumed;
        }
    };

    // Requests still queued are answered with status 2, not executed.
    class CStorageHandler_final : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() < evPALSelectObject::kId || ev.getId() > evPALgetObjIdsOfClass::kId)
                return OMTakeResult::NotConsumed;
            // The request's end answers it with status 2.
            return OMTakeResult::Consumed;
        }
    };

    CStorageHandler_ROOT root { *this };
    CStorageHandler_waiting waiting { *this, root, OMInitial };
    CStorageHandler_final finalState { *this, root };
};

CStorageHandler::CStorageHandler(OMThread* thread)
    : OMReactive(thread)
    , mCatalogArchive(kCatalogArchiveName)
{
    mChart.make(*this);
    loadCatalog();
}

CStorageHandler::~CStorageHandler()
{
    // Destroyed off its thread (at the owner's end): no step runs meanwhile.
    // What is still queued finds no chart and ends unhandled (a request
    // answers as it ends); nothing of it may be dispatched once the lock is
    // let go, while the base parts are torn down.
    const auto step = leaveQueue();
    // The records refer to the archives: they go first.
    if (mRegistered)
        IClassClass::unregisterClassList();
    CCatalogLoader::clear(mClasses);
    mArchives.clear();
    mChart.reset();
}

bool CStorageHandler::isWaiting() const { return mChart->waiting.isActive(); }

void CStorageHandler::loadCatalog()
{
    CCatalogLoader loader(&mClasses);
    CClassClass record(loader.getObjectId(), kCatalogClassName, kCatalogArchiveName);
    record.setImportFile(CClassCatalog::makeImportPrefix(), ".xml");
    record.setArchive(&mCatalogArchive);
    SERI::IComplexType* object = &loader;
    if (!record.importOrLoadObject(object, CCatalogLoader::kCatalogId, &loader, std::string()))
        CCatalogLoader::clear(mClasses);

    for (IClassClass* entry : mClasses) {
        const std::string& name = entry->getArchiveName();
        auto found = mArchives.find(name);
        if (found == mArchives.end()) {
            const int type = name == kEepromArchiveName ? 2 : 1;
            found = mArchives.emplace(name, FSAI::createArchive(type, name)).first;
        }
        entry->setArchive(found->second.get());
    }
    IClassClass::registerClassList(&mClasses);
    mRegistered = true;

    if (IClassClass* properties = IClassClass::findIn(mClasses, kPropertyStream)) {
        for (const char* owner : { "Personal", "MyCombination" }) {
            if (IClassClass* record = IClassClass::findIn(mClasses, owner))
                record->setDependentClass(properties);
        }
    }
}

FSAI::IArchiveAccess* CStorageHandler::getArchive(const std::string& archiveName) const
{
    auto found = mArchives.find(archiveName);
    return found != mArchives.end() ? found->second.get() : nullptr;
}

bool CStorageHandler::doStoreCatalog()
{
    CCatalogLoader loader(&mClasses);
    CClassClass record(loader.getObjectId(), kCatalogClassName, kCatalogArchiveName);
    record.setImportFile(kCatalogClassName, ".xml");
    record.setArchive(&mCatalogArchive);
    return record.storeObject(loader);
}

// ---- posting ----------------------------------------------------------

void CStorageHandler::post(OMEvent* event)
{
    if (mShutDown.load()) {
        // Its end answers status 2.
        delete event;
        return;
    }
    // A refused event is disposed of by the framework, which answers it.
    if (!gen(event))
        TCSI::assertFailed(kSource, __LINE__);
}

bool CStorageHandler::mayWait()
{
    if (mShutDown.load())
        return false;
    if (OMThread::current() != nullptr && OMThread::current() == getThread()) {
        // The request would never run.
        TCSI::assertFailed(kSource, __LINE__);
        return false;
    }
    return true;
}

bool CStorageHandler::postAndWait(OMEvent* event, PLAI::CAccessSynch& synch)
{
    if (!mayWait()) {
        delete event;
        return false;
    }
    if (!gen(event)) {
        TCSI::assertFailed(kSource, __LINE__);
        return false;
    }
    synch.waitForCompletion();
    return synch.isSuccess();
}

void CStorageHandler::deleteAllOfClass(const char* className, PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALdeleteAllOfClass(textOf(className), callback);
    post(event);
}

void CStorageHandler::deleteObject(const char* className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALDeleteObject(textOf(className), objectId, callback);
    post(event);
}

bool CStorageHandler::getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALgetObjIdsOfClass(textOf(className), &objectIds, &synch);
    return postAndWait(event, synch);
}

bool CStorageHandler::hasClass(const char* className)
{
    return className != nullptr && IClassClass::findIn(mClasses, className) != nullptr;
}

bool CStorageHandler::loadObject(SERI::IComplexType& object, const char* className)
{
    TCSI::CTimeTrace time(getTraceArea(), TCSI::eTraceInfo, 0,
        "PLA::CStorageHandler::loadObject(SERI::SERIComplexType & aComplexTypeObject, const char* "
        "aClassName)");
    PLAI::CAccessSynch synch;
    auto* event = new evPALLoadObject(&object, &synch, textOf(className), std::string());
    return postAndWait(event, synch);
}

bool CStorageHandler::loadObject(SERI::IComplexType& object)
{
    TCSI::CTimeTrace time(getTraceArea(), TCSI::eTraceInfo, 0,
        "PLA::CStorageHandler::loadObject(SERI::SERIComplexType & aComplexTypeObject)");
    PLAI::CAccessSynch synch;
    auto* event = new evPALLoadObject(&object, &synch, textOf(object.getClassName()), std::string());
    return postAndWait(event, synch);
}

bool CStorageHandler::loadObject(SERI::IComplexType& object, const char* sourceFileName, const char* className)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALLoadObject(&object, &synch, textOf(className), textOf(sourceFileName));
    return postAndWait(event, synch);
}

void CStorageHandler::patchObjectIds(
    const char* className, const FSAI::TObjectIdPairs& pairs, PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALPatchObjectIds(textOf(className), pairs, callback);
    post(event);
}

void CStorageHandler::registerCreator(const char* className, SERI::IComplexTypeFactory* creator)
{
    post(new evPALRegisterCreator(textOf(className), creator));
}

void CStorageHandler::selectObject(
    const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator, PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALSelectObject(textOf(className), objectId, creator, callback);
    post(event);
}

void CStorageHandler::shutDown()
{
    if (mShutDown.exchange(true))
        return;
    if (!gen(new evPALShutDown()))
        TCSI::assertFailed(kSource, __LINE__);
}

void CStorageHandler::storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback, const char* className)
{
    auto* event = new evPALStoreObject(&object, callback, textOf(className));
    post(event);
}

void CStorageHandler::storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback)
{
    storeObject(object, callback, nullptr);
}

void CStorageHandler::updateAllOfClass(
    const char* className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALUpdateAllOfClass(textOf(className), updater, callback);
    post(event);
}

void CStorageHandler::xchangeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback, const char* className)
{
    auto* event = new evPALxchangeObject(&object, callback, textOf(className));
    post(event);
}

std::uint16_t CStorageHandler::assignNewObjectId(const char* className)
{
    std::uint16_t objectId = 0;
    PLAI::CAccessSynch synch;
    auto* event = new evPALassignNewObjectId(textOf(className), &objectId, &synch);
    postAndWait(event, synch);
    if (objectId == 0)
        TCSI::assertFailed(kSource, __LINE__);
    return objectId;
}

bool CStorageHandler::loadSerializable(SERI::ISerializable& object, const char* folder, const char* fileName)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALloadSerializable(&object, textOf(fileName), textOf(folder), &synch);
    return postAndWait(event, synch);
}

bool CStorageHandler::storeSerializable(SERI::ISerializable& object, const char* path)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALstoreSerializable(&object, textOf(path), &synch);
    return postAndWait(event, synch);
}

bool CStorageHandler::storeCatalog()
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALStoreCatalog(&synch);
    return postAndWait(event, synch);
}

// ---- workers ------------------------------------------------------------

void CStorageHandler::raise(const std::string& text)
{
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::peekInstance())
        manager->raiseException(new EXMI::CZEL_DataError(text, 1));
}

IClassClass* CStorageHandler::findForRequest(
    const char* worker, const std::string& className, PLAI::IReceiveDataCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    IClassClass* record = IClassClass::findClass(className);
    if (record == nullptr) {
        const std::string text = std::string(worker) + ": class " + className + " not in class catalog";
        traceText(TCSI::eTraceError, text);
        raise(text);
        callback->signalStatus(PLAI::kStatusFailure);
    }
    return record;
}

void CStorageHandler::handleRequest(OMEvent& ev)
{
    switch (ev.getId()) {
    case evPALSelectObject::kId: {
        auto& e = static_cast<evPALSelectObject&>(ev);
        doSelectObject(e.mClassName, e.mObjectId, e.mCreator, e.getCallback());
        break;
    }
    case evPALDeleteObject::kId: {
        auto& e = static_cast<evPALDeleteObject&>(ev);
        doDeleteObject(e.mClassName, e.mObjectId, e.getCallback());
        break;
    }
    case evPALStoreObject::kId: {
        auto& e = static_cast<evPALStoreObject&>(ev);
        doStoreObject(e.mObject, e.getCallback(), e.mClassName);
        break;
    }
    case evPALRegisterCreator::kId: {
        auto& e = static_cast<evPALRegisterCreator&>(ev);
        doRegisterCreator(e.mClassName, e.mCreator);
        break;
    }
    case evPALLoadObject::kId: {
        auto& e = static_cast<evPALLoadObject&>(ev);
        doLoadObject(e.mObject, e.getCallback(), e.mClassName, e.mSourceFileName);
        break;
    }
    case evPALassignNewObjectId::kId: {
        auto& e = static_cast<evPALassignNewObjectId&>(ev);
        doAssignNewObjectId(e.mClassName, e.mObjectId, e.getCallback());
        break;
    }
    case evPALstoreSerializable::kId: {
        auto& e = static_cast<evPALstoreSerializable&>(ev);
        doStoreSerializable(e.mObject, e.mPath, e.getCallback());
        break;
    }
    case evPALloadSerializable::kId: {
        auto& e = static_cast<evPALloadSerializable&>(ev);
        doLoadSerializable(e.mObject, e.mFileName, e.mFolder, e.getCallback());
        break;
    }
    case evPALStoreCatalog::kId: {
        auto& e = static_cast<evPALStoreCatalog&>(ev);
        signal(e.getCallback(), doStoreCatalog() ? PLAI::kStatusSuccess : PLAI::kStatusCatalogStoreFailed);
        break;
    }
    case evPALUpdateAllOfClass::kId: {
        auto& e = static_cast<evPALUpdateAllOfClass&>(ev);
        doUpdateAllOfClass(e.mClassName, e.mUpdater, e.getCallback());
        break;
    }
    case evPALdeleteAllOfClass::kId: {
        auto& e = static_cast<evPALdeleteAllOfClass&>(ev);
        doDeleteAllOfClass(e.mClassName, e.getCallback());
        break;
    }
    case evPALxchangeObject::kId: {
        auto& e = static_cast<evPALxchangeObject&>(ev);
        doXchangeObject(e.mObject, e.getCallback(), e.mClassName);
        break;
    }
    case evPALPatchObjectIds::kId: {
        auto& e = static_cast<evPALPatchObjectIds&>(ev);
        doPatchObjectIds(e.mClassName, e.mPairs, e.getCallback());
        break;
    }
    case evPALgetObjIdsOfClass::kId: {
        auto& e = static_cast<evPALgetObjIdsOfClass&>(ev);
        doGetObjIdsOfClass(e.mClassName, e.mObjectIds, e.getCallback());
        break;
    }
    default:
        break;
    }
}

void CStorageHandler::doSelectObject(const std::string& className, std::uint16_t objectId,
    SERI::IComplexTypeFactory* creator, PLAI::IReceiveDataCB* callback)
{
    IClassClass* record = findForRequest("doSelectObject", className, callback);
    if (record == nullptr)
        return;
    SERI::IComplexType* object = nullptr;
    if (!record->importOrLoadObject(object, objectId, creator, std::string())) {
        delete object;
        object = nullptr;
    }
    if (object != nullptr) {
        callback->signalResult(object);
        return;
    }
    traceText(TCSI::eTraceError, "doSelectObject: class " + className + " could not be selected");
    callback->signalStatus(PLAI::kStatusFailure);
}

void CStorageHandler::doDeleteObject(
    const std::string& className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback)
{
    IClassClass* record = findForRequest("doDeleteObject", className, callback);
    if (record == nullptr)
        return;
    if (!record->deleteObject(objectId, true)) {
        traceText(TCSI::eTraceError, "doDeleteObject: class " + className + " removing object failed");
        callback->signalStatus(PLAI::kStatusFailure);
        return;
    }
    if (!doStoreCatalog()) {
        traceText(TCSI::eTraceError, "doDeleteObject: class " + className + " storing catalog failed");
        callback->signalStatus(PLAI::kStatusFailure);
        return;
    }
    callback->signalStatus(PLAI::kStatusSuccess);
}

void CStorageHandler::doStoreObject(
    SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, const std::string& className)
{
    if (object == nullptr || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        signal(callback, PLAI::kStatusFailure);
        return;
    }
    const std::string name = className.empty() ? textOf(object->getClassName()) : className;
    IClassClass* record = IClassClass::findClass(name);
    bool stored = false;
    if (record != nullptr) {
        // What the write counts of an object handed over goes back to the
        // thread that asked.
        const OSSI::CHandOverScope handOver;
        stored = record->storeObject(*object);
    }
    if (stored) {
        callback->signalStatus(PLAI::kStatusSuccess);
        return;
    }
    traceText(TCSI::eTraceError, "doStoreObject: class " + name + " failed");
    callback->signalStatus(PLAI::kStatusFailure);
}

void CStorageHandler::doRegisterCreator(const std::string& className, SERI::IComplexTypeFactory* creator)
{
    if (IClassClass* record = IClassClass::findClass(className))
        record->setCreator(creator);
}

void CStorageHandler::doLoadObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
    const std::string& className, const std::string& sourceFileName)
{
    if (object == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        const std::string text = "CStorageHandler::doLoadObject(): null pointer not allowed";
        traceText(TCSI::eTraceFatalError, text);
        if (EXMI::IExmMGR* manager = EXMI::IExmMGR::peekInstance())
            manager->raiseException(new EXMI::CZEL_DataError(text, 2));
        // A waiting caller is released all the same.
        signal(callback, PLAI::kStatusFailure);
        return;
    }
    if (callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    const std::string name = className.empty() ? textOf(object->getClassName()) : className;
    IClassClass* record = IClassClass::findClass(name);
    if (record == nullptr) {
        traceText(TCSI::eTraceWarning,
            "doLoadObject: class " + TCSI::CObservableReactive::demangle(typeid(*object).name()) + "(" + name
                + ") not in class catalog");
        callback->signalStatus(PLAI::kStatusFailure);
        return;
    }
    SERI::IComplexType* target = object;
    bool loaded = false;
    {
        // What the read makes goes to the thread that asked, loaded or not.
        const OSSI::CHandOverScope handOver;
        loaded = record->importOrLoadObject(target, object->getObjectId(), record->getCreator(), sourceFileName);
    }
    if (loaded) {
        callback->signalResult(object);
        return;
    }
    if (name != kPropertyStream) {
        if (!sourceFileName.empty())
            traceText(TCSI::eTraceError,
                "doLoadObject: PLA class " + name + ", " + sourceFileName + " could not be selected");
        else
            traceText(TCSI::eTraceError, "doLoadObject: PLA class " + name + " could not be selected");
    }
    callback->signalStatus(PLAI::kStatusFailure);
}

void CStorageHandler::doAssignNewObjectId(
    const std::string& className, std::uint16_t* objectId, PLAI::IReceiveDataCB* callback)
{
    IClassClass* record = findForRequest("doAssignNewObjectId", className, callback);
    if (record == nullptr)
        return;
    const std::uint16_t id = record->allocateObjectId();
    if (objectId != nullptr)
        *objectId = id;
    doStoreCatalog();
    callback->signalStatus(PLAI::kStatusSuccess);
}

void CStorageHandler::doStoreSerializable(
    SERI::ISerializable* object, const std::string& path, PLAI::IReceiveDataCB* callback)
{
    if (callback == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    bool good = false;
    if (object != nullptr) {
        SERI::CTextFileOutput output(path, SERI::CTextFileOutput::eByteStream);
        if (output.isGood()) {
            // A plain serialisable (a stitch file, say) is its bytes alone.
            if (auto* complex = dynamic_cast<SERI::IComplexType*>(object))
                output.streamObject(*complex);
            else
                object->writeTo(output);
            output.flush();
            good = output.isGood();
        }
    }
    if (!good)
        traceText(TCSI::eTraceError, "doStoreSerializable: store to " + path + " failed");
    signal(callback, good ? PLAI::kStatusSuccess : PLAI::kStatusFailure);
}

void CStorageHandler::doLoadSerializable(
    SERI::ISerializable* object, const std::string& fileName, const std::string& folder, PLAI::IReceiveDataCB* callback)
{
    if (object == nullptr || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        signal(callback, PLAI::kStatusFailure);
        return;
    }
    std::string folderPath = CClassClass::kImportFolder;
    if (IClassClass* record = IClassClass::findClass(textOf(object->getClassName())))
        folderPath += record->getImportFileName();
    else
        folderPath += folder;

    // The whole path as the name: the text input opens a path on drive "v:"
    // only as given.
    auto readFrom = [object](const std::string& name) {
        return CDeviceRequest::readObject(name, SERI::CTextFileOutput::eByteStream, *object);
    };
    std::string path = folderPath;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    bool good = readFrom(path + fileName);
    if (!good) {
        const std::size_t backslash = folderPath.rfind('\\');
        const std::string last = backslash == std::string::npos ? folderPath : folderPath.substr(backslash + 1);
        good = readFrom(last + ".zip|" + fileName);
    }
    if (!good)
        traceText(TCSI::eTraceError, "doLoadSerializable: from " + folderPath + " failed");
    callback->signalStatus(good ? PLAI::kStatusSuccess : PLAI::kStatusFailure);
}

void CStorageHandler::doUpdateAllOfClass(
    const std::string& className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback)
{
    if (className.empty() || updater == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        signal(callback, PLAI::kStatusFailure);
        return;
    }
    IClassClass* record = IClassClass::findClass(className);
    if (record != nullptr && record->updateAllObjects(updater)) {
        signal(callback, PLAI::kStatusSuccess);
        return;
    }
    traceText(TCSI::eTraceError, "doUpdateAllOfClass: class " + className + " failed");
    signal(callback, PLAI::kStatusFailure);
}

void CStorageHandler::doDeleteAllOfClass(const std::string& className, PLAI::IReceiveDataCB* callback)
{
    if (callback == nullptr)
        return;
    IClassClass* record = IClassClass::findClass(className);
    std::int32_t status = PLAI::kStatusFailure;
    if (record == nullptr)
        traceText(TCSI::eTraceError, "doDeleteAllOfClass: class " + className + " not in class catalog");
    else
        status = record->deleteAllObjects() ? PLAI::kStatusSuccess : PLAI::kStatusDeleteAllFailed;
    callback->signalStatus(status);
}

void CStorageHandler::doXchangeObject(
    SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, const std::string& className)
{
    if (object == nullptr || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        signal(callback, PLAI::kStatusFailure);
        return;
    }
    const std::string name = className.empty() ? textOf(object->getClassName()) : className;
    IClassClass* record = IClassClass::findClass(name);
    bool stored = false;
    if (record != nullptr) {
        const bool cascade = record->isCascadeStore();
        record->setCascadeStore(true);
        stored = record->storeObject(*object);
        record->setCascadeStore(cascade);
    }
    if (stored) {
        callback->signalStatus(PLAI::kStatusSuccess);
        return;
    }
    traceText(TCSI::eTraceError, "doXchangeObject: class " + name + " failed");
    callback->signalStatus(PLAI::kStatusFailure);
}

void CStorageHandler::doPatchObjectIds(
    const std::string& className, const FSAI::TObjectIdPairs& pairs, PLAI::IReceiveDataCB* callback)
{
    IClassClass* record = findForRequest("doPatchObjectIds", className, callback);
    if (record == nullptr)
        return;
    if (!record->patchObjectIds(pairs)) {
        traceText(TCSI::eTraceError, "doPatchObjectIds: class " + className + " swapping objects failed");
        callback->signalStatus(PLAI::kStatusFailure);
        return;
    }
    callback->signalStatus(PLAI::kStatusSuccess);
}

void CStorageHandler::doGetObjIdsOfClass(
    const std::string& className, std::vector<std::uint16_t>* objectIds, PLAI::IReceiveDataCB* callback)
{
    IClassClass* record = IClassClass::findClass(className);
    std::int32_t status = PLAI::kStatusFailure;
    if (record != nullptr && objectIds != nullptr)
        status = record->getObjectIds(*objectIds) ? PLAI::kStatusSuccess : PLAI::kStatusIdsFailed;
    signal(callback, status);
}

} // namespace PLA
