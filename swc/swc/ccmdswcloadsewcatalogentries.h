#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/msgi/cmsgtimer.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"

#include <mutex>
#include <string>
#include <vector>

namespace SDDI {
class ILogicDevice;
}

namespace SWC {

// Loads every stored combination of a storage device one after the other,
// folders depth first, and after each load's snapshot runs its nested
// command. A failed nested command does not stop the walk. The device's
// answers come on its thread, the snapshots on the thread that made the
// command, the nested end on the session's: one step at a time.
class CCmdSWCLoadSewCatalogEntries : public CMDI::CTypedSingleCmdHolder<CCmdSWCLoadSewCatalogEntries>,
                                     public SDDI::IDeviceNotificationCB,
                                     public SDDI::ILogicDeviceClientCB,
                                     public PCC::IConstCatalogVisitor,
                                     public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender,
                                     public SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver {
public:
    ZEL_COMMAND(CCmdSWCLoadSewCatalogEntries)
    // The device's name keeps the system's spelling "DevieName".
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("DevieName", &CCmdSWCLoadSewCatalogEntries::mDeviceName),
            CMDI::attribute("NestedCommands", &CCmdSWCLoadSewCatalogEntries::mNested));
    }
    CMDI::COwned<CMDI::ICmd>& held() { return mNested; }

    void doExecute() override;
    void onSessionSet() override;
    void onCancel() override;
    void onNestedEnd(bool successful) override;

    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override;
    void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override;
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;

    void logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override;
    void logicDeviceReceiveEntryName(const std::string& name) override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer) override;
    void logicDeviceSuccess() override;

    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;

    void onMessage(const SWCI::CMsgSWCStitchSnapShot& message) override;

    // A load the controller refuses is followed by no snapshot: after this
    // long without one the entry counts as unreadable.
    static constexpr std::uint32_t kSnapshotWaitMs = 5000;

    std::string mDeviceName;
    CMDI::COwned<CMDI::ICmd> mNested;

private:
    enum class EStep { eIdle, eDevice, eCatalog, eReader, eSnapshot, eNested };

    // Ticks on the thread that made the command, the one that also gets the
    // snapshots: there alone the timer is armed and disarmed.
    class CWatch : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        explicit CWatch(CCmdSWCLoadSewCatalogEntries& command)
            : mCommand(command)
        {
        }
        void onMessage(const MSGI::CMsgTimer&) override { mCommand.onWatchTick(); }

    private:
        CCmdSWCLoadSewCatalogEntries& mCommand;
    };
    static constexpr std::uint32_t kWatchTickMs = 500;

    void onWatchTick();

    // Goes on with the next child; success when none is left.
    void walk();
    void unexpected(const char* notification);
    void fail();

    std::recursive_mutex mMutex;
    EStep mStep = EStep::eIdle;
    SDDI::ILogicDevice* mDevice = nullptr;
    std::vector<PCC::CCatalogFolder::CCatalogConstIterator> mIterators;
    // The entry loaded last, its load's number and the number the watch saw
    // with the time it has waited for its snapshot.
    std::string mEntryName;
    std::uint32_t mLoads = 0;
    std::uint32_t mWatchedLoad = 0;
    std::uint32_t mWaitedMs = 0;
    CWatch mWatch { *this };
};

} // namespace SWC
