#pragma once

#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "swc/swc/iswcmsgbusclient.h"
#include "swc/swci/cmsgswcloadandinsertcombination.h"
#include "swc/swci/cmsgswcloadcombinationandreplacepattern.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcremovepatternfromcombination.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "swc/swci/cmsgswcrewindtostart.h"
#include "swc/swci/cmsgswcsavecombination.h"
#include "swc/swci/cmsgswcsavestitchsettings.h"
#include "trace/tcsi/cobservablereactive.h"

#include <cstdint>

namespace SWC {

class CStitchManager;

// The sewing controller's end of the message traffic: it takes the
// combination requests (refused while the machine runs) to the stitch
// manager with the start blocked around the change, and paces the
// notifications: periodic snapshot data while the machine stands, a hot one
// on request while it runs. Made and run on the SWC thread.
class CSwcMsgBusClient
    : public TCSI::CObservableReactive,
      public ISwcMsgBusClient,
      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
      public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationReceiver,
      public SWCI::CMsgSWCLoadAndInsertCombination::CMsgSWCLoadAndInsertCombinationReceiver,
      public SWCI::CMsgSWCLoadCombinationAndReplacePattern::CMsgSWCLoadCombinationAndReplacePatternReceiver,
      public SWCI::CMsgSWCRemovePatternFromCombination::CMsgSWCRemovePatternFromCombinationReceiver,
      public SWCI::CMsgSWCSaveCombination::CMsgSWCSaveCombinationReceiver,
      public SWCI::CMsgSWCRewindToStart::CMsgSWCRewindToStartReceiver,
      public SWCI::CMsgSWCSaveStitchSettings::CMsgSWCSaveStitchSettingsReceiver,
      public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsReceiver {
public:
    explicit CSwcMsgBusClient(OMThread* thread);
    ~CSwcMsgBusClient() override;

    // Publishing on and the parameter queue's timer restarted, then the chart.
    bool startBehavior() override;
    void setParts(ISwcOperations* operations, ISwcStitchManager* stitchManager, ISewingController* controller) override;

    // Publishing: the notifications act only while it is on.
    void setParameterQueueEnabled(bool enabled) override { mPublishingEnabled = enabled; }
    bool isParameterQueueEnabled() const override { return mPublishingEnabled; }
    void disablePublishing();
    void enablePublishing();

    // At once, and only while publishing.
    void forceNotification() override;
    bool enterAbsoluteCoordsActive() override;
    bool disableSnapshot() override;
    bool enableSnapshot() override;
    bool requestMaxDifferenceCoordsRecalculation(bool flag) override
    {
        return reCalculateMaxDifferenceCoords(flag ? 1 : 0);
    }
    // Flags given while a recalculation is pending are reported with it.
    bool reCalculateMaxDifferenceCoords(std::uint8_t flags);
    // Keeps the periods and the hot-snapshot switch and switches the
    // operation table's parameter reception on.
    void subscribe(
        std::uint16_t snapShotEnabledMs, std::uint16_t snapShotDisabledMs, bool hotSnapShotNotification) override;
    void unsubscribe() override;
    bool isSubscribed() const override { return mSubscribed; }

    bool isSnapshotEnabled() const;
    // The flags of the last recalculation that was reported.
    std::uint8_t getLastReportedFlags() const { return mLastReportedFlags; }

    void onMessage(const PARI::CMsgPARResetParameterToFactory& message) override;
    void onMessage(const SWCI::CMsgSWCLoadNewCombination& message) override;
    void onMessage(const SWCI::CMsgSWCLoadAndInsertCombination& message) override;
    void onMessage(const SWCI::CMsgSWCLoadCombinationAndReplacePattern& message) override;
    void onMessage(const SWCI::CMsgSWCRemovePatternFromCombination& message) override;
    void onMessage(const SWCI::CMsgSWCSaveCombination& message) override;
    void onMessage(const SWCI::CMsgSWCRewindToStart& message) override;
    void onMessage(const SWCI::CMsgSWCSaveStitchSettings& message) override;
    void onMessage(const SWCI::CMsgSWCResetStitchSettings& message) override;

private:
    struct Chart;

    // False, with the refusal traced, while the machine runs.
    bool admits(const char* refusal) const;
    // Start blocked and publishing off around a change of the combination.
    void beginChange(bool blockStart);
    void endChange();
    void sendSnapshotData();
    bool isHotSnapshotAllowed() const;
    void hotSnapshot();

    bool mHotSnapshotNotification = false;
    bool mPublishingEnabled = false;
    bool mSubscribed = false;
    std::uint16_t mDisabledPeriod = 100;
    std::uint16_t mEnabledPeriod = 100;
    std::uint8_t mMaxDifferenceFlags = 0;
    std::uint8_t mLastReportedFlags = 0;
    CStitchManager* mStitchManager = nullptr;
    ISwcOperations* mOperations = nullptr;
    ISewingController* mController = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
