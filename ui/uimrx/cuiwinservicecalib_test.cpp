// The calibration, reset and thread steps of the sub-mode deck over the real
// service window: what OK and ESC send and in which order, the result decks
// over the test response and the result parameters, the resets behind their
// question, Start and Stop on show and hide, the scripts run on each show,
// and the balance buttons.

#include "ui/uimrx/cuiwinservice.h"

#include "links/srci/srciregistration.h"
#include "parameters/pari/cmsgparclearparameterlayer.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/clisteddevice.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using namespace std::chrono_literals;
    using Texts = std::vector<std::string>;

    // The layer clearings, factory resets and stitch-settings resets asked.
    class CSettingsLog : public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                         public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                         public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsReceiver {
    public:
        // Writes into the fixture's own log by reference, so these entries keep their place among
        // the confirmations, parameters and saves, and a test can check the order.
        explicit CSettingsLog(MachineTest::CLog& log)
            : mLog(log)
        {
        }
        void onMessage(const PARI::CMsgPARClearParameterLayer& m) override
        {
            mLog.add("clear " + std::to_string(m.getLayer()));
        }
        void onMessage(const PARI::CMsgPARResetParameterToFactory& m) override
        {
            mLog.add("reset " + std::to_string(m.getAppScope()));
        }
        // Layer first, then argument: "stitches 2 1" is layer 2 with argument 1.
        void onMessage(const SWCI::CMsgSWCResetStitchSettings& m) override
        {
            mLog.add("stitches " + std::to_string(m.getLayer()) + " " + std::to_string(m.getArgument()));
        }

    private:
        MachineTest::CLog& mLog;
    };

    PARI::CParameterPtr numberParameter(std::int32_t id, float value)
    {
        // The value is stored as a float even for whole numbers, and the cast lets the tests name
        // parameters by their plain number.
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    // A script that sends the save request, after a wait when given.
    std::string savingScript(int waitMs = 0)
    {
        const std::string wait = waitMs > 0
            ? "<Element TYPE=\"CCmdWait\"><TimeoutMs>" + std::to_string(waitMs) + "</TimeoutMs></Element>"
            : "";
        // SIZE has to agree with the elements that follow: savingScript(2000) gives 2, the wait
        // and then the save, while savingScript() gives 1, the save alone.
        return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::string(waitMs > 0 ? "2" : "1")
            + "\">" + wait + "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message>"
            + "</Element></Commands></CCmdComposite></OBJECT>";
    }

    class UIMRXServiceCalib : public test::CServiceWindowFixture {
    protected:
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            // The scripts send the test commands by name.
            SRCI::registerMessages();
            // The receiver lives on the peer: it is made there and reset there, before the base
            // fixture is torn down, since it holds a reference to the fixture's log.
            runOn(peer, [this] { mSettings = std::make_unique<CSettingsLog>(log); });
        }
        void TearDown() override
        {
            runOn(peer, [this] { mSettings.reset(); });
            CServiceWindowFixture::TearDown();
        }
        void pressOnUi(const std::string& name)
        {
            onUi([&] { press(name); });
        }
        int card(const std::string& deckName)
        {
            // Starts at -2, which no test expects, so a lookup that set nothing cannot pass for
            // -1, the answer when no card is on view.
            int k = -2;
            onUi([&] { k = shownCard(deckName); });
            return k;
        }
        bool visible(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = onScreen(name); });
            return on;
        }
        bool enabled(const std::string& name)
        {
            bool on = false;
            // The widget must already be built, so a test enters its step before asking.
            onUi([&] { on = built(name)->isEnabled(); });
            return on;
        }
        // What was sent, without the return to idle that follows each
        // confirmation: the step tests look at their own messages.
        Texts sent()
        {
            // Reading also empties the log: a second call returns only what was sent since the
            // first. Tests call taken() alone to throw away what a step change logged.
            Texts seen = taken();
            seen.erase(std::remove(seen.begin(), seen.end(), "mode 2,1"), seen.end());
            return seen;
        }
        // The test response given and the kit caught up.
        void answer(std::int32_t response)
        {
            respond(response);
            drainOnUi();
        }

    private:
        std::unique_ptr<CSettingsLog> mSettings;
    };

    TEST_F(UIMRXServiceCalib, OkAndEscSendTheirStepsMessagesInOrder)
    {
        // The parameters that the OK buttons below set, so that their changes turn up in the log
        // as "param" lines.
        watchParameters({ 263, 326, 264, 429, 281, 270 });
        // The tension steps' inner panel shows while 429 has a value, as
        // on the machine.
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(429), new PARI::CVariant(false))));
        // The done marks are yes/no: true reads 1.
        const struct {
            std::int32_t subMode;
            std::int32_t pass; // the response that shows OK; -1 always shown
            const char* ok;
            // The order counts. Most steps confirm first and then set their mark and save; step
            // 114 sets and saves before it confirms.
            Texts okSent;
            const char* esc;
            // ESC confirms with 1 where OK confirms with 0. Steps 114 and 96 stop there, while the
            // others also clear layer 2.
            Texts escSent;
        } cases[] = {
            { 109, -1, "step109Ok", { "confirmed 0", "param 263=1", "param 326=1", "save" }, "step109Esc",
                { "confirmed 1", "clear 2" } },
            { 110, 3, "step110Ok", { "confirmed 0", "param 264=1", "save" }, "step110Esc",
                { "confirmed 1", "clear 2" } },
            { 122, 3, "step122Ok", { "confirmed 0", "param 429=1", "save" }, "step122Esc",
                { "confirmed 1", "clear 2" } },
            { 128, 3, "step128Ok", { "confirmed 0", "param 429=1", "save" }, "step128Esc",
                { "confirmed 1", "clear 2" } },
            { 127, 3, "step127Ok", { "confirmed 0", "param 429=1", "save" }, "step127Esc",
                { "confirmed 1", "clear 2" } },
            { 114, 3, "step114Ok", { "param 281=1", "save", "confirmed 0" }, "step114Esc", { "confirmed 1" } },
            { 96, 3, "step96Ok", { "confirmed 0", "param 270=1", "save" }, "step96Esc", { "confirmed 1" } },
        };
        for (const auto& c : cases) {
            enter(2, c.subMode);
            // Step 109 has no test response to wait for, so its -1 skips the answer and its OK is
            // pressed straight away.
            if (c.pass >= 0)
                answer(c.pass);
            // Drops what entering the step and answering it logged, so that the comparison sees
            // the button's messages only.
            taken();
            pressOnUi(c.ok);
            EXPECT_EQ(sent(), c.okSent) << c.ok;
            // ESC is pressed on the same step without entering it again: the confirmation sent by
            // OK does not by itself leave the step.
            pressOnUi(c.esc);
            EXPECT_EQ(sent(), c.escSent) << c.esc;
        }
        // Outside Service and ProductionTest the confirmations alone stay away.
        enter(2, 109);
        // Only the main mode changes to 0 and the sub-mode stays 109, so the same buttons are
        // still there to press. Setting, saving and clearing go on as before.
        announceMode(0, 109);
        taken();
        pressOnUi("step109Ok");
        pressOnUi("step109Esc");
        EXPECT_EQ(sent(), (Texts { "param 263=1", "param 326=1", "save", "clear 2" }));
    }

    TEST_F(UIMRXServiceCalib, AFailedButtonholeCalibrationOffersNoOk)
    {
        enter(2, 110);
        const struct {
            std::int32_t response;
            int card; // -1: the empty card 0, nothing on view
            bool ok;
            bool esc;
            bool running;
        } cases[] = { { 0, -1, false, true, false }, { 1, 1, false, false, true }, { 2, 2, false, false, true },
            { 3, 3, true, true, false }, { 4, 4, false, true, false } };
        // The responses are given one after another on the same show. While the test runs, at 1
        // and 2, both buttons are hidden; 3 brings OK and ESC, and 4, the failure, brings ESC
        // alone.
        for (const auto& c : cases) {
            answer(c.response);
            EXPECT_EQ(card("step110State"), c.card) << c.response;
            EXPECT_EQ(visible("step110Ok"), c.ok) << c.response;
            EXPECT_EQ(visible("step110Esc"), c.esc) << c.response;
            onUi([&] { EXPECT_EQ(built("step110StartStop")->getPresentationModel()->isSelected(), c.running); });
        }
        // The start/stop widget shows the running state but is no clickable, so a touch on it
        // cannot start or stop the test.
        onUi([this] { EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("step110StartStop")), nullptr); });
    }

    TEST_F(UIMRXServiceCalib, TheCalibrationAndWeightScriptsRunAnewOnEveryShow)
    {
        // Written before the first step is entered, because showing a step is what runs its
        // script. Step 110 saves at once and step 128 after 2000 ms.
        UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
            { UICI::test::textMember("CalibrateLMSSubmode.xml", savingScript()),
                UICI::test::textMember("DifferenceWeightMeasurementTest.xml", savingScript(2000)) });
        enter(2, 110);
        // Another sub-mode in between hides the step, so that entering 110 again counts as a new
        // show: two shows, two saves.
        enter(2, 1);
        enter(2, 110);
        EXPECT_EQ(sent(), (Texts { "save", "save" }));
        enter(2, 128);
        // Lets the first script get 100 ms into its wait before the step is left and entered
        // again, so that two runs overlap.
        oxf::test::advance(100ms);
        enter(2, 1);
        enter(2, 128);
        EXPECT_EQ(sent(), Texts {}) << "both still waiting";
        // Counted from the first show of 128, the first save is due at 2000 ms and the second at
        // 2100 ms. 100 + 2100 = 2200 ms passes both; had leaving the step stopped the first run,
        // only one save would come.
        oxf::test::advance(2100ms);
        EXPECT_EQ(sent(), (Texts { "save", "save" })) << "two executers, neither stopped by the screen";
    }

    TEST_F(UIMRXServiceCalib, TheCalibrationScriptOfTheRunFolderSendsStart)
    {
        // As data/scripts/servicescriptsstandard/CalibrateLMSSubmode.xml has it.
        UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
            { UICI::test::textMember("CalibrateLMSSubmode.xml",
                "<OBJECT>\n<CCmdComposite ID=\"0\" VERSION=\"0\">\n  <Commands SIZE=\"1\">\n"
                "    <Element TYPE=\"CCmdMsg\">\n      <Message TYPE=\"CMsgSRCTestCommand\">\n"
                "        <Command>0</Command>\n      </Message>\n    </Element>\n  </Commands>\n"
                "</CCmdComposite>\n</OBJECT>\n") });
        // Starts from another sub-mode with an empty log, so the one Start counted below can come
        // only from showing step 110.
        enter(2, 1);
        taken();
        enter(2, 110);
        const Texts seen = sent();
        // Counts the Start alone instead of comparing the whole log, so other messages of the step
        // do not matter here.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1);
    }

    TEST_F(UIMRXServiceCalib, AMalformedCalibrationScriptSendsNothing)
    {
        // The XML breaks off inside the composite's opening tag, so there is no command to run.
        UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
            { UICI::test::textMember("CalibrateLMSSubmode.xml", "<OBJECT><CCmdComposite ID=\"0\"") });
        watchParameters({ 264 });
        enter(2, 110);
        // Gives a late message time to appear before the log is found empty. The step itself must
        // still come up and offer ESC.
        oxf::test::advance(500ms);
        EXPECT_EQ(sent(), Texts {});
        EXPECT_EQ(card("step110State"), -1) << "the empty card";
        EXPECT_TRUE(visible("step110Esc"));
    }

    TEST_F(UIMRXServiceCalib, TheResultDecksFollowTheirParameters)
    {
        enter(2, 127);
        const struct {
            float value;
            int card;
        } calibration[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 9, 6 }, { 1e9F, 6 },
            { -1, -1 }, { -1e9F, -1 } };
        // The card follows the value from 0 to 6. Anything larger stays on the last card, so 9 and
        // 1e9 both show 6, and negative values show no card.
        for (const auto& c : calibration) {
            publish(numberParameter(506, c.value));
            drainOnUi();
            EXPECT_EQ(card("step127Result"), c.card) << c.value;
        }
        enter(2, 128);
        const struct {
            float value;
            const char* shown; // the card on view, none for nullptr
        } weight[] = { { 0, "step128Weight0" }, { 1, "step128Weight1" }, { 2, "step128Weight2" },
            { 3, "step128Weight3" }, { 4, nullptr }, { 0.5F, nullptr } };
        // Here the value is not held at the last card: 4 and 0.5 match none of the cards, so
        // nothing is shown.
        for (const auto& c : weight) {
            publish(numberParameter(175, c.value));
            drainOnUi();
            // Looks at all four cards for each value, so a card left over from the value before
            // would be noticed as well.
            for (const char* name : { "step128Weight0", "step128Weight1", "step128Weight2", "step128Weight3" })
                EXPECT_EQ(visible(name), c.shown != nullptr && std::string(c.shown) == name) << c.value << " " << name;
        }
    }

    TEST_F(UIMRXServiceCalib, TheResetsAskFirstAndOpenOnTheirFirstOkAgain)
    {
        const struct {
            std::int32_t subMode;
            const char* step;
            // What the second OK sends. Scope 12 also resets the stitch settings before it
            // confirms; scope 16 resets its parameters only.
            Texts sent;
        } cases[] = { { 116, "step116", { "reset 16", "confirmed 1" } },
            { 119, "step119", { "reset 12", "stitches 2 1", "confirmed 1" } } };
        for (const auto& c : cases) {
            const std::string step = c.step;
            enter(2, c.subMode);
            EXPECT_EQ(card(step + "Ask"), 0) << step;
            // Pressed while the first card is up. It confirms with 1 and leaves the question where
            // it was, so the next press still finds the first OK.
            pressOnUi(step + "Esc");
            EXPECT_EQ(sent(), (Texts { "confirmed 1" })) << "ESC resets nothing";
            // The first OK only turns to the second card; the reset is sent by the OK found there.
            pressOnUi(step + "Ask0Ok");
            EXPECT_EQ(card(step + "Ask"), 1) << step;
            EXPECT_EQ(sent(), Texts {}) << "the question alone";
            pressOnUi(step + "Ask1Ok");
            EXPECT_EQ(sent(), c.sent) << step;
            // The step is left and shown again to prove that the question begins at card 0, not at
            // the card used last.
            enter(2, 1);
            enter(2, c.subMode);
            EXPECT_EQ(card(step + "Ask"), 0) << step;
        }
    }

    TEST_F(UIMRXServiceCalib, TheThreadCutterTestStartsOnShowAndStopsOnHide)
    {
        // Clears what the other sub-mode logged, so the Start expected next is the one sent by
        // showing step 102.
        enter(2, 1);
        taken();
        enter(2, 102);
        EXPECT_EQ(sent(), (Texts { "command 0" }));
        const struct {
            std::int32_t response;
            bool esc;
            bool ok;
        } cases[]
            = { { 0, true, false }, { 1, false, false }, { 2, false, false }, { 3, true, true }, { 4, true, false } };
        for (const auto& c : cases) {
            answer(c.response);
            // The card number equals the response, also for 0, which has a card of its own here.
            // In step 110 a response of 0 shows none.
            EXPECT_EQ(card("step102State"), c.response);
            // Each card has its own buttons, named after it: response 3 gives step102State3Esc and
            // step102State3Ok.
            const std::string shown = "step102State" + std::to_string(c.response);
            EXPECT_EQ(visible(shown + "Esc"), c.esc) << c.response;
            EXPECT_EQ(visible(shown + "Ok"), c.ok) << c.response;
        }
        taken();
        enter(2, 116);
        // Command 2 is the Stop, the value kTestStop that the window's stop binding sends.
        // Comparing the whole log shows that hiding sends it once and nothing else.
        EXPECT_EQ(sent(), (Texts { "command 2" })) << "one Stop as the card hides";
        onUi([this] { EXPECT_EQ(text(built("step102Observable")->getPresentationModel()), ""); });
    }

    TEST_F(UIMRXServiceCalib, OnlyTheButtonStartsTheClampAndFootTests)
    {
        // Showing these steps must send nothing at all, so the whole log is compared, including
        // whatever leaving the step before it sent.
        for (std::int32_t step : { 101, 114, 122 }) {
            enter(2, 1);
            enter(2, step);
            EXPECT_EQ(sent(), Texts {}) << step;
        }
        // These steps do start by themselves. Only the Start is counted, since the log may hold
        // other messages of the step change.
        for (std::int32_t step : { 96, 97, 129 }) {
            enter(2, 1);
            taken();
            enter(2, step);
            const Texts seen = taken();
            EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1) << step;
        }
        enter(2, 1);
        enter(2, 101);
        taken();
        // One button does both: the first press sends Start, and after response 1 has marked the
        // test as running the second press sends Stop.
        pressOnUi("step101Start");
        answer(1);
        pressOnUi("step101Start");
        const Texts seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 2"), 1);
        // 6m and 6u keep ESC whatever the test does.
        enter(2, 97);
        // Response 1 means running. Step 110 hides ESC at this point, while step 97 must keep it
        // and hold back only OK.
        answer(1);
        EXPECT_TRUE(visible("step97Esc"));
        EXPECT_FALSE(visible("step97Ok"));
    }

    TEST_F(UIMRXServiceCalib, TheCutterCounterIsResetOnlyAfterItsQuestion)
    {
        watchParameters({ 839 });
        enter(2, 27);
        taken();
        pressOnUi("step27Ask0Reset");
        EXPECT_EQ(card("step27Ask"), 1);
        // ESC on the second card goes back to the first and sends nothing, so the counter keeps
        // its value.
        pressOnUi("step27Ask1Esc");
        EXPECT_EQ(card("step27Ask"), 0);
        EXPECT_EQ(sent(), Texts {});
        // Sets the counter to 0 beforehand, to show that a confirmed reset is sent even when the
        // value would not change.
        publish(numberParameter(839, 0));
        pressOnUi("step27Ask0Reset");
        pressOnUi("step27Ask1Ok");
        EXPECT_EQ(card("step27Ask"), 0);
        EXPECT_EQ(sent(), (Texts { "param 839=0" })) << "also when already 0";
        // The question is left open on purpose, and the step must come back with its first card.
        pressOnUi("step27Ask0Reset");
        enter(2, 1);
        enter(2, 27);
        EXPECT_EQ(card("step27Ask"), 0);
        taken();
        pressOnUi("step27Ok");
        EXPECT_EQ(sent(), (Texts { "confirmed 0", "save" }));
        // In main mode 0 the OK still saves but no longer confirms.
        announceMode(0, 27);
        taken();
        pressOnUi("step27Ok");
        EXPECT_EQ(sent(), (Texts { "save" }));
    }

    TEST_F(UIMRXServiceCalib, TheBalanceButtonsStopAtTheirLimits)
    {
        watchParameters({ 161 });
        enter(2, 109);
        const struct {
            std::int32_t value;
            bool minus;
            bool plus;
            bool reset;
        } cases[] = { { 0, true, true, false }, { 5, true, false, true }, { -5, false, true, true },
            { 2, true, true, true } };
        for (const auto& c : cases) {
            // The value is 0 and the other two variants are its limits, -5 and 5, which the cases
            // below run into.
            PARI::CParameterPtr balance(new PARI::CParameter(161, new PARI::CVariant(std::int32_t { 0 }),
                new PARI::CVariant(std::int32_t { -5 }), new PARI::CVariant(std::int32_t { 5 })));
            // The case's number goes in as the temporary value over the stored 0. With 5, Plus is
            // off because the limit is reached, Minus is on, and Reset is on because the value is
            // no longer 0.
            balance->setTempValue(new PARI::CVariant(c.value));
            publish(balance);
            drainOnUi();
            EXPECT_EQ(enabled("step109Minus"), c.minus) << c.value;
            EXPECT_EQ(enabled("step109Plus"), c.plus) << c.value;
            EXPECT_EQ(enabled("step109Reset"), c.reset) << c.value;
        }
        // The last case left the balance at 2, so Reset is enabled and can be pressed here.
        taken();
        pressOnUi("step109Reset");
        EXPECT_EQ(sent(), (Texts { "param 161=0" }));
    }

    // The main application's knob mapping as a log of its pushes and pops.
    class CKnobLog : public UICI::IMIEMapAction {
    public:
        class CAction : public UICI::IUIAction {
        public:
            CAction(Texts& log, std::string text)
                : mLog(log)
                , mText(std::move(text))
            {
            }
            // Logs when the action is run, not when it is made, so the log shows the mappings that
            // really took effect.
            void execute(UIF::CUIFWidget*) override { mLog.push_back(mText); }
            void doAction(UICI::CUIConfirmationTokenPtr) override {}

        private:
            Texts& mLog;
            std::string mText;
        };
        UICI::IUIAction* popAction(std::int16_t code) override { return make("pop " + std::to_string(code)); }
        UICI::IUIAction* pushAction(std::int16_t code, UIF::IUIFActionCB*, float) override
        {
            return make("push " + std::to_string(code));
        }
        UICI::IUIAction* pushNullAction(std::int16_t code) override { return make("null " + std::to_string(code)); }
        // The text holds code, parameter, degrees and step. Both floats are cut to whole numbers,
        // so a step below 1 reads as 0.
        UICI::IUIAction* pushParamAction(
            std::int16_t code, UICI::CUIParamAdapter* adapter, float degrees, float step) override
        {
            return make("push " + std::to_string(code) + " " + std::to_string(adapter->getParameterId()) + " "
                + std::to_string(static_cast<int>(degrees)) + " " + std::to_string(static_cast<int>(step)));
        }
        UICI::IUIAction* pushValueAction(std::int16_t code, UIF::CUIFValueModel*, float, float) override
        {
            return make("value " + std::to_string(code));
        }
        Texts seen;

    private:
        // Every action made here refers to this log, so the log must outlive them all.
        CAction* make(std::string text) { return new CAction(seen, std::move(text)); }
    };

    class CKnobApp : public UICI::IUIMainApp {
    public:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
        UICI::IMIEMapAction* getEncoderMapping() override { return &knobs; }
        CKnobLog knobs;
    };

    class UIMRXServiceCalibKnob : public UIMRXServiceCalib {
    protected:
        void SetUp() override
        {
            UIMRXServiceCalib::SetUp();
            onUi([this] { main = std::make_unique<CKnobApp>(); });
        }
        void TearDown() override
        {
            // The service ends first, because the actions it got from the main application write
            // into that application's log.
            endService();
            onUi([this] { main.reset(); });
            UIMRXServiceCalib::TearDown();
        }
        Texts knobs()
        {
            Texts seen;
            // Takes the entries and leaves an empty log, so each call returns only the pushes and
            // pops since the last one.
            onUi([&] { seen = std::exchange(main->knobs.seen, {}); });
            return seen;
        }
        std::unique_ptr<CKnobApp> main;
    };

    TEST_F(UIMRXServiceCalibKnob, TheStitchWidthKnobDrivesTheBalanceWhileTheStepIsShown)
    {
        enter(2, 1);
        EXPECT_EQ(knobs(), Texts {});
        enter(2, 109);
        // Knob code 1 is mapped to parameter 161, the balance, with 120 degrees. Leaving the step
        // must take back that same code.
        EXPECT_EQ(knobs(), (Texts { "push 1 161 120 0" }));
        enter(2, 1);
        EXPECT_EQ(knobs(), (Texts { "pop 1" })) << "the mapping before it is back";
    }

    // The balance step over the device its stitch category lists, as the
    // storage device manager hands it to the sewing control's catalogue.
    class UIMRXServiceCalibPatterns : public UIMRXServiceCalib {
    protected:
        void beforeService() override
        {
            listed = std::make_unique<UICI::test::CListedDevice>("SrcFeedDogBalanceStitches");
            device = &listed->device();
        }
        // The service goes while the device is still listed, then the device, then the rest of the
        // fixture.
        void TearDown() override
        {
            endService();
            listed.reset();
            UIMRXServiceCalib::TearDown();
        }
        // The texts of the six items, once the catalogue has its answers.
        Texts items()
        {
            // The catalogue gets its entries asynchronously, so the texts are read only once it
            // has settled.
            oxf::test::settle();
            Texts shown;
            onUi([&] {
                for (int k = 0; k < 6; ++k)
                    shown.push_back(text(built("step109Pattern" + std::to_string(k))->getPresentationModel()));
            });
            return shown;
        }
        // The catalogue's value: the selected entry, -1 for none.
        int selected()
        {
            float value = -2;
            // The selection is the list's value model, a float holding the entry's index in the
            // whole catalogue, not its place on the page.
            onUi([&] { value = dynamic_cast<UIF::CUIFList*>(built("step109Patterns"))->getValueModel()->getValue(); });
            return static_cast<int>(value);
        }
        bool selectedLook(int k)
        {
            bool on = false;
            onUi([&] { on = built("step109Pattern" + std::to_string(k))->getPresentationModel()->isSelected(); });
            return on;
        }
        // An entry of the device labelled as the stitch files are, by their
        // combination number (or whatever text the file gives there).
        void pattern(const std::string& name, PARI::CVariant* label)
        {
            // The label is stored as a property beside the entry's name. The items show the label,
            // not the name.
            device->addEntry(name)->setProperty(
                PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER, label)).get());
        }
        void patterns(int count)
        {
            // Labels count from 1 while names count from 0: entry P0 reads "1" and P7 reads "8".
            for (std::int32_t k = 0; k < count; ++k)
                pattern("P" + std::to_string(k), new PARI::CVariant(k + 1));
        }
        void pressItem(int k)
        {
            pressOnUi("step109Pattern" + std::to_string(k));
            // The press is followed by both waits, so that the selection has reached the list
            // before a test reads it.
            oxf::test::settle();
            drainOnUi();
        }
        // A touch where item k stands while it hides (no entry for it).
        void touchEmptyItem(int k)
        {
            onUi([&] { touchWhereHidden("step109Pattern" + std::to_string(k)); });
            oxf::test::settle();
            drainOnUi();
        }

        std::unique_ptr<UICI::test::CListedDevice> listed;
        // Points into the object held by listed and is valid only as long as that is.
        UICI::test::CListingDevice* device = nullptr;
    };

    TEST_F(UIMRXServiceCalibPatterns, SixItemsShowTheCatalogueAndSelectWithinItsRange)
    {
        // Eight entries over six items make a full first page and a second page with two entries
        // and four blanks.
        patterns(8);
        enter(2, 109);
        EXPECT_EQ(items(), (Texts { "1", "2", "3", "4", "5", "6" }));
        pressItem(2);
        EXPECT_EQ(selected(), 2);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(selectedLook(k), k == 2) << k;
        pressOnUi("step109ScrollDown");
        EXPECT_EQ(items(), (Texts { "7", "8", "", "", "", "" }));
        // Item 1 on the second page is entry 6 + 1 = 7, counted from 0. The highlight is on item 1
        // although the value is 7.
        pressItem(1);
        EXPECT_EQ(selected(), 7);
        EXPECT_TRUE(selectedLook(1));
        // Item 4 would be entry 6 + 4 = 10, but the last one is 7, so the selection must stay.
        touchEmptyItem(4);
        EXPECT_EQ(selected(), 7) << "beyond the last entry";
        pressOnUi("step109ScrollUp");
        EXPECT_EQ(items(), (Texts { "1", "2", "3", "4", "5", "6" }));
        // The selection is still entry 7, which is not on this page. A highlight tied to the item
        // instead of the entry would show on item 1.
        for (int k = 0; k < 6; ++k)
            EXPECT_FALSE(selectedLook(k)) << k;
    }

    TEST_F(UIMRXServiceCalibPatterns, AnEmptyCatalogueOrOneThatEmptiesIgnoresThePresses)
    {
        enter(2, 109);
        // Without entries all six items are blank and the selected index is -1.
        EXPECT_EQ(items(), Texts(6, ""));
        touchEmptyItem(0);
        EXPECT_EQ(selected(), -1);

        enter(2, 1);
        patterns(2);
        // Another category first, so that 109 lists the device anew.
        enter(2, 98);
        enter(2, 109);
        EXPECT_EQ(items(), (Texts { "1", "2", "", "", "", "" }));
        // The device goes while the step is shown: the list empties.
        listed->detach();
        // Same step, no new show: the items must go blank by themselves once the device is gone.
        EXPECT_EQ(items(), Texts(6, ""));
        // Items 0 and 1 had entries a moment ago and 5 never had one; none of them may select
        // anything now.
        for (int k : { 0, 1, 5 }) {
            touchEmptyItem(k);
            EXPECT_EQ(selected(), -1) << k;
        }
    }

    TEST_F(UIMRXServiceCalibPatterns, OutsideNamesAreShownAsTheyStand)
    {
        // 200 characters, more than an item shows, and a second label with a tab, a bell and a
        // control character.
        const std::string longName(200, 'W');
        const std::string controls = "Tab\tBell\a\x01";
        pattern(longName, new PARI::CVariant(longName.c_str()));
        pattern("controls", new PARI::CVariant(controls.c_str()));
        enter(2, 109);
        const Texts shown = items();
        ASSERT_EQ(shown.size(), 6U);
        EXPECT_FALSE(shown[0].empty());
        // What is shown must be a beginning of the long name: it may be cut at the end but must
        // not hold other characters.
        EXPECT_EQ(longName.compare(0, shown[0].size(), shown[0]), 0) << "cut, never overrun: " << shown[0];
        EXPECT_EQ(shown[1], controls);
        // A label with control characters can be selected like any other; it is the second entry,
        // so index 1.
        pressItem(1);
        EXPECT_EQ(selected(), 1);
    }

} // namespace
} // namespace UIMRX
