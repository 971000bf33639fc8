/*
 * Drives CModeController through direct calls and its request messages, and checks three outcomes:
 * the calls it makes towards the system manager, the changes it announces and the requests it
 * refuses. A recorded change call is only a request. The change is complete, and normally
 * announced, once entered() reports the run mode as entered. SetUp opens the white list for run
 * modes 0 to 9, so a test restricts what it needs restricted. take() empties a log, so each
 * expectation covers only what happened since the last one.
 */
#include "machine/mac/cmodecontroller.h"
#include "machine/mac/mactrace.h"

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetopreviousrunmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacrequestedsystemmodenotset.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MAC {
namespace {

    using Strings = std::vector<std::string>;

    // Stands in for the system manager: records what the controller asks.
    class CTestModeController : public CModeController {
    public:
        using CModeController::CModeController;
        // Filled in call order with "master", "change <run> <sub>" or "terminate". start() clears
        // it, so a test sees only the calls made after the initial mode.
        Strings calls;

    protected:
        void registerModeMaster() override { calls.push_back("master"); }
        // Nothing is entered here, so a change stays under way until the test calls
        // onRunModeEntered() through entered().
        void changeSystemRunMode(std::int32_t runMode, std::int32_t subMode) override
        {
            calls.push_back("change " + std::to_string(runMode) + " " + std::to_string(subMode));
        }
        void terminateSystem() override { calls.push_back("terminate"); }
    };

    // Modes are compared as text, run mode first, so pair(2, 95) gives "2 95" and a failed
    // expectation prints readable modes.
    std::string pair(std::int32_t runMode, std::int32_t subMode)
    {
        return std::to_string(runMode) + " " + std::to_string(subMode);
    }

    using CChangedLog = test::CMessageLog<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
        MACI::CMsgMACSystemModeChanged>;
    using CRefusedLog
        = test::CMessageLog<MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver,
            MACI::CMsgMACRequestedSystemModeNotSet>;

    // The main drive's side of the start prohibition: keeps every Set and
    // answers a prohibition with the state it is given.
    class CFakeDrive : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                       public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender {
    public:
        // The result sent for a prohibition: 0 lets the change go on, 1 stands for a running main
        // motor and makes the controller refuse.
        std::int32_t answer = 0;
        Strings sets;
        void onMessage(const UMSI::CMsgUMSDisableStart& message) override
        {
            // Both values are kept, but only a true is answered. One completed or refused change
            // therefore leaves "true", "false" here.
            sets.push_back(message.mSet ? "true" : "false");
            if (message.mSet)
                UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender::send(answer, 0);
        }
    };

    // The controller, its logs and the fake drive are created and destroyed inside runOnMac(),
    // while requests are sent from the test body and followed by settle() so that their effects
    // can be checked.
    class ModeController : public test::CMacFixture {
    protected:
        void SetUp() override
        {
            CMacFixture::SetUp();
            runOnMac([this] {
                mController = std::make_unique<CTestModeController>("MAC", mThread.get());
                // The white list is filled and both logs exist before initialize(), so no request
                // meets an empty list and no message sent from then on is missed.
                allowAll();
                mChanged = std::make_unique<CChangedLog>(
                    [](const MACI::CMsgMACSystemModeChanged& m) { return pair(m.mRunMode, m.mSubMode); });
                mRefused = std::make_unique<CRefusedLog>(
                    [](const MACI::CMsgMACRequestedSystemModeNotSet& m) { return pair(m.mRunMode, m.mSubMode); });
                mController->initialize({});
            });
        }

        void TearDown() override
        {
            runOnMac([this] {
                // The controller goes before the logs, and all of them before the base fixture is
                // torn down, because the controller was built on the fixture's thread.
                mController.reset();
                mChanged.reset();
                mRefused.reset();
            });
            CMacFixture::TearDown();
        }

        // Every run mode may change to every run mode.
        void allowAll()
        {
            // One entry for each run mode left, with ten flags indexed by the run mode entered.
            // Run mode 10 has no entry, as it stands for no mode.
            for (std::uint16_t from = 0; from < 10; ++from) {
                auto* entry = new CModeChangeRestrictor::CWhiteListEntry();
                entry->mToModes.assign(10, 1);
                mController->getWhiteList().getWhiteMap()[from] = entry;
            }
        }

        // Changes one direction only: allow(0, 0, false) forbids sub-mode changes within run mode
        // 0 and leaves 0 to 1 open. Both numbers must be 0 to 9, the range allowAll() has filled.
        void allow(std::uint16_t from, std::uint16_t to, bool on)
        {
            mController->getWhiteList().getWhiteMap()[from]->mToModes[to] = on ? 1 : 0;
        }

        // The system manager has entered the run mode.
        void entered()
        {
            // The first settle lets the request get as far as waiting for the system manager. The
            // second lets the announcement that follows the entry reach the logs.
            oxf::test::settle();
            mController->onRunModeEntered();
            oxf::test::settle();
        }

        // From the start-up: the initial mode, entered.
        void start(std::int32_t runMode, std::int32_t subMode)
        {
            mController->enterInitialRunMode(runMode, subMode);
            entered();
            // Drops the "master" and "change" calls of the start-up, and the next line drops its
            // announcement, so that tests begin with empty records.
            mController->calls.clear();
            mChanged->take();
        }

        // Leaves an accepted change under way. Used alone where a refusal is expected, where the
        // current mode is asked for, or where the waiting itself is tested.
        void request(std::int32_t runMode, std::int32_t subMode)
        {
            mChange.send(runMode, subMode);
            oxf::test::settle();
        }

        // A request carried through at once (nobody disables the start).
        void change(std::int32_t runMode, std::int32_t subMode)
        {
            request(runMode, subMode);
            entered();
        }

        // Locks are counted by the controller, so each lock(true) needs its own lock(false) before
        // requests are taken again.
        void lock(bool on)
        {
            mLock.send(on);
            oxf::test::settle();
        }

        // The message names no target. A refusal made before a target is taken from the stack
        // therefore reports "10 216", the pair for no mode.
        void previous()
        {
            mPrevious.send();
            oxf::test::settle();
        }

        // Unlike previous(), this also completes the change.
        void unlockAndPrevious()
        {
            mUnlockAndPrevious.send();
            oxf::test::settle();
            entered();
        }

        // Oldest mode first, so the last text is the mode a return would go to. The current mode
        // is not part of it.
        Strings stack() const
        {
            Strings out;
            for (const auto& mode : mController->getPreviousModeStack().getModes())
                out.push_back(pair(mode.first, mode.second));
            return out;
        }

        // The texts of the MAC lines of that type.
        Strings tracedAt(std::int32_t type)
        {
            // Covers the lines since the last clearLines(), so a test clears them just before the
            // step whose traces it checks.
            Strings result;
            for (const CLine& line : lines("MAC"))
                if (line.type == type)
                    result.push_back(line.text);
            return result;
        }
        Strings warnings() { return tracedAt(TCSI::eTraceWarning); }

        std::unique_ptr<CTestModeController> mController;
        std::unique_ptr<CChangedLog> mChanged;
        std::unique_ptr<CRefusedLog> mRefused;
        MACI::CMsgMACChangeSystemMode::Sender mChange;
        MACI::CMsgMACLockSystemMode::Sender mLock;
        MACI::CMsgMACChangeToPreviousSystemMode::Sender mPrevious;
        MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::Sender mUnlockAndPrevious;
    };

    TEST_F(ModeController, InitialCalibrationIsEnteredSilentlyAndTheModeAfterItIsAnnounced)
    {
        EXPECT_EQ(mController->calls, Strings { "master" });
        // Run mode 5 is the calibration. It is requested from the system manager like any other
        // mode, but its entry sends no changed message.
        mController->enterInitialRunMode(5, 0);
        entered();
        EXPECT_EQ(mChanged->take(), Strings {});
        // A second initial mode is accepted after the calibration. The stack stays empty, so the
        // calibration is never a mode to go back to.
        mController->enterInitialRunMode(0, 0);
        entered();
        EXPECT_EQ(mController->calls, (Strings { "master", "change 5 0", "change 0 0" }));
        EXPECT_EQ(mChanged->take(), Strings { "0 0" });
        EXPECT_EQ(mController->getModeText(), "Sewing");
        EXPECT_EQ(stack(), Strings {});
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        // The last announced mode can also be asked for without a receiver, and must agree with
        // the message.
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        EXPECT_EQ(pair(runMode, subMode), "0 0");
    }

    TEST_F(ModeController, RequestsBeforeTheInitialModeAreRefusedWithoutTrace)
    {
        clearLines();
        // The named request is refused with its own target, the previous-mode request with "10
        // 216". Neither writes a MAC trace line.
        request(1, 0);
        previous();
        EXPECT_EQ(mRefused->take(), (Strings { "1 0", "10 216" }));
        EXPECT_EQ(texts("MAC"), Strings {});
    }

    TEST_F(ModeController, ChangesPushTheModeLeftAndGoBackInOrder)
    {
        start(0, 0);
        // Leaving 0 0 for 1 0 pushes "0 0", and leaving that for 2 95 pushes "1 0". Going back
        // pops "1 0" and then "0 0" without pushing the mode left, so two returns empty the stack.
        change(1, 0);
        change(2, 95);
        EXPECT_EQ(mChanged->take(), (Strings { "1 0", "2 95" }));
        EXPECT_EQ(mController->getModeText(), "Service::TestMainMotor");
        EXPECT_EQ(stack(), (Strings { "0 0", "1 0" }));
        previous();
        entered();
        previous();
        entered();
        EXPECT_EQ(mChanged->take(), (Strings { "1 0", "0 0" }));
        EXPECT_EQ(mController->calls, (Strings { "change 1 0", "change 2 95", "change 1 0", "change 0 0" }));
        // Back in the first mode: nothing left to return to.
        clearLines();
        previous();
        EXPECT_EQ(mRefused->take(), Strings { "10 216" });
        EXPECT_EQ(warnings(), Strings { "Can't switch to previous mode (we are still in the first mode yet)" });
    }

    TEST_F(ModeController, TheCurrentModeIsAnsweredAndAWhiteListRefusalTraced)
    {
        start(0, 0);
        // Asking for the mode already active is answered with a changed message at once: no system
        // manager call, no push, and no entered() needed.
        request(0, 0);
        EXPECT_EQ(mChanged->take(), Strings { "0 0" });
        EXPECT_EQ(stack(), Strings {});
        EXPECT_EQ(mController->calls, Strings {});

        // A sub-mode change needs the run mode allowed onto itself.
        allow(0, 0, false);
        clearLines();
        request(0, 1);
        EXPECT_EQ(mRefused->take(), Strings { "0 1" });
        EXPECT_EQ(tracedAt(TCSI::eTraceError), Strings { "Mode change from 'Sewing' to 'Sewing::Idle' is not allowed!" });
        allow(0, 0, true);
        // The same request passes once run mode 0 is allowed onto itself, which shows that the
        // white list alone caused the refusal.
        change(0, 1);
        EXPECT_EQ(mChanged->take(), Strings { "0 1" });
    }

    // No subsystem enters these run modes: a change to one would stop in the
    // system's fatal state and never complete, refusing every later request.
    TEST_F(ModeController, ARunModeWithoutEntryIsRefusedThoughTheWhiteListAllowsIt)
    {
        start(0, 0);
        clearLines();
        // The white list allows both targets, so the refusal comes from a separate check, although
        // the trace text is the same as for a white list refusal.
        request(9, 0);
        request(7, 0);
        EXPECT_EQ(mRefused->take(), (Strings { "9 0", "7 0" }));
        EXPECT_EQ(tracedAt(TCSI::eTraceError),
            (Strings { "Mode change from 'Sewing' to 'Home' is not allowed!",
                "Mode change from 'Sewing' to 'TarvoLenzia' is not allowed!" }));
        EXPECT_EQ(mController->calls, Strings {});
        // Had one of the refused requests been left under way, this change would be refused as
        // well.
        change(2, 149);
        EXPECT_EQ(mChanged->take(), Strings { "2 149" }) << "the next request is taken";
    }

    TEST_F(ModeController, LockedRequestsAreRefusedAtOnce)
    {
        start(0, 0);
        lock(true);
        clearLines();
        request(1, 1);
        // The stack is empty here, yet the warning names the lock and not the first mode: the lock
        // is checked before the stack.
        previous();
        EXPECT_EQ(mRefused->take(), (Strings { "1 1", "10 216" }));
        EXPECT_EQ(warnings(),
            (Strings { "Changing Runmode to Embroidery::Idle is not allowed - pending CMsgAllowChangeRunMode(false)",
                "Changing Runmode to previous Mode is not allowed - pending CMsgAllowChangeRunMode(false)" }));
        lock(false);
        change(1, 1);
        EXPECT_EQ(mChanged->take(), Strings { "1 1" });
    }

    TEST_F(ModeController, ALockPublishedBeforeTheInitialModeIsTracedAndTheModeEntered)
    {
        // As a PC may publish it while the welcome screen shows.
        lock(true);
        clearLines();
        // The expected line is traced at info level, so the level is raised for the entry and
        // reset right after it.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        // The initial mode ignores the lock, because without it the machine would have no mode at
        // all. Only requests are held back.
        mController->enterInitialRunMode(1, 0);
        entered();
        getTraceArea().resetLevel();
        EXPECT_EQ(takeAssertions(), Strings {});
        EXPECT_EQ(warnings(), Strings {});
        EXPECT_EQ(tracedAt(TCSI::eTraceInfo), Strings { "Initial mode Embroidery entered with 1 system-mode lock(s) held" });
        EXPECT_EQ(mChanged->take(), Strings { "1 0" });
        // The lock still holds for the requests after it.
        request(0, 0);
        EXPECT_EQ(mRefused->take(), Strings { "0 0" });
    }

    TEST_F(ModeController, AnUnlockWithoutLockIsAnErrorAndChangesNothing)
    {
        start(0, 0);
        clearLines();
        // The lock count must stay at 0 and not drop to -1, or a later lock would bring it only to
        // 0 and have no effect.
        lock(false);
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mController->getLockCount(), 0);
        EXPECT_EQ(tracedAt(TCSI::eTraceError), Strings { "Unlock of the system mode without a lock held ignored" });
        change(1, 0);
        EXPECT_EQ(mChanged->take(), Strings { "1 0" });

        // The unlock that asks for the previous mode goes on as with no lock.
        clearLines();
        // The change to 1 0 left "0 0" on the stack, so there is a mode to return to. The surplus
        // unlock is traced, and the return is carried out all the same.
        unlockAndPrevious();
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mController->getLockCount(), 0);
        EXPECT_EQ(tracedAt(TCSI::eTraceError), Strings { "Unlock of the system mode without a lock held ignored" });
        EXPECT_EQ(mChanged->take(), Strings { "0 0" });
    }

    TEST_F(ModeController, RequestsWhileAChangeIsUnderWayAreRefused)
    {
        start(0, 0);
        MACI::CMsgMACChangeToPreviousRunMode::Sender previousRunMode;
        // Nobody disables the start: the change waits for the system manager.
        request(1, 0);
        clearLines();
        // Three kinds of request meet the pending change to 1 0. Only the one naming a target is
        // refused with it; the two others report "10 216".
        request(2, 0);
        previous();
        previousRunMode.send();
        oxf::test::settle();
        EXPECT_EQ(mRefused->take(), (Strings { "2 0", "10 216", "10 216" }));
        EXPECT_EQ(warnings(),
            (Strings { "Mode Change to Service is not possible while a mode-change is in progress",
                "Change Mode to previous Mode is not possible while a mode-change is in progress",
                "Change Mode to previous RunMode is not possible while a mode-change is in progress" }));
        // The refusals leave the pending change untouched: it still completes and announces 1 0.
        entered();
        EXPECT_EQ(mChanged->take(), Strings { "1 0" });
    }

    TEST_F(ModeController, ABadDriveResultIsTracedAndIgnored)
    {
        start(0, 0);
        clearLines();
        // A result of 7 is neither of the two the fake drive gives, and it arrives with no change
        // waiting for one. It must leave an error line but no assertion, and the next change must
        // still work.
        runOnMac([this] { mController->onDisableStartResult(7); });
        EXPECT_EQ(takeAssertions(), Strings {});
        EXPECT_EQ(lines("MAC").at(0).type, TCSI::eTraceError);
        change(1, 0);
        EXPECT_EQ(mChanged->take(), Strings { "1 0" });
    }

    TEST_F(ModeController, TheDriveDisablesTheStartForAChangeAndARunningMotorRefusesIt)
    {
        start(0, 0);
        std::unique_ptr<CFakeDrive> drive;
        // From here on a receiver answers the prohibition, so a change depends on the drive's
        // result. Without one, as in the tests before, it goes on at once.
        runOnMac([&] { drive = std::make_unique<CFakeDrive>(); });
        change(1, 0);
        EXPECT_EQ(mChanged->take(), Strings { "1 0" });
        // The start is disabled before the change and enabled again after it.
        EXPECT_EQ(drive->sets, (Strings { "true", "false" }));

        drive->answer = 1;
        drive->sets.clear();
        clearLines();
        request(2, 0);
        EXPECT_EQ(mRefused->take(), Strings { "2 0" });
        EXPECT_EQ(warnings(), Strings { "Can't switch mode (main motor is running)" });
        EXPECT_EQ(mController->getRunMode(), 1);
        // The refused change to 2 0 pushed nothing: the mode left, 1 0, would otherwise stand on
        // top of "0 0".
        EXPECT_EQ(stack(), Strings { "0 0" });
        // A target taken from the stack goes back on it.
        previous();
        // The refusal names "0 0" and not "10 216", because the target had already been popped
        // when the drive answered.
        EXPECT_EQ(mRefused->take(), Strings { "0 0" });
        EXPECT_EQ(stack(), Strings { "0 0" });
        EXPECT_EQ(mController->calls, (Strings { "change 1 0" }));
        // Two refusals, each followed by enabling the start again, so a refused change does not
        // leave the machine blocked.
        EXPECT_EQ(drive->sets, (Strings { "true", "false", "true", "false" }));

        // Terminating asks the drive as well. With answer 1 there is only a warning; the same call
        // with answer 0 reaches terminateSystem().
        runOnMac([this] { mController->terminate(); });
        EXPECT_EQ(warnings().back(), "Can't terminate (main motor is running)");
        EXPECT_EQ(mController->calls, (Strings { "change 1 0" }));
        drive->answer = 0;
        runOnMac([this] { mController->terminate(); });
        EXPECT_EQ(mController->calls, (Strings { "change 1 0", "terminate" }));
        // The fake drive is a message receiver, so it is removed the way it was created, before
        // the fixture is torn down.
        runOnMac([&] { drive.reset(); });
    }

    TEST_F(ModeController, PreviousRunModeSkipsModesOfTheCurrentRunMode)
    {
        start(0, 0);
        change(2, 1);
        change(2, 95);
        MACI::CMsgMACChangeToPreviousRunMode::Sender previousRunMode;
        // The stack holds "0 0" and "2 1" while 2 95 is active. The entry "2 1" has the current
        // run mode, so it is dropped and 0 0 is entered, which leaves the stack empty.
        previousRunMode.send();
        oxf::test::settle();
        entered();
        EXPECT_EQ(mController->getRunMode(), 0);
        EXPECT_EQ(stack(), Strings {});
    }

    TEST_F(ModeController, StitchRegulatorTakesTheRememberedSubMode)
    {
        start(0, 0);
        change(6, 0);
        EXPECT_EQ(mController->getSubMode(), 0);
        change(6, 5);
        change(0, 0);
        // Sub-mode 0 asks for the remembered one. At the first request nothing is remembered and 0
        // stays; after 6 5 was active, the same request gives 6 5.
        change(6, 0);
        EXPECT_EQ(mChanged->take(), (Strings { "6 0", "6 5", "0 0", "6 5" }));
    }

    TEST_F(ModeController, TheStitchRegulatorFootSwitchesBetweenSewingAndStitchRegulator)
    {
        start(0, 0);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
        auto publish = [&](bool installed) {
            parameters.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, new PARI::CVariant(installed))));
            oxf::test::settle();
        };
        // No mode request is sent here. Publishing the parameter alone makes the controller change
        // to 6 6, and withdrawing it brings back 0 0.
        publish(true);
        entered();
        EXPECT_EQ(mChanged->take(), Strings { "6 6" });
        publish(false);
        entered();
        EXPECT_EQ(mChanged->take(), Strings { "0 0" });
    }

    TEST_F(ModeController, AFootFlagThatIsNoFlagChangesNothing)
    {
        start(0, 0);
        // As a PC may publish it: the flag as a text.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
        // The parameter id is right but the value is a string. It must count neither as attached
        // nor as removed, so no change, refusal or assertion follows.
        parameters.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, new PARI::CVariant(std::string("yes")))));
        oxf::test::settle();
        EXPECT_EQ(takeAssertions(), Strings {});
        EXPECT_EQ(mChanged->take(), Strings {});
        EXPECT_EQ(mRefused->take(), Strings {});
    }

    TEST_F(ModeController, TerminationTakesTheSystemDownAndThenIgnoresRequests)
    {
        start(0, 0);
        runOnMac([this] { mController->terminate(); });
        EXPECT_EQ(mController->calls, Strings { "terminate" });
        // After termination a request is dropped without any answer, so its sender gets neither a
        // changed nor a refused message.
        request(1, 0);
        EXPECT_EQ(mRefused->take(), Strings {});
        EXPECT_EQ(mChanged->take(), Strings {});
    }

} // namespace
} // namespace MAC
