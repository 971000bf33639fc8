// The step screens of the sub-mode deck over the real service window: step
// 1f with its resets and pages, and the common frame of the checkout steps
// on 3d to 3h (confirmations, their visibility, Start on show, indicators).

#include "ui/uimrx/cuiwinservice.h"

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using namespace std::chrono_literals;
    using Texts = std::vector<std::string>;

    // The id arrives as a plain number and is cast to PARAM_ID, so a test can count through
    // neighbouring ids, as 478 + i does for the five notes.
    PARI::CParameterPtr textParameter(std::int32_t id, const char* text)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(text)));
    }

    PARI::CParameterPtr boolParameter(std::int32_t id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    class UIMRXServiceSteps : public test::CServiceWindowFixture {
    protected:
        // The fixture's press acts on widgets and therefore runs inside onUi. The test bodies call
        // this wrapper, while lambdas already running in onUi call press directly.
        void pressOnUi(const std::string& name)
        {
            onUi([&] { press(name); });
        }
        // The result comes back through a local captured by reference, so this relies on onUi
        // having finished when it returns; the three queries below work the same way. The start
        // value -2 differs from the -1 that shownCard gives for a deck showing no card, so a
        // lambda that did not run cannot pass for an empty deck.
        int card(const std::string& deckName)
        {
            int k = -2;
            onUi([&] { k = shownCard(deckName); });
            return k;
        }
        // The name must belong to the built tree: built gives null for an unknown one, as the
        // check for step24Esc shows, and the result is used here unchecked.
        bool enabled(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = built(name)->isEnabled(); });
            return on;
        }
        bool visible(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = onScreen(name); });
            return on;
        }
        // Reads the state from the widget's presentation model, so an indicator can be checked
        // without looking at its colours or text.
        bool selected(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = built(name)->getPresentationModel()->isSelected(); });
            return on;
        }
    };

    TEST_F(UIMRXServiceSteps, StepOneFOpensOnItsFirstPageWithTheResetButton)
    {
        // The arguments of enter are the run mode and the sub mode, here service (2) and step 24.
        // The step has two pages, so each end disables one button: Prev on page 0 and Next on page
        // 1.
        enter(2, 24);
        EXPECT_EQ(card("step24Pages"), 0);
        EXPECT_EQ(card("step24ResetDeck"), 0);
        EXPECT_FALSE(enabled("step24Prev"));
        EXPECT_TRUE(enabled("step24Next"));
        pressOnUi("step24Next");
        EXPECT_EQ(card("step24Pages"), 1);
        EXPECT_TRUE(enabled("step24Prev"));
        EXPECT_FALSE(enabled("step24Next"));
        // Left on page 1, or on the question: entered again, page 0 and the
        // button.
        enter(2, 1);
        enter(2, 24);
        EXPECT_EQ(card("step24Pages"), 0);
        // The question is opened and left unanswered. Going by way of sub mode 1 hides the step,
        // and the next entry has to bring the button card back by itself.
        pressOnUi("step24Reset");
        EXPECT_EQ(card("step24ResetDeck"), 1);
        enter(2, 1);
        enter(2, 24);
        EXPECT_EQ(card("step24ResetDeck"), 0);
        onUi([this] { EXPECT_EQ(built("step24Esc"), nullptr) << "no ESC on this step"; });
    }

    TEST_F(UIMRXServiceSteps, TheLubricationQuestionSetsItsCounterOnlyOnOk)
    {
        // Parameter 254 has to be watched before the presses, since its writes are read from the
        // log as "param 254=...".
        watchParameters({ 254 });
        enter(2, 24);
        // taken hands over the lines logged so far and empties the log. Calling it for nothing
        // drops what the entry logged, so the exact comparisons below see just the presses.
        taken();
        pressOnUi("step24Reset");
        pressOnUi("step24ResetEsc");
        EXPECT_EQ(card("step24ResetDeck"), 0);
        EXPECT_EQ(taken(), Texts {});
        pressOnUi("step24Reset");
        pressOnUi("step24ResetOk");
        EXPECT_EQ(card("step24ResetDeck"), 0);
        EXPECT_EQ(taken(), Texts { "param 254=0" });
        // The step's own OK sends confirmation 0 and does not write the counter a second time.
        pressOnUi("step24Ok");
        EXPECT_EQ(taken(), Texts { "confirmed 0" });
    }

    // The five notes form a ring whose empty slot marks where the next text goes. The first empty
    // slot takes the text and its successor is cleared to become the new mark; then 252 is set to
    // 0. With "a" and "b" in 478 and 479, X goes to 480 and 481 is cleared. With four filled, X
    // goes to 482 and the clearing wraps round to 478, dropping "a". With no empty slot not even
    // the box opens, and a cancelled box or an empty text writes nothing.
    TEST_F(UIMRXServiceSteps, TheServiceResetWritesTheRingOfNotes)
    {
        watchParameters({ 478, 479, 480, 481, 482, 252 });
        const struct {
            const char* name;
            std::vector<const char*> notes; // 478 ... 482; a cleared note reads NULL
            const char* typed;
            std::int32_t answer;
            Texts seen;
        } cases[] = {
            { "all empty", { "", "", "", "", "" }, "X", 0, { "box 5 478", "param 478=X", "param 479=NULL", "param 252=0" } },
            { "two filled", { "a", "b", "", "", "" }, "X", 0, { "box 5 480", "param 480=X", "param 481=NULL", "param 252=0" } },
            { "four filled", { "a", "b", "c", "d", "" }, "X", 0, { "box 5 482", "param 482=X", "param 478=NULL", "param 252=0" } },
            { "the gap at the start", { "", "b", "c", "d", "e" }, "X", 0,
                { "box 5 478", "param 478=X", "param 479=NULL", "param 252=0" } },
            { "all five filled", { "a", "b", "c", "d", "e" }, "X", 0, {} },
            { "cancelled", { "", "", "", "", "" }, "X", 1, { "box 5 478" } },
            { "an empty text", { "", "", "", "", "" }, "", 0, { "box 5 478" } },
        };
        enter(2, 24);
        for (const auto& c : cases) {
            // All five notes are published anew for each case, so what the previous case wrote
            // cannot shift the empty slot. The log is emptied afterwards, which keeps these
            // publications out of the comparison.
            for (std::int32_t i = 0; i < 5; ++i)
                publish(textParameter(478 + i, c.notes[static_cast<std::size_t>(i)]));
            taken();
            // The text and the answer are laid down before the press, because the box takes them
            // while the press is being handled. Answer 0 accepts and 1 cancels.
            boxes->typed = c.typed;
            boxes->answer = c.answer;
            pressOnUi("step24ServiceReset");
            EXPECT_EQ(taken(), c.seen) << c.name;
        }
    }

    TEST_F(UIMRXServiceSteps, TheFeedDogStepShowsItsConfirmationsByTheLastResponse)
    {
        // On this step the last response decides: 0 and 4 leave Esc alone, 1 and 2 hide both
        // buttons, and 3 shows both.
        enter(2, 47);
        const struct {
            std::int32_t response;
            bool ok;
            bool esc;
        } cases[] = { { 0, false, true }, { 1, false, false }, { 2, false, false }, { 3, true, true }, { 4, false, true } };
        for (const auto& c : cases) {
            respond(c.response);
            // The response reaches the widgets through the UI's queue, so the queue is worked off
            // before visibility is read.
            drainOnUi();
            EXPECT_EQ(visible("step47Ok"), c.ok) << c.response;
            EXPECT_EQ(visible("step47Esc"), c.esc) << c.response;
        }
        // These steps keep both buttons for responses 1, 2 and 4, the very ones that hide OK on
        // step 47.
        for (std::int32_t step : { 71, 46, 63 }) {
            enter(2, step);
            for (std::int32_t response : { 1, 2, 4 }) {
                respond(response);
                drainOnUi();
                EXPECT_TRUE(visible("step" + std::to_string(step) + "Ok")) << step << " " << response;
                EXPECT_TRUE(visible("step" + std::to_string(step) + "Esc")) << step << " " << response;
            }
        }
    }

    TEST_F(UIMRXServiceSteps, ConfirmationsAreSentInTheServiceAndProductionTestModesOnly)
    {
        enter(2, 71);
        const struct {
            std::int32_t runMode;
            bool sent;
        } cases[] = { { 0, false }, { 2, true }, { 3, false }, { 4, true } };
        for (const auto& c : cases) {
            // The sub mode stays at 71 while the run mode changes, so the run mode alone decides
            // whether a press is sent. OK sends 0 and Esc sends 1.
            announceMode(c.runMode, 71);
            taken();
            pressOnUi("step71Ok");
            pressOnUi("step71Esc");
            EXPECT_EQ(taken(), (c.sent ? Texts { "confirmed 0", "confirmed 1" } : Texts {})) << c.runMode;
            // Back to idle unless another mode is asked for within 150 ms.
            oxf::test::advance(200ms);
            // Two confirmations lead to a single request for (2, 1), in run mode 4 as well as in
            // 2. Where nothing was sent, no return to idle follows either.
            EXPECT_EQ(taken(), (c.sent ? Texts { "mode 2,1" } : Texts {})) << c.runMode;
        }
    }

    TEST_F(UIMRXServiceSteps, AModeRequestWithinTheSettlingTimeKeepsTheStep)
    {
        enter(2, 71);
        taken();
        pressOnUi("step71Ok");
        oxf::test::advance(100ms);
        // The peer's request comes 100 ms after the confirmation, inside the 150 ms. The further
        // 200 ms bring the total to 300 ms, so a return to idle still pending would have shown up
        // in the log as "mode 2,1".
        runOn(peer, [] { MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender().send(2, 46); });
        oxf::test::advance(200ms);
        EXPECT_EQ(taken(), (Texts { "confirmed 0", "mode 2,46" }));
    }

    TEST_F(UIMRXServiceSteps, TheSwitchStepsStartTheirTestOnEveryShow)
    {
        // Entering step 47 or 71 logs nothing, whereas 46 and 63 send command 0 each time they are
        // entered.
        for (std::int32_t step : { 47, 71 }) {
            enter(2, step);
            EXPECT_EQ(taken(), Texts {}) << step;
        }
        enter(2, 46);
        enter(2, 1);
        // Drops the lines of the first visit to step 46, so that the two entries that follow
        // account for exactly two commands.
        taken();
        enter(2, 46);
        enter(2, 1);
        enter(2, 46);
        Texts seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 2) << "two shows, two Starts";
        // No script in the run folder: the runner says so, nothing answers.
        enter(2, 63);
        seen = taken();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "command 0"), 1);
        // rfind with position 0 matches at the start of the text only, which makes it a test for
        // the prefix "response".
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& t) { return t.rfind("response", 0) == 0; }),
            0);
        onUi([this] {
            EXPECT_EQ(text(window->getScriptStatusModel()),
                "Failed to Load: servicescriptsstandard.zip|SensorKneeLever.xml");
            EXPECT_EQ(window->getTestStartStopModel()->getValue(), 0.0F);
        });
    }

    TEST_F(UIMRXServiceSteps, AConfirmationAbortsTheStepsRunningScript)
    {
        // Declares "$abort" and waits up to 5 s for it to be set.
        UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
            { UICI::test::textMember("SensorKneeLever.xml",
                "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
                "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
                "<Element TYPE=\"CCmdCheckVariable\"><TimeoutMs>5000 </TimeoutMs><Name>\"$abort\"</Name>"
                "<Value>1.000000e+00 </Value></Element>"
                "</Commands></CCmdComposite></OBJECT>") });
        // The archive has to be in the run folder before this entry, because showing the step is
        // what starts the script. Response 1 reports it running.
        enter(2, 63);
        EXPECT_EQ(taken(), (Texts { "command 0", "response 1" }));
        onUi([this] { EXPECT_EQ(text(window->getScriptStatusModel()), "Running..."); });
        pressOnUi("step63Ok");
        // 150 ms is far below the script's 5 s limit, so a finished script here means that the
        // confirmation set "$abort" to 1.
        oxf::test::advance(150ms);
        onUi([this] { EXPECT_EQ(text(window->getScriptStatusModel()), "Successful!") << "told to stop, not timed out"; });
        const Texts seen = taken();
        // The lines are searched for one by one, as the log may also hold the mode request that
        // falls due after a confirmation.
        EXPECT_NE(std::find(seen.begin(), seen.end(), "confirmed 0"), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), "response 3"), seen.end());
    }

    TEST_F(UIMRXServiceSteps, TheIndicatorsFollowTheirParameters)
    {
        enter(2, 47);
        publish(boolParameter(55, false));
        drainOnUi();
        EXPECT_FALSE(selected("step47Indicator")) << "the feed dog down: ON on green";
        publish(boolParameter(55, true));
        drainOnUi();
        EXPECT_TRUE(selected("step47Indicator")) << "up: OFF on pale yellow";

        enter(2, 71);
        publish(boolParameter(325, true));
        PARI::CParameterPtr foot(new PARI::CParameter(313, new PARI::CVariant(2.5F)));
        publish(foot);
        drainOnUi();
        EXPECT_TRUE(selected("step71Indicator"));
        // Just a non-empty text is asked for, so the format of the foot's value is left open.
        onUi([this] { EXPECT_NE(text(built("step71Foot")->getPresentationModel()), ""); });

        enter(2, 63);
        const struct {
            float value;
            // The indicator compares the parameter's value, 0.5, with its temporary value and
            // ignores tiny differences. A gap of 0.00005 leaves it unselected, while 0.0002
            // selects it in either direction, so the tolerance lies between the two.
            bool selected;
        } cases[] = { { 0.5F, false }, { 0.50005F, false }, { 0.5002F, true }, { 0.4998F, true } };
        for (const auto& c : cases) {
            // A new parameter for each case keeps the temporary value of the case before out of
            // it. The temporary value is set before publishing, so both values arrive together.
            PARI::CParameterPtr signal(new PARI::CParameter(175, new PARI::CVariant(0.5F)));
            signal->setTempValue(new PARI::CVariant(c.value));
            publish(signal);
            drainOnUi();
            EXPECT_EQ(selected("step63Indicator"), c.selected) << c.value;
        }
    }

} // namespace
} // namespace UIMRX
