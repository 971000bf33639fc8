/*
 * Tests the sewing actions by watching what reaches their far end. Control actions post into
 * CPostLog, which keeps the event ids; message actions are heard by CSewingController on the peer
 * thread; the advice action opens windows through a factory that only collects pointers. Actions
 * are reference counted, so a reference is taken before execute and its release ends the action's
 * use. Reported assertions are taken from the trace, which empties the list, so each check sees
 * just those since the previous one.
 */
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewshowsolvaro.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/iuicsewwinsolvaro.h"
#include "ui/uicsew/uicsewevents.h"

#include "drive/ussi/cmsgussset.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    // A control that keeps the ids of the events it is asked to post.
    class CPostLog : public CUICSewControl {
    public:
        std::vector<OMEventId> ids;

    protected:
        // The override takes over the event, so it must delete it, and only after the id has been
        // read.
        void post(OMEvent* event) override
        {
            ids.push_back(event->getId());
            delete event;
        }
    };

    // What the sewing controller was sent, as "class layer argument".
    class CSewingController : public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsReceiver,
                              public SWCI::CMsgSWCRewindToStart::CMsgSWCRewindToStartReceiver,
                              public SWCI::CMsgSWCSaveStitchSettings::CMsgSWCSaveStitchSettingsReceiver {
    public:
        void onMessage(const SWCI::CMsgSWCResetStitchSettings& m) override
        {
            // Layer 2 with argument 0 is kept as "reset 2 0", so one string comparison covers
            // class, layer and argument.
            seen.push_back("reset " + std::to_string(m.getLayer()) + " " + std::to_string(m.getArgument()));
        }
        void onMessage(const SWCI::CMsgSWCRewindToStart&) override { seen.emplace_back("rewind"); }
        void onMessage(const SWCI::CMsgSWCSaveStitchSettings&) override { seen.emplace_back("save"); }
        // Hands the list out and leaves it empty, so the next check starts afresh.
        std::vector<std::string> take() { return std::exchange(seen, {}); }
        std::vector<std::string> seen;
    };

    // Gives fixed answers, except for the selection: a test switches all to change what the clear
    // action sends.
    class CPreview : public IUICSewStitchSnapshotCombination {
    public:
        std::int32_t getHighestPatternIndex() override { return 1; }
        std::int32_t getSelectedPatternIndex() override { return 0; }
        bool isInsertBefore() override { return false; }
        void removePattern(std::int32_t) override {}
        void onDriveStopped() override {}
        PARI::CParameterPtr renderThumbnail(std::int32_t, std::int32_t, bool, bool, bool) override { return {}; }
        PARI::CParameterPtr renderHistoryThumbnail(std::int32_t, std::int32_t) override { return {}; }
        IUICSewStitchSnapshot* getPatternSnapshot(std::int32_t) override { return nullptr; }
        bool allPatternsSelected() const override { return all; }
        bool all = false;
    };

    class CParts : public CUICSewControl::IPartsFactory {
    public:
        IUICSewStitchSnapshotCombination* createCombinationSnapshot(CUICSewControl&) override
        {
            // The caller gets the preview, and the factory remembers the pointer so that a test
            // can still reach it inside the control.
            return preview = new CPreview();
        }
        // The control gets no history, and its creation is expected to succeed all the same.
        IUICSewModelHistory* createHistory(CUICSewControl&) override { return nullptr; }
        CPreview* preview = nullptr;
    };

    class CAdviceWindows : public IUICSewWinSolvaro::IFactory {
    public:
        explicit CAdviceWindows(std::vector<CUICSewSolvaro*>& opened)
            : mOpened(opened)
        {
        }
        void create(CUICSewSolvaro* advice) override { mOpened.push_back(advice); }

    private:
        // A reference to the test's list, which must outlive the factory.
        std::vector<CUICSewSolvaro*>& mOpened;
    };

    class SewActions : public MSBITest::WorkerFixture {
    protected:
        // Runs the action once as a button does, holding a reference meanwhile.
        static void fire(UICI::IUIAction* action)
        {
            // The action may be gone after release, so a caller of fire must not use the pointer
            // again.
            action->addRef();
            action->execute(nullptr);
            action->release();
        }
        std::vector<std::pair<std::string, std::int32_t>> assertions() { return traces->takeAssertions(); }
        // Controls are made and destroyed on the worker thread through this.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
    };

    TEST_F(SewActions, ControlActionsPostTheirEvents)
    {
        std::unique_ptr<CPostLog> made;
        ui([&] { made = std::make_unique<CPostLog>(); });
        CPostLog& control = *made;
        using TMake = std::function<UICI::IUIAction*(CUICSewControl*)>;
        struct Case {
            TMake make;
            OMEventId id;
        };
        // Each row pairs a maker with the id its action must post. The ids are written as numbers,
        // so a changed event id fails here instead of passing unnoticed.
        const Case cases[] = {
            { [](CUICSewControl* c) { return new CUIActionSewAddPatternToPersonalProgram(c); }, 14212 },
            { [](CUICSewControl* c) { return new CUIActionSewRemovePatternFromPersonalProgram(c); }, 14214 },
            { [](CUICSewControl* c) { return new CUIActionSewModeOverwriteCombination(c); }, 14209 },
            { [](CUICSewControl* c) { return new CUIActionSewModeLoadNewCombination(c); }, 14207 },
            { [](CUICSewControl* c) { return new CUIActionSewModeDeleteCombination(c); }, 14211 },
            { [](CUICSewControl* c) { return new CUIActionSewEscape(c); }, 14208 },
            { [](CUICSewControl* c) { return new CUIActionSewRemovePattern(c); }, 14205 },
            { [](CUICSewControl* c) { return new CUIActionSewRemoveAllPatterns(c); }, 14206 },
        };
        for (const Case& c : cases) {
            fire(c.make(&control));
            // Compares the whole list, so a second or foreign event fails as well as a missing
            // one.
            EXPECT_EQ(control.ids, std::vector<OMEventId> { c.id });
            control.ids.clear();
        }
        UICI::IUIAction* escape = new CUIActionSewEscape(&control);
        escape->addRef();
        escape->execute(nullptr);
        escape->execute(nullptr);
        escape->release();
        EXPECT_EQ(control.ids, (std::vector<OMEventId> { evUICSewEscape::kId, evUICSewEscape::kId }))
            << "nothing is kept between executions";

        // Shows that the actions above reported nothing, and empties the list for the next check.
        EXPECT_TRUE(assertions().empty());
        // Without a control the action must report one assertion instead of dereferencing null.
        fire(new CUIActionSewEscape(nullptr));
        EXPECT_EQ(assertions(), (std::vector<std::pair<std::string, std::int32_t>> { { "cuiactionsewcontrol", 36 } }));
        ui([&] { made.reset(); });
    }

    TEST_F(SewActions, MessageActionsSendTheirRequests)
    {
        std::unique_ptr<CSewingController> receiver;
        // The receiver has to exist before the actions fire, or their messages would find nobody
        // listening.
        runOn(peer, [&] { receiver = std::make_unique<CSewingController>(); });
        CSewingController& controller = *receiver;
        fire(new CUIActionSewResetStitchSettings());
        fire(new CUIActionSewRewindToStart());
        fire(new CUIActionSewSaveStitchSettings());
        // With no control to ask, the request still goes out, with argument 1, the same as when
        // not every pattern is selected.
        fire(new CUIActionSewClearStitchSettings(nullptr));
        // Messages cross to the peer thread; without settling, take could run before they arrive.
        oxf::test::settle();
        EXPECT_EQ(controller.take(), (std::vector<std::string> { "reset 1 1", "rewind", "save", "reset 2 1" }));

        CParts parts;
        // Must be set before the control is made, as that is when it asks for its parts.
        CUICSewControl::setPartsFactory(&parts);
        std::unique_ptr<CUICSewControl> made;
        ui([&] {
            made = std::make_unique<CUICSewControl>(worker.thread.get());
            EXPECT_TRUE(made->create());
        });
        // Points to a local, so it is withdrawn as soon as the control has its parts.
        CUICSewControl::setPartsFactory(nullptr);
        CUICSewControl& control = *made;
        ASSERT_NE(parts.preview, nullptr);
        auto* clear = new CUIActionSewClearStitchSettings(&control);
        clear->addRef();
        clear->execute(nullptr);
        // The same action object runs again after the switch, which shows that the selection is
        // read at each execution and not when the action is made.
        parts.preview->all = true;
        clear->execute(nullptr);
        clear->release();
        oxf::test::settle();
        EXPECT_EQ(controller.take(), (std::vector<std::string> { "reset 2 1", "reset 2 0" }))
            << "the flag is false only while every pattern is selected";
        ui([&] {
            // Terminated before it is destroyed, both on the worker thread where it was made.
            control.terminate();
            made.reset();
        });
        runOn(peer, [&] { receiver.reset(); });
    }

    TEST_F(SewActions, TheAdviceWindowOpensOnlyWhileTheMachineStands)
    {
        std::vector<CUICSewSolvaro*> opened;
        int storage = 0;
        // Never looked into: the window factory only passes it on.
        auto* advice = reinterpret_cast<CUICSewSolvaro*>(&storage);
        // The factory is handed over: this test does not delete it, and setting another one
        // disposes of it.
        IUICSewWinSolvaro::IFactory::setFactory(new CAdviceWindows(opened));
        USSI::CMsgUSSSet::CMsgUSSSetSender shaft;
        auto* show = new CUIActionSewShowSolvaro(advice);
        show->addRef();

        USSI::CMsgUSSSet::sendMsgUSSSet(shaft, true);
        oxf::test::settle();
        show->execute(nullptr);
        EXPECT_TRUE(opened.empty()) << "the main shaft is about to run";
        USSI::CMsgUSSSet::sendMsgUSSSet(shaft, false);
        oxf::test::settle();
        show->execute(nullptr);
        // One entry, not two: the request refused while the shaft was about to run is dropped, not
        // made up for later.
        EXPECT_EQ(opened, std::vector<CUICSewSolvaro*> { advice });
        show->release();

        EXPECT_TRUE(assertions().empty());
        // A second factory is reported and replaces the first (which goes).
        std::vector<CUICSewSolvaro*> openedBySecond;
        auto* second = new CAdviceWindows(openedBySecond);
        IUICSewWinSolvaro::IFactory::setFactory(second);
        EXPECT_EQ(assertions().size(), 1U) << "a second factory";
        EXPECT_EQ(IUICSewWinSolvaro::IFactory::getFactory(), second);
        IUICSewWinSolvaro::create(advice);
        EXPECT_EQ(openedBySecond, std::vector<CUICSewSolvaro*> { advice });
        IUICSewWinSolvaro::IFactory::deleteFactory();
        // The first call deletes the second factory; this one finds none and reports it. The
        // create below reports the other of the two assertions expected.
        IUICSewWinSolvaro::IFactory::deleteFactory();
        IUICSewWinSolvaro::create(advice);
        EXPECT_EQ(assertions().size(), 2U) << "no factory to delete or to open with";
        // Both lists stay at one entry, so the create without a factory reached neither.
        EXPECT_EQ(opened.size(), 1U);
        EXPECT_EQ(openedBySecond.size(), 1U);
        // The null advice is reported by the constructor: the assertion is taken before the action
        // is ever fired.
        auto* none = new CUIActionSewShowSolvaro(nullptr);
        EXPECT_EQ(
            assertions(), (std::vector<std::pair<std::string, std::int32_t>> { { "cuiactionsewshowsolvaro", 40 } }));
        // Runs and releases the action; what it reports now is taken without being compared.
        fire(none);
        assertions();
    }

} // namespace
} // namespace UICSew
