/*
 * Drives the mode changer through its manager and compares state names with the calls recorded by
 * the test's controller, drive and processor. The fixture boots the system for each test, so each
 * one starts in readyForModeChange. Reading a recorder with take() empties it, and many tests call
 * it just to discard the set-up calls before the step under test. Time is advanced by hand, which
 * lets the silent wait be checked to the millisecond. The last cases call the modes directly,
 * without going through the chart.
 */
#include "swc/swc/cswcmodechanger.h"

#include "swc/swc/cswcmode.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using SWC::test::CSwcModeChangerTest;

class SwcModeChanger : public CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        CSwcModeChangerTest::SetUp();
        boot();
    }
    // Looks for one complete trace text, prefix included; a partial match does not count.
    bool traced(const std::string& text)
    {
        const auto all = texts("SWC");
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(SwcModeChanger, StartsReadyForAModeChangeAndRunModeSewingEntersRegularSewing)
{
    EXPECT_EQ(modeChanger->getStateName(), "readyForModeChange");
    EXPECT_FALSE(mgr->isInSewingMode());
    EXPECT_EQ(owner.failed, 0);

    // Clears the confirmations counted during boot, so that the 1 expected below belongs to this
    // request alone.
    owner.done = 0;
    onSwc([this] {
        mgr->doEnterRunMode(SYMI::ERunModes::Sewing, static_cast<SYMI::ESYMISubModes>(0), token());
        // The event holds the boot token until the mode changer has taken it.
        EXPECT_EQ(owner.done, 0);
    });
    EXPECT_EQ(owner.done, 1);
    EXPECT_EQ(modeChanger->getStateName(), "sewingWorking");
    EXPECT_TRUE(mgr->isInSewingMode());
    EXPECT_EQ(modeChanger->getCurrentMode(), modeChanger->getRegularMode());
    // The comparison is exact, so it also proves the order of drive registration before conditions
    // and that the drive was told nothing else.
    EXPECT_EQ(drive.take(), (std::vector<std::string> { "register 0", "conditions SWC_SewingMode" }));
    const auto calls = controller->take();
    EXPECT_TRUE(has(calls, "doPrepareSewingMode"));
    EXPECT_TRUE(has(calls, "setMsgBusAllowed 1"));
    EXPECT_TRUE(has(calls, "sendParameterChanged 69"));
    // switchMode rearms the notifications twice, and each pass enables the queue once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "doEnableParameterQueue"), 2);
    // The processor had not processed the combination.
    EXPECT_TRUE(has(calls, "initCombination -1"));
    EXPECT_TRUE(traced("CSwcModeChanger -----> Sewing Mode entered"));
    EXPECT_TRUE(traced("CSwcModeChanger -----> sewingWorking entered"));
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SwcModeChanger, ATestSubModeSilencesSewingAndTheWayBackWaits200Ms)
{
    enterRunMode(0, 0);
    // Target (2, 7) counts as silent, so sewing is muted without leaving sewingMode.
    prepare(2, 7);
    EXPECT_EQ(modeChanger->getStateName(), "SewingSilent");
    EXPECT_TRUE(mgr->isSewingSilent());
    EXPECT_TRUE(traced("CSwcModeChanger -----> silent entered"));
    controller->take();

    // A working target ends the silence at once but not the wait: the exit has run, while the
    // state name still shows the pending return.
    prepare(0, 1);
    EXPECT_EQ(modeChanger->getStateName(), "waitForSilentFinished");
    EXPECT_FALSE(mgr->isSewingSilent());
    EXPECT_TRUE(has(controller->take(), "doExitSilentMode"));
    // Checks both sides of the limit: after 199 ms nothing has happened, and the next millisecond
    // completes the 200.
    oxf::test::advance(199ms);
    EXPECT_EQ(modeChanger->getStateName(), "waitForSilentFinished");
    oxf::test::advance(1ms);
    EXPECT_EQ(modeChanger->getStateName(), "sewingWorking");
    const auto calls = controller->take();
    EXPECT_TRUE(has(calls, "requestTieUp"));
    EXPECT_TRUE(has(calls, "doUpdateCurrentStitch -1 0"));
    // The target prepared before the wait becomes current only now, replacing the silent pair (2,
    // 7).
    EXPECT_EQ(modeChanger->getCurrentRunMode(), 0);
    EXPECT_EQ(modeChanger->getCurrentSubMode(), 1);
}

TEST_F(SwcModeChanger, OnlyTheCuttingSubModesRestartTheCommandSupplyAfterTheSilentWait)
{
    enterRunMode(0, 0);
    // 178 is silent like the other two but must not restart the supply, which shows that the
    // choice depends on the sub mode and not on silence as such. Each round returns to
    // sewingWorking and can therefore start the next.
    for (const auto& [subMode, restarts] : { std::pair { 179, true }, { 181, true }, { 178, false } }) {
        prepare(0, subMode);
        ASSERT_EQ(modeChanger->getStateName(), "SewingSilent") << subMode;
        prepare(0, 1);
        controller->take();
        oxf::test::advance(200ms);
        EXPECT_EQ(has(controller->take(), "restartCommandSupply"), restarts) << subMode;
    }
}

TEST_F(SwcModeChanger, EmbroideryLeavesSewingAndStopsTheMode)
{
    enterRunMode(0, 0);
    controller->take();
    prepare(1, 0);
    EXPECT_EQ(modeChanger->getStateName(), "readyForModeChange");
    EXPECT_FALSE(mgr->isInSewingMode());
    EXPECT_EQ(modeChanger->getCurrentMode(), nullptr);
    EXPECT_EQ(modeChanger->getCurrentRunMode(), 1);
    const auto calls = controller->take();
    // Leaving sewingMode, then the mode's stop.
    const std::vector<std::string> expected { "doUnregisterMainDrive", "resetFunctionChains", "doPrepareModeChange",
        "setMsgBusAllowed 0", "setMsgBusAllowed 0" };
    // The filter keeps only the calls named in the expected list, so unrelated controller calls do
    // not disturb the check while order and repetition still count. The bus is forbidden twice: by
    // the mode's stop and again on entry to readyForModeChange.
    std::vector<std::string> relevant;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(relevant),
        [&](const std::string& call) { return std::find(expected.begin(), expected.end(), call) != expected.end(); });
    EXPECT_EQ(relevant, expected);
    EXPECT_TRUE(has(processor.take(), "saveCombinationAsExp 0"));

    // Entering sewing again after embroidery tells the processor it left.
    enterRunMode(0, 0);
    // The earlier target left 1 as the current run mode, which is what triggers this notice on the
    // next switch.
    EXPECT_TRUE(has(processor.take(), "stitchManagerNoOperation"));
    EXPECT_EQ(modeChanger->getStateName(), "sewingWorking");
}

TEST_F(SwcModeChanger, IdleSubModesDisableTheStartUntilAWorkingTargetOrANewMode)
{
    enterRunMode(0, 0);
    drive.take();
    prepare(6, 0);
    EXPECT_EQ(modeChanger->getStateName(), "SewingIdle");
    EXPECT_EQ(drive.take(), (std::vector<std::string> { "disable start" }));
    // A new run mode from idle switches the mode.
    onSwc([this] {
        mgr->doEnterRunMode(SYMI::ERunModes::StitchRegulator, SYMI::ESYMISubModes::StitchRegulatorVSRSewing, token());
    });
    EXPECT_EQ(modeChanger->getStateName(), "sewingWorking");
    EXPECT_EQ(modeChanger->getCurrentMode(), modeChanger->getVsrMode());
    const auto calls = drive.take();
    // Must come first: idle is left, with the start enabled on the regular mode, before the switch
    // registers the VSR drive.
    EXPECT_EQ(calls.front(), "enable start");
    EXPECT_TRUE(has(calls, "register 2"));
    EXPECT_TRUE(has(calls, "conditions SWC_VSRMode"));
}

TEST_F(SwcModeChanger, ASwitchAwayFromAModeWhoseDriveStillRunsTellsTheDriveOfTheStop)
{
    enterRunMode(0, 0);
    prepare(6, 0);
    drive.take();
    controller->take();
    drive.running = true;
    // Keeps the test drive running after it is unregistered. Otherwise the controller would no
    // longer see a running drive and the stop notice would be skipped.
    drive.stopsOnUnregister = false;
    onSwc([this] {
        mgr->doEnterRunMode(SYMI::ERunModes::StitchRegulator, SYMI::ESYMISubModes::StitchRegulatorVSRSewing, token());
    });
    const auto calls = drive.take();
    const auto stopped = std::find(calls.begin(), calls.end(), "machine stopped");
    ASSERT_NE(stopped, calls.end());
    // The notice is only due once the drive has been unregistered and is still found running; it
    // is also what finally ends the running state checked below.
    EXPECT_LT(std::find(calls.begin(), calls.end(), "unregister"), stopped);
    EXPECT_FALSE(drive.running);
}

TEST_F(SwcModeChanger, TerminateIsIgnoredUntilPrepared)
{
    // The chart is in readyForModeChange, where a terminate event is not consumed, so the
    // controller must survive.
    onSwc([this] { mgr->doTerminate(); });
    EXPECT_EQ(modeChanger->getStateName(), "readyForModeChange");
    EXPECT_NE(modeChanger->getController(), nullptr);

    // The embroidery entry re-enters the state and so forbids the bus again.
    controller->take();
    onSwc([this] { mgr->doEnterEmbroideryMode(token()); });
    EXPECT_EQ(controller->take(), (std::vector<std::string> { "setMsgBusAllowed 0" }));

    enterRunMode(0, 0);
    controller->take();
    // Comes from within sewing, so the mode is stopped as well before the controller is
    // deinitialised.
    onSwc([this] { mgr->doPrepareTerminate(token()); });
    EXPECT_EQ(modeChanger->getStateName(), "readyToTerminate");
    EXPECT_TRUE(has(controller->take(), "doDeinitialize"));
    // The blank at the end is part of the traced text and is needed for the exact comparison.
    EXPECT_TRUE(traced("CSwcModeChanger -----> readyForTerminate entered "));
    onSwc([this] { mgr->doTerminate(); });
    EXPECT_EQ(modeChanger->getController(), nullptr);
    EXPECT_EQ(stitch->getItsISewingController(), nullptr);
    EXPECT_EQ(assertionCount(), 0U);
}

// The four modes over the main drive: its control type and condition sets.
TEST_F(SwcModeChanger, EachModeRegistersItsControlAndConditions)
{
    // Lists for each mode what the drive sees on start and on stop. The two VSR modes differ here
    // only in the registered number, 2 against 5. The first two modes set no conditions when they
    // stop, hence their empty lists.
    struct {
        SWC::CSwcMode* mode;
        std::vector<std::string> started;
        std::vector<std::string> stopped;
    } const cases[] = {
        { modeChanger->getRegularMode(), { "register 0", "conditions SWC_SewingMode" }, {} },
        { modeChanger->getServiceBalanceAdjustmentMode(),
            { "register 0", "conditions SWC_ServiceBalanceAdjustmentMode" }, {} },
        { modeChanger->getVsrMode(), { "register 2", "conditions SWC_VSRMode" }, { "conditions SWC_PunchingMode" } },
        { modeChanger->getVsrFreeHandMode(), { "register 5", "conditions SWC_VSRMode" },
            { "conditions SWC_PunchingMode" } },
    };
    for (const auto& c : cases) {
        onSwc([&] {
            EXPECT_TRUE(c.mode->doStartMode());
            EXPECT_TRUE(c.mode->doRegisterMainDrive());
            EXPECT_TRUE(c.mode->doSetConditions());
        });
        EXPECT_EQ(drive.take(), c.started);
        // A stop answers false even though nothing went wrong; the empty exception list at the end
        // confirms that none of the modes failed.
        onSwc([&] { EXPECT_FALSE(c.mode->doStopMode(1)); });
        EXPECT_EQ(drive.take(), c.stopped);
        EXPECT_TRUE(has(controller->take(), "doPrepareModeChange"));
    }
    EXPECT_TRUE(exm.take().empty());
}

TEST_F(SwcModeChanger, ARefusedPreparationIsRaisedAsAnUnsupportedFunction)
{
    controller->answers["doPrepareSewingMode"] = false;
    controller->answers["doPrepareVSRSewingMode"] = false;
    controller->answers["doPrepareVSRFreeHandSewingMode"] = false;
    controller->answers["doPrepareModeChange"] = false;
    // The service balance mode has no start of its own, so it is refused through
    // doPrepareSewingMode and raises the base class text. That is why this text is expected twice.
    onSwc([this] {
        EXPECT_FALSE(modeChanger->getRegularMode()->doStartMode());
        EXPECT_FALSE(modeChanger->getServiceBalanceAdjustmentMode()->doStartMode());
        EXPECT_FALSE(modeChanger->getVsrMode()->doStartMode());
        EXPECT_FALSE(modeChanger->getVsrFreeHandMode()->doStartMode());
        EXPECT_FALSE(modeChanger->getRegularMode()->doStopMode(0));
    });
    EXPECT_EQ(exm.take(),
        (std::vector<std::string> { "15 CSwcMode::doStartMode() failed ", "15 CSwcMode::doStartMode() failed ",
            "15 CSwcModeVsrSewing::doStartMode() failed ", "15 CSwcModeVsrFreeHandSewing::doStartMode() failed ",
            "15 CSwcMode::doStopMode() failed " }));
    // The stop goes on: the bus is forbidden all the same.
    EXPECT_TRUE(has(controller->take(), "setMsgBusAllowed 0"));
}

TEST(SwcModes, AModeWithoutControllerReportsAndCallsNothing)
{
    // Needs no booted system. A start without a controller counts as refused, whereas setting
    // conditions calls nothing and still answers true.
    SWC::CSwcModeVsrSewing mode(nullptr, nullptr);
    EXPECT_FALSE(mode.doStartMode());
    EXPECT_FALSE(mode.doStopMode(0));
    EXPECT_TRUE(mode.doSetConditions());
}

} // namespace
