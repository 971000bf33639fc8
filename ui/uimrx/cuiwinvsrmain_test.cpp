// The stitch-regulator main screen over the real window: the settings side
// deck with its slides, the pattern-selection card's decks, and the
// stitch-size cards' mode and measure decks.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cvsrwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The constructor takes the default and the limits; the current value goes in separately
    // through setTempValue. Keeping the two apart lets a test publish 0.75 with a default of 0.5
    // and then see the dial ask for 0.5.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    // Two threads take part. The widget tree and its models are used inside onUi blocks, while the
    // parameter owner lives on the peer. The tests publish between the onUi blocks and not inside
    // them, and look at the effect in the next block.
    class UIMRXVsrMain : public test::CVSRWindowFixture {
    protected:
        // Brings up the window in run mode and drains the queue, so the tests find the decks
        // settled on their first cards. It has to be called on the UI thread.
        void start()
        {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
        }
        UIF::CUIFValueModel* side() const { return deck("sideDeck")->getValueModel(); }
        // Fires the button's action directly with repeat count 0, without a pointer message, so
        // neither the widget's place nor its enabled state is put to the test. Use touch() or
        // touchAt() where the pointer path matters. The drain lets the queued consequences happen
        // before the caller looks.
        void press(const char* name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
            ASSERT_NE(button, nullptr) << name;
            button->fireAction(0);
            drain();
        }
        int left(const char* name) const { return built(name)->outerRect().left; }
        // A touch at the middle of the widget, as the kit delivers it.
        void touch(const char* name, std::uint16_t type)
        {
            const PegRect r = built(name)->outerRect();
            PegMessage m(type, nullptr, 0);
            m.point = PegPoint { static_cast<std::int16_t>((r.left + r.right) / 2),
                static_cast<std::int16_t>((r.top + r.bottom) / 2) };
            // The message goes to the root with a point and not to the widget itself, so it takes
            // the same way as a real touch. One call sends one message: a test holds a button by
            // sending pointerDown, letting ticks pass and sending pointerUp later.
            root->dispatch(m);
            drain();
        }
        // A press and release at the point, as the kit delivers them.
        void touchAt(PegPoint at)
        {
            // The queue is drained after the press as well as after the release, so what the press
            // set off is done before the release arrives.
            for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                PegMessage m(type, nullptr, 0);
                m.point = at;
                root->dispatch(m);
                drain();
            }
        }
        // A missing model, provider or text comes back as an empty string, so a test can compare
        // the result without checking three pointers, and a failed comparison prints an empty text
        // instead of crashing.
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        // The values the owner of the size parameters was asked to take
        // since the last call.
        std::vector<float> requests()
        {
            // Messages to the owner cross threads, so they must have arrived before take() empties
            // its list. A bare requests() call therefore serves to throw away what came before the
            // step under test. The owner must exist: call listenAsOwner() first.
            oxf::test::settle();
            std::vector<float> out;
            for (const PARI::test::CSeen& seen : owner->take())
                out.push_back(std::stof(seen.value));
            return out;
        }
        // Registers for the two combination scales (3 and 4) and the two single-pattern sizes (215
        // and 216). The owner records what it is asked but publishes nothing back, so the
        // published value stays put however often a button is pressed.
        void listenAsOwner()
        {
            runOn(peer, [this] {
                owner = std::make_unique<PARI::test::COwner>();
                for (std::int32_t id : { 3, 4, 215, 216 })
                    owner->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
        }
        void TearDown() override
        {
            // The owner is made on the peer and has to be released there too, before the base
            // fixture takes the peer down. In tests that never called listenAsOwner() the reset
            // does nothing.
            runOn(peer, [this] { owner.reset(); });
            CVSRWindowFixture::TearDown();
        }
        std::unique_ptr<PARI::test::COwner> owner;
    };

    TEST_F(UIMRXVsrMain, TheSideDeckSlidesItsCardOutBeforeTheNextSlidesIn)
    {
        onUi([this] {
            start();
            // The deck's model has to be a fader model: that is what holds back a new value until
            // the shown card has slid out.
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(side());
            ASSERT_NE(fader, nullptr);
            EXPECT_LT(fader->getExitValue(), 0.0F) << "no home value";
            // Four cards make a span of 3. The tests address a card as getMin() plus its index, so
            // they do not depend on where the range starts.
            EXPECT_EQ(side()->getMax() - side()->getMin(), 3.0F);
            EXPECT_EQ(side()->getValue(), side()->getMin());
            EXPECT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("patternCard"));
            EXPECT_EQ(deck("sideDeck")->getCardCount(), 4U);
            // The side deck's slide-out waits on the screen deck.
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(window->getScreenModel())->getExitFader(), nullptr);
            // Lets the movement of the first display end, so that the position read next is the
            // panel's resting place.
            ticks(12);

            // 0 -> 1: the pattern card's inner panel slides 350 px out in ten
            // steps on the curve, then the width card shows.
            const int home = left("patternInner");
            side()->setValue(side()->getMin() + 1);
            drain();
            ticks(1); // the slide starts
            std::vector<int> path;
            for (int step = 1; step <= 10; ++step) {
                // The deck keeps its old value during the whole slide-out. Position and value are
                // read before each tick, so the entry for step 1 is the work of the tick that
                // started the slide, and the tick after the tenth reading applies the new value.
                EXPECT_EQ(side()->getValue(), side()->getMin()) << "step " << step;
                path.push_back(left("patternInner") - home);
                ticks(1);
            }
            // Each step halves the distance that is left: 350 x (1 - 1/2) = 175 after the first,
            // 262.5 after the second, 349.7 after the tenth. The tolerance of 1 allows for whole
            // pixels.
            for (int step = 1; step <= 10; ++step)
                EXPECT_NEAR(path[step - 1], 350.0 * (1.0 - std::pow(2.0, -step)), 1.0) << "step " << step;
            EXPECT_EQ(side()->getValue(), side()->getMin() + 1);
            EXPECT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("widthCard"));
            ticks(12);
            // The shown card again: nothing slides.
            const int shown = left("widthInner");
            side()->setValue(side()->getMin() + 1);
            drain();
            ticks(2);
            EXPECT_EQ(left("widthInner"), shown);
            EXPECT_EQ(side()->getValue(), side()->getMin() + 1);
            // Back and close of both size cards return to the pattern card.
            for (const char* name : { "widthBack", "widthClose", "lengthBack", "lengthClose" }) {
                // A prefix test: rfind with start position 0 can match at the beginning alone.
                // Names that start with "width" use card 1, the others card 2, the length card.
                const bool width = std::string(name).rfind("width", 0) == 0;
                side()->setValue(side()->getMin() + (width ? 1 : 2));
                // Room for two slides, 12 ticks for the old card to leave and 12 for the new one
                // to arrive. After the button press 12 are enough, because the value changes as
                // soon as the slide-out is over.
                ticks(24);
                press(name);
                ticks(12);
                EXPECT_EQ(side()->getValue(), side()->getMin()) << name;
            }
            vsr->deinit();
        });
    }

    // Closing the window in the middle of a slide leaves nothing to run on
    // the freed tree.
    TEST_F(UIMRXVsrMain, ClosingTheWindowDuringASlideAppliesNothingAfterwards)
    {
        // The window is closed 3 ticks into a slide of about 11, and the 20 ticks that follow run
        // well past the moment when the pending value would have been applied. A step still
        // scheduled on the closed tree would strike in that time.
        onUi([this] {
            start();
            ticks(12);
            UIF::CUIFValueModel* screen = window->getScreenModel();
            side()->setValue(side()->getMin() + 2);
            ticks(3);
            window->close();
            ticks(20);
            EXPECT_EQ(window->getRoot(), nullptr);
            // And leaving the main screen: the side deck's own slide.
            window->buildLayout(root);
            drain();
            ticks(12);
            // Leaving the main screen waits for the side deck's slide-out, so after 3 ticks the
            // screen change is still pending when the window closes. The model is fetched from the
            // window again because the layout was built anew.
            window->getScreenModel()->setValue(window->getScreenModel()->getMin() + 1);
            ticks(3);
            window->close();
            ticks(20);
            (void)screen;
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrMain, ThePatternCardFollowsCategoryAndSelectionType)
    {
        onUi([this] {
            start();
            UIF::CUIFValueModel* category = window->getSewControl()->getStitchCategoryModel();
            UIF::CUIFValueModel* type = window->getSewControl()->getSelectionTypeModel();
            // The decks must hold the sewing control's own models, not copies, so that a change of
            // category or selection type made elsewhere moves the card too.
            EXPECT_EQ(deck("categoryDeck")->getValueModel(), category);
            EXPECT_EQ(deck("selectionTypeDeck")->getValueModel(), type);
            EXPECT_EQ(deck("categoryDeck")->getSelectionMode(), 2);
            EXPECT_EQ(deck("selectionTypeDeck")->getSelectionMode(), 1);
            EXPECT_EQ(deck("categoryDeck")->getCard(1)->getWidget(), built("listCard"));
            // The category deck picks its card by tag: category 6 leads to the empty card, and a
            // category without a card of its own falls back to the untagged list.
            EXPECT_EQ(built("emptyCard")->getTag(), 6.0F);
            EXPECT_EQ(built("listCard")->getTag(), 0.0F) << "untagged: the deck's fallback";
            EXPECT_EQ(deck("selectionTypeDeck")->getCard(0)->getWidget(), built("patternPage"));
            // Twelve buttons, three to a row, 70 x 80 each.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c) {
                    // The names carry row and column, so pattern2_1 stands at x = 70 and y = 160
                    // within its page.
                    UIF::CUIFWidget* item = built(("pattern" + std::to_string(r) + "_" + std::to_string(c)).c_str());
                    ASSERT_NE(item, nullptr) << r << " " << c;
                    EXPECT_EQ(item->getPosition().x, 70 * c);
                    EXPECT_EQ(item->getPosition().y, 80 * r);
                }
            // The repeat mode is what makes the paging button go on while it is held; the paging
            // test further down measures its timing.
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("patternNext"))->getRepeatMode(), 1);
            EXPECT_STREQ(built("patternPrev")->getHelpId(), "w5017");
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrMain, TheSizeCardsFollowTheSelectionAndTheMeasure)
    {
        onUi([this] {
            start();
            for (const char* name : { "widthModeDeck", "lengthModeDeck" })
                EXPECT_EQ(deck(name)->getCardCount(), 2U) << name;
            EXPECT_EQ(built("widthPatternPicture")->getStyle(), 0x2001);
            EXPECT_EQ(built("lengthPatternPicture")->getStyle(), 0x2001);
            // The back button of the length card is smaller and lower.
            EXPECT_EQ(built("lengthBack")->getPosition().y, 5);
            EXPECT_EQ(built("lengthBack")->getWidth(), 68);
            EXPECT_EQ(built("lengthClose")->getStyle(), 0);
            // Both measure decks belong to the length card, so it is brought up and given time to
            // arrive before the measures are published.
            side()->setValue(side()->getMin() + 2);
            ticks(24);
        });
        struct SMeasure {
            float measure;
            int card;
        };
        // 6.0 and 6.01 sit on either side of the strict limit. The last case, 5.0, follows a card
        // 1, so it also shows that the decks go back.
        for (const SMeasure m : { SMeasure { 6.0F, 0 }, SMeasure { 6.01F, 1 }, SMeasure { 5.0F, 0 } }) {
            publish(ranged(227, 6.0F, 0.0F, 10.0F, m.measure));
            onUi([&] {
                EXPECT_EQ(deck("lsButtonDeck")->getCurrentIndex(), m.card) << m.measure;
                EXPECT_EQ(deck("lsSliderDeck")->getCurrentIndex(), m.card) << m.measure;
            });
        }
        onUi([this] { vsr->deinit(); });
    }

    // Above the measure the length card's slider shows on its regulated
    // scale and ignores a touch; at or below it a touch sets the length.
    TEST_F(UIMRXVsrMain, TheRegulatedScaleIgnoresATouch)
    {
        listenAsOwner();
        // The limits 0 to 1 give the slider its scale, which makes the 0.8 at the end of the test
        // a place near the top.
        publish(ranged(216, 0.5F, 0.0F, 1.0F, 0.5F));
        publish(ranged(227, 6.0F, 0.0F, 10.0F, 6.5F));
        onUi([this] {
            start();
            side()->setValue(side()->getMin() + 2);
            ticks(24);
            ASSERT_EQ(deck("lsSliderDeck")->getCurrentIndex(), 1);
            // Near the top of the scale: the longest lengths.
            const PegRect r = built("lsRegulatedTouch")->clipRect();
            touchAt(
                PegPoint { static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>(r.top + 20) });
        });
        // requests() waits for the messages to settle first, so a request that is merely late
        // would be caught here as well.
        EXPECT_EQ(requests(), std::vector<float> {});
        // Exactly at the limit the live slider has to come back. The same touch, 20 pixels below
        // the top, is then repeated on it, so the two halves differ in nothing but the card.
        publish(ranged(227, 6.0F, 0.0F, 10.0F, 6.0F));
        onUi([this] {
            ASSERT_EQ(deck("lsSliderDeck")->getCurrentIndex(), 0);
            const PegRect r = built("lsLiveTouch")->clipRect();
            touchAt(
                PegPoint { static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>(r.top + 20) });
            vsr->deinit();
        });
        // Taking the requests empties the owner's list, so they are kept in a variable. The check
        // for an empty list must stop the test, because back() on an empty vector is undefined.
        // Press and release may both ask, and the last request counts.
        const std::vector<float> asked = requests();
        ASSERT_FALSE(asked.empty());
        EXPECT_GT(asked.back(), 0.8F) << "a length near the top of the scale";
    }

    // The size cards' dials map their knob while shown and give it back
    // when hidden, the mapping of another owner below staying as it was;
    // also when the window closes with a card up.
    TEST_F(UIMRXVsrMain, TheSizeDialsMapTheirKnobWhileShown)
    {
        // Services and app are declared outside the onUi blocks because they span several of them,
        // but they are built and released on the UI thread. The app is made from the services, so
        // it goes first and the services are dropped last.
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
        onUi([&] {
            knobs.make(worker.thread.get());
            app = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
            start();
            ticks(12);
        });
        publish(ranged(215, 1.0F, 0.1F, 2.0F, 1.0F));
        publish(ranged(216, 1.0F, 0.1F, 2.0F, 1.0F));
        onUi([&] {
            UICUtil::CUIManualIncrementEncoder& knob1 = *knobs.encoders[0];
            UICUtil::CUIManualIncrementEncoder& knob2 = *knobs.encoders[1];
            // Another owner's mapping lies below.
            knob1.push(std::make_unique<UICUtil::CUIManualIncrementEncoder::CActionItem>(nullptr, 0.0F));
            // The count is taken after the push, so it covers the centre panel's mapping and the
            // test's own. If that is 2, knob 1 has 3 while the width card is up, and 1, the test's
            // own, once the window has closed.
            const std::size_t below1 = knob1.getBindingCount();
            const std::size_t below2 = knob2.getBindingCount();
            side()->setValue(side()->getMin() + 1);
            ticks(24);
            EXPECT_EQ(knob1.getBindingCount(), below1 + 1) << "the width dial";
            EXPECT_EQ(knob2.getBindingCount(), below2);
            side()->setValue(side()->getMin() + 2);
            ticks(24);
            EXPECT_EQ(knob1.getBindingCount(), below1) << "width card left";
            EXPECT_EQ(knob2.getBindingCount(), below2 + 1) << "the length dial";
            // Going straight from the length card to the width card checks that knob 2 is given
            // back in the same change in which knob 1 is taken again.
            side()->setValue(side()->getMin() + 1);
            ticks(24);
            EXPECT_EQ(knob2.getBindingCount(), below2);
            EXPECT_EQ(knob1.getBindingCount(), below1 + 1);
            window->close();
            drain();
            // The centre panel's mapping goes with the tree too.
            EXPECT_EQ(knob1.getBindingCount(), below1 - 1) << "closed with the width card up";
            // Removes the mapping the test pushed, the one that closing the window had to leave
            // alone.
            knob1.pop();
            vsr->deinit();
            drain();
            app.reset();
        });
        onUi([&] { knobs.drop(); });
    }

    // Twelve patterns a page; the paging buttons stay on screen, disabled
    // where there is nothing to page to, and repeat while held.
    TEST_F(UIMRXVsrMain, ThePatternListPagesByTwelveAndRepeatsWhileHeld)
    {
        // The model is held by the test and outlives the tree. The list is taken off it by hand
        // before deinit(), so neither is left with a pointer to the other.
        UIF::test::CHeld<UIF::CUIFDefaultValueModel> entries;
        onUi([&] {
            start();
            UICSew::CUICSewControl* control = window->getSewControl();
            control->getStitchCategoryModel()->setValue(1);
            control->getSelectionTypeModel()->setValue(1);
            ticks(12);
            auto* list = dynamic_cast<UIF::CUIFList*>(built("patternList"));
            ASSERT_NE(list, nullptr);
            UIF::CUIFWidget* prev = built("patternPrev");
            UIF::CUIFWidget* next = built("patternNext");
            entries->setMin(0);
            // The limits are inclusive: 0 to 11 are twelve entries and fill one page exactly. A
            // maximum of 12 makes a thirteenth entry and with it a second page.
            entries->setMax(11);
            list->setValueModel(entries.get());
            drain();
            ASSERT_EQ(list->getItemCount(), 12);
            EXPECT_EQ(text(list->getPositionTextModel()), "1 / 1");
            for (UIF::CUIFWidget* paging : { prev, next }) {
                EXPECT_TRUE(paging->isVisible()) << paging->getHelpId();
                EXPECT_FALSE(paging->isEnabled()) << paging->getHelpId();
            }
            entries->setMax(12);
            drain();
            EXPECT_EQ(text(list->getPositionTextModel()), "1 / 2");
            EXPECT_TRUE(next->isEnabled());
            press("patternNext");
            EXPECT_EQ(text(list->getPositionTextModel()), "2 / 2");
            EXPECT_TRUE(list->getItemButton(0)->isVisible()) << "the thirteenth pattern";
            for (std::int32_t i = 1; i < 12; ++i)
                EXPECT_FALSE(list->getItemButton(i)->isVisible()) << i;
            EXPECT_FALSE(next->isEnabled());
            EXPECT_TRUE(prev->isEnabled());
            // A pattern button sets the catalogue's value.
            dynamic_cast<UIF::CUIFClickable*>(list->getItemButton(0))->fireAction(0);
            drain();
            // The button's place on the page is added to the page's first entry: button 0 on the
            // second page stands for 12 + 0.
            EXPECT_EQ(entries->getValue(), 12.0F);
            press("patternPrev");
            EXPECT_EQ(text(list->getPositionTextModel()), "1 / 2");

            // Held: a page at the press, after 450 ms, then every 350 ms.
            // (The list follows its model's value to the value's page.)
            entries->setValue(0);
            // Sixty entries, 0 to 59, at twelve a page give the five pages expected next.
            entries->setMax(59);
            drain();
            EXPECT_EQ(text(list->getPositionTextModel()), "1 / 5");
            touch("patternNext", PegMessage::pointerDown);
            EXPECT_EQ(text(list->getPositionTextModel()), "2 / 5");
            // A tick stands for 50 ms, so the first repeat comes with the ninth tick (450 ms) and
            // the following one 7 ticks later (350 ms). The checks after 8 and after 6 ticks make
            // sure that neither comes early.
            ticks(8);
            EXPECT_EQ(text(list->getPositionTextModel()), "2 / 5");
            ticks(1);
            EXPECT_EQ(text(list->getPositionTextModel()), "3 / 5");
            ticks(6);
            EXPECT_EQ(text(list->getPositionTextModel()), "3 / 5");
            ticks(1);
            EXPECT_EQ(text(list->getPositionTextModel()), "4 / 5");
            touch("patternNext", PegMessage::pointerUp);
            // Twenty ticks are 1000 ms, long enough for two more repeats if the release had not
            // ended them.
            ticks(20);
            EXPECT_EQ(text(list->getPositionTextModel()), "4 / 5") << "nothing after the release";
            list->setValueModel(nullptr);
            vsr->deinit();
        });
    }

    // What one press (or one repeat) of a size button asks of the
    // parameter's owner, from a published value within published limits.
    TEST_F(UIMRXVsrMain, TheSizeButtonsStepAcceleratedWithinTheirLimits)
    {
        listenAsOwner();
        struct SCase {
            const char* button;
            std::int32_t id;
            float value;
            std::vector<std::int32_t> repeats;
            std::vector<float> asked;
        };
        // Limits of the parameters' definitions (0 to 1), default 0.5.
        const std::vector<std::int32_t> held { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12 };
        const std::vector<float> faster { 0.51F, 0.51F, 0.51F, 0.52F, 0.53F, 0.54F, 0.56F, 0.58F, 0.59F, 0.60F, 0.60F };
        // The expected values do not add up from press to press, as the published value stays the
        // same: at 0.5, repeat 5 asks for 0.54 whatever was asked before. At a limit a request is
        // still sent, with the clamped value: 0.995 + 0.01 gives 1.0, and 0.05 - 0.10 gives 0.0.
        const std::vector<SCase> cases {
            { "wsPlus", 215, 0.5F, held, faster },
            { "lsPlus", 216, 0.5F, held, faster },
            { "wcPlus", 3, 0.5F, held, faster },
            { "lcPlus", 4, 0.5F, held, faster },
            { "wsMinus", 215, 0.5F, { 0, 5 }, { 0.49F, 0.46F } },
            { "lcMinus", 4, 0.5F, { 9 }, { 0.4F } },
            // Clamped at the limits, no wrap-around.
            { "wsPlus", 215, 0.995F, { 0 }, { 1.0F } },
            { "wsMinus", 215, 0.0F, { 0 }, { 0.0F } },
            { "lsMinus", 216, 0.05F, { 9 }, { 0.0F } },
            // The dial asks for the default.
            { "wsDial", 215, 0.75F, { 0 }, { 0.5F } },
            { "lcDial", 4, 0.25F, { 0 }, { 0.5F } },
        };
        onUi([this] { start(); });
        for (const SCase& c : cases) {
            publish(ranged(c.id, 0.5F, 0.0F, 1.0F, c.value));
            // Drops what starting the screen or the case before may have asked, so the count below
            // belongs to this case's presses alone.
            requests();
            onUi([this, &c] {
                for (std::int32_t repeat : c.repeats)
                    dynamic_cast<UIF::CUIFClickable*>(built(c.button))->fireAction(repeat);
            });
            const std::vector<float> asked = requests();
            ASSERT_EQ(asked.size(), c.asked.size()) << c.button;
            // The values have travelled as text and been parsed back, so they are compared with a
            // tolerance far below the smallest step of 0.01.
            for (std::size_t i = 0; i < asked.size(); ++i)
                EXPECT_NEAR(asked[i], c.asked[i], 1e-4) << c.button << " press " << i;
        }

        // Which buttons take a press at a value.
        struct SEnabled {
            float value;
            bool minus, dial, plus;
        };
        // Minus is off at the minimum and plus at the maximum. The dial is off where its reset
        // would change nothing, and 0.50005 still counts as the default of 0.5 while 0.51 does
        // not.
        for (const SEnabled e : { SEnabled { 0.0F, false, true, true }, SEnabled { 1.0F, true, true, false },
                 SEnabled { 0.5F, true, false, true }, SEnabled { 0.50005F, true, false, true },
                 SEnabled { 0.51F, true, true, true } }) {
            publish(ranged(215, 0.5F, 0.0F, 1.0F, e.value));
            publish(ranged(216, 0.5F, 0.0F, 1.0F, e.value));
            onUi([&] {
                for (const char* prefix : { "ws", "ls" }) {
                    const std::string p(prefix);
                    EXPECT_EQ(built((p + "Minus").c_str())->isEnabled(), e.minus) << p << " " << e.value;
                    EXPECT_EQ(built((p + "Dial").c_str())->isEnabled(), e.dial) << p << " " << e.value;
                    EXPECT_EQ(built((p + "Plus").c_str())->isEnabled(), e.plus) << p << " " << e.value;
                }
            });
        }
        onUi([this] { vsr->deinit(); });
    }

    // Another owner pushes knob 1 before the width card shows and pops its
    // own mapping while the card is up: the card's mapping still serves,
    // and leaving the card takes its own away only.
    TEST_F(UIMRXVsrMain, AnotherOwnersPopLeavesTheDialsKnobServing)
    {
        listenAsOwner();
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
        std::vector<std::size_t> before;
        UICI::IUIAction* other = nullptr;
        // The reference taken here keeps the action alive while it runs; the release afterwards
        // gives it up. It is for actions that are used once, unlike the push below, which the test
        // has to keep.
        auto run = [](UICI::IUIAction* action) {
            action->addRef();
            action->doAction({});
            action->release();
        };
        onUi([&] {
            knobs.make(worker.thread.get());
            knobs.start(worker.thread.get());
            app = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
            start();
            ticks(12);
        });
        publish(ranged(215, 1.0F, 0.1F, 2.0F, 1.0F));
        onUi([&] {
            before = knobs.bindings();
            // pushNullAction() merely makes the action; doAction() does the push. The extra
            // reference keeps the object alive because popPushAction() is given the same pointer
            // later to name the mapping it should remove.
            other = knobs.map->pushNullAction(1);
            other->addRef();
            other->doAction({});
            side()->setValue(side()->getMin() + 1);
            ticks(24);
            // Two more than before: the other owner's mapping and, above it, the width dial's.
            // Knob 1 is index 0 in the bindings.
            EXPECT_EQ(knobs.bindings()[0], before[0] + 2);
            // The mapping removed here lies under the dial's. A pop that simply took the topmost
            // one would give the same count but leave the knob without the dial, which is why the
            // knob is turned afterwards.
            run(knobs.map->popPushAction(1, other));
            EXPECT_EQ(knobs.bindings()[0], before[0] + 1);
        });
        // Empties the owner's list, so a request found after the turn comes from the knob.
        requests();
        knobs.turn(1, 96);
        EXPECT_FALSE(requests().empty()) << "knob 1 still on 215";
        onUi([&] {
            side()->setValue(side()->getMin());
            ticks(24);
            // The whole vector is compared, so a mapping left behind on another knob would show
            // too.
            EXPECT_EQ(knobs.bindings(), before);
            other->release();
            vsr->deinit();
            drain();
            app.reset();
            knobs.stop();
        });
        onUi([&] { knobs.drop(); });
    }

} // namespace
} // namespace UIMRX
