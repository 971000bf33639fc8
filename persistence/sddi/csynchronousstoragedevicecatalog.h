#pragma once

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cparameter.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OMOSEventFlag;

namespace SDDI {

class CPropertySet;
class ILogicDevice;

// A blocking view of one storage device for a component on a thread of its
// own: each request waits until the device manager's thread has answered.
// Never used on that thread (there a call asserts and answers at once), and
// by one caller at a time.
class CSynchronousStorageDeviceCatalog : public IDeviceNotificationCB, public ILogicDeviceClientCB {
public:
    using TReaderPtr = MMU::CRcPtr<CDeviceCatalogReader>;
    using TWriterPtr = MMU::CRcPtr<CDeviceCatalogWriter>;

    // Collects the entries of a folder (of its whole subtree when
    // recursive) and deletes them one by one; folders stay.
    class CDeleteEntries : public PCC::IConstCatalogVisitor, public ILogicDeviceClientCB {
    public:
        CDeleteEntries(ILogicDevice* device, const PCC::CCatalogNodePtr& folder, bool recursive);
        ~CDeleteEntries() override;
        CDeleteEntries(const CDeleteEntries&) = delete;
        CDeleteEntries& operator=(const CDeleteEntries&) = delete;

        // Deletes the next collected entry and waits; whether more remain.
        bool deleteNext();
        std::size_t getPendingCount() const { return mPairs.size(); }

        void visitEntry(const PCC::CCatalogNodePtr& entry) override;
        void visitFolder(const PCC::CCatalogNodePtr& folder) override;
        void logicDeviceError() override;
        void logicDeviceSuccess() override;

    private:
        void collect(const PCC::CCatalogNodePtr& folder);

        std::vector<std::pair<std::string, PCC::CCatalogNodePtr>> mPairs;
        std::unique_ptr<OMOSEventFlag> mFlag;
        bool mDescend;
        bool mRecursive;
        ILogicDevice* mDevice;
    };

    // Counts the entries of a folder (of its whole subtree when recursive).
    class CCountEntries : public PCC::IConstCatalogVisitor {
    public:
        std::int32_t count(const PCC::CCatalogNodePtr& folder, bool recursive);
        void visitEntry(const PCC::CCatalogNodePtr& entry) override;
        void visitFolder(const PCC::CCatalogNodePtr& folder) override;

    private:
        void countChildren(const PCC::CCatalogNodePtr& folder);

        std::int32_t mCount = 0;
        bool mDescend = false;
        bool mRecursive = false;
    };

    // Depth-first from the start folder: the folder whose property equals
    // the parameter; a later matching sibling replaces an earlier one.
    class CFindFolder : public PCC::IConstCatalogVisitor {
    public:
        PCC::CCatalogNodePtr find(const PCC::CCatalogNodePtr& start, const PARI::CParameterPtr& parameter);
        void visitEntry(const PCC::CCatalogNodePtr& entry) override;
        void visitFolder(const PCC::CCatalogNodePtr& folder) override;

    private:
        PCC::CCatalogNodePtr mFound;
        PARI::CParameterPtr mParameter;
    };

    // Fetches the device and its catalogue root; a name no device has
    // leaves both empty. With a limit (ms) each wait ends after it at the
    // latest: the catalogue then counts as timed out, keeps what it has and
    // asks nothing more, and must outlive the device's late answer (its
    // owner keeps it).
    explicit CSynchronousStorageDeviceCatalog(const std::string& deviceName, int waitLimitMs = -1);
    // The device must be given.
    CSynchronousStorageDeviceCatalog(ILogicDevice* device, const PCC::CCatalogNodePtr& root);
    ~CSynchronousStorageDeviceCatalog() override;
    CSynchronousStorageDeviceCatalog(const CSynchronousStorageDeviceCatalog&) = delete;
    CSynchronousStorageDeviceCatalog& operator=(const CSynchronousStorageDeviceCatalog&) = delete;

    virtual void deleteEntries(const PCC::CCatalogNodePtr& folder, bool recursive);
    virtual PCC::CCatalogNodePtr findNodeByIndex(const PCC::CCatalogNodePtr& start, std::int32_t index);
    virtual PCC::CCatalogNodePtr findNodeByProperty(
        const PCC::CCatalogNodePtr& start, const PARI::CParameterPtr& parameter);
    virtual PCC::CCatalogNodePtr findFolder(const PCC::CCatalogNodePtr& start, const PARI::CParameterPtr& parameter);
    virtual TReaderPtr openReader(const PCC::CCatalogNodePtr& entry);
    virtual TWriterPtr openWriter(const PCC::CCatalogNodePtr& entry);
    virtual std::int32_t countEntries(const PCC::CCatalogNodePtr& folder, bool recursive);

    PCC::CCatalogNodePtr getRoot() const { return mRoot; }
    ILogicDevice* getDevice() const { return mDevice; }
    // Empty after an error.
    PCC::CCatalogNodePtr changeFolder(const PCC::CCatalogNodePtr& folder, CPropertySet* properties);
    PCC::CCatalogNodePtr createEntry(
        const PCC::CCatalogNodePtr& folder, const std::string& name, CPropertySet* properties);
    // The changed entry (a ZEL_CATALOG_NODE_NAME member renames it, which
    // the device refuses over an existing name); empty after an error.
    PCC::CCatalogNodePtr changeEntry(const PCC::CCatalogNodePtr& entry, CPropertySet* properties);
    // Whether the device deleted it.
    bool deleteNode(const PCC::CCatalogNodePtr& entry);

    void deviceNotificationCurrentDevices(CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(ILogicDevice* device) override;
    void deviceNotificationOnPassivated(ILogicDevice* device) override;
    void deviceNotificationReceiveDevice(ILogicDevice* device) override;

    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(CDeviceCatalogReader* reader) override;
    void logicDeviceReceiveWriter(CDeviceCatalogWriter* writer) override;
    void logicDeviceSuccess() override;

    // A wait ran out of its limit.
    bool hasTimedOut() const { return mTimedOut; }
    // After a time-out, whether the late answer has come since (nothing
    // further reaches the catalogue then, and it may go); true without one.
    // Waits for nothing; the thread that waited asks.
    bool hasLateAnswerCome();

    // False on the device manager's thread, where a wait would never end.
    static bool mayWait();

private:
    void releaseAnswers();
    // False when the limit ran out (now or before).
    bool wait();

    PCC::CCatalogNodePtr mEntry;
    TReaderPtr mReader;
    TWriterPtr mWriter;
    std::unique_ptr<OMOSEventFlag> mFlag;
    int mWaitLimitMs = -1;
    bool mTimedOut = false;
    bool mLateAnswerCame = false;
    PCC::CCatalogNodePtr mFolder;
    PCC::CCatalogNodePtr mRoot;
    ILogicDevice* mDevice = nullptr;
    bool mSucceeded = false;
};

} // namespace SDDI
