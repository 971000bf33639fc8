/*
 * Runs the sewing controller manager with its real parts on its own thread, with only the sewing
 * processor replaced by a fake, and checks what entering a mode does and how the controller takes
 * messages from the bus. The fixture creates and initialises the manager; the tests then push work
 * through onSwc, which waits for the system to settle before results are read. Evidence comes from
 * the fake processor's records, the token counters, the axis roles and the number of assertion
 * reports. Messaging, latest values and activated flags are shared between tests, so the fixture
 * resets them before and after each one.
 */
#include "swc/swc/cswcstandardparts.h"

#include "asl/asli/cmsgaslrange.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "thread/lmsi/cmsglmsvaluechanged.h"
#include "frame/symi/imanagercb.h"
#include "frame/testing/cthmtestenvironment.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "swc/swc/csewingcontroller.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswcmode.h"
#include "swc/swc/cswcmodechanger.h"
#include "swc/swc/cswcmsgbusclient.h"
#include "swc/swc/cswcaxisfabricfeedy.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcaxisvsr.h"
#include "swc/swc/cswcsewingworkerduallayercoords.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/testing/cfakeprocessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace SWC;

// Counts how tokens end, so that a test can tell a confirmed step from a failed one. The tokens
// are given a plain pointer to it, so it has to live as long as they may still answer.
struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

// The manager with its own parts over the real sewing controller.
class SwcStandardParts : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // An instance left over from earlier is removed before the base class sets up its
        // environment.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        PARI::resetLatestValues();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        CSewingController::CSwcConditionItemStateChangedSender::resetLastSent();
        CSewingController::resetActivatedFlags();
        // The fake is installed before the manager is made, so that a look-up of the processor
        // during creation or initialisation already finds it.
        USPI::IUniversalSewingProcessorMGR::setInstance(&processorManager);
        mgr = std::make_unique<CSewingControllerMGR>();
        THM::registerThreadOwner(mgr.get());
        // The runner is bound to the manager's thread, so it can be made only once the manager
        // exists.
        runner = std::make_unique<oxf::test::Runner>(mgr->getThread());
        onSwc([this] { mgr->doCreateSubSystem(); });
        // The charts start; the controller's own initialisation lacks the
        // parts made elsewhere, so the step's token fails.
        onSwc([this] { mgr->doInitialize(token()); });
        // Clears the failure counted during initialisation, so that each test counts from zero.
        // The assignment keeps the object at its address, and tokens made earlier still point to
        // it.
        owner = {};
    }
    void TearDown() override
    {
        // The manager is destroyed on its own thread, which needs the runner; the runner therefore
        // goes second, and the fake processor is withdrawn only when no manager is left to use it.
        onSwc([this] { mgr.reset(); });
        runner.reset();
        USPI::IUniversalSewingProcessorMGR::clearInstance(&processorManager);
        CSewingController::resetActivatedFlags();
        PARI::resetLatestValues();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }
    void onSwc(std::function<void()> f)
    {
        runner->run(std::move(f));
        // Waiting here lets callers capture locals by reference and read results straight after
        // the call. A failed assertion leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(oxf::test::settle());
    }
    // Neither cast is checked: they hold because the standard parts make exactly these classes.
    // controller() also goes through changer() without a null test, so changer() must be valid
    // first.
    CSwcModeChanger* changer() const { return static_cast<CSwcModeChanger*>(mgr->getModeChanger()); }
    CSewingController* controller() const { return static_cast<CSewingController*>(changer()->getController()); }
    SYMI::CConfirmationTokenPtr token() { return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)); }

    SWCTest::CFakeProcessorMGR processorManager;
    CTokenOwner owner;
    std::unique_ptr<CSewingControllerMGR> mgr;
    std::unique_ptr<oxf::test::Runner> runner;
};

// Checks that the link holds in both directions, from the stitch manager to the controller and
// back, and that the controller's parts are the concrete classes of the standard set.
TEST_F(SwcStandardParts, TheManagerMakesTheControllerOverTheStitchManager)
{
    ASSERT_NE(changer(), nullptr);
    ASSERT_NE(controller(), nullptr);
    auto* stitchManager = static_cast<CStitchManager*>(mgr->getStitchManager());
    EXPECT_EQ(stitchManager->getItsISewingController(), controller());
    EXPECT_EQ(controller()->getItsCStitchManager(), stitchManager);
    EXPECT_NE(dynamic_cast<CSwcCombinationStarter*>(controller()->getItsCSwcCombinationStarter()), nullptr);
    EXPECT_NE(dynamic_cast<CSwcMsgBusClient*>(controller()->getMsgBusClient()), nullptr);
}

TEST_F(SwcStandardParts, RegularSewingIsEnteredAndItsTokenConfirmedAfterwards)
{
    SWCTest::CFakeProcessor& processor = processorManager.mProcessor;
    // Set to true beforehand, so that the false expected at the end proves that the mode entry
    // wrote it.
    processor.mFadeAndBreakWanted = true;
    onSwc([this] {
        mgr->doEnterRunMode(SYMI::ERunModes::Sewing, static_cast<SYMI::ESYMISubModes>(0), token());
        // Checked on the SWC thread right after the call: the token must still be open when
        // doEnterRunMode returns. It is confirmed by work that follows, which is why the count is
        // 1 only after onSwc has settled.
        EXPECT_EQ(owner.done, 0);
    });
    EXPECT_EQ(owner.done, 1);
    EXPECT_TRUE(mgr->isInSewingMode());
    EXPECT_EQ(changer()->getCurrentMode(), changer()->getRegularMode());
    EXPECT_FALSE(controller()->isVSRModeActive());
    // The first preparation tells the configured fade and break, and the
    // mode's combination is handed to the supplier.
    EXPECT_FALSE(processor.mFadeAndBreakWanted);
    EXPECT_EQ(processor.mMachineDefaultsSetUps, 1) << "the processor is set up to take combinations";
    EXPECT_EQ(processor.mSewingPreparations, 1);
    EXPECT_EQ(processor.mVsrPreparations, 0);
}

TEST_F(SwcStandardParts, TheStitchRegulatorInCombinationModeOffersTheSinglePattern)
{
    onSwc([this] { controller()->doEnterCombinationMode(); });
    ASSERT_TRUE(controller()->isCombinationMode());
    // Entering the combination mode may itself have left calls in the record; clearing it ensures
    // that the entry found below comes from entering the regulator mode.
    processorManager.mProcessor.mCalls.clear();
    onSwc([this] {
        mgr->doEnterRunMode(SYMI::ERunModes::StitchRegulator, SYMI::ESYMISubModes::StitchRegulatorVSRSewing, token());
    });
    EXPECT_EQ(changer()->getCurrentMode(), changer()->getVsrMode());
    EXPECT_TRUE(controller()->isVSRModeActive());
    const auto& calls = processorManager.mProcessor.mCalls;
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), "value " + std::to_string(PARI::SEW_MODE_IS_COMBINATION) + " layer 2"),
        calls.end());
    // The worker's own values may follow; the combination flag's last value
    // is the single pattern.
    const auto& values = processorManager.mProcessor.mValues;
    // Searching from the back gives the newest value with this id and passes over later values of
    // other parameters.
    const auto flag = std::find_if(values.rbegin(), values.rend(),
        [](const PARI::CParameterPtr& value) { return value->getId() == PARI::SEW_MODE_IS_COMBINATION; });
    ASSERT_NE(flag, values.rend());
    EXPECT_FALSE((*flag)->getValue(PARI::LAYER_TEMP)->getBool());
    EXPECT_EQ(processorManager.mProcessor.mVsrPreparations, 1);
    EXPECT_EQ(processorManager.mProcessor.mSewingPreparations, 0);
}

TEST_F(SwcStandardParts, EachModeHandsTheFabricFeedRoleToItsAxis)
{
    const auto* worker = dynamic_cast<CSwcSewingWorkerDualLayerCoords*>(controller()->getSewingWorker());
    ASSERT_NE(worker, nullptr);
    const CSwcAxisServer* axes = worker->getAxisServer();
    ASSERT_NE(axes, nullptr);
    // The order matters: the expected axis changes from each case to the next, VSR, then fabric
    // feed Y, then VSR again. A role left over from the mode before would therefore show up in the
    // second or third case.
    struct {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        const CSwcLogicalAxis* feedY;
    } const cases[] = {
        { SYMI::ERunModes::StitchRegulator, SYMI::ESYMISubModes::StitchRegulatorVSRSewing, axes->getAxisVSR() },
        { SYMI::ERunModes::Sewing, static_cast<SYMI::ESYMISubModes>(0), axes->getAxisFabricFeedY() },
        { SYMI::ERunModes::StitchRegulator, SYMI::ESYMISubModes::StitchRegulatorFreeHand, axes->getAxisVSR() },
    };
    for (const auto& c : cases) {
        onSwc([&] {
            // Leaving the mode before, as the system manager does.
            mgr->doPrepareModeChange(SYMI::ERunModes::Embroidery, static_cast<SYMI::ESYMISubModes>(0), token());
            mgr->doEnterRunMode(c.runMode, c.subMode, token());
        });
        // Without this check, a missing axis on both sides would compare as equal and pass.
        ASSERT_NE(c.feedY, nullptr);
        EXPECT_EQ(axes->getFabricFeedYAxis(), c.feedY) << static_cast<int>(c.subMode);
    }
}

// What a PC publishes on the bus reaches the whole controller in a sewing
// mode: values of any kind for every bound parameter are no fault.
TEST_F(SwcStandardParts, AnyValueFromTheBusForABoundParameterIsNoFault)
{
    onSwc([this] { mgr->doEnterRunMode(SYMI::ERunModes::Sewing, static_cast<SYMI::ESYMISubModes>(0), token()); });
    ASSERT_TRUE(mgr->isInSewingMode());
    const auto values = PARI::test::valuesOfEveryKind();
    // Each entry is a maker, called anew for every row, so no parameter reuses the result made for
    // another. Every kind of value thus meets every bound id, whether or not the kind fits the
    // parameter.
    for (const auto& value : values) {
        onSwc([&] {
            // The two tables travel by different messages: request rows as a wish to change a
            // parameter, notice rows as a report that it has changed.
            for (const generated::CSwcBindingRow& row : generated::kRequestBindings)
                PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender().send(
                    PARI::CParameterPtr(new PARI::CParameter(row.id, value())));
            for (const generated::CSwcBindingRow& row : generated::kNoticeBindings)
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                    PARI::CParameterPtr(new PARI::CParameter(row.id, value())));
        });
        // The controller's own reads of what was published.
        onSwc([this] {
            controller()->setStateOfVirtualFunction(PARI::SEW_BACK_STEPPING, true);
            controller()->updateRestrictedRangeX(true);
            controller()->notifyNeedleBarRange(1.0);
            controller()->initCombination(0);
        });
    }
    // The count covers the whole test, so a single report for any value or row fails it, though
    // without telling which one.
    EXPECT_EQ(assertionCount(), 0U);
}

// The other messages the controller takes, as a PC may publish them: no
// fault in a sewing mode, standing or after a start handshake.
TEST_F(SwcStandardParts, TheControllersOtherMessagesFromTheBusAreNoFault)
{
    onSwc([this] { mgr->doEnterRunMode(SYMI::ERunModes::Sewing, static_cast<SYMI::ESYMISubModes>(0), token()); });
    ASSERT_TRUE(mgr->isInSewingMode());
    // The ends of the 32-bit range and the values around zero. The lowest is written as a
    // subtraction because 2147483648 does not fit an int, so negating it would not give an int
    // constant.
    const std::int32_t numbers[] = { -2147483647 - 1, -1, 0, 1, 2147483647 };
    for (const std::int32_t n : numbers) {
        onSwc([n] {
            auto* lms = LMSI::CMsgLMSValueChanged::create(true);
            lms->mDelta = n;
            MSGI::CTypedMsgSender<LMSI::CMsgLMSValueChanged>().sendMessage(lms);
            auto* function = VFMI::CMsgVFMVirtualFunction::create(true);
            function->mFunctionId = n;
            MSGI::CTypedMsgSender<VFMI::CMsgVFMVirtualFunction>().sendMessage(function);
            auto* reset = PARI::CMsgPARResetParameterToFactory::create(true);
            reset->mAppScope = n;
            MSGI::CTypedMsgSender<PARI::CMsgPARResetParameterToFactory>().sendMessage(reset);
            // Both step limits are n, so the range spans zero steps while its width is 2.0e30; a
            // resolution worked out as width by steps would meet a zero divisor here.
            MSGI::CTypedMsgSender<NPXI::CMsgNPXStateChanged>().sendMessage(
                NPXI::CMsgNPXStateChanged::create(true, n, n, n, -1.0e30F, 1.0e30F, n, 0.0F));
            MSGI::CTypedMsgSender<ASLI::CMsgASLRange>().sendMessage(ASLI::CMsgASLRange::create(true));
            MSGI::CTypedMsgSender<UMSI::CMsgUMSImmediatelyBeforeStart>().sendMessage(
                UMSI::CMsgUMSImmediatelyBeforeStart::create(true));
            MSGI::CTypedMsgSender<UMSI::CMsgUMSImmediatelyBeforeStartFailed>().sendMessage(
                UMSI::CMsgUMSImmediatelyBeforeStartFailed::create(true));
        });
        // One window message at a time, as the shaft sends them.
        for (const char* window : { "NPX_Enable", "", "other" })
            for (const bool in : { true, false })
                onSwc([&] {
                    MSGI::CTypedMsgSender<UMSI::CMsgUMSPositionWindowReached>().sendMessage(
                        UMSI::CMsgUMSPositionWindowReached::create(true, window, in, n, n));
                });
    }
    EXPECT_EQ(assertionCount(), 0U);
}

// The needle position's state as a PC may publish it: the widest step
// range gives the axis its resolution without a fault.
TEST_F(SwcStandardParts, TheWidestStepRangeOfTheNeedlePositionGivesItsResolution)
{
    onSwc([] {
        // The steps run from -2147483648 to 2147483647, a span of 4294967295, which overflows a
        // signed 32-bit subtraction and needs a wider type. The width is 2 * 4294967.295 =
        // 8589934.59, and 8589934.59 / 4294967295 gives 0.002 a step.
        MSGI::CTypedMsgSender<NPXI::CMsgNPXStateChanged>().sendMessage(NPXI::CMsgNPXStateChanged::create(
            true, 0, -2147483647 - 1, 2147483647, -4294967.295F, 4294967.295F, 0, 0.0F));
    });
    float tolerance = 0.0F;
    onSwc([&] {
        mgr->doEnterRunMode(SYMI::ERunModes::Sewing, static_cast<SYMI::ESYMISubModes>(0), token());
        // Read on the SWC thread once the mode has been entered; the needle position's state was
        // sent and settled in the run before.
        tolerance = controller()->getRestrictedRangeXTolerance();
    });
    ASSERT_TRUE(mgr->isInSewingMode());
    // 0.002 mm a step, on the configured tolerance.
    const CSwcConfiguration* configuration = controller()->getItsCSwcConfiguration();
    ASSERT_NE(configuration, nullptr);
    // The expected value is the configured tolerance plus one step. The comparison allows 1e-6
    // because the limits are floats and cannot hold 4294967.295 exactly.
    EXPECT_NEAR(tolerance, configuration->MyRestrictedRangeXTolerance() + 0.002F, 1e-6F);
    EXPECT_EQ(assertionCount(), 0U);
}

} // namespace
