// The signals, adjustments and motor menus, the PIN entry, test sewing and
// the checkout steps 4a to 4m, 5a to 5i and the presser-foot position over
// the real service window.

#include "ui/uimrx/cuiwinservice.h"

#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "machine/vfm/ckeycodemap.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"
#include "platform/os/Registry.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uicutil/uicutiltrace.h"
#include "trace/tcsi/ctracearea.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The variant's type follows the type of the argument: false gives a bool, 12.5F a float and a
    // plain 5 an integer. Callers therefore write 0.0F and not 0 for a parameter that holds a
    // float.
    template <class T> PARI::CParameterPtr parameter(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    // Shared helpers for the service window's tests. The queries run on the UI thread and write
    // into a local captured by reference, so they depend on onUi returning after its work is done.
    // Most tests clear the record of messages with taken(), act, and compare what the next taken()
    // returns.
    class UIMRXServiceChecks : public test::CServiceWindowFixture {
    protected:
        void pressOnUi(const std::string& name)
        {
            onUi([&] { press(name); });
        }
        int card(const std::string& deckName)
        {
            // The start value differs from -1, which stands for a deck that shows no card, so a
            // query that did not run cannot pass for an empty deck.
            int k = -2;
            onUi([&] { k = shownCard(deckName); });
            return k;
        }
        // Moves a deck directly through its value model, without a button. The drain lets the
        // messages this causes reach the record before the caller looks.
        void select(const std::string& deckName, float value)
        {
            onUi([&] {
                deck(deckName)->getValueModel()->setValue(value);
                drain();
            });
        }
        // The named widget must have been built, as the pointer is used unchecked. A test for a
        // widget's absence compares built() with null instead.
        bool enabled(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = built(name)->isEnabled(); });
            return on;
        }
        // Asks whether the widget is on view, which is different from having been built: a button
        // on a hidden card exists but is not visible.
        bool visible(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = onScreen(name); });
            return on;
        }
        // Reads the selection from the presentation model, which is what the bindings change, and
        // not from the drawn picture.
        bool selected(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = built(name)->getPresentationModel()->isSelected(); });
            return on;
        }
        std::string shownText(const std::string& name)
        {
            std::string t;
            onUi([&] { t = text(built(name)->getPresentationModel()); });
            return t;
        }
        // For bar graphs alone: the cast gives null for another kind of widget. The start value of
        // -1 lies below the values the tests expect.
        float value(const std::string& name)
        {
            float v = -1.0F;
            onUi([&] { v = dynamic_cast<UIF::CUIFBarGraph*>(built(name))->getValueModel()->getValue(); });
            return v;
        }
        // The main service deck on a card, from the main menu.
        void openMain(float cardIndex)
        {
            // The messages caused by entering and by the card's show are dropped at the end, so a
            // test's next taken() starts with its own action. A test that wants to see the show's
            // request must do these steps itself.
            enter(2, 1);
            select("mainDeck", cardIndex);
            taken();
        }
        static std::size_t count(const Texts& seen, const std::string& t)
        {
            return static_cast<std::size_t>(std::count(seen.begin(), seen.end(), t));
        }
        // The screens built anew (they read the stored access code), on the
        // adjustment page that holds "t".
        void rebuildOnTheAdjustments()
        {
            // The old tree is closed and its queue drained before a new one is built on the same
            // root, so that no pending work of the old tree meets the new one. The window object
            // stays, and with it the count of wrong codes.
            onUi([this] {
                window->close();
                drain();
                window->buildLayout(root);
            });
            openMain(4);
            select("adjustPages", 1);
            taken();
        }
        // Whether "t" with the code typed and confirmed opens the protected mode.
        bool enters(const std::string& typed)
        {
            // The box is told its text and its answer before the press, because the press opens it
            // and it replies at once.
            boxes->typed = typed;
            boxes->answer = UICUtil::IUIWinMsgBox::kResultConfirmed;
            pressOnUi("adjustItemT");
            // The result is read from the record, so the record must hold no older request for
            // this mode. taken() also empties it for the next try.
            return count(taken(), "mode 2,124") == 1;
        }
    };

    // One row of a menu table: the button to press and the sub mode its press must request. Row 39
    // stands for the message "mode 2,39".
    struct CModeButton {
        const char* button;
        std::int32_t subMode;
        const char* component; // shown only while it is registered; none: always
    };

    TEST_F(UIMRXServiceChecks, TheSignalsMenuRequestsItsTestsAndShowsOptionalButtonsWithTheirComponents)
    {
        const CModeButton cases[] = { { "signalsItemA", 39, nullptr }, { "signalsItemB", 40, nullptr },
            { "signalsItemC", 41, nullptr }, { "signalsItemD", 42, nullptr }, { "signalsItemE", 59, "VCP" },
            { "signalsItemF", 49, nullptr }, { "signalsItemG", 50, "ASL" }, { "signalsItemH", 52, nullptr },
            { "signalsItemI", 33, nullptr }, { "signalsItemJ", 54, nullptr }, { "signalsItemK", 100, "NBC" },
            { "signalsItemL", 51, "LMS" }, { "signalsItemM", 58, "ASL" } };
        // The optional components are registered before the menu opens, so that the buttons tied
        // to them are there to be pressed.
        for (const char* component : { "VCP", "ASL", "NBC", "LMS" })
            system->add(component);
        openMain(3);
        // Both paging buttons are off, as this menu has no other page to go to.
        EXPECT_FALSE(enabled("signalsPrev"));
        EXPECT_FALSE(enabled("signalsNext"));
        onUi([this] {
            EXPECT_EQ(built("signalsTitle")->getPosition().x, 23);
            EXPECT_EQ(built("signalsTitle")->getPosition().y, 6);
        });
        for (const CModeButton& c : cases) {
            SCOPED_TRACE(c.button);
            EXPECT_TRUE(visible(c.button));
            pressOnUi(c.button);
            // The whole record is compared, not searched, so a press that sent a second message
            // would fail as well.
            EXPECT_EQ(taken(), Texts { "mode 2," + std::to_string(c.subMode) });
        }
        // Back from a test: the outer card's show asks for Idle again.
        enter(2, 39);
        enter(2, 1);
        // The deck kept its card while the test step was shown: back in the main mode the signals
        // menu is open again, not card 0.
        EXPECT_EQ(card("mainDeck"), 3);
        EXPECT_EQ(count(taken(), "mode 2,1"), 1U);
        pressOnUi("signalsEsc");
        EXPECT_EQ(card("mainDeck"), 0);
    }

    TEST_F(UIMRXServiceChecks, WithoutTheirComponentsTheOptionalButtonsAreAbsent)
    {
        openMain(3);
        for (const char* button : { "signalsItemE", "signalsItemG", "signalsItemK", "signalsItemL", "signalsItemM" })
            EXPECT_FALSE(visible(button)) << button;
        // A button without a component is checked too, which shows that the menu itself is on view
        // and the absences above mean something.
        EXPECT_TRUE(visible("signalsItemA"));
        openMain(4);
        for (const char* button : { "adjustItemA", "adjustItemB", "adjustItemC", "adjustItemN", "adjustBlankThr",
                 "adjustBlankCns1", "adjustBlankCns2" })
            EXPECT_FALSE(visible(button)) << button;
    }

    TEST_F(UIMRXServiceChecks, TheAdjustmentsPagesRequestTheirModesAndKeepTheirPage)
    {
        for (const char* component : { "SWC", "FFY", "LMS", "ASL", "THR", "CNS" })
            system->add(component);
        // The buttons of the first page that request a mode. The one that opens test sewing is
        // left out, since it changes the card and sends no request; it is pressed on its own
        // further down.
        const CModeButton page0[] = { { "adjustItemB", 109, "FFY" }, { "adjustItemC", 110, "LMS" },
            { "adjustItemD", 101, nullptr }, { "adjustItemE", 102, nullptr }, { "adjustItemF", 116, nullptr },
            { "adjustItemG", 119, nullptr }, { "adjustItemH", 114, nullptr }, { "adjustItemJ", 122, nullptr },
            { "adjustItemL", 96, nullptr }, { "adjustItemM", 97, nullptr }, { "adjustItemN", 6, "ASL" } };
        const CModeButton page1[]
            = { { "adjustItemR", 128, nullptr }, { "adjustItemS", 127, nullptr }, { "adjustItemU", 129, nullptr } };
        enter(2, 1);
        taken();
        // openMain is not used here, because it would drop the request that the show of page 0
        // sends and the next line checks.
        select("mainDeck", 4);
        EXPECT_EQ(taken(), Texts { "mode 2,1" }) << "page 0's show";
        EXPECT_FALSE(enabled("adjustPrev0"));
        EXPECT_TRUE(enabled("adjustNext0"));
        for (const CModeButton& c : page0) {
            pressOnUi(c.button);
            EXPECT_EQ(taken(), Texts { "mode 2," + std::to_string(c.subMode) }) << c.button;
        }
        // The blank buttons appear with their components but are not tied to a mode, so a press
        // must leave the record empty.
        for (const char* blank : { "adjustBlankThr", "adjustBlankCns1", "adjustBlankCns2" }) {
            EXPECT_TRUE(visible(blank));
            pressOnUi(blank);
            EXPECT_EQ(taken(), Texts {}) << blank;
        }
        // Test sewing is card 12 of the same main deck, so it opens without a mode request.
        pressOnUi("adjustItemA");
        EXPECT_EQ(card("mainDeck"), 12);
        EXPECT_EQ(taken(), Texts {});
        pressOnUi("sewingEsc");
        EXPECT_EQ(card("mainDeck"), 4) << "test sewing goes back to the adjustments";
        taken();
        // Held, next repeats but stops on the last page.
        onUi([this] {
            // 30 ticks under a held pointer are enough for the button to repeat. A repeat that ran
            // past the end would leave a card other than 1 or an extra message.
            touch("adjustNext0", PegMessage::pointerDown);
            ticks(30);
            touch("adjustNext0", PegMessage::pointerUp);
        });
        EXPECT_EQ(card("adjustPages"), 1);
        EXPECT_EQ(taken(), Texts {}) << "page 1 asks for nothing";
        EXPECT_TRUE(enabled("adjustPrev1"));
        EXPECT_FALSE(enabled("adjustNext1"));
        for (const CModeButton& c : page1) {
            pressOnUi(c.button);
            EXPECT_EQ(taken(), Texts { "mode 2," + std::to_string(c.subMode) }) << c.button;
        }
        pressOnUi("adjustBlank1");
        EXPECT_EQ(taken(), Texts {});
        pressOnUi("adjustEsc1");
        EXPECT_EQ(card("mainDeck"), 0);
        taken();
        // The page deck is not reset when its outer card is left by ESC. Since the Idle request
        // belongs to the show of page 0, coming back on page 1 sends nothing.
        select("mainDeck", 4);
        EXPECT_EQ(card("adjustPages"), 1);
        EXPECT_EQ(taken(), Texts {}) << "back on page 1, no Idle request";
    }

    TEST_F(UIMRXServiceChecks, ThePinEntersTheProtectedModeOnlyOnTheWholeCode)
    {
        // At Info: the windows' and boxes' lines.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        // The cases are the right code, one digit short, one digit long, a wrong last digit, no
        // text, and the right code without confirmation. The confirmed right code comes first,
        // before wrong entries could hold it off.
        const struct {
            const char* typed;
            std::int32_t answer;
            Texts seen;
        } cases[] = { { "729358", UICUtil::IUIWinMsgBox::kResultConfirmed, { "box 6 PIN 0", "mode 2,124" } },
            { "72935", UICUtil::IUIWinMsgBox::kResultConfirmed, { "box 6 PIN 0" } },
            { "7293580", UICUtil::IUIWinMsgBox::kResultConfirmed, { "box 6 PIN 0" } },
            { "729359", UICUtil::IUIWinMsgBox::kResultConfirmed, { "box 6 PIN 0" } },
            { "", UICUtil::IUIWinMsgBox::kResultConfirmed, { "box 6 PIN 0" } },
            { "729358", UICUtil::IUIWinMsgBox::kResultConfirmed + 1, { "box 6 PIN 0" } } };
        // Neither a trace record nor a parameter change carries an entry.
        TCSI::CTestTraceController traces;
        traces.connected = true;
        // With this parameter watched, a change of it would land in the record as a "param" line
        // and break the comparison with the expected texts.
        watchParameters({ static_cast<std::int32_t>(PARI::ZEL_FEATURE_STRING_VALUE) });
        openMain(4);
        select("adjustPages", 1);
        taken();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " answered " + std::to_string(c.answer));
            boxes->typed = c.typed;
            boxes->answer = c.answer;
            pressOnUi("adjustItemT");
            // The box's line ends in a parameter id. It is rewritten to 0 below, so that the table
            // need not carry the number.
            Texts seen = taken();
            // The box's text value is the feature string parameter.
            for (std::string& t : seen)
                if (t.rfind("box 6 PIN ", 0) == 0)
                    t = "box 6 PIN 0";
            EXPECT_EQ(seen, c.seen);
            EXPECT_EQ(card("mainDeck"), 4) << "the menu stays";
        }
        // An empty record list would let the search below pass without having looked at anything.
        EXPECT_FALSE(traces.records.empty()) << "the records are watched";
        // The search is for the part that the typed codes have in common, so a record with a
        // shortened or lengthened entry is caught as well as one with the whole code.
        for (const std::string& record : traces.records)
            EXPECT_EQ(record.find("72935"), std::string::npos);
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXServiceChecks, WrongCodesHoldOffTheRightOneAlsoOnThePageBuiltAnew)
    {
        TCSI::CTestTraceController traces;
        traces.connected = true;
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        openMain(4);
        select("adjustPages", 1);
        taken();
        // Uses up the tries that cost no waiting time. The number comes from the action's own
        // constant, so the test follows a change of it.
        for (std::uint32_t i = 0; i < UICUtil::CUIActionCheckPassword::kFreeWrongCodes; ++i)
            EXPECT_FALSE(enters("111111"));
        // The window passes its own mPinTries to each action it creates. A rebuilt page therefore
        // goes on with the old count and does not hand out fresh tries.
        rebuildOnTheAdjustments();
        // The right code is refused while the delay runs, so a caller learns nothing from trying
        // it early.
        EXPECT_FALSE(enters("729358"));
        EXPECT_TRUE(SERI::test::traced(
            traces, "CUIActionCheckPassword: entry refused after "
                + std::to_string(UICUtil::CUIActionCheckPassword::kFreeWrongCodes) + " wrong codes, next try in 1 s"));
        // Moves the test's clock past the first delay instead of waiting. The right code must then
        // open the mode, so a hold-off ends by itself.
        oxf::test::advance(std::chrono::milliseconds(UICUtil::CUIActionCheckPassword::kFirstDelayMs));
        EXPECT_TRUE(enters("729358"));
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXServiceChecks, AStoredAccessCodeTakesThePlaceOfTheFactoryCode)
    {
        namespace reg = platform::os::reg;
        // The factory code as a number: the digits would match, but the stored type is not text.
        // accessCode() must reject it by its type.
        const std::uint32_t number = 729358;
        // The byte counts are given outright because the end mark matters: 7 bytes are six digits
        // and the mark, 6 bytes either six digits without it or five with it. accessCode() cuts
        // the text at the first mark or at the stored size, then asks for exactly six digits.
        const struct {
            const char* label;
            reg::Type type;
            std::string bytes;
            Texts opens;
            Texts refused;
        } cases[] = {
            { "a code", reg::Type::Sz, std::string("135790", 7), { "135790" }, { "729358", "13579", "" } },
            { "a code without its end mark", reg::Type::Sz, "246801", { "246801" }, { "135790", "729358" } },
            // Not the factory code in its place: nothing opens.
            { "five digits", reg::Type::Sz, std::string("13579", 6), {}, { "13579", "729358", "" } },
            { "letters", reg::Type::Sz, std::string("12345a", 7), {}, { "12345a", "729358" } },
            { "a number", reg::Type::Dword, std::string(reinterpret_cast<const char*>(&number), sizeof number), {},
                { "729358" } },
        };
        // The records add up over the loop. The two valid codes come first, so that no complaint
        // from a bad one is already there when their absence is checked.
        TCSI::CTestTraceController traces;
        traces.connected = true;
        const std::string bad = "UIWinService: the stored AccessCode is no text of six digits";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // Each case overwrites the same value, so the key holds one stored code at a time.
            std::optional<reg::Key> key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\UIMRX\\Service");
            ASSERT_TRUE(key.has_value());
            ASSERT_EQ(key->set("AccessCode", c.type, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())),
                reg::Status::Ok);
            // The code is read when the PIN button's action is bound, so a newly stored value
            // takes effect with the next build of the screens.
            rebuildOnTheAdjustments();
            // The wrong codes of the case before hold off no entry.
            oxf::test::advance(std::chrono::milliseconds(UICUtil::CUIActionCheckPassword::kLongestDelayMs));
            // The valid codes are tried before the wrong ones, which would otherwise add to the
            // count and could delay them.
            for (const std::string& typed : c.opens)
                EXPECT_TRUE(enters(typed)) << typed;
            for (const std::string& typed : c.refused)
                EXPECT_FALSE(enters(typed)) << typed;
            // The complaint is expected exactly where no code opens the mode. For a bad value
            // accessCode() returns nothing, and bindCheckAction then passes no mode action, so
            // there is nothing an entry could start.
            EXPECT_EQ(SERI::test::traced(traces, bad), c.opens.empty());
        }
        // Stored codes must stay out of the trace even when the complaint about them is written;
        // that complaint names the value but not its content.
        for (const std::string& record : traces.records)
            for (const char* code : { "135790", "246801", "13579" })
                EXPECT_EQ(record.find(code), std::string::npos) << "no code is traced";
    }

    TEST_F(UIMRXServiceChecks, TheAccessCodeIsReadWithoutChangingItsStore)
    {
        namespace reg = platform::os::reg;
        // Reads the store's file byte for byte. A file that does not exist gives an empty text,
        // which also counts as having no key.
        const auto text = [](const std::filesystem::path& file) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            return content.str();
        };
        // The screens have been built and the code looked up by now. Had the lookup created the
        // key, its name would be in the store's file.
        openMain(4);
        EXPECT_EQ(text(registry.file()).find("UIMRX"), std::string::npos) << "reading adds no key";

        std::optional<reg::Key> key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\UIMRX\\Service");
        ASSERT_TRUE(key.has_value());
        ASSERT_EQ(key->set("AccessCode", reg::Type::Sz, "135790", 7), reg::Status::Ok);
        // A store that takes no change now (its lock cannot be opened) still
        // holds the stored code: the factory code does not stand in for it.
        const std::filesystem::path lock = registry.file().string() + ".lock";
        // The name has to be free before a directory can take it. A directory in place of the lock
        // file makes opening the lock fail, while the store itself stays readable.
        std::filesystem::remove(lock);
        std::filesystem::create_directory(lock);
        rebuildOnTheAdjustments();
        // The stored code must still be found, since a lookup that fell back to the factory code
        // on a failed lock would quietly change which code opens the mode.
        EXPECT_TRUE(enters("135790"));
        EXPECT_FALSE(enters("729358"));
        // Takes the directory away again, so that the store can be locked as usual when the test
        // is torn down.
        std::filesystem::remove(lock);
    }

    TEST_F(UIMRXServiceChecks, TheMotorMenuRequestsItsTestsOverEitherPicture)
    {
        // The optional motors are listed with their components, which are registered below before
        // the menu opens.
        const CModeButton cases[] = { { "motorsItemA", 78, nullptr }, { "motorsItemB", 83, nullptr },
            { "motorsItemC", 81, nullptr }, { "motorsItemD", 80, "UFY" }, { "motorsItemE", 85, nullptr },
            { "motorsItemF", 99, nullptr }, { "motorsItemG", 77, "FFY" }, { "motorsItemI", 79, "FFX" } };
        for (const char* component : { "UFY", "FFY", "FFX" })
            system->add(component);
        openMain(11);
        // The picture deck depends on the sewing controller alone; the three components added
        // above do not switch it.
        EXPECT_EQ(card("motorsPicture"), 0) << "no sewing controller: the machine picture";
        for (const CModeButton& c : cases) {
            EXPECT_TRUE(visible(c.button)) << c.button;
            pressOnUi(c.button);
            EXPECT_EQ(taken(), Texts { "mode 2," + std::to_string(c.subMode) }) << c.button;
        }
        // The letters of the buttons skip one, and the widget must not exist at all, which is why
        // built() is asked and not visible().
        onUi([this] { EXPECT_EQ(built("motorsItemH"), nullptr) << "no h"; });
        pressOnUi("motorsEsc");
        EXPECT_EQ(card("mainDeck"), 0);
    }

    TEST_F(UIMRXServiceChecks, WithTheSewingControllerTheMotorMenuShowsTheFrontViewAndHidesAbsentMotors)
    {
        system->add("SWC");
        openMain(11);
        EXPECT_EQ(card("motorsPicture"), 1);
        // These three are the buttons whose components were added in the test before; here just
        // the sewing controller is registered.
        for (const char* button : { "motorsItemD", "motorsItemG", "motorsItemI" })
            EXPECT_FALSE(visible(button)) << button;
        onUi([this] {
            EXPECT_EQ(built("motorsItemA")->getPosition().x, 20);
            // As a child of the card the button keeps its place and stays on view whichever
            // picture the deck below shows.
            EXPECT_EQ(built("motorsItemA")->parent(), built("motorsCard")) << "on the card, not on a picture";
        });
    }

    TEST_F(UIMRXServiceChecks, TestSewingFlipsTheMonitorsAndAnimatesWhileShown)
    {
        watchParameters({ 89, 90 });
        // The two monitors start in opposite states, so the two presses cover both directions: 90
        // goes from 0 to 1 and 89 from 1 to 0.
        publish(parameter(90, false));
        publish(parameter(89, true));
        openMain(12);
        pressOnUi("sewingItemA");
        EXPECT_EQ(taken(), Texts { "mode 2,108" });
        pressOnUi("sewingUpperSwitch");
        pressOnUi("sewingLowerSwitch");
        EXPECT_EQ(taken(), (Texts { "param 90=1", "param 89=0" }));
        // The new value of 90 is published as the machine would do it, and the upper monitor and
        // its switch must both follow.
        publish(parameter(90, true));
        drainOnUi();
        EXPECT_TRUE(selected("sewingUpper"));
        EXPECT_TRUE(selected("sewingUpperSwitch"));
        // The lower monitor is still selected although its switch was pressed: 89 was last
        // published as true, and no new value has followed.
        EXPECT_TRUE(selected("sewingLower"));
        // The picture may be in either phase by now, so the checks are relative to it: 20 ticks
        // later it must be the other of cards 0 and 1, and 20 ticks after that the first again.
        const int first = card("sewingBreakage");
        onUi([this] { ticks(20); });
        EXPECT_EQ(card("sewingBreakage"), 1 - first);
        onUi([this] { ticks(20); });
        EXPECT_EQ(card("sewingBreakage"), first);
        select("mainDeck", 4);
        // The first 40 ticks let a change that was already due pass. After them, 20 more would
        // flip a running animation, so an unchanged card shows that it has stopped.
        onUi([this] { ticks(40); });
        const int hidden = card("sewingBreakage");
        onUi([this] { ticks(20); });
        EXPECT_EQ(card("sewingBreakage"), hidden) << "hidden, it stops";
    }

    TEST_F(UIMRXServiceChecks, TheStartStopStepsStartThenStopAndConfirmAfterPassing)
    {
        // The three steps share their widget naming and their start and stop logic, so one
        // sequence covers them: start, running, stop by a second press, passed.
        for (const std::int32_t step : { 59, 54, 100 }) {
            SCOPED_TRACE(step);
            const std::string s = "step" + std::to_string(step);
            enter(2, step);
            taken();
            // OK confirms a passed test, so it is hidden until response 3 arrives. ESC is there
            // from the start and goes away while the test runs.
            EXPECT_FALSE(visible(s + "Ok"));
            EXPECT_TRUE(visible(s + "Esc"));
            pressOnUi(s + "Start");
            EXPECT_EQ(count(taken(), "command 0"), 1U);
            // The responses are sent by hand, so the buttons are checked without a script that
            // really runs. Response 1 means running and response 3 passed.
            respond(1);
            drainOnUi();
            EXPECT_TRUE(selected(s + "Start"));
            EXPECT_FALSE(visible(s + "Esc"));
            pressOnUi(s + "Start");
            // The same button sends command 0 when idle and command 2 while running, so what a
            // press means depends on the last response.
            EXPECT_EQ(count(taken(), "command 2"), 1U) << "a press while running stops";
            respond(3);
            drainOnUi();
            EXPECT_TRUE(visible(s + "Ok"));
            EXPECT_TRUE(visible(s + "Esc"));
        }
        onUi([this] { EXPECT_EQ(built("step59Status"), nullptr) << "4e has no status line"; });
    }

    TEST_F(UIMRXServiceChecks, TheSensorStepStepsWhileItRunsAndShowsItsState)
    {
        enter(2, 50);
        taken();
        // The empty card 0 draws nothing: the deck shows none.
        EXPECT_EQ(card("step50State"), -1);
        pressOnUi("step50Start");
        EXPECT_EQ(count(taken(), "command 0"), 1U);
        // While the test runs, as after responses 1 and 2, a press sends command 1 and steps on.
        // After passing or failing, responses 3 and 4, it sends command 0 and starts anew.
        const struct {
            std::int32_t response;
            int card;
            bool next; // a press then steps
        } cases[] = { { 1, 1, true }, { 2, 2, true }, { 3, 3, false }, { 4, 4, false } };
        for (const auto& c : cases) {
            respond(c.response);
            drainOnUi();
            EXPECT_EQ(card("step50State"), c.card) << c.response;
            pressOnUi("step50Start");
            EXPECT_EQ(count(taken(), c.next ? "command 1" : "command 0"), 1U) << c.response;
        }
        // The last response left card 4 showing. Leaving and entering the step must clear it, or
        // an old result would be taken for a new one.
        enter(2, 1);
        enter(2, 50);
        EXPECT_EQ(card("step50State"), -1) << "entered anew: the empty card";
        onUi([this] {
            // The light-grey cover lies over "Surface": added after it, so
            // drawn later.
            EXPECT_EQ(built("step50Cover")->next(), built("step50Direction"));
            // next() leads from a widget to one that was added before it, so the chain cover,
            // direction, surface fixes the drawing order.
            EXPECT_EQ(built("step50Direction")->next(), built("step50Surface"));
        });
    }

    TEST_F(UIMRXServiceChecks, TheSignalIndicatorsFollowTheirParameters)
    {
        enter(2, 52);
        // The ids 146 to 150 belong to the indicators 1 to 5, the number being the id less 145.
        // All five are lit first.
        for (std::int32_t id = 146; id <= 150; ++id)
            publish(parameter(id, true));
        // Taking back the one in the middle, indicator 3, shows that each indicator follows its
        // own id and that it also goes out again.
        publish(parameter(148, false));
        publish(parameter(151, 12.5F));
        drainOnUi();
        for (std::int32_t id = 146; id <= 150; ++id)
            EXPECT_EQ(selected("step52Signal" + std::to_string(id - 145)), id != 148) << id;
        // The number is searched for within the text, so the wording or unit around it may change.
        EXPECT_NE(shownText("step52Position").find("12.5"), std::string::npos) << shownText("step52Position");
    }

    TEST_F(UIMRXServiceChecks, TheSpeakerStepOpensOnItsStartButton)
    {
        enter(2, 33);
        EXPECT_EQ(card("step33Speaker"), 0);
        pressOnUi("step33Start");
        EXPECT_EQ(card("step33Speaker"), 1);
        pressOnUi("step33Stop");
        EXPECT_EQ(card("step33Speaker"), 0);
        // The step is left while the sound is on, so the deck stood on the stop button's card. The
        // next show must not bring that card back.
        pressOnUi("step33Start");
        enter(2, 1);
        enter(2, 33);
        EXPECT_EQ(card("step33Speaker"), 0) << "each show: the start button";
    }

    TEST_F(UIMRXServiceChecks, TheOpticalFootDeckShowsTheSchematicOfTheRecognisedPattern)
    {
        enter(2, 51);
        EXPECT_TRUE(visible("step51Ok")) << "OK before any response";
        // A bars value of -1 marks parameter values without a schematic: zero, negative ones and
        // those above 10.
        const struct {
            double value;
            int bars, spots;
            bool violetLit, skyBlueLit;
        } cases[] = { { 1, 1, 1, false, true }, { 2, 1, 1, true, false }, { 3, 1, 1, false, true },
            { 4, 1, 1, true, false }, { 5, 2, 2, true, true }, { 6, 2, 2, true, true }, { 7, 0, 0, false, false },
            { 8, 1, 1, false, true }, { 9, 1, 1, false, true }, { 10, 1, 1, false, true }, { 0, -1, 0, false, false },
            { 11, -1, 0, false, false }, { -5, -1, 0, false, false }, { 1e9, -1, 0, false, false } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value);
            // The clamp keeps the conversion to a 32-bit integer in range; the values in the table
            // pass through it unchanged.
            publish(parameter(355, static_cast<std::int32_t>(std::clamp(c.value, -1e9, 2e9))));
            drainOnUi();
            if (c.bars < 0) {
                // For an unknown value the deck shows no card, so there is no schematic whose
                // parts could be counted.
                EXPECT_EQ(card("step51Foot"), -1);
                continue;
            }
            const int tag = static_cast<int>(c.value);
            // Pattern n is on card n - 1, but its widgets are named with n itself: pattern 5 is
            // card 4, with the names "step51Foot5...".
            EXPECT_EQ(card("step51Foot"), tag - 1);
            const std::string s = "step51Foot" + std::to_string(tag);
            onUi([&] {
                int bars = 0, spots = 0;
                for (int i = 1; i <= 2; ++i) {
                    // Adds 1 for each part that was built, trying the numbers 1 and 2. Pattern 5
                    // gives two bars and two spots; pattern 7 gives none of either and still has
                    // its crimson part.
                    bars += built(s + "Bar" + std::to_string(i)) != nullptr;
                    spots += built(s + "Spot" + std::to_string(i)) != nullptr;
                }
                EXPECT_EQ(bars, c.bars);
                EXPECT_EQ(spots, c.spots);
                EXPECT_NE(built(s + "Crimson"), nullptr);
            });
        }
    }

    TEST_F(UIMRXServiceChecks, ThePresserFootStepsFollowTheirParameters)
    {
        enter(2, 58);
        // The indicator and the OK button have different sources: the parameter lights the
        // indicator, and response 3 brings OK.
        EXPECT_FALSE(visible("step58Ok"));
        publish(parameter(248, true));
        drainOnUi();
        EXPECT_TRUE(selected("step58Indicator"));
        respond(3);
        drainOnUi();
        EXPECT_TRUE(visible("step58Ok"));

        enter(2, 67);
        // A known value is published first, so that the text taken as "before" is one made from
        // this parameter and the comparison shows a real change.
        publish(parameter(313, 0.0F));
        drainOnUi();
        const std::string before = shownText("step67Position");
        publish(parameter(313, 4.5F));
        drainOnUi();
        EXPECT_NE(shownText("step67Position"), before);
        EXPECT_NE(shownText("step67Position").find("4.5"), std::string::npos);
    }

    TEST_F(UIMRXServiceChecks, TheFootControlStepShowsThePedalAndItsKickBack)
    {
        enter(2, 42);
        EXPECT_EQ(count(taken(), "command 0"), 1U) << "Start on show";
        // A negative pedal position must give an empty bar and no text, not a bar below its range
        // or the text "-1".
        publish(parameter(141, -1));
        publish(parameter(765, true));
        drainOnUi();
        EXPECT_EQ(value("step42Pedal"), 0.0F);
        EXPECT_EQ(shownText("step42Pedal"), "");
        EXPECT_TRUE(selected("step42KickBack"));
        EXPECT_TRUE(selected("step42Connector"));
        enter(2, 41);
        // Step 41 also starts its test when shown, without a press.
        EXPECT_EQ(count(taken(), "command 0"), 1U);
    }

    TEST_F(UIMRXServiceChecks, TheStartStopUnitStepsBarFollowsTheSliderCyanOffItsDefault)
    {
        // Default 0 over 0 to 100; the position is the current value.
        const auto slider = [](std::int32_t position) {
            // The first variant is the default and the next two are the limits. The current value
            // is set apart from them, so 60 differs from the default while the default itself
            // stays 0.
            PARI::CParameterPtr p(new PARI::CParameter(PARI::ZEL_SSU_SLIDER_POS, new PARI::CVariant(std::int32_t { 0 }),
                new PARI::CVariant(std::int32_t { 0 }), new PARI::CVariant(std::int32_t { 100 })));
            p->setTempInt(position);
            return p;
        };
        enter(2, 41);
        EXPECT_EQ(count(taken(), "command 0"), 1U) << "Start on show";
        publish(slider(0));
        drainOnUi();
        EXPECT_EQ(value("step41Slider"), 0.0F);
        // Selection stands for a slider off its default, which gives the bar its other colour. It
        // is clear at 0, set at 60 and must clear again when the slider returns.
        EXPECT_FALSE(selected("step41Slider"));
        publish(slider(60));
        drainOnUi();
        EXPECT_EQ(value("step41Slider"), 60.0F);
        EXPECT_EQ(shownText("step41Slider"), "60");
        EXPECT_TRUE(selected("step41Slider")) << "off its default";
        publish(slider(0));
        drainOnUi();
        EXPECT_FALSE(selected("step41Slider"));
    }

    // The tag is both the sub mode to enter and the number in the widget names, so tag 78 leads to
    // "step78Start". The script is named without its ".xml".
    struct CMotorStep {
        std::int32_t tag;
        const char* script;
    };

    TEST_F(UIMRXServiceChecks, EveryMotorStepStartsItsOwnScriptAndStopsWhileRunning)
    {
        // A script name paired with the wrong step would still start something, so the status text
        // below is compared with the name for each tag.
        const CMotorStep cases[]
            = { { 78, "TestSteppingMotorNPX" }, { 83, "TestSteppingMotorPFP" }, { 81, "TestSteppingMotorTTA" },
                  { 80, "TestSteppingMotorUFY" }, { 85, "TestSteppingMotorAllPinningPosition" },
                  { 99, "TestBobbinWinderMotor" }, { 77, "TestSteppingMotorFFY" }, { 79, "TestSteppingMotorFFX" } };
        for (const CMotorStep& c : cases) {
            SCOPED_TRACE(c.script);
            const std::string s = "step" + std::to_string(c.tag);
            enter(2, c.tag);
            taken();
            EXPECT_FALSE(selected(s + "Start"));
            EXPECT_EQ(shownText(s + "Status"), "");
            EXPECT_TRUE(visible(s + "Esc"));
            EXPECT_FALSE(visible(s + "Ok"));
            onUi([&] {
                // OK stands left of ESC at the same places in each motor step, so that the buttons
                // do not move from one step to the next.
                EXPECT_EQ(built(s + "Ok")->getPosition().x, 558);
                EXPECT_EQ(built(s + "Esc")->getPosition().x, 683);
            });
            pressOnUi(s + "Start");
            // No archive in the run folder: the runner names the script.
            EXPECT_EQ(count(taken(), "command 0"), 1U);
            // The failed load is useful here: its message holds the archive and the member that
            // were asked for, which shows the step's own script without running it.
            EXPECT_EQ(shownText(s + "Status"),
                std::string("Failed to Load: servicescriptsstandard.zip|") + c.script + ".xml");
            // From here the responses are sent by hand and stand in for a run that the missing
            // archive does not allow.
            respond(1);
            drainOnUi();
            EXPECT_TRUE(selected(s + "Start"));
            EXPECT_FALSE(visible(s + "Esc"));
            pressOnUi(s + "Start");
            EXPECT_EQ(count(taken(), "command 2"), 1U);
            // Failure is sent before success, so OK has to stay hidden after the first and appear
            // after the second.
            respond(4);
            drainOnUi();
            EXPECT_TRUE(visible(s + "Esc"));
            EXPECT_FALSE(visible(s + "Ok")) << "failed: ESC only";
            respond(3);
            drainOnUi();
            EXPECT_TRUE(visible(s + "Ok"));
        }
    }

    TEST_F(UIMRXServiceChecks, AMalformedStepScriptFailsToLoadAndAFailingOneShowsOnlyEsc)
    {
        // The first script breaks off in the middle and cannot be loaded. The second loads and
        // then fails on its command. The step has to keep these two kinds of failure apart.
        UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
            { UICI::test::textMember("TestSteppingMotorNPX.xml", "<OBJECT><CCmdComposite ID=\"0\""),
                UICI::test::textMember("TestSteppingMotorPFP.xml",
                    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                    "<Element TYPE=\"CCmdFail\"></Element></Commands></CCmdComposite></OBJECT>") });
        // Watches two parameters, so that a script that did run and wrote one of them would leave
        // a "param" line in the record.
        watchParameters({ 313, 78 });
        enter(2, 78);
        taken();
        pressOnUi("step78Start");
        // The script runs away from the UI thread, so its work must settle before the UI queue is
        // drained; in the other order a late response could be missed.
        oxf::test::settle();
        drainOnUi();
        Texts seen = taken();
        EXPECT_EQ(count(seen, "command 0"), 1U);
        // A script that could not be loaded never ran, so it must send no response. The status
        // line below is then the one sign of the failure.
        EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const std::string& t) {
            return t.rfind("response", 0) == 0 || t.rfind("param", 0) == 0;
        })) << "no response, no parameter";
        EXPECT_EQ(shownText("step78Status"), "Failed to Load: servicescriptsstandard.zip|TestSteppingMotorNPX.xml");
        EXPECT_FALSE(selected("step78Start"));

        enter(2, 83);
        taken();
        pressOnUi("step83Start");
        oxf::test::settle();
        drainOnUi();
        seen = taken();
        // This script ran, so its failure arrives as response 4, and the step shows its own text
        // instead of the loader's message.
        EXPECT_EQ(count(seen, "response 4"), 1U);
        EXPECT_EQ(shownText("step83Status"), "Test failed!");
        EXPECT_FALSE(visible("step83Ok"));
        EXPECT_TRUE(visible("step83Esc"));
    }

    // The main application's knobs alone: the map of knobs 1 and 2.
    class CKnobApp : public UICI::IUIMainApp {
    public:
        using IUIMainApp::IUIMainApp;
        // Gives the screens the map in which they find the knobs. The fixture sets it before a
        // step is entered.
        UICI::IMIEMapAction* getEncoderMapping() override { return map; }
        UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
        // A plain pointer that this class does not delete: the fixture creates the map and ends it
        // through terminate().
        UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map = nullptr;

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    // Adds two working knobs to the window's tests. Knob code n is kept at index n - 1, which
    // stack() relies on.
    class UIMRXServiceKnobs : public UIMRXServiceChecks {
    protected:
        void SetUp() override
        {
            UIMRXServiceChecks::SetUp();
            onUi([this] {
                app = std::make_unique<CKnobApp>(worker.thread.get());
                app->map = new UICUtil::CUIManualIncrementEncoder::CMIEMapAction();
                for (std::uint16_t code : { 1, 2 }) {
                    // A knob is created, then started on the UI thread, then initialised, and
                    // enters the map last, so a step that looks in the map finds a knob that is
                    // ready.
                    auto knob = std::make_unique<UICUtil::CUIManualIncrementEncoder>(code);
                    ASSERT_TRUE(knob->create());
                    ASSERT_TRUE(knob->startBehavior(worker.thread.get()));
                    // The token made next holds a plain pointer to this starter, so it is kept in
                    // a member and outlives the set-up.
                    starters.push_back(std::make_unique<test::CStartWhenReady>(*knob));
                    knob->initialize(
                        new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), starters.back().get()));
                    app->map->addEncoder(knob.get());
                    knobs.push_back(std::move(knob));
                }
            });
        }
        void TearDown() override
        {
            // The window goes first, so that its steps give back their bindings while the knobs
            // still exist.
            endService();
            onUi([this] {
                for (auto& knob : knobs)
                    knob->deinitialize(UICI::CUIConfirmationTokenPtr());
            });
            // A second call after the deinitialising one: the drain at its start handles what that
            // left in the queue before the knobs are taken apart.
            onUi([this] {
                drain();
                // The map holds plain pointers, so the knobs leave it before they are terminated
                // and destroyed.
                for (auto& knob : knobs)
                    app->map->removeEncoder(knob.get());
                app->map->terminate();
                for (auto& knob : knobs)
                    knob->terminate();
                knobs.clear();
                starters.clear();
                app.reset();
            });
            // The channel keeps its last message. Without this a turn made in one test could reach
            // a knob of the next.
            MIEI::CMsgMIEEncoderValueChanged::channel().clearKeptMessage();
            UIMRXServiceChecks::TearDown();
        }
        // The knob turned by so many degrees (360 ticks a turn), then left.
        void turn(std::int32_t code, std::int32_t degrees)
        {
            // With 360 ticks to a turn, one tick is one degree, so the tests can give the angle
            // directly.
            MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender().send(code, degrees, 360);
            oxf::test::settle();
            // Moves the clock on by 100 ms so that the knob counts as left alone, then settles
            // again for what this sets off.
            oxf::test::advance(std::chrono::milliseconds(100));
            oxf::test::settle();
            drainOnUi();
        }
        // The number of bindings now on the knob: 1 while a step uses it and 0 once it has been
        // given back.
        std::size_t stack(std::int32_t code)
        {
            std::size_t n = 0;
            onUi([&] { n = knobs[static_cast<std::size_t>(code - 1)]->getBindingCount(); });
            return n;
        }

        std::unique_ptr<CKnobApp> app;
        std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> knobs;
        std::vector<std::unique_ptr<test::CStartWhenReady>> starters;
    };

    TEST_F(UIMRXServiceKnobs, TheKnobsMoveTheirBarsWhileTheStepIsShown)
    {
        enter(2, 39);
        EXPECT_EQ(stack(1), 1U);
        EXPECT_EQ(stack(2), 1U);
        // 160 degrees cover the whole bar: 80 give 0.5. A further 120 would give 1.25 and stop at
        // 1.0. Turning back by 40 gives 0.75, so the part beyond the end is dropped and does not
        // have to be turned back first.
        const struct {
            std::int32_t degrees;
            float vertical;
        } cases[] = { { 80, 0.5F }, { 120, 1.0F }, { -40, 0.75F } };
        for (const auto& c : cases) {
            turn(2, c.degrees);
            EXPECT_FLOAT_EQ(value("step39Knob2"), c.vertical) << c.degrees;
        }
        // Knob 1 has not been turned, so its bar must still be empty; the knobs do not share a
        // value.
        EXPECT_EQ(value("step39Knob1"), 0.0F);
        turn(1, 40);
        EXPECT_FLOAT_EQ(value("step39Knob1"), 0.25F);
        // Left and entered again: the knobs given back, the bars empty.
        enter(2, 1);
        EXPECT_EQ(stack(1), 0U);
        EXPECT_EQ(stack(2), 0U);
        // Turned while no step has it bound. The bar must be empty on the next entry, so neither
        // this turn nor the old position is carried over.
        turn(2, 80);
        enter(2, 39);
        EXPECT_EQ(value("step39Knob2"), 0.0F);
        EXPECT_EQ(value("step39Knob1"), 0.0F);
    }

    TEST_F(UIMRXServiceKnobs, ClosingTheWindowOnTheKnobStepGivesTheKnobsBack)
    {
        enter(2, 39);
        EXPECT_EQ(stack(2), 1U);
        // The window is closed without leaving the step first, so giving the knobs back must not
        // depend on a change of mode.
        onUi([this] {
            window->close();
            drain();
        });
        EXPECT_EQ(stack(1), 0U);
        EXPECT_EQ(stack(2), 0U);
        // A turn now touches no model of the closed tree.
        turn(2, 80);
        turn(1, 80);
    }

    // Adds the speaker to the window's tests. It starts after the base set-up and ends before the
    // base is torn down, since it works on what the base provides.
    class UIMRXServiceSpeaker : public UIMRXServiceChecks {
    protected:
        void SetUp() override
        {
            UIMRXServiceChecks::SetUp();
            startSpeaker();
        }
        void TearDown() override
        {
            endSpeaker();
            UIMRXServiceChecks::TearDown();
        }
        // The waves asked within so many milliseconds.
        std::size_t wavesWithin(unsigned ms)
        {
            // Drops the waves asked for earlier, so that the count covers just the time that
            // passes next.
            taken();
            oxf::test::advance(std::chrono::milliseconds(ms));
            return count(taken(), "wave 4");
        }
    };

    TEST_F(UIMRXServiceSpeaker, TheTestSoundPlaysFromStartUntilTheStopButtonHides)
    {
        enter(2, 33);
        pressOnUi("step33Start");
        EXPECT_EQ(card("step33Speaker"), 1);
        // At one wave per 200 ms, 1000 ms hold about five. The bound of four leaves room for where
        // in the interval the count begins.
        EXPECT_GE(wavesWithin(1000), 4U) << "every 200 ms";
        pressOnUi("step33Stop");
        EXPECT_EQ(wavesWithin(1000), 0U);
        // Left with the sound on: off with the screen.
        pressOnUi("step33Start");
        EXPECT_GE(wavesWithin(400), 1U);
        // The step is left without pressing stop, so hiding the stop button has to end the sound
        // by itself.
        enter(2, 1);
        EXPECT_EQ(wavesWithin(1000), 0U);
        enter(2, 33);
        EXPECT_EQ(card("step33Speaker"), 0);
        // The window closed with the sound on.
        pressOnUi("step33Start");
        // Closing the window is the third way to hide the button. A timer that survived it would
        // go on asking for waves.
        onUi([this] {
            window->close();
            drain();
        });
        EXPECT_EQ(wavesWithin(1000), 0U);
    }

    // The run folder's key-code map, through the persistence manager.
    class UIMRXServiceKeys : public UIMRXServiceChecks {
    protected:
        void SetUp() override
        {
            // Takes the map from the source tree's own data, so the lamps are tested against the
            // key codes found there and not against a copy.
            std::ifstream file(std::string(ZEL_SOURCE_DIR) + "/data/appdata/VFM_CKeyCodeMap1.xml", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            // The file's object without the root element the file store wraps
            // it in.
            std::string text = bytes.str();
            // Removes the first opening and the first closing tag and leaves the rest as it is; a
            // tag that is not found is skipped.
            for (const std::string tag : { "<root>", "</root>" })
                if (const auto at = text.find(tag); at != std::string::npos)
                    text.erase(at, tag.size());
            // The text must be stored and an already loaded map released before the base builds
            // anything, so that the first use loads this map.
            persistence.stored[VFM::CKeyCodeMap::kClassName] = text;
            VFM::CKeyCodeMap::release();
            UIMRXServiceChecks::SetUp();
        }
        void TearDown() override
        {
            UIMRXServiceChecks::TearDown();
            // The loaded map is shared beyond this fixture. Releasing it after the window has gone
            // keeps it from reaching the next test.
            VFM::CKeyCodeMap::release();
        }
        // Sends the key's change from the peer, lets it settle and then drains the UI, so that the
        // lamp can be read at once.
        void key(std::int32_t code, bool pressed)
        {
            runOn(peer, [=] { KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender().send(code, pressed); });
            oxf::test::settle();
            drainOnUi();
        }

        PLAI::test::CFakePersistence persistence;
    };

    TEST_F(UIMRXServiceKeys, TheLampsOfTheSewingKeysLightWhileTheirKeysAreDown)
    {
        system->add("SWC");
        enter(2, 40);
        // Each row pairs a key function with its lamp and the code that the map gives it with the
        // sewing controller. A function without a key has a lamp that is on view but disabled.
        const struct {
            std::int32_t function;
            const char* lamp;
            std::int32_t key; // 0: no key in the map, the lamp "OFF"
        } cases[] = { { 6, "step40Lamp583x221Card1", 0 }, { 7, "step40Lamp688x221Card1", 0 },
            { 30, "step40Lamp73x136Card0", 9 }, { 13, "step40Lamp587x3", 0 }, { 47, "step40Lamp184x221Card1", 10 },
            { 48, "step40Lamp73x221Card1", 7 }, { 35, "step40Lamp456x145", 0 }, { 2, "step40Lamp387x221Card1", 1 },
            { 16, "step40Lamp184x136Card1", 0 }, { 44, "step40Lamp523x74", 0 } };
        // These lamps have two variants on a deck, and the sewing controller selects card 1. The
        // lamp of function 30 is the same for both machines and stays on card 0.
        for (const char* variant : { "step40Lamp583x221Deck", "step40Lamp688x221Deck", "step40Lamp184x221Deck",
                 "step40Lamp73x221Deck", "step40Lamp387x221Deck", "step40Lamp184x136Deck" })
            EXPECT_EQ(card(variant), 1) << variant;
        EXPECT_EQ(card("step40Lamp73x136Deck"), 0) << "its own model";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.function);
            EXPECT_TRUE(visible(c.lamp));
            EXPECT_EQ(enabled(c.lamp), c.key != 0);
            if (c.key == 0)
                continue;
            // The lamp is checked before, during and after the press, so one that is stuck on
            // fails as well as one that does not light.
            EXPECT_FALSE(selected(c.lamp));
            key(c.key, true);
            EXPECT_TRUE(selected(c.lamp));
            key(c.key, false);
            EXPECT_FALSE(selected(c.lamp));
        }
    }

    TEST_F(UIMRXServiceKeys, WithoutTheSewingControllerTheLampsWatchTheOtherMachinesKeys)
    {
        enter(2, 40);
        // The same deck that showed card 1 with the controller shows card 0 here, since no
        // component has been registered.
        EXPECT_EQ(card("step40Lamp583x221Deck"), 0);
        EXPECT_TRUE(visible("step40Lamp583x221Card0"));
        EXPECT_EQ(card("step40Lamp73x136Deck"), 0);
        key(9, true);
        EXPECT_TRUE(selected("step40Lamp73x136Card0")) << "30 on both machines";
        // The key is released again, so that the test does not end with a key held down.
        key(9, false);
    }

} // namespace
} // namespace UIMRX
