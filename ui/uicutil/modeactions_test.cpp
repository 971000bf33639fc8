/*
 * Checks the password action, the actions that post one system message each, the run mode model
 * and the key state models. A fake message box types a scripted entry and answers with a scripted
 * result, while recorders on the peer thread turn the posted messages into texts that a test takes
 * and compares. Actions and models are used on the worker thread through onUi. Static state, such
 * as the last system mode, the key states and the key code map, outlives a test and is therefore
 * reset around it.
 */
#include "ui/uicutil/cuiactioncheckpassword.h"
#include "ui/uicutil/cuimodelkeystate.h"
#include "ui/uicutil/cuisystemmodeactions.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutiltrace.h"
#include "trace/tcsi/ctracearea.h"

#include "machine/testing/mactestsupport.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/iaudiofeedback.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/testing/plaitestsupport.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/keycodemaptestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Texts = std::vector<std::string>;
    using UICI::test::CCountingListener;
    // A recorder is a receiver for one message type that stores a text per message; the function
    // given to its constructor makes that text.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    constexpr const char* kCode = "428613";

    // Types the entry it is given into the box and answers with the result.
    class CTypingBoxes : public IUIWinMsgBox::IFactory {
    public:
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            IUIWinMsgBox** slot, const std::string& allowed) override
        {
            // All arguments go into one text, so "6 PIN" also proves that no slot and no set of
            // allowed characters was passed.
            shown.push_back(std::to_string(type) + " " + text + (slot == nullptr ? "" : " slot") + allowed);
            // The entry is written whatever the result is. A cancelled box thus holds the right
            // code too, and an action that looked only at the entry would be caught.
            if (value)
                value->setTempValue(new PARI::CVariant(typed));
            return result;
        }
        Texts shown;
        std::string typed;
        std::int32_t result = IUIWinMsgBox::kResultConfirmed;
    };

    class CCountingAction : public UIF::IUIFActionCB {
    public:
        void execute(UIF::CUIFWidget* widget) override
        {
            ++runs;
            // Once set, this stays set, so one look at the end covers all the runs.
            withWidget = withWidget || widget != nullptr;
        }
        int runs = 0;
        bool withWidget = false;
    };

    class CClicks : public VFM::IAudioFeedback {
    public:
        void play(std::int32_t parameter) override { played.push_back(parameter); }
        std::vector<std::int32_t> played;
    };

    class UICUtilModeActions : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The last mode is kept statically; a mode left by an earlier test would give the run
            // mode model a different start.
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            auto* boxes = new CTypingBoxes();
            // The pointer is kept so that a test can script the entry and the result after the
            // factory has been installed.
            mBoxes = boxes;
            IUIWinMsgBox::installFactory(boxes);
            // The recorders are made on the peer thread and reset there as well by the work given
            // to atEnd; keep both on the same thread.
            runOn(peer, [this] {
                previous = std::make_unique<CRecorder<MACI::CMsgMACChangeToPreviousSystemMode>>(
                    [](const auto&) { return "previous"; });
                initial
                    = std::make_unique<CRecorder<MACI::CMsgMACEnterInitialMode>>([](const auto&) { return "initial"; });
                update = std::make_unique<CRecorder<ASLI::CMsgASLForceUpdate>>([](const auto&) { return "update"; });
            });
            atEnd([this] {
                runOn(peer, [this] {
                    previous.reset();
                    initial.reset();
                    update.reset();
                });
            });
        }
        void TearDown() override
        {
            IUIWinMsgBox::uninstallFactory();
            CParameterMessagesTest::TearDown();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            KICI::CMsgKICKeyStateChanged::resetKeyStates();
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Runs the check once with the typed entry; the runs of each action.
        std::pair<int, int> check(const std::string& typed, std::int32_t result = IUIWinMsgBox::kResultConfirmed)
        {
            mBoxes->typed = typed;
            mBoxes->result = result;
            auto* match = new CCountingAction();
            auto* mismatch = new CCountingAction();
            std::pair<int, int> runs;
            onUi([&] {
                // The action is new for each check but the tries are shared, so wrong codes add up
                // over the calls of one test as they would on a page. The reference taken here
                // keeps the action alive while it executes.
                auto* action = new CUIActionCheckPassword(kCode, match, mismatch, tries);
                action->addRef();
                action->execute(nullptr);
                // The counts are read before the release, since the two inner actions may go with
                // the outer one.
                runs = { match->runs, mismatch->runs };
                EXPECT_FALSE(match->withWidget || mismatch->withWidget);
                action->release();
            });
            return runs;
        }

        // Gone after the thread manager.
        PLAI::test::CFakePersistence persistence;
        CTypingBoxes* mBoxes = nullptr;
        // Shared by the checks of one test, as by the actions of one page.
        std::shared_ptr<CUIActionCheckPassword::STries> tries = std::make_shared<CUIActionCheckPassword::STries>();
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeToPreviousSystemMode>> previous;
        std::unique_ptr<CRecorder<MACI::CMsgMACEnterInitialMode>> initial;
        std::unique_ptr<CRecorder<ASLI::CMsgASLForceUpdate>> update;
    };

    TEST_F(UICUtilModeActions, OnlyTheExactCodeRunsTheMatchAction)
    {
        EXPECT_EQ(check(kCode), std::make_pair(1, 0));
        EXPECT_EQ(mBoxes->shown, (Texts { "6 PIN" }));
        struct Case {
            const char* name;
            std::string typed;
            std::int32_t result;
        };
        // The first two type the right code and are refused for the box's answer alone; the other
        // four answer 0 and are refused for the entry, which must match in full, without trimming
        // or prefix matching.
        for (const Case& c :
            { Case { "cancelled", kCode, IUIWinMsgBox::kResultCancelled }, Case { "answer 2", kCode, 2 },
                Case { "empty", "", 0 }, Case { "trailing blank", std::string(kCode) + " ", 0 },
                Case { "prefix", "4286", 0 }, Case { "longer", std::string(kCode) + "1", 0 } }) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(check(c.typed, c.result), std::make_pair(0, 1));
        }
        // Without a mismatch action nothing runs.
        mBoxes->typed = "1";
        // No expectation follows: the step passes if a refused entry copes with having no action
        // to run.
        onUi([] {
            auto* action = new CUIActionCheckPassword(kCode, nullptr, nullptr);
            action->addRef();
            action->execute(nullptr);
            action->release();
        });
    }

    TEST_F(UICUtilModeActions, WrongCodesInARowHoldOffTheNextEntryLongerEachTime)
    {
        using std::chrono::milliseconds;
        const std::pair<int, int> refused { 0, 1 };
        const std::pair<int, int> taken { 1, 0 };
        // The refusal is written to the trace at this level only, so it is raised for the test and
        // reset at its end.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        // These wrong codes are free: they count, but only after the last of them does the waiting
        // begin.
        for (std::uint32_t i = 0; i < CUIActionCheckPassword::kFreeWrongCodes; ++i)
            EXPECT_EQ(check("000000"), refused);
        // Cancelled boxes are no tries and hold nothing off.
        EXPECT_EQ(check(kCode, IUIWinMsgBox::kResultCancelled), refused);
        // Up to here nothing was refused for being early, so the record has to be empty; this also
        // makes the match below belong to the next check.
        EXPECT_EQ(recordWith("CUIActionCheckPassword"), "");
        // The right code too soon is not compared, and said so.
        EXPECT_EQ(check(kCode), refused);
        EXPECT_NE(recordWith("CUIActionCheckPassword: entry refused after "
                      + std::to_string(CUIActionCheckPassword::kFreeWrongCodes) + " wrong codes, next try in 1 s"), "");
        // The refusal may name the count and the wait but never the entry.
        EXPECT_EQ(recordWith(kCode), "");
        // Each further wrong code doubles the wait, up to the longest.
        std::int64_t wait = CUIActionCheckPassword::kFirstDelayMs;
        for (std::uint32_t wrong = CUIActionCheckPassword::kFreeWrongCodes; wrong < 11; ++wrong) {
            SCOPED_TRACE(std::to_string(wrong) + " wrong codes");
            // Taking a wait of 1000 ms: at 990 even the right code is refused, and at 1000 a wrong
            // one is compared, counted and doubles the wait to 2000. The early try must neither
            // count nor move the deadline. Were the wrong code not counted, the right one in the
            // next round would be taken and the check there would fail.
            oxf::test::advance(milliseconds(wait - 10));
            EXPECT_EQ(check(kCode), refused);
            oxf::test::advance(milliseconds(10));
            EXPECT_EQ(check("000000"), refused);
            wait = std::min(wait * 2, CUIActionCheckPassword::kLongestDelayMs);
        }
        // Guards the loop itself: it has to run long enough to reach the cap, or the longest wait
        // would go untested.
        EXPECT_EQ(wait, CUIActionCheckPassword::kLongestDelayMs);
        oxf::test::advance(milliseconds(wait));
        EXPECT_EQ(check(kCode), taken);
        // The right code starts the count again.
        for (std::uint32_t i = 0; i < CUIActionCheckPassword::kFreeWrongCodes - 1; ++i)
            EXPECT_EQ(check("000000"), refused);
        // One wrong code fewer than the free number leaves no wait, so the right code is taken at
        // once. Had the earlier count been kept, it would be refused here.
        EXPECT_EQ(check(kCode), taken);
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UICUtilModeActions, TheCodeAndTheEntryLeaveNoTrace)
    {
        // With both parameter channels at info level, a message that carried the entry would show
        // up in the record; at a lower level the test could pass without proving anything.
        for (TCSI::CTraceArea* area : { &PARI::CMsgPARChangeParameter::channel().getTraceArea(),
                 &PARI::CMsgPARParameterChanged::channel().getTraceArea() })
            area->setLevel(TCSI::eTraceInfo);
        check(kCode);
        check("999999");
        // Lets messages still under way arrive first, since the checks below are for something
        // being absent.
        oxf::test::settle();
        EXPECT_EQ(recordWith(kCode), "");
        EXPECT_EQ(recordWith("999999"), "");
        EXPECT_TRUE(PARI::getParameter(PARI::ZEL_FEATURE_STRING_VALUE).isNull()) << "nothing published";
    }

    TEST_F(UICUtilModeActions, AMissingCodeIsAFaultOfTheMaker)
    {
        onUi([] { delete new CUIActionCheckPassword(nullptr, nullptr, nullptr); });
        // The source name and the number are compared exactly, so a change to either in the action
        // needs the same change here.
        EXPECT_EQ(takeAssertions(), (Texts { "cuiactioncheckpassword:14" }));
    }

    TEST_F(UICUtilModeActions, TheModeActionsPostTheirOneMessage)
    {
        onUi([] {
            auto* back = new CUIActionChangeToPreviousSystemMode();
            auto* start = new CUIActionEnterInitialMode();
            auto* foot = new CUIActionVSRForceUpdate();
            // None of the three needs a widget. Each is held by a single reference while it
            // executes, and the recorders then have to contain one message each, not more.
            for (UIF::IUIFActionCB* action : std::vector<UIF::IUIFActionCB*> { back, start, foot }) {
                action->addRef();
                action->execute(nullptr);
                action->release();
            }
        });
        EXPECT_EQ(previous->take(), (Texts { "previous" }));
        EXPECT_EQ(initial->take(), (Texts { "initial" }));
        EXPECT_EQ(update->take(), (Texts { "update" }));
    }

    TEST_F(UICUtilModeActions, TheCurrentRunModeIsACardOfTheRegulatorEmbroideryOrSewing)
    {
        CUIModelCurrentRunMode* model = nullptr;
        CCountingListener listener;
        onUi([&] {
            model = new CUIModelCurrentRunMode();
            EXPECT_TRUE(model->create());
            model->addListener(&listener);
        });
        // Sends a run mode with sub-mode 1 from the peer thread and returns the value the model
        // has afterwards on the UI thread.
        const auto mode = [&](std::int32_t runMode) {
            runOn(peer, [runMode] {
                MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
                sender.send(runMode, std::int32_t { 1 });
            });
            float value = 0;
            onUi([&] { value = model->getValue(); });
            return value;
        };
        EXPECT_EQ(mode(6), 2.0F);
        EXPECT_EQ(mode(1), 1.0F);
        // The order of these calls matters: mode 2 has no card of its own and shows the one before
        // it, here the 1 left by mode 1.
        EXPECT_EQ(mode(2), 1.0F) << "service keeps the card";
        EXPECT_EQ(mode(0), 0.0F);
        // The value changed several times without a notification, so whoever shows it has to read
        // it anew.
        EXPECT_EQ(listener.take(), 0);
        onUi([&] {
            model->removeListener(&listener);
            model->terminate();
        });
    }

    TEST_F(UICUtilModeActions, KeyStateModelsFollowTheFirstKeyOfTheirFunction)
    {
        // Function 20 has the keys 77 and 78, function 21 has an entry without keys, and 22 has no
        // entry. The map is stored before the release below, so that the next use of the map reads
        // this one.
        persistence.stored[VFM::CKeyCodeMap::kClassName]
            = UICI::test::keyCodeMapXml({ { 20, { 77, 78 } }, { 21, {} } });
        VFM::CKeyCodeMap::release();
        CClicks clicks;
        std::unique_ptr<VFM::CKeyCodeHandler> handler;
        // The handler is made, started and later destroyed on the peer thread.
        runOn(peer, [&] {
            handler = std::make_unique<VFM::CKeyCodeHandler>();
            handler->startBehavior();
            handler->setAudioFeedback(&clicks);
        });
        CUIModelKeyState::CUIModelKeyStateFactory factory;
        EXPECT_FALSE(factory.set(0));
        EXPECT_TRUE(factory.set(3));
        std::vector<CUIModelKeyState*> models;
        CCountingListener listener;
        onUi([&] {
            // Two models share function 20 to show that one key message reaches both.
            for (std::uint16_t function : { 20, 20, 21, 22 }) {
                models.push_back(factory.createKeyStateModel(function));
                models.back()->addRef();
                models.back()->addListener(&listener);
            }
            EXPECT_EQ(models[0]->getKeyCode(), 77);
            for (CUIModelKeyState* model : models)
                EXPECT_FALSE(model->isSelected());
        });
        KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender keys;
        keys.send(77, true);
        oxf::test::settle();
        onUi([&] {
            EXPECT_TRUE(models[0]->isSelected() && models[1]->isSelected());
            EXPECT_TRUE(models[0]->isEnabled() && models[1]->isEnabled());
            EXPECT_FALSE(models[2]->isEnabled() || models[3]->isEnabled()) << "no key, no entry";
            EXPECT_FALSE(models[2]->isSelected() || models[3]->isSelected());
        });
        // One notification from each of the two models on key 77; the models without a key stay
        // silent.
        EXPECT_EQ(listener.take(), 2);
        EXPECT_EQ(clicks.played, (std::vector<std::int32_t> { 1 })) << "one click at a time";
        // 78 belongs to the same function but comes second in its list, and a model follows only
        // the first key.
        keys.send(78, false);
        oxf::test::settle();
        EXPECT_EQ(listener.take(), 0) << "the second key is not followed";
        oxf::test::advance(std::chrono::milliseconds(100));
        keys.send(77, false);
        oxf::test::settle();
        onUi([&] {
            EXPECT_FALSE(models[0]->isSelected());
            for (CUIModelKeyState* model : models) {
                model->removeListener(&listener);
                model->release();
            }
        });
        // The models have just been released, and their subscriptions to the key must have ended
        // with them.
        EXPECT_FALSE(KICI::CMsgKICKeyStateChanged::hasSubscribers(77));
        runOn(peer, [&] {
            // The handler holds the address of a local object, so the feedback is taken away
            // before the handler goes.
            handler->clearAudioFeedback();
            handler.reset();
        });
        // Drops the test's map, so that it does not stay for whichever test comes next.
        VFM::CKeyCodeMap::release();
    }

} // namespace
} // namespace UICUtil
