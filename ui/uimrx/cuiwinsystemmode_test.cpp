/*
 * Drives a CUIWinSystemMode with mode and key messages on the UI thread and checks the result in
 * the widget tree, in the messages sent and in painted pixels. The helpers that send a message or
 * click drain the queue before they return, so a test can read the tree straight away. What the
 * window sends is logged on the peer, so those logs are read outside onUi, after settling. A
 * second fixture adds an archive of plain coloured images for the tests that paint.
 */
#include "ui/uimrx/cuiwinsystemmode.h"

#include "machine/kici/kiciregistration.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/pariregistration.h"
#include "peg/PegMessageQueue.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uici/cmsguicinput.h"
#include "ui/uici/uiciregistration.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifvaluebutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Each received message is turned into a text by the function given to the constructor, so a
    // test can compare a whole exchange with a list of strings.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;
    using Texts = std::vector<std::string>;

    // Walks depth first and lists a parent before its children, without the starting object
    // itself. It follows child links only, so cards that a deck does not show are not found. The
    // start must not be null.
    void collect(PegThing* thing, std::vector<UIF::CUIFWidget*>& out)
    {
        for (PegThing* child = thing->first(); child != nullptr; child = child->next()) {
            if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(child))
                out.push_back(widget);
            // Goes down through every child, also one that is no widget, since widgets may sit
            // below it.
            collect(child, out);
        }
    }

    // The window is made on the UI thread and the recorders on the peer, and each is destroyed
    // where it was made.
    class UIMRXSystemMode : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            // The send actions find their classes by name.
            UICI::registerMessages();
            PARI::registerMessages();
            KICI::registerMessages();
            runOn(peer, [this] {
                inputs = std::make_unique<CRecorder<UICI::CMsgUICInput>>([](const auto& m) { return m.mText; });
                // Run mode 2 with sub mode 0, for example, is logged as "2,0".
                modes = std::make_unique<CRecorder<MACI::CMsgMACChangeSystemMode>>(
                    [](const auto& m) { return std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode); });
            });
            onUi([this] {
                window = std::make_unique<CUIWinSystemMode>();
                // These four sub modes open the popup. One without a flag, such as the 1 used in
                // the tests below, closes it.
                for (std::int32_t subMode : { 172, 185, 177, 121 })
                    window->setModeFlag(subMode + UICUtil::IUIWinSystemMode::kSubModeOffset, true);
            });
            atKitEnd([this] {
                onUi([this] {
                    window.reset();
                    drain();
                });
            });
            atEnd([this] {
                runOn(peer, [this] {
                    inputs.reset();
                    modes.reset();
                });
            });
        }
        // On the UI thread.
        void systemMode(std::int32_t runMode, std::int32_t subMode)
        {
            // The message goes straight to the window and not through the queue; the drain then
            // runs whatever the window has queued in answer.
            MACI::CMsgMACSystemModeChanged message;
            message.mRunMode = runMode;
            message.mSubMode = subMode;
            window->onMessage(message);
            drain();
        }
        void key(std::int32_t code, bool pressed)
        {
            // Press and release are two messages with the same code, told apart by mKeyPressed.
            KICI::CMsgKICKeyStateChanged message;
            message.mKeyCode = code;
            message.mKeyPressed = pressed;
            window->onMessage(message);
            drain();
        }
        // The shown widget of the name and place under the kit's root.
        UIF::CUIFWidget* find(const char* name, int x, int y) const
        {
            // Collected anew on each call, because a card change or a new opening changes the
            // tree. Do not keep a result across such a step.
            std::vector<UIF::CUIFWidget*> all;
            collect(root, all);
            for (UIF::CUIFWidget* widget : all) {
                const char* own = widget->getName();
                // A widget without a name counts as named "", so the unnamed buttons are found by
                // their place alone. If several match, the first in walking order wins.
                if (std::string(own != nullptr ? own : "") == name && widget->getPosition().x == x
                    && widget->getPosition().y == y)
                    return widget;
            }
            return nullptr;
        }
        UIF::CUIFCardDeck* modesDeck() const { return dynamic_cast<UIF::CUIFCardDeck*>(find("default", 0, 0)); }
        float shownTag() const
        {
            // Minus one is the tag of no mode card, so a missing deck or card fails the comparison
            // and does not crash the test.
            UIF::CUIFCardDeck* deck = modesDeck();
            return deck != nullptr && deck->getCurrentCard() != nullptr ? deck->getCurrentCard()->getWidget()->getTag()
                                                                        : -1.0F;
        }
        void click(UIF::CUIFWidget* widget)
        {
            // The cast of a null pointer is null too, so a find() without a result fails here. The
            // ASSERT leaves this helper only; the calling test goes on.
            auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
            ASSERT_NE(clickable, nullptr);
            // Fires the action directly, so a click needs no pointer position and no press and
            // release.
            clickable->fireAction(0);
            drain();
        }
        Texts takeInputs()
        {
            // Lets messages still under way arrive first. Taking the log also empties it, so each
            // call returns only what came since the last one.
            oxf::test::settle();
            return inputs->take();
        }

        std::unique_ptr<CUIWinSystemMode> window;
        std::unique_ptr<CRecorder<UICI::CMsgUICInput>> inputs;
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeSystemMode>> modes;
    };

    TEST_F(UIMRXSystemMode, TheTreeHoldsTheModeCardsTheDialogBarsAndTheLists)
    {
        onUi([this] {
            systemMode(0, 185);
            UIF::CUIFCardDeck* deck = modesDeck();
            ASSERT_NE(deck, nullptr);
            // The layout has no name to search for, so it is reached as the parent of the deck.
            auto* layout = dynamic_cast<UIF::CUIFWidget*>(deck->parent());
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->getPosition().x, 0);
            EXPECT_EQ(layout->getWidth(), 800);
            EXPECT_EQ(layout->getHeight(), 480);
            ASSERT_EQ(deck->getCardCount(), 5U);
            // In card order: sub mode 185 is card 0, 172 is card 3. The second, 216, is the
            // machine state view, which is opened by key and not by a flagged sub mode.
            const std::vector<float> tags { 185, 216, 121, 172, 177 };
            for (std::size_t i = 0; i < tags.size(); ++i)
                EXPECT_EQ(deck->getCard(i)->getWidget()->getTag(), tags[i]);
            // Five cards give the range 0 to 4, while the model holds sub mode numbers such as
            // 185. The next check shows that this low maximum does not get in the way of the
            // choice by tag.
            EXPECT_EQ(window->getSubModeModel()->getMax(), 4.0F) << "the deck range on the sub-mode model";
            EXPECT_EQ(shownTag(), 185.0F) << "selection by tag does not read the maximum";

            key(UICUtil::IUIWinSystemMode::kToggleKey, true);
            EXPECT_EQ(shownTag(), 216.0F);
            auto* bar = find("_dialogbar", 0, 406);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->getWidth(), 800);
            EXPECT_EQ(bar->getHeight(), 74);
            ASSERT_NE(find("esc", 692, 6), nullptr);
            // Several buttons share the name "scroll", so the place decides which one is meant.
            EXPECT_EQ(std::string(find("scroll", 512, 6)->getHelpId()), "w0326");
            EXPECT_EQ(std::string(find("scroll", 584, 6)->getHelpId()), "w0219");
            auto* list = dynamic_cast<UIF::CUIFList*>(find("list", 8, 4));
            ASSERT_NE(list, nullptr);
            std::vector<UIF::CUIFWidget*> items;
            collect(list, items);
            // The count takes in every widget below the list, at any depth.
            EXPECT_EQ(items.size(), 6U) << "the observable list's items";

            // The next page: the parameters, twelve rows.
            click(find("scroll", 368, 6));
            // The old pointer belongs to the page just left, so the list is looked up again after
            // each change of page.
            list = dynamic_cast<UIF::CUIFList*>(find("list", 8, 4));
            ASSERT_NE(list, nullptr);
            items.clear();
            collect(list, items);
            EXPECT_EQ(items.size(), 12U);
            ASSERT_NE(find("scroll", 260, 6), nullptr) << "page 1 has its previous button";
            click(find("scroll", 368, 6));
            // The list of the last page stands at 8, 300 and not at 8, 4, so the place also tells
            // which page is showing.
            list = dynamic_cast<UIF::CUIFList*>(find("list", 8, 300));
            ASSERT_NE(list, nullptr);
            items.clear();
            collect(list, items);
            EXPECT_EQ(items.size(), 9U);
            EXPECT_EQ(find("scroll", 368, 6), nullptr) << "page 2 has no next button";
            click(find("scroll", 260, 6));
            EXPECT_NE(dynamic_cast<UIF::CUIFList*>(find("list", 8, 4)), nullptr) << "back to page 1";
        });
    }

    TEST_F(UIMRXSystemMode, OnlyTheContainersCarryTheStatusBit)
    {
        onUi([this] {
            systemMode(0, 185);
            UIF::CUIFCardDeck* deck = modesDeck();
            ASSERT_NE(deck, nullptr);
            // Every widget of the tree, the cards a deck does not show too.
            std::vector<UIF::CUIFWidget*> all;
            // A std::function, because a lambda has no name by which it could call itself.
            std::function<void(UIF::CUIFWidget*)> walk = [&](UIF::CUIFWidget* widget) {
                // The shown card can be reached both as a child and through getCard, so widgets
                // already seen are skipped. Without this it would be checked and counted twice.
                if (std::find(all.begin(), all.end(), widget) != all.end())
                    return;
                all.push_back(widget);
                for (PegThing* child = widget->first(); child != nullptr; child = child->next())
                    if (auto* inner = dynamic_cast<UIF::CUIFWidget*>(child))
                        walk(inner);
                // Cards not shown are missing from the child links, so they are asked for by
                // index.
                if (auto* cards = dynamic_cast<UIF::CUIFCardDeck*>(widget))
                    for (std::size_t i = 0; i < cards->getCardCount(); ++i)
                        walk(cards->getCard(i)->getWidget());
            };
            walk(dynamic_cast<UIF::CUIFWidget*>(deck->parent()));
            int leaves = 0;
            for (UIF::CUIFWidget* widget : all) {
                // A deck or a list counts as a container even when it has no child at the moment;
                // any other widget needs at least one.
                const bool container = widget->first() != nullptr || dynamic_cast<UIF::CUIFCardDeck*>(widget) != nullptr
                    || dynamic_cast<UIF::CUIFList*>(widget) != nullptr;
                leaves += container ? 0 : 1;
                EXPECT_EQ(widget->hasStatus(PegThing::statusContainer), container)
                    << (widget->getName() != nullptr ? widget->getName() : "") << " at " << widget->getPosition().x
                    << ", " << widget->getPosition().y;
            }
            // Guards against a walk that ends early, which would let the loop above pass on a
            // handful of widgets.
            EXPECT_GT(leaves, 40) << "the walk reached the cards not shown";
        });
    }

    TEST_F(UIMRXSystemMode, TheThreadingCardReportsItsThreadingAndExit)
    {
        onUi([this] {
            systemMode(0, 172);
            EXPECT_EQ(shownTag(), 172.0F);
        });
        // Opening the card sends one input with an empty text. Taking it here leaves the log empty
        // for the clicks that follow.
        EXPECT_EQ(takeInputs(), (Texts { "" }));
        onUi([this] {
            // Close and cancel of the automatic card, then its mode button.
            click(find("", 659, 0));
            // Close and cancel both send "Exit", yet the window stays shown until a mode message
            // changes that.
            click(find("", 565, 390));
            EXPECT_TRUE(window->isShown()) << "the popup stays";
            click(find("", 106, 390));
        });
        EXPECT_EQ(takeInputs(), (Texts { "Exit", "Exit", "ManualThreading" }));
        // The same place now holds the other button of the pair, which sends the empty text again.
        onUi([this] { click(find("", 106, 390)); });
        EXPECT_EQ(takeInputs(), (Texts { "" })) << "the twin goes back";
    }

    TEST_F(UIMRXSystemMode, KeyCode600TogglesTheMachineStateView)
    {
        onUi([this] {
            // Only a press of code 600 counts, so neither of these two may open the view.
            key(600, false);
            key(601, true);
            EXPECT_FALSE(window->isShown()) << "released, or another code: nothing";
            key(600, true);
            EXPECT_TRUE(window->isShown());
            EXPECT_EQ(shownTag(), 216.0F);
            // No flagged sub mode lies below the view here, so the second press closes the popup
            // altogether.
            key(600, true);
            EXPECT_FALSE(window->isShown());
            drain();

            systemMode(0, 172);
            key(600, true);
            EXPECT_EQ(shownTag(), 216.0F);
            // Over the threading card a second press changes nothing; esc is the way back.
            key(600, true);
            EXPECT_EQ(shownTag(), 216.0F) << "over a flagged sub mode it stays";
            click(find("esc", 692, 6));
            EXPECT_EQ(shownTag(), 172.0F) << "esc returns to the threading card";

            key(600, true);
            // Sub mode 1 has no flag, so the popup closes although the view was opened by key and
            // not by a sub mode.
            systemMode(0, 1);
            EXPECT_FALSE(window->isShown()) << "an unflagged mode closes the view too";
            drain();
        });
    }

    TEST_F(UIMRXSystemMode, TheHookCardShowsThePictureOfTheRunMode)
    {
        // Run mode -> the card shown: its own, else the last.
        const std::vector<std::pair<std::int32_t, std::size_t>> cases { { 0, 0 }, { 1, 1 }, { 6, 2 }, { 2, 3 } };
        for (const auto& [runMode, card] : cases) {
            // Copied under the same names, because C++17 does not let a lambda capture structured
            // bindings directly.
            onUi([&, runMode = runMode, card = card] {
                systemMode(runMode, 177);
                auto* pictures = dynamic_cast<UIF::CUIFCardDeck*>(find("", 117, 42));
                ASSERT_NE(pictures, nullptr) << runMode;
                ASSERT_NE(pictures->getCurrentCard(), nullptr) << runMode;
                EXPECT_EQ(pictures->getCurrentCard(), pictures->getCard(card)) << "run mode " << runMode;
            });
        }
    }

    TEST_F(UIMRXSystemMode, SewAndServiceAskForTheirRunModes)
    {
        onUi([this] {
            // No mode message has come yet, so the key alone opens the view with its two buttons.
            key(600, true);
            click(find("", 8, 6));
            click(find("", 80, 6));
        });
        // Outside onUi, so that the UI thread is free while the requests travel to the peer.
        oxf::test::settle();
        EXPECT_EQ(modes->take(), (Texts { "0,0", "2,0" }));
    }

    TEST_F(UIMRXSystemMode, TheLightSwitchSendsBackTheValueItSawWhenShown)
    {
        std::unique_ptr<PARI::test::COwner> owner;
        runOn(peer, [&] {
            owner = std::make_unique<PARI::test::COwner>();
            // The owner on the peer logs each value sent for parameter 322, the light switch.
            owner->listenToParameter(322, true);
        });
        // The value must be in place before the card opens, since the value at that moment is the
        // one sent back.
        publish(intParameter(static_cast<PARI::PARAM_ID>(322), 1));
        onUi([this] { systemMode(0, 177); });
        // Switched meanwhile, then the popup closes.
        publish(intParameter(static_cast<PARI::PARAM_ID>(322), 0));
        onUi([this] {
            systemMode(0, 1);
            EXPECT_FALSE(window->isShown());
        });
        oxf::test::settle();
        // The card opened with 1 and the parameter then went to 0, yet 1 is sent: the value seen
        // on opening wins over the newer one. It is sent exactly once.
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 322, "1 " } }));

        // Leaving the hook card for another card hides it too.
        publish(intParameter(static_cast<PARI::PARAM_ID>(322), 0));
        onUi([this] {
            systemMode(0, 177);
            // The popup stays open here and only the card changes, so hiding the card is enough to
            // send the value, this time 0.
            systemMode(0, 172);
        });
        oxf::test::settle();
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 322, "0 " } }));
        runOn(peer, [&] { owner.reset(); });
    }

    // Faces from a fixture archive: solid colours with a white border.
    class UIMRXSystemModeFrames : public UIMRXSystemMode {
    protected:
        void SetUp() override
        {
            // Each entry is name, width, height and then red, green and blue. The icon's 0, 160, 0
            // is the 0x00A000 that the pixel test expects, and the picture's 0, 0, 224 is
            // 0x0000E0.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "ICONECONORMAL", 120, 90, 0, 160, 0 },
                    { "HOURGLASS_SMALL", 64, 64, 200, 200, 0 }, { "B2727", 300, 200, 0, 0, 224 },
                    { "PANELPOPUPANIMATION", 800, 480, 90, 90, 90 }, { "SWGBACKGROUND", 800, 480, 40, 40, 120 } });
            // The archive is made before the base set-up and dropped after the base teardown, so
            // it outlives the window and the factory that read from it.
            UIMRXSystemMode::SetUp();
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
            // The base resets the window as well; by then the pointer is empty and that does
            // nothing.
            UIMRXSystemMode::TearDown();
            faces.reset();
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXSystemModeFrames, TheEcoCardIsBlackWithItsIconCentred)
    {
        onUi([this] {
            systemMode(0, 185);
            paint();
            // The 120 by 90 icon, centred on 800 by 480, covers x from 340 to 459 and y from 195
            // to 284. This point lies well inside its white border, and the two points below lie
            // outside the icon.
            EXPECT_EQ(pixel(400, 240), 0x00A000u) << "the icon in the middle";
            EXPECT_EQ(pixel(20, 20), 0x000000u) << "the card's black fill";
            EXPECT_EQ(pixel(780, 460), 0x000000u);
            // PegRect takes its last column and row as part of the area, so 799 and 479 cover the
            // full 800 by 480.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "system_mode_eco", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    TEST_F(UIMRXSystemModeFrames, TheThreadingCardShowsItsPictureOneTickAfterTheHourglass)
    {
        onUi([this] {
            systemMode(0, 172);
            paint();
            EXPECT_TRUE(anyIn(113, 37, 574, 345, 0xC8C800u)) << "the hourglass first";
            // The picture must not show anywhere yet, or the wait for the tick would prove
            // nothing.
            EXPECT_FALSE(anyIn(0, 0, 800, 480, 0x0000E0u));
            // One tick, the work it queues and a new paint are all needed before the picture can
            // be seen.
            queue->timerTick();
            drain();
            paint();
            // anyIn takes a corner, a width and a height. The frame ends at 113 + 574 = 687 and 37
            // + 345 = 382, and the four strips checked next start or end at just these edges.
            EXPECT_TRUE(anyIn(113, 37, 574, 345, 0x0000E0u)) << "the picture inside its frame";
            EXPECT_FALSE(anyIn(0, 0, 800, 37, 0x0000E0u)) << "and not above it";
            EXPECT_FALSE(anyIn(0, 382, 800, 98, 0x0000E0u)) << "nor below it";
            EXPECT_FALSE(anyIn(0, 0, 113, 480, 0x0000E0u)) << "nor left of it";
            EXPECT_FALSE(anyIn(687, 0, 113, 480, 0x0000E0u)) << "nor right of it";
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "system_mode_threading", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // A window whose parameters lack the light switch's adapter.
    class CWithoutLightAdapter : public CUIWinSystemMode {
    public:
        // Answers null for the light switch alone and leaves the other ids to the base.
        UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override
        {
            return id == 322 ? nullptr : CUIWinSystemMode::getParamAdapter(id);
        }
    };

    TEST_F(UIMRXSystemMode, WithoutTheLightAdapterTheHookCardStillOpensAndCloses)
    {
        onUi([this] {
            window = std::make_unique<CWithoutLightAdapter>();
            // This window replaces the one from SetUp and has none of its flags, so sub mode 177
            // must be flagged again before it can open.
            window->setModeFlag(177 + UICUtil::IUIWinSystemMode::kSubModeOffset, true);
            systemMode(0, 177);
            ASSERT_TRUE(window->isShown());
            EXPECT_EQ(shownTag(), 177.0F);
            auto* light = dynamic_cast<UIF::CUIFValueButton*>(find("", 175, 390));
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->getValueModel(), nullptr) << "the switch has no model";
            // Closing is the moment when the switch would send its value back, so it has to work
            // without a model too.
            systemMode(0, 1);
            EXPECT_FALSE(window->isShown());
        });
    }

} // namespace
} // namespace UIMRX
