/*
 * Runs the foot component and its mode object against a simulated foot and checks what they send
 * out: message boxes, sew results, ranges, locks, mode requests and trace lines. The base fixture
 * builds both objects on the component's thread, with a fake download and, where a derived fixture
 * asks for it, a fake or the component's own sewing. A test moves the clock with pass(), changes
 * the mode with enter() or sends a message and lets the queues settle. It then compares the name
 * of the active state and empties the message logs with take(), so each later check sees just what
 * came since.
 */
#include "asl/asl/aslevents.h"
#include "asl/asl/casl.h"
#include "asl/asl/cmode.h"
#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrcommandexecutor.h"
#include "asl/asl/ivsrdownload.h"
#include "asl/asl/ivsrsewing.h"
#include "asl/testing/cdrivelog.h"
#include "drive/umsi/cmsgumsresult.h"
#include "asl/testing/cfoottest.h"
#include "frame/mmu/cuntypedmempool.h"
#include "frame/symi/imanagercb.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using PARI::test::CSeen;

// Every message of one class, as a line the test chooses.
template <class M> using CMessageLog = ASL::test::CMessageLines<M>;

// Receives the outcome of the tokens that token() makes. Each token gets the address of the
// fixture's one owner, so the counts add up over a whole test.
struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

// A firmware download that is always due when forced and ends as the test says.
class CFakeDownload : public ASL::IVsrDownload, public ASL::CVsrCommand {
public:
    CFakeDownload()
        : CVsrCommand(nullptr, nullptr)
    {
    }
    ASL::CVsrCommand* getCommand() override { return this; }
    void prepareTerminate(SYMI::CConfirmationTokenPtr) override {}
    bool loadUpdateTable() override { return true; }
    // With necessary false a forced query still gives true. The test of a forced update left set
    // relies on this when it clears necessary again before the update sub mode is entered.
    bool isUpdateNecessary(bool force) override { return force || necessary; }
    // Only notes the run and keeps the callback. The component stays in its download state until
    // the test calls end().
    void execute(ASL::IVSRFootCB* callback, ASL::IVsrCommandExecutor* executor) override
    {
        ++runs;
        store(callback, executor);
    }
    // Call it after execute(), which stores the callback, and through onThread: the callback moves
    // the component's state machine within this call, so the new state can be checked right
    // afterwards.
    void end(bool ok)
    {
        if (ok)
            mCallback->commandDone();
        else
            mCallback->commandFailed();
        finish();
    }
    bool necessary = false;
    int runs = 0;
};

// Sewing that runs until the test ends it.
class CFakeSewing : public ASL::IVsrSewing, public ASL::CVsrCommand {
public:
    CFakeSewing()
        : CVsrCommand(nullptr, nullptr)
    {
    }
    ASL::CVsrCommand* getCommand() override { return this; }
    void prepareTerminate(SYMI::CConfirmationTokenPtr) override {}
    void setShotMode(bool) override {}
    // Both kinds of stop end the run at once, so a stop request is answered as soon as the queues
    // have settled.
    void stopSewing() override { end(); }
    void stopSewingNeedleUp() override { end(); }
    void execute(ASL::IVSRFootCB* callback, ASL::IVsrCommandExecutor* executor) override
    {
        running = true;
        store(callback, executor);
    }
    void end()
    {
        // A stop without a run, or a second stop, ends here and reports nothing. The flag is
        // cleared before the callback is called, so a stop made from inside it does nothing
        // either.
        if (!running)
            return;
        running = false;
        mCallback->commandDone();
        finish();
    }
    bool running = false;
};

class FootManager : public ASL::test::CFootTest {
protected:
    // The parts are chosen here, so a derived fixture must set mWithSewing or mOwnSewing before it
    // calls this.
    void SetUp() override
    {
        CFootTest::SetUp();
        // The foot starts unplugged but already has its application answers, so plugIn() needs
        // only to set connected.
        mFoot.connected = false;
        mFoot.answerAsApplication();
        onThread([this] {
            // The mode object comes first because the component is given a pointer to it;
            // destroyParts() takes them down the other way round.
            mMode = std::make_unique<ASL::CMode>(thread(), nullptr);
            ASL::CASL::SParts parts;
            parts.download = &mDownload;
            if (mWithSewing)
                parts.sewing = &mSewing;
            parts.withSewing = mOwnSewing;
            mASL = std::make_unique<ASL::CASL>(thread(), mMode.get(), parts);
            ASL::CAslConfigurations& configuration = mASL->getConfigurations();
            configuration.mCheckFootText = "Check the foot";
            // A range for mode 0, which is the selected mode by default, from 1000 to 4000. The
            // configuration deletes its ranges itself, so this one has to come from new.
            configuration.addRange(new ASL::CASLStitchLengthRange(0, 1000, 4000));
            // The logs listen before the component is initialised, so that nothing it sends while
            // starting is missed. Each turns a message into a short line, here the box type and
            // the text, as in "1 Check the foot".
            mBoxes = std::make_unique<CMessageLog<UICI::CMsgUICMessageBoxShow>>(
                [](const UICI::CMsgUICMessageBoxShow& m) { return std::to_string(m.mBoxType) + " " + m.mText; });
            mResults = std::make_unique<CMessageLog<ASLI::CMsgASLSewResult>>([](const ASLI::CMsgASLSewResult& m) {
                return std::to_string(m.getResult()) + " " + std::to_string(m.getId());
            });
            mRanges = std::make_unique<CMessageLog<ASLI::CMsgASLRange>>([](const ASLI::CMsgASLRange& m) {
                char text[64];
                // %g rounds to six significant digits, so a resolution of 0.9 prints as "0.9" even
                // when a float holds it slightly off.
                std::snprintf(text, sizeof text, "%u %u %g", m.getStitchLengthMin(), m.getStitchLengthMax(),
                    static_cast<double>(m.getStitchLengthResolution()));
                return std::string(text);
            });
            mLocks = std::make_unique<CMessageLog<MACI::CMsgMACLockSystemMode>>(
                [](const MACI::CMsgMACLockSystemMode& m) { return m.mLock ? "lock" : "unlock"; });
            mModeRequests = std::make_unique<CMessageLog<MACI::CMsgMACChangeSystemMode>>(
                [](const MACI::CMsgMACChangeSystemMode& m) {
                    return std::to_string(m.mRunMode) + " " + std::to_string(m.mSubMode);
                });
            mInstalled = std::make_unique<PARI::test::CListener>();
            mInstalled->listenToParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, true);
            // A failure leaves only this lambda: the steps below are skipped, SetUp() runs to its
            // end, and gtest then leaves out the test body.
            ASSERT_TRUE(mASL->resolveRelations());
            mMode->initialize(token());
            mASL->initialize(token());
            mASL->activate();
        });
        // Drops the trace lines of the start, so that a test finds only its own.
        takeLines();
    }
    // Listeners go before the objects they listen to, and the component goes before the mode
    // object it points to.
    void destroyParts() override
    {
        mInstalled.reset();
        mModeRequests.reset();
        mLocks.reset();
        mRanges.reset();
        mResults.reset();
        mBoxes.reset();
        mASL.reset();
        mMode.reset();
        // This channel keeps its last message beyond the life of the component. Without the
        // clearing, a range announced in one test could reach the log of the next.
        ASLI::CMsgASLRange::channel().clearKeptMessage();
    }
    SYMI::CConfirmationTokenPtr token() { return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner)); }
    void pass(std::chrono::milliseconds time)
    {
        // Small steps with a settle after each let a timer that falls due be handled, and set
        // again, before the clock moves on. Times are rounded up to whole steps: 1100 ms makes 22
        // steps, 120 ms would make 3.
        for (auto left = time; left > 0ms; left -= 50ms) {
            oxf::test::advance(50ms);
            oxf::test::settle();
        }
    }
    // Prepares both objects for the change before the new mode is entered, all in one call on the
    // thread. The message that the system mode has changed is not part of this; the update tests
    // send it themselves.
    void enter(std::int32_t runMode, std::int32_t subMode)
    {
        onThread([&] {
            mASL->prepareModeChange(token());
            mMode->prepareModeChange(token());
            mASL->enterRunMode(runMode, subMode, token());
        });
    }
    void plugIn()
    {
        mFoot.connected = true;
        // Without a foot the component polls every 1000 ms, so 1100 ms is sure to hold one poll
        // and leaves time for the answers.
        pass(1100ms);
    }
    // Takes all waiting trace lines but returns only those at error level, so lines of other
    // levels are gone afterwards.
    std::vector<std::string> errorLines()
    {
        std::vector<std::string> out;
        // rfind with position 0 tests for a prefix. A line is the level, a blank and the text, and
        // substr(2) cuts off a level of one digit with its blank.
        for (const auto& line : takeLines())
            if (line.rfind(std::to_string(TCSI::eTraceError) + " ", 0) == 0)
                out.push_back(line.substr(2));
        return out;
    }

    // The owner and the fakes are declared ahead of mMode and mASL and are therefore destroyed
    // after them, since those two are given pointers to them.
    CTokenOwner mOwner;
    CFakeDownload mDownload;
    CFakeSewing mSewing;
    bool mWithSewing = false;
    bool mOwnSewing = false;
    std::unique_ptr<ASL::CMode> mMode;
    std::unique_ptr<ASL::CASL> mASL;
    std::unique_ptr<CMessageLog<UICI::CMsgUICMessageBoxShow>> mBoxes;
    std::unique_ptr<CMessageLog<ASLI::CMsgASLSewResult>> mResults;
    std::unique_ptr<CMessageLog<ASLI::CMsgASLRange>> mRanges;
    std::unique_ptr<CMessageLog<MACI::CMsgMACLockSystemMode>> mLocks;
    std::unique_ptr<CMessageLog<MACI::CMsgMACChangeSystemMode>> mModeRequests;
    std::unique_ptr<PARI::test::CListener> mInstalled;
};

TEST_F(FootManager, WithoutAFootTheCheckFootBoxComesOncePerEntryAndPollingGoesOn)
{
    pass(400ms);
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsNotStarted");
    EXPECT_EQ(mASL->getPollingPeriod(), 1000U);
    enter(6, 6);
    EXPECT_EQ(mBoxes->take(), (std::vector<std::string> { "1 Check the foot" }));
    EXPECT_EQ(errorLines(), (std::vector<std::string> { "Display Message CheckFoot" }));
    // Empties the request list so that the count starts at zero: 3000 ms at a period of 1000 ms
    // are three polls, and three sendings of each make 9.
    mFoot.takeRequests();
    pass(3000ms);
    EXPECT_EQ(mFoot.takeRequests().size(), 9U) << "each second a mode query, sent three times";
    EXPECT_TRUE(mBoxes->take().empty());
    // Entering the same mode again counts as a new entry, so the box comes back although three
    // seconds of polling brought none.
    enter(6, 6);
    EXPECT_EQ(mBoxes->take(), (std::vector<std::string> { "1 Check the foot" }));
    EXPECT_TRUE(mInstalled->take().empty()) << "nothing announced";
    EXPECT_TRUE(mRanges->take().empty());
}

TEST_F(FootManager, APluggedInFootIsInitialisedAndAnnouncedWithItsRange)
{
    // At Info: the foot's lines.
    ASL::getTraceArea().setLevel(TCSI::eTraceInfo);
    pass(400ms);
    takeLines();
    plugIn();
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsStarted_idle");
    // The end of the service information shows from outside, once.
    const std::vector<std::string> lines = takeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                  std::to_string(TCSI::eTraceInfo) + " CASL: the foot's service information is read"),
        1);
    // 248 is the number under which the listener sees VSR_PRESSER_FOOT_INSTALLED, the one
    // parameter it listens to.
    EXPECT_EQ(mInstalled->take(), (std::vector<CSeen> { { 248, "1 " } }));
    EXPECT_EQ(mRanges->take(), (std::vector<std::string> { "1000 4000 0.9" }));
    EXPECT_EQ(mASL->getPollingPeriod(), 200U);
    // Unplugged: announced absent, no range, polling every second again.
    mFoot.connected = false;
    // An idle foot is polled every 200 ms, so 2000 ms leave room for several unanswered queries
    // before the foot is given up.
    pass(2000ms);
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsNotStarted");
    EXPECT_EQ(mInstalled->take(), (std::vector<CSeen> { { 248, "0 " } }));
    EXPECT_TRUE(mRanges->take().empty());
    EXPECT_EQ(mASL->getPollingPeriod(), 1000U);
    // The trace area is not part of the fixture, so a level left at Info would carry over into the
    // tests that follow.
    ASL::getTraceArea().resetLevel();
}

TEST_F(FootManager, EverySewRequestIsAnsweredWithItsNumberAndAnUnknownCommandIsIgnored)
{
    ASLI::CMsgASLSew::CMsgASLSewSender sew;
    // send() returns the number of the message, and the answer has to carry it. No foot is plugged
    // in yet, so this request is refused.
    const auto refused = static_cast<std::int32_t>(sew.send(1));
    oxf::test::settle();
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "1 " + std::to_string(refused) }));
    plugIn();
    const auto started = static_cast<std::int32_t>(sew.send(2));
    oxf::test::settle();
    // Sewing is not built here: the run ends at once, with the lock undone.
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "1 " + std::to_string(started) }));
    // The refused and the started request both give result 1, so the locks tell them apart: one
    // pair for two requests means that the refused one never locked.
    EXPECT_EQ(mLocks->take(), (std::vector<std::string> { "lock", "unlock" }));
    takeLines();
    sew.send(4);
    oxf::test::settle();
    EXPECT_TRUE(mResults->take().empty());
    EXPECT_EQ(errorLines(), (std::vector<std::string> { "CMsgASLSew with unknown Command 4 ignored" }));
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsStarted_idle");
}

TEST_F(FootManager, TheTensionCalibrationsTakeTheUartAndTheNextModeBringsItBack)
{
    pass(400ms);
    // Taken after the first start, so that the comparison at the end shows that giving up the UART
    // and taking it back twice adds no further startup.
    const int startups = mFoot.startups.load();
    for (std::int32_t subMode : { 127, 128 }) {
        SCOPED_TRACE(subMode);
        // These sub modes make the component inactive and take its callback off the UART, which
        // frees the line for the calibration.
        enter(2, subMode);
        EXPECT_FALSE(mASL->isActive());
        EXPECT_STREQ(mASL->getActiveState(), "waitStart");
        EXPECT_EQ(mFoot.callback.load(), nullptr);
        // A mode query under way still ends with its retries.
        pass(400ms);
        // Clears what the query under way still sent; anything found after the next 2000 ms would
        // be new polling.
        mFoot.takeRequests();
        pass(2000ms);
        EXPECT_TRUE(mFoot.takeRequests().empty()) << "no polling";
        enter(0, 108);
        EXPECT_TRUE(mASL->isActive());
        EXPECT_NE(mFoot.callback.load(), nullptr);
        // The settings are applied again on return, because the UART may have been used with
        // others in between.
        EXPECT_EQ(mFoot.lastSettings().baudRate, 19200);
        EXPECT_EQ(mASL->getPollingPeriod(), 1000U);
    }
    EXPECT_EQ(mFoot.startups.load(), startups) << "initialised once in the process";
}

TEST_F(FootManager, ProductionTestOnlyStopsThePolling)
{
    pass(400ms);
    onThread([&] { mASL->enterProductionTest(); });
    // A period of 0 means that polling is off. Unlike in the tension calibrations, the component
    // stays active.
    EXPECT_EQ(mASL->getPollingPeriod(), 0U);
    EXPECT_TRUE(mASL->isActive());
    mFoot.takeRequests();
    pass(2000ms);
    EXPECT_TRUE(mFoot.takeRequests().empty());
}

TEST_F(FootManager, AForcedUpdateRunsInTheUpdateSubModeAndReturns)
{
    plugIn();
    ASLI::CMsgASLForceUpdate::CMsgASLForceUpdateSender force;
    force.send();
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "requestUpdateMode");
    // The component does not change the mode itself but asks for it, keeping the run mode and
    // replacing the sub mode: from run mode 0 it asks for "0 121", from run mode 6 for "6 121".
    EXPECT_EQ(mModeRequests->take(), (std::vector<std::string> { "0 121" }));
    // From here the test plays the system that grants the request: it enters the mode and then
    // announces the change. The way back below takes the same two steps.
    enter(0, 121);
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender changed;
    changed.send(0, 121);
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "updating");
    EXPECT_EQ(mDownload.runs, 1);
    onThread([&] { mDownload.end(true); });
    EXPECT_STREQ(mASL->getActiveState(), "startMode");
    enter(0, 108);
    changed.send(0, 108);
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsStarted_idle");
    EXPECT_FALSE(mASL->isModeLocked());
}

TEST_F(FootManager, ANeededUpdateRunsInTheUpdateSubModeAndAFailureTurnsDirectUpdatesOff)
{
    mASL->getConfigurations().mUpdateFailedText = "Update failed";
    mASL->getConfigurations().mRemoveFootText = "Remove the foot";
    std::unique_ptr<CMessageLog<ASLI::CMsgASLUpdateFailed>> updates;
    std::unique_ptr<CMessageLog<MACI::CMsgMACUnlockAndChangeToPreviousSystemMode>> leaves;
    std::unique_ptr<CMessageLog<UICI::CMsgUICMessageBoxShow>> boxIds;
    // These logs are needed by this test alone. boxIds listens to the same message as mBoxes but
    // keeps its number, which an answer must repeat to count.
    onThread([&] {
        updates = std::make_unique<CMessageLog<ASLI::CMsgASLUpdateFailed>>(
            [](const ASLI::CMsgASLUpdateFailed&) { return std::string("update failed"); });
        leaves = std::make_unique<CMessageLog<MACI::CMsgMACUnlockAndChangeToPreviousSystemMode>>(
            [](const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&) { return std::string("back"); });
        boxIds = std::make_unique<CMessageLog<UICI::CMsgUICMessageBoxShow>>(
            [](const UICI::CMsgUICMessageBoxShow& m) { return std::to_string(m.getSequenceNumber()); });
    });
    mDownload.necessary = true;
    enter(6, 6);
    // Both logs are emptied of the check-foot box, so that the one number read later belongs to
    // the failure box.
    mBoxes->take();
    boxIds->take();
    plugIn();
    EXPECT_STREQ(mASL->getActiveState(), "state_188") << "waits for the start while the foot is not in use";
    EXPECT_EQ(mInstalled->take(), (std::vector<CSeen> { { 248, "1 " } }));
    onThread([&] { mASL->start(); });
    EXPECT_STREQ(mASL->getActiveState(), "state_187");
    EXPECT_EQ(mModeRequests->take(), (std::vector<std::string> { "6 121" }));
    enter(6, 121);
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender changed;
    changed.send(6, 121);
    oxf::test::settle();
    EXPECT_EQ(mLocks->take(), (std::vector<std::string> { "lock" }));
    EXPECT_STREQ(mASL->getActiveState(), "downloadingUpdateVSRSoftware");
    EXPECT_EQ(mDownload.runs, 1);
    onThread([&] { mDownload.end(false); });
    EXPECT_EQ(mBoxes->take(), (std::vector<std::string> { "3 Update failed" }));
    const auto ids = boxIds->take();
    // Must stop the test on failure, since ids[0] is read below.
    ASSERT_EQ(ids.size(), 1U);
    // Answers to another box, or other answers, change nothing.
    UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender answer;
    // Each answer is wrong in one way only: the first has another box's number with the valid
    // answer 0, the second the right number with answer 2.
    answer.send(std::stoi(ids[0]) + 1, 0);
    answer.send(std::stoi(ids[0]), 2);
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "downloadingUpdateVSRSoftware");
    // The user gives up: the update failed, the system goes back.
    answer.send(std::stoi(ids[0]), 0);
    oxf::test::settle();
    EXPECT_EQ(updates->take(), (std::vector<std::string> { "update failed" }));
    EXPECT_EQ(leaves->take(), (std::vector<std::string> { "back" }));
    EXPECT_STREQ(mASL->getActiveState(), "startMode2");
    enter(6, 6);
    changed.send(6, 6);
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsNotStarted");
    // Direct updates are off now: the next foot that needs one is to be taken off.
    pass(1100ms);
    EXPECT_STREQ(mASL->getActiveState(), "checkAction");
    EXPECT_EQ(mBoxes->take(), (std::vector<std::string> { "1 Remove the foot" }));
    // destroyParts() knows only the fixture's logs, so these local ones are released here, on the
    // thread they were made on.
    onThread([&] {
        updates.reset();
        leaves.reset();
        boxIds.reset();
    });
}

TEST_F(FootManager, ASensorTestAskedForBeforeTheFootWasReadyStartsOnceItAnswers)
{
    pass(400ms);
    // The sensor test is asked for with no foot present: the box appears, and the mode object
    // remembers the request until the foot answers.
    enter(2, 50);
    EXPECT_EQ(mBoxes->take(), (std::vector<std::string> { "1 Check the foot" }));
    EXPECT_TRUE(mMode->isTestVsrSensorMode());
    plugIn();
    pass(300ms);
    EXPECT_TRUE(mASL->getParameterHandler().isActive()) << "the test's parameter handling started";
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsStarted_idle") << "no sensor test built: it ends at once";
    enter(0, 108);
    EXPECT_FALSE(mASL->getParameterHandler().isActive());
    EXPECT_TRUE(mMode->isModeChanging());
}

class FootManagerSewing : public FootManager {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp(), which reads the flag while it puts the parts
        // together.
        mWithSewing = true;
        FootManager::SetUp();
    }
};

TEST_F(FootManagerSewing, AForcedUpdateWhileSewingIsNotTakenButStaysSet)
{
    plugIn();
    ASLI::CMsgASLSew::CMsgASLSewSender sew;
    const auto id = static_cast<std::int32_t>(sew.send(1));
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "running");
    EXPECT_EQ(mLocks->take(), (std::vector<std::string> { "lock" }));
    ASLI::CMsgASLForceUpdate::CMsgASLForceUpdateSender force;
    // During a run the request only sets the flag: the state stays "running" and no mode is asked
    // for.
    force.send();
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "running");
    EXPECT_TRUE(mASL->isUpdateForced());
    EXPECT_TRUE(mModeRequests->take().empty());
    const auto stop = static_cast<std::int32_t>(sew.send(0));
    oxf::test::settle();
    // Makes sure the two numbers differ, as otherwise the result below could not show which
    // request was answered.
    EXPECT_NE(stop, id);
    EXPECT_STREQ(mASL->getActiveState(), "applicationIsStarted_idle");
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "1 " + std::to_string(stop) }))
        << "the answer carries the number of the last request";
    EXPECT_EQ(mLocks->take(), (std::vector<std::string> { "unlock" }));
    EXPECT_TRUE(mASL->isUpdateForced());
}

TEST_F(FootManagerSewing, AForcedUpdateLeftSetStartsTheDownloadUntilItsRetryClearsIt)
{
    enter(6, 6);
    plugIn();
    ASLI::CMsgASLSew::CMsgASLSewSender sew;
    sew.send(1);
    oxf::test::settle();
    ASLI::CMsgASLForceUpdate::CMsgASLForceUpdateSender force;
    force.send();
    oxf::test::settle();
    sew.send(0);
    oxf::test::settle();
    ASSERT_TRUE(mASL->isUpdateForced());
    // The foot restarts into its bootloader and needs an update.
    mDownload.necessary = true;
    mFoot.answerOnce("J", "p");
    // Longer than the idle polling period of 200 ms, so a poll meets the one-time answer prepared
    // above.
    pass(300ms);
    EXPECT_STREQ(mASL->getActiveState(), "state_188");
    onThread([&] { mASL->start(); });
    EXPECT_STREQ(mASL->getActiveState(), "state_187");
    // Identified again in the update sub mode, the foot needs nothing; forced, it is updated all the same.
    mDownload.necessary = false;
    enter(6, 121);
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender changed;
    changed.send(6, 121);
    oxf::test::settle();
    EXPECT_STREQ(mASL->getActiveState(), "downloadingUpdateVSRSoftware");
    EXPECT_EQ(mDownload.runs, 1);
    std::unique_ptr<CMessageLog<UICI::CMsgUICMessageBoxShow>> boxIds;
    onThread([&] {
        boxIds = std::make_unique<CMessageLog<UICI::CMsgUICMessageBoxShow>>(
            [](const UICI::CMsgUICMessageBoxShow& m) { return std::to_string(m.getSequenceNumber()); });
    });
    onThread([&] { mDownload.end(false); });
    const auto ids = boxIds->take();
    ASSERT_EQ(ids.size(), 1U);
    // The user retries: the retry clears the forced update, so no download runs again.
    UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender answer;
    // Answer 1 retries, whereas 0 gives up. With the forced flag cleared and necessary false,
    // nothing calls for a download, and the count stays at 1.
    answer.send(std::stoi(ids[0]), 1);
    oxf::test::settle();
    EXPECT_FALSE(mASL->isUpdateForced());
    EXPECT_EQ(mDownload.runs, 1);
    EXPECT_STREQ(mASL->getActiveState(), "startMode");
    onThread([&] { boxIds.reset(); });
}

// The component's own sewing run between a sew request and its answer.
class FootManagerOwnSewing : public FootManager {
protected:
    void SetUp() override
    {
        mOwnSewing = true;
        FootManager::SetUp();
        // The length is given because the answer contains zero bytes; built from the literal
        // alone, the string would end after "s".
        mFoot.answerAlways("1", std::string("s\0\0", 3));
        onThread([this] { mDrive = std::make_unique<ASL::test::CDriveLog>(); });
    }
    void destroyParts() override
    {
        // The drive log goes first, while the component it listens to still exists.
        mDrive.reset();
        FootManager::destroyParts();
    }
    // Plays the drive reporting that a movement has ended. After a stop the component needs this
    // twice: the first report makes it set the window back, the second ends the run.
    void positioned()
    {
        UMSI::CMsgUMSResult::CMsgUMSResultSender sender;
        sender.send(std::int32_t { 0 }, std::int32_t { 0 }, 0U, std::int32_t { 0 });
        oxf::test::settle();
    }
    std::unique_ptr<ASL::test::CDriveLog> mDrive;
};

TEST_F(FootManagerOwnSewing, ASewRequestRunsTheFootsMeasurementAndTheStopIsAnsweredWithItsNumber)
{
    struct Case {
        std::int32_t stop;
        const char* window;
    };
    plugIn();
    // Both stops run through the same steps and differ only in the needle window: command 0 stops
    // at the bottom, command 3 at the top.
    for (const Case c :
        { Case { 0, "'USC_NeedleStopBottom' 1 1 1 100" }, Case { 3, "'USC_NeedleStopTop' 1 1 1 100" } }) {
        ASLI::CMsgASLSew::CMsgASLSewSender sew;
        sew.send(2);
        oxf::test::settle();
        EXPECT_STREQ(mASL->getActiveState(), "running");
        EXPECT_EQ(mDrive->take(), (std::vector<std::string> { "'' 1 1 0 100" }));
        EXPECT_EQ(mFoot.takeRequests().back(), "1") << "the measurement started";
        const auto id = static_cast<std::int32_t>(sew.send(c.stop));
        oxf::test::settle();
        EXPECT_EQ(mDrive->take(), (std::vector<std::string> { c.window }));
        positioned();
        EXPECT_EQ(mDrive->take(), (std::vector<std::string> { "'USCT_BigWindow' 0 1 0 100" }));
        // No result may appear after the first report, since the drive has only now been given its
        // last window.
        EXPECT_TRUE(mResults->take().empty());
        positioned();
        EXPECT_EQ(mResults->take(), (std::vector<std::string> { "1 " + std::to_string(id) }));
        EXPECT_STREQ(mASL->getActiveState(), "applicationIsStarted_idle");
        EXPECT_EQ(mLocks->take(), (std::vector<std::string> { "lock", "unlock" }));
    }
}

TEST_F(FootManagerOwnSewing, TheStopWhileTheFootSewsKeepsTheTerminationPoolAboveItsLowMark)
{
    // Stopped as the manager stops it: the component and its mode each get
    // the request, and the component hands it on to every part of its
    // thread while its own is still in hand.
    enter(6, 6);
    plugIn();
    ASSERT_TRUE(mASL->isSewingUse());
    // All three requests are made in one call on the thread, so that their events pile up in the
    // pool together instead of being worked off one by one.
    onThread([&] {
        mASL->prepareTerminate(token());
        mMode->prepareModeChange(token());
        mMode->prepareTermination(token());
    });
    oxf::test::settle();
    EXPECT_FALSE(mASL->isSewingUse()) << "the parts were told";
    MMU::CPoolStatistics pool;
    ASL::evASLDoPrepareTerminate::getPool().getStatistics(pool);
    // The lowest free count also keeps a shortage that has passed by now. It has to stay strictly
    // above the mark: with a mark of 2, a lowest count of 2 fails.
    EXPECT_GT(static_cast<std::int32_t>(pool.lowestFreeCount), ASL::evASLDoPrepareTerminate::getPool().getLowMark());
}

} // namespace
