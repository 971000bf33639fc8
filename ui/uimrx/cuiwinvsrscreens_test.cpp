// The stitch-regulator thread-tension and presser-foot pressure screens over
// the real window: their pages and decks, the knobs they bind, the debug
// panel and what they save.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/testing/cvsrwindowfixture.h"

#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/pariregistration.h"
#include "peg/PegMessage.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxlooks_gen.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Ties the receiver type and the logged type to one message type M, so the two template
    // arguments cannot drift apart.
    template <class M> using CLog = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // Mind the order of the arguments: default, minimum, maximum, and the current value last.
    // ranged(15, 0, -1, 1, 0.05) is a parameter with default 0 and range -1 to 1 that now stands
    // at 0.05.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        // The current value is set as the temporary value, apart from the default given to the
        // constructor, so that a test can hold the two at different values.
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // A parameter without a range. The type of the argument picks the variant's type, which is why
    // the tests wrap texts in std::string: a bare literal would deduce a character pointer
    // instead.
    template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    // Runs the real window on the UI thread while recorders on the peer stand in for the
    // parameters' owner. A test publishes values, acts or looks inside onUi, and then asks order()
    // or sent() what the window requested. The knob counts taken in SetUp are the baseline for the
    // checks that a card gives its knobs back.
    class UIMRXVsrScreens : public test::CVSRWindowFixture {
    protected:
        void SetUp() override
        {
            CVSRWindowFixture::SetUp();
            // The send actions find their messages by name.
            PARI::registerMessages();
            // The recorders are made on the peer here and destroyed on the peer in TearDown.
            runOn(peer, [this] {
                saves = std::make_unique<CLog<PARI::CMsgPARSaveParameterSettings>>([this](const auto&) {
                    note("save");
                    return std::string("save");
                });
                changes = std::make_unique<PARI::test::COwner>();
                // A change request is recorded twice: its id goes into mOrder, where it keeps its
                // place among the saves, and its id with the value goes into mSent.
                changes->onSeen = [this](const PARI::CMsgPARChangeParameter& message) {
                    // note() takes the mutex itself, so it has to be called before the lock below;
                    // std::mutex is not recursive, and calling note() under that lock would block
                    // for good.
                    note(std::to_string(message.getParameter()->getId()));
                    std::lock_guard<std::mutex> lock(mOrderMutex);
                    mSent.push_back(std::to_string(message.getParameter()->getId()) + "="
                        + PARI::test::valueText(message.getParameter().get()));
                };
                // The ids whose change requests the tests look for. A test that expects a request
                // for another parameter has to add its id here; the parameters that are just
                // published, such as 343 or 533, need no entry.
                for (int id : { 14, 15, 316, 340, 341, 344, 378, 380, 525, 534, 574 })
                    changes->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
            onUi([this] {
                // The clock, the knob services and the main application are in place before the
                // window is built, and TearDown lets go of them after vsr->deinit().
                clock = std::make_unique<UICUtil::CUIClock>();
                knobs.make(worker.thread.get());
                app = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
                initOnScreen();
                vsr->onStartRunMode(6, 5);
                drain();
                ticks(12);
                // Read after the ticks, with the main screen at rest. A screen that covers the
                // main one takes one binding off each knob, and a card with its own dials puts one
                // on again: from { 3, 3 } the count falls to { 2, 2 } and returns to { 3, 3 }.
                before = knobs.bindings();
                // The main screen's centre panel maps both knobs.
                beneath = { before[0] - 1, before[1] - 1 };
            });
        }
        void TearDown() override
        {
            // The window goes first and its messages are drained, and then the clock and the
            // application that it was built over.
            onUi([this] {
                vsr->deinit();
                drain();
                clock.reset();
                app.reset();
            });
            // Dropped in a second step, since the application was made over these knob services
            // and must be gone by then.
            onUi([this] { knobs.drop(); });
            // The callbacks capture the fixture, so the recorders have to go while its mutex and
            // lists still exist.
            runOn(peer, [this] {
                saves.reset();
                changes.reset();
            });
            // The base comes last because the steps above still run on its UI thread and its peer.
            CVSRWindowFixture::TearDown();
        }
        // Locked because the recorders call this for messages handled on the peer while the test
        // reads the same list from its own thread.
        void note(const std::string& what)
        {
            std::lock_guard<std::mutex> lock(mOrderMutex);
            mOrder.push_back(what);
        }
        // What reached the parameters' owner since the last call, in order:
        // the ids of change requests and "save".
        std::vector<std::string> order()
        {
            // Lets the messages still under way arrive first, so that they count for this call and
            // not for the next one.
            oxf::test::settle();
            // The logs' own records are thrown away along with the list. A test that wants the
            // values from changes->take() must therefore read them before it calls order().
            saves->take();
            changes->take();
            std::lock_guard<std::mutex> lock(mOrderMutex);
            // The pending values are dropped too, so a test that checks both calls sent() first
            // and order() second.
            mSent.clear();
            return std::exchange(mOrder, {});
        }
        // The change requests since the last call, as "id=value".
        std::vector<std::string> sent()
        {
            // Leaves mOrder as it is, so order() can still follow and report the same requests by
            // id, together with the saves.
            oxf::test::settle();
            std::lock_guard<std::mutex> lock(mOrderMutex);
            return std::exchange(mSent, {});
        }
        // On the UI thread: the screen deck to the card, its slides played.
        void show(int card)
        {
            // Cards count from the model's minimum. The tests use 0 for the main screen, 1 for
            // tension, 2 for pressure, 3 and 4 for the tutorials, 5 for needle and plate, and 6
            // for the alarm. The 30 ticks cover the 10 in which the side deck leaves and the 8 in
            // which the panel comes in.
            UIF::CUIFValueModel* screen = window->getScreenModel();
            screen->setValue(screen->getMin() + static_cast<float>(card));
            ticks(30);
        }
        void page(int card)
        {
            // Works like show(), on the deck inside the tension screen: card 0 is the tension page
            // and card 1 the offset page.
            UIF::CUIFValueModel* model = deck("tensionPageDeck")->getValueModel();
            model->setValue(model->getMin() + static_cast<float>(card));
            ticks(12);
        }
        // The index is -1 while the deck shows no card, which is how the tests see that the offset
        // indicator is absent.
        int shown(const char* name) const { return deck(name)->getCurrentIndex(); }
        // A press and release at the point, routed by the kit.
        void touchAt(PegPoint at)
        {
            // The queue is drained after the press as well as after the release, so the release
            // meets whatever state the press has led to.
            for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                PegMessage m(type, nullptr, 0);
                m.point = at;
                root->dispatch(m);
                drain();
            }
        }
        static PegPoint middle(UIF::CUIFWidget* widget)
        {
            // Taken from the clipped rectangle, because the middle of the full one could lie
            // outside the part that shows. The halves are whole numbers: edges at 100 and 139 give
            // 119.
            const PegRect r = widget->clipRect();
            return PegPoint { static_cast<std::int16_t>((r.left + r.right) / 2),
                static_cast<std::int16_t>((r.top + r.bottom) / 2) };
        }
        // The same at the middle of the part of the widget that shows.
        void touch(const char* name) { touchAt(middle(built(name))); }
        // A press or a release alone there, routed by the kit.
        void route(const char* name, std::uint16_t type)
        {
            // For a button that does one thing on the press and another on the release; touch()
            // would run the two together.
            PegMessage m(type, nullptr, 0);
            m.point = middle(built(name));
            root->dispatch(m);
            drain();
        }
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            // A missing model, a missing provider and a null text all come out as an empty string,
            // so an expected text also proves that the whole chain is there.
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        // The name has to be one that the tree has built, since the widget is used without a
        // check.
        std::string textOf(const char* name) const { return text(built(name)->getPresentationModel()); }

        std::unique_ptr<CLog<PARI::CMsgPARSaveParameterSettings>> saves;
        std::unique_ptr<PARI::test::COwner> changes;
        // Declared before the application made over it: members are destroyed in reverse order, so
        // the application would go first even if a test ended without the full TearDown.
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
        std::unique_ptr<UICUtil::CUIClock> clock;
        // The knobs' stacks on the main screen, and without its centre panel.
        std::vector<std::size_t> before;
        std::vector<std::size_t> beneath;

    private:
        // Guards the two lists below, which are filled by the recorders' callbacks and emptied by
        // the test.
        std::mutex mOrderMutex;
        std::vector<std::string> mOrder;
        std::vector<std::string> mSent;
    };

    TEST_F(UIMRXVsrScreens, TheTensionScreenSlidesInAndOpensOnTheTensionPage)
    {
        // Both parameters stand at their defaults, so neither the offset indicator nor a changed
        // tension plays a part in what follows.
        publish(ranged(14, 0.5F, 0.0F, 1.0F, 0.5F));
        publish(ranged(15, 0.0F, -1.0F, 1.0F, 0.0F));
        onUi([this] {
            UIF::CUIFValueModel* screen = window->getScreenModel();
            screen->setValue(screen->getMin() + 1);
            drain();
            // The main screen's side deck slides out first (10 ticks); then
            // the panel comes in from 720 px to the right over 8 ticks.
            std::vector<int> path;
            // Moves one tick at a time, because the path is the point here and show() would jump
            // to its end. Samples start once the model has reached the card, after the side deck
            // is out. The panel rests at 80, so a sample is the distance it still has to go.
            for (int tick = 0; tick < 30; ++tick) {
                ticks(1);
                if (screen->getValue() == screen->getMin() + 1)
                    path.push_back(built("tensionPanel")->outerRect().left - 80);
            }
            // Guards the indexes used next. The first sample is still far to the right, the
            // seventh is short of the resting place and the ninth is exactly on it, which pins the
            // slide at 8 ticks.
            ASSERT_GE(path.size(), 9U);
            EXPECT_GT(path.front(), 300);
            EXPECT_EQ(path[8], 0);
            EXPECT_GT(path[6], 0);
            // The screen's value model is in fact a fader's, and the side deck's slide-out has to
            // be registered on it for the two slides to run one after the other.
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(screen);
            ASSERT_NE(fader, nullptr);
            EXPECT_NE(fader->getExitFader(), nullptr) << "the slide-out registered";
            EXPECT_EQ(shown("tensionPageDeck"), 0);
            // One binding on each knob above the covered main screen, which shows that just the
            // visible page of the two holds the knobs.
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
            // Left on the offset page, opened again on the tension page.
            page(1);
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }))
                << "the offset dial's, the tension dial's given back";
            // Leaves the screen from its offset page, so that the check after the next show()
            // proves that opening resets the deck to card 0.
            show(0);
            EXPECT_EQ(knobs.bindings(), before);
            show(1);
            EXPECT_EQ(shown("tensionPageDeck"), 0);
            // Repeated so that a binding left behind would add up: one lost in each round would
            // end at 11 above beneath where 1 is expected.
            for (int i = 0; i < 10; ++i) {
                page(1);
                page(0);
            }
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
            show(0);
            EXPECT_EQ(knobs.bindings(), before);
        });
        // One save a visit of the offset page: ten visits, and the first.
        EXPECT_EQ(order(), std::vector<std::string>(11, "save"));
    }

    TEST_F(UIMRXVsrScreens, TheOffsetIndicatorShowsWhileTheOffsetIsSetAndOpensTheOffsetPage)
    {
        publish(ranged(14, 0.5F, 0.0F, 1.0F, 0.5F));
        publish(ranged(15, 0.0F, -1.0F, 1.0F, 0.0F));
        onUi([this] {
            // The offset equals its default of 0 here, so the deck has no card to show.
            show(1);
            EXPECT_EQ(shown("offsetDeck"), -1) << "nothing at the default";
        });
        // Differs from the default by 0.00005, half of the tolerance, and so still counts as
        // unset.
        publish(ranged(15, 0.0F, -1.0F, 1.0F, 0.00005F));
        onUi([this] { EXPECT_EQ(shown("offsetDeck"), -1) << "within 0.0001"; });
        // Well beyond the tolerance. The text is ten times the value, so 0.05 reads "0.5".
        publish(ranged(15, 0.0F, -1.0F, 1.0F, 0.05F));
        onUi([this] {
            EXPECT_EQ(shown("offsetDeck"), 1);
            EXPECT_EQ(textOf("offsetIndicatorText"), "0.5");
            // Goes the way a user does: the indicator leads to the offset page and the back button
            // returns from it, each slide being given its 12 ticks.
            touch("offsetIndicator");
            ticks(12);
            EXPECT_EQ(shown("tensionPageDeck"), 1);
            touch("offsetBack");
            ticks(12);
            EXPECT_EQ(shown("tensionPageDeck"), 0);
            show(0);
        });
        // The single visit to the offset page accounts for the single save; opening and leaving
        // the tension screen adds none.
        EXPECT_EQ(order(), std::vector<std::string> { "save" });
    }

    TEST_F(UIMRXVsrScreens, TheTensionDialShowsQuarterStepsAndRestoresTheDefault)
    {
        // The text is ten times the value, rounded to a quarter, and selected marks a step other
        // than the default's. A value of 0.425 reads "4.25" and is selected, while 0.51 makes 5.1,
        // reads "5.0" like the default 0.5, and is not selected although the two values differ.
        struct SText {
            float value;
            const char* text;
            bool selected;
        };
        onUi([this] { show(1); });
        for (const SText t : { SText { 0.425F, "4.25", true }, SText { 0.45F, "4.5", true },
                 SText { 0.4F, "4.0", true }, SText { 0.51F, "5.0", false }, SText { 0.5F, "5.0", false } }) {
            publish(ranged(14, 0.5F, 0.0F, 1.0F, t.value));
            // Captures the loop's variable by reference, which holds because onUi has run the
            // lambda before the loop goes on.
            onUi([&] {
                EXPECT_EQ(textOf("tensionDialText"), t.text) << t.value;
                EXPECT_EQ(built("tensionDial")->isSelected(), t.selected) << t.value;
            });
        }
        // Moves the dial off its default, so that the touch has something to restore, and then
        // empties the records so that the touch's request stands alone.
        publish(ranged(14, 0.5F, 0.0F, 1.0F, 0.7F));
        order();
        onUi([this] { touch("tensionDial"); });
        // The text is compared whole, including the blank that valueText writes after a number.
        EXPECT_EQ(sent(), std::vector<std::string> { "14=5.000000e-01 " }) << "back to the default";
        // The limits: the button there disabled.
        publish(ranged(14, 0.5F, 0.0F, 1.0F, 0.0F));
        onUi([this] {
            EXPECT_FALSE(built("tensionMinus")->isEnabled());
            EXPECT_TRUE(built("tensionPlus")->isEnabled());
        });
        publish(ranged(14, 0.5F, 0.0F, 1.0F, 1.0F));
        onUi([this] {
            EXPECT_TRUE(built("tensionMinus")->isEnabled());
            EXPECT_FALSE(built("tensionPlus")->isEnabled());
            show(0);
        });
    }

    // Goes through the welcome text, parameter 259, and then uses the panel that the last word has
    // left open.
    TEST_F(UIMRXVsrScreens, TheDebugPanelShowsForTheWholeDebugWordOnly)
    {
        onUi([this] { show(1); });
        // The near misses differ in case, in the word itself or by a blank at the end. The right
        // word stands first and last: the second time shows that the panel comes back, and leaves
        // it visible for the presses below.
        for (const char* word : { "WRYKO", "wryko", "DEBUG", "WRYKO ", "", "WRYKO" }) {
            publish(at(259, std::string(word)));
            onUi([&] {
                EXPECT_EQ(built("tensionDebugPanel")->isVisible(), std::string(word) == "WRYKO") << '"' << word << '"';
            });
        }
        // No observable of the readout's name: an empty list.
        onUi([this] {
            // A button exists for the first row even when the list is empty, so emptiness shows as
            // a hidden button and not as a missing one.
            auto* list = dynamic_cast<UIF::CUIFList*>(built("tensionReadoutList"));
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(list->getItemButton(0)->isVisible());
        });
        // A special thread type is set on press and saved on release.
        publish(ranged(574, 0.0F, 0.0F, 4.0F, 0.0F));
        // Clears the records so that the press can be judged by itself.
        order();
        // Press and release are sent apart with a look at the records in between. A full touch
        // would give "574" and "save" together and could not tell which of the two movements
        // caused the save.
        onUi([this] { route("tensionThread1", PegMessage::pointerDown); });
        EXPECT_EQ(order(), std::vector<std::string> { "574" });
        onUi([this] { route("tensionThread1", PegMessage::pointerUp); });
        EXPECT_EQ(order(), std::vector<std::string> { "save" });
        onUi([this] { show(0); });
    }

    TEST_F(UIMRXVsrScreens, ThePressureScreenEditsInHundredths)
    {
        // The range reaches below zero, which the last checks need. The dial shows a hundred times
        // the value, so 0.30 reads "30".
        publish(ranged(316, 0.5F, -0.25F, 1.0F, 0.30F));
        onUi([this] {
            show(2);
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
            EXPECT_EQ(textOf("pressureDialText"), "30");
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("pressureMinus"))->getOptionFlags() & 1U, 1U);
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("pressurePlus"))->getOptionFlags() & 1U, 0U);
        });
        order();
        // One step up from 0.30 has to ask for 0.31. The request is read by value first and then
        // by id, since order() would have dropped the values.
        onUi([this] { touch("pressurePlus"); });
        EXPECT_EQ(sent(), std::vector<std::string> { "316=3.100000e-01 " }) << "one step of 0.01";
        EXPECT_EQ(order(), std::vector<std::string> { "316" }) << "no save of its own";
        struct SText {
            float value;
            const char* text;
        };
        // Values of 31 and 35 both appear as they are, so this dial does not round to quarters as
        // the tension dial does.
        for (const SText t : { SText { 0.31F, "31" }, SText { 0.35F, "35" }, SText { -0.05F, "-5" } }) {
            publish(ranged(316, 0.5F, -0.25F, 1.0F, t.value));
            onUi([&] { EXPECT_EQ(textOf("pressureDialText"), t.text) << t.value; });
        }
        // The loop's last value, -0.05, is still in force, and the slider's look below zero
        // depends on it; a case added to the loop has to keep a negative one at the end.
        onUi([this] {
            EXPECT_TRUE(built("pressureSliderValue")->getPresentationModel()->isActive()) << "below 0";
            show(0);
            EXPECT_EQ(knobs.bindings(), before);
        });
    }

    TEST_F(UIMRXVsrScreens, TheAlarmClockEditsTheAlarmAndWritesBackWhatChanged)
    {
        // The alarm stands at 23:59, so one press up wraps the hour as well as the minute.
        // Parameter 340 is the hour, 341 the minute, 343 the form of the time with 0 for 24 hours,
        // and 344 the switch.
        publish(at(340, 23));
        publish(at(341, 59));
        publish(at(343, 0));
        publish(at(344, false));
        onUi([this] {
            show(6);
            EXPECT_EQ(shown("alarmDeck"), 0) << "off: the pictures only";
            // The face on the off card exists as a widget but is no clickable, so a touch on it
            // has nothing to set off.
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("alarmOffHourPlus")), nullptr);
            EXPECT_EQ(knobs.bindings(), beneath) << "no knob on the alarm while off";
            // The off card's faces take a touch and do nothing.
            for (const char* face : { "alarmOffHourPlus", "alarmOffMinuteMinus", "alarmOffText" })
                touch(face);
        });
        // Covers opening the screen and the three touches: nothing was requested and nothing
        // saved.
        EXPECT_EQ(order(), std::vector<std::string> {});
        // The touch merely asks for the new state. The deck turns to its other card after the
        // parameter has been published as true, which the test does itself in the owner's place.
        onUi([this] { touch("alarmSwitch"); });
        EXPECT_EQ(sent(), std::vector<std::string> { "344=1 " }) << "the alarm on";
        // Takes the "344" out of the records; otherwise it would stand in front of what leaving
        // the screen writes.
        order();
        publish(at(344, true));
        onUi([this] {
            EXPECT_EQ(shown("alarmDeck"), 1) << "at once";
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
            EXPECT_EQ(textOf("alarmHourDigits"), "23");
            // The hour goes from 23 to 00 and back to 23, so it ends unchanged. The minute goes
            // from 59 to 00 without carrying into the hour, or the hour would be written back
            // below as well.
            touch("alarmHourPlus");
            EXPECT_EQ(textOf("alarmHourDigits"), "00");
            touch("alarmHourMinus");
            EXPECT_EQ(textOf("alarmHourDigits"), "23");
            touch("alarmMinutePlus");
            EXPECT_EQ(textOf("alarmMinuteDigits"), "00");
            EXPECT_FALSE(built("alarmAm")->isVisible()) << "the 24-hour form";
            show(0);
        });
        // Only the minute changed: its change, then the save.
        EXPECT_EQ(order(), (std::vector<std::string> { "341", "save" }));
        // Publishes the minute that was just written back, then a morning hour and the 12-hour
        // form for the second visit.
        publish(at(341, 0));
        publish(at(340, 9));
        publish(at(343, 1));
        onUi([this] {
            show(6);
            EXPECT_EQ(textOf("alarmHourDigits"), "09");
            EXPECT_TRUE(built("alarmAm")->isVisible());
            EXPECT_TRUE(built("alarmAm")->isSelected());
            // Turns 9 in the morning into 21 in the model, 9 plus 12, while the digits stay at
            // "09" because the form is the 12-hour one.
            touch("alarmPm");
            EXPECT_FLOAT_EQ(clock->getAlarmHourModel()->getValue(), 21.0F);
            EXPECT_EQ(textOf("alarmHourDigits"), "09");
            EXPECT_TRUE(built("alarmPm")->isSelected());
        });
        // The alarm is switched off from outside while its screen still shows, so the knobs have
        // to be given back without the screen being left.
        publish(at(344, false));
        onUi([this] {
            EXPECT_EQ(knobs.bindings(), beneath) << "given back as the alarm goes off";
            show(0);
        });
        // The hour changed before the alarm went off is still written back when the screen is
        // left, followed by the save.
        EXPECT_EQ(order(), (std::vector<std::string> { "340", "save" }));
    }

    // Counts from 1, so names("N", 3) holds N1, N2 and N3, and the name at index i ends in i + 1.
    std::vector<std::string> names(const char* stem, int count)
    {
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(stem + std::to_string(i));
        return out;
    }

    TEST_F(UIMRXVsrScreens, TheNeedleScreenPagesToTheMountedNeedleAndSendsChoices)
    {
        // Twenty needles at 14 to a page make two pages, the second holding N15 to N20 on its
        // first six buttons. The mounted N17 is therefore the button with index 2, and the list
        // has to open on that page by itself.
        publish(at(533, names("N", 20)));
        publish(at(534, std::string("N17")));
        publish(at(211, names("P", 7)));
        publish(at(525, std::string("P7")));
        onUi([this] {
            show(5);
            EXPECT_EQ(shown("needleDeck"), 0);
            auto* list = dynamic_cast<UIF::CUIFList*>(built("needleList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(text(list->getPositionTextModel()), "2 / 2");
            for (int i = 0; i < 14; ++i)
                EXPECT_EQ(built(("needleItem" + std::to_string(i)).c_str())->isVisible(), i < 6) << i;
            EXPECT_TRUE(built("needleItem2")->isSelected()) << "the 17th";
            EXPECT_TRUE(built("needleBack")->isEnabled());
            EXPECT_FALSE(built("needleForward")->isEnabled());
            // Seven plates, the seventh mounted: plates 3 to 7, it on the last.
            EXPECT_EQ(textOf("plateItem0"), "P3");
            EXPECT_TRUE(built("plateItem4")->isSelected());
            // A choice is a request: this asks for N15, and the selection stays on N17 until the
            // owner publishes something else. The touch after it, on the needle already mounted,
            // sends its request all the same.
            touch("needleItem0");
            EXPECT_TRUE(built("needleItem2")->isSelected()) << "until the new value is published";
            touch("needleItem2");
            // The plate buttons overlap by 20 px; the later one lies on top.
            const PegRect second = built("plateItem1")->clipRect();
            // Ten pixels in from its left edge, the second plate button still lies within the 20
            // that it shares with the first. The request for P4, and not for P3, proves which of
            // them takes the touch.
            touchAt(
                PegPoint { static_cast<std::int16_t>(second.left + 10), static_cast<std::int16_t>(second.top + 50) });
        });
        // Read straight from the recorder to get the texts with their quotes; calling order()
        // before this would have discarded them.
        const std::vector<PARI::test::CSeen> asked = [this] {
            oxf::test::settle();
            return changes->take();
        }();
        EXPECT_EQ(
            asked, (std::vector<PARI::test::CSeen> { { 534, "\"N15\"" }, { 534, "\"N17\"" }, { 525, "\"P4\"" } }));
        // Now the owner agrees to N15, and the selection moves from the third button to the first.
        publish(at(534, std::string("N15")));
        onUi([this] {
            EXPECT_TRUE(built("needleItem0")->isSelected());
            EXPECT_FALSE(built("needleItem2")->isSelected());
        });
        // Fourteen names fill exactly one page, so the paging buttons stay in their places but are
        // disabled in both directions.
        publish(at(533, names("N", 14)));
        onUi([this] {
            EXPECT_EQ(text(dynamic_cast<UIF::CUIFList*>(built("needleList"))->getPositionTextModel()), "1 / 1");
            for (const char* paging : { "needleBack", "needleForward" }) {
                EXPECT_TRUE(built(paging)->isVisible()) << paging;
                EXPECT_FALSE(built(paging)->isEnabled()) << paging;
            }
            show(0);
        });
        order();
    }

    // Which ribbon the four ribbon positions show: the recommendation on the
    // first buttons without the punch tool, on needle 13 and plate 4 with it,
    // the confirm ribbon where the recommended item is the mounted one.
    TEST_F(UIMRXVsrScreens, TheRibbonsFollowThePunchToolAndTheMountedItems)
    {
        struct SCase {
            const char* needle;
            const char* plate;
            int needleCount;
            // The ribbon of needle 1, needle 13, plate 1, plate 4:
            // 0 none, 1 recommendation, 2 confirm.
            int n1, n13, p1, p4;
        };
        // Reads a ribbon from two nested decks. For needleItem0 the outer one is
        // needleItem0Banderole, whose card 1 means chosen and any other advised; the inner one is
        // then needleItem0BanderoleAdvisedPunch or its Chosen counterpart. A ribbon counts as
        // shown when the inner deck's current card is the badge.
        auto ribbon = [this](const std::string& item) {
            UIF::CUIFCardDeck* outer = deck((item + "Banderole").c_str());
            // A hidden button counts as having no ribbon, whatever its decks hold. With 12
            // needles, needleItem12 is such a button.
            if (!built(item.c_str())->isVisible())
                return 0;
            const bool chosen = outer->getCurrentIndex() == 1;
            UIF::CUIFCardDeck* inner = deck((item + "Banderole" + (chosen ? "Chosen" : "Advised") + "Punch").c_str());
            UIF::CUIFWidget* badge
                = built((item + "Banderole" + (chosen ? "Chosen" : "Advised") + "PunchBadge").c_str());
            // The deck may have no current card, so that is tested before the card's widget is
            // asked for.
            if (inner->getCurrentCard() == nullptr || inner->getCurrentCard()->getWidget() != badge)
                return 0;
            return chosen ? 2 : 1;
        };
        // One punch item moves both ribbons, whichever side it is on: needle PUNCH with plate P2
        // puts the advice on needle 13 and on plate 4. In the sixth case the list ends at needle
        // 12, so no needle has a ribbon, while the mounted P4 gets the confirm one.
        const SCase cases[] = {
            { "N2", "P2", 14, 1, 0, 1, 0 },
            { "N1", "P1", 14, 2, 0, 2, 0 },
            { "PUNCH", "P2", 14, 0, 1, 0, 1 },
            { "N2", "PUNCH", 14, 0, 1, 0, 1 },
            { "N13", "PUNCH", 14, 0, 2, 0, 1 },
            { "PUNCH", "P4", 12, 0, 0, 0, 2 },
            // A mounted name the list does not hold selects nothing.
            { "X", "Y", 14, 1, 0, 1, 0 },
        };
        onUi([this] { show(5); });
        for (const SCase& c : cases) {
            std::vector<std::string> needles = names("N", c.needleCount);
            // PUNCH takes the place of the first name, so the list keeps its length and needle 13
            // stays on the button with index 12.
            if (std::string(c.needle) == "PUNCH")
                needles[0] = "PUNCH";
            // Five plates fit on the five buttons, so the list does not scroll and plate 4 is the
            // button with index 3.
            std::vector<std::string> plates = names("P", 5);
            if (std::string(c.plate) == "PUNCH")
                plates[0] = "PUNCH";
            // The lists go out before the mounted names, so that a name finds its own list in
            // place when it arrives.
            publish(at(533, needles));
            publish(at(211, plates));
            publish(at(534, std::string(c.needle)));
            publish(at(525, std::string(c.plate)));
            onUi([&] {
                // Set inside the lambda because gtest keeps its traces per thread, and the
                // expectations run on the UI thread.
                SCOPED_TRACE(std::string(c.needle) + " " + c.plate);
                EXPECT_EQ(ribbon("needleItem0"), c.n1);
                EXPECT_EQ(ribbon("needleItem12"), c.n13);
                EXPECT_EQ(ribbon("plateItem0"), c.p1);
                EXPECT_EQ(ribbon("plateItem3"), c.p4);
            });
        }
        onUi([this] { show(0); });
    }

    TEST_F(UIMRXVsrScreens, TheReminderSavesWhenLeftAndOutsideNamesStayInTheirButtons)
    {
        // One name is far too long for a button and one holds control characters. The mounted type
        // repeats the latter character for character, since it is found in the list by its name.
        publish(at(212, std::vector<std::string> { "Universal", std::string(200, 'T'), "Jeans\n\t\x01" }));
        publish(at(378, std::string("Jeans\n\t\x01")));
        publish(at(379, std::vector<std::int32_t> { 70, 80, 90 }));
        publish(at(380, 80));
        publish(at(533, std::vector<std::string> {}));
        onUi([this] {
            show(5);
            for (int i = 0; i < 14; ++i)
                EXPECT_FALSE(built(("needleItem" + std::to_string(i)).c_str())->isVisible()) << "an empty list";
            touch("needleReminderButton");
            ticks(12);
            EXPECT_EQ(shown("needleDeck"), 1);
            EXPECT_TRUE(built("needleTypeItem2")->isSelected());
            EXPECT_EQ(textOf("needleSizeItem1"), "80");
            EXPECT_TRUE(built("needleSizeItem1")->isSelected());
            EXPECT_FALSE(built("needleSizeItem3")->isVisible());
            // Draws the screen with both odd names on it, which the checks above do not do.
            paint();
        });
        // A new list of sizes while the reminder shows: at once.
        publish(at(379, std::vector<std::int32_t> { 60, 70, 80, 90, 100 }));
        onUi([this] {
            EXPECT_TRUE(built("needleSizeItem4")->isVisible());
            // The mounted size is still 80, but with 60 added in front it has moved from index 1
            // to index 2, so the selection has to follow the value and not the position.
            EXPECT_TRUE(built("needleSizeItem2")->isSelected());
            // The crumb back button lies over the needle crumb.
            touch("needleReminderCrumb");
            ticks(12);
            EXPECT_EQ(shown("needleDeck"), 0);
        });
        // Leaving the reminder by its crumb saves once; opening it saved nothing.
        EXPECT_EQ(order(), std::vector<std::string> { "save" });
        onUi([this] {
            touch("needleReminderButton");
            ticks(12);
            // Leaves the whole screen with the reminder still open. That has to save just as the
            // crumb does, and the next opening has to start on card 0.
            show(0);
            show(5);
            EXPECT_EQ(shown("needleDeck"), 0) << "opened on the selection again";
            show(0);
        });
        EXPECT_EQ(order(), std::vector<std::string> { "save" }) << "left on the reminder";
    }

    // The tutorial pages over a stream factory of long pages.
    class UIMRXVsrTutorial : public UIMRXVsrScreens {
    protected:
        // The page factory has to exist before the base builds the window, because the tutorial
        // views hold their first pages as soon as the window is up.
        void SetUp() override
        {
            pages = std::make_unique<UIF::test::CLongPageFactory>();
            UIMRXVsrScreens::SetUp();
        }
        void TearDown() override
        {
            // The reverse of SetUp: the window goes first and the factory that serves its pages
            // after it.
            UIMRXVsrScreens::TearDown();
            pages.reset();
        }
        // Null if the named widget is no HTML panel.
        UIF::CUIFHTMLPanel* view(const char* name) const { return dynamic_cast<UIF::CUIFHTMLPanel*>(built(name)); }
        std::unique_ptr<UIF::test::CLongPageFactory> pages;
    };

    TEST_F(UIMRXVsrTutorial, ThePagesKeepTheirHistoryAndTheKnobsWhileShown)
    {
        onUi([this] {
            // Checked before either tutorial is shown: both histories already hold their starting
            // page.
            EXPECT_EQ(view("tutorial1Page")->getHistory(), std::vector<std::string> { "t155.htm" });
            EXPECT_EQ(view("tutorial2Page")->getHistory(), std::vector<std::string> { "t167.htm" });
            show(3);
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
            for (const char* button : { "tutorial1Next", "tutorial1Prev", "tutorial2Next", "tutorial2Prev" })
                EXPECT_FALSE(built(button)->isVisible()) << button << " with one page";
            UIF::CUIFHTMLPanel* page = view("tutorial1Page");
            // A second page in the history brings up the paging buttons. The view stands on the
            // newest page, so there is a way back and none forward, and after one touch on Prev it
            // is the other way round.
            page->loadPage("a.htm", true);
            drain();
            EXPECT_TRUE(built("tutorial1Prev")->isVisible());
            EXPECT_TRUE(built("tutorial1Prev")->isEnabled());
            EXPECT_FALSE(built("tutorial1Next")->isEnabled());
            touch("tutorial1Prev");
            EXPECT_TRUE(built("tutorial1Next")->isEnabled());
            EXPECT_FALSE(built("tutorial1Prev")->isEnabled());
            // A new link after going back drops the pages ahead.
            page->loadPage("b.htm", true);
            drain();
            EXPECT_EQ(page->getHistory(), (std::vector<std::string> { "t155.htm", "b.htm" }));
            // Left and shown again: the page last shown.
            show(0);
            EXPECT_EQ(knobs.bindings(), before);
            // Passes through the other tutorial on the way back, to show that the two histories
            // are kept apart and that the knobs are handed from one page to the other.
            show(4);
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { beneath[0] + 1, beneath[1] + 1 }));
            show(3);
            EXPECT_EQ(page->getHistory(), (std::vector<std::string> { "t155.htm", "b.htm" }));
            // Index 1 is b.htm: the place in the history is kept, not just the list of pages.
            EXPECT_EQ(page->getHistoryIndex(), 1);
            show(0);
            EXPECT_EQ(knobs.bindings(), before);
        });
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // Gives the first record that matches both look and state, or nullptr if the table has none.
    const SFace* faceOf(std::int32_t look, std::int32_t state)
    {
        for (const SFace& face : kFaces)
            if (face.look == look && face.state == state)
                return &face;
        return nullptr;
    }
    // A record may have no picture name, and building a std::string from a null pointer is
    // undefined.
    std::string nameOf(const SFaceBitmap& bitmap) { return bitmap.name != nullptr ? bitmap.name : ""; }
    // Puts the alignment into one vector so that a single comparison covers it and a failure
    // prints all five parts: horizontal mode and offset, vertical mode and offset, and the reserve
    // flag as 0 or 1.
    std::vector<int> placeOf(const SFaceAlignment& a)
    {
        return { a.horizontalMode, a.horizontalOffset, a.verticalMode, a.verticalOffset, a.reserve ? 1 : 0 };
    }

    // Spot records of the status screens' looks.
    TEST(UIMRXVsrStatusLooks, SpotRecordsOfTheStatusScreens)
    {
        // The place is written in the order of placeOf(). { 2, 0, 1, 0, 0 } means horizontal mode
        // 2 and vertical mode 1, no offsets and nothing reserved.
        struct SSpot {
            std::int32_t look, state, border;
            const char* background;
            std::vector<int> place;
        };
        const SSpot spots[] = {
            { styleVsr214, 0, 1, "PANELSTATUSBARNORMAL", { 2, 0, 1, 0, 0 } },
            { styleVsr033, 3, -1, "BUTTONIDIALOGVALUEEDITDIALDISABLEDBOTH", { 1, 0, 1, 0, 1 } },
            { styleVsr007, 4, 1, "BUTTONIDIALOGVALUEEDITTOGGLENORMALMINUS", { 1, 0, 1, 0, 0 } },
            { styleVsr007, 1, -1, "BUTTONIDIALOGVALUEEDITTOGGLEDISABLEDMINUS", { 1, 0, 1, 0, 0 } },
            { styleVsr096, 1, -1, "BUTTONPANELNEEDLESELECTIONDISABLED", { 1, 0, 1, 0, 1 } },
            { styleVsr175, 0, 1, "ICONBANDEROLERIGHTRECOMMENDATIONALTERNATE", { 2, 0, 0, 0, 0 } },
            { styleVsr215, 0, 1, "PANELSTATUSBARALTERNATE02", { 2, 0, 1, 0, 0 } },
            { styleVsr021, 1, -1, "BUTTONIDIALOGVALUEEDITDIALNORMALTOP", { 1, 0, 1, 0, 1 } },
        };
        for (const SSpot& spot : spots) {
            const SFace* face = faceOf(spot.look, spot.state);
            // Ends the test when a record is missing, since the lines after it read through the
            // pointer.
            ASSERT_NE(face, nullptr) << spot.look << " " << spot.state;
            EXPECT_EQ(face->border, spot.border) << spot.background;
            EXPECT_EQ(nameOf(face->background), spot.background);
            EXPECT_EQ(placeOf(face->background.alignment), spot.place) << spot.background;
        }
        // The special thread types: frame 4, and 6 with the light fill when chosen.
        const SFace* chosen = faceOf(styleVsr075, 2);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->border, 6);
        EXPECT_EQ((std::vector<int> { chosen->fill.red, chosen->fill.green, chosen->fill.blue }),
            (std::vector<int> { 128, 255, 255 }));
        EXPECT_STREQ(chosen->label, "Normal");
        EXPECT_EQ(faceOf(styleVsr075, 0)->border, 4);
        // The pressure bar below 0: frame 1 and the model's text.
        EXPECT_EQ(faceOf(styleVsr013, 4)->border, 1);
        EXPECT_TRUE(faceOf(styleVsr013, 4)->modelText.written);
        EXPECT_EQ(faceOf(styleVsr013, 4)->modelText.font, 5);
        // The alarm switch's slider at the right edge while on.
        EXPECT_EQ(faceOf(styleVsr003, 0)->icon.alignment.horizontalMode, 0);
        EXPECT_EQ(faceOf(styleVsr003, 2)->icon.alignment.horizontalMode, 2);
        // The shared grey frame the debug list borrows: frame 7, grey border.
        const SFace* grey = faceOf(styleFrame7GreyBorder, 0);
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(grey->border, 7);
        EXPECT_EQ((std::vector<int> { grey->borderColour.red, grey->borderColour.green, grey->borderColour.blue }),
            (std::vector<int> { 128, 128, 128 }));
        // Every picture keyed white, but the panel that sets no key.
        EXPECT_FALSE(faceOf(styleVsr214, 0)->background.transparent.written) << "no transparent colour set";
        for (std::int32_t look : { styleVsr033, styleVsr096, styleVsr003, styleVsr215, styleVsr042 }) {
            const SFace* face = faceOf(look, 0);
            ASSERT_NE(face, nullptr);
            EXPECT_TRUE(face->background.transparent.written) << look;
            EXPECT_EQ((std::vector<int> { face->background.transparent.red, face->background.transparent.green,
                          face->background.transparent.blue }),
                (std::vector<int> { 255, 255, 255 }))
                << look;
        }
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // The card selections the tree binds last, by the deck they select on:
    // the seven bars' and the eight close buttons' on the screen deck, the
    // offset indicator and back on the tension page deck, the reminder and
    // crumb back on the needle card deck, the help card's close.
    TEST(UIMRXVsrLateSelections, CountByDeck)
    {
        // Counts texts of the form "x selects screenDeck+3". The 9 is the length of " selects ",
        // and the deck's name runs up to the plus sign, or to the end of the text where there is
        // none. Texts without that word are other kinds of binding and are passed over.
        std::map<std::string, int> byDeck;
        for (const char* binding : vsr::kLateBindings) {
            const std::string text = binding;
            const std::size_t at = text.find(" selects ");
            if (at == std::string::npos)
                continue;
            const std::string target = text.substr(at + 9);
            ++byDeck[target.substr(0, target.find('+'))];
        }
        // A deck that no text names reads as 0 from the map, so a lost binding fails as a wrong
        // count.
        EXPECT_EQ(byDeck["screenDeck"], 57);
        EXPECT_EQ(byDeck["tensionPageDeck"], 2);
        EXPECT_EQ(byDeck["needleDeck"], 2);
        EXPECT_EQ(byDeck["helpDeck"], 1);
    }

} // namespace
} // namespace UIMRX
