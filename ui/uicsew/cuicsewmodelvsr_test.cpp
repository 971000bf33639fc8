/*
 * Runs the back-kick toggle and the mode model on the machine fixture's thread and compares what
 * they send with expected logs. The fixture first sends a known system mode, shaft security and
 * drive state, because the toggle reads the last such values when a kick starts. A test then sends
 * messages through the fixture's senders, moves time on with advance() and takes the log, which
 * empties it, so an expectation covers what came since the previous take. Recorder and test
 * control share that log, so the order between functions, parameter requests and category choices
 * is checked too.
 */
#include "ui/uicsew/cuicsewmodelvsrbackkicktogglestart.h"
#include "ui/uicsew/cuicsewmodelvsrmode.h"

#include "drive/ussi/cmsgussstate.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/testing/cmachinefixture.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "ui/testing/catalogtesttree.h"
#include "ui/testing/keycodemaptestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    using TLog = std::vector<std::string>;
    using TToggle = CUICSewModelVSRBackKickToggleStart;

    // The variant is built from an int here and from a bool in boolParam. The toggle treats the
    // two differently when it reads the foot control's state, so the helper chosen decides which
    // branch a case goes through.
    PARI::CParameterPtr intParam(std::int32_t id, std::int32_t value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    PARI::CParameterPtr boolParam(std::int32_t id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    // A null parameter and a missing or empty value give "-", which keeps "no value" apart from
    // the number 0 in the log. The value comes from the temporary layer, the one the toggle reads
    // as well.
    std::string valueOf(const PARI::CParameterPtr& p)
    {
        PARI::CVariant* v = p ? p->getValue(PARI::LAYER_TEMP) : nullptr;
        return v == nullptr || v->isEmpty() ? "-" : std::to_string(v->getInt());
    }

    // What the models send, as the drive, the parameter owners and the
    // listeners of 827 see it; the back kick itself is not logged.
    class CRecorder : public VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionReceiver,
                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CRecorder(MachineTest::CLog& log)
            : mLog(log)
        {
            // Both parameter receivers have a listenToParameter(), so the base class must be
            // named; an unqualified call would be ambiguous.
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(
                PARI::SEW_SPEED_LIMIT, true);
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(PARI::VSR_MODE, true);
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(
                PARI::MSS_START_STOP_WITH_FC, true);
        }
        void onMessage(const VFMI::CMsgVFMVirtualFunction& m) override
        {
            // The back kick is the tests' own input. Logged, it would put an extra entry in front
            // of what the model sends in answer.
            if (m.mFunctionId != TToggle::kBackKickFunction)
                mLog.add("vf " + std::to_string(m.mFunctionId));
        }
        void onMessage(const PARI::CMsgPARChangeParameter& m) override
        {
            // In the expected logs 307 is the speed limit and 938 the stitch-regulator mode, so a
            // request for a limit of 300 reads "change 307=300".
            mLog.add("change " + std::to_string(m.getParameter()->getId()) + "=" + valueOf(m.getParameter()));
        }
        void onMessage(const PARI::CMsgPARParameterChanged& m) override
        {
            // No id is needed, since 827 is the one parameter this receiver listens to. A speed
            // limit or mode sent with publish() therefore leaves no entry of its own.
            mLog.add("827=" + valueOf(m.getParameter()));
        }

    private:
        MachineTest::CLog& mLog;
    };

    // The control's category choice and listeners, recorded.
    class CTestControl : public CUICSewControl {
    public:
        CTestControl(OMThread* thread, MachineTest::CLog& log)
            : CUICSewControl(thread)
            , mLog(log)
        {
        }
        std::int32_t selectStitchCategory(
            std::int32_t category, const PARI::CParameterPtr& selection, bool report) override
        {
            // The suffix appears when report is false, so an expectation such as "category 9 77"
            // also checks that the choice was made with report set.
            mLog.add("category " + std::to_string(category) + " " + valueOf(selection) + (report ? "" : " quiet"));
            return 0;
        }
        void registerListener(ISewControlCB* listener, bool add) override
        {
            // Removing before adding keeps a listener in the list once, however often it
            // registers. The size checks below therefore count different listeners, not calls.
            listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
            if (add)
                listeners.push_back(listener);
        }
        std::vector<ISewControlCB*> listeners;

    private:
        MachineTest::CLog& mLog;
    };

    // Fixture for both models. The toggle is created on first use through toggle(), so that a test
    // can see what its creation publishes; the mode model comes into being where a test asks for
    // it.
    class StitchRegulator : public MachineTest::CMachineFixture {
    protected:
        void SetUp() override
        {
            CMachineFixture::SetUp();
            PARI::resetLatestValues();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            mPersistence->stored[VFM::CKeyCodeMap::kClassName]
                = UICI::test::keyCodeMapXml({ { TToggle::kBackKickFunction, { 7 } } });
            VFM::CKeyCodeMap::release();
            onThread([this] {
                recorder = std::make_unique<CRecorder>(mLog);
                // The start logic polls the last security and drive state through static getters,
                // so a value from the test before could otherwise decide how a kick runs. Inactive
                // security means that kicks wait until a test sends true.
                security.send(false);
                drive.send(false);
            });
            // Run mode 6 is the one in which the toggle may stay on. Sub mode 6 is not the
            // free-hand one, so kicks ramp no speed limit until a test changes to mode(6, 5).
            mode(6, 6);
            // Drops what the preparation logged, so that the first take in a test starts from
            // nothing.
            mLog.take();
        }
        void TearDown() override
        {
            onThread([this] {
                // The models go first, while the control and the recorder still exist: the mode
                // model may still hold the control it was given. In tests without a control the
                // delete gets a null pointer and does nothing.
                TToggle::destroyInstance();
                CUICSewModelVSRMode::destroyInstance();
                delete control;
                recorder.reset();
            });
            VFM::CKeyCodeMap::release();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            PARI::resetLatestValues();
            CMachineFixture::TearDown();
        }
        TToggle& toggle()
        {
            // Creation runs on the machine thread, like the calls that follow. Helpers such as
            // state() call toggle() from inside onThread(), so tests call it once outside before
            // they use them.
            if (TToggle::getInstance() == nullptr)
                onThread([this] { TToggle::createInstance(thread()); });
            return *TToggle::getInstance();
        }
        TToggle& toggleOn()
        {
            // Creates the model before the onThread() below, so that the creation is not nested in
            // that call. The take afterwards drops 827=0 and 827=1, and a test sees just what
            // follows the switching on.
            toggle();
            onThread([this] { toggle().setActive(true); });
            mLog.take();
            return toggle();
        }
        void mode(std::int32_t run, std::int32_t sub)
        {
            onThread([&] { modes.send(run, sub); });
        }
        void kick()
        {
            // Sends the function as a virtual function message, so the kick takes the way through
            // the key code handler and its registered callback instead of calling the model
            // directly.
            onThread([this] { functions.send(static_cast<std::int32_t>(TToggle::kBackKickFunction)); });
        }
        void publish(const PARI::CParameterPtr& p)
        {
            onThread([&] { changed.send(p); });
        }
        void request(const PARI::CParameterPtr& p)
        {
            onThread([&] { requests.send(p); });
        }
        std::string state()
        {
            std::string name;
            onThread([&] { name = toggle().getStateName(); });
            return name;
        }
        bool on()
        {
            bool value = false;
            onThread([&] { value = toggle().isToggledOn(); });
            return value;
        }
        // What came at each of n steps of ms.
        std::vector<TLog> steps(int n, unsigned ms)
        {
            std::vector<TLog> out;
            for (int i = 0; i < n; ++i) {
                advance(ms);
                // A step in which nothing came gives an empty entry, so the index tells the time:
                // with 100 ms steps, entry 1 holds what came after 100 ms and up to 200 ms.
                out.push_back(mLog.take());
            }
            return out;
        }

        std::unique_ptr<CRecorder> recorder;
        // Made with new by the tests of the mode model and deleted in TearDown; it stays null in
        // the others.
        CTestControl* control = nullptr;
        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
        VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender functions;
        USSI::CMsgUSSState::CMsgUSSStateSender security;
        USSI::CMsgUSSSet::CMsgUSSSetSender drive;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    };

    TEST_F(StitchRegulator, TheToggleOwns827AndPublishesOnlyItsChanges)
    {
        toggle();
        // The constructor publishes the off state itself, before anyone has switched anything.
        EXPECT_EQ(mLog.take(), (TLog { "827=0" }));
        EXPECT_EQ(state(), "idle");
        onThread([this] {
            toggle().setValue(1);
            // The toggle is on already, so this second request returns early and 827=1 appears
            // once.
            toggle().setActive(true);
        });
        EXPECT_EQ(mLog.take(), (TLog { "827=1" }));
        EXPECT_EQ(state(), "stopped");
        onThread([this] {
            EXPECT_EQ(toggle().getValue(), 1.0F);
            EXPECT_TRUE(toggle().getKeyCodeHandler()->isRegistered(TToggle::kBackKickFunction));
            toggle().setActive(false);
            toggle().setValue(0);
        });
        EXPECT_EQ(mLog.take(), (TLog { "827=0" })) << "at standstill no stop function";
        EXPECT_EQ(state(), "idle");

        toggleOn();
        // With the drive active, switching off must also stop the machine. That is function 34 in
        // the log below, and it goes out before 827=0.
        onThread([this] { drive.send(true); });
        EXPECT_EQ(state(), "running");
        onThread([this] {
            toggle().setActive(false);
            EXPECT_FALSE(toggle().getKeyCodeHandler()->isRegistered(TToggle::kBackKickFunction));
        });
        EXPECT_EQ(mLog.take(), (TLog { "vf 34", "827=0" }));
    }

    TEST_F(StitchRegulator, ABackKickStartsAndReleasesOnlyWhileOn)
    {
        toggle();
        mLog.take();
        // With the security active a kick would start at once, so the 500 ms of silence can only
        // come from the toggle being off.
        onThread([this] { security.send(true); });
        kick();
        advance(500);
        EXPECT_TRUE(mLog.take().empty());

        toggleOn();
        kick();
        EXPECT_EQ(mLog.take(), (TLog { "vf 103" }));
        // The pause between start and release is 100 ms: nothing after 99, function 33 with the
        // last one.
        advance(99);
        EXPECT_TRUE(mLog.take().empty());
        advance(1);
        EXPECT_EQ(mLog.take(), (TLog { "vf 33" }));

        // Switched off in between: the kick still ends with its release.
        kick();
        // setActive() acts at once even during a kick, unlike setValue(), which waits. So 827=0
        // comes before the release, and the release timer runs on regardless.
        onThread([this] { toggle().setActive(false); });
        EXPECT_EQ(mLog.take(), (TLog { "vf 103", "827=0" }));
        advance(100);
        EXPECT_EQ(mLog.take(), (TLog { "vf 33" }));
    }

    TEST_F(StitchRegulator, TheKickWaitsForTheUpperShaftSecurityAtMost200Milliseconds)
    {
        toggleOn();
        kick();
        // The security stays inactive here. Twenty reads, 10 ms apart from 0 to 190 ms, each wait
        // another 10 ms, so the start comes at 200 ms although the security never came.
        advance(199);
        EXPECT_TRUE(mLog.take().empty());
        advance(1);
        EXPECT_EQ(mLog.take(), (TLog { "vf 103" }));
        advance(100);
        EXPECT_EQ(mLog.take(), (TLog { "vf 33" }));

        kick();
        advance(25);
        // Sent 25 ms after the kick, between the polls at 20 and 30 ms. At 29 ms nothing has
        // happened yet; the poll at 30 ms finds the security active and starts.
        onThread([this] { security.send(true); });
        advance(4);
        EXPECT_TRUE(mLog.take().empty());
        advance(1);
        EXPECT_EQ(mLog.take(), (TLog { "vf 103" })) << "at the next 10 ms poll";
        advance(100);
        EXPECT_EQ(mLog.take(), (TLog { "vf 33" }));
    }

    TEST_F(StitchRegulator, FreeHandSewingAtStandstillRampsTheSpeedLimit)
    {
        struct Case {
            std::int32_t limit;
            std::vector<std::string> ramp;
        };
        // The steps are 20 to 80 percent of the limit and then the limit itself, with a floor of
        // 100. For 300 the first two would be 60 and 90, so both are sent as 100; 40 percent gives
        // 120 and needs no floor.
        const Case cases[] = {
            { 1000, { "200", "300", "400", "500", "600", "700", "800", "1000" } },
            { 300, { "100", "100", "120", "150", "180", "210", "240", "300" } },
        };
        toggleOn();
        // Sub mode 5 is free-hand sewing, a condition of the ramp. The security is made active so
        // that time 0 of the ramp is the kick itself.
        mode(6, 5);
        onThread([this] { security.send(true); });
        for (const Case& c : cases) {
            // The ramp takes its limit from the latest published value of this parameter, so it
            // must be published before the kick.
            publish(intParam(PARI::SEW_SPEED_LIMIT, c.limit));
            mLog.take();
            kick();
            // What comes at the kick itself, before time moves. With the eight steps after it that
            // makes nine entries.
            std::vector<TLog> seen { mLog.take() };
            for (const TLog& step : steps(8, 100))
                seen.push_back(step);
            // The first step goes out just before the start function and the second just after the
            // release, 100 ms later. The other six follow at 100 ms intervals, and the last entry
            // is empty because the ramp has ended.
            std::vector<TLog> expected { { "change 307=" + c.ramp[0], "vf 103" },
                { "vf 33", "change 307=" + c.ramp[1] } };
            for (std::size_t i = 2; i < c.ramp.size(); ++i)
                expected.push_back({ "change 307=" + c.ramp[i] });
            expected.push_back({});
            EXPECT_EQ(seen, expected) << c.limit;
        }

        // A second kick during a ramp first asks for the full limit; the
        // machine runs now, so no new ramp.
        kick();
        // By now 100, 100 and 120 have been sent, at 0, 100 and 200 ms, and five steps are still
        // pending. The first kick has been released at 100 ms, so the next one does not have to
        // wait.
        advance(250);
        onThread([this] { drive.send(true); });
        mLog.take();
        kick();
        EXPECT_EQ(mLog.take(), (TLog { "change 307=300", "vf 103" }));
        EXPECT_EQ(steps(3, 100), (std::vector<TLog> { { "vf 33" }, {}, {} }));

        // Without a limit no ramp, but the start.
        PARI::resetLatestValues();
        onThread([this] { drive.send(false); });
        mLog.take();
        kick();
        EXPECT_EQ(mLog.take(), (TLog { "vf 103" }));
        advance(100);
        EXPECT_EQ(mLog.take(), (TLog { "vf 33" }));
    }

    TEST_F(StitchRegulator, SixtySecondsAtStandstillSwitchTheToggleOff)
    {
        toggleOn();
        // One millisecond short of the 60 s. The expiry then publishes 827=0 without function 34,
        // because the drive stands still.
        advance(59999);
        EXPECT_TRUE(on());
        advance(1);
        EXPECT_FALSE(on());
        EXPECT_EQ(mLog.take(), (TLog { "827=0" }));
        EXPECT_EQ(state(), "idle");

        toggleOn();
        onThread([this] { drive.send(true); });
        // Longer than the timeout, which belongs to the stopped state alone. After the stop the 60
        // s start afresh, and the time spent running does not count.
        advance(70000);
        EXPECT_TRUE(on()) << "not while the machine runs";
        onThread([this] { drive.send(false); });
        advance(60000);
        EXPECT_FALSE(on());
    }

    TEST_F(StitchRegulator, WhatSwitchesTheToggleOff)
    {
        static constexpr std::int32_t kItem = 12;
        struct Case {
            const char* what;
            std::function<void()> send;
            bool staysOn;
        };
        const Case cases[] = {
            { "827 = 3", [&] { request(intParam(PARI::MSS_START_STOP_WITH_FC, 3)); }, false },
            { "827 = 1", [&] { request(intParam(PARI::MSS_START_STOP_WITH_FC, 1)); }, true },
            { "foot control unplugged", [&] { publish(boolParam(PARI::MSS_FC_CONNECTED, false)); }, false },
            { "foot control plugged", [&] { publish(boolParam(PARI::MSS_FC_CONNECTED, true)); }, true },
            { "violated, not fulfilled",
                [&] {
                    onThread([] {
                        // The state goes out before the violation, because the model looks up the
                        // item's state when it handles the violation and does not take it from
                        // that message.
                        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender states;
                        states.send(kItem, false, false);
                        CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender violated;
                        violated.send(kItem);
                    });
                },
                false },
            { "violated, fulfilled",
                [&] {
                    onThread([] {
                        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender states;
                        // Another item than in the case before, so the unfulfilled state stored
                        // for 12 plays no part.
                        states.send(kItem + 1, true, false);
                        CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender violated;
                        violated.send(kItem + 1);
                    });
                },
                true },
            { "run mode 6", [&] { mode(6, 5); }, true },
            { "another run mode", [&] { mode(3, 0); }, false },
        };
        for (const Case& c : cases) {
            // Brings back run mode 6 and an on toggle, so a case does not depend on how the
            // previous one ended.
            mode(6, 6);
            toggleOn();
            c.send();
            EXPECT_EQ(on(), c.staysOn) << c.what;
        }
        onThread([this] { toggle().setActive(false); });
        // Starting from off shows that a request for 1 is ignored, not merely harmless while the
        // toggle is on.
        request(intParam(PARI::MSS_START_STOP_WITH_FC, 1));
        EXPECT_FALSE(on()) << "827 = 1 does not switch it on";
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(StitchRegulator, DuringAKickTheReceiversAndAFurtherKickWaitForTheRelease)
    {
        toggleOn();
        onThread([this] { security.send(true); });
        kick();
        // The kick is not released yet, so the mode change and the second kick are queued in this
        // order. Run in the other order, the second kick would still find the toggle on and start
        // the drive again.
        mode(3, 0);
        kick();
        EXPECT_EQ(mLog.take(), (TLog { "vf 103" }));
        EXPECT_TRUE(on()) << "the mode change waits";
        advance(100);
        // The release, then the mode change; the waiting kick finds the
        // toggle off.
        EXPECT_EQ(mLog.take(), (TLog { "vf 33", "827=0" }));
        EXPECT_FALSE(on());
        // Long enough for a late start, which could take 200 ms, and its release 100 ms later.
        advance(500);
        EXPECT_TRUE(mLog.take().empty());

        // The screen's toggle touched during a kick while the machine runs:
        // the release goes before the stop.
        toggleOn();
        onThread([this] { drive.send(true); });
        kick();
        // setValue() is queued during the kick, so just the start shows in the log and the toggle
        // still reads on. Stopping at once would put function 34 in front of the release.
        onThread([this] { toggle().setValue(0); });
        EXPECT_EQ(mLog.take(), (TLog { "vf 103" }));
        EXPECT_TRUE(on());
        advance(100);
        EXPECT_EQ(mLog.take(), (TLog { "vf 33", "vf 34", "827=0" }));
        EXPECT_FALSE(on());
    }

    TEST_F(StitchRegulator, TheModeModelFollowsTheParameterAndTheSubModes)
    {
        onThread([this] {
            control = new CTestControl(thread(), mLog);
            // The model gets the control that its category choices and listener registrations
            // should reach. The fixture still owns the control and deletes it after the model.
            CUICSewModelVSRMode::getInstance()->setSewControl(control);
        });
        CUICSewModelVSRMode& model = *CUICSewModelVSRMode::getInstance();
        struct Case {
            std::int32_t mode;
            const char* category;
        };
        for (const Case c : { Case { 1, "category 9 1" }, Case { 2, "category 9 1" }, Case { 3, "category 10 1" },
                 Case { 4, "category 9 1" } }) {
            // Two halves are checked: setValue() requests parameter 938, and the published change
            // then makes the model choose a category. Mode 3 leads to category 10, the other three
            // to 9.
            onThread([&] { model.setValue(static_cast<float>(c.mode)); });
            publish(intParam(PARI::VSR_MODE, c.mode));
            EXPECT_EQ(mLog.take(), (TLog { "change 938=" + std::to_string(c.mode), c.category })) << c.mode;
        }
        // A pattern chosen in mode 2 is chosen again there.
        onThread([&] {
            model.setValue(2);
            PCC::CCatalogNodePtr root = UICI::test::makeRoot("VSR");
            PCC::CCatalogNodePtr entry = UICI::test::storeOf(root).createEntry("p");
            entry->setProperty(intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 77).get());
            model.onPatternSelected(entry);
            // An empty selection must not replace pattern 77. The store is then emptied as well,
            // and 77 is still expected when mode 2 is published below.
            model.onPatternSelected(PCC::CCatalogNodePtr());
            UICI::test::storeOf(root).dropAll();
        });
        publish(intParam(PARI::VSR_MODE, 2));
        EXPECT_EQ(mLog.take(), (TLog { "change 938=2", "category 9 77" }));

        // Free hand forces mode 4 and hides the selector; VSR sewing brings
        // the mode before back; leaving sets mode 1 and stops listening.
        mode(6, 5);
        onThread([&] {
            EXPECT_EQ(model.getMode(), 4);
            EXPECT_FALSE(model.isVisible());
            EXPECT_EQ(control->listeners.size(), 1U);
        });
        mode(6, 6);
        onThread([&] {
            EXPECT_EQ(model.getMode(), 2);
            EXPECT_TRUE(model.isVisible());
        });
        mode(1, 0);
        onThread([&] {
            EXPECT_EQ(model.getMode(), 1);
            EXPECT_TRUE(control->listeners.empty());
        });
        // Just the three requests and no category, because nobody published the new mode: the
        // choice follows the changed parameter, not the request.
        EXPECT_EQ(mLog.take(), (TLog { "change 938=4", "change 938=2", "change 938=1" }));
        // Outside the stitch-regulator modes the parameter selects nothing.
        publish(intParam(PARI::VSR_MODE, 1));
        EXPECT_TRUE(mLog.take().empty());
    }

    TEST_F(StitchRegulator, TheModeModelLeavesAControlThatIsTakenAway)
    {
        onThread([this] {
            control = new CTestControl(thread(), mLog);
            CUICSewModelVSRMode::getInstance()->setSewControl(control);
        });
        mode(6, 6);
        onThread([&] {
            // Makes sure that the model is registered first; otherwise the empty list after taking
            // the control away would prove nothing.
            EXPECT_EQ(control->listeners.size(), 1U);
            CUICSewModelVSRMode::getInstance()->setSewControl(nullptr);
            EXPECT_TRUE(control->listeners.empty());
        });
        mLog.take();
        // A mode change during the stop reaches no control.
        mode(1, 0);
        EXPECT_TRUE(mLog.take().empty());
    }

} // namespace
} // namespace UICSew
