/*
 * Exercises the sewing window's settings and stitch-size dialogs as a whole, from a published
 * parameter to the shown widget and from a touch back to the request it sends. Parameters are sent
 * from the peer, settled and then drained on the UI thread; widgets are found by their table names
 * and read or pressed there. Requests collect in the parameter owner's record, which is emptied by
 * each reading, so a test clears it before the step it wants to measure. Publishing and reading
 * requests belong outside onUi, while up, select, fire and hold belong inside it. Further down,
 * one group adds knob encoders to count their mappings and another adds bitmap faces to check
 * drawn pixels.
 */
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/stitchsnapshottestsupport.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/testing/cparametermessagestest.h"
#include "peg/PegMessage.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "peg/PegMessageQueue.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Shared ground of the tests: it installs the combination preview, keeps an owner that records
    // requests, and offers helpers that address decks and buttons by name.
    class UIMRXSewingSettings : public test::CSewingWindowFixture {
    protected:
        // With the combination preview the dialog reads its selection from.
        void SetUp() override
        {
            // Set before the base SetUp, so that a control built from there on finds the factory.
            // Without it the control's snapshot would not be the combination the dialog asks for.
            UICSew::CUICSewControl::setPartsFactory(&UICSew::CUICSewStitchSnapshotPartsFactory::getInstance());
            CSewingWindowFixture::SetUp();
            // The owner of the parameters the pages change.
            runOn(peer, [this] {
                // Made on the peer, and released there again in TearDown, so that the owner lives
                // on one thread.
                owner = std::make_unique<PARI::test::COwner>();
                // Requests are recorded for the ids in this list. A test that expects a request
                // for another parameter has to add its id here first.
                for (std::int32_t id : { 12, 13, 23, 128, 167, 302, 303, 304, 334, 338, 395, 520, 521, 617, 618, 408, 583, 584 })
                    owner->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
        }
        void TearDown() override
        {
            // Undone in the reverse order of SetUp: the owner goes while the peer still runs, then
            // the window. The factory is static and is cleared last, so it does not reach into the
            // next test.
            runOn(peer, [this] { owner.reset(); });
            CSewingWindowFixture::TearDown();
            UICSew::CUICSewControl::setPartsFactory(nullptr);
        }
        // The limits matter as much as the value: wrap-around, a button's refusal at its limit and
        // the choice of the width card depend on them. For parameter 196 a maximum of 2.76 picks
        // the wide card whatever the value is.
        void publishFloat(std::int32_t id, float value, float min, float max)
        {
            publish(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value), new PARI::CVariant(min),
                new PARI::CVariant(max));
        }
        // The values the owner was asked to take since the last call.
        std::vector<float> requests()
        {
            // Waits for requests still on their way; read too early, they would turn up in the
            // next call instead.
            oxf::test::settle();
            std::vector<float> out;
            for (const PARI::test::CSeen& seen : owner->take())
                out.push_back(std::stof(seen.value));
            // The ids are dropped here, so this suits tests that move one parameter at a time.
            // Where the id or the order across parameters counts, seen() gives the full records.
            return out;
        }
        std::vector<PARI::test::CSeen> seen()
        {
            oxf::test::settle();
            return owner->take();
        }
        // A touch on the button through the kit's hit test, once what
        // slides in has come to rest.
        void fire(const char* name)
        {
            ticks(12);
            click(name);
            drain();
        }
        // Ticks of 50 ms a button is held for the kit's auto-repeat to run
        // that many times: the first after 9, then every 7.
        static int repeatTicks(int repeats) { return repeats == 0 ? 0 : 9 + 7 * (repeats - 1); }
        // The button held down through the hit test for that many ticks,
        // then lifted; UI thread.
        void hold(const char* name, int held)
        {
            // Null both for a wrong kind of widget and for one that cannot be clicked. A failed
            // ASSERT leaves this helper alone, and the calling test goes on after it.
            auto* button = clickable(name);
            ASSERT_NE(button, nullptr) << name;
            ticks(12);
            ASSERT_TRUE(onScreen(*button)) << name << " is not on the screen";
            // Looks for a point at which the hit test really ends at this button, as its middle
            // may be covered by another widget.
            const std::optional<PegPoint> at = test::pointReaching(root, button);
            ASSERT_TRUE(at.has_value()) << name << ": no touch inside it reaches it";
            touchAt(*at, PegMessage::pointerDown);
            // With 0 ticks the finger lifts at once, which is a single press. With 9 ticks the
            // press is followed by one repeat.
            ticks(held);
            // Lifted at the same point, so that buttons which act on release take it as a press of
            // theirs.
            touchAt(*at, PegMessage::pointerUp);
        }
        std::unique_ptr<PARI::test::COwner> owner;
        // The sewing screens up, the main screen shown.
        void up()
        {
            // The order counts: the screens are initialised first, then run mode starts, and only
            // then is the root hung into the test's screen. The drain lets the messages of all
            // that arrive before a test looks at a widget.
            sewing->init();
            sewing->onStartRunMode(0, 1);
            // Shown on the test's screen, so that shows and hides run.
            if (window->getRoot()->parent() == nullptr)
                root->addChild(window->getRoot());
            drain();
        }
        // Published as the parameter's owner would, then taken in.
        void publish(PARI::PARAM_ID id, PARI::CVariant* value, PARI::CVariant* min = nullptr,
            PARI::CVariant* max = nullptr)
        {
            // Without limits the parameter carries its value alone, which is what publishBool
            // relies on.
            PARI::CParameterPtr parameter(new PARI::CParameter(id, value, min, max));
            // Sent from the peer, so the change reaches the UI by message as it would from a
            // parameter's owner.
            runOn(peer, [&] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(parameter);
            });
            // Two waits are needed: the first until the message has travelled, the second until
            // the UI thread has handled it. Because the second one goes to the UI thread itself,
            // publish is called from outside onUi.
            oxf::test::settle();
            drainOnUi();
        }
        void publishBool(std::int32_t id, bool on) { publish(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(on)); }
        bool shown(const char* name) { return built(name)->isShown(); }
        UIF::CUIFValueModel* model(const char* deckName) { return deck(deckName)->getValueModel(); }
        void select(const char* deckName, float k)
        {
            UIF::CUIFValueModel* m = model(deckName);
            // The card is counted from the model's minimum, so 0 means the first card whatever
            // number the model's range starts with.
            m->setValue(m->getMin() + k);
            drain();
            // The right-hand deck changes once the shown card has slid out.
            if (std::string(deckName) == "rightDeck")
                ticks(12);
        }
        // Null when the widget is no clickable; callers that are not sure of the kind check for
        // it.
        UIF::CUIFClickable* clickable(const char* name) { return dynamic_cast<UIF::CUIFClickable*>(built(name)); }
        // The table name of the widget.
        std::string nameOf(PegThing* thing)
        {
            for (const char* n : kGridCells)
                if (built(n) == thing)
                    return n;
            // A widget outside the table turns into "?", so a foreign item in the grid shows up as
            // a difference in the compared order.
            return "?";
        }
        // Used for looking up by identity, so the order here means nothing; the expected reading
        // order stands in the grid test.
        static constexpr const char* kGridCells[] = { "stRepeat", "stSkip", "stSibling", "stDelete", "stMirrorV",
            "stElongation", "stBalance", "stOrientation", "stSubdivider", "stTapering", "stCombiEdit", "stTriple",
            "stDistortion", "stMirrorH" };
    };

    TEST_F(UIMRXSewingSettings, TheDialogOpensItsPageDeckAndSetsTheOpenFlag)
    {
        onUi([this] {
            up();
            // Card 1 of the right-hand deck is the settings dialog, which is why the other tests
            // open it with select("rightDeck", 1).
            EXPECT_EQ(cards("rightDeck")[1], built("settingsDialog"));
            ASSERT_EQ(cards("stPageDeck").size(), 12U);
            EXPECT_EQ(cards("stPageDeck")[0], built("stMain"));
            // Twelve cards, counted from 0, give the model a span of 11.
            EXPECT_FLOAT_EQ(model("stPageDeck")->getMax() - model("stPageDeck")->getMin(), 11.0F);
            // The deck and the binding share one model object, so a test can turn pages through
            // either of them.
            EXPECT_EQ(model("stPageDeck"), window->getBoundValueModel(sewing::eSettingsPage));
            EXPECT_EQ(cards("stEntryDeck"), (std::vector { built("stPagesPanel"), built("stKeypadCard") }));
            UIF::CUIFValueModel* open = window->getBoundValueModel(sewing::eSettingsOpen);
            EXPECT_FLOAT_EQ(open->getValue(), 0.0F);

            // The entry deck is moved to the keypad first; otherwise the return to the pages on
            // opening could not be noticed.
            select("stEntryDeck", 1);
            select("rightDeck", 1);
            EXPECT_TRUE(shown("settingsDialog"));
            EXPECT_FLOAT_EQ(open->getValue(), 1.0F);
            EXPECT_FLOAT_EQ(model("stEntryDeck")->getValue() - model("stEntryDeck")->getMin(), 0.0F)
                << "the number-entry deck shows the pages again";
            select("rightDeck", 0);
            EXPECT_FLOAT_EQ(open->getValue(), 0.0F);
            sewing->deinit();
        });
    }

    // The grid keeps its cells in reading order of the places they are
    // given; a cell leaves no gap only when its own widget hides.
    TEST_F(UIMRXSewingSettings, TheFunctionGridStandsInFiveRowsOfThree)
    {
        onUi([this] {
            up();
            auto* grid = dynamic_cast<UIF::CUIFGridPanel*>(built("stGrid"));
            ASSERT_NE(grid, nullptr);
            std::vector<std::string> order;
            // Goes by the items as the grid holds them, not by their coordinates, since the grid's
            // own order decides where each cell lands.
            for (PegThing* item : grid->getItems())
                order.push_back(nameOf(item));
            // Fourteen cells stand in fifteen places, so the last row has one place free.
            EXPECT_EQ(order,
                (std::vector<std::string> { "stRepeat", "stMirrorH", "stMirrorV", "stDelete", "stCombiEdit",
                    "stSubdivider", "stBalance", "stElongation", "stTriple", "stSibling", "stSkip", "stOrientation",
                    "stDistortion", "stTapering" }));
            // Without the needle-bar clutch the skip cell is an empty card.
            EXPECT_FLOAT_EQ(model("stSkip")->getValue(), 0.0F);
            sewing->deinit();
        });
    }

    // Which card each cell shows: single mode, a combination with one
    // pattern selected, all patterns selected.
    TEST_F(UIMRXSewingSettings, TheCellsSwapWithTheModeAndTheSelection)
    {
        // The combination figure is published as parameter 81, while the figure for all patterns
        // is set straight on the bound model. The two lists name cards that must be up and cards
        // that must be down.
        struct SCase {
            const char* what;
            float combination;
            float all;
            std::vector<const char*> shown;
            std::vector<const char*> hidden;
        };
        // The cases run one after another on the same window, so each one also checks the change
        // away from the cards of the case before.
        const std::vector<SCase> cases {
            { "single", 0, 0,
                { "stRepeatSingle", "stSiblingButton", "stMirrorVButton", "stMirrorHButton", "stBalanceButton",
                    "stElongationButton", "stOrientationButton", "stDeleteOne", "stSubdividerTwin", "stCombiEditTwin",
                    "stSaveButton", "stResetButton" },
                { "stRepeatCombi", "stSubdividerButton", "stCombiEditButton", "stSaveTwin" } },
            { "one selected", 1, 0,
                { "stRepeatTwin", "stSiblingButton", "stMirrorVButton", "stMirrorHButton", "stBalanceButton",
                    "stElongationButton", "stOrientationButton", "stDeleteOne", "stSubdividerButton",
                    "stCombiEditButton", "stSaveTwin", "stResetTwin" },
                { "stRepeatSingle", "stRepeatAll", "stSaveButton" } },
            { "all selected", 1, 1,
                { "stRepeatAll", "stSiblingTwin", "stMirrorVTwin", "stMirrorHCombi", "stBalanceTwin",
                    "stElongationTwin", "stOrientationCombi", "stDeleteAll" },
                { "stRepeatTwin", "stSiblingButton", "stMirrorVButton", "stMirrorHButton", "stBalanceButton",
                    "stElongationButton", "stOrientationButton", "stDeleteOne" } },
        };
        onUi([this] {
            up();
            select("rightDeck", 1);
        });
        for (const SCase& c : cases) {
            // Published between two onUi blocks, because publish has to reach the UI thread on its
            // own.
            publishBool(81, c.combination != 0.0F);
            onUi([this, &c] {
                // Set by hand in place of a selection made in the preview. The drain lets the
                // decks that watch it change their cards.
                window->getBoundValueModel(sewing::eAllSelected)->setValue(c.all);
                drain();
                for (const char* n : c.shown)
                    EXPECT_TRUE(shown(n)) << c.what << ": " << n;
                // Checked as well, since a card that stayed up beside its replacement would pass
                // the first loop.
                for (const char* n : c.hidden)
                    EXPECT_FALSE(shown(n)) << c.what << ": " << n;
            });
        }
        onUi([this] { sewing->deinit(); });
    }

    TEST_F(UIMRXSewingSettings, OptionOneTwinsAndPressModes)
    {
        onUi([this] {
            up();
            // The names expected to carry the show-instead-of-hide option. A clickable that is in
            // the list below but not in this set, such as "stTriple", must not carry it, so a flag
            // too many fails as much as a missing one.
            const std::set<std::string> option1 { "stRepeatSingle", "stRepeatAll", "stSkipButton", "stSiblingButton",
                "stDeleteOne", "stDeleteAll", "stCuttingSpace", "stMirrorVButton", "stMirrorVTwin",
                "stElongationButton", "stElongationTwin", "stBalanceButton", "stBalanceTwin", "stOrientationButton",
                "stOrientationCombi", "stTapering", "stCombiEditButton", "stMirrorHButton", "stMirrorHCombi",
                "stReverse", "stBackStep" };
            const char* clickables[] = { "stRepeatSingle", "stRepeatTwin", "stRepeatAll", "stSkipButton",
                "stSkipTwin", "stSiblingButton", "stSiblingTwin", "stDeleteOne", "stDeleteAll", "stCuttingSpace",
                "stMirrorVButton", "stMirrorVTwin", "stElongationButton", "stElongationTwin", "stBalanceButton",
                "stBalanceTwin", "stOrientationButton", "stOrientationCombi", "stSubdividerTwin",
                "stSubdividerButton", "stTapering", "stCombiEditTwin", "stCombiEditButton", "stTriple",
                "stDistortion", "stMirrorHButton", "stMirrorHCombi", "stReverse", "stBackStep", "stSaveButton",
                "stSaveTwin", "stResetButton", "stResetTwin" };
            // One model serves all the twins below, which makes them stay disabled together.
            UIF::CUIFValueModel* twin = window->getBoundValueModel(sewing::eDisabledTwin);
            for (const char* n : clickables) {
                UIF::CUIFClickable* c = clickable(n);
                ASSERT_NE(c, nullptr) << n;
                EXPECT_EQ((c->getOptionFlags() & UIF::CUIFClickable::kOptionShowInsteadOfHide) != 0,
                    option1.count(n) == 1)
                    << n;
                if (std::string(n).ends_with("Twin")) {
                    EXPECT_EQ(c->getPresentationModel(), twin) << n;
                    EXPECT_FALSE(c->isEnabled()) << n << " never reacts";
                }
            }
            // These cells tell a short press from a long one, which the test of the repeat cell
            // further down relies on.
            for (const char* n : { "stRepeatSingle", "stRepeatTwin", "stRepeatAll", "stSkipButton", "stSkipTwin",
                     "stSiblingButton", "stSiblingTwin" })
                EXPECT_EQ(clickable(n)->getRepeatMode(), UIF::CUIFClickable::eRepeatLongPress) << n;
            // Grid buttons act on release; the close button too, the rest of
            // the page on the press.
            EXPECT_FALSE(clickable("stTapering")->firesOnPress());
            EXPECT_FALSE(clickable("stMainClose")->firesOnPress());
            for (const char* n : { "stMainBack", "stMainEntry", "stReverse", "stSaveButton", "stBarMiddle" })
                EXPECT_TRUE(clickable(n)->firesOnPress()) << n;
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingSettings, BalancePageSetsItsFlagAndPicksTheSideWayView)
    {
        onUi([this] {
            up();
            EXPECT_EQ(built("stBalanceView")->getName(), std::string("BalanceView"));
            EXPECT_EQ(built("stBalanceViewSideWay")->getName(), std::string("BalanceViewSideWay"));
            select("rightDeck", 1);
            // Nothing has been published yet, so the balance sum is still 0 and the straight view
            // is the one to expect.
            select("stPageDeck", 1);
            EXPECT_FLOAT_EQ(window->getBoundValueModel(sewing::eBalanceOpen)->getValue(), 1.0F);
            EXPECT_TRUE(shown("stViewStraight"));
            EXPECT_FALSE(shown("stViewSideway"));
        });
        // Any of sideway motion, combination mode or the length-control
        // feature turns the sum away from 0.
        for (std::int32_t id : { 120, 81 }) {
            // One source at a time is switched on, which shows that a single one is enough.
            publishBool(id, true);
            onUi([this, id] {
                EXPECT_TRUE(shown("stViewSideway")) << id;
                EXPECT_FALSE(shown("stViewStraight")) << id;
            });
            // Switched off again, so that the next id starts from a sum of 0 and does not pass on
            // the strength of this one.
            publishBool(id, false);
        }
        onUi([this] {
            // The flag belongs to the page being shown, so turning back to page 0 clears it while
            // the dialog stays open.
            select("stPageDeck", 0);
            EXPECT_FLOAT_EQ(window->getBoundValueModel(sewing::eBalanceOpen)->getValue(), 0.0F);
            sewing->deinit();
        });
    }

    // The balance page draws the selected pattern in its view, straight and
    // side-way: the views stand on the preview's selected-pattern model.
    TEST_F(UIMRXSewingSettings, TheBalancePageDrawsTheSelectedPatternsStitches)
    {
        constexpr std::uint32_t kLine = 0xF0F0F0u; // the views' line colour
        // Counts pixels of exactly the line colour within the widget's outer rectangle, both edges
        // included. It reads what was last drawn, so paint has to come before it.
        const auto stitchPixels = [this, kLine](const char* view) {
            const PegRect r = built(view)->outerRect();
            int count = 0;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    count += pixel(x, y) == kLine ? 1 : 0;
            return count;
        };
        onUi([&] {
            up();
            select("rightDeck", 1);
            select("stPageDeck", 1);
            // Lets the slides come to rest; before that the view may not yet be drawn where its
            // rectangle says.
            ticks(12);
            paint();
            EXPECT_TRUE(shown("stBalanceView"));
            // The zero is the base line: it shows that neither the background nor a frame has the
            // line colour, so later pixels must come from stitches.
            EXPECT_EQ(stitchPixels("stBalanceView"), 0) << "nothing selected, nothing drawn";
            // The preview hears the machine's selection, as the control's
            // initialisation has it.
            window->getSewControl()->getCombinationSnapshot()->initialize(UICI::CUIConfirmationTokenPtr());
        });
        // A pattern as the stitch manager sends it, then selected.
        runOn(peer, [] {
            SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender snapshot;
            // One pattern with index 0, made of a single segment with four equal steps.
            snapshot.send(UICSew::test::makeStitches({ { .index = 0,
                              .segments = { std::vector<UICSew::test::Step>(4, UICSew::test::Step { 400, 1000 }) } } }),
                true);
        });
        oxf::test::settle();
        drainOnUi();
        // The index 0 names the pattern sent just before. The snapshot alone selects nothing; the
        // view needs this second message.
        PARI::CParameterPtr selected
            = PARI::test::CParameterMessagesTest::intParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 0, 0, 0);
        selected->setTempValue(new PARI::CVariant(static_cast<std::int32_t>(0)));
        runOn(peer, [&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(selected);
        });
        oxf::test::settle();
        drainOnUi();
        onUi([&] {
            paint();
            // A loose lower bound, because the exact number of pixels depends on how the view
            // scales the pattern.
            EXPECT_GT(stitchPixels("stBalanceView"), 10) << "the stitches inside the straight view";
        });
        // Only the view changes here. No new snapshot is sent, so the side-way view must draw from
        // the same selected-pattern model.
        publishBool(120, true);
        onUi([&] {
            paint();
            EXPECT_TRUE(shown("stBalanceViewSideWay"));
            EXPECT_GT(stitchPixels("stBalanceViewSideWay"), 10) << "and inside the side-way view";
            sewing->deinit();
        });
        publishBool(120, false);
    }

    // What one press (or one repeat) of a button asks of the parameter's
    // owner, from a published value within published limits.
    TEST_F(UIMRXSewingSettings, StepsOfTheValueButtons)
    {
        // A button that reacts asks once for the press and once per repeat, so 12 repeats give 13
        // entries. An empty list means the button must ask for nothing.
        struct SCase {
            const char* button;
            std::int32_t id;
            float value, min, max;
            int repeats; // of the held button
            std::vector<float> asked;
        };
        // Whole steps add first and round then: 3.4 plus 1 is 4.4 and asks for 4, and 1.37 plus 1
        // is 2.37 and asks for 2. For 2.5 plus 1 the result lies above the maximum of 3, so the
        // minimum 1 is asked for.
        const std::vector<SCase> cases {
            // Held plus: faster the longer it is held.
            { "stBalanceXPlus", 12, 0.0F, -1.0F, 1.0F, 12,
                { 0.01F, 0.01F, 0.01F, 0.02F, 0.03F, 0.04F, 0.06F, 0.08F, 0.09F, 0.10F, 0.10F, 0.10F, 0.10F } },
            // No wrap-around: at the limit the button takes no touch.
            { "stBalanceYPlus", 13, 1.0F, -1.0F, 1.0F, 0, {} },
            { "stBalanceXMinus", 12, -1.0F, -1.0F, 1.0F, 0, {} },
            // Whole steps round to whole numbers.
            { "stTaperPlus", 304, 3.4F, 0.0F, 20.0F, 0, { 4.0F } },
            { "stTaperMinus", 304, 3.4F, 0.0F, 20.0F, 0, { 2.0F } },
            // Plus 100 % rounds, and wraps to the minimum above the maximum.
            { "stElongHundred", 520, 1.37F, 1.0F, 3.0F, 0, { 2.0F } },
            { "stElongHundred", 520, 2.5F, 1.0F, 3.0F, 0, { 1.0F } },
            // Small steps neither round nor leave the range.
            { "stElongPlus", 520, 1.37F, 1.0F, 3.0F, 0, { 1.38F } },
            { "stElongPlus", 520, 3.0F, 1.0F, 3.0F, 0, {} },
            { "stDensityMinus", 521, 0.4F, 0.1F, 1.0F, 0, { 0.35F } },
            { "stDarnPlus", 395, 10.0F, 5.0F, 30.0F, 0, { 10.5F } },
            // Direction buttons set their angle.
            { "stOrientAngle90", 334, 0.0F, 0.0F, 359.5F, 0, { 90.0F } },
            { "stOrientAngle0", 334, 180.0F, 0.0F, 359.5F, 0, { 0.0F } },
        };
        // A tapering pattern: its length page holds the taper buttons.
        publishBool(PARI::SEW_TAPERING_IS_ACTIVE, true);
        onUi([this] { up(); });
        for (const SCase& c : cases) {
            // Each case starts from its own published value. Requests are not published back, so
            // during a held press the value stays put: from 0 each request shows the bare step,
            // which grows from 0.01 to 0.10.
            publishFloat(c.id, c.value, c.min, c.max);
            // Read and thrown away, so that only what the button asks for is counted.
            requests();
            onUi([this, &c] {
                // Brings up the page that holds the button, as a touch cannot reach it otherwise.
                reveal(c.button);
                // For 12 repeats this holds the button for 9 + 7 * 11 = 86 ticks.
                hold(c.button, repeatTicks(c.repeats));
            });
            const std::vector<float> asked = requests();
            // The sizes must agree before the loop, which indexes the expected list by the
            // requests received.
            ASSERT_EQ(asked.size(), c.asked.size()) << c.button;
            for (std::size_t i = 0; i < asked.size(); ++i)
                EXPECT_NEAR(asked[i], c.asked[i], 1e-4) << c.button << " press " << i;
        }
        onUi([this] { sewing->deinit(); });
    }

    TEST_F(UIMRXSewingSettings, LabelsOfThePages)
    {
        struct SCase {
            const char* label;
            std::int32_t id;
            float value;
            const char* text;
        };
        // Rounding to the step decides these texts: 12.3 with a step of 0.5 reads 12.5, 0.44 with
        // 0.1 reads 0.4, and 0.43 with 0.05 reads 0.45.
        const SCase cases[] = {
            { "stHoleUpper", 167, 12.3F, "10.5 mm" },
            { "stHoleLower", 167, 12.3F, "12.5 mm" },
            { "stHoleDialLabel", 167, 12.3F, "10.5" },
            { "stSlitLabel", 128, 0.44F, "0.4 mm" },
            { "stElongDialLabel", 520, 1.5F, "150 %" },
            { "stDensityDialLabel", 521, 0.43F, "0.45 mm" },
            { "stDualDialLabel", 408, 0.025F, "0.10" },
        };
        onUi([this] { up(); });
        for (const SCase& c : cases) {
            // The limits 0 to 50 are wide enough to hold the value of each row.
            publishFloat(c.id, c.value, 0.0F, 50.0F);
            onUi([this, &c] {
                auto* text = dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(
                    built(c.label)->getPresentationModel());
                ASSERT_NE(text, nullptr) << c.label;
                // The result is not used. The call stands before getText so that the text is that
                // of the value just published.
                text->getTextProvider();
                EXPECT_STREQ(text->getText(), c.text) << c.label;
            });
        }
        onUi([this] { sewing->deinit(); });
    }

    // The sibling button's icon: the variants of the pattern decide the
    // family, the index the icon.
    TEST_F(UIMRXSewingSettings, TheSiblingIconFollowsTheNumberOfVariantsAndTheIndex)
    {
        // The number of variants less one is published as the maximum of parameter 562, so 1
        // stands for two variants and 2 for three.
        struct SCase {
            float variantsLess1;
            float index;
            const char* family;
            const char* icon;
        };
        // From the second row to the third only the maximum changes while the index stays at 0.
        // The family has to follow the limits alone, without a change of value.
        const SCase cases[] = {
            { 1, 1, "stSiblingIconTwo", "stSiblingIcon1" },
            { 1, 0, "stSiblingIconTwo", "stSiblingIcon0" },
            // Another pattern, at its first variant as well.
            { 2, 0, "stSiblingIconThree", "stSiblingIconThree0" },
            { 2, 2, "stSiblingIconThree", "stSiblingIconThree2" },
        };
        // A pattern with variants is chosen before the screens come up.
        publishFloat(562, 0.0F, 0.0F, 1.0F);
        onUi([this] { up(); });
        // Gives null for a missing deck or one without a current card, so the comparison fails
        // with a message and nothing is dereferenced.
        auto current = [this](const char* deckName) {
            UIF::CUIFCardDeck* d = deck(deckName);
            return d != nullptr && d->getCurrentCard() != nullptr ? d->getCurrentCard()->getWidget() : nullptr;
        };
        for (const SCase& c : cases) {
            publishFloat(562, c.index, 0.0F, c.variantsLess1);
            onUi([&] {
                // The decks are nested: the card shown by the outer one is the family's deck, and
                // that deck's own card is the icon.
                EXPECT_EQ(current("stSiblingIcon"), built(c.family)) << c.icon;
                EXPECT_EQ(current(c.family), built(c.icon)) << c.icon;
            });
        }
        onUi([this] { sewing->deinit(); });
    }

    // Each style press sets the centre line and the angle, in that order,
    // then selects the style, which the style deck follows.
    TEST_F(UIMRXSewingSettings, TaperingStylesSetTheirParametersThenTheStyle)
    {
        // The style is the card of the style deck counted from 0, so "stStyle1" goes with 0 and
        // "stStyle5" with 4.
        struct SCase {
            const char* button;
            std::vector<PARI::test::CSeen> asked;
            float style;
        };
        // The fifth style keeps the values as they are and has no expected requests. It comes
        // first and again last, so that the editors used after the loop find it selected.
        const SCase cases[] = {
            { "stStyle5", {}, 4 },
            { "stStyle1", { { 302, "0.000000" }, { 303, "45.000000" } }, 0 },
            { "stStyle2", { { 302, "-1.000000" }, { 303, "45.000000" } }, 1 },
            { "stStyle3", { { 302, "1.000000" }, { 303, "45.000000" } }, 2 },
            { "stStyle4", { { 302, "-1.000000" }, { 303, "60.000000" } }, 3 },
            { "stStyle5", {}, 4 },
        };
        // The limits leave room for what the styles ask: -1 to 1 for the centre line and 45 to 60
        // for the angle.
        publishFloat(302, 0.3F, -2.0F, 2.0F);
        publishFloat(303, 45.0F, 30.0F, 90.0F);
        onUi([this] {
            up();
            select("rightDeck", 1);
            select("stPageDeck", 7);
        });
        // Clears what opening the page may have asked for.
        seen();
        for (const SCase& c : cases) {
            // Read on the UI thread right after the press, then compared outside it; -1 matches no
            // style if the reading failed.
            float style = -1;
            onUi([this, &c, &style] {
                fire(c.button);
                drain();
                style = model("stStyleDeck")->getValue() - model("stStyleDeck")->getMin();
            });
            // Only the centre line and the angle are kept, in the order they came, as the press
            // may touch other parameters too.
            std::vector<PARI::test::CSeen> asked;
            for (const PARI::test::CSeen& one : seen())
                if (one.id == 302 || one.id == 303)
                    asked.push_back(one);
            // The style model may then ask for its own values.
            ASSERT_GE(asked.size(), c.asked.size()) << c.button;
            // Compares the leading requests only, which is where the order of centre line before
            // angle is checked.
            for (std::size_t i = 0; i < c.asked.size(); ++i) {
                EXPECT_EQ(asked[i].id, c.asked[i].id) << c.button;
                EXPECT_NEAR(std::stof(asked[i].value), std::stof(c.asked[i].value), 1e-4) << c.button;
            }
            EXPECT_FLOAT_EQ(style, c.style) << c.button;
        }
        // The own style's editors add their steps to the values.
        onUi([this] {
            // The styles' requests were never published back, so the editors still start from 0.3
            // and 45: one step down gives 0.2, one step up gives 50.
            fire("stStyleCentreMinus");
            fire("stStyleAnglePlus");
        });
        const std::vector<PARI::test::CSeen> own = seen();
        ASSERT_EQ(own.size(), 2U);
        EXPECT_EQ(own[0].id, 302);
        EXPECT_NEAR(std::stof(own[0].value), 0.2F, 1e-4);
        EXPECT_EQ(own[1].id, 303);
        EXPECT_NEAR(std::stof(own[1].value), 50.0F, 1e-4);
        onUi([this] { sewing->deinit(); });
    }

    TEST_F(UIMRXSewingSettings, CombinationEditSelectsAllAndFallsBackToTheMainPage)
    {
        // Combination mode is on before the screens come up, so the edit page has a combination to
        // work on.
        publishBool(81, true);
        onUi([this] {
            up();
            select("rightDeck", 1);
            UIF::CUIFValueModel* all = window->getBoundValueModel(sewing::eAllSelected);
            UIF::CUIFValueModel* page = window->getBoundValueModel(sewing::eSettingsPage);
            // Nothing but the page is set here, so a value of 1 in the selection model can only
            // come from showing the page.
            select("stPageDeck", 8);
            EXPECT_FLOAT_EQ(all->getValue(), 1.0F) << "showing the page selects all patterns";
            EXPECT_TRUE(shown("stCombiAll"));
            // Moved off its first page on purpose; without this the later check that it opens on
            // the select-all page would prove nothing.
            select("stCombiDeck", 1);
            EXPECT_TRUE(shown("stCombiOrient"));
            // Leaving the page deselects them and returns to page 0, and the
            // edit deck opens on its select-all page again.
            select("stPageDeck", 0);
            EXPECT_FLOAT_EQ(all->getValue(), 0.0F);
            EXPECT_FLOAT_EQ(page->getValue() - page->getMin(), 0.0F);
            select("stPageDeck", 8);
            EXPECT_TRUE(shown("stCombiAll"));
            // The selection drops: the watcher's hidden button clicks itself.
            all->setValue(0.0F);
            drain();
            EXPECT_FLOAT_EQ(page->getValue() - page->getMin(), 0.0F);
            EXPECT_TRUE(shown("stMain"));
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingSettings, ContextHelpOverTheOrientationPageNamesItsItemsOrThePage)
    {
        // The help a touch in help mode opens: the nearest help id at or
        // above what the kit finds under the finger.
        auto helpOver = [this](const char* name) {
            auto* button = clickable(name);
            EXPECT_NE(button, nullptr) << name;
            // ASSERT needs a function without a result, so this lambda checks with EXPECT and
            // returns an empty string by hand.
            if (button == nullptr)
                return std::string();
            const std::optional<PegPoint> at = test::pointReaching(root, button);
            EXPECT_TRUE(at.has_value()) << name;
            if (!at)
                return std::string();
            // Climbs from the touched thing through its parents and takes the first id that is not
            // empty. The minus button has none, so the search ends at the page's "w0374", while
            // the dial answers with its own.
            for (PegThing* thing = root->findThingAt(*at); thing != nullptr; thing = thing->parent()) {
                auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
                if (widget != nullptr && widget->getHelpId() != nullptr && *widget->getHelpId() != '\0')
                    return std::string(widget->getHelpId());
            }
            return std::string();
        };
        publishBool(81, true);
        // The angle has to be known before its page opens, as a dial shows once its parameter has
        // a value.
        publishFloat(338, 90.0F, 0.0F, 360.0F);
        onUi([&] {
            up();
            select("rightDeck", 1);
            select("stPageDeck", 8);
            select("stCombiDeck", 1);
            ticks(12);
            // Holds one kind of each: buttons that fall back to the page, the dial, and direction
            // buttons with ids of their own.
            const std::pair<const char*, const char*> cases[] = {
                // The minus and plus buttons have none of their own.
                { "stCombiAngleMinus", "w0374" },
                { "stCombiAnglePlus", "w0374" },
                { "stCombiAngleDial", "w4744" },
                { "stCombiAngleAngle180", "w4631" },
                { "stCombiAngleAngle0", "w4627" },
            };
            for (const auto& [name, help] : cases)
                EXPECT_EQ(helpOver(name), help) << name;
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingSettings, TheKeypadsEditTheirTextModels)
    {
        onUi([this] {
            up();
            select("rightDeck", 1);
            // These are the texts the window hands out for its bindings, so what a key types can
            // be read here without going through a label.
            UICUtil::CUIModelText* repeat = window->getRepeatCountText();
            UICUtil::CUIModelText* number = window->getPatternNumberText();
            ASSERT_NE(repeat, nullptr);
            ASSERT_NE(number, nullptr);
            // Page 11 is the repeat page, whose keypad edits the repeat text.
            select("stPageDeck", 11);
            for (const char* key : { "stRepeatPadKey1", "stRepeatPadKey0", "stRepeatPadKey7" })
                fire(key);
            EXPECT_STREQ(repeat->getText(), "107");
            // Held delete: one character per repeat.
            fire("stRepeatPadDelete");
            // A single press takes off the last character, so "107" becomes "10".
            EXPECT_STREQ(repeat->getText(), "10");
            // Nine ticks make one press and one repeat, which together take off both characters
            // that are left.
            hold("stRepeatPadDelete", repeatTicks(1));
            EXPECT_STREQ(repeat->getText(), "");
            fire("stRepeatPadKey5");
            fire("stRepeatPadCancel");
            EXPECT_STREQ(repeat->getText(), "") << "cancel clears the text";

            // The pattern-number keypad, from the main page: every way out
            // ends on the pages.
            select("stPageDeck", 0);
            // Each way out starts again from the main page, so a way that failed to return would
            // also disturb the next round.
            for (const char* out : { "stNumberPadConfirm", "stNumberPadCancel", "stKeypadEntry" }) {
                fire("stMainEntry");
                drain();
                EXPECT_TRUE(shown("stKeypadCard")) << out;
                fire("stNumberPadKey4");
                fire(out);
                drain();
                EXPECT_TRUE(shown("stPagesPanel")) << out;
            }
            fire("stMainEntry");
            drain();
            // Unlike the three ways above, this one closes the whole dialog and does not go back
            // to the pages.
            fire("stKeypadClose");
            drain();
            EXPECT_FALSE(shown("settingsDialog")) << "close leaves the dialog";
            sewing->deinit();
        });
    }

    // The width dial in millimetres by the machine's width range, the
    // resize column by the stitch length, and the combination dialogs'
    // selection of all patterns.
    TEST_F(UIMRXSewingSettings, StitchSizeDialogs)
    {
        // The range becomes the maximum of parameter 196, which alone decides the card.
        struct SWidth {
            float range;
            const char* card;
            const char* label;
            const char* text;
        };
        // The two rows lie on either side of the limit. A width of 1.0 times 5.5 gives "5.5", and
        // the same width times 9.0 gives "9.0".
        const SWidth widths[] = { { 2.75F, "swNarrow", "swNarrowDialLabel", "5.5" },
            { 2.76F, "swWide", "swWideDialLabel", "9.0" } };
        // Stays at 1.0 for both machines, so the difference in the texts comes from the scale
        // alone.
        publishFloat(215, 1.0F, 0.2F, 1.0F);
        onUi([this] {
            up();
            select("rightDeck", 2);
            EXPECT_TRUE(shown("swPanel"));
        });
        for (const SWidth& w : widths) {
            publishFloat(196, 1.0F, 0.0F, w.range);
            onUi([this, &w] {
                EXPECT_TRUE(shown(w.card)) << w.range;
                auto* text = dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(built(w.label)->getPresentationModel());
                ASSERT_NE(text, nullptr);
                text->getTextProvider();
                EXPECT_STREQ(text->getText(), w.text) << w.range;
            });
        }
        onUi([this] { select("rightDeck", 3); });
        // Takes the last value below the limit and the limit itself, as the column must already
        // show at exactly 1.0.
        for (float length : { 0.99F, 1.0F }) {
            publishFloat(216, length, 0.2F, 2.0F);
            onUi([this, length] { EXPECT_EQ(shown("slResizeColumn"), length >= 1.0F) << length; });
        }
        // Gives the length dial its text: 0.5 times 6.0 millimetres reads "3.00".
        publishFloat(4, 0.5F, 0.2F, 2.0F);
        onUi([this] {
            UIF::CUIFValueModel* all = window->getBoundValueModel(sewing::eAllSelected);
            select("rightDeck", 4);
            EXPECT_FLOAT_EQ(all->getValue(), 1.0F);
            // Goes through the closed state between the two dialogs, so that the second one has to
            // select all patterns by itself.
            select("rightDeck", 0);
            EXPECT_FLOAT_EQ(all->getValue(), 0.0F);
            select("rightDeck", 5);
            EXPECT_FLOAT_EQ(all->getValue(), 1.0F);
            EXPECT_TRUE(shown("clAll"));
            auto* text = dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(built("clAllDialLabel")->getPresentationModel());
            ASSERT_NE(text, nullptr);
            text->getTextProvider();
            EXPECT_STREQ(text->getText(), "3.00");
            fire("clSame");
            select("rightDeck", 4);
            fire("cwSame");
        });
        const std::vector<PARI::test::CSeen> asked = seen();
        // One request per press and none for merely opening a dialog. The order is that of the
        // presses: 584 from the length dialog, then 583 from the width dialog.
        ASSERT_EQ(asked.size(), 2U);
        EXPECT_EQ(asked[0].id, 584);
        EXPECT_EQ(asked[1].id, 583);
        onUi([this] { sewing->deinit(); });
    }

    // With the right-hand deck on a fader model, each dialog registers its
    // own slide-out: a change of card waits for it.
    TEST_F(UIMRXSewingSettings, EachDialogRegistersItsSlideOut)
    {
        onUi([this] {
            up();
            // The deck's fader model is the main screen's.
            if (auto* faders = dynamic_cast<UIF::CUIFFader::CModel*>(model("rightDeck")))
                for (float card : { 1.0F, 2.0F, 3.0F, 4.0F, 5.0F }) {
                    // Cleared before each change, so that a fader found afterwards was registered
                    // by the dialog just shown and not by the one before.
                    faders->setExitFader(nullptr);
                    select("rightDeck", card);
                    EXPECT_NE(faders->getExitFader(), nullptr) << card;
                }
            sewing->deinit();
        });
    }

    // A main application with the knob map only.
    class CKnobApp {
    public:
        // The knobs are made first because the application is built on them. Construct it on the
        // UI thread before the screens come up.
        explicit CKnobApp(OMThread* thread)
        {
            knobs.make(thread);
            app = std::make_unique<test::CKnobMainApp>(thread, knobs);
        }
        ~CKnobApp()
        {
            // The application goes first, as it refers to the knobs that are dropped next.
            app.reset();
            knobs.drop();
        }
        // Knob 1 is the encoder at index 0, knob 2 the one at index 1.
        UICUtil::CUIManualIncrementEncoder& knob1() { return *knobs.encoders[0]; }
        UICUtil::CUIManualIncrementEncoder& knob2() { return *knobs.encoders[1]; }

    private:
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
    };

    // Each value page maps the knobs while it is shown and gives them back
    // when it hides: the null mappings of its body, then its dials'.
    TEST_F(UIMRXSewingSettings, ValuePagesMapTheKnobsWhileShown)
    {
        // The last two figures are the mappings a page adds to each knob, not the total on its
        // stack.
        struct SCase {
            const char* what;
            const char* deck;
            float card;
            std::size_t knob1, knob2;
        };
        // The decks differ: card 2 of the page deck is the orientation page, card 2 of the
        // right-hand deck the pattern width dialog.
        const SCase cases[] = {
            { "balance", "stPageDeck", 1, 2, 2 },
            { "orientation", "stPageDeck", 2, 1, 1 },
            // The buttonhole length maps the knobs only once its ellipse shows.
            { "buttonhole length", "stPageDeck", 3, 0, 0 },
            { "slit", "stPageDeck", 4, 1, 1 },
            { "distortion", "stPageDeck", 9, 2, 2 },
            { "dual feed", "stPageDeck", 10, 2, 2 },
            { "pattern width", "rightDeck", 2, 1, 0 },
            { "pattern length", "rightDeck", 3, 1, 2 },
        };
        // Held by the test across several onUi blocks, but made and reset inside them.
        std::unique_ptr<CKnobApp> app;
        onUi([this, &app] {
            // Made before up(), so that the screens find the knobs when they are built.
            app = std::make_unique<CKnobApp>(worker.thread.get());
            up();
            select("rightDeck", 1);
        });
        // A dial shows, and maps its knobs, once its parameter is known.
        for (std::int32_t id : { 12, 13, 334, 128, 617, 618, 408, 196, 215, 216, 776 })
            publishFloat(id, 1.0F, 0.0F, 359.0F);
        onUi([this, &app, &cases] {
            for (const SCase& c : cases) {
                // A mapping of another owner lies below.
                app->knob1().push(std::make_unique<UICUtil::CUIManualIncrementEncoder::CActionItem>(nullptr, 0.0F));
                app->knob2().push(std::make_unique<UICUtil::CUIManualIncrementEncoder::CActionItem>(nullptr, 0.0F));
                // The centre panel's own mappings stand with it.
                const std::size_t below1 = app->knob1().getBindingCount();
                const std::size_t below2 = app->knob2().getBindingCount();
                select(c.deck, c.card);
                EXPECT_EQ(app->knob1().getBindingCount(), below1 + c.knob1) << c.what;
                EXPECT_EQ(app->knob2().getBindingCount(), below2 + c.knob2) << c.what;
                // Both decks are set back whichever one the case used, which hides the page and
                // brings the starting state back.
                select("stPageDeck", 0);
                select("rightDeck", 1);
                EXPECT_EQ(app->knob1().getBindingCount(), below1) << c.what << " gives knob 1 back";
                EXPECT_EQ(app->knob2().getBindingCount(), below2) << c.what << " gives knob 2 back";
                // Takes off the mappings pushed at the start of the round, which leaves the stacks
                // as the next case expects them.
                app->knob1().pop();
                app->knob2().pop();
            }
            // The window closes and its messages are drained while the encoders still exist; the
            // application goes last.
            sewing->deinit();
            drain();
            app.reset();
        });
    }

    // The placement animation starts over at every show and maps the knobs
    // to the buttonhole length only once it has reached the ellipse.
    TEST_F(UIMRXSewingSettings, TheButtonholeAnimationBindsTheKnobsAtTheEllipse)
    {
        std::unique_ptr<CKnobApp> app;
        onUi([this, &app] {
            app = std::make_unique<CKnobApp>(worker.thread.get());
            up();
        });
        // The length must be known, as the ellipse's dial takes the knobs only with a value to
        // turn.
        publishFloat(167, 12.3F, 4.0F, 40.0F);
        onUi([this, &app] {
            auto* place = deck("stHolePlace");
            select("rightDeck", 1);
            // The centre panel's own mappings stand with it.
            const std::size_t below1 = app->knob1().getBindingCount();
            const std::size_t below2 = app->knob2().getBindingCount();
            // The second round shows that the animation starts over and does not stay at the
            // ellipse it had reached.
            for (int round = 0; round < 2; ++round) {
                select("stPageDeck", 3);
                EXPECT_TRUE(shown("stHolePlace0")) << round;
                // The page is up, but during the animation the knobs still belong to the centre
                // panel.
                EXPECT_EQ(app->knob1().getBindingCount(), below1) << round;
                // Without a running timer the ticks below would advance nothing, so this is
                // checked first.
                ASSERT_TRUE(queue->hasTimer(place, UIF::CUIFCardDeck::kAdvanceTimer)) << round;
                // The deck advances every 5 ticks of the kit's clock.
                ticks(4);
                EXPECT_TRUE(shown("stHolePlace0")) << round;
                // The fifth tick makes the change; after four the first picture must still be up.
                ticks(1);
                EXPECT_TRUE(shown("stHoleEllipse")) << round;
                EXPECT_EQ(app->knob1().getBindingCount(), below1 + 1) << round;
                EXPECT_EQ(app->knob2().getBindingCount(), below2 + 1) << round;
                // It stops there.
                ticks(10);
                // Ten more ticks would be enough for two further changes, so the deck really
                // rests, and the knobs are not mapped a second time.
                EXPECT_TRUE(shown("stHoleEllipse")) << round;
                EXPECT_EQ(app->knob1().getBindingCount(), below1 + 1) << round;
                select("stPageDeck", 0);
                EXPECT_EQ(app->knob1().getBindingCount(), below1) << round;
            }
            sewing->deinit();
            drain();
            app.reset();
        });
    }

    TEST_F(UIMRXSewingSettings, UpperFeedDisablesOrientationAndALatePageShowsTheLast)
    {
        publishFloat(334, 0.0F, 0.0F, 359.5F);
        publishFloat(338, 0.0F, 0.0F, 359.5F);
        // Starts with the feed off, so the buttons are seen enabled before they are seen disabled.
        for (bool upperFeed : { false, true }) {
            publishBool(325, upperFeed);
            onUi([this, upperFeed] {
                // The screens come up in the first pass only; the second pass changes the
                // parameter under a window already standing.
                if (window->getRoot() == nullptr)
                    up();
                for (const char* n : { "stOrientationButton", "stOrientationCombi", "stAllOrientation" })
                    EXPECT_EQ(clickable(n)->isEnabled(), !upperFeed) << n;
            });
        }
        onUi([this] {
            select("rightDeck", 1);
            // The value 14 lies beyond the last card: twelve pages end at index 11, so that one is
            // shown.
            window->getBoundValueModel(sewing::eSettingsPage)->setValue(14.0F);
            drain();
            EXPECT_TRUE(shown("stPage11")) << "index mode shows the last page";
            sewing->deinit();
        });
    }

    // A short press of the repeat cell changes nothing and opens the repeat
    // page; held, it asks for the default and opens nothing.
    TEST_F(UIMRXSewingSettings, TheRepeatCellOpensItsPageOrGoesBackToTheDefault)
    {
        // Three is both the current value and the one expected from the long press, so the number
        // of requests and the page tell the two kinds of press apart.
        publishFloat(23, 3.0F, 1.0F, 9.0F);
        // The single pattern's repeat cell.
        publishBool(81, false);
        onUi([this] {
            up();
            select("rightDeck", 1);
        });
        // Clears the record after the dialog has opened, so the counts below belong to the
        // presses.
        seen();
        onUi([this] {
            UIF::CUIFValueModel* page = window->getBoundValueModel(sewing::eSettingsPage);
            // Held past the long press's 10 ticks.
            hold("stRepeatSingle", 11);
            EXPECT_FLOAT_EQ(page->getValue() - page->getMin(), 0.0F) << "a long press opens nothing";
        });
        std::vector<PARI::test::CSeen> asked = seen();
        // Exactly one request: lifting the finger after a long press must not count as a short
        // press as well.
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 23);
        EXPECT_NEAR(std::stof(asked[0].value), 3.0F, 1e-4) << "the default";
        onUi([this] {
            UIF::CUIFValueModel* page = window->getBoundValueModel(sewing::eSettingsPage);
            fire("stRepeatSingle");
            drain();
            // The page opens on the short press, at index 11, which is the repeat page.
            EXPECT_FLOAT_EQ(page->getValue() - page->getMin(), 11.0F);
        });
        asked = seen();
        ASSERT_EQ(asked.size(), 1U) << "step 0 asks for the same value";
        EXPECT_NEAR(std::stof(asked[0].value), 3.0F, 1e-4);
        onUi([this] { sewing->deinit(); });
    }

    // Every page and dialog shows and draws, its slides run to their end.
    TEST_F(UIMRXSewingSettings, EveryPageAndDialogDraws)
    {
        onUi([this] {
            up();
            select("rightDeck", 1);
            for (float p = 0; p < 12; ++p) {
                select("stPageDeck", p);
                paint();
                // Page 8 is the combination edit page, which shows its select-all page; for the
                // others the panel that holds the pages is checked.
                EXPECT_TRUE(shown(cards("stPageDeck")[static_cast<std::size_t>(p)] == built("stPage8")
                        ? "stCombiAll"
                        : "stPagesPanel"))
                    << p;
            }
            // Goes back to the main page before the keypad comes up in place of the pages.
            select("stPageDeck", 0);
            select("stEntryDeck", 1);
            paint();
            EXPECT_TRUE(shown("stNumberPad"));
            // Cards 2 to 5 are the four stitch-size dialogs; card 1 was covered by the pages
            // above.
            for (float card : { 2.0F, 3.0F, 4.0F, 5.0F }) {
                select("rightDeck", card);
                paint();
                EXPECT_TRUE(cards("rightDeck")[static_cast<std::size_t>(card)]->isShown()) << card;
            }
            sewing->deinit();
        });
    }

    // Faces from a fixture archive: solid colours with a white border.
    class UIMRXSewingSettingsDrawn : public UIMRXSewingSettings {
    protected:
        // Each colour matches a face in SetUp: 0xC8 is 200, so 0, 0, 200 there is 0x0000C8 here.
        static constexpr std::uint32_t kPanel = 0x0000C8u;
        static constexpr std::uint32_t kIcon = 0xC80000u;
        static constexpr std::uint32_t kHandle = 0x00C800u;
        void SetUp() override
        {
            UIMRXSewingSettings::SetUp();
            // The archive has to exist before the factory is initialised below, as the factory
            // takes its faces from it.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "PANELIDIALOGNORMAL", 350, 480, 0, 0, 200 },
                    { "ICON_06_006_01NORMAL", 40, 40, 200, 0, 0 }, { "BUTTONIDIALOGSLIDERHANDLE", 60, 60, 0, 200, 0 } });
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The window is taken down first, since its widgets draw from the faces released
            // afterwards.
            UIMRXSewingSettings::TearDown();
            faces.reset();
        }
        // The slides and animations run out on the kit's clock.
        void settle(int ticks = 20)
        {
            // One tick at a time with a drain after each, so that what a tick sets off is handled
            // before the next one. The paint at the end makes the result readable by pixel.
            for (int i = 0; i < ticks; ++i) {
                queue->timerTick();
                drain();
            }
            paint();
        }
        // True at the first match. The right and lower edges are not included, so w and h are
        // plain sizes.
        bool anyIn(int x, int y, int w, int h, std::uint32_t colour)
        {
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i)
                    if (pixel(i, j) == colour)
                        return true;
            return false;
        }
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXSewingSettingsDrawn, TheMainPageTheEllipseAndTheHandleDraw)
    {
        publishBool(81, false);
        publishFloat(23, 1.0F, 1.0F, 9.0F);
        publishFloat(167, 12.3F, 4.0F, 40.0F);
        // The value lies halfway through its range: 0.6 less 0.2 is 0.4 of a span of 0.8. That
        // puts the handle's middle at about 104 of the scale's 209 pixels.
        publishFloat(215, 0.6F, 0.2F, 1.0F);
        // A maximum of 2.75 selects the narrow card, whose scale is measured below.
        publishFloat(196, 1.0F, 0.0F, 2.75F);
        onUi([this] {
            up();
            select("rightDeck", 1);
            settle();
            EXPECT_EQ(pixel(450 + 340, 470), kPanel) << "the main page's panel";
            // The grid's first cell, the repeat button, at the grid's top left.
            EXPECT_TRUE(anyIn(450 + 18 + 87, 71, 70, 70, kIcon)) << "the repeat icon";
            select("stPageDeck", 3);
            // Twenty ticks cover the slide and the five ticks of the placement animation, so the
            // ellipse has been reached.
            settle();
            EXPECT_TRUE(shown("stHoleEllipse"));
            EXPECT_TRUE(anyIn(450 + 25 + 52, 70 + 183, 200, 200, 0xFFFF00u)) << "the ellipse in yellow";
            select("stPageDeck", 0);
            select("rightDeck", 2);
            settle();
            // Halfway along the scale's 209 pixels from x 39.
            const int scaleLeft = 450 + 20 + 5;
            const int scaleTop = 66 + 100;
            // Searches eight pixels around the expected middle. The handle is 60 wide, so it
            // covers them even if it stands a few pixels off.
            EXPECT_TRUE(anyIn(scaleLeft + 39 + 104 - 4, scaleTop + 60, 8, 60, kHandle)) << "the handle at the value";
            // The search ends 40 pixels before the middle. The handle reaches 30 to the left,
            // which leaves 10 pixels of tolerance and still catches one that stands at the start
            // of the scale.
            EXPECT_FALSE(anyIn(scaleLeft, scaleTop + 60, 39 + 104 - 40, 60, kHandle)) << "nothing of it to the left";
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
