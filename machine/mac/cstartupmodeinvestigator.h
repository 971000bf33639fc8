#pragma once

#include "frame/auci/iaucpreferredmodecb.h"
#include "frame/symi/cconfirmationtoken.h"
#include "links/srci/iptcpreferredmodecb.h"
#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/maci/cmsgmacsysteminitialized.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablereactive.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace PARI {
class CRwParamSet;
}

namespace VFM {
class CKeyCodeHandler;
}

namespace MAC {

class CModeController;
class CStartupKeyState;

// Picks the first system mode once the system is initialised: a preferred
// mode of the automatic update or the production test, a start-up key, the
// autorun file, else the welcome screen and then the stitch-regulator foot,
// the embroidery module or the configured run mode. Stored as
// "StartupModeInvestigator".
class CStartupModeInvestigator : public SRCI::IPTCPreferredModeCB,
                                 public TCSI::CObservableReactive,
                                 public AUCI::IAUCPreferredModeCB,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                 public SERI::IComplexType,
                                 public MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeReceiver,
                                 public MACI::CMsgMACSystemInitialized::CMsgMACSystemInitializedSender {
public:
    static constexpr const char* kClassName = "StartupModeInvestigator";
    static constexpr std::int32_t kServiceKeyFunction = 29;
    static constexpr std::int32_t kCalibrationKeyFunction = 28;
    static constexpr unsigned kWelcomeMs = 800;
    static constexpr unsigned kDebugWelcomeMs = 10000;

    // The controller and the thread must be given; the set may be none.
    CStartupModeInvestigator(CModeController* modeController, PARI::CRwParamSet* managerParamSet, OMThread* thread);
    ~CStartupModeInvestigator() override;

    bool readConfiguration();
    // Whether both keys resolve theirs.
    bool resolveRelations();
    // Starts the chart, the key-code handler, then the keys; the token
    // fails when the chart or the handler does not start.
    void initialize(const SYMI::CConfirmationTokenPtr& token);
    // Releases the keys and ends the investigation, holding the token until
    // done.
    void deinitialize(const SYMI::CConfirmationTokenPtr& token);
    bool isKeptAlive() const { return mKeptAlive; }
    bool isInvestigationDone() const;
    // The system is initialised: the investigation begins.
    void onSystemManagerDone();

    // Any thread: a preferred mode (sub mode before run mode).
    void onPreferredMode(bool hasPreference, SYMI::ESYMISubModes subMode, SYMI::ERunModes runMode) override;
    void onPreferredMode(int preferred, int subMode, int runMode) override;

    void onMessage(const MACI::CMsgMACEnterInitialMode& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    CStartupKeyState& getKey1() const { return *mKey1; }
    CStartupKeyState& getKey2() const { return *mKey2; }
    VFM::CKeyCodeHandler& getKeyCodeHandler() const { return *mKeyCodeHandler; }
    const std::string& getConfiguredRunMode() const { return mRunMode; }
    bool isShowingWelcomeScreen() const;

private:
    struct Chart;

    void post(OMEvent* event);
    void askAutomaticUpdate();
    void askProductionTest();
    // Steps after the production test: keys, autorun file, welcome screen.
    OMState& chooseWithoutPreference();
    void takeMode(std::int32_t runMode, std::int32_t subMode);
    void releaseKeys(const SYMI::CConfirmationTokenPtr& token);
    void initialModeAfterWelcome(std::int32_t& runMode, std::int32_t& subMode) const;
    unsigned welcomeMs() const { return mWelcomeMs; }

    bool mKeptAlive = false;
    bool mFootAttached = false;
    std::string mRunMode;
    std::string mSubMode;
    std::uint16_t mObjectId = 1;
    std::unique_ptr<VFM::CKeyCodeHandler> mKeyCodeHandler;
    CModeController* mModeController;
    PARI::CRwParamSet* mManagerParamSet;
    std::unique_ptr<CStartupKeyState> mKey1;
    std::unique_ptr<CStartupKeyState> mKey2;
    unsigned mWelcomeMs = kWelcomeMs;
    bool mKeysReleased = false;

    OMChartPtr<Chart> mChart;
};

} // namespace MAC
