#pragma once

#include "oxf/OMReactive.h"
#include "persistence/pla/cflashfilearchive.h"
#include "persistence/pla/iclassclass.h"
#include "persistence/plai/istoragehandler.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace PLAI {
class CAccessSynch;
}

namespace PLA {

// The one worker behind every stored object: requests queue to its thread
// and run one at a time, in arrival order, against the class catalogue and
// the object archives. Built on its thread by the persistence manager; its
// construction loads the class catalogue.
//
// After shutDown no request runs any more: each one, queued or new, is
// answered at once with status 2. A waiting call on the handler's own
// thread is a program error and answers false instead of waiting.
class CStorageHandler : public OMReactive, public PLAI::IStorageHandler {
public:
    static constexpr const char* kCatalogArchiveName = "ClassCatalog.oba";
    static constexpr const char* kCatalogClassName = "CLASS_CATALOG";

    explicit CStorageHandler(OMThread* thread);
    ~CStorageHandler() override;

    // IStorageHandler
    void deleteAllOfClass(const char* className, PLAI::IReceiveDataCB* callback) override;
    void deleteObject(const char* className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback) override;
    bool getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds) override;
    bool hasClass(const char* className) override;
    bool loadObject(SERI::IComplexType& object, const char* className) override;
    bool loadObject(SERI::IComplexType& object) override;
    void patchObjectIds(
        const char* className, const FSAI::TObjectIdPairs& pairs, PLAI::IReceiveDataCB* callback) override;
    void registerCreator(const char* className, SERI::IComplexTypeFactory* creator) override;
    void selectObject(const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator,
        PLAI::IReceiveDataCB* callback) override;
    void shutDown() override;
    void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback, const char* className) override;
    void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback) override;
    void updateAllOfClass(
        const char* className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback) override;
    void xchangeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback, const char* className) override;

    // Synchronous requests of the internal devices.
    bool loadObject(SERI::IComplexType& object, const char* sourceFileName, const char* className);
    // 0 when no id could be had.
    std::uint16_t assignNewObjectId(const char* className);
    bool loadSerializable(SERI::ISerializable& object, const char* folder, const char* fileName);
    bool storeSerializable(SERI::ISerializable& object, const char* path);
    bool storeCatalog();

    const IClassClass::TClassList& getClassList() const { return mClasses; }
    // The archive of an archive name, or null.
    FSAI::IArchiveAccess* getArchive(const std::string& archiveName) const;
    bool isWaiting() const;
    bool isShutDown() const { return mShutDown.load(); }

private:
    struct Chart;

    void loadCatalog();
    bool doStoreCatalog();
    // Queues a request; after shut-down, or when it cannot be queued, it is
    // answered with status 2 at once.
    void post(OMEvent* event);
    // Queues and waits; false after shut-down, on the handler's own thread
    // and when the request cannot be queued.
    bool postAndWait(OMEvent* event, PLAI::CAccessSynch& synch);
    bool mayWait();

    void handleRequest(OMEvent& ev);
    void doSelectObject(const std::string& className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator,
        PLAI::IReceiveDataCB* callback);
    void doDeleteObject(const std::string& className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback);
    void doStoreObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, const std::string& className);
    void doRegisterCreator(const std::string& className, SERI::IComplexTypeFactory* creator);
    void doLoadObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, const std::string& className,
        const std::string& sourceFileName);
    void doAssignNewObjectId(const std::string& className, std::uint16_t* objectId, PLAI::IReceiveDataCB* callback);
    void doStoreSerializable(SERI::ISerializable* object, const std::string& path, PLAI::IReceiveDataCB* callback);
    void doLoadSerializable(SERI::ISerializable* object, const std::string& fileName, const std::string& folder,
        PLAI::IReceiveDataCB* callback);
    void doUpdateAllOfClass(
        const std::string& className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback);
    void doDeleteAllOfClass(const std::string& className, PLAI::IReceiveDataCB* callback);
    void doXchangeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, const std::string& className);
    void doPatchObjectIds(
        const std::string& className, const FSAI::TObjectIdPairs& pairs, PLAI::IReceiveDataCB* callback);
    void doGetObjIdsOfClass(
        const std::string& className, std::vector<std::uint16_t>* objectIds, PLAI::IReceiveDataCB* callback);
    // Traces the text and raises it as a data error of severity 1.
    static void raise(const std::string& text);
    // The record of a request that must name a known class: null (and the
    // request answered, traced and raised) when it does not, or when the
    // request has no callback.
    static IClassClass* findForRequest(
        const char* worker, const std::string& className, PLAI::IReceiveDataCB* callback);

    CFlashFileArchive mCatalogArchive;
    std::map<std::string, std::unique_ptr<FSAI::IArchiveAccess>> mArchives;
    IClassClass::TClassList mClasses;
    bool mRegistered = false;
    std::atomic<bool> mShutDown { false };
    OMChartPtr<Chart> mChart;
};

} // namespace PLA
