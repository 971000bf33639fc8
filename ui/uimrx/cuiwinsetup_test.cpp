// The setup window over the real setup frame: building and closing the
// tree, the start-up deck, the screen selector, the home page, the main
// menu and the value ranges of the decks.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "frame/mmu/cpagedpool.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // An owner that is no setup sub-application.
    class COtherApp : public UICI::IUISubApp {
    public:
        std::string getName() const override { return "other"; }

    protected:
        // Empty bodies are enough: the creator under test only casts its owner to CUISubAppSetup.
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    // Adds look-ups by table name to the fixture, so that the tests can speak of cards and buttons
    // by the names the build gave to keepBuilt().
    class UIMRXSetupWindow : public test::CSetupWindowFixture {
    protected:
        // Counts the records that contain the text anywhere, so a fixed beginning is enough where
        // the rest of a line varies, such as the widget count.
        std::size_t tracedCount(const std::string& text) const
        {
            return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
                [&](const std::string& record) { return record.find(text) != std::string::npos; }));
        }
        // The deck's card shown, by its table name; "none" without one.
        std::string card(const std::string& deckName) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            const int index = d->getCurrentIndex();
            // A negative index means that the deck shows no card at all.
            if (index < 0)
                return "none";
            UIF::CUIFWidget* widget = d->getCard(static_cast<std::size_t>(index))->getWidget();
            // Searches the index backwards, from widget to name. A card whose widget was not
            // entered by name falls through to "unnamed".
            for (const auto& [name, built] : window->getBuiltIndex())
                if (built == widget)
                    return name;
            return "unnamed";
        }
        // The deck's value less its minimum: the card chosen, also one whose
        // empty panel leaves nothing shown.
        int chosen(const std::string& name) const
        {
            // The subtraction makes the result a card index whatever the range starts at: a model
            // from 1 to 3 that stands at 2 gives 1.
            UIF::CUIFValueModel* model = deck(name)->getValueModel();
            return static_cast<int>(model->getValue() - model->getMin());
        }
        UIF::CUIFClickable* clickable(const std::string& name) const
        {
            // Null both for a name not in the tree and for a widget that cannot be clicked; the
            // tests below use it to tell buttons from other widgets.
            return dynamic_cast<UIF::CUIFClickable*>(built(name));
        }
    };

    // Follows one tree through a second entry, a close and a rebuild. The decks are moved off
    // their first cards beforehand, so that keeping them and resetting them can be told apart.
    TEST_F(UIMRXSetupWindow, ABuildIsKeptUntilCloseAndTheNextBuildStartsEveryDeckAtItsFirstCard)
    {
        // At Info: the windows' and boxes' lines.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        onUi([this] {
            enter(1);
            ticks(2);
            UIF::CUIFWidget* first = window->getRoot();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->parent(), root);
            select("setupDeck", 1);
            select("ebyDeck", 3);
            // A further entry while the tree is up changes nothing.
            while (!queue->isEmpty())
                drain();
            // buildLayout() returns at once while a root is set. The queue was drained just
            // before, so a message found in it now could only come from this entry.
            enter(1);
            EXPECT_EQ(window->getRoot(), first);
            EXPECT_TRUE(queue->isEmpty()) << "no kit message";
            EXPECT_EQ(shown("setupDeck"), 1);
            EXPECT_EQ(shown("ebyDeck"), 3);
            leave();
            EXPECT_EQ(window->getRoot(), nullptr);
            // close() clears the index too, so the old names no longer lead to widgets of the
            // destroyed tree.
            EXPECT_EQ(built("setupDeck"), nullptr);
            enter(1);
            ticks(2);
            EXPECT_EQ(card("setupDeck"), "menuPanel") << "re-entry shows the main menu";
            for (const char* own : { "setupDeck", "ebyDeck", "homeChoiceDeck" })
                EXPECT_EQ(deck(own)->getValueModel()->getValue(), 0.0F) << own;
        });
        // Three entries but two builds, as the second entry met a standing tree. The second tree
        // is still up here, hence the single close line.
        EXPECT_EQ(tracedCount("UIWinSetup: tree built, "), 2U);
        EXPECT_EQ(tracedCount("UIWinSetup: tree closed"), 1U);
        const std::string record = recordWith("UIWinSetup: tree built, ");
        EXPECT_NE(record.find(" widgets"), std::string::npos) << record;
        // Puts the trace level back, as the trace area is not part of this fixture and would carry
        // the level into later tests.
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXSetupWindow, TheTouchCalibrationModeBuildsNothing)
    {
        onUi([this] {
            enter(0, 5);
            // The window object exists, but no tree was built for it.
            EXPECT_EQ(window->getRoot(), nullptr);
        });
        EXPECT_FALSE(traced("UIWinSetup: tree built"));
    }

    TEST_F(UIMRXSetupWindow, EveryShowOfTheRootShowsTheHourglassForOneTick)
    {
        onUi([this] {
            enter(1);
            // The first round is shown by the entry, the second by adding the same tree again. The
            // hourglass in the second round therefore comes from the show and not from a new
            // build.
            for (int show = 0; show < 2; ++show) {
                EXPECT_EQ(card("startDeck"), "startHourglass") << show;
                ticks(1);
                EXPECT_EQ(card("startDeck"), "content") << show;
                // The deck has two cards, so after one tick it is at its last; further ticks must
                // neither pass it nor wrap round to the hourglass.
                ticks(3);
                EXPECT_EQ(card("startDeck"), "content") << "stays at the maximum";
                // Taken off and put back without a close, so the tree stays the same. Each step is
                // drained so that the kit's messages are delivered before the next check.
                root->removeChild(window->getRoot());
                drain();
                root->addChild(window->getRoot(), true);
                drain();
            }
        });
    }

    TEST_F(UIMRXSetupWindow, TheSubModeChoosesTheSetupTheRestoreAnimationOrTheHomePage)
    {
        struct SEntry {
            std::int32_t subMode;
            const char* shown;
        };
        onUi([this] {
            // The entries follow one another without a leave, so the selector has to follow the
            // sub mode in a standing tree. Going back to the setup after the restore page proves
            // that it also returns, and 187 and 119 lead to the same home page.
            for (const SEntry e : { SEntry { 0, "setupPanel" }, SEntry { 22, "restorePage" }, SEntry { 1, "setupPanel" },
                     SEntry { 187, "homeContainer" }, SEntry { 119, "homeContainer" } }) {
                enter(e.subMode);
                ticks(1);
                EXPECT_EQ(card("selectorDeck"), e.shown) << e.subMode;
            }
            enter(22);
            UIF::CUIFWidget* animation = built("restoreAnimation");
            UIF::CUIFWidget* picture = built("restorePicture");
            // PegRect takes two corners, not a size. The picture's right edge at 459 lies beyond
            // the animation's left edge at 455, so the two frames overlap by a few columns.
            EXPECT_EQ(animation->outerRect(), PegRect(455, 180, 574, 299));
            EXPECT_EQ(picture->outerRect(), PegRect(290, 207, 459, 275));
            for (const auto& [name, widget] : window->getBuiltIndex()) {
                // Looks at the page's direct children only.
                if (widget->parent() == built("restorePage")) {
                    EXPECT_EQ(clickable(name), nullptr) << name << ": no button on the restore page";
                }
            }
        });
    }

    TEST_F(UIMRXSetupWindow, WithoutSewingTheHomePageHandsOverToEmbroideryOneTickAfterItShows)
    {
        // The first tick replaces the start hourglass with the content, which shows
        // homeEmbroidery; the tick after that sends the request. Hence one tick here and a second
        // one below.
        onUi([this] {
            enter(187);
            ticks(1);
            EXPECT_EQ(card("homeDeck"), "homeEmbroidery");
        });
        EXPECT_EQ(requests(), Texts {}) << "the content card shows at the first tick";
        onUi([this] { ticks(1); });
        // The request made from kEmbroidery and kDefault. Reading the requests also takes them, so
        // the next check sees just what came later.
        EXPECT_EQ(requests(), Texts { "mode 1,0" });
        // Several more ticks, to catch a timer that would go on asking.
        onUi([this] { ticks(5); });
        EXPECT_EQ(requests(), Texts {}) << "once";
    }

    TEST_F(UIMRXSetupWindow, WithSewingTheHomePageOffersSewingAndEmbroidery)
    {
        // Registered before the entry, because the tree asks for its subsystems once, while it is
        // built.
        registered({ "SWC" });
        struct SChoice {
            const char* button;
            const char* hourglass;
            const char* request;
        };
        for (const SChoice c : { SChoice { "homeSewing", "homeToSewing", "mode 0,0" },
                 SChoice { "homeEmbroideryButton", "homeToEmbroidery", "mode 1,0" } }) {
            onUi([&] {
                enter(187);
                ticks(1);
                EXPECT_EQ(card("homeDeck"), "homeChoiceContainer");
                EXPECT_EQ(card("homeChoiceDeck"), "homePage");
                click(c.button);
                // The click only turns the deck to the hourglass of the choice; the request
                // follows one tick later, so that the hourglass can be seen first.
                EXPECT_EQ(card("homeChoiceDeck"), c.hourglass);
            });
            EXPECT_EQ(requests(), Texts {}) << c.button;
            onUi([this] { ticks(1); });
            EXPECT_EQ(requests(), Texts { c.request }) << c.button;
            // Leaving closes the tree, so the next round starts on a new one with homeChoiceDeck
            // back at homePage.
            onUi([this] { leave(); });
            EXPECT_EQ(requests(), Texts { "save" });
        }
        onUi([this] {
            enter(187);
            ticks(1);
            EXPECT_EQ(built("homeSewing")->outerRect(), PegRect(48, 45, 389, 433));
            EXPECT_EQ(built("homeSewing")->getHelpId(), std::string("w4925"));
            EXPECT_EQ(built("homeEmbroideryButton")->getHelpId(), std::string("w0100"));
            EXPECT_EQ(built("homeClose")->getStyle(), 0);
            click("homeClose");
        });
        // The close button asks for the previous run mode and does not close the window itself: no
        // "save" appears, as it does after a leave.
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    TEST_F(UIMRXSetupWindow, AHandOverClosedWithinItsTickRequestsNothing)
    {
        onUi([this] {
            enter(187);
            ticks(1);
            EXPECT_EQ(card("homeDeck"), "homeEmbroidery");
            // Leaves after the card is shown but before the tick that would send the request. The
            // three ticks that follow give a timer left over from the closed tree the chance to
            // fire.
            leave();
            ticks(3);
        });
        // The save comes from leaving; a late hand-over would add "mode 1,0".
        EXPECT_EQ(requests(), Texts { "save" });
    }

    TEST_F(UIMRXSetupWindow, LeavingTheSetupSavesTheSettingsOnce)
    {
        onUi([this] {
            enter(1);
            ticks(1);
        });
        // Throws away the requests of the entry, so the next check sees those of the two
        // selections only.
        requests();
        onUi([this] {
            select("setupDeck", 1);
            select("setupDeck", 0);
        });
        // Each turn of the deck shows a page that asks for its own sub mode: 167 for the
        // embroidery menu, 1 for the main menu.
        EXPECT_EQ(requests(), (Texts { "mode 3,167", "mode 3,1" }));
        onUi([this] { leave(); });
        // One save for the whole stay, however many pages were shown, and none while moving
        // between them.
        EXPECT_EQ(requests(), Texts { "save" });
        onUi([this] {
            enter(1);
            ticks(1);
            EXPECT_EQ(card("setupDeck"), "menuPanel");
        });
        // The new tree has new page actions, so the first show of the menu asks again.
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
    }

    TEST_F(UIMRXSetupWindow, EveryDeckHasOneValueACardAndAValueAboveTheLastShowsTheLast)
    {
        struct SDeck {
            const char* name;
            std::size_t cards;
        };
        onUi([this] {
            enter(1);
            ticks(1);
            for (const SDeck d : { SDeck { "startDeck", 2 }, SDeck { "selectorDeck", 3 }, SDeck { "setupDeck", 7 },
                     SDeck { "homeDeck", 2 }, SDeck { "homeChoiceDeck", 3 }, SDeck { "menuLayoutDeck", 2 },
                     SDeck { "ebyDeck", 10 }, SDeck { "hoopDeck", 3 }, SDeck { "hoopTypeDeck", 13 },
                     SDeck { "hoopMagneticDeck", 3 }, SDeck { "tieOffStitchesDeck", 2 },
                     SDeck { "tieOnStitchesDeck", 2 } }) {
                UIF::CUIFCardDeck* deck_ = deck(d.name);
                // A fatal assertion returns from this lambda only, which keeps the loop from using
                // a missing deck.
                ASSERT_NE(deck_, nullptr) << d.name;
                EXPECT_EQ(deck_->getCardCount(), d.cards) << d.name;
                UIF::CUIFValueModel* model = deck_->getValueModel();
                // A deck without a value model has no range to compare; its card count has been
                // checked all the same.
                if (model == nullptr)
                    continue;
                // One value for each card: ebyDeck with 10 cards needs a span of 9, startDeck with
                // 2 cards a span of 1. A card added in the tables without its value fails here.
                EXPECT_EQ(model->getMax() - model->getMin(), static_cast<float>(d.cards - 1)) << d.name;
            }
            // The selector keeps its own range.
            EXPECT_EQ(deck("selectorDeck")->getValueModel()->getMin(), 0.0F);
            EXPECT_EQ(deck("selectorDeck")->getValueModel()->getMax(), 2.0F);
            select("setupDeck", 1);
            // Far above the span of 9 that goes with the deck's 10 cards.
            select("ebyDeck", 12);
            EXPECT_EQ(card("ebyDeck"), "unitPage") << "above the last card: the last";
        });
    }

    // One expected menu button: its upper left corner, its help and the setupDeck card that a
    // click on it chooses.
    struct SMenuButton {
        const char* name;
        std::int16_t x, y;
        const char* help;
        int card;
    };

    TEST_F(UIMRXSetupWindow, WithoutSewingTheMenuHasFiveCategories)
    {
        onUi([this] {
            enter(1);
            ticks(1);
            EXPECT_EQ(card("menuLayoutDeck"), "menuFive");
            for (const SMenuButton b : { SMenuButton { "menuFiveEmbroidery", 45, 85, "w4609", 1 },
                     SMenuButton { "menuFiveCustomization", 285, 85, "w5061", 6 },
                     SMenuButton { "menuFiveMonitoring", 525, 85, "w4902", 2 },
                     SMenuButton { "menuFiveSound", 45, 265, "w5463", 3 },
                     SMenuButton { "menuFiveMachine", 285, 265, "w5066", 4 } }) {
                UIF::CUIFWidget* button = built(b.name);
                // All buttons share one size, so the corner is enough: 45, 85 ends at 274, 254.
                // The next column starts at 285 and the next row at 265, which leaves the same
                // step between both.
                EXPECT_EQ(button->outerRect(), PegRect(b.x, b.y, b.x + 229, b.y + 169)) << b.name;
                EXPECT_EQ(button->getHelpId(), std::string(b.help)) << b.name;
                click(b.name);
                // The chosen value and not card(), as a card with an empty panel may leave nothing
                // shown.
                EXPECT_EQ(chosen("setupDeck"), b.card) << b.name;
                // Back to the menu, so that the next button is clicked on a page that is shown.
                select("setupDeck", 0);
            }
            for (const auto& [name, widget] : window->getBuiltIndex()) {
                if (widget->parent() == built("menuFive") && clickable(name) != nullptr) {
                    // The point lies just inside the place a sixth button would take, from 525,
                    // 265 to 754, 434. Only clickable children count, so a background may cover
                    // it.
                    EXPECT_FALSE(widget->outerRect().contains(PegPoint { 530, 270 })) << name << ": (525, 265) empty";
                }
            }
        });
    }

    TEST_F(UIMRXSetupWindow, WithSewingTheMenuHasSixCategories)
    {
        // Before the entry, as the menu's layout is chosen from what is registered at the build.
        registered({ "SWC" });
        onUi([this] {
            enter(1);
            ticks(1);
            EXPECT_EQ(card("menuLayoutDeck"), "menuSix");
            for (const SMenuButton b : { SMenuButton { "menuSixSewing", 45, 85, "w4608", 5 },
                     SMenuButton { "menuSixEmbroidery", 285, 85, "w4609", 1 },
                     SMenuButton { "menuSixCustomization", 525, 85, "w5061", 6 },
                     SMenuButton { "menuSixMonitoring", 45, 265, "w4902", 2 },
                     SMenuButton { "menuSixSound", 285, 265, "w4611", 3 },
                     SMenuButton { "menuSixMachine", 525, 265, "w5066", 4 } }) {
                UIF::CUIFWidget* button = built(b.name);
                EXPECT_EQ(button->outerRect(), PegRect(b.x, b.y, b.x + 229, b.y + 169)) << b.name;
                // The help differs between the two layouts for the sound button, w4611 here and
                // w5463 with five categories, so the tables cannot be merged.
                EXPECT_EQ(button->getHelpId(), std::string(b.help)) << b.name;
                click(b.name);
                EXPECT_EQ(chosen("setupDeck"), b.card) << b.name;
                select("setupDeck", 0);
            }
        });
        // The first show and each return to the menu ask for (Setup, Idle),
        // and so does the machine settings menu; the embroidery menu asks
        // for its own sub mode.
        const Texts seen = requests();
        // One for the first show, six for the returns after the six buttons and one for the
        // machine settings menu make 8.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "mode 3,1"), 8);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "mode 3,167"), 1);
    }

    TEST_F(UIMRXSetupWindow, TheMenuRequestsSetupIdleOnEveryShowAndItsCloseLeavesTheSetup)
    {
        onUi([this] {
            enter(1);
            ticks(1);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        onUi([this] {
            select("setupDeck", 1);
            click("ebyMenuTension");
            click("tensionCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        // Exactly two requests for three moves: opening the tension page inside the embroidery
        // deck adds none.
        EXPECT_EQ(requests(), (Texts { "mode 3,167", "mode 3,1" })) << "back by the first crumb";
        onUi([this] {
            EXPECT_EQ(built("menuFiveClose")->outerRect(), PegRect(733, 0, 799, 68));
            click("menuFiveClose");
            // The button leaves the deck where it is; the change of mode is left to the request.
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    // The pages and free blocks of the panel, action-button and value-button
    // pools.
    std::vector<std::size_t> poolCounts()
    {
        std::vector<std::size_t> out;
        for (MMU::CPagedPool* pool : { &UIF::CUIFPanel::getPagedPool(), &UIF::CUIFActionButton::getPagedPool(),
                 &UIF::CUIFValueButton::getPagedPool() }) {
            // Free blocks are summed over the pages, so it does not matter on which page a block
            // is given back.
            std::size_t free = 0;
            for (std::size_t page = 0; page < pool->getPageCount(); ++page)
                free += pool->getPageFreeCount(page);
            // Two numbers for each pool, pages and then free blocks, six in all and in a fixed
            // order, so that two results can be compared as a whole.
            out.push_back(pool->getPageCount());
            out.push_back(free);
        }
        return out;
    }

    TEST_F(UIMRXSetupWindow, BuildsAndClosesGiveTheirPoolBlocksBack)
    {
        std::vector<std::vector<std::size_t>> seen;
        onUi([&] {
            for (int round = 0; round < 3; ++round) {
                enter(1);
                ticks(2);
                leave();
                // Leaving only queues the tree for destruction, so the counts are taken after a
                // further tick.
                ticks(1);
                seen.push_back(poolCounts());
            }
        });
        // Guards the indexing below in case the lambda did not run to its end.
        ASSERT_EQ(seen.size(), 3U);
        // The first round is the baseline, since it may add pages that the pools then keep. A
        // block not given back would show in the later rounds as fewer free blocks or one more
        // page.
        EXPECT_EQ(seen[1], seen[0]);
        EXPECT_EQ(seen[2], seen[0]);
    }

    TEST_F(UIMRXSetupWindow, TheCreatorServesASetupSubApplicationOnly)
    {
        // Registers the creator itself, so the test does not depend on who registered one before.
        CUIWinSetup::registerWindow();
        onUi([this] {
            COtherApp other;
            EXPECT_EQ(IUISubAppWindow::create(IUISubAppWindow::eSetup, other), nullptr);
        });
        // The refusal is reported once, besides the null that the caller gets.
        EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "cuiwinsetup:230" }));
    }

} // namespace
} // namespace UIMRX
