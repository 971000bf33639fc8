/*
 * Runs the advice window modally over an initialised sewing frame and touches it through the kit's
 * hit test. A modal run blocks its caller, so a test queues its actions in steps beforehand;
 * whenever the queue waits, the function set in SetUp runs the next one, and the script has to
 * close the window by its end. The helpers w, shown and card find widgets by table name in the
 * window that run has made current, so they belong inside a step. The frame tests add a bitmap
 * archive and check pixels and reference pictures.
 */
#include "ui/uimrx/cuicsewwinsolvaro.h"

#include "drive/ussi/cmsgussset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegMessageQueue.h"
#include "platform/testing/Screenshot.h"
#include "trace/testing/ctestfileaccess.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicsew/cuiactionsewshowsolvaro.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvisuallook.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using UICSew::IUICSewWinSolvaro;

    // The id is followed by a blank, while the value is written as given; callers add a blank of
    // their own where they want one, as in param(43, "12 ").
    std::string param(std::int32_t id, const std::string& value)
    {
        return "<Element v=\"Parameter\"><ID>" + std::to_string(id) + " </ID><Def>" + value + "</Def></Element>";
    }
    std::string technic(const std::string& label, const std::string& parameters)
    {
        return "<Element v=\"CTechnic\"><Label>" + label + "</Label><Image></Image><Help></Help>"
            + "<Parameters v=\"ParameterSet\"><Content>" + parameters + "</Content></Parameters></Element>";
    }
    // Twelve fabrics; the first has a technique with every advised row and
    // one without the reinforcement yarn.
    std::string adviceFile()
    {
        const std::string full = param(43, "12 ") + param(538, "80") + param(539, "t201.htm") + param(530, "T40")
            + param(540, "t202.htm") + param(531, "A") + param(541, "t203.htm") + param(55, "1 ") + param(528, "1 ")
            + param(544, "t204.htm") + param(529, "1 ") + param(545, "t205.htm");
        // A subset of the full list, with 43, 538 and 539 only, which lets the tests tell advised
        // rows from rows that must stay hidden.
        const std::string plain = param(43, "3 ") + param(538, "70") + param(539, "t206.htm");
        std::string fabrics;
        // Fabric 0 has Stretch as technique 0 and Plain as technique 1; fabrics 1 to 11 have the
        // single technique Seam. So choose(0, 0) gives the technique with all rows.
        for (int f = 0; f < 12; ++f) {
            const std::string techniques
                = f == 0 ? technic("Stretch", full) + technic("Plain", plain) : technic("Seam", plain);
            fabrics += "<Element v=\"Fabric\"><Label>F" + std::to_string(f) + "</Label><Image></Image><Help></Help>"
                + "<Technics>" + techniques + "</Technics></Element>";
        }
        return "<root><SewSolvaro ID=\"1\" VERSION=\"0\"><Fabrics>" + fabrics + "</Fabrics></SewSolvaro></root>";
    }

    // Appends its word to the log each time it runs.
    class CRecord : public UIF::IUIFActionCB {
    public:
        CRecord(std::vector<std::string>& log, std::string word)
            : mLog(log)
            , mWord(std::move(word))
        {
        }
        void execute(UIF::CUIFWidget*) override { mLog.push_back(mWord); }

    private:
        // A reference, so the log has to outlive the widgets that hold this callback. The
        // fixture's member does; a local of the test body would not.
        std::vector<std::string>& mLog;
        std::string mWord;
    };

    // The knobs' mapping stacks: each push maps a knob onto a value model
    // with the rotation that covers its range; a turn moves the top one.
    class CKnobs : public UICI::IMIEMapAction {
    public:
        struct SMapping {
            UIF::CUIFValueModel* model;
            float degrees;
        };
        // An action around a function. Asking the map for a push or a pop changes nothing yet; the
        // stack changes when the window runs the action it was given.
        class CRun : public UICI::IUIAction {
        public:
            explicit CRun(std::function<void()> run)
                : mRun(std::move(run))
            {
            }
            void doAction(UICI::CUIConfirmationTokenPtr) override { mRun(); }

        private:
            std::function<void()> mRun;
        };
        UICI::IUIAction* popAction(std::int16_t code) override
        {
            return new CRun([this, code] {
                // A pop on an empty stack is ignored, so a test that expects a mapping has to
                // check the stack's size itself.
                if (!stacks[code].empty())
                    stacks[code].pop_back();
            });
        }
        // Only value mappings are recorded; the other kinds of push give no action.
        UICI::IUIAction* pushAction(std::int16_t, UIF::IUIFActionCB*, float) override { return nullptr; }
        UICI::IUIAction* pushNullAction(std::int16_t) override { return nullptr; }
        UICI::IUIAction* pushParamAction(std::int16_t, UICI::CUIParamAdapter*, float, float) override
        {
            return nullptr;
        }
        // The mapping keeps the model's pointer, so the model has to live for as long as its entry
        // may be turned.
        UICI::IUIAction* pushValueAction(std::int16_t code, UIF::CUIFValueModel* model, float degrees, float) override
        {
            return new CRun([this, code, model, degrees] { stacks[code].push_back({ model, degrees }); });
        }
        void turn(std::int16_t code, float degrees)
        {
            // Moves the top model by its range times the share of a full rotation: with a range of
            // 0 to 100 over 360 degrees, a turn of 90 adds 25. There must be a mapping on the
            // stack.
            const SMapping& top = stacks[code].back();
            top.model->setValue(
                top.model->getValue() + (top.model->getMax() - top.model->getMin()) * degrees / top.degrees);
        }
        std::map<std::int16_t, std::vector<SMapping>> stacks;
    };

    class CMainApp : public UICI::IUIMainApp {
    public:
        using IUIMainApp::IUIMainApp;
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
        // Offers the recording map to the window, so its push and pop actions end up in the stacks
        // the test reads.
        UICI::IMIEMapAction* getEncoderMapping() override { return &knobs; }
        CKnobs knobs;
    };

    // The sewing frame initialised with its advice model over the test's
    // advice file; while the advice window runs, the kit's wait runs the
    // next step of the script.
    class UIMRXAdviceWindow : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            // The file has to be in place before the base builds the frame with its advice model.
            // The call is virtual, so the frame tests can put their archive there at the same
            // moment.
            provideAdviceFile();
            CSewingWindowFixture::SetUp();
            onUi([this] {
                sewing->init();
                drain();
                queue->setWaitFunction([this] {
                    // A script that forgets to close the window would leave the modal loop waiting
                    // for ever. The failure is recorded and the current window closed, which ends
                    // the run.
                    if (steps.empty()) {
                        ADD_FAILURE() << "the advice window is open and the script is over";
                        if (current != nullptr)
                            current->close();
                        return;
                    }
                    // The step is taken off the queue before it runs, so a wait from inside it
                    // would go on with the next step and not repeat this one.
                    std::function<void()> step = std::move(steps.front());
                    steps.pop_front();
                    step();
                });
            });
        }
        UICSew::CUICSewSolvaro* advice() const { return sewing->getParts().getAdvice(); }
        // Runs the script in one modal run of a window of the test's own.
        void run()
        {
            // The window lives on the stack for this one run, and current points to it only
            // meanwhile. A lookup outside a run therefore reports a missing widget and does not
            // reach a window that is gone.
            CUICSewWinSolvaro window(advice());
            current = &window;
            window.show();
            current = nullptr;
            EXPECT_TRUE(steps.empty()) << "the window closed before the script ended";
            // Steps that were left over are reported above and then dropped, so that they cannot
            // run in a later window.
            steps.clear();
        }
        UIF::CUIFWidget* w(const char* name) const
        {
            UIF::CUIFWidget* found = current != nullptr ? current->findBuilt(name) : nullptr;
            EXPECT_NE(found, nullptr) << name;
            return found;
        }
        // The table name of a deck's shown card.
        std::string shown(const char* deck) const
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(w(deck));
            // Answers "none" for a deck without a card and "unknown" for a card that was not kept
            // under a name, so a failed comparison tells the two apart.
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            // The deck knows its cards as widgets, so the name is found by comparing addresses
            // over the whole table.
            for (const auto& [name, widget] : current->getBuiltWidgets())
                if (widget == d->getCurrentCard()->getWidget())
                    return name;
            return "unknown";
        }
        // The card index a deck's model selects.
        int card(const char* deck) const
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(w(deck));
            if (d == nullptr)
                return -1;
            // Counted from the model's minimum, so the first card is 0 in any deck: with a minimum
            // of -1, for instance, a value of 0 is card 1.
            return static_cast<int>(d->getValueModel()->getValue() - d->getValueModel()->getMin());
        }
        // A touch on the button through the kit's hit test, at its centre
        // or, where something covers that, at a point of its own.
        void press(const char* name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(w(name));
            ASSERT_NE(button, nullptr) << name;
            const std::optional<PegPoint> at = test::pointReaching(root, button);
            // A covered button fails here, with a hint at what its centre reaches. The assertion
            // leaves only this helper; the step that called it goes on.
            ASSERT_TRUE(at.has_value()) << name << ": no touch inside it reaches it; its centre reaches "
                                        << (test::clickableAt(root, centreOf(*button)) != nullptr ? "another" : "none");
            touchAt(*at, PegMessage::pointerDown);
            touchAt(*at, PegMessage::pointerUp);
            // The touch ran the queue inside the window's own loop: where it
            // closed the window, the loop is left a redraw to wake on.
            if (!IUICSewWinSolvaro::isShown())
                queue->push(PegMessage(PegMessage::draw, root));
        }
        void tick()
        {
            // The drain handles what the tick has posted, so a check right after it sees the
            // animation's new place.
            queue->timerTick();
            drain();
        }
        // A fabric and its technique chosen before the window opens.
        void choose(int fabric, int technique)
        {
            // The order matters: the file is loaded before a fabric can be chosen, and the
            // technique comes last because choosing another fabric forgets it. A technique of -1
            // leaves none chosen.
            advice()->ensureLoaded();
            advice()->setValue(static_cast<float>(fabric));
            advice()->getTechniqueListModel()->setValue(static_cast<float>(technique));
        }
        // The first steps: the hourglass for one tick, then the main panel.
        void open()
        {
            // The tick is not drained here. The window's own loop handles it before it waits
            // again, so the step after this one finds the main panel in place of the hourglass.
            steps.push_back([this] {
                EXPECT_EQ(shown("start"), "hourglass");
                queue->timerTick();
            });
        }

        // Serves the advice text under its file name to the frame being set up. An override has to
        // provide the same file in its own way.
        virtual void provideAdviceFile()
        {
            files = std::make_unique<SERI::CTestFileAccess>();
            files->files["SewSolvaro1.xml"] = adviceFile();
        }

        std::unique_ptr<SERI::CTestFileAccess> files;
        // Used by the confirm test only, and made and freed on the peer thread, where it listens.
        std::unique_ptr<PARI::test::COwner> owner;
        // What callbacks of the sewing tree saw; they outlive the test body.
        std::vector<std::string> log;
        // Run from front to back, one step for each wait of the queue.
        std::deque<std::function<void()>> steps;
        // Run's local window while it is shown, otherwise null.
        CUICSewWinSolvaro* current = nullptr;
    };

    TEST_F(UIMRXAdviceWindow, TheSewingFrameInstallsTheFactoryWhileItIsInitialised)
    {
        onUi([this] {
            EXPECT_NE(dynamic_cast<CUICSewWinSolvaro::CFactory*>(IUICSewWinSolvaro::IFactory::getFactory()), nullptr);
            auto* second = new CUICSewWinSolvaro::CFactory();
            // The test hands the factory over and does not delete it; the frame's deinit below
            // leaves none installed.
            IUICSewWinSolvaro::IFactory::setFactory(second);
            EXPECT_EQ(traces->assertions.size(), 1U) << "a second factory is reported";
            EXPECT_EQ(IUICSewWinSolvaro::IFactory::getFactory(), second) << "and replaces the installed one";
            sewing->deinit();
            EXPECT_EQ(IUICSewWinSolvaro::IFactory::getFactory(), nullptr);
            // Both calls find no factory, and each adds one report to the one above: 1 + 2 = 3.
            IUICSewWinSolvaro::IFactory::deleteFactory();
            IUICSewWinSolvaro::create(advice());
            EXPECT_EQ(traces->assertions.size(), 3U) << "destroying or opening without a factory";
            EXPECT_FALSE(IUICSewWinSolvaro::isShown());
            EXPECT_EQ(windowCountOnUi(), 0) << "no dialog";
            traces->assertions.clear();
            sewing->init();
            EXPECT_NE(IUICSewWinSolvaro::IFactory::getFactory(), nullptr) << "each initialisation installs one";
        });
    }

    TEST_F(UIMRXAdviceWindow, TheShowActionRunsTheWindowModallyOverTheHiddenSewingScreen)
    {
        onUi([this] {
            UIF::CUIFWidget* sewingRoot = window->findBuilt("root");
            ASSERT_NE(sewingRoot, nullptr);
            // The sewing screen on the kit's screen, as the window manager
            // would join it.
            root->addChild(sewingRoot, true);
            ASSERT_TRUE(sewingRoot->isShown());
            // The two callbacks bracket the modal run in the log, so one comparison shows that the
            // sewing screen is hidden before the window opens and shown again after it has closed.
            sewingRoot->addShowCB(new CRecord(log, "show"));
            sewingRoot->addHideCB(new CRecord(log, "hide"));
            UICSew::CUIActionSewShowSolvaro* show = sewing->getParts().getShowAdviceAction();
            ASSERT_NE(show, nullptr);

            USSI::CMsgUSSSet::CMsgUSSSetSender shaft;
            USSI::CMsgUSSSet::sendMsgUSSSet(shaft, true);
            // The state travels as a message, so it has to arrive before the action is tried.
            oxf::test::settle();
            // No step is queued yet, so a window that did open here would also fail through the
            // empty script.
            show->execute(nullptr);
            EXPECT_TRUE(log.empty()) << "nothing opens while the security is on";
            USSI::CMsgUSSSet::sendMsgUSSSet(shaft, false);
            oxf::test::settle();

            // Capturing by reference is fine here, as the step runs inside the execute call below,
            // before this scope ends.
            steps.push_back([&] {
                log.push_back("open");
                EXPECT_TRUE(IUICSewWinSolvaro::isShown());
                EXPECT_EQ(windowCountOnUi(), 2) << "the sewing screen and the dialog";
                // A second request closes the open window and opens none.
                IUICSewWinSolvaro::create(advice());
                EXPECT_FALSE(IUICSewWinSolvaro::isShown());
                log.push_back("closed");
            });
            // Returns only after the modal run, so the log is complete on the next line.
            show->execute(nullptr);
            EXPECT_EQ(log, (std::vector<std::string> { "hide", "open", "closed", "show" }));
            // Closing only posts the destruction of the tree; the dialog is gone once the queue
            // has been drained.
            drain();
            EXPECT_EQ(windowCountOnUi(), 1) << "no dialog is left";
            EXPECT_EQ(IUICSewWinSolvaro::getRoot(), nullptr);

            // A new opening starts from a new tree: the hourglass again.
            steps.push_back([&] {
                EXPECT_TRUE(IUICSewWinSolvaro::isShown());
                // The factory made this window, so current is null and the names cannot be used.
                // The start deck is reached as the root's first child, and the model's minimum
                // stands for its hourglass card.
                auto* start = dynamic_cast<UIF::CUIFCardDeck*>(IUICSewWinSolvaro::getRoot()->first());
                ASSERT_NE(start, nullptr);
                EXPECT_EQ(start->getValueModel()->getValue(), start->getValueModel()->getMin());
                IUICSewWinSolvaro::create(advice());
            });
            show->execute(nullptr);
            drain();
            // A window that was built but not shown: its close must neither disturb the shown
            // state nor leave a window behind.
            CUICSewWinSolvaro idle(advice());
            idle.close();
            EXPECT_FALSE(IUICSewWinSolvaro::isShown());
            EXPECT_EQ(windowCountOnUi(), 1);
            root->removeChild(sewingRoot, false);
        });
    }

    TEST_F(UIMRXAdviceWindow, TheFabricPageListsTwelveFabricsAndAFabricOpensItsTechniques)
    {
        onUi([this] {
            open();
            steps.push_back([this] {
                EXPECT_EQ(shown("start"), "main");
                EXPECT_EQ(shown("pages"), "fabricPage");
                // The page model is 0 for the list of fabrics, 1 for the techniques of a fabric
                // and 2 once a technique is chosen, while the deck has only two cards for them.
                UIF::CUIFValueModel* page = advice()->getStageModel();
                EXPECT_EQ(page->getMax(), page->getMin() + 1.0F) << "the page deck lowers the page model's maximum";
                // Offsets inside a panel at 53,93. Fabric 6 is row 1, column 2, so it sits at 53 +
                // 336 = 389 and 93 + 107 = 200. The columns are 173 apart but the buttons 195
                // wide, so neighbours overlap by 22 pixels; press therefore looks for a point that
                // really reaches its button.
                const int xs[] = { -10, 163, 336, 509 };
                const int ys[] = { 7, 107, 207 };
                for (int i = 0; i < 12; ++i) {
                    const std::string name = "fabricRow" + std::to_string(i / 4) + "_" + std::to_string(i % 4);
                    const PegRect r = w(name.c_str())->outerRect();
                    EXPECT_EQ(r.left, 53 + xs[i % 4]) << name;
                    EXPECT_EQ(r.top, 93 + ys[i / 4]) << name;
                    EXPECT_EQ(r.width(), 195) << name;
                }
                for (int i = 0; i < 12; ++i) {
                    const std::string name = "fabricRow" + std::to_string(i / 4) + "_" + std::to_string(i % 4);
                    // Choosing a fabric leaves the list, so each round has to return by the home
                    // crumb before the next button can be touched.
                    press(name.c_str());
                    EXPECT_EQ(advice()->getValue(), static_cast<float>(i)) << name << " chooses fabric " << i;
                    // Back from its techniques to the fabrics.
                    press("techniqueHome");
                }
                // Row 1, column 2 is fabric 1 * 4 + 2 = 6, which has a single technique without
                // reinforcement yarn.
                press("fabricRow1_2");
                drain();
                EXPECT_EQ(advice()->getValue(), 6.0F);
                EXPECT_EQ(page->getValue(), 1.0F);
                EXPECT_EQ(shown("pages"), "techniqueHolder");
                EXPECT_EQ(shown("details"), "techniquePage");
                // With a fabric but no technique there is nothing to advise or apply, so the rows
                // and both big buttons stay hidden.
                for (const char* name : { "confirm", "cancel", "stitchIcon", "needleIcon", "threadIcon", "footIcon",
                         "yarnIcon", "fleeceIcon", "needleMore" })
                    EXPECT_FALSE(w(name)->isVisible()) << name << " without a technique";
                EXPECT_EQ(shown("techniqueIcons"), "techniqueIconHeavyKnit") << "the badge shows fabric 6's icon";

                press("technique0");
                drain();
                EXPECT_EQ(page->getValue(), 2.0F);
                EXPECT_EQ(shown("pages"), "techniqueHolder") << "the value 2 still shows the technique page";
                // Card 1 of a banderole marks the chosen technique, card 0 leaves the row
                // unmarked.
                EXPECT_EQ(card("banderole0"), 1);
                EXPECT_EQ(card("banderole1"), 0) << "no technique 1 on this fabric";
                EXPECT_TRUE(w("confirm")->isVisible());
                EXPECT_FALSE(w("yarnIcon")->isVisible()) << "this technique advises no reinforcement yarn";
                EXPECT_FALSE(w("yarnMore")->isVisible());

                press("techniqueHome");
                drain();
                EXPECT_EQ(shown("pages"), "fabricPage");
                EXPECT_EQ(advice()->getValue(), 6.0F) << "home keeps the fabric";
                // The states are plain numbers: 2 is selected and 0 normal here, and the confirm
                // test meets 1 for a disabled button.
                EXPECT_EQ(w("fabricRow1_2")->getState(), 2) << "and its button selected";
                EXPECT_EQ(w("fabricRow0_0")->getState(), 0);

                // Fabric 0's first technique advises the yarn, so the same widgets that stayed
                // hidden for fabric 6 must now appear.
                press("fabricRow0_0");
                drain();
                press("technique0");
                drain();
                EXPECT_TRUE(w("yarnIcon")->isVisible());
                EXPECT_TRUE(w("yarnMore")->isVisible());
                press("technique1");
                drain();
                EXPECT_EQ(card("banderole0"), 0);
                EXPECT_EQ(card("banderole1"), 1);
                press("techniqueHome");
                // From a chosen technique of fabric 0 to fabric 1: the page goes back to 1 and not
                // to 2, and the mark and confirm disappear with the technique.
                press("fabricRow0_1");
                drain();
                EXPECT_EQ(page->getValue(), 1.0F) << "another fabric forgets the technique";
                EXPECT_EQ(card("banderole0"), 0);
                EXPECT_FALSE(w("confirm")->isVisible());
                // Ends the modal run; without it the wait would find the script over and fail.
                press("techniqueClose");
            });
            run();
        });
    }

    TEST_F(UIMRXAdviceWindow, MoreButtonsOpenTheHelpPagesAndCrumbsLeadBack)
    {
        onUi([this] {
            // Set on the model before the window exists, so the new tree has to take its page from
            // the model and not start at the fabrics.
            choose(0, 0);
            open();
            steps.push_back([this] {
                EXPECT_EQ(shown("pages"), "techniqueHolder") << "a reopened window continues where the model is";
                // Each more button is paired with the help card it opens. The crumb's name is
                // built from the card's: help3 has help3Fabric, which leads back to the technique
                // page.
                const std::vector<std::pair<const char*, const char*>> rows { { "needleMore", "help1" },
                    { "threadMore", "help2" }, { "footMore", "help3" }, { "yarnMore", "help4" },
                    { "fleeceMore", "help5" } };
                for (const auto& [more, help] : rows) {
                    press(more);
                    drain();
                    EXPECT_EQ(shown("details"), help) << more;
                    press((std::string(help) + "Fabric").c_str());
                    drain();
                    EXPECT_EQ(shown("details"), "techniquePage") << help;
                }
                // The home crumb goes two levels up, from a help page straight to the fabrics.
                // Entering the fabric again must then show its technique page and not the help
                // page that was left.
                press("threadMore");
                drain();
                press("help2Home");
                drain();
                EXPECT_EQ(shown("pages"), "fabricPage");
                press("fabricRow0_0");
                drain();
                EXPECT_EQ(shown("details"), "techniquePage") << "the detail deck starts at the technique page";
            });
            steps.push_back([this] {
                // Showing the technique page slid its badge in from 64 to
                // the left; the fabric crumb sits at 76.
                tick();
                // The badge starts at 76 - 64 = 12 and has covered 32 of its 64 pixels after one
                // tick, so it stands at 44.
                EXPECT_EQ(w("techniqueBadge")->outerRect().left, 76 - 64 + 32) << "half way after one tick";
                // Counts from 1 because one tick has been made already: nine more make ten.
                for (int i = 1; i < 10; ++i)
                    tick();
                EXPECT_EQ(w("techniqueBadge")->outerRect().left, 76) << "in place after the tenth";
                press("techniqueClose");
            });
            run();
        });
    }

    TEST_F(UIMRXAdviceWindow, ConfirmIsEnabledWhileAPatternMayBeChosenAppliesAndCloses)
    {
        // The owner records changes of the combination parameter; it is made on the peer thread,
        // which also has to free it.
        runOn(peer, [this] {
            owner = std::make_unique<PARI::test::COwner>();
            owner->listenToParameter(PARI::SEW_MODE_IS_COMBINATION, true);
        });
        onUi([this] {
            choose(0, 0);
            UICSew::CUICSewControl* control = sewing->getParts().getSewControl();
            // In combination mode the advice first asks for single mode.
            publish(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))));
            open();
            steps.push_back([this, control] {
                // Kept only for the failure text, to show from which state the button came.
                const std::int32_t enabled = w("confirm")->getState();
                // Confirm follows the selection type of the sewing control at once, with no drain
                // between the change and the check: 6 disables the button and 1 enables it again.
                control->getSelectionTypeModel()->setValue(6.0F);
                EXPECT_EQ(w("confirm")->getState(), 1) << "disabled at once, was " << enabled;
                EXPECT_FALSE(w("confirm")->isEnabled());
                control->getSelectionTypeModel()->setValue(1.0F);
                EXPECT_TRUE(w("confirm")->isEnabled());
                // Pressed only after the button is enabled again, since this press has to apply
                // the technique and close the window.
                press("confirm");
            });
            run();
            EXPECT_FALSE(IUICSewWinSolvaro::isShown()) << "confirm closes";
            drain();
        });
        // The applied values travel as messages to the peer thread; they have to arrive before the
        // owner is read.
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> applied = owner->take();
        ASSERT_FALSE(applied.empty()) << "confirm applied the technique";
        // Checks the first entry because the order counts: the mode has to change before the
        // technique is applied.
        EXPECT_EQ(applied.front().id, PARI::SEW_MODE_IS_COMBINATION);
        runOn(peer, [this] { owner.reset(); });
    }

    TEST_F(UIMRXAdviceWindow, ClosingFromAHelpPageRunsItsHideCallbacksBeforeTheTreeGoes)
    {
        onUi([this] {
            choose(0, 0);
            open();
            steps.push_back([this] {
                press("needleMore");
                drain();
                ASSERT_EQ(shown("details"), "help1");
                // Added to a widget on the page that is open when the window closes, so the hide
                // sent by close must reach it.
                w("help1Text")->addHideCB(new CRecord(log, "help hidden"));
                ASSERT_TRUE(w("help1Text")->isShown());
                // The badge's page is already hidden behind the help page, so this callback must
                // stay silent; the log is expected to hold the one other word.
                w("techniqueBadge")->addHideCB(new CRecord(log, "badge hidden"));
                press("help1Close");
                // Checked inside the step, before the posted destruction has been handled. A
                // callback that ran only with the destruction would come too late for this line.
                EXPECT_EQ(log, std::vector<std::string> { "help hidden" }) << "before the tree is destroyed";
            });
            run();
            drain();
            // Checked again after the tree has gone, as its destruction must not run the callback
            // a second time.
            EXPECT_EQ(log, std::vector<std::string> { "help hidden" });
        });
    }

    TEST_F(UIMRXAdviceWindow, BothKnobsScrollAHelpPageAndGoBackWhenItIsLeft)
    {
        onUi([this] {
            CMainApp main(worker.thread.get());
            UIF::CUIFDefaultValueModel earlier;
            earlier.setMax(100.0F);
            // Each knob starts with one mapping, so a depth of 2 means that the help page holds
            // the knob and 1 that it was given back.
            for (std::int16_t code : { 1, 2 })
                main.knobs.stacks[code].push_back({ &earlier, 360.0F });
            choose(0, 0);
            open();
            steps.push_back([&] {
                press("needleMore");
                drain();
                for (std::int16_t code : { 1, 2 }) {
                    ASSERT_EQ(main.knobs.stacks[code].size(), 2U) << code;
                    EXPECT_EQ(main.knobs.stacks[code].back().degrees, 720.0F);
                }
                // Taken from knob 1 and compared with knob 2, as both have to move the same scroll
                // position.
                UIF::CUIFValueModel* scroll = main.knobs.stacks[1].back().model;
                EXPECT_EQ(main.knobs.stacks[2].back().model, scroll) << "both knobs scroll the page";
                press("help1Fabric");
                drain();
                EXPECT_EQ(main.knobs.stacks[1].size(), 1U) << "the crumb gives the knobs back";
                EXPECT_EQ(main.knobs.stacks[2].size(), 1U);
                press("needleMore");
                drain();
                EXPECT_EQ(main.knobs.stacks[1].size(), 2U);
                // Closes with the mappings still pushed, unlike the crumb above: here only the
                // hide sent by close can take them back.
                press("help1Close");
            });
            run();
            drain();
            for (std::int16_t code : { 1, 2 }) {
                ASSERT_EQ(main.knobs.stacks[code].size(), 1U) << "closing gave knob " << code << " back";
                // Each knob turns 90 of 360 degrees over a range of 100, which adds 25. Both act
                // on the same model, so it ends at 50.
                main.knobs.turn(code, 90.0F);
            }
            EXPECT_EQ(earlier.getValue(), 50.0F) << "the earlier mappings act";
        });
    }

    // The faces from a fixture archive: solid colours with a white border;
    // the advice file lies beside it.
    class UIMRXAdviceWindowFrames : public UIMRXAdviceWindow {
    protected:
        // Each colour serves both as a bitmap's fill and as the expected pixel, so a pixel tells
        // which face was drawn there.
        enum : std::uint32_t {
            eSolvaroNormal = 0x3C3C3C,
            eSolvaroPressed = 0xC80000,
            eConfirmNormal = 0x00A000,
            eConfirmPressed = 0x00F0F0,
            eCancelNormal = 0x0000C0,
            eCancelPressed = 0xF000F0,
            eCloseNormal = 0xA0A000,
            eJeans = 0x804000,
        };
        static UICI::test::CFaceArchive::SFace face(const char* name, int w, int h, std::uint32_t rgb)
        {
            // Each cast keeps the low byte after the shift: 0x804000 splits into 0x80, 0x40 and
            // 0x00.
            return { name, w, h, static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb) };
        }
        void provideAdviceFile() override
        {
            // The jeans icon's name contains a blank, and the window looks it up with that blank;
            // a name without it would not be found and the badge's pixel check would fail.
            faces = std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                face("BUTTONPANELSOLVARONORMAL", 170, 90, eSolvaroNormal),
                face("BUTTONPANELSOLVAROPRESSED", 170, 90, eSolvaroPressed),
                face("BUTTONPANELCONFIRMATIONBIGNORMAL", 120, 50, eConfirmNormal),
                face("BUTTONPANELCONFIRMATIONBIGPRESSED", 120, 50, eConfirmPressed),
                face("BUTTONPANELCANCELATIONBIGNORMAL", 120, 50, eCancelNormal),
                face("BUTTONPANELCANCELATIONBIGPRESSED", 120, 50, eCancelPressed),
                face("BUTTONPANELCLOSENORMAL", 60, 60, eCloseNormal),
                face("ICONBREADCRUMBJEANS NORMAL", 30, 30, eJeans), face("SWGBACKGROUND", 800, 480, 0x283C50),
                face("PANELMAINMENUSOLVARONORMAL", 780, 460, 0xD2D2D2),
                face("PANELMAINMENUSOLVAROMATRIX", 700, 340, 0xB4B4C8),
                face("PANELMAINMENUSOLVAROALTERNATE", 780, 460, 0xE6E6BE),
                face("BUTTONPANELSOLVAROJOBNORMAL", 100, 90, 0x64A0A0),
                face("BUTTONPANELSOLVAROJOBSELECTED", 100, 90, 0xA06464),
                face("ICONBANDEROLERIGHTCONFIRM", 30, 40, 0xF0A000),
                face("BUTTONPANELBREADCRUMBFIRST", 56, 48, 0x505050),
                face("BUTTONPANELBREADCRUMBFOLLOW", 56, 48, 0x707070), face("BUTTONPANELEMBOSS50", 56, 56, 0x909090),
                face("BUTTONPANELMOREMININORMAL", 20, 20, 0x2020F0) });
            // Written to disk in the archive's directory, as this override does not set up the
            // file access in memory that the base uses.
            std::ofstream(faces->data.path() / "SewSolvaro1.xml") << adviceFile();
        }
        void SetUp() override
        {
            // The base's SetUp calls provideAdviceFile, so the archive exists by the time the
            // bitmap factory is initialised.
            UIMRXAdviceWindow::SetUp();
            onUi([this] {
                bitmaps = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                bitmaps->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The base takes its windows down first; the archive their faces come from is freed
            // afterwards.
            UIMRXAdviceWindow::TearDown();
            faces.reset();
        }
        // The window's whole frame, drawn now.
        void frame()
        {
            // Pending messages are handled first, so that changes they bring are in the picture.
            drain();
            paint();
        }
        // The pointer put down on the button through the kit's hit test
        // and kept there.
        void hold(const char* name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(w(name));
            ASSERT_NE(button, nullptr) << name;
            const std::optional<PegPoint> at = test::pointReaching(root, button);
            ASSERT_TRUE(at.has_value()) << name << ": no touch inside it reaches it";
            // No pointerUp follows, so the button keeps the press and the pointer until
            // cancelHoldDirect ends both.
            touchAt(*at, PegMessage::pointerDown);
        }
        // The held press taken back without a release, which would fire the
        // button: sent to the button itself, past the hit test, as no touch
        // takes a press back (any release fires it), and the pointer it
        // holds let go.
        void cancelHoldDirect(const char* name)
        {
            UIF::CUIFWidget* button = w(name);
            button->message(PegMessage(PegMessage::pressCancelled, button));
            // Repeats until the status is gone, as one release need not clear it.
            while (button->hasStatus(PegThing::statusHasCapture))
                root->releasePointer(button);
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps;
    };

    TEST_F(UIMRXAdviceWindowFrames, TheFabricPageShowsTheChosenFabricPressed)
    {
        onUi([this] {
            choose(0, -1);
            // A window opened with a chosen fabric starts at its techniques; setting the page to 0
            // brings the list back while the fabric stays chosen.
            advice()->getStageModel()->setValue(0.0F);
            open();
            steps.push_back([this] {
                frame();
                // The first button starts at 53 - 10 = 43 and is 195 wide, so 140 is its middle;
                // 173 further on, 313 is the middle of the next.
                EXPECT_EQ(pixel(140, 150), eSolvaroPressed) << "the chosen fabric";
                EXPECT_EQ(pixel(313, 150), eSolvaroNormal);
                EXPECT_EQ(pixel(766, 34), eCloseNormal);
                EXPECT_EQ(w("fabricRow0_1")->getVisualAspect(6)->getBackgroundBitmap()->getProvider(), nullptr)
                    << "no pressed face: a held fabric button shows its selected one";
                EXPECT_TRUE(platform::testing::matchesReference(
                    *screen, PegRect(0, 0, 799, 479), "advice_fabric_page", ZEL_UIMRX_REFERENCE_DIR));
                press("fabricClose");
            });
            run();
            drain();
        });
    }

    TEST_F(UIMRXAdviceWindowFrames, ConfirmAndCancelShowTheirPressedFacesOnlyWhileHeld)
    {
        onUi([this] {
            choose(3, 0);
            open();
            steps.push_back([this] {
                // Ten ticks bring the sliding badge to its place, so the pixels and the picture do
                // not depend on the animation.
                for (int i = 0; i < 10; ++i)
                    tick();
                frame();
                EXPECT_EQ(pixel(685, 400), eConfirmNormal);
                EXPECT_EQ(pixel(555, 400), eCancelNormal);
                EXPECT_EQ(pixel(98, 35), eJeans) << "the jeans badge, looked up with its blank";
                EXPECT_EQ(pixel(766, 34), eCloseNormal);
                EXPECT_TRUE(platform::testing::matchesReference(
                    *screen, PegRect(0, 0, 799, 479), "advice_technique_page", ZEL_UIMRX_REFERENCE_DIR));
                hold("confirm");
                frame();
                EXPECT_EQ(pixel(685, 400), eConfirmPressed);
                EXPECT_EQ(pixel(555, 400), eCancelNormal);
                // A release would fire confirm and close the window in the middle of the step, so
                // the press is taken back.
                cancelHoldDirect("confirm");
                // The pressed look is kept for the class, not the single button; it is reset so
                // that confirm is drawn normal while cancel is held.
                UIF::CUIFClickable::resetPressedFeedback();
                hold("cancel");
                frame();
                EXPECT_EQ(pixel(555, 400), eCancelPressed);
                EXPECT_EQ(pixel(685, 400), eConfirmNormal);
                cancelHoldDirect("cancel");
                press("needleMore");
                // Ticks again before the picture, so that what opening the help page set in motion
                // has come to rest.
                for (int i = 0; i < 10; ++i)
                    tick();
                frame();
                EXPECT_TRUE(platform::testing::matchesReference(
                    *screen, PegRect(0, 0, 799, 479), "advice_help_page", ZEL_UIMRX_REFERENCE_DIR));
                press("help1Close");
            });
            run();
            drain();
        });
    }

} // namespace
} // namespace UIMRX
