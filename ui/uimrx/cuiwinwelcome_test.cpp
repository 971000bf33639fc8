/*
 * Drives the start-up window by status, welcome text and timer ticks, and checks the card on show,
 * the painted pixels and the messages that result. The window belongs to the UI thread, while the
 * recorders and the parameter owner live on the peer worker. A test therefore acts inside onUi,
 * settles, and then takes what the peer has recorded. A second fixture adds bitmaps for the tests
 * that look at the animation.
 */
#include "ui/uimrx/cuiwinwelcome.h"

#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/testing/mactestsupport.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/paramids.h"
#include "parameters/pari/pariregistration.h"
#include "peg/PegMessageQueue.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // A log of one message type. The function given to it turns a message into the text that
    // take() later returns.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    class UIMRXWelcome : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            // The reset command is read and run by name.
            PARI::registerMessages();
            PARI::registerCommands();
            CMDI::registerMessages();
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            // The receivers are made before the window, so a message the window causes finds its
            // recorder in place.
            runOn(peer, [this] {
                saves = std::make_unique<CRecorder<PARI::CMsgPARSaveParameterSettings>>(
                    [](const auto&) { return std::string("save"); });
                initial = std::make_unique<CRecorder<MACI::CMsgMACEnterInitialMode>>(
                    [](const auto&) { return std::string("initial"); });
                owner = std::make_unique<PARI::test::COwner>();
                owner->listenToParameter(PARI::ZEL_WELCOME_TEXT, true);
            });
            onUi([this] { window = std::make_unique<CUIWinWelcome>(); });
            // Both sides are taken down where they were made: the window on the UI thread, with a
            // drain for what its close leaves in the queue, and the recorders on the peer.
            atKitEnd([this] {
                onUi([this] {
                    window.reset();
                    drain();
                });
            });
            atEnd([this] {
                runOn(peer, [this] {
                    saves.reset();
                    initial.reset();
                    owner.reset();
                });
            });
        }
        // Needs a tree that is up, as the root is null before buildLayout and after close.
        UIF::CUIFCardDeck* statusDeck() const { return dynamic_cast<UIF::CUIFCardDeck*>(window->getRoot()->first()); }
        // The debug deck on the card of status 4.
        UIF::CUIFCardDeck* debugDeck() const
        {
            return dynamic_cast<UIF::CUIFCardDeck*>(statusDeck()->getCard(4)->getWidget()->first());
        }
        // The position of the debug deck's shown card.
        int debugCard() const
        {
            UIF::CUIFCardDeck* deck = debugDeck();
            // Counted from the model's minimum: 0 is the confirmation, 1 the notice that debug
            // mode is off, 2 the start.
            return static_cast<int>(deck->getValueModel()->getValue() - deck->getValueModel()->getMin());
        }
        void ticks(int n)
        {
            // Draining after each tick lets a timer that has run out act before the next tick is
            // counted. 60 ticks make the 3 s of the tests below, so one tick stands for 50 ms.
            for (int i = 0; i < n; ++i) {
                queue->timerTick();
                drain();
            }
        }
        // Status 4 through the debug text, then the start-up step.
        void startInDebug()
        {
            onUi([this] {
                // The order matters: the text comes first and leads to status 4, and the status 1
                // that follows must not undo it. The tree is built last and so starts on the debug
                // card.
                window->setWelcomeText("DEBUG");
                window->setAppStatus(1);
                window->buildLayout(root);
                drain();
            });
        }

        std::unique_ptr<CUIWinWelcome> window;
        std::unique_ptr<CRecorder<PARI::CMsgPARSaveParameterSettings>> saves;
        std::unique_ptr<CRecorder<MACI::CMsgMACEnterInitialMode>> initial;
        std::unique_ptr<PARI::test::COwner> owner;
    };

    // Follows one tree through its life: built, built again, moved to another status, closed,
    // closed again.
    TEST_F(UIMRXWelcome, TheTreeHoldsTheStatusCardsAndTheWelcomeText)
    {
        onUi([this] {
            // Set before the build, so the deck opens on card 1 without showing another card
            // first.
            window->setAppStatus(1);
            window->buildLayout(root);
            UIF::CUIFWidget* layout = window->getRoot();
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->parent(), root);
            UIF::CUIFCardDeck* deck = statusDeck();
            ASSERT_NE(deck, nullptr);
            ASSERT_EQ(deck->getCardCount(), 5U);
            // A card's tag equals its position, and with it the status that shows the card.
            for (int tag = 0; tag < 5; ++tag)
                EXPECT_EQ(deck->getCard(static_cast<std::size_t>(tag))->getWidget()->getTag(), static_cast<float>(tag));
            EXPECT_EQ(deck->getCard(1)->getWidget()->getName(), std::string("_noPlayPauseDecoration"));
            auto* text = dynamic_cast<UIF::CUIFWidget*>(deck->getCard(1)->getWidget()->first());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getPosition().x, 7);
            EXPECT_EQ(text->getPosition().y, 4);
            EXPECT_EQ(text->getWidth(), 785);
            EXPECT_EQ(text->getHeight(), 85);
            EXPECT_EQ(deck->getCurrentCard(), deck->getCard(1)) << "the animation is the first card on screen";

            // A second build while up and a close without a tree do nothing.
            window->buildLayout(root);
            EXPECT_EQ(window->getRoot(), layout);
            window->setAppStatus(3);
            drain();
            // The empty card: the deck shows nothing else.
            EXPECT_NE(deck->getCurrentCard(), deck->getCard(1));
            // A card that is not on show is detached from its deck, though the deck still lists
            // it.
            EXPECT_NE(deck->getCard(1)->getWidget()->parent(), deck);
            window->close();
            // The window forgets its tree at once, but the parent is checked only after the drain,
            // when the widgets' removal has been handled.
            EXPECT_EQ(window->getRoot(), nullptr);
            drain();
            EXPECT_EQ(root->first(), nullptr) << "the tree is gone from the top-level object";
            window->close();
        });
    }

    // Runs the whole unattended sequence: 60 ticks to the cleared text and its save, another 60 to
    // the start.
    TEST_F(UIMRXWelcome, WithoutATouchTheDebugTextIsClearedAndTheMachineStarts)
    {
        startInDebug();
        onUi([this] {
            EXPECT_EQ(window->getAppStatus(), 4) << "status 1 after the debug text leaves the debug card";
            EXPECT_EQ(statusDeck()->getCurrentCard(), statusDeck()->getCard(4));
            EXPECT_EQ(debugCard(), 0) << "Confirm Debug Mode!";
            // One tick short of the 3 s, so the next check pins the change to the sixtieth tick.
            ticks(59);
            EXPECT_EQ(debugCard(), 0);
            ticks(1);
            EXPECT_EQ(debugCard(), 1) << "Debug Mode deactivated! after 3 s";
        });
        // The messages cross from the UI thread to the peer and are read only after both have come
        // to rest.
        oxf::test::settle();
        // The log shows the value with its quotes, so this is the welcome text set to an empty
        // string.
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { PARI::ZEL_WELCOME_TEXT, "\"\"" } }));
        EXPECT_EQ(saves->take(), (std::vector<std::string> { "save" }));
        // Clearing the text must not start the machine yet; that belongs to the next step.
        EXPECT_TRUE(initial->take().empty());
        onUi([this] {
            ticks(60);
            EXPECT_EQ(debugCard(), 2) << "Starting... after 3 s more";
            ticks(200);
            EXPECT_EQ(debugCard(), 2) << "stays until closed";
        });
        oxf::test::settle();
        EXPECT_EQ(initial->take(), (std::vector<std::string> { "initial" }));
        // The earlier take() emptied the log, so this means that no second save followed.
        EXPECT_TRUE(saves->take().empty());
    }

    // The counterpart to the test above: the touch comes halfway through the 3 s and must stop the
    // clearing as well as start the machine.
    TEST_F(UIMRXWelcome, ATouchKeepsTheDebugTextAndStartsAtOnce)
    {
        startInDebug();
        onUi([this] {
            ticks(30);
            auto* confirm = dynamic_cast<UIF::CUIFClickable*>(debugDeck()->getCard(0)->getWidget()->first());
            ASSERT_NE(confirm, nullptr);
            // Runs the button's action directly, without pointer messages.
            confirm->fireAction(0);
            drain();
            // From 0 straight to 2, past the notice on card 1.
            EXPECT_EQ(debugCard(), 2);
            // Far more than the 30 ticks left of the first 3 s, so a timer still running would
            // show itself here.
            ticks(200);
            EXPECT_EQ(debugCard(), 2);
        });
        oxf::test::settle();
        EXPECT_EQ(initial->take(), (std::vector<std::string> { "initial" }));
        EXPECT_TRUE(owner->take().empty()) << "the welcome text stays DEBUG";
        EXPECT_TRUE(saves->take().empty());
    }

    TEST_F(UIMRXWelcome, TheDebugCardIsFilledOrange)
    {
        startInDebug();
        onUi([this] {
            paint();
            EXPECT_TRUE(anyIn(0, 0, 800, 480, 0xFFA346u)) << "the debug card's fill (255, 163, 70)";
            // The rectangle names its last column and row, so 799, 479 covers the whole 800 x 480
            // screen.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "welcome_debug", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // Faces from a fixture archive: the start-up animation fills the screen.
    class UIMRXWelcomeFrames : public UIMRXWelcome {
    protected:
        void SetUp() override
        {
            // The archive is made before the base fixture starts and released after it has ended.
            // The last three numbers of a face are its colour: 0, 160, 0 is the 0x00A000 that the
            // pixel checks look for.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "ANIMATION_STARTUP", 800, 480, 0, 160, 0 },
                    { "HOURGLASS_SMALL", 64, 64, 200, 200, 0 } });
            UIMRXWelcome::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The window's bitmaps go before their factory.
            onUi([this] {
                // The base fixture resets the window again at its end, which does nothing on an
                // empty pointer.
                window.reset();
                drain();
                factory.reset();
            });
            UIMRXWelcome::TearDown();
            faces.reset();
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXWelcomeFrames, TheStartUpCardShowsTheAnimationAndTheWelcomeTextInItsFrame)
    {
        // Published before the layout is built, so the text is there for the first paint.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_WELCOME_TEXT, new PARI::CVariant(std::string("Welcome to the machine")))));
        onUi([this] {
            window->setAppStatus(1);
            window->buildLayout(root);
            drain();
            paint();
            // This point lies below the text frame, which ends at y 4 + 85 = 89, so only the
            // animation can colour it.
            EXPECT_EQ(pixel(400, 300), 0x00A000u) << "the start-up animation";
            EXPECT_TRUE(anyIn(7, 4, 785, 85, 0x000000u)) << "the welcome text in black";
            // The four strips surround the frame: it ends at x 7 + 785 = 792 and y 89, which
            // leaves 391 rows below it and 8 columns to its right. Black in one of them would be
            // text outside the frame.
            EXPECT_FALSE(anyIn(0, 89, 800, 391, 0x000000u)) << "none of it below its frame";
            EXPECT_FALSE(anyIn(0, 0, 800, 4, 0x000000u)) << "nor above";
            EXPECT_FALSE(anyIn(0, 0, 7, 89, 0x000000u)) << "nor left";
            EXPECT_FALSE(anyIn(792, 0, 8, 89, 0x000000u)) << "nor right";
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "welcome_start_up", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // A window whose parameters lack the welcome text's adapter.
    class CWithoutTextAdapter : public CUIWinWelcome {
    public:
        // Only the welcome text's id is answered with null; other ids go to the real window, so
        // the rest of the screen works as usual.
        UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override
        {
            return id == PARI::ZEL_WELCOME_TEXT ? nullptr : CUIWinWelcome::getParamAdapter(id);
        }
    };

    // The text is published as in the test above, so an empty frame comes from the adapter and not
    // from a text that was never set.
    TEST_F(UIMRXWelcomeFrames, WithoutTheTextAdapterTheWelcomeTextStaysEmpty)
    {
        publish(PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_WELCOME_TEXT, new PARI::CVariant(std::string("Welcome to the machine")))));
        onUi([this] {
            // Replaces the window made in SetUp, on the UI thread and before a layout exists.
            window = std::make_unique<CWithoutTextAdapter>();
            window->setAppStatus(1);
            window->buildLayout(root);
            drain();
            auto* text = dynamic_cast<UIF::CUIFWidget*>(statusDeck()->getCard(1)->getWidget()->first());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getPresentationModel(), nullptr) << "the widget has no model";
            paint();
            EXPECT_EQ(pixel(400, 300), 0x00A000u) << "the animation still shows";
            // The same area in which the test with the adapter finds black.
            EXPECT_FALSE(anyIn(7, 4, 785, 85, 0x000000u)) << "no text";
        });
    }

} // namespace
} // namespace UIMRX
