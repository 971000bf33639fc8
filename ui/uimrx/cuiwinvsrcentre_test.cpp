// The stitch-regulator main screen's centre panel over the real window: the
// knobs it maps while shown, the decks that follow the parameters and the
// sub-mode, the buttons that open the side deck's cards, the mode bar and
// what its presses ask of the machine.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cvsrwindowfixture.h"

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/pariregistration.h"
#include "ui/uicsew/cuicsewmodelvsrmode.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxlooks_gen.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include "peg/PegMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // A log for one message type, fed by a typed receiver, so each kind of message gets its own
    // callback and all of them can write into one common order.
    template <class M> using CLog = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    using test::at;
    using test::ranged;

    // The window over a recorded machine side. Receivers on the peer thread note each request as
    // text, and the tests compare the whole sequence, so an extra, missing or swapped request
    // fails.
    class UIMRXVsrCentre : public test::CVSRWindowFixture {
    protected:
        void SetUp() override
        {
            CVSRWindowFixture::SetUp();
            // The send actions find their messages by name.
            PARI::registerMessages();
            // The receivers are made on the peer thread and, in TearDown, destroyed there too.
            runOn(peer, [this] {
                saves = std::make_unique<CLog<PARI::CMsgPARSaveParameterSettings>>([this](const auto&) {
                    note("save");
                    return std::string();
                });
                modes = std::make_unique<CLog<MACI::CMsgMACChangeSystemMode>>([this](const auto& m) {
                    note("mode " + std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode));
                    return std::string();
                });
                changes = std::make_unique<PARI::test::COwner>();
                // Installed before the owner listens to anything, so no change request goes
                // unrecorded.
                changes->onSeen = [this](const PARI::CMsgPARChangeParameter& message) {
                    char value[32];
                    // The value's text is parsed and printed again with %g, which drops trailing
                    // zeros: a value of 2.000000 is noted as "2", so the expected strings do not
                    // depend on how the parameter writes it.
                    std::snprintf(value, sizeof value, "%g",
                        std::strtod(PARI::test::valueText(message.getParameter().get()).c_str(), nullptr));
                    note(std::to_string(message.getParameter()->getId()) + "=" + value);
                };
                // Only changes of these parameters reach the order. A test that expects a request
                // for another one must add its id here, or the request is not noted.
                for (int id : { 101, 214, 215, 216, 260, 771, 938 })
                    changes->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
            // A single pattern: the combination deck shows its card.
            publish(at(81, false));
        }
        void TearDown() override
        {
            onUi([this] {
                // Some tests take the sub-application down themselves; a window without a root is
                // left alone, so it is not taken down twice.
                if (window != nullptr && window->getRoot() != nullptr)
                    vsr->deinit();
                drain();
            });
            runOn(peer, [this] {
                saves.reset();
                modes.reset();
                changes.reset();
            });
            // Comes last, as the receivers above have to be gone before the fixture ends the peer
            // thread they live on.
            CVSRWindowFixture::TearDown();
        }
        // UI thread: the main screen, its slides played.
        void start()
        {
            initOnScreen();
            // Run mode 6 with sub-mode 5 is free-hand sewing with the stitch regulator; tests that
            // need the regulated sub-mode ask for it after this.
            vsr->onStartRunMode(6, 5);
            drain();
            ticks(12);
        }
        void show(int card)
        {
            UIF::CUIFValueModel* screen = window->getScreenModel();
            // The card is counted from the model's minimum. Choosing the card already shown would
            // open the main screen instead, so a test passes a different one.
            screen->setValue(screen->getMin() + static_cast<float>(card));
            // Enough ticks for the side deck's slide that holds back leaving the main screen, and
            // for the change after it.
            ticks(30);
        }
        void note(const std::string& what)
        {
            // Called from the callbacks on the peer thread while the test's thread may be reading,
            // so both sides take the same lock.
            std::lock_guard<std::mutex> lock(mOrderMutex);
            mOrder.push_back(what);
        }
        // What reached the machine since the last call, in order: change
        // requests as "id=value", "save" and "mode run,sub".
        std::vector<std::string> order()
        {
            // Requests travel between threads; without waiting for them to arrive the list could
            // be read too early.
            oxf::test::settle();
            // The logs keep their own copies of the messages. They are emptied here together with
            // the common order, so the next call starts from nothing.
            saves->take();
            modes->take();
            changes->take();
            std::lock_guard<std::mutex> lock(mOrderMutex);
            return std::exchange(mOrder, {});
        }
        UIF::CUIFClickable* clickable(const char* name) const { return dynamic_cast<UIF::CUIFClickable*>(built(name)); }
        void fire(const char* name)
        {
            UIF::CUIFClickable* button = clickable(name);
            ASSERT_NE(button, nullptr) << name;
            // Runs the action directly, without a touch, so it also works for a button whose card
            // is not showing. Whether a button can be reached on the screen is what touch()
            // checks.
            button->fireAction(0);
            drain();
        }
        // The table name of the card a deck shows, "none" without one.
        std::string shown(const char* name) const
        {
            // A name that is not a deck gives the same "none" as a deck without a current card.
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            // The deck knows only its current widget, so the name is found by searching the built
            // index for the same pointer. A card that was not kept under a name comes back as
            // "unnamed".
            for (const auto& [key, widget] : window->getBuiltIndex())
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        std::string textOf(const char* name) const
        {
            // Model, provider and text may each be null and then give an empty string, but the
            // named widget itself must exist.
            UIF::CUIFPresentationModel* model = built(name)->getPresentationModel();
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        // A press and release at the middle of the widget, routed by the
        // kit's presentation manager as a touch is; UI thread.
        void touch(const char* name)
        {
            UIF::CUIFWidget* widget = built(name);
            ASSERT_NE(widget, nullptr) << name;
            // The kit finds the target by position, so a hidden widget would let the touch land on
            // whatever is showing there.
            ASSERT_TRUE(widget->isShown() && widget->isVisible()) << name << " is not on the screen";
            // The visible part is used, not the whole widget, so the middle is a point that can
            // really be touched.
            const PegRect r = widget->clipRect();
            for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                // The message names no target; dispatching it at the root makes the kit choose the
                // widget under the point. The same point serves press and release, as buttons may
                // act on either.
                PegMessage m(type, nullptr, 0);
                m.point = PegPoint { static_cast<std::int16_t>((r.left + r.right) / 2),
                    static_cast<std::int16_t>((r.top + r.bottom) / 2) };
                root->dispatch(m);
                drain();
            }
        }
        float side() const
        {
            // Counted from the minimum, so 0 is the pattern card and 1 to 3 are the width, length
            // and function cards.
            UIF::CUIFValueModel* model = deck("sideDeck")->getValueModel();
            return model->getValue() - model->getMin();
        }

        // Held by pointer because they have to be made and destroyed on the peer thread, not with
        // the fixture object.
        std::unique_ptr<CLog<PARI::CMsgPARSaveParameterSettings>> saves;
        std::unique_ptr<CLog<MACI::CMsgMACChangeSystemMode>> modes;
        std::unique_ptr<PARI::test::COwner> changes;

    private:
        // Guards the order alone; the logs above are emptied outside it.
        std::mutex mOrderMutex;
        std::vector<std::string> mOrder;
    };

    // Each show pushes knob 1 onto the stitch width over 380 degrees and
    // knob 2 onto the stitch length over 460, unrounded; each hide pops
    // exactly those two pushes.
    TEST_F(UIMRXVsrCentre, TheKnobsFollowTheStitchSizeWhileThePanelIsShown)
    {
        std::unique_ptr<test::CKnobApp> app;
        onUi([&] {
            // The recording app has to exist before the window is built, so the very first push is
            // in its log.
            app = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
        });
        // Each entry gives knob, parameter and degrees, with 0 after the slash for no rounding. A
        // pop repeats the push it undoes, so popping another owner's mapping would read
        // differently.
        const std::vector<std::string> pushed { "push 1 on 215 380/0", "push 2 on 216 460/0" };
        const std::vector<std::string> popped { "pop 1 of push 1 on 215 380/0", "pop 2 of push 2 on 216 460/0" };
        onUi([&] {
            EXPECT_EQ(app->log, pushed);
            // The log is emptied before each change and compared whole, so a push left behind or
            // made twice in any of the three rounds shows up at once.
            for (int cycle = 0; cycle < 3; ++cycle) {
                app->log.clear();
                show(1);
                EXPECT_EQ(app->log, popped) << cycle;
                app->log.clear();
                show(0);
                EXPECT_EQ(app->log, pushed) << cycle;
            }
            vsr->deinit();
            drain();
        });
        // The app was made on the UI thread and is destroyed there, after the window has let go of
        // the knobs.
        onUi([&] { app.reset(); });
    }

    // A second owner's mapping beneath the panel's: the owner pops its own
    // while the panel is up, knob 1 still turns the stitch width, and the
    // stacks are as before once the main screen is left.
    TEST_F(UIMRXVsrCentre, AnotherOwnersMappingBeneathComesAndGoesOnItsOwn)
    {
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
        std::vector<std::size_t> beneath;
        UICI::IUIAction* other = nullptr;
        auto run = [](UICI::IUIAction* action) {
            action->addRef();
            action->doAction({});
            action->release();
        };
        // The arguments are id, default, minimum, maximum and current value. Both scales start at
        // 1 between 0.5 and 2, which leaves room to turn either way.
        publish(ranged(215, 1.0F, 0.5F, 2.0F, 1.0F));
        publish(ranged(216, 1.0F, 0.5F, 2.0F, 1.0F));
        onUi([&] {
            knobs.make(worker.thread.get());
            knobs.start(worker.thread.get());
            app = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
            start();
            // The depths are noted away from the main screen, so they hold none of the panel's own
            // pushes.
            show(1);
            beneath = knobs.bindings();
            other = knobs.map->pushNullAction(1);
            // This reference keeps the push alive after it has run, because the pop further down
            // needs it to find its mapping; it is given back at the end.
            other->addRef();
            run(other);
            show(0);
            // Knob 1 now carries the other owner's mapping with the panel's on top, so it is two
            // deeper; knob 2 has only the panel's, so one.
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 2, beneath[1] + 1 }));
            // Takes out the mapping that lies beneath the panel's, not the top one.
            run(knobs.map->popPushAction(1, other));
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
        });
        // Throws away what the setup sent, so only the turn itself is examined.
        order();
        knobs.turn(1, 96);
        const std::vector<std::string> turned = order();
        ASSERT_FALSE(turned.empty());
        // How many requests a turn is split into is left open; what counts is that there is at
        // least one and that they are all for the stitch width.
        EXPECT_TRUE(std::all_of(turned.begin(), turned.end(), [](const std::string& t) {
            return t.rfind("215=", 0) == 0;
        })) << turned.front();
        onUi([&] {
            show(1);
            // Leaving the screen pops the panel's pushes, and with the other owner's already gone
            // both depths are back at the noted ones.
            EXPECT_EQ(knobs.bindings(), beneath);
            other->release();
            vsr->deinit();
            drain();
            knobs.stop();
        });
        onUi([&] {
            knobs.drop();
            app.reset();
        });
    }

    // The buttons bound last open the side deck's cards, in this order.
    TEST_F(UIMRXVsrCentre, ItsButtonsOpenTheSideDeckCards)
    {
        const std::vector<std::string> expected { "centreWidth selects sideDeck+1",
            "centreLengthDisplay selects sideDeck+2", "centreStitchLength selects sideDeck+2",
            "centreLengthControl selects sideDeck+2", "centreLc5Button selects sideDeck+3",
            "centreLc3Button selects sideDeck+3", "centreLc2Button selects sideDeck+3",
            "centreLc6Button selects sideDeck+3", "centreLc7Button selects sideDeck+3",
            "centreLc200Button selects sideDeck+3", "centreRepeat selects sideDeck+3",
            "centreDialogClosed selects sideDeck+3", "centreDialogOpen selects sideDeck+0" };
        std::vector<std::string> centre;
        // The table also lists late bindings of other screens; those starting with "centre" are
        // picked out with their order kept.
        for (const char* binding : vsr::kLateBindings)
            if (std::string(binding).rfind("centre", 0) == 0)
                centre.emplace_back(binding);
        EXPECT_EQ(centre, expected);

        onUi([this] {
            start();
            struct SPress {
                const char* button;
                float card;
            };
            for (const SPress p : { SPress { "centreWidth", 1 }, SPress { "centreLengthDisplay", 2 },
                     SPress { "centreLc200Button", 3 }, SPress { "centreRepeat", 3 } }) {
                UIF::CUIFValueModel* model = deck("sideDeck")->getValueModel();
                // Each press starts from the pattern card, so a button that does nothing cannot
                // pass on the card its predecessor opened. The ticks before and after play the
                // slides to their end.
                model->setValue(model->getMin());
                ticks(24);
                fire(p.button);
                ticks(24);
                EXPECT_EQ(side(), p.card) << p.button;
            }
        });
    }

    // The same buttons touched where they show, with the length type and
    // the length-control mode that show them.
    TEST_F(UIMRXVsrCentre, ItsButtonsAnswerATouch)
    {
        publish(ranged(215, 0.5F, 0.0F, 1.0F, 0.5F));
        publish(ranged(553, 5.0F, 0.0F, 9.0F, 5.0F));
        publish(ranged(327, 2.5F, 0.0F, 6.0F, 2.5F));
        // The repeat count is set to 3 because its icon is drawn only while the count is not zero.
        publish(ranged(26, 0.0F, 0.0F, 9.0F, 3.0F));
        publish(ranged(304, 10.0F, 0.0F, 50.0F, 12.0F));
        struct SCase {
            float lengthType;
            float lengthControl;
            const char* button;
            float card;
        };
        // The first two columns bring the button onto the screen. For "centreLc5Button", length
        // type 2 shows the length-control card and mode 5 picks that button's card inside it.
        const SCase cases[] = {
            { 0, 0, "centreWidth", 1 },
            { 0, 0, "centreLengthDisplay", 2 },
            { 1, 0, "centreStitchLength", 2 },
            { 0, 0, "centreRepeat", 3 },
            { 2, 5, "centreLc5Button", 3 },
            { 2, 3, "centreLc3Button", 3 },
            { 2, 2, "centreLc2Button", 3 },
            { 2, 6, "centreLc6Button", 3 },
            { 2, 7, "centreLc7Button", 3 },
            { 2, 0, "centreLc200Button", 3 },
        };
        onUi([this] { start(); });
        for (const SCase& c : cases) {
            // Both parameters are published before the touch, from the test's thread, so the decks
            // have turned to the right card by the time the button is looked up.
            publish(ranged(555, 0.0F, 0.0F, 2.0F, c.lengthType));
            publish(ranged(82, 0.0F, 0.0F, 7.0F, c.lengthControl));
            onUi([&] {
                UIF::CUIFValueModel* model = deck("sideDeck")->getValueModel();
                model->setValue(model->getMin());
                ticks(24);
                touch(c.button);
                ticks(24);
                EXPECT_EQ(side(), c.card) << c.button;
            });
        }
        onUi([this] {
            UIF::CUIFValueModel* model = deck("sideDeck")->getValueModel();
            model->setValue(model->getMin());
            ticks(24);
            // The order is needed: the open button only shows once the closed one has been
            // pressed.
            touch("centreDialogClosed");
            ticks(24);
            EXPECT_EQ(side(), 3.0F);
            touch("centreDialogOpen");
            ticks(24);
            EXPECT_EQ(side(), 0.0F);
            touch("centreKickStarter");
            EXPECT_EQ(shown("backKickDeck"), "kickStartOverlay");
            // The overlay takes the place of the screen deck, so it has to be put away before
            // anything on the panel can be touched again.
            deck("backKickDeck")->getValueModel()->setValue(0);
            drain();
        });
        // The offset is 2.5 with a default of 0, so the needle button has something to set back
        // and asks for 214=0.
        publish(ranged(214, 0.0F, -4.0F, 4.0F, 2.5F));
        order();
        onUi([this] {
            touch("centreNeedleButton");
            touch("centreMode3");
        });
        EXPECT_EQ(order(), (std::vector<std::string> { "214=0", "938=3" }));
    }

    // The closed i-dialog button: the flag to 1, the function card's page
    // to 0, then the function card; the open one back to the pattern card.
    TEST_F(UIMRXVsrCentre, TheIDialogButtonOpensTheFunctionCardOnItsFirstPage)
    {
        onUi([this] {
            start();
            std::vector<UIF::CUIFValueModel*> shared = window->getSharedModels();
            ASSERT_EQ(shared.size(), 3U);
            UIF::CUIFValueModel* flag = shared[1];
            UIF::CUIFValueModel* page = shared[2];
            // The flag that opens the function card also turns the button's deck, so the button's
            // face follows whoever changes it.
            EXPECT_EQ(deck("centreDialogDeck")->getValueModel(), flag);
            EXPECT_EQ(shown("centreDialogDeck"), "centreDialogClosedCard");
            // Put on another page first; otherwise a page already at 0 would pass without the
            // button having reset it.
            page->setValue(2);
            fire("centreDialogClosed");
            EXPECT_EQ(flag->getValue(), 1.0F);
            EXPECT_EQ(page->getValue(), 0.0F);
            EXPECT_EQ(shown("centreDialogDeck"), "centreDialogOpenCard");
            ticks(24);
            EXPECT_EQ(side(), 3.0F);
            fire("centreDialogOpen");
            ticks(24);
            EXPECT_EQ(side(), 0.0F);
        });
    }

    // Each deck of the panel by its value: the length type, the length
    // control's mode, darning or not, the segment change.
    TEST_F(UIMRXVsrCentre, TheDecksFollowTheirParameters)
    {
        onUi([this] { start(); });
        struct SCase {
            std::int32_t id;
            float value;
            const char* deck;
            const char* card;
        };
        // Values without a card of their own take the last one: length type 3 shows the card of 2,
        // and the length-control modes 0, 4 and 8 show centreLc200.
        const SCase cases[] = {
            { 555, 0, "centreLengthDeck", "centreLength0" },
            { 555, 1, "centreLengthDeck", "centreLength1" },
            { 555, 2, "centreLengthDeck", "centreLength2" },
            { 555, 3, "centreLengthDeck", "centreLength2" },
            { 82, 1, "centreLcDeck", "centreLc1" },
            { 82, 5, "centreLcDeck", "centreLc5" },
            { 82, 3, "centreLcDeck", "centreLc3" },
            { 82, 2, "centreLcDeck", "centreLc2" },
            { 82, 6, "centreLcDeck", "centreLc6" },
            { 82, 7, "centreLcDeck", "centreLc7" },
            { 82, 0, "centreLcDeck", "centreLc200" },
            { 82, 4, "centreLcDeck", "centreLc200" },
            { 82, 8, "centreLcDeck", "centreLc200" },
            { 20, 0, "centreSegmentDeck", "centreSegment0" },
            // The changed segment's card is empty: nothing shows.
            { 20, 1, "centreSegmentDeck", "none" },
        };
        for (const SCase& c : cases) {
            // The range 0 to 300 is wide enough for each row, so no value is cut down before it
            // reaches its deck.
            publish(ranged(c.id, 0.0F, 0.0F, 300.0F, c.value));
            onUi([&] { EXPECT_EQ(shown(c.deck), c.card) << c.id << " = " << c.value; });
        }
        onUi([this] { EXPECT_EQ(shown("centreDarningDeck"), "centreDarning0") << "no darning length"; });
        // Once a darning length is published the deck turns to its second card; nothing else is
        // changed for it.
        publish(ranged(395, 2.0F, 0.0F, 5.0F, 2.0F));
        onUi([this] { EXPECT_EQ(shown("centreDarningDeck"), "centreDarning1"); });
    }

    // The back icon blinks every 16 ticks while the segment is not changed.
    TEST_F(UIMRXVsrCentre, TheSegmentBackIconBlinks)
    {
        // The blinking face sits on the card for an unchanged segment, so the segment must be set
        // to unchanged before the window starts.
        publish(at(20, false));
        onUi([this] {
            start();
            ASSERT_EQ(shown("centreSegmentDeck"), "centreSegment0");
            std::vector<std::string> faces;
            // 48 samples cover three faces. The blink may be anywhere in its turn at the start, so
            // the first empty face comes at 16 at the latest, and the check needs no sample beyond
            // 16 + 16 = 32.
            for (int tick = 0; tick < 48; ++tick) {
                faces.push_back(shown("centreBlinkDeck"));
                ticks(1);
            }
            // 16 ticks each face, in turn.
            const auto turn = std::find(faces.begin(), faces.end(), "centreBlinkEmpty");
            ASSERT_NE(turn, faces.end());
            const std::size_t at = static_cast<std::size_t>(turn - faces.begin());
            // Checked before the loop, since a later start would let it read past the collected
            // samples.
            ASSERT_LE(at, 16U);
            for (std::size_t i = at; i < at + 16; ++i)
                EXPECT_EQ(faces[i], "centreBlinkEmpty") << i;
            EXPECT_EQ(faces[at + 16], "centreBlinkBack");
            EXPECT_EQ(built("centreBlinkBack")->outerRect().left, built("centreStop")->outerRect().left)
                << "over the stop and securing icons";
            EXPECT_EQ(built("centreBlinkBack")->outerRect().top, built("centreStop")->outerRect().top);
        });
    }

    // The free-hand switch and the needle stop follow the sub-mode; the
    // switch asks for the other sub-mode, the needle stop toggles its own
    // parameter.
    TEST_F(UIMRXVsrCentre, TheSwitchAndTheNeedleStopFollowTheSubMode)
    {
        // The two needle stops start out opposite, so their toggles ask for different values: 771
        // goes to 1 and 260 to 0.
        publish(at(771, false));
        publish(at(260, true));
        onUi([this] { start(); });
        order();
        struct SCase {
            std::int32_t subMode;
            const char* modeCard;
            const char* button;
            const char* request;
            const char* stopCard;
            const char* stop;
            const char* toggled;
        };
        // Sub-mode 3 is neither free-hand nor regulated: the switch shows no card, so there is no
        // button to press, while the needle stop falls back to the regulated one. It asks for
        // 260=0 a second time because no new value was published in between.
        const SCase cases[] = {
            { 6, "centreModeRegulated", "centreToFreeHand", "mode 6,5", "centreStopRegulatedCard",
                "centreStopRegulated", "260=0" },
            { 5, "centreModeFreeHand", "centreToRegulated", "mode 6,6", "centreStopFreeHandCard", "centreStopFreeHand",
                "771=1" },
            { 3, "none", nullptr, nullptr, "centreStopRegulatedCard", "centreStopRegulated", "260=0" },
        };
        for (const SCase& c : cases) {
            onUi([&] {
                // Set on the model directly, as the machine side here only records the request and
                // does not answer with a new sub-mode.
                window->getSubModeModel()->setSubMode(c.subMode);
                drain();
                EXPECT_EQ(shown("centreModeDeck"), c.modeCard) << c.subMode;
                EXPECT_EQ(shown("centreStopDeck"), c.stopCard) << c.subMode;
                if (c.button != nullptr)
                    fire(c.button);
                fire(c.stop);
            });
            std::vector<std::string> expected;
            // The switch is fired before the needle stop, so its request must come first in the
            // order.
            if (c.request != nullptr)
                expected.emplace_back(c.request);
            expected.emplace_back(c.toggled);
            EXPECT_EQ(order(), expected) << c.subMode;
        }
        onUi([this] {
            // The switch is enabled with the pattern selection.
            UIF::CUIFPresentationModel* selectable = window->getSewControl()->getSelectionTypeModel();
            EXPECT_EQ(clickable("centreToFreeHand")->getEnabledModel(), selectable);
            EXPECT_EQ(clickable("centreToRegulated")->getEnabledModel(), selectable);
        });
    }

    // The mode bar: three fixed modes on the mode model, the current one
    // pressed, enabled only while visible; the sound toggle steps its beep
    // type with wrap and then saves, once a press.
    TEST_F(UIMRXVsrCentre, TheModeBarSelectsTheModeAndTheSoundToggleSaves)
    {
        publish(ranged(101, 1.0F, 0.0F, 2.0F, 1.0F));
        onUi([this] {
            start();
            // Changes from the free-hand sub-mode that start() chose to the regulated one.
            vsr->onStartRunMode(6, 6);
            drain();
        });
        order();
        onUi([this] {
            // Setting the mode model is itself a request to the machine, so it gives the first
            // entry, 938=2.
            UICSew::CUICSewModelVSRMode::getInstance()->setValue(2);
            drain();
            const char* buttons[] = { "centreMode1", "centreMode2", "centreMode3" };
            for (int i = 0; i < 3; ++i) {
                // Tests bit 0 of the option flags on each of the three buttons.
                EXPECT_EQ(clickable(buttons[i])->getOptionFlags() & 1U, 1U) << buttons[i];
                // The modes count from 1 and the array from 0, so with mode 2 the button at index
                // 1 is the selected one.
                EXPECT_EQ(built(buttons[i])->isSelected(), i == 1) << buttons[i];
            }
            fire("centreMode3");
            fire("centreSound");
        });
        // In order: the mode set by hand, the press on mode 3, then the sound going from 1 to 2
        // with its save. The save must follow the change, or the old value would be stored.
        EXPECT_EQ(order(), (std::vector<std::string> { "938=2", "938=3", "101=2", "save" }));
        // The new value has to be published before the next press, which steps on from it: 2 is
        // the maximum, so the step goes to 0.
        publish(ranged(101, 1.0F, 0.0F, 2.0F, 2.0F));
        onUi([this] { fire("centreSound"); });
        EXPECT_EQ(order(), (std::vector<std::string> { "101=0", "save" })) << "wrapped to the minimum";
    }

    // The kick starter acts on release and turns the back-kick start on,
    // which shows the overlay; the needle-position button, placed by its
    // bar, sets the offset back to its default.
    TEST_F(UIMRXVsrCentre, TheKickStarterAndTheNeedlePosition)
    {
        publish(ranged(214, 0.0F, -4.0F, 4.0F, 2.5F));
        int right = 0;
        onUi([&] {
            start();
            UIF::CUIFClickable* kick = clickable("centreKickStarter");
            // Acting on release means the overlay does not come up under a finger that is still
            // down.
            EXPECT_FALSE(kick->firesOnPress());
            EXPECT_EQ(shown("backKickDeck"), "screenDeck");
            fire("centreKickStarter");
            EXPECT_EQ(shown("backKickDeck"), "kickStartOverlay");
            deck("backKickDeck")->getValueModel()->setValue(0);
            drain();

            auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(built("centreNeedleBar"));
            ASSERT_NE(bar, nullptr);
            // The bar reads the same adapter the window hands out for parameter 214, so bar and
            // button cannot disagree about the offset.
            EXPECT_EQ(bar->getValueModel(), window->getParamAdapter(214));
            EXPECT_EQ(built("centreNeedleButton")->getId(), 1);
            EXPECT_TRUE(built("centreNeedleButton")->isSelected()) << "off its default";
            // Keeps the button's left edge at an offset of +2.5, to compare with its place at
            // -2.5.
            right = built("centreNeedleButton")->outerRect().left;
        });
        publish(ranged(214, 0.0F, -4.0F, 4.0F, -2.5F));
        onUi([&] { EXPECT_LT(built("centreNeedleButton")->outerRect().left, right) << "placed by the bar"; });
        order();
        onUi([this] { fire("centreNeedleButton"); });
        EXPECT_EQ(order(), std::vector<std::string> { "214=0" });
    }

    // The width display prints the overall width to a tenth, selected while
    // the width scale is off its default; the length-control cards print
    // the overall length.
    TEST_F(UIMRXVsrCentre, TheDisplaysPrintTheOverallSizes)
    {
        // The width scale is at its default of 1. The figures shown come from the overall sizes
        // 553 and 327, so the text and the selection can be checked apart from each other.
        publish(ranged(215, 1.0F, 0.5F, 2.0F, 1.0F));
        publish(ranged(553, 0.0F, 0.0F, 9.0F, 3.46F));
        publish(ranged(327, 0.0F, 0.0F, 9.0F, 2.04F));
        onUi([this] {
            start();
            // One decimal is printed, rounded: 3.46 becomes 3.5 and 2.04 becomes 2.0, with the
            // zero kept.
            EXPECT_EQ(textOf("centreWidth"), "3.5");
            EXPECT_FALSE(built("centreWidth")->isSelected());
            EXPECT_EQ(textOf("centreLc200Button"), "2.0");
            EXPECT_EQ(textOf("centreLc3Button"), "2.0");
        });
        // Only the scale moves off its default, to 1.5; the overall width stays as published, so
        // the selection follows the scale and not the printed size.
        publish(ranged(215, 1.0F, 0.5F, 2.0F, 1.5F));
        onUi([this] { EXPECT_TRUE(built("centreWidth")->isSelected()); });
    }

    // The stop, securing and repeat icons are selected (drawn) only while
    // their parameter is set; the repeat display shows the count left.
    TEST_F(UIMRXVsrCentre, TheStatusIconsShowWhileTheirParameterIsSet)
    {
        // Whole numbers from 0 to 9, at 0 by default.
        auto whole = [](std::int32_t id, std::int32_t value) {
            // Built by hand from integer variants, where ranged() is given floats: default 0,
            // minimum 0, maximum 9.
            PARI::CParameterPtr p(new PARI::CParameter(
                static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(9)));
            // The current value is set apart from the default, so a 3 here leaves the default at
            // 0.
            p->setTempValue(new PARI::CVariant(value));
            return p;
        };
        // All three start cleared, so the second half shows the icons turning on and not merely
        // being on.
        publish(whole(107, 0));
        publish(at(577, false));
        publish(whole(26, 0));
        onUi([this] {
            start();
            for (const char* icon : { "centreStop", "centreSecuring", "centreRepeat" })
                EXPECT_FALSE(built(icon)->isSelected()) << icon;
        });
        publish(whole(107, 1));
        publish(at(577, true));
        publish(whole(26, 3));
        onUi([this] {
            for (const char* icon : { "centreStop", "centreSecuring", "centreRepeat" })
                EXPECT_TRUE(built(icon)->isSelected()) << icon;
            EXPECT_EQ(textOf("centreRepeat"), "3");
        });
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // Returns the first record for a look and state, or null when the table has none. A look does
    // not need a record for each state, so a caller checks the result before using it.
    const SFace* faceOf(std::int32_t look, std::int32_t state)
    {
        for (const SFace& face : kFaces)
            if (face.look == look && face.state == state)
                return &face;
        return nullptr;
    }
    // A missing name and an empty one both come out as "". Where the difference matters, the
    // checks below read the name pointer itself.
    std::string nameOf(const SFaceBitmap& bitmap) { return bitmap.name != nullptr ? bitmap.name : ""; }
    // Puts an alignment into one list so it can be compared and printed whole: horizontal mode and
    // offset, vertical mode and offset, then the reserve flag as 1 or 0.
    std::vector<int> placeOf(const SFaceAlignment& a)
    {
        return { a.horizontalMode, a.horizontalOffset, a.verticalMode, a.verticalOffset, a.reserve ? 1 : 0 };
    }

    // Spot records of the centre panel's looks.
    TEST(UIMRXVsrCentreLooks, SpotRecords)
    {
        struct SSpot {
            std::int32_t look, state, border;
            const char* background;
            const char* icon;
            std::vector<int> place; // of the bitmap named, the background's first
        };
        // Each row fixes one state of one look. The pictures come from a generated table, so a
        // sample from many looks is compared with it instead of a second full copy.
        const SSpot spots[] = {
            { styleVsr100, 2, 1, "BUTTONPANELEMBOSSSTATUS", "ICONSAASTATUSSTOP", { 1, 0, 1, 0, 0 } },
            { styleVsr101, 4, 1, "", "ICONSAASTITCHWIDTHLOCKED", { 0, 5, 1, 0, 0 } },
            { styleVsr140, 0, 1, "BUTTONSAAVSRTOGGLEBARBACKGROUNDVSR3", "", { 1, 0, 0, 5, 0 } },
            { styleVsr145, 0, 1, "ICONSAASTITCHHEIGHTALTERNATE", "", { 0, 5, 1, 0, 1 } },
            { styleVsr146, 2, 1, "STITCHLENGTHICON", "", { 0, 0, 1, 0, 1 } },
            { styleVsr147, 3, -1, "BUTTONSAAMODESWITCHVSRPRESSED", "", { 1, 0, 1, 0, 0 } },
            { styleVsr152, 0, 1, "BUTTONSAAVSRTOGGLEBARSOUNDPRESSED", "", { 1, 0, 1, 0, 0 } },
            { styleVsr152, 3, -1, "BUTTONSAAVSRTOGGLEBARSOUNDDISABLED", "", { 1, 0, 1, 0, 1 } },
            { styleVsr154, 1, -1, "", "BUTTONSAAVSRTOGGLEBARTOPVSR3DISABLEDL", { 1, 0, 1, 0, 0 } },
            { styleVsr169, 2, 1, "ICONSAA_NEEDLEPOSITION", "", { 1, 0, 1, 0, 0 } },
            { styleVsr179, 4, 1, "", "LOCK", { 1, 0, 0, 0, 0 } },
            { styleVsr184, 0, 1, "BUTTONIDIALOGSAAPRESSEDCHANGED", "", { 1, 0, 1, 0, 0 } },
        };
        for (const SSpot& spot : spots) {
            const SFace* face = faceOf(spot.look, spot.state);
            ASSERT_NE(face, nullptr) << spot.look << " " << spot.state;
            EXPECT_EQ(face->border, spot.border) << spot.look;
            EXPECT_EQ(nameOf(face->background), spot.background) << spot.look;
            EXPECT_EQ(nameOf(face->icon), spot.icon) << spot.look;
            // Where a background is named its place is compared, otherwise the icon's. The first
            // row names both, so its list is the place of BUTTONPANELEMBOSSSTATUS and the icon is
            // checked by name alone.
            EXPECT_EQ(placeOf(*spot.background ? face->background.alignment : face->icon.alignment), spot.place)
                << spot.look;
        }
        // The status icons draw nothing while not selected.
        for (std::int32_t look : { styleVsr100, styleVsr102, styleVsr103 }) {
            const SFace* normal = faceOf(look, 0);
            ASSERT_NE(normal, nullptr);
            EXPECT_EQ(normal->background.name, nullptr) << look;
            EXPECT_EQ(normal->icon.name, nullptr) << look;
            // The text must be absent as well; without this the repeat icon could still print its
            // count while not selected.
            EXPECT_FALSE(normal->modelText.written) << look;
        }
        // The repeat count: font 3, 10 px from the right edge.
        EXPECT_EQ(faceOf(styleVsr103, 2)->modelText.font, 3);
        // Read in the order of placeOf: horizontal mode 2 with offset 10, vertical mode 1 with
        // offset 0, and the reserve flag set.
        EXPECT_EQ(placeOf(faceOf(styleVsr103, 2)->modelText.alignment), (std::vector<int> { 2, 10, 1, 0, 1 }));
        // The width turns yellow while selected.
        const SFace* yellow = faceOf(styleVsr101, 2);
        EXPECT_EQ((std::vector<int> {
                      yellow->modelText.colour.red, yellow->modelText.colour.green, yellow->modelText.colour.blue }),
            (std::vector<int> { 255, 255, 0 }));
        // The needle position pinned: frame 2, black text.
        EXPECT_EQ(faceOf(styleVsr169, 4)->border, 2);
        EXPECT_EQ(faceOf(styleVsr169, 6)->border, 2);
        // State 6 has the same border as state 4 but no picture behind it.
        EXPECT_EQ(faceOf(styleVsr169, 6)->background.name, nullptr);
        // The foot's picture is the model's, centred at the top.
        EXPECT_STREQ(faceOf(styleVsr142, 0)->icon.name, "");
        EXPECT_EQ(placeOf(faceOf(styleVsr142, 0)->icon.alignment), (std::vector<int> { 1, 0, 0, 0, 0 }));
        // The single view's grey border.
        const SFace* view = faceOf(styleVsr143, 0);
        EXPECT_EQ((std::vector<int> { view->borderColour.red, view->borderColour.green, view->borderColour.blue }),
            (std::vector<int> { 98, 98, 98 }));
        // The kick starter's keys: none on 0 and 6, black on 1, white on 2.
        EXPECT_FALSE(faceOf(styleVsr104, 0)->background.transparent.written);
        EXPECT_FALSE(faceOf(styleVsr104, 6)->background.transparent.written);
        EXPECT_EQ(faceOf(styleVsr104, 1)->background.transparent.red, 0);
        EXPECT_EQ(faceOf(styleVsr104, 2)->background.transparent.red, 255);
        // Keyed only when pressed.
        EXPECT_FALSE(faceOf(styleVsr153, 0)->background.transparent.written);
        // State 2 carries a key and state 0 does not, so the two states must keep separate
        // records.
        EXPECT_TRUE(faceOf(styleVsr153, 2)->background.transparent.written);
    }

} // namespace
} // namespace UIMRX
