/*
 * Checks the main drive against a recording upper-shaft control and a recording controller. Each
 * test acts on the SWC thread through onSwc, then compares the recorded calls as text, in order.
 * Reading a record empties it, so a check covers just the calls since the last read. The chart's
 * state and the trace lines are checked where the calls alone would not show what happened.
 */
#include "swc/swc/cswcmaindrivecomposition.h"

#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"
#include "messaging/msgi/imsgchannel.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcfadeandbreakcontroller.h"
#include "swc/testing/crecordinguppershaftcontrol.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using SWC::CSwcFadeAndBreakController;
using SWC::CSwcMainDriveComposition;
using SWC::test::CRecordingUpperShaftControlMGR;
using Strings = std::vector<std::string>;

// Counts the Ok messages that answer a before-start message. The handshake test makes it on the
// SWC thread, and TearDown destroys it there.
class CBeforeStartOk : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver {
public:
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { ++count; }
    int count = 0;
};

// Holds a fresh composition for each test, made on the SWC thread but not yet started or
// registered. Tests that need a control call registered() first; the others use the bare state to
// check what happens without one.
class SwcMainDrive : public SWC::test::CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because onSwc and the controller used below belong to it.
        CSwcModeChangerTest::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        // Drops published parameters, so that a threadless flag sent by one test does not steer
        // the mode conditions of the next.
        PARI::resetLatestValues();
        // Must run on the SWC thread, since the constructor keeps the current thread for its
        // controls.
        onSwc([this] { composition = std::make_unique<CSwcMainDriveComposition>(*controller); });
    }
    void TearDown() override
    {
        // Destroyed on the SWC thread while messaging and the base fixture are still up; a control
        // still held is given back here.
        onSwc([this] {
            composition.reset();
            ok.reset();
        });
        PARI::resetLatestValues();
        MSGI::IMsgChannel::resetMessaging();
        CSwcModeChangerTest::TearDown();
    }
    // Started and registered for regular sewing; what that recorded is
    // forgotten.
    void registered()
    {
        // The chart is started before there is a control, so its entry leaves a warning in the
        // trace but no call on the control.
        onSwc([this] {
            EXPECT_TRUE(composition->startBehavior());
            composition->doRegisterMainDriveForRegularSewing();
        });
        // All three records are emptied, so the test's first check does not see the registration.
        usc.take();
        usc.control.take();
        controller->take();
    }
    Strings control() { return usc.control.take(); }
    std::size_t tracedCount(const std::string& text)
    {
        // Counts lines that equal the whole text, so leading and trailing blanks in the expected
        // text matter.
        const std::vector<std::string> all = texts("SWC");
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
    }
    CSwcFadeAndBreakController& fade() const { return *composition->getFadeAndBreakController(); }

    // Declared before the composition and so destroyed after it: the manager and its control
    // outlive their user.
    CRecordingUpperShaftControlMGR usc;
    std::unique_ptr<CSwcMainDriveComposition> composition;
    std::unique_ptr<CBeforeStartOk> ok;
};

TEST_F(SwcMainDrive, EachModeRequestsItsControlTypeForTheSwcThreadAndBecomesItsCallback)
{
    // Pairs each registering operation with the type number it must request: 0, 2 and 5.
    const struct {
        void (CSwcMainDriveComposition::*registerFor)();
        std::int32_t type;
    } table[] = { { &CSwcMainDriveComposition::doRegisterMainDriveForRegularSewing, 0 },
        { &CSwcMainDriveComposition::doRegisterMainDriveForVSR, 2 },
        { &CSwcMainDriveComposition::doRegisterMainDriveForVSRFreeHandSewing, 5 } };
    for (const auto& row : table) {
        onSwc([&] { (composition.get()->*row.registerFor)(); });
        EXPECT_EQ(usc.take(), (Strings { "createControl " + std::to_string(row.type) }));
        // The control must be requested for the SWC thread, not for the thread the test runs on.
        EXPECT_EQ(usc.context, mgr->getThread());
        EXPECT_EQ(usc.control.started, composition.get());
        EXPECT_EQ(usc.control.stopped, composition.get());
        // The chart must hold the very control that the composition got.
        EXPECT_EQ(fade().getUpperShaftControl(), &usc.control);
        // Given back in each round, so that the next row starts without a control.
        onSwc([&] { composition->doUnregisterMainDrive(); });
        EXPECT_EQ(usc.take(), (Strings { "releaseControl" }));
    }
    // Refused by the manager, every operation that needs a control does
    // nothing.
    usc.refuse = true;
    // Empties what the loop recorded; otherwise the check for no calls below would fail.
    control();
    controller->take();
    onSwc([&] {
        composition->doRegisterMainDriveForRegularSewing();
        composition->doDisableStart();
        composition->doSetSpeedRestriction(300);
        composition->doUnregisterMainDrive();
    });
    EXPECT_TRUE(control().empty());
    // One request and no releaseControl: a control that was refused is not given back.
    EXPECT_EQ(usc.take(), (Strings { "createControl 0" }));
    // With no control held, unregistering returns before it reports a stop.
    EXPECT_FALSE(has(controller->take(), "notifyMachineStopped"));
}

TEST_F(SwcMainDrive, RestrictionsAndConditionSetsReachTheControl)
{
    registered();
    onSwc([&] {
        composition->doSetSpeedRestriction(450);
        composition->doRevokeSpeedRestriction();
        composition->doDisableStart();
        composition->doRevokeAllRestrictions();
        composition->doSetConditionsForVSRMode();
        composition->doSetConditionsForFreeHandSewingMode();
    });
    // Lifting the limit shows up as 2147483647, the largest 32-bit signed value. The calls
    // enableStart and setMaxSpeed after disableStart come from doRevokeAllRestrictions, in that
    // order. Both VSR and free-hand mode set the same condition names.
    EXPECT_EQ(control(),
        (Strings { "setMaxSpeed 450", "setMaxSpeed 2147483647", "disableStart", "enableStart", "setMaxSpeed 2147483647",
            "setStartCondition SWC_VSRMode", "setRunCondition SWC_VSRMode", "setStartCondition SWC_VSRMode",
            "setRunCondition SWC_VSRMode" }));
    EXPECT_EQ(composition->getStartConditionName(), "SWC_VSRMode");

    // Threadless stitching punches, and leaving it gives back the stored
    // names.
    onSwc([] {
        // Publishing alone changes no condition; the flag is read when the next mode is set.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_THREADLESS_STITCHING, new PARI::CVariant(true))));
    });
    onSwc([&] {
        composition->doSetConditionsForSewingMode();
        composition->doRevokeConditionsForThreadlessSitchingMode();
    });
    // Sewing mode was requested, but the flag turns it into punching. The revoke then applies
    // SWC_VSRMode, the names stored before the flag was on, not those of sewing mode.
    EXPECT_EQ(control(),
        (Strings { "setStartCondition SWC_PunchingMode", "setRunCondition SWC_PunchingMode",
            "setStartCondition SWC_VSRMode", "setRunCondition SWC_VSRMode" }));
    // Confirms that the request made under the flag did not replace the stored name.
    EXPECT_EQ(composition->getRunConditionName(), "SWC_VSRMode");
}

// A PC may publish the flag with a value of any type on the bus.
TEST_F(SwcMainDrive, AThreadlessFlagThatIsNoBoolCountsAsOff)
{
    registered();
    // A text and a list of numbers: neither can be read as a bool, so the requested mode must
    // apply unchanged.
    for (PARI::CVariant* value : { new PARI::CVariant("yes"), new PARI::CVariant(std::vector<std::int32_t> { 1 }) }) {
        onSwc([value] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_THREADLESS_STITCHING, value)));
        });
        // Empties the record so that the check below sees this round's two calls alone.
        control();
        onSwc([&] { composition->doSetConditionsForSewingMode(); });
        EXPECT_EQ(control(), (Strings { "setStartCondition SWC_SewingMode", "setRunCondition SWC_SewingMode" }));
    }
    // A value of the wrong type must be tolerated without a reported fault.
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SwcMainDrive, TheBackKickToggleStopsAtThePreselectedPositionOnlyForFunction34WithAControl)
{
    // Sends the virtual-function message with the given id from the SWC thread, so that it arrives
    // the way the composition receives it.
    auto fire = [this](std::int32_t id) {
        onSwc([id] {
            VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender sender;
            auto* message = VFMI::CMsgVFMVirtualFunction::create(true);
            message->mFunctionId = id;
            sender.sendMessage(message);
        });
    };
    // Sent before there is a control: it must simply be tolerated. Its record is emptied by
    // registered(), so nothing is compared for it.
    fire(34);
    registered();
    // The neighbouring id, now with a control, shows that the id decides and not the control
    // alone.
    fire(33);
    EXPECT_TRUE(control().empty());
    fire(34);
    // The 0 is the false that the handler passes on.
    EXPECT_EQ(control(), (Strings { "stopAtStopPosition 0" }));
}

TEST_F(SwcMainDrive, UnregisteringReportsTheStopThenResetsBothCallbacksAndGivesTheControlBack)
{
    // Not registered yet, so this returns at the missing control and the controller hears nothing.
    onSwc([&] { composition->doUnregisterMainDrive(); });
    EXPECT_TRUE(controller->take().empty()) << "nothing at all without a control";
    registered();
    // Plays the control's part by calling the started callback that registering has set.
    onSwc([&] { usc.control.started->onStarted(); });
    EXPECT_TRUE(composition->isMainDriveRunning());
    EXPECT_TRUE(has(controller->take(), "notifyMachineStarted"));
    onSwc([&] { composition->doUnregisterMainDrive(); });
    EXPECT_FALSE(composition->isMainDriveRunning());
    EXPECT_TRUE(has(controller->take(), "notifyMachineStopped"));
    // The restrictions are lifted while the control is still held, and the callbacks are reset
    // after that. The stop report is absent here because it goes to the controller, whose record
    // is checked above.
    EXPECT_EQ(control(), (Strings { "enableStart", "setMaxSpeed 2147483647", "resetStartedCB", "resetStoppedCB" }));
    EXPECT_EQ(usc.take(), (Strings { "releaseControl" }));
    EXPECT_EQ(usc.control.started, nullptr);
    EXPECT_EQ(usc.control.stopped, nullptr);
    // The chart must let go of the control too, or it would keep using one that has been given
    // back.
    EXPECT_EQ(fade().getUpperShaftControl(), nullptr);
}

TEST_F(SwcMainDrive, TheBeforeStartHandshakeIsAnsweredThroughTheController)
{
    onSwc([&] {
        ok = std::make_unique<CBeforeStartOk>();
        composition->doRegisterImmediatelyBeforeStart();
        // Registering twice must not double the report; a single notification is expected below.
        composition->doRegisterImmediatelyBeforeStart();
        UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender().send();
    });
    EXPECT_EQ(controller->take(), (Strings { "notifyImmediatelyBeforeStart 0" }));
    EXPECT_EQ(ok->count, 0) << "pending until the controller confirms";
    // The 7 has no influence on the answer: one Ok message goes out.
    onSwc([&] { composition->doConfirmReadyForStart(7); });
    EXPECT_EQ(ok->count, 1);
    // The failure takes the same path to the controller, again with the value 0.
    onSwc([&] { UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedSender().send(); });
    EXPECT_EQ(controller->take(), (Strings { "notifyImmediatelyBeforeStartFailed 0" }));
}

TEST_F(SwcMainDrive, TwoStopRequestsBeforeTheFirstIsHandledGiveOneStop)
{
    registered();
    // Both requests are made in one step on the SWC thread, so the second is already waiting when
    // the first is handled. The first puts the chart into waiting, where the second is dropped.
    onSwc([&] {
        composition->doReleaseBreakAtTop();
        composition->doReleaseBreakAtTop();
    });
    EXPECT_EQ(control(), (Strings { "stopNeedleUp 0" }));
    EXPECT_TRUE(fade().isWaitingForStopped());
    // Every stop is dropped while waiting.
    onSwc([&] {
        composition->doReleaseBreakAtBottom();
        composition->doReleaseBreakAtPreselected();
    });
    EXPECT_TRUE(control().empty());
}

TEST_F(SwcMainDrive, AStopWhileFadingWaitsAndTheStopPositionBringsRegularRunningBackWithTwoCancels)
{
    registered();
    // Fading by event gives applyFadingSpeed, unlike the direct request doStartFading, which gives
    // startFading.
    onSwc([&] { composition->doReleaseStartFading(); });
    EXPECT_EQ(control(), (Strings { "applyFadingSpeed" }));
    EXPECT_TRUE(fade().isFading());
    // A stop is accepted while fading and takes the chart on to waiting.
    onSwc([&] { composition->doReleaseBreakAtPreselected(); });
    EXPECT_EQ(control(), (Strings { "stopAtStopPosition 0" }));
    EXPECT_TRUE(fade().isWaitingForStopped());
    // Start fading is not remembered while waiting.
    onSwc([&] { composition->doReleaseStartFading(); });
    EXPECT_TRUE(control().empty());
    // Taken before the stop is answered, because regular sewing was already entered at the start;
    // the later check looks for exactly one entry more.
    const std::size_t entered = tracedCount(" -----> regularSewing entered ");
    // The controller answers the stop with the stop position reached.
    onSwc([&] {
        // The stopped report reaches the base and the controller, not the chart. It is the stop
        // position event after it that moves the chart on.
        usc.control.stopped->onStopped(true);
        composition->doReleaseStopPositionReached();
    });
    // Two cancels are expected for this one return to regular running.
    EXPECT_EQ(control(), (Strings { "cancelFading", "cancelFading" }));
    EXPECT_TRUE(fade().isRegularRunning());
    EXPECT_EQ(tracedCount(" -----> regularSewing entered "), entered + 1);
    // The stop position while running is dropped.
    onSwc([&] { composition->doReleaseStopPositionReached(); });
    EXPECT_TRUE(control().empty());
}

TEST_F(SwcMainDrive, DirectRequestsActAtOnceAndNeedAControl)
{
    // Without a control the toggle still answers true, since the chart is there to take it.
    onSwc([&] {
        EXPECT_TRUE(composition->doReleaseNeedleToggle());
        composition->doStartFading();
    });
    registered();
    onSwc([&] {
        composition->doReleaseNeedleToggle();
        composition->doStartFading();
        composition->doCancelFading();
    });
    // Each direct request gives one call, in the order made, without waiting for a chart event.
    EXPECT_EQ(control(), (Strings { "startKickback", "startFading", "cancelFading" }));
}

TEST_F(SwcMainDrive, EveryReleaseAnswersThatTheFadeAndBreakControllerTookIt)
{
    registered();
    using TRelease = bool (CSwcMainDriveComposition::*)();
    // After the break at the top the chart is waiting and drops the next two breaks, yet each must
    // answer true: the result tells that the chart got the event, not that it acted on it.
    for (TRelease release :
        { &CSwcMainDriveComposition::doReleaseStartFading, &CSwcMainDriveComposition::doReleaseCancelFading,
            &CSwcMainDriveComposition::doReleaseBreakAtTop, &CSwcMainDriveComposition::doReleaseBreakAtBottom,
            &CSwcMainDriveComposition::doReleaseBreakAtPreselected,
            &CSwcMainDriveComposition::doReleaseStopPositionReached, &CSwcMainDriveComposition::doReleaseNeedleToggle })
        onSwc([&] { EXPECT_TRUE(((*composition).*release)()); });
}

TEST_F(SwcMainDrive, StartingWithoutAControlTracesTheCancelWarningOnce)
{
    // Starting the chart cancels fading, and without a control that leaves one warning.
    onSwc([&] { EXPECT_TRUE(composition->startBehavior()); });
    EXPECT_EQ(tracedCount(" --> CSwcFadeAndBreakController::cancelFading()  itsIUpperShaftControl  not available"), 1u);
    // Without a control the chart still moves.
    onSwc([&] { composition->doReleaseBreakAtTop(); });
    EXPECT_TRUE(fade().isWaitingForStopped());
    // The stop has a warning text of its own, so it is counted apart from the cancel warning
    // above.
    EXPECT_EQ(tracedCount(" --> itsIUpperShaftControl  not available"), 1u);
}

} // namespace

namespace {

// Calls the base through a drive that overrides nothing and checks that each lacking request
// leaves one trace line and one reported fault.
TEST_F(SwcMainDrive, ARequestTheDriveLacksTracesTheBaseTextAndReportsTheFault)
{
    // Deriving is needed because the base's constructors are protected. The default one leaves the
    // controller null.
    struct CBareDrive : SWC::CSwcMainDrive {
    } bare;
    // Lambdas without a capture turn into plain function pointers, so calls with and without an
    // argument fit one table. The second row covers the text with an argument.
    const struct {
        void (*call)(SWC::CSwcMainDrive&);
        const char* text;
    } table[] = {
        { [](SWC::CSwcMainDrive& d) { d.doDisableStart(); },
            "CSwcMainDrive::doDisableStart()  base class does nothing" },
        { [](SWC::CSwcMainDrive& d) { d.doSetSpeedRestriction(300); },
            "CSwcMainDrive::doSetSpeedRestriction( 300 )  base class does nothing" },
        { [](SWC::CSwcMainDrive& d) { d.setSwcVSRStopController(); },
            "CSwcMainDrive::setSwcVSRStopController()  base class does nothing" },
    };
    for (const auto& row : table) {
        // Taken anew for each row, so the check looks for exactly one more fault whatever came
        // before.
        const std::size_t before = assertionCount();
        row.call(bare);
        EXPECT_EQ(tracedCount(row.text), 1u) << row.text;
        EXPECT_EQ(assertionCount(), before + 1) << row.text;
    }
    // The base's own answers report nothing.
    const std::size_t before = assertionCount();
    // These answers are built into the base and do not go through baseDoesNothing.
    EXPECT_FALSE(bare.startBehavior());
    EXPECT_FALSE(bare.isMainDriveRunning());
    bare.doCancelFading();
    // With no controller to tell, the report still sets the running flag.
    bare.notifyMachineStarted();
    EXPECT_TRUE(bare.isMainDriveRunning());
    EXPECT_EQ(assertionCount(), before);
}

} // namespace
