#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/mac/cmodechangerestrictor.h"
#include "machine/mac/cpreviousmodestack.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetopreviousrunmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacrequestedsystemmodenotset.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "trace/tcsi/cobservablereactive.h"
#include "trace/tcsi/cobservablestring.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace SYMI {
class IChangeRunModeCB;
}

namespace PARI {
class CRwParamSet;
}

namespace MAC {

// The one owner of the system mode: checks every request (lock, white list,
// a change under way), has the main motor's start disabled, lets the system
// manager take every subsystem into the new run mode and announces the
// result or refuses it. Runs on the machine controller's thread.
class CModeController
    : public TCSI::CObservableReactive,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
      public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender,
      public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeReceiver,
      public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender,
      public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver,
      public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
      public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::CMsgMACUnlockAndChangeToPreviousSystemModeReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public MACI::CMsgMACChangeToPreviousRunMode::CMsgMACChangeToPreviousRunModeReceiver,
      public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB {
public:
    // On the owner thread, which must be given.
    CModeController(const std::string& managerName, OMThread* thread);
    ~CModeController() override;

    // The white list and both parameter sets; true when all three loaded.
    bool readConfiguration();
    // Whether the persistence manager exists.
    bool resolveRelations();
    // Registers the change-run-mode callback as mode master and starts the
    // chart; the token fails when the chart does not start.
    void initialize(SYMI::CConfirmationTokenPtr token);

    // The members of the manager-named set (for the start-up investigator).
    PARI::CRwParamSet* getManagerParamSet() const;
    void setChangeRunModeCB(SYMI::IChangeRunModeCB* callback) { mChangeRunModeCB = callback; }

    // The start-up's choice; it does not heed a lock (one published from
    // outside is only traced).
    void enterInitialRunMode(std::int32_t runMode, std::int32_t subMode);
    // The system manager has entered the run mode asked for.
    void onRunModeEntered();
    // Takes the whole system down once the main motor's start is disabled.
    virtual void terminate();

    // The main drive's answer to the start prohibition: 0 disabled, 1 the
    // motor runs or starts; anything else is traced and ignored.
    void onDisableStartResult(std::int32_t state);

    void onMessage(const MACI::CMsgMACChangeSystemMode& message) override;
    void onMessage(const MACI::CMsgMACChangeToPreviousSystemMode& message) override;
    void onMessage(const MACI::CMsgMACChangeToPreviousRunMode& message) override;
    void onMessage(const MACI::CMsgMACLockSystemMode& message) override;
    void onMessage(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const UMSI::CMsgUMSDisableStartResult& message) override;

    // A member of "MACHistory" changed: stored at once.
    void onParameterChanged(PARI::CParameter* parameter) override;

    std::int32_t getRunMode() const { return mRunMode; }
    std::int32_t getSubMode() const { return mSubMode; }
    std::int32_t getLockCount() const { return mLockCount; }
    std::string getModeText() const { return mMode.getValue(); }
    const CPreviousModeStack& getPreviousModeStack() const { return mPreviousModes; }
    CModeChangeRestrictor& getWhiteList() { return mWhiteList; }

    // Back to the default the process-wide sub mode of StitchRegulator
    // with Default starts from.
    static void resetStitchRegulatorSubMode();

protected:
    // The system manager's side; tests stand in for it.
    virtual void registerModeMaster();
    virtual void changeSystemRunMode(std::int32_t runMode, std::int32_t subMode);
    virtual void terminateSystem();

private:
    struct Chart;

    void post(OMEvent* event);
    void requestChange(std::int32_t runMode, std::int32_t subMode);
    void requestPreviousMode();
    void refuse(std::int32_t runMode, std::int32_t subMode);
    void refuseEmpty();
    // The current mode as now in force.
    void announce();
    // Entry and exit of InMode.
    void enterInMode();
    void leaveInMode();
    void applyFootRule();
    void setMode(std::int32_t runMode, std::int32_t subMode);
    std::string text(std::int32_t runMode, std::int32_t subMode) const;
    void unlock();
    // The main motor's start: forbidden before a change (the answer comes as
    // an event), allowed again in a mode.
    void disallowStart();
    void allowStart();

    std::int32_t mRunMode = 0;
    std::int32_t mSubMode = 0;
    std::int32_t mSavedRunMode = 0;
    std::int32_t mSavedSubMode = 0;
    TCSI::CObservableString mMode;
    std::int32_t mLockCount = 0;
    bool mReturning = false;
    std::unique_ptr<PARI::CPublicParamSetPacker> mHistorySet;
    std::unique_ptr<PARI::CPublicParamSetPacker> mManagerSet;
    SYMI::IChangeRunModeCB* mChangeRunModeCB = nullptr;
    CPreviousModeStack mPreviousModes;
    CPreviousModeStack mSavedPreviousModes;
    CModeChangeRestrictor mWhiteList;

    OMChartPtr<Chart> mChart;
};

} // namespace MAC
