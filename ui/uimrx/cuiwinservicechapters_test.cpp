// The display and sensor chapters of the service program over the real
// service window: their buttons' sub modes, the debug and optional-equipment
// buttons, the sensor picture chosen by the sewing controller, the upper-feed
// slot following its parameter, the close-up and the placeholder.

#include "ui/uimrx/cuiwinservice.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The id is cast to PARAM_ID unchecked, so a test can name a parameter by its plain number.
    // The type of the published value follows from the variant the caller makes, which is why
    // callers write std::int32_t { 50 }, false or "DEBUG" out in full.
    PARI::CParameterPtr parameter(std::int32_t id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }

    // Declares "$abort" and waits up to 5 s for it to be set.
    const char* const kWaitForAbort
        = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
          "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
          "<Element TYPE=\"CCmdCheckVariable\"><TimeoutMs>5000 </TimeoutMs><Name>\"$abort\"</Name>"
          "<Value>1.000000e+00 </Value></Element>"
          "</Commands></CCmdComposite></OBJECT>";

    // These helpers run their widget access through onUi and hand the result back in a local
    // captured by reference. They rely on onUi having finished its lambda when it returns; if it
    // came back earlier, the start value would be returned instead.
    class UIMRXServiceChapters : public test::CServiceWindowFixture {
    protected:
        // Reads the deck's value model, not the card on display; shownCard answers that other
        // question. The deck must have a value model, so a deck such as hoopDeck, unbound while
        // there is no hoop model, cannot be asked here. The start value -1 matches no card number
        // used in these tests.
        float card(const char* deckName)
        {
            float value = -1.0F;
            onUi([&] { value = deck(deckName)->getValueModel()->getValue(); });
            return value;
        }
        // Switches a deck without its button, so a test reaches a card whose menu entry may be
        // hidden. The drain belongs to the same UI call, so that what the new value has queued is
        // handled before the test goes on.
        void select(const char* deckName, float value)
        {
            onUi([&] {
                deck(deckName)->getValueModel()->setValue(value);
                drain();
            });
        }
        // Goes through press on the widget's name. Rows that are hidden need touchEmptyRow or
        // pressDirect instead.
        void pressOnUi(const char* name)
        {
            onUi([&] { press(name); });
        }
        // A touch where an empty row hides.
        void touchEmptyRow(const char* name)
        {
            onUi([&] { touchWhereHidden(name); });
        }
        bool shown(const char* name)
        {
            bool on = false;
            onUi([&] { on = onScreen(name); });
            return on;
        }
        // The widget must exist in the current tree: built returns null for a name that was not
        // built, and the result is dereferenced here.
        bool enabled(const char* name)
        {
            bool on = false;
            onUi([&] { on = built(name)->isEnabled(); });
            return on;
        }
        std::string rowText(const char* name)
        {
            std::string t;
            onUi([&] { t = text(built(name)->getPresentationModel()); });
            return t;
        }
        // A row without a presentation model counts as not active. In the run list, active stands
        // for a script that is running, and the tests read both the start and the stop from it.
        bool rowActive(const char* name)
        {
            bool on = false;
            onUi([&] {
                UIF::CUIFPresentationModel* m = built(name)->getPresentationModel();
                on = m != nullptr && m->isActive();
            });
            return on;
        }
        // The main service deck on that card, the logs emptied.
        void open(float mainCard)
        {
            // Showing a card can itself log a mode request. Emptying the log after the switch
            // leaves the next taken() with just what the test does from then on.
            select("mainDeck", mainCard);
            taken();
        }
    };

    TEST_F(UIMRXServiceChapters, TheDisplayMenuRequestsItsTestsAndIdleOnEachShow)
    {
        // Without this word displayItemI is hidden, and its press further down could not request
        // mode 2,36. It has to be published before that button's turn in the loop.
        publish(parameter(259, new PARI::CVariant("DEBUG")));
        enter(2, 1);
        taken();
        pressOnUi("menuItem2");
        EXPECT_EQ(card("mainDeck"), 2.0F);
        EXPECT_EQ(taken(), Texts { "mode 2,1" }) << "the menu's show";
        const struct {
            const char* button;
            const char* mode; // nullptr: nothing
        } cases[] = { { "displayItemA", "mode 2,28" }, { "displayItemB", "mode 2,29" }, { "displayItemC", "mode 2,31" },
            { "displayItemD", "mode 2,30" }, { "displayItemE", "mode 2,35" }, { "displayItemF", "mode 2,34" },
            { "displayItemH", "mode 2,32" }, { "displayItemI", "mode 2,36" }, { "displayWatch", nullptr } };
        // taken() empties the log after every press, so each comparison sees one button's entries
        // and a doubled or stray request fails. The loop can go on to the next button because
        // these requests leave the display menu on its card.
        for (const auto& c : cases) {
            pressOnUi(c.button);
            EXPECT_EQ(taken(), c.mode != nullptr ? Texts { c.mode } : Texts {}) << c.button;
        }
        EXPECT_TRUE(shown("displayBarGreen")) << "the colour bars lie on the button";
        pressOnUi("displayEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
        pressOnUi("menuItem2");
        // The log has not been read since the loop, so both shows are in it: displayEsc brings
        // back the main menu with one "mode 2,1", and menuItem2 opens the display menu with the
        // second.
        EXPECT_EQ(taken(), (Texts { "mode 2,1", "mode 2,1" })) << "the main menu's show, then the display menu's anew";
    }

    TEST_F(UIMRXServiceChapters, TheTestPatternButtonShowsOnlyForTheDebugWord)
    {
        enter(2, 1);
        open(2.0F);
        EXPECT_FALSE(shown("displayItemI"));
        // The neighbouring button is the control: it proves that the menu is on screen, so that
        // displayItemI is missing because of the parameter and not because the card is absent.
        EXPECT_TRUE(shown("displayItemH"));
        // Published while the menu is already open, so the button has to follow the change rather
        // than a value read when the menu was shown. The drain lets the change reach the widget
        // before it is checked.
        publish(parameter(259, new PARI::CVariant("DEBUG")));
        drainOnUi();
        EXPECT_TRUE(shown("displayItemI"));
    }

    TEST_F(UIMRXServiceChapters, TheSensorMenuWithoutTheSewingControllerShowsTheMachinePicture)
    {
        enter(2, 1);
        open(8.0F);
        EXPECT_TRUE(shown("sensorPicture"));
        EXPECT_FALSE(shown("sensorFront"));
        EXPECT_FALSE(shown("sensorKnee")) << "no fabric feed Y";
        const struct {
            const char* button;
            const char* mode;
        } cases[] = { { "sensorThreader", "mode 2,43" }, { "sensorOverlift", "mode 2,64" },
            { "sensorBobbin", "mode 2,48" }, { "sensorWinder", "mode 2,46" } };
        for (const auto& c : cases) {
            pressOnUi(c.button);
            EXPECT_EQ(taken(), Texts { c.mode }) << c.button;
        }
        // The winder button requests mode 2,46 from both sensor views but sits in a different
        // place in each: its left edge is 510 on the machine picture and 463 on the front view.
        onUi([this] { EXPECT_EQ(built("sensorWinder")->outerRect().left, 510); });
        pressOnUi("sensorEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
    }

    TEST_F(UIMRXServiceChapters, WithTheSewingControllerTheFrontViewAndTheUpperFeedSlotFollowItsParameter)
    {
        system->add("SWC");
        system->add("FFY");
        // Parameter 708 decides which of two widgets fills the slot. With false sensorNoFeed shows
        // and its press requests nothing; with true sensorFeed takes its place and requests mode
        // 2,71.
        publish(parameter(708, new PARI::CVariant(false)));
        enter(2, 1);
        open(8.0F);
        EXPECT_TRUE(shown("sensorFront"));
        EXPECT_FALSE(shown("sensorPicture"));
        EXPECT_TRUE(shown("sensorFrontKnee"));
        EXPECT_TRUE(shown("sensorFrontFeedDog"));
        EXPECT_TRUE(shown("sensorNoFeed")) << "no upper feed: the plain button";
        EXPECT_FALSE(shown("sensorFeed"));
        pressOnUi("sensorNoFeed");
        EXPECT_EQ(taken(), Texts {});
        publish(parameter(708, new PARI::CVariant(true)));
        drainOnUi();
        EXPECT_TRUE(shown("sensorFeed")) << "at once";
        pressOnUi("sensorFeed");
        pressOnUi("sensorFrontFeedDog");
        pressOnUi("sensorFrontKnee");
        pressOnUi("sensorFrontWinder");
        // Four presses are read in one go, so the order of the requests is checked along with
        // their modes.
        EXPECT_EQ(taken(), (Texts { "mode 2,71", "mode 2,47", "mode 2,63", "mode 2,46" }));
        onUi([this] { EXPECT_EQ(built("sensorFrontWinder")->outerRect().left, 463); });
        pressOnUi("sensorFrontEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
    }

    TEST_F(UIMRXServiceChapters, TheCloseUpZoomsOutToTheSensorMenuAndThePlaceholderLeadsBack)
    {
        enter(2, 1);
        open(9.0F);
        pressOnUi("closeUpZoomOut");
        EXPECT_EQ(card("mainDeck"), 8.0F);
        pressOnUi("sensorEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
        for (const char* esc : { "closeUpEsc", "pendingEsc" }) {
            // The card is told from the first letter of the button's name, c for the close-up on
            // card 9 and anything else for the placeholder on card 10. A further name in the list
            // has to fit that rule.
            open(esc[0] == 'c' ? 9.0F : 10.0F);
            pressOnUi(esc);
            EXPECT_EQ(card("mainDeck"), 0.0F) << esc;
        }
        // open empties the log on each round, so what is left comes from the last one: after
        // open(10) the press of pendingEsc shows the main menu, which logs a single "mode 2,1".
        // The close-up and the placeholder add no request of their own.
        EXPECT_EQ(taken(), Texts { "mode 2,1" }) << "only the main menu's show asks";
    }

    TEST_F(UIMRXServiceChapters, TheCustomerSettingsStepsFollowTheTestResponseOnTheirStatusDeck)
    {
        // Responses 0 to 4 select the card of the same number, and 7 shares the failed card 4.
        // Cards 1 and 2 carry no confirmation, so for them all three buttons are expected to be
        // hidden.
        const struct {
            std::int32_t response;
            int card;
            const char* button; // the status card's confirmation, nullptr for none
        } cases[] = { { 0, 0, "WaitingEsc" }, { 1, 1, nullptr }, { 2, 2, nullptr }, { 3, 3, "PassedOk" },
            { 4, 4, "FailedEsc" }, { 7, 4, "FailedEsc" } };
        for (const char* step : { "step20", "step21" }) {
            const std::string name(step);
            enter(2, name == "step20" ? 20 : 21);
            // The state has to start over here: the round for step20 ends on response 7, and
            // without the reset step21 would open on its failed card.
            onUi([&] { EXPECT_EQ(shownCard(name + "Status"), 0) << name << ": a mode entry resets the state"; });
            for (const auto& c : cases) {
                respond(c.response);
                drainOnUi();
                onUi([&] { EXPECT_EQ(shownCard(name + "Status"), c.card) << name << " " << c.response; });
                // All three buttons are tried for every response, so one left over from the
                // previous card is caught as well. The null check stands first because a
                // std::string must not be made from a null pointer.
                for (const char* b : { "WaitingEsc", "PassedOk", "FailedEsc" })
                    EXPECT_EQ(shown((name + b).c_str()), c.button != nullptr && std::string(c.button) == b)
                        << name << " " << c.response << " " << b;
            }
        }
        EXPECT_TRUE(shown("step21Warning"));
        EXPECT_EQ(built("step20Warning"), nullptr) << "only the load screen warns";
    }

    TEST_F(UIMRXServiceChapters, TheLargeButtonStartsTheTestAndStepsItWhileItRuns)
    {
        enter(2, 20);
        taken();
        pressOnUi("step20Start");
        Texts seen = taken();
        // Entries are counted rather than the whole log compared, so other entries beside the
        // command do not matter. What counts is exactly one "command 0".
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1) << "Start";
        // Response 1 puts the test into its running state, and that state gives the same button
        // its second meaning: idle it sends command 0, running it sends command 1. The log is
        // emptied afterwards so that the first Start is not counted again.
        respond(1);
        taken();
        pressOnUi("step20Start");
        seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 0) << "no second Start";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 1"), 1) << "Step";
        respond(3);
        taken();
        pressOnUi("step20PassedOk");
        // OK confirms with 0, while the ESC of the touch step confirms with 1.
        EXPECT_EQ(taken(), Texts { "confirmed 0" });
    }

    TEST_F(UIMRXServiceChapters, TheFirmwareUpdateStepShowsItsStateAndTogglesTheUpdate)
    {
        enter(2, 120);
        Texts seen = taken();
        // rfind with position 0 can match at the very start of the text and nowhere else, so this
        // is a test for the prefix "command". Mode entries from the entry itself are allowed.
        EXPECT_EQ(
            std::count_if(seen.begin(), seen.end(), [](const std::string& t) { return t.rfind("command", 0) == 0; }), 0)
            << "entering sends nothing";
        // Here response 0 gives -1 from shownCard, as the idle card is empty, while the status
        // decks of steps 20 and 21 give 0 for it. ESC is gone during responses 1 and 2 and back
        // for the idle, passed and failed states.
        const struct {
            std::int32_t response;
            int card; // -1: the empty card 0 shows nothing
            bool esc;
        } cases[] = { { 0, -1, true }, { 1, 1, false }, { 2, 2, false }, { 3, 3, true }, { 4, 4, true } };
        for (const auto& c : cases) {
            respond(c.response);
            drainOnUi();
            onUi([&] { EXPECT_EQ(shownCard("step120State"), c.card) << c.response; });
            EXPECT_EQ(shown("step120Esc"), c.esc) << c.response;
        }
        // Entered anew because the loop above left the step on response 4; the start button is to
        // be tried from the idle state.
        enter(2, 120);
        taken();
        pressOnUi("step120Start");
        seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1) << "Start";
        respond(1);
        taken();
        pressOnUi("step120Start");
        seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 0) << "no second Start while it runs";
        // This checks that the press sends something other than a Start and leaves the exact entry
        // open.
        EXPECT_EQ(seen.empty(), false) << "Stop";
    }

    TEST_F(UIMRXServiceChapters, TheTouchStepMarksTheCalibrationAndStoresOnlyOnOk)
    {
        // Watching 273 is what puts its changes into the log as "param 273=...". Without it, the
        // log after ESC would look the same whether or not the parameter had been touched.
        watchParameters({ 273 });
        enter(2, 28);
        taken();
        pressOnUi("step28Esc");
        EXPECT_EQ(taken(), Texts { "confirmed 1" }) << "ESC leaves 273 and the stored settings";
        enter(2, 28);
        taken();
        pressOnUi("step28Ok");
        // The comparison of the whole list fixes the order too: the confirmation, then the
        // calibration mark in 273, then the store.
        EXPECT_EQ(taken(), (Texts { "confirmed 0", "param 273=1", "save" })) << "the confirmation first";
        onUi([this] { EXPECT_NE(window->getCalibrateTouchAction(), nullptr); });
    }

    TEST_F(UIMRXServiceChapters, TheLightStepShowsTheBrightnessOnlyWhileTheLightIsOn)
    {
        watchParameters({ 322 });
        publish(parameter(321, new PARI::CVariant(std::int32_t { 50 })));
        publish(parameter(322, new PARI::CVariant(false)));
        enter(2, 32);
        EXPECT_FALSE(shown("step32Plus"));
        // -1 is shownCard's answer for an empty card, here the one that stands in for the
        // brightness controls.
        onUi([this] { EXPECT_EQ(shownCard("step32Deck"), -1) << "off: the empty card"; });
        taken();
        pressOnUi("step32Light");
        EXPECT_EQ(taken(), Texts { "param 322=1" });
        // The press above is checked for its request alone. The test then publishes the value
        // itself, and the brightness controls are expected after that has been drained.
        publish(parameter(322, new PARI::CVariant(true)));
        drainOnUi();
        EXPECT_TRUE(shown("step32Plus"));
        EXPECT_TRUE(shown("step32Knob"));
        pressOnUi("step32Ok");
        EXPECT_EQ(taken(), (Texts { "confirmed 0", "save" }));
    }

    TEST_F(UIMRXServiceChapters, TheDisplayTestScreensConfirmAndTheTestPatternOnlyCancels)
    {
        // The widget names are put together from the mode number, so mode 29 is checked through
        // step29Ok and step29Esc.
        for (std::int32_t mode : { 29, 30, 31, 35, 34 }) {
            enter(2, mode);
            const std::string step = "step" + std::to_string(mode);
            EXPECT_TRUE(shown((step + "Ok").c_str())) << mode;
            EXPECT_TRUE(shown((step + "Esc").c_str())) << mode;
        }
        enter(2, 36);
        // A null from built means that the button does not exist in the tree, which is stronger
        // than its being hidden.
        EXPECT_EQ(built("step36Ok"), nullptr);
        EXPECT_TRUE(shown("step36Esc"));
        EXPECT_TRUE(shown("step36Picture"));
    }

    TEST_F(UIMRXServiceChapters, TheKeyLightTwoButtonComesOnlyWithTheSewingController)
    {
        enter(2, 34);
        EXPECT_FALSE(shown("step34Lamp2"));
        onUi([this] { EXPECT_EQ(shownCard("step34PatternDeck"), -1) << "the empty frame"; });
        EXPECT_TRUE(shown("step34Lamp4"));
        EXPECT_TRUE(shown("step34Lamp3"));
    }

    TEST_F(UIMRXServiceChapters, TheEmbroideryMenuRequestsItsTestsAndOpensItsCards)
    {
        enter(2, 1);
        taken();
        pressOnUi("menuItem7");
        EXPECT_EQ(card("mainDeck"), 1.0F);
        EXPECT_EQ(taken(), Texts { "mode 2,1" }) << "the menu's show";
        // The entries B and K are left out of this table because they request no mode: they turn
        // ebyDeck to its cards 2 and 1 and are pressed separately below.
        const struct {
            const char* button;
            std::int32_t mode;
        } cases[] = { { "ebyItemA", 56 }, { "ebyItemC", 146 }, { "ebyItemD", 147 }, { "ebyItemE", 148 },
            { "ebyItemF", 149 }, { "ebyItemG", 150 }, { "ebyItemH", 152 }, { "ebyItemI", 156 }, { "ebyItemJ", 157 },
            { "ebyItemL", 162 }, { "ebyItemM", 161 }, { "ebyItemN", 160 }, { "ebyItemO", 159 } };
        for (const auto& c : cases) {
            pressOnUi(c.button);
            EXPECT_EQ(taken(), Texts { "mode 2," + std::to_string(c.mode) }) << c.button;
        }
        pressOnUi("ebyItemK");
        EXPECT_EQ(card("ebyDeck"), 1.0F);
        EXPECT_EQ(taken(), Texts {}) << "the hoop recognition asks for nothing";
        // The hoop card has to be left first, so that the list with ebyItemB is back on screen for
        // the next press.
        pressOnUi("hoopEsc");
        pressOnUi("ebyItemB");
        EXPECT_EQ(card("ebyDeck"), 2.0F);
        pressOnUi("moduleEsc");
        pressOnUi("ebyEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
    }

    TEST_F(UIMRXServiceChapters, WithoutAHoopModelTheHoopRecognitionStaysEmpty)
    {
        enter(2, 1);
        open(1.0F);
        select("ebyDeck", 1.0F);
        EXPECT_TRUE(shown("hoopTitle"));
        EXPECT_TRUE(shown("hoopEsc"));
        // bindChapterValue returns null for the hoop list while there is no hoop model, and the
        // list must cope with that. The deck is read directly because card() would dereference its
        // missing value model. A failed ASSERT_NE leaves this lambda, not the whole test.
        onUi([this] {
            auto* list = dynamic_cast<UIF::CUIFList*>(built("hoopList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getValueModel(), nullptr);
            EXPECT_EQ(deck("hoopDeck")->getValueModel(), nullptr);
        });
    }

    TEST_F(UIMRXServiceChapters, TheModuleInformationPagesAndThePurchaseDate)
    {
        watchParameters({ 177 });
        // The purchase date shows once the module has one.
        publish(parameter(177, new PARI::CVariant("01012026")));
        enter(2, 1);
        open(1.0F);
        pressOnUi("ebyItemB");
        EXPECT_FALSE(enabled("modulePrev"));
        EXPECT_TRUE(enabled("moduleNext"));
        // The text and the answer are set before the press, because the box entry and the
        // parameter change are both read from the log straight after it.
        boxes->typed = "01022027";
        boxes->answer = UICUtil::IUIWinMsgBox::kResultConfirmed;
        pressOnUi("modulePurchase");
        EXPECT_EQ(taken(), (Texts { "box 5 177", "param 177=01022027" }));
        // The typed text stays as it was, so the parameter entry can be missing for no other
        // reason than the cancelled answer.
        boxes->answer = UICUtil::IUIWinMsgBox::kResultCancelled;
        pressOnUi("modulePurchase");
        EXPECT_EQ(taken(), Texts { "box 5 177" }) << "cancelled: nothing sent";
        onUi([this] { EXPECT_EQ(built("modulePurchase")->getHelpId(), std::string("w4706")); });
        pressOnUi("moduleNext");
        EXPECT_TRUE(enabled("modulePrev"));
        EXPECT_FALSE(enabled("moduleNext"));
        // The module card is left on its second page and opened again; index 1 shows that the page
        // outlives leaving the card.
        pressOnUi("moduleEsc");
        pressOnUi("ebyItemB");
        onUi([this] { EXPECT_EQ(deck("moduleDeck")->getCurrentIndex(), 1) << "the page last shown"; });
    }

    TEST_F(UIMRXServiceChapters, TheSensorStepsStartTheirTestOnEveryShowAndShowTheSignals)
    {
        for (std::int32_t step : { 43, 64, 48 }) {
            enter(2, step);
            // Entering mode 2,1 in between takes the step off the screen, so the next entry is a
            // second show. The log is not emptied between the two, which is why two Starts are
            // expected.
            enter(2, 1);
            enter(2, step);
            const Texts seen = taken();
            EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 2) << step << ": two shows, two Starts";
            EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 1"), 0) << step << ": never a Step or Stop";
        }
        const struct {
            std::int32_t id;
            const char* panel;
        } cases[] = { { 143, "step48SignalA" }, { 144, "step48SignalB" }, { 80, "step48SignalC" } };
        for (const auto& c : cases) {
            // Both values are published in turn, so a panel that lights up but never goes out
            // again would fail on the second.
            for (bool on : { true, false }) {
                publish(parameter(c.id, new PARI::CVariant(on)));
                drainOnUi();
                onUi([&] {
                    EXPECT_EQ(built(c.panel)->getPresentationModel()->isSelected(), on) << c.panel << " " << on;
                });
            }
        }
        // Published before the step is entered, so the panel has to take the value it finds at its
        // show; the loop above covers changes while the step is open.
        publish(parameter(184, new PARI::CVariant(true)));
        enter(2, 43);
        onUi([this] { EXPECT_TRUE(built("step43Signal")->getPresentationModel()->isSelected()); });
    }

    TEST_F(UIMRXServiceChapters, TheRunListStartsARowsScriptAndStopsItOnTheSecondPress)
    {
        // Both scripts wait for "$abort" for up to 5 s, which keeps a started row running long
        // enough for the presses below.
        UICI::test::writeArchive(data.path(), "servicescripts.zip",
            { UICI::test::textMember("a.xml", kWaitForAbort), UICI::test::textMember("b.xml", kWaitForAbort) });
        // The script pages' button shows in debug mode.
        publish(parameter(259, new PARI::CVariant("DEBUG")));
        enter(2, 1);
        taken();
        pressOnUi("menuScripts");
        EXPECT_EQ(taken(), Texts { "mode 2,1" }) << "the run list's show";
        pressOnUi("runRow1");
        EXPECT_TRUE(rowActive("runRow1"));
        EXPECT_EQ(rowText("runRow1"), "a.xml: Running. Press to stop");
        pressOnUi("runRow2");
        EXPECT_FALSE(rowActive("runRow2")) << "refused while another runs";
        EXPECT_TRUE(rowActive("runRow1"));
        pressOnUi("runRow1");
        // The stop takes effect after a short while, not within the press. 150 ms is far below the
        // script's own 5000 ms timeout, so a row that is inactive by now was stopped and did not
        // just run out.
        oxf::test::advance(std::chrono::milliseconds(150));
        drainOnUi();
        EXPECT_FALSE(rowActive("runRow1")) << "stopped";
        touchEmptyRow("runRow3");
        EXPECT_FALSE(rowActive("runRow3")) << "an empty row starts nothing";
        pressOnUi("runEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
    }

    TEST_F(UIMRXServiceChapters, AnArchiveWithoutScriptsGivesAnEmptyListWhoseRowsDoNothing)
    {
        // A preview that is no picture, and no script to show it for.
        UICI::test::writeArchive(data.path(), "servicescripts.zip",
            { UICI::test::textMember("a.png", "no picture"), UICI::test::textMember("notes.txt", "text") });
        // The script pages' button shows in debug mode.
        publish(parameter(259, new PARI::CVariant("DEBUG")));
        enter(2, 1);
        pressOnUi("menuScripts");
        // Drops the entry of the list's show, so that the check at the end sees the touches alone.
        taken();
        for (const char* row : { "runRow1", "runRow2" }) {
            touchEmptyRow(row);
            EXPECT_FALSE(rowActive(row)) << row;
            EXPECT_EQ(rowText(row), "") << row;
        }
        EXPECT_EQ(taken(), Texts {}) << "nothing runs";
    }

    TEST_F(UIMRXServiceChapters, TheRunListPagesByFour)
    {
        std::vector<UICI::test::CArchiveMember> members;
        for (int i = 1; i <= 9; ++i)
            members.push_back(UICI::test::textMember("s" + std::to_string(i) + ".xml", kWaitForAbort));
        UICI::test::writeArchive(data.path(), "servicescripts.zip", members);
        enter(2, 1);
        // Card 6 is set on the deck directly, so the debug word that the menu's script button
        // needs is not published here.
        open(6.0F);
        auto visible = [this] {
            std::vector<bool> on;
            for (const char* row : { "runRow1", "runRow2", "runRow3", "runRow4" })
                on.push_back(shown(row));
            return on;
        };
        auto position = [this] {
            std::int32_t at = -1;
            onUi([&] { at = dynamic_cast<UIF::CUIFList*>(built("runList"))->getScrollPosition(); });
            return at;
        };
        EXPECT_EQ(visible(), (std::vector<bool> { true, true, true, true }));
        std::vector<std::int32_t> firsts;
        // With nine scripts and four rows the first press goes from 0 to 4 and the second to 8,
        // where the ninth script takes the first row. A third step would reach 12, past the end,
        // so the list stays at 8.
        for (int press = 0; press < 3; ++press) {
            pressOnUi("runDown");
            firsts.push_back(position());
        }
        EXPECT_EQ(firsts, (std::vector<std::int32_t> { 4, 8, 8 })) << "the fifth, the ninth, then no further";
        EXPECT_EQ(visible(), (std::vector<bool> { true, false, false, false })) << "the ninth alone";
        pressOnUi("runUp");
        EXPECT_EQ(position(), 4);
        pressOnUi("runUp");
        EXPECT_EQ(position(), 0);
    }

    TEST_F(UIMRXServiceChapters, TheStandardScriptsSelectARowThenStartAndStopIt)
    {
        UICI::test::writeArchive(data.path(), "servicescripts.zip", { UICI::test::textMember("a.xml", kWaitForAbort) });
        enter(2, 1);
        taken();
        pressOnUi("menuRunScripts");
        EXPECT_EQ(taken(), (Texts { "mode 2,1", "mode 2,1" })) << "the card's and its list page's show";
        EXPECT_FALSE(enabled("scriptStart"));
        // An empty row hides, so a touch there falls on the list; the row's
        // own action still opens the page.
        touchEmptyRow("scriptRow2");
        EXPECT_EQ(card("scriptDeck"), 0.0F);
        // pressDirect runs the row's action without a touch, which is how a hidden row can still
        // turn the page. Nothing gets selected by it, so the start button stays disabled.
        onUi([this] { pressDirect("scriptRow2"); });
        EXPECT_EQ(card("scriptDeck"), 1.0F) << "an empty row opens the page too";
        EXPECT_FALSE(enabled("scriptStart")) << "nothing selected";
        pressOnUi("scriptRunEsc");
        pressOnUi("scriptRow1");
        EXPECT_EQ(card("scriptDeck"), 1.0F);
        EXPECT_TRUE(enabled("scriptStart"));
        EXPECT_TRUE(shown("scriptSelected"));
        pressOnUi("scriptStart");
        // The start button shows a running script by its selected state, where the rows of the run
        // list use the active state.
        onUi([this] { EXPECT_TRUE(built("scriptStart")->getPresentationModel()->isSelected()) << "running"; });
        pressOnUi("scriptStart");
        oxf::test::advance(std::chrono::milliseconds(150));
        drainOnUi();
        onUi([this] { EXPECT_FALSE(built("scriptStart")->getPresentationModel()->isSelected()) << "stopped"; });
        pressOnUi("scriptRunEsc");
        EXPECT_EQ(card("scriptDeck"), 0.0F);
        pressOnUi("scriptEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
    }

    TEST_F(UIMRXServiceChapters, TheEmbroideryStepsRunTheirScriptAndReadNoSensorWithoutAHoopModel)
    {
        enter(2, 56);
        EXPECT_FALSE(shown("step56Ok")) << "OK only after a pass";
        EXPECT_TRUE(shown("step56Esc"));
        taken();
        pressOnUi("step56Start");
        Texts seen = taken();
        // The command goes out even though the step's script cannot be loaded; the status text
        // then names the archive and the script that failed, divided by a bar.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1) << "Start";
        onUi([this] {
            EXPECT_EQ(text(built("step56Status")->getPresentationModel()),
                "Failed to Load: servicescriptsstandard.zip|InterfaceEmbroidery.xml")
                << "no script in the run folder";
        });
        enter(2, 146);
        // Without a hoop model bindChapterModel hands out notReported(false) for the X sensor,
        // which hides it, and notReported(true) for the Y sensor, which shows it unselected.
        EXPECT_FALSE(shown("step146Sensor")) << "no module reports the X sensor";
        EXPECT_TRUE(shown("step146Ok"));
        EXPECT_TRUE(shown("step146Esc"));
        enter(2, 147);
        EXPECT_TRUE(shown("step147Sensor")) << "the Y sensor reads OFF";
        onUi([this] { EXPECT_FALSE(built("step147Sensor")->getPresentationModel()->isSelected()); });
    }

    TEST_F(UIMRXServiceChapters, TheModuleTestScreensFollowTheirLayout)
    {
        const struct {
            std::int32_t mode;
            bool layoutB; // OK after a pass, ESC but while running
        } screens[] = { { 148, false }, { 149, false }, { 150, false }, { 162, true }, { 161, true }, { 160, true },
            { 159, true } };
        // The two flags apply to layout B alone. After response 3 both of its buttons show, after
        // 4 just ESC, and during 1 and 2 neither. The other screens keep OK and ESC in all five
        // states.
        const struct {
            std::int32_t response;
            bool okB;
            bool escB;
        } states[]
            = { { 0, false, true }, { 1, false, false }, { 2, false, false }, { 3, true, true }, { 4, false, true } };
        for (const auto& screen : screens) {
            enter(2, screen.mode);
            const std::string step = "step" + std::to_string(screen.mode);
            for (const auto& state : states) {
                respond(state.response);
                drainOnUi();
                EXPECT_EQ(shown((step + "Ok").c_str()), screen.layoutB ? state.okB : true)
                    << step << " " << state.response;
                EXPECT_EQ(shown((step + "Esc").c_str()), screen.layoutB ? state.escB : true)
                    << step << " " << state.response;
            }
        }
        enter(2, 162);
        taken();
        pressOnUi("step162Start");
        Texts seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1) << "Start";
        onUi([this] {
            EXPECT_EQ(text(built("step162Status")->getPresentationModel()),
                "Failed to Load: servicescriptsstandard.zip|EbyPositionTestY.xml");
        });
        // Response 1 makes the test count as running, so the same button must now send something
        // other than command 0.
        respond(1);
        taken();
        pressOnUi("step162Start");
        seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 0) << "running: Stop, no Start";
        EXPECT_FALSE(seen.empty());
    }

} // namespace
} // namespace UIMRX
