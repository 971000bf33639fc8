/*
 * Runs the mode commands as scripts and plays the mode controller's side by hand. The fixture
 * announces, refuses and prepares modes through its own senders, while CController logs the
 * requests that the commands send. A test starts a script, sends messages or advances the time,
 * and then compares the script's result, the log and the counts in CStep. The last announced mode
 * is kept outside the fixture, so it is reset before and after each test. Senders and receivers
 * are made, used and destroyed through onThread.
 */
#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "machine/maci/ccmdmacwaitsystemdocalibrate.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacpreparemodechange.h"
#include "machine/maci/cmsgmacrequestedsystemmodenotset.h"
#include "machine/maci/cmsgmacsystemdocalibrate.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"
#include "machine/maci/maciregistration.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MACI {
namespace {

    using Strings = std::vector<std::string>;

    // The mode controller's side: keeps the requests, and refuses a change
    // request at once when told to.
    class CController : public CMsgMACChangeSystemMode::Receiver,
                        public CMsgMACLockSystemMode::Receiver,
                        public CMsgMACUnlockAndChangeToPreviousSystemMode::Receiver,
                        public CMsgMACChangeToPreviousSystemMode::Receiver,
                        public CMsgMACRequestedSystemModeNotSet::Sender {
    public:
        // The calls are qualified because four receiver bases offer the same function, and each
        // has to be set.
        CController()
        {
            CMsgMACChangeSystemMode::Receiver::setDirectCall(true);
            CMsgMACLockSystemMode::Receiver::setDirectCall(true);
            CMsgMACUnlockAndChangeToPreviousSystemMode::Receiver::setDirectCall(true);
            CMsgMACChangeToPreviousSystemMode::Receiver::setDirectCall(true);
        }
        // Logs the numbers as they arrive, so run mode 2 with sub mode 1 reads "change 2 1". A
        // refusal names the same pair, since the command ignores one for a different pair.
        void onMessage(const CMsgMACChangeSystemMode& m) override
        {
            log.push_back("change " + std::to_string(m.mRunMode) + " " + std::to_string(m.mSubMode));
            if (refuse)
                send(m.mRunMode, m.mSubMode);
        }
        void onMessage(const CMsgMACLockSystemMode& m) override { log.push_back(m.mLock ? "lock" : "unlock"); }
        void onMessage(const CMsgMACUnlockAndChangeToPreviousSystemMode&) override { log.push_back("unlock back"); }
        void onMessage(const CMsgMACChangeToPreviousSystemMode&) override { log.push_back("back"); }
        // Empties the log as it returns it, so the next check sees just the requests made since
        // this one.
        Strings take() { return std::exchange(log, {}); }

        bool refuse = false;
        Strings log;
    };

    // Counts how a confirmation token ended. The token is given a plain pointer to the step, so
    // the step has to outlive it.
    class CStep : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        // Numbers instead of flags, because some tests answer the same step twice and expect 2.
        int done = 0;
        int failed = 0;
    };

    class MacCommands : public CMDITest::CCmdScriptTest {
    protected:
        // The base comes first because onThread belongs to it. Messages and commands are
        // registered before a test builds its first script.
        void SetUp() override
        {
            CCmdScriptTest::SetUp();
            MACI::registerMessages();
            MACI::registerCommands();
            // Without this the mode announced by an earlier test would be the current one here.
            CMsgMACSystemModeChanged::resetLastSystemMode();
            onThread([this] {
                mController = std::make_unique<CController>();
                mAnnounce = std::make_unique<CMsgMACSystemModeChanged::Sender>();
                mRefuse = std::make_unique<CMsgMACRequestedSystemModeNotSet::Sender>();
                mPrepare = std::make_unique<CMsgMACPrepareModeChange::Sender>();
                mCalibrate = std::make_unique<CMsgMACSystemDoCalibrate::Sender>();
            });
        }
        // Takes down in the reverse order: the endpoints go on the thread that made them, while
        // the base is still up.
        void TearDown() override
        {
            onThread([this] {
                mController.reset();
                mAnnounce.reset();
                mRefuse.reset();
                mPrepare.reset();
                mCalibrate.reset();
            });
            CMsgMACSystemModeChanged::resetLastSystemMode();
            CCmdScriptTest::TearDown();
        }

        // The lambda refers to the arguments, so it relies on onThread not returning before it has
        // run. The tests need this too, as they read results straight afterwards.
        void announce(std::int32_t runMode, std::int32_t subMode)
        {
            onThread([&] { mAnnounce->send(runMode, subMode); });
        }
        void refuse(std::int32_t runMode, std::int32_t subMode)
        {
            onThread([&] { mRefuse->send(runMode, subMode); });
        }
        // A mode change prepared with a token of its own.
        void prepare(CStep& step, std::int32_t runMode, std::int32_t subMode)
        {
            // The local token ends with the lambda. When no command has kept a copy, the step is
            // therefore done before prepare returns; otherwise it stays open until the command
            // lets go.
            onThread([&] {
                SYMI::CConfirmationTokenPtr token(new SYMI::CConfirmationToken(&step));
                mPrepare->send(runMode, subMode, token);
            });
        }

        CMDITest::CScriptRun& run(const std::string& command) { return start(script({ command })); }

        static std::string change(const std::string& runMode, const std::string& subMode)
        {
            return element("CCmdMACChangeSystemMode", text("RunMode", runMode) + text("SubMode", subMode));
        }
        // The type is a parameter because the check for a mode and the check against it take the
        // same three attributes.
        static std::string check(
            const char* type, std::int32_t timeoutMs, const std::string& runMode, const std::string& subMode)
        {
            return element(type,
                value("TimeoutMs", std::to_string(timeoutMs)) + text("RunMode", runMode) + text("SubMode", subMode));
        }
        // Puts a command into the NestedCommands attribute of a holder; the type "NULL" stands for
        // a holder with nothing in it.
        static std::string nested(const std::string& type, const std::string& body = "")
        {
            return held("NestedCommands", type, body);
        }
        // A nested command that keeps its holder busy for a known time, so a test can act in
        // between.
        static std::string waitMs(std::int32_t ms)
        {
            return nested("CCmdWait", value("TimeoutMs", std::to_string(ms)));
        }

        std::unique_ptr<CController> mController;
        std::unique_ptr<CMsgMACSystemModeChanged::Sender> mAnnounce;
        std::unique_ptr<CMsgMACRequestedSystemModeNotSet::Sender> mRefuse;
        std::unique_ptr<CMsgMACPrepareModeChange::Sender> mPrepare;
        std::unique_ptr<CMsgMACSystemDoCalibrate::Sender> mCalibrate;
    };

    TEST_F(MacCommands, AChangeToTheCurrentModeSucceedsWithoutAsking)
    {
        // "*" keeps run mode 0 and "Idle" is sub mode 1, so the wanted pair 0, 1 is already the
        // current one and no request is logged.
        announce(0, 1);
        CMDITest::CScriptRun& r = run(change("*", "Idle"));
        EXPECT_EQ(r.result(), "successful");
        EXPECT_EQ(mController->take(), Strings {});
    }

    TEST_F(MacCommands, AChangeSucceedsWhenAnnouncedAndAnUnknownNameFails)
    {
        announce(0, 0);
        // "Service" is run mode 2 and "Idle" sub mode 1, which gives the logged request.
        CMDITest::CScriptRun& r = run(change("Service", "Idle"));
        EXPECT_EQ(mController->take(), Strings { "change 2 1" });
        // Another mode than the wanted one must leave the command waiting, hence the empty result.
        announce(1, 0);
        EXPECT_EQ(r.result(), "");
        announce(2, 1);
        EXPECT_EQ(r.result(), "successful");

        clearLines();
        // The name is misspelt on purpose: it cannot be resolved, so the command fails at once and
        // traces one line.
        CMDITest::CScriptRun& bad = run(change("Sewin", ""));
        EXPECT_EQ(bad.result(), "failed");
        EXPECT_EQ(linesWith("CMDI", "RunMode: Sewin is not valid RunMode!").size(), 1u);
    }

    TEST_F(MacCommands, ARefusedChangeIsAskedTenTimesAndFailsTwoSecondsAfterTheFirstRefusal)
    {
        announce(0, 0);
        // From here each request is refused from within the controller's handler.
        mController->refuse = true;
        CMDITest::CScriptRun& r = run(change("Embroidery", ""));
        // The first request goes out at 0 ms and the timeouts at 200, 400 and so on to 1800 ms
        // send nine more, which makes ten.
        advance(1999);
        EXPECT_EQ(r.result(), "");
        EXPECT_EQ(mController->take().size(), 10u);
        // The timeout at 2000 ms is the tenth; it fails the command and sends nothing, so the log
        // stays empty.
        advance(1);
        EXPECT_EQ(r.result(), "failed");
        EXPECT_EQ(mController->take(), Strings {});
    }

    TEST_F(MacCommands, CheckingAModeSetWaitsAsTimeoutMsSays)
    {
        announce(2, 0);
        clearLines();
        // An unknown name in the list is traced and left out, while the names beside it still
        // count. The spaces after a comma do no harm.
        CMDITest::CScriptRun& waiting = run(check("CCmdMACCheckSystemMode", -1, "Sewing, Embroidery,Bogus", ""));
        EXPECT_EQ(linesWith("SYMI", "RunMode: Bogus is not a valid RunMode!").size(), 1u);
        // Run mode 2 is not "Sewing", and a timeout of 0 allows no waiting.
        CMDITest::CScriptRun& atOnce = run(check("CCmdMACCheckSystemMode", 0, "Sewing", ""));
        CMDITest::CScriptRun& timed = run(check("CCmdMACCheckSystemMode", 500, "Sewing", ""));
        // The current mode is "Service", so the reversed check does not hold yet and waits without
        // limit.
        CMDITest::CScriptRun& notService = run(check("CCmdMACCheckNotSystemMode", -1, "Service", "*"));
        EXPECT_EQ(atOnce.result(), "failed");
        // Far beyond the 500 ms of the timed check, yet the two with -1 must still be open.
        advance(100000);
        EXPECT_EQ(waiting.result(), "");
        EXPECT_EQ(timed.result(), "failed");
        EXPECT_EQ(notService.result(), "");
        // Run mode 1 is "Embroidery". Sub mode 152 fits as well, because an empty SubMode takes
        // any sub mode, and the same announcement leaves "Service".
        announce(1, 152);
        EXPECT_EQ(waiting.result(), "successful");
        EXPECT_EQ(notService.result(), "successful");
    }

    TEST_F(MacCommands, APermanentModeVariableFollowsEveryAnnouncement)
    {
        announce(0, 0);
        // The check succeeds at once, and the wait after it keeps the script alive so that later
        // announcements can still reach the variable.
        CMDITest::CScriptRun& r = start(script({ element("CCmdMACCheckSystemModeToVariable",
                                                     text("RunMode", "Embroidery") + text("SubMode", "")
                                                         + text("Variable", "eby") + value("Permanent", "1")),
            wait(1000) }));
        EXPECT_EQ(r.variable("eby"), 0.0);
        // Written by the receiver of a command that has already succeeded, not by a new execution.
        announce(1, 0);
        EXPECT_EQ(r.variable("eby"), 1.0);
        announce(2, 0);
        EXPECT_EQ(r.variable("eby"), 0.0);
        advance(1000);
        EXPECT_EQ(r.result(), "successful");
    }

    TEST_F(MacCommands, ALockHoldsWhileItsCommandsRun)
    {
        // With nothing to run the command fails before it asks for the lock, so no unlock is
        // needed either.
        CMDITest::CScriptRun& none = run(element("CCmdMACLockSystemMode", nested("NULL")));
        EXPECT_EQ(none.result(), "failed");
        EXPECT_EQ(mController->take(), Strings {});

        // The nested command fails immediately; the lock is still lifted, and the failure becomes
        // the result.
        CMDITest::CScriptRun& plain = run(element("CCmdMACLockSystemMode", nested("CCmdFail")));
        EXPECT_EQ(plain.result(), "failed");
        EXPECT_EQ(mController->take(), (Strings { "lock", "unlock" }));

        // Unlocking and going back is one request here, not an unlock followed by a second
        // message.
        CMDITest::CScriptRun& back
            = run(element("CCmdMACLockSystemMode", value("BackToPreviousMode", "1") + nested("CCmdFail")));
        EXPECT_EQ(mController->take(), (Strings { "lock", "unlock back" }));
        EXPECT_EQ(back.result(), "");
        // The command stays open until a mode is announced and then succeeds, although its nested
        // command failed.
        announce(3, 0);
        EXPECT_EQ(back.result(), "successful");
    }

    TEST_F(MacCommands, ACancelledLockIsLifted)
    {
        CMDITest::CScriptRun& r = run(element("CCmdMACLockSystemMode", waitMs(1000)));
        EXPECT_EQ(mController->take(), Strings { "lock" });
        // Aborts the script in the middle of the nested wait. The cancelled command has to send
        // its unlock, or the mode would stay locked.
        onThread([&] { r.mExecuter->setVariable("$abort", 1); });
        EXPECT_EQ(r.result(), "failed");
        EXPECT_EQ(mController->take(), Strings { "unlock" });
    }

    TEST_F(MacCommands, GoingBackSucceedsAtTheNextModeAndFailsAtTheEmptyRefusal)
    {
        CMDITest::CScriptRun& first = run(element("CCmdMACChangeToPreviousSystemMode"));
        // A refusal that names an ordinary mode belongs to some other request and is ignored.
        refuse(1, 0);
        EXPECT_EQ(first.result(), "");
        // The command does not know which mode was the previous one, so whichever is announced
        // next ends it.
        announce(1, 0);
        EXPECT_EQ(first.result(), "successful");
        CMDITest::CScriptRun& second = run(element("CCmdMACUnlockAndChangeToPreviousSystemMode"));
        // The pair 10, 216 is the empty refusal, the one that fails a request to go back.
        refuse(10, 216);
        EXPECT_EQ(second.result(), "failed");
        EXPECT_EQ(mController->take(), (Strings { "back", "unlock back" }));
    }

    TEST_F(MacCommands, DelayingWithTimeoutZeroRefusesEveryPreparedChange)
    {
        CStep step;
        CMDITest::CScriptRun& r = run(element("CCmdMACDelayModeChange", value("TimeoutMs", "0") + waitMs(1000)));
        // Both preparations share one step, so two refusals count as failed 2. The command itself
        // is not touched and ends with its wait.
        prepare(step, 1, 0);
        prepare(step, 2, 0);
        EXPECT_EQ(step.failed, 2);
        advance(1000);
        EXPECT_EQ(r.result(), "successful");
    }

    TEST_F(MacCommands, DelayingHoldsTheChangeUntilTheCommandsEnd)
    {
        CStep step;
        // With -1 no timer is started, so the nested wait of 1000 ms alone decides when the change
        // goes on.
        CMDITest::CScriptRun& r = run(element("CCmdMACDelayModeChange", value("TimeoutMs", "-1") + waitMs(1000)));
        prepare(step, 1, 0);
        // One millisecond before the nested command ends the token must still be held.
        advance(999);
        EXPECT_EQ(step.done, 0);
        advance(1);
        EXPECT_EQ(r.result(), "successful");
        // The step is done because the command dropped the token on success; no refusal was sent.
        EXPECT_EQ(step.done, 1);
        EXPECT_EQ(step.failed, 0);
    }

    TEST_F(MacCommands, PreparingRunsItsCommandsForAMatchingChangeAndOutlivesItsTimeout)
    {
        CStep other;
        CStep step;
        CMDITest::CScriptRun& r = run(element("CCmdMACPrepareModeChange",
            value("TimeoutMs", "500") + text("RunMode", "Service") + text("SubMode", "") + value("NotSystemMode", "0")
                + waitMs(1000)));
        // Run mode 1 is not "Service", so the command keeps no token and the step is done at once.
        prepare(other, 1, 0);
        EXPECT_EQ(other.done, 1);
        // Fits the set: the nested wait starts now and would end at 1000 ms.
        prepare(step, 2, 95);
        // Passes the timeout of 500 ms, which counts no longer once the nested commands run.
        advance(600);
        EXPECT_EQ(r.result(), "");
        EXPECT_EQ(step.done, 0);
        advance(400);
        EXPECT_EQ(r.result(), "successful");
        EXPECT_EQ(step.done, 1);

        // The same command without any preparation, so this time the timeout fails it.
        CMDITest::CScriptRun& late = run(element("CCmdMACPrepareModeChange",
            value("TimeoutMs", "500") + text("RunMode", "Service") + text("SubMode", "") + value("NotSystemMode", "0")
                + waitMs(1000)));
        advance(500);
        EXPECT_EQ(late.result(), "failed");
    }

    TEST_F(MacCommands, ALaterMatchingPreparationIsHeldAndRunsTheCommandsAgain)
    {
        CStep first;
        CStep second;
        CMDITest::CScriptRun& r = run(element("CCmdMACPrepareModeChange",
            value("TimeoutMs", "-1") + text("RunMode", "Service") + text("SubMode", "") + value("NotSystemMode", "0")
                + waitMs(1000)));
        prepare(first, 2, 95);
        advance(500);
        // Arrives at 500 ms and replaces the first token, which lets the first change go. The
        // nested wait starts over and ends at 1500 ms.
        prepare(second, 2, 95);
        EXPECT_EQ(first.done, 1);
        EXPECT_EQ(second.done, 0);
        // At 1000 ms the first run would have ended; an open result shows that it was stopped.
        advance(500);
        EXPECT_EQ(r.result(), "");
        advance(500);
        EXPECT_EQ(r.result(), "successful");
        EXPECT_EQ(second.done, 1);
        EXPECT_EQ(first.failed + second.failed, 0);
    }

    TEST_F(MacCommands, TheCalibrateStepStaysOpenUntilTheScriptEndsAndFailsWithIt)
    {
        // Both rounds run the same steps; the second adds a failing command after the wait.
        for (bool fails : { false, true }) {
            CStep step;
            std::vector<std::string> commands { element("CCmdMACWaitSystemDoCalibrate", value("PostCalibrate", "1")),
                wait(100) };
            if (fails)
                commands.push_back(element("CCmdFail"));
            CMDITest::CScriptRun& r = start(script(commands));
            // The flag false does not fit PostCalibrate 1, so the token is dropped and the step is
            // done once already.
            onThread(
                [&] { mCalibrate->send(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&step)), false); });
            EXPECT_EQ(step.done, 1) << "the other step is not taken";
            // This token fits and is held, even after the command itself has succeeded.
            onThread([&] { mCalibrate->send(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&step)), true); });
            advance(100);
            EXPECT_EQ(r.result(), fails ? "failed" : "successful");
            EXPECT_EQ(step.failed, fails ? 1 : 0);
            stop(r);
            // The held token adds a second done when the script went well. After a failure it was
            // refused, so the count stays at 1.
            EXPECT_EQ(step.done, fails ? 1 : 2);
        }
    }

} // namespace
} // namespace MACI
