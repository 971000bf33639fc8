// The stitch-regulator screens touched as the touch screen does: a press and
// a release at a place, routed by the kit's presentation manager to the
// front-most widget there, so a panel lying over a button shows as a fault.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/paramids.h"
#include "peg/PegMessage.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The prefixes of the navigation bar's seven copies, in card order.
    const char* const kBars[] = { "main", "tension", "pressure", "tutorial1", "tutorial2", "needle", "clock" };

    // Each test runs its screen work inside onUi and ends it there with vsr->deinit(). The helpers
    // build on one another: start() brings the screens up, show() moves the screen deck, and
    // touch() finds a widget by name and passes its middle to touchAt(). The touch never calls the
    // named widget directly, so whatever lies over that point gets it.
    class UIMRXVsrTouch : public test::CVSRWindowFixture {
    protected:
        // Runs on the test's own thread before start(), so the screens come up with values in
        // place. The last number of each ranged() call is the one later tests change: the winder
        // starts at 0 here, and publishing it again with a last number of 1 sets it running.
        void publishBar()
        {
            publish(test::ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
            publish(test::ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.0F));
            publish(test::at(PARI::ZEL_NEEDLE_NAME, std::string("130_705")));
            publish(test::ranged(PARI::SEW_PRESSER_FOOT_PRESSURE, 50.0F, 0.0F, 100.0F, 50.0F));
            publish(test::ranged(PARI::ZEL_FEED_DOG_IS_UP, 1.0F, 0.0F, 1.0F, 1.0F));
            publish(test::ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 0.0F));
        }
        // The screens shown, screen 0 up; UI thread.
        void start()
        {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
        }
        // The screen deck to the card, its slides played; UI thread. (Asked
        // for again, the shown screen would give way to the main screen.)
        void show(int card)
        {
            UIF::CUIFValueModel* model = window->getScreenModel();
            // Card numbers count from the model's minimum, so card 3 is set as minimum + 3 and
            // screen() takes the minimum off again.
            if (screen() != static_cast<float>(card))
                model->setValue(model->getMin() + static_cast<float>(card));
            ticks(30);
            // A failed ASSERT leaves only this helper, not the calling test, which goes on to its
            // next statement.
            ASSERT_EQ(screen(), static_cast<float>(card));
        }
        float screen() const { return window->getScreenModel()->getValue() - window->getScreenModel()->getMin(); }
        // The same card number as screen() gives, counted from zero, but for any deck by name.
        float value(const char* deckName) const
        {
            UIF::CUIFValueModel* model = deck(deckName)->getValueModel();
            return model->getValue() - model->getMin();
        }
        // A press at the point, then its release, through the kit's routing;
        // the slides that follow played out. UI thread.
        void touchAt(PegPoint at)
        {
            // Both halves carry the same point, and the queue is drained after each, so whatever
            // the press sets off is handled before the release arrives.
            for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                PegMessage m(type, nullptr, 0);
                m.point = at;
                root->dispatch(m);
                drain();
            }
            ticks(30);
        }
        // A touch at the middle of the part of the widget that shows.
        void touch(const std::string& name)
        {
            UIF::CUIFWidget* widget = built(name.c_str());
            ASSERT_NE(widget, nullptr) << name;
            ASSERT_TRUE(widget->isShown() && widget->isVisible()) << name << " is not on the screen";
            // The clipped rectangle, not the full one, is used because a middle taken from a
            // partly cut-off widget could fall outside what shows. Edges 100 and 141 give 120, as
            // the halving drops the remainder.
            const PegRect r = widget->clipRect();
            ASSERT_LE(r.left, r.right) << name << " shows nothing";
            touchAt(PegPoint {
                static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2) });
        }
    };

    // Seven bars times seven buttons make 49 touches, with names joined from prefix and suffix,
    // such as "tension" and "ClockButton".
    TEST_F(UIMRXVsrTouch, EveryNavigationButtonAnswersATouchOnEveryScreen)
    {
        publishBar();
        struct STarget {
            const char* button;
            int card;
        };
        // The card each button leads to, numbered in the order of kBars. The needle and plate
        // buttons share card 5. No button leads to card 0, so on the main screen each must open
        // its own card.
        const STarget targets[] = { { "TensionButton", 1 }, { "NeedleButton", 5 }, { "PressureButton", 2 },
            { "FeedDogButton", 3 }, { "BobbinButton", 4 }, { "ClockButton", 6 }, { "PlateButton", 5 } };
        onUi([&] {
            start();
            for (int card = 0; card < 7; ++card) {
                for (const STarget& t : targets) {
                    SCOPED_TRACE(std::string(kBars[card]) + t.button);
                    // Needed before every touch, since the previous one has moved the deck. On
                    // card 1, TensionButton leaves 0 behind, and the next button needs card 1
                    // again.
                    show(card);
                    touch(std::string(kBars[card]) + t.button);
                    // The screen shown already: back to the main screen.
                    EXPECT_EQ(screen(), t.card == card ? 0.0F : static_cast<float>(t.card));
                }
            }
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrTouch, TheWinderPictureTakesTheTouchWhileTheWinderRuns)
    {
        publishBar();
        std::unique_ptr<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>> changes;
        // The recorder is made, and at the end destroyed, on the peer's thread; only the pointer
        // lives in the test body.
        runOn(peer, [&] {
            changes = std::make_unique<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>>();
            changes->listenToParameter(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, true);
        });
        onUi([&] { start(); });
        // Sent after start(), so this checks a change reaching screens already up. The drain that
        // follows lets the deck turn before its index is read.
        publish(test::ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 1.0F));
        onUi([&] {
            drain();
            ASSERT_EQ(deck("mainWinderDeck")->getCurrentIndex(), 1);
            // The button is named only to find the place: with the winder deck on card 1, the
            // touch must end in a winder request and not in screen 4.
            touch("mainBobbinButton");
            EXPECT_EQ(screen(), 0.0F) << "the tutorial page stays closed";
            vsr->deinit();
        });
        // The request crosses to the peer's thread, so it has to settle before the list is taken.
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        // Exactly one: a press and its release must not ask twice.
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED);
        runOn(peer, [&] { changes.reset(); });
    }

    TEST_F(UIMRXVsrTouch, TheFeedDogToggleSwitchesTheFeedDogOnATouch)
    {
        publishBar();
        std::unique_ptr<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>> changes;
        runOn(peer, [&] {
            changes = std::make_unique<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>>();
            changes->listenToParameter(PARI::ZEL_FEED_DOG_IS_UP, true);
        });
        onUi([&] {
            start();
            touch("mainFeedDogSwitch");
            EXPECT_EQ(screen(), 0.0F) << "the toggle opens nothing";
        });
        // The touch only asks for a change, so the test publishes the lowered state itself.
        // Without it the second touch would still start from raised and could not show the step
        // from 0 to 1.
        publish(test::ranged(PARI::ZEL_FEED_DOG_IS_UP, 1.0F, 0.0F, 1.0F, 0.0F));
        onUi([&] {
            touch("mainFeedDogSwitch");
            vsr->deinit();
        });
        // Raised wraps to lowered, lowered steps to raised.
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 2U);
        EXPECT_EQ(asked[0].id, PARI::ZEL_FEED_DOG_IS_UP);
        // The recorded text ends in a space, and the comparison is exact.
        EXPECT_EQ(asked[0].value, "0 ");
        EXPECT_EQ(asked[1].value, "1 ");
        runOn(peer, [&] { changes.reset(); });
    }

    // Each close and back button on its screen or card, and where it leads.
    TEST_F(UIMRXVsrTouch, EveryCloseAndBackButtonAnswersATouch)
    {
        struct SCase {
            int screen;
            const char* pageDeck; // a deck turned to its card 1 first, or none
            int sideCard;
            const char* button;
        };
        // All cases share one run. A page deck's card is not checked after closing, so the case
        // needing its first card stands before the one that turns it: tensionClose before
        // offsetClose.
        const SCase cases[] = {
            { 1, nullptr, 0, "tensionClose" },
            { 1, "tensionPageDeck", 0, "offsetClose" },
            { 2, nullptr, 0, "pressureClose" },
            { 3, nullptr, 0, "tutorial1Close" },
            { 4, nullptr, 0, "tutorial2Close" },
            { 5, nullptr, 0, "needleSelectionClose" },
            { 5, "needleDeck", 0, "needleReminderClose" },
            { 6, nullptr, 0, "alarmClose" },
            { 0, nullptr, 1, "widthClose" },
            { 0, nullptr, 1, "widthBack" },
            { 0, nullptr, 2, "lengthClose" },
            { 0, nullptr, 2, "lengthBack" },
            { 0, nullptr, 3, "fnClose" },
            { 0, nullptr, 3, "fnBack" },
        };
        publishBar();
        onUi([&] {
            start();
            for (const SCase& c : cases) {
                SCOPED_TRACE(c.button);
                show(c.screen);
                if (c.pageDeck != nullptr) {
                    UIF::CUIFValueModel* model = deck(c.pageDeck)->getValueModel();
                    model->setValue(model->getMin() + 1.0F);
                    ticks(30);
                }
                if (c.sideCard != 0) {
                    UIF::CUIFValueModel* model = deck("sideDeck")->getValueModel();
                    model->setValue(model->getMin() + static_cast<float>(c.sideCard));
                    ticks(30);
                    // Makes sure the side card is really out; otherwise the check for 0 after the
                    // touch would pass without the button doing anything.
                    ASSERT_EQ(value("sideDeck"), static_cast<float>(c.sideCard));
                }
                touch(c.button);
                // Both decks are checked in every case. For screens 1 to 6 this line shows that
                // the button worked; for the side cards the screen was 0 already, and the next
                // line is the proof.
                EXPECT_EQ(screen(), 0.0F);
                EXPECT_EQ(value("sideDeck"), 0.0F);
            }
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrTouch, ATouchAnywhereLeavesTheKickStartOverlay)
    {
        onUi([&] {
            start();
            UIF::CUIFValueModel* backKick = UICSew::CUICSewModelVSRBackKickToggleStart::getInstance();
            // One point well inside and two near opposite corners, to show that the overlay takes
            // touches over its whole area. The model is set to 1 again for each, as the touch
            // before has cleared it.
            for (PegPoint at : { PegPoint { 400, 230 }, PegPoint { 5, 5 }, PegPoint { 795, 475 } }) {
                backKick->setValue(1.0F);
                drain();
                ASSERT_EQ(deck("backKickDeck")->getCurrentIndex(), 1);
                touchAt(at);
                // The touch must clear the model itself, not just turn the deck away.
                EXPECT_EQ(backKick->getValue(), 0.0F) << at.x << "," << at.y;
                EXPECT_EQ(deck("backKickDeck")->getCurrentIndex(), 0);
            }
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrTouch, TheHelpCardsCloseButtonAnswersATouch)
    {
        onUi([&] {
            start();
            UIF::CUIFValueModel* tutorial = window->getSewControl()->getTutorialActiveModel();
            // Help is opened through its model, one above the minimum; closing must bring the
            // model back to the minimum as well as the deck to card 0.
            tutorial->setValue(tutorial->getMin() + 1.0F);
            ticks(2);
            ASSERT_EQ(deck("helpPageDeck")->getCurrentIndex(), 1);
            touch("helpClose");
            EXPECT_EQ(tutorial->getValue(), tutorial->getMin());
            EXPECT_EQ(deck("helpDeck")->getCurrentIndex(), 0);
            vsr->deinit();
        });
    }

} // namespace
} // namespace UIMRX
