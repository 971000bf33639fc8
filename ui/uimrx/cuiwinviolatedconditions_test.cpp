/*
 * Drives the window and its model through messages and checks the widget tree, the drawn pixels
 * and the sounds that result. A peer thread reports item states, the UI thread takes the
 * violation, and settle followed by a drain lets both finish before a test looks. Widgets are
 * looked up by type, position and size, so moving or resizing one in the layout fails these tests
 * until the numbers here follow. The base fixture holds the model, the window and two knobs; one
 * derived fixture adds pictures for drawing, the other a sound device for the beeps.
 */
#include "ui/uimrx/cuiwinviolatedconditions.h"

#include "frame/exmi/cmsgexmthrowexception.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "persistence/testing/plaitestsupport.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/csystemrun.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uicutil/cuimodelviolatedconditions.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Walks depth-first and lists a parent before its children. The starting thing itself is not
    // added.
    void collect(PegThing* thing, std::vector<UIF::CUIFWidget*>& out)
    {
        for (PegThing* child = thing->first(); child != nullptr; child = child->next()) {
            if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(child))
                out.push_back(widget);
            // Descends below things that are no widgets as well, since a widget may sit under one.
            collect(child, out);
        }
    }

    // Returns the first exact match in collect's order, or null. Positions count from the parent:
    // a button at 310, 0 in the paging deck at 110, 390 starts at 420, 390 on the screen. Of a
    // deck's cards only the shown one is among its children, so a search from the window's root
    // finds nothing on a hidden card.
    template <class T> T* findAt(PegThing* under, int x, int y, int w, int h)
    {
        std::vector<UIF::CUIFWidget*> all;
        collect(under, all);
        for (UIF::CUIFWidget* widget : all) {
            auto* typed = dynamic_cast<T*>(widget);
            if (typed != nullptr && widget->getPosition().x == x && widget->getPosition().y == y
                && widget->getWidth() == w && widget->getHeight() == h)
                return typed;
        }
        return nullptr;
    }

    // Model, window and knobs live on the UI thread, so tests touch them inside onUi; the reports
    // of the condition checks come from the peer thread instead.
    class UIMRXViolatedConditions : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            system = std::make_unique<UICI::test::CSystemRun>();
            // Reset here and again in TearDown, so that item states sent by one test do not carry
            // over into the next.
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            onUi([this] {
                model = new UICUtil::CUIModelViolatedConditions();
                // The fixture's own reference: TearDown still calls the model after the window is
                // gone.
                model->addRef();
                // A failed ASSERT leaves only this lambda, not SetUp, so window and map would stay
                // null for what follows.
                ASSERT_TRUE(model->create());
                ASSERT_TRUE(model->startBehavior(worker.thread.get()));
                window = std::make_unique<CUIWinViolatedConditions>(model);
                map = new UICUtil::CUIManualIncrementEncoder::CMIEMapAction();
                // bindings() relies on this order: index 0 is the knob with code 1, index 1 the
                // one with code 2.
                for (std::uint16_t code : { 1, 2 }) {
                    encoders.push_back(std::make_unique<UICUtil::CUIManualIncrementEncoder>(code, worker.thread.get()));
                    map->addEncoder(encoders.back().get());
                }
                // Set before the first condition is reported, because the window reads the map
                // when its scroll actions are requested.
                window->setEncoderMap(map);
            });
        }
        void TearDown() override
        {
            // The window and the model go first, while the bus and the kit exist.
            onUi([this] {
                window.reset();
                // Works off what the window's end has queued while the model is still running.
                drain();
                model->terminate();
                // The map was given plain pointers, so each encoder is taken out before
                // encoders.clear() destroys it.
                for (auto& encoder : encoders)
                    map->removeEncoder(encoder.get());
                map->terminate();
                encoders.clear();
            });
            oxf::test::settle();
            system->end();
            CUIKitWorkerFixture::TearDown();
            system.reset();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        }
        // As the condition checks report it, on the UI thread.
        void violated(std::int32_t item, bool ask = false)
        {
            // Reported not fulfilled first: only such an item is listed.
            runOn(peer, [&] {
                CCVI::CMsgCCVConditionItemStateChanged::Sender sender;
                sender.send(item, false, ask);
            });
            // The state has to arrive before the violation is reported below, or the item would
            // not count as unfulfilled and the list would stay without it.
            oxf::test::settle();
            onUi([&] {
                // Handed to the model directly and not over the bus, so the item is taken when the
                // call returns and the drain only has to let the popup follow.
                model->onMessage(CCVI::CMsgCCVConditionItemViolated(item));
                drain();
            });
        }
        std::string position() const
        {
            // The text between the paging buttons, such as "1 / 2". It reads "none" while no
            // paging card with this panel is shown, and is empty if the provider returns null, so
            // a failed comparison tells the two apart.
            auto* panel = findAt<UIF::CUIFWidget>(window->getRoot(), 164, 14, 68, 32);
            if (panel == nullptr || panel->getPresentationModel() == nullptr
                || panel->getPresentationModel()->getTextProvider() == nullptr)
                return "none";
            const char* text = panel->getPresentationModel()->getTextProvider()->getText();
            return text != nullptr ? text : "";
        }
        UIF::CUIFCardDeck* paging() const { return findAt<UIF::CUIFCardDeck>(window->getRoot(), 110, 390, 450, 60); }
        void click(int x, int y, int w, int h)
        {
            // Fires the button's action without a touch, so hit testing plays no part here. If the
            // button is missing, the ASSERT ends only this helper: the failure is recorded and the
            // calling test goes on.
            auto* button = findAt<UIF::CUIFClickable>(window->getRoot(), x, y, w, h);
            ASSERT_NE(button, nullptr);
            button->fireAction(0);
            drain();
        }

        // As the condition checks report an item fulfilled.
        void fulfilled(std::int32_t item)
        {
            // Goes over the bus, unlike the violation, so it takes settle for the delivery and
            // then a drain on the UI thread before the list can be checked.
            runOn(peer, [&] {
                CCVI::CMsgCCVConditionItemStateChanged::Sender sender;
                sender.send(item, true, false);
            });
            oxf::test::settle();
            drainOnUi();
        }
        // The bottom-right button shown: 0 cancel, 1 confirm.
        int bottomRight() const
        {
            // Gives -1 when the deck is missing or shows no card, which matches neither button and
            // so fails either expectation.
            auto* deck = findAt<UIF::CUIFCardDeck>(window->getRoot(), 565, 390, 130, 60);
            return deck == nullptr || deck->getCurrentCard() == nullptr ? -1 : deck->getCurrentIndex();
        }
        // Code 2 reads the second encoder; another code falls to the first.
        std::size_t bindings(int code) const { return encoders[code == 2 ? 1 : 0]->getBindingCount(); }

        std::unique_ptr<UICI::test::CSystemRun> system;
        UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map = nullptr;
        std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> encoders;
        UICUtil::CUIModelViolatedConditions* model = nullptr;
        std::unique_ptr<CUIWinViolatedConditions> window;
    };

    // Builds a layout of its own with no condition listed and checks it without showing it. The
    // test owns that tree and deletes it at the end.
    TEST_F(UIMRXViolatedConditions, TheConditionDeckHoldsACardForEveryShownItemInItsOrder)
    {
        onUi([this] {
            UIF::CUIFWidget* layout = window->buildLayout();
            auto* list = findAt<UIF::CUIFList>(layout, 136, 61, 530, 300);
            ASSERT_NE(list, nullptr);
            // The cards' deck is the template item's child, before the list clones it.
            auto* cards = findAt<UIF::CUIFCardDeck>(layout, 0, 0, 530, 300);
            ASSERT_NE(cards, nullptr);
            // The order is part of the check: tags are compared as a sequence, so a card moved
            // within the deck fails even if the set of cards is unchanged.
            const std::vector<int> order { 24, 23, 19, 20, 21, 15, 5, 7, 14, 18, 12, 3, 1, 34, 36, 17, 38, 30, 31, 32,
                33, 39, 40, 41, 42, 8, 4, 45, 6, 49, 43, 35, 51, 52, 53, 54, 57, 59, 47, 48, 60, 2, 9, 71, 62, 67, 63,
                61, 10, 64, 29, 66, 16, 65, 50 };
            std::vector<int> tags;
            for (std::size_t i = 0; i < cards->getCardCount(); ++i)
                tags.push_back(static_cast<int>(cards->getCard(i)->getWidget()->getTag()));
            EXPECT_EQ(tags, order);
            // A card that holds widgets is marked as a container, a plain
            // picture card is not.
            for (std::size_t i = 0; i < cards->getCardCount(); ++i) {
                UIF::CUIFWidget* card = cards->getCard(i)->getWidget();
                EXPECT_EQ(card->hasStatus(0x8000), card->first() != nullptr) << "card of item " << card->getTag();
            }
            // Together with the 55 ids above, these 22 make up the 77 ids from 0 to 76, so a new
            // id has to be entered in one of the two lists.
            const std::set<int> without { 0, 11, 13, 22, 25, 26, 27, 28, 37, 44, 46, 55, 56, 58, 68, 69, 70, 72, 73, 74,
                75, 76 };
            for (int id = 0; id <= 76; ++id) {
                const bool carded = std::count(order.begin(), order.end(), id) == 1;
                // Passes when exactly one side is true: id 24 is carded and not in the set, id 0
                // the reverse. An id entered twice in the order counts 2, is then not carded, and
                // fails as well.
                EXPECT_NE(carded, without.count(id) == 1) << "id " << id << ": a card or none, never both";
            }
            UIF::CUIFCardDeck* pages = findAt<UIF::CUIFCardDeck>(layout, 110, 390, 450, 60);
            ASSERT_NE(pages, nullptr);
            ASSERT_EQ(pages->getCardCount(), 2U);
            // There is no card with tag 3; the paging test below shows that three conditions still
            // get the card with tag 2.
            EXPECT_EQ(pages->getCard(0)->getWidget()->getTag(), 1.0F);
            EXPECT_EQ(pages->getCard(1)->getWidget()->getTag(), 2.0F);
            delete layout;
        });
    }

    // Follows the paging from one to three conditions, then closes the popup while several are
    // listed.
    TEST_F(UIMRXViolatedConditions, PagesThroughTheConditionsAndCancelCloses)
    {
        violated(24);
        onUi([this] {
            ASSERT_TRUE(window->isShown());
            ASSERT_NE(paging(), nullptr);
            EXPECT_NE(paging()->getCurrentCard(), paging()->getCard(1)) << "one condition: no paging";
        });
        // A second condition adds a page behind the first, so the position starts at "1 / 2" and
        // does not jump to the new one.
        violated(51);
        onUi([this] {
            EXPECT_EQ(paging()->getCurrentCard(), paging()->getCard(1));
            EXPECT_EQ(position(), "1 / 2");
            click(310, 0, 70, 60);
            EXPECT_EQ(position(), "2 / 2");
        });
        // Item 76 is among the ids without a card, yet it counts as the third condition.
        violated(77 - 1);
        onUi([this] {
            EXPECT_EQ(paging()->getCurrentCard(), paging()->getCard(1)) << "three: the paging card by the fall-back";
            // This is the close button. The list is checked only after settle and drain, since
            // cancelling does not have to be finished when the click returns.
            click(659, 0, 66, 69);
        });
        oxf::test::settle();
        drainOnUi();
        onUi([this] {
            EXPECT_EQ(model->getMax(), 0.0F) << "close cancels every condition";
            EXPECT_FALSE(window->isShown());
        });
    }

    // Uses dispatched touches, not click(), so that hit testing and the routing to the popup are
    // covered too.
    TEST_F(UIMRXViolatedConditions, TouchingThePictureKeepsThePageAndTheWindowTakesItsPopupWithIt)
    {
        // Taken before the popup opens; the later counts are compared with it and not with a fixed
        // number.
        const int before = windowCount();
        violated(24);
        violated(51);
        onUi([this, before] {
            ASSERT_TRUE(window->isShown());
            EXPECT_EQ(position(), "1 / 2");
            // Touches through the kit: the middle of the shown condition,
            // then the next-page button.
            const auto tap = [this](int x, int y) {
                for (const std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                    // A tap is a press and a release at the same point, carrying 1 for the press
                    // and 0 for the release.
                    PegMessage touch(type, nullptr, type == PegMessage::pointerDown ? 1 : 0);
                    touch.point = PegPoint { x, y };
                    root->dispatch(touch);
                }
                drain();
            };
            // The middle of the 530 by 300 list at 136, 61, which is 401, 211 on the screen.
            tap(136 + 265, 61 + 150);
            EXPECT_EQ(position(), "1 / 2");
            // The middle of the 70 by 60 next button: 110 + 310 + 35 = 455 across and 390 + 30 =
            // 420 down.
            tap(110 + 310 + 35, 390 + 30);
            EXPECT_EQ(position(), "2 / 2") << "the touches reach the popup";
            tap(136 + 265, 61 + 150);
            EXPECT_EQ(position(), "2 / 2");
            // Neither the touches nor the page turn reach the model: its value stays 0 and both
            // conditions stay listed.
            EXPECT_EQ(model->getValue(), 0.0F);
            EXPECT_EQ(model->getMax(), 2.0F);
            EXPECT_TRUE(window->isShown());
            EXPECT_EQ(windowCountOnUi(), before + 1);

            // Destroys the window while its popup is still open. TearDown's own reset then finds
            // an empty pointer and does nothing.
            window.reset();
            drain();
            EXPECT_EQ(windowCountOnUi(), before) << "the popup goes with its window";
        });
    }

    // One asking condition is enough to swap the button, even when it is not the first in the
    // list.
    TEST_F(UIMRXViolatedConditions, AConditionThatAsksSwapsCancelForConfirmUntilItLeaves)
    {
        violated(24);
        onUi([this] { EXPECT_EQ(bottomRight(), 0); });
        violated(20, true);
        onUi([this] {
            EXPECT_EQ(bottomRight(), 1);
            // Only the shown card can be found, so with the deck at index 1 this is the confirm
            // button. The check before it therefore has to stay in front.
            click(0, 0, 130, 60);
        });
        oxf::test::settle();
        drainOnUi();
        onUi([this] { EXPECT_TRUE(window->isShown()) << "confirming leaves the list to the checks"; });
        // Removes the one item that asks. Item 24 was sent without asking, so the deck returns to
        // cancel while the popup stays open.
        fulfilled(20);
        onUi([this] {
            EXPECT_TRUE(window->isShown());
            EXPECT_EQ(bottomRight(), 0) << "the cancel button again";
        });
        fulfilled(24);
        onUi([this] { EXPECT_FALSE(window->isShown()) << "the last removal closes"; });
    }

    TEST_F(UIMRXViolatedConditions, TheHelpCardBindsBothKnobsWhileShown)
    {
        // Read before the help card appears, so that bindings the knobs have already do not
        // matter; the test looks at differences only.
        const std::size_t before = bindings(1);
        violated(67);
        onUi([this, before] {
            EXPECT_EQ(bindings(1), before + 1);
            EXPECT_EQ(bindings(2), before + 1);
        });
        // Added behind the help page, which stays the shown one until the click on the next
        // button.
        violated(24);
        onUi([this, before] {
            click(310, 0, 70, 60);
            EXPECT_EQ(position(), "2 / 2");
            EXPECT_EQ(bindings(1), before) << "paged away: the knobs act as before";
            EXPECT_EQ(bindings(2), before);
            // The previous button. Coming back has to bind the knobs a second time, not only at
            // the first opening.
            click(0, 0, 70, 60);
            EXPECT_EQ(bindings(1), before + 1);
            // Closes with the help page in view, so here the closing and not a page turn has to
            // release the knobs.
            click(659, 0, 66, 69);
        });
        oxf::test::settle();
        drainOnUi();
        onUi([this, before] {
            EXPECT_FALSE(window->isShown());
            EXPECT_EQ(bindings(1), before) << "closed: the knobs act as before";
            EXPECT_EQ(bindings(2), before);
        });
    }

    TEST_F(UIMRXViolatedConditions, TheToolCardsShowTheCutStepPlateWhereTheUpperFeedIsRegistered)
    {
        // The stitch-plate choice decks of cards 44, 47 and 51, without and with "FFY".
        for (const bool registered : { false, true }) {
            if (registered)
                system->add("FFY");
            onUi([&] {
                // A fresh layout per turn, built after the registration, so its decks read the
                // state of this turn.
                UIF::CUIFWidget* layout = window->buildLayout();
                // The cards not shown are the deck's, not its children.
                auto* cards = findAt<UIF::CUIFCardDeck>(layout, 0, 0, 530, 300);
                ASSERT_NE(cards, nullptr);
                std::vector<UIF::CUIFWidget*> all;
                for (std::size_t i = 0; i < cards->getCardCount(); ++i)
                    collect(cards->getCard(i)->getWidget(), all);
                int decks = 0;
                for (UIF::CUIFWidget* widget : all) {
                    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget);
                    // Only the x position and the width identify these decks; height and y are
                    // left out of the match.
                    if (deck == nullptr || widget->getPosition().x != 203 || widget->getWidth() != 200)
                        continue;
                    ++decks;
                    EXPECT_EQ(deck->getValueModel()->getValue(), registered ? 1.0F : 0.0F);
                }
                // Without this count the loop above would also pass when it matched no deck at
                // all.
                EXPECT_EQ(decks, 3);
                delete layout;
            });
        }
    }

    // Faces from a fixture archive: solid colours with a white border.
    class UIMRXViolatedFrames : public UIMRXViolatedConditions {
    protected:
        void SetUp() override
        {
            // Each entry gives name, width, height and a colour as red, green and blue. The
            // drawing test searches for these colours: 0, 160, 0 becomes 0x00A000 and 224, 224, 0
            // becomes 0xE0E000. A changed colour here needs the same change there.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "SWGBACKGROUND", 800, 480, 40, 40, 120 },
                    { "PANELPOPUPANIMATION", 800, 480, 90, 90, 90 }, { "ICON_07_023_03", 80, 82, 0, 160, 0 },
                    { "ICON_07_023_01", 65, 57, 224, 224, 0 }, { "BUTTONPANELPAGINGNEXTNORMAL", 70, 60, 0, 0, 160 },
                    { "BUTTONPANELPAGINGPREVNORMAL", 70, 60, 0, 0, 160 },
                    { "BUTTONPANELPAGINGNEXTDISABLED", 70, 60, 0, 0, 90 },
                    { "BUTTONPANELPAGINGPREVDISABLED", 70, 60, 0, 0, 90 },
                    { "BUTTONPANELCLOSENORMAL", 66, 69, 160, 0, 160 },
                    { "BUTTONPANELCANCELATIONBIGNORMAL", 130, 60, 160, 80, 0 } });
            // Runs after the archive exists and before the factory, which needs the UI thread the
            // base fixture starts.
            UIMRXViolatedConditions::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The window's bitmaps go before their factory.
            onUi([this] {
                window.reset();
                drain();
                factory.reset();
            });
            // The base resets the window once more, which does nothing on the emptied pointer. The
            // archive goes last, after whatever could still read from it.
            UIMRXViolatedConditions::TearDown();
            faces.reset();
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXViolatedFrames, TheFootPageAndTheWarningPageDrawInsideTheirFrames)
    {
        violated(24);
        violated(51);
        onUi([this] {
            ASSERT_TRUE(window->isShown());
            paint();
            EXPECT_TRUE(anyIn(361, 168, 80, 82, 0x00A000u)) << "the presser-foot frame";
            EXPECT_TRUE(anyIn(361, 168, 80, 82, 0xE0E000u)) << "the foot on it";
            // The four areas cover all of the 800 by 480 screen around the picture: rows up to 167
            // and from 250, columns up to 360 and from 441, since 168 + 82 = 250 and 361 + 80 =
            // 441.
            EXPECT_FALSE(anyIn(0, 0, 800, 168, 0x00A000u)) << "nothing of it above";
            EXPECT_FALSE(anyIn(0, 250, 800, 230, 0x00A000u)) << "nor below";
            EXPECT_FALSE(anyIn(0, 0, 361, 480, 0x00A000u)) << "nor left";
            EXPECT_FALSE(anyIn(441, 0, 359, 480, 0x00A000u)) << "nor right";
            // The corners of this rectangle are inclusive, so 799 and 479 take in the whole 800 by
            // 480 screen.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "violated_conditions_page1", ZEL_UIMRX_REFERENCE_DIR));

            click(310, 0, 70, 60);
            paint();
            EXPECT_FALSE(anyIn(0, 0, 800, 480, 0x00A000u)) << "the warning has no picture";
            EXPECT_TRUE(anyIn(136, 61, 530, 300, 0xFF0000u)) << "the warning in red";
            // Again the surroundings of a frame, this time the list: it ends at column 136 + 530 =
            // 666 and row 61 + 300 = 361.
            EXPECT_FALSE(anyIn(0, 0, 800, 61, 0xFF0000u)) << "none above the list";
            EXPECT_FALSE(anyIn(0, 361, 800, 119, 0xFF0000u)) << "none below";
            EXPECT_FALSE(anyIn(0, 0, 136, 480, 0xFF0000u)) << "none left";
            EXPECT_FALSE(anyIn(666, 0, 134, 480, 0xFF0000u)) << "none right";
            // The position panel at 164, 14 inside the paging deck at 110, 390, which gives 274,
            // 404 on the screen.
            EXPECT_TRUE(anyIn(274, 404, 68, 32, 0xFFFFFFu)) << "the position in white";
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "violated_conditions_page2", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // No item state or violation is sent here: the exception message alone has to open the popup
    // on the right card.
    TEST_F(UIMRXViolatedConditions, ThreadExceptionsShowTheirThreadCards)
    {
        // Exception id -> the tag of the condition card it opens on.
        for (const auto& [exception, tag] : { std::pair { 19, 34 }, std::pair { 20, 36 } }) {
            // The names are copied by init-captures because a structured binding cannot be
            // captured directly before C++20.
            runOn(peer, [exception = exception] {
                EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender sender;
                sender.send(exception, 1, std::string("thread"));
            });
            oxf::test::settle();
            drainOnUi();
            onUi([&, exception = exception, tag = tag] {
                ASSERT_TRUE(window->isShown()) << exception;
                auto* cards = findAt<UIF::CUIFCardDeck>(window->getRoot(), 0, 0, 530, 300);
                ASSERT_NE(cards, nullptr);
                ASSERT_NE(cards->getCurrentCard(), nullptr);
                EXPECT_EQ(cards->getCurrentCard()->getWidget()->getTag(), static_cast<float>(tag)) << exception;
                // Closes the popup for the next turn. Left open, it would take the second
                // exception as a further page and keep showing the first card.
                click(659, 0, 66, 69);
            });
            oxf::test::settle();
            drainOnUi();
        }
    }

    // The sound requests of the beeps, as "sound/repeat".
    class CAudioOutput : public MSGI::CTypedMsgReceiver<AODI::CMsgAODStartPlayingWaveFile> {
    public:
        void onMessage(const AODI::CMsgAODStartPlayingWaveFile& m) override
        {
            // Messages may arrive on a different thread than the one that calls take(), so both
            // sides lock.
            std::lock_guard lock(mMutex);
            mTaken.push_back(std::to_string(m.mSoundEnum) + "/" + std::to_string(m.mRepeat));
        }
        std::vector<std::string> take()
        {
            std::lock_guard lock(mMutex);
            // Hands over the list and leaves it empty, so each call reports only the requests
            // since the last one.
            return std::exchange(mTaken, {});
        }

    private:
        std::mutex mMutex;
        std::vector<std::string> mTaken;
    };

    // With the sound service: beep type 0 plays sound 1 once.
    class UIMRXViolatedBeeps : public UIMRXViolatedConditions {
    protected:
        void SetUp() override
        {
            UIMRXViolatedConditions::SetUp();
            // The system keeps the manager: it is a subsystem of the run.
            busManager = new UICI::test::CBusMGR();
            THM::registerThreadOwner(busManager);
            MSBI::IMsgBusMGR::registerInstance(busManager);
            {
                // The settings have to be stored before readConfiguration below asks for them,
                // under the same set name the device uses.
                PARI::CParamSetPacker stored(UICUtil::CUIAudioOutputDevice::kParamSetName);
                PARI::CRwParamSet& set = stored.getParamSet();
                set.addParameter(
                    PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(84), new PARI::CVariant(true))));
                set.addParameter(intParameter(PARI::PARAM_ID(86), 1));
                SERI::CStringBufferWriter writer(persistence.stored[UICUtil::CUIAudioOutputDevice::kParamSetName]);
                SERI::CObj2XMLStreamer streamer(&writer);
                streamer.streamObject(stored);
            }
            onUi([this] {
                // The receiver exists before the device starts, so that no sound request goes
                // unheard.
                output = std::make_unique<CAudioOutput>();
                device = std::make_unique<UICUtil::CUIAudioOutputDevice>();
                ASSERT_TRUE(device->create());
                ASSERT_TRUE(device->readConfiguration());
                ASSERT_TRUE(device->startBehavior(worker.thread.get()));
                device->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            onUi([this] { device->deinitialize(UICI::CUIConfirmationTokenPtr()); });
            onUi([this] {
                // The device ends before the receiver that listens to it.
                device->terminate();
                device.reset();
                output.reset();
            });
            // Unregistered while the manager still exists: the base TearDown ends and frees the
            // system that keeps it.
            MSBI::IMsgBusMGR::clearInstance(busManager);
            UIMRXViolatedConditions::TearDown();
        }
        std::vector<std::string> beeps()
        {
            // Waits for delivery first. Without it, a beep still under way would be missed and the
            // check for silence could pass wrongly.
            oxf::test::settle();
            return output->take();
        }

        PLAI::test::CFakePersistence persistence;
        UICI::test::CBusMGR* busManager = nullptr;
        std::unique_ptr<CAudioOutput> output;
        std::unique_ptr<UICUtil::CUIAudioOutputDevice> device;
    };

    // Beeps belong to the opening of the popup, not to the single condition: open, add a page,
    // close, open again gives sound, silence, sound.
    TEST_F(UIMRXViolatedBeeps, TheFirstConditionBeepsAndASecondAddsItsPageSilently)
    {
        violated(24);
        EXPECT_EQ(beeps(), (std::vector<std::string> { "1/1" })) << "beep type 0 as the popup opens";
        violated(51);
        EXPECT_TRUE(beeps().empty()) << "the open popup takes the page without a beep";
        onUi([this] { click(659, 0, 66, 69); });
        oxf::test::settle();
        drainOnUi();
        violated(24);
        EXPECT_EQ(beeps(), (std::vector<std::string> { "1/1" })) << "re-opened, it beeps again";
    }

} // namespace
} // namespace UIMRX
