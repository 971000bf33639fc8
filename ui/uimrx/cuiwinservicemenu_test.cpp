// The main service menu and the information screens over the real service
// window: navigation, show actions, optional equipment, the trace log, the
// dealer and customer data and the machine information.

#include "ui/uimrx/cuiwinservice.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/itracecontroller.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The number is cast to PARAM_ID as it stands, so a test can publish a text under a bare id.
    // The menu tests use it for 259, the word that decides whether menuScripts shows.
    PARI::CParameterPtr textParameter(std::int32_t id, const char* text)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(text)));
    }

    class UIMRXServiceMenu : public test::CServiceWindowFixture {
    protected:
        // The deck's value model holds the shown card as a float, so expected cards are compared
        // as floats too. The lambda writes to a local by reference, so onUi() must have finished
        // the work when it returns; -1 stands for no card read.
        float card(const char* deckName)
        {
            float value = -1.0F;
            onUi([&] { value = deck(deckName)->getValueModel()->getValue(); });
            return value;
        }
        // Changes the deck through its value model, past the buttons, so a test can go back to a
        // menu without the actions of an Esc button. The drain belongs to the same piece of UI
        // work: what the change queued is then handled before the test looks at the log.
        void select(const char* deckName, float value)
        {
            onUi([&] {
                deck(deckName)->getValueModel()->setValue(value);
                drain();
            });
        }
        // press() goes through the hit test, so a widget covered by another is not reached this
        // way; such a widget needs pressDirect().
        void pressOnUi(const char* name)
        {
            onUi([&] { press(name); });
        }
        bool shown(const char* name)
        {
            bool on = false;
            onUi([&] { on = onScreen(name); });
            return on;
        }
    };

    // The same two entries must come from the first show on entering 2,1 and from the return by
    // infoEsc. taken() empties the log as it returns it, so each comparison covers just the steps
    // since the last one.
    TEST_F(UIMRXServiceMenu, EachShowOfTheMenuRequestsIdleThenTheMonitor)
    {
        // Parameter 90 is watched before enter(), because its write comes with the first show of
        // the menu and would otherwise be missed.
        watchParameters({ 90 });
        enter(2, 1);
        EXPECT_EQ(taken(), (Texts { "mode 2,1", "param 90=1" }));
        pressOnUi("menuItem1");
        EXPECT_EQ(taken(), Texts {}) << "a chapter changes no mode";
        pressOnUi("infoEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
        EXPECT_EQ(taken(), (Texts { "mode 2,1", "param 90=1" }));
    }

    TEST_F(UIMRXServiceMenu, TheGridOpensItsChapters)
    {
        // Every button shown: the wireless foot control's and the scripts'.
        system->add("WFC");
        // The word is exact: "DEBUG" is what makes menuScripts pressable in the table below.
        publish(textParameter(259, "DEBUG"));
        enter(2, 1);
        taken();
        const struct {
            const char* button;
            float card;
        } cases[] = { { "menuItem1", 5 }, { "menuItem2", 2 }, { "menuItem3", 8 }, { "menuItem4", 3 },
            { "menuItem5", 11 }, { "menuItem6", 4 }, { "menuItem7", 1 }, { "menuItem8", 10 }, { "menuRunScripts", 7 },
            { "menuScripts", 6 }, { "menuBlank", 0 }, { "menuUnder7", 0 } };
        for (const auto& c : cases) {
            // Each round starts from card 0. This also gives the two blanks their meaning: they
            // expect card 0, so a press that navigated anywhere would be seen.
            select("mainDeck", 0.0F);
            // Showing the main menu makes requests of its own; they are dropped here so that the
            // comparison below holds just what the press caused.
            taken();
            // The blank lies beneath "7" (below): its own action, pressed
            // past the hit test.
            if (std::string(c.button) == "menuUnder7")
                onUi([&] { pressDirect(c.button); });
            else
                pressOnUi(c.button);
            EXPECT_EQ(card("mainDeck"), c.card) << c.button;
            // The display, embroidery and script screens ask for Idle when
            // shown; the standard scripts' card and its list page each do.
            const std::string b(c.button);
            // Counts the Idle requests by button, before the part that depends on the card:
            // menuRunScripts gives 2, menuItem2 gives 1, menuItem1 gives 0.
            const std::size_t idles = b == "menuRunScripts"                  ? 2
                : b == "menuItem2" || b == "menuItem7" || b == "menuScripts" ? 1
                                                                             : 0;
            // The signals menu and the adjustments' first page do too.
            EXPECT_EQ(taken(), Texts(idles + (c.card == 3 || c.card == 4 ? 1 : 0), "mode 2,1")) << c.button;
        }
        // "7" is drawn over its blank: the blank is added first, beneath.
        onUi([this] { EXPECT_EQ(built("menuTitle")->next(), built("menuUnder7")); });
    }

    TEST_F(UIMRXServiceMenu, ScriptsShowOnlyForTheDebugWordAndEightOnlyWithTheWirelessFootControl)
    {
        // A longer word, the same word in lower case and an empty text must all leave the button
        // hidden, so the comparison is of the whole word and minds its case.
        for (const char* word : { "DEBUG2", "debug", "" }) {
            publish(textParameter(259, word));
            enter(2, 1);
            EXPECT_FALSE(shown("menuScripts")) << word;
        }
        publish(textParameter(259, "DEBUG"));
        // The word arrives after the last enter(), and the button must appear on the delivered
        // change alone, without the menu being entered again.
        drainOnUi();
        EXPECT_TRUE(shown("menuScripts"));
        EXPECT_TRUE(shown("menuRunScripts")) << "the blank opens the script pages whatever the word";
        EXPECT_FALSE(shown("menuItem8")) << "no wireless foot control";
        EXPECT_FALSE(shown("infoItemE"));
    }

    TEST_F(UIMRXServiceMenu, OptionalButtonsFollowTheComponentsRegisteredAtTheBuild)
    {
        // Both components are registered before enter(): the optional buttons depend on what is
        // registered at the build, unlike the script button, which follows its parameter later.
        system->add("WFC");
        system->add("ASL");
        enter(2, 1);
        EXPECT_TRUE(shown("menuItem8"));
        pressOnUi("menuItem1");
        EXPECT_TRUE(shown("infoItemE"));
        pressOnUi("infoItemE");
        // Card 9 is the information deck's optional screen, which the table of the information
        // menu's test leaves out because that test registers no component.
        EXPECT_EQ(card("infoDeck"), 9.0F);
    }

    TEST_F(UIMRXServiceMenu, TheCheckoutButtonRunsItsScriptAnewOnEveryPress)
    {
        using namespace std::chrono_literals;
        // Waits 2 s, then asks for the settings to be saved.
        UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
            { UICI::test::textMember("checkouttests.xml",
                "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
                "<Element TYPE=\"CCmdWait\"><TimeoutMs>2000</TimeoutMs></Element>"
                "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message></Element>"
                "</Commands></CCmdComposite></OBJECT>") });
        enter(2, 1);
        // Drops the requests made on entering, so that the final list can prove that the presses
        // asked for no mode.
        taken();
        pressOnUi("menuCheckout");
        // The second press falls within the first script's 2 s wait. If it were ignored or
        // restarted the running script, just one "save" would come.
        oxf::test::advance(100ms);
        pressOnUi("menuCheckout");
        EXPECT_EQ(card("mainDeck"), 0.0F) << "it navigates nowhere";
        // The clock now stands 2200 ms after the first press and 2100 ms after the second, past
        // the 2000 ms wait of both scripts.
        oxf::test::advance(2100ms);
        EXPECT_EQ(taken(), (Texts { "save", "save" })) << "two scripts ran, and no mode was asked";
    }

    TEST_F(UIMRXServiceMenu, TheInformationMenuOpensItsScreensAndSubModes)
    {
        enter(2, 1);
        pressOnUi("menuItem1");
        taken();
        const struct {
            const char* button;
            float card; // -1: the information deck stays
            const char* mode;
        } cases[] = { { "infoItemA", 5, nullptr }, { "infoItemB", 6, nullptr }, { "infoItemC", 7, nullptr },
            { "infoItemD", 8, nullptr }, { "infoItemJ", 2, nullptr }, { "infoItemH", 4, nullptr },
            { "infoItemI", 3, nullptr }, { "infoItemG", 1, "mode 2,1" }, { "infoItemF", -1, "mode 2,24" },
            { "infoItemK", -1, "mode 2,27" }, { "infoBlank1", -1, nullptr }, { "infoBlank2", -1, nullptr },
            { "infoBlank3", -1, nullptr }, { "infoBlank4", -1, nullptr } };
        for (const auto& c : cases) {
            // Back to the information menu before each press; rows with -1 then expect the deck to
            // be still at 0, such as infoItemF, which asks for mode 2,24 but turns no card.
            select("infoDeck", 0.0F);
            EXPECT_EQ(taken(), Texts {}) << "the menu shows without a request";
            pressOnUi(c.button);
            EXPECT_EQ(card("infoDeck"), c.card < 0 ? 0.0F : c.card) << c.button;
            // A row without a mode expects an empty list, so an unwanted request fails the test as
            // much as a missing one.
            EXPECT_EQ(taken(), c.mode != nullptr ? Texts { c.mode } : Texts {}) << c.button;
        }
        select("infoDeck", 0.0F);
        pressOnUi("infoEsc");
        EXPECT_EQ(card("mainDeck"), 0.0F);
    }

    TEST_F(UIMRXServiceMenu, TheSettingsBackupRequestsIdleOnEachShowAndItsSubModes)
    {
        enter(2, 1);
        pressOnUi("menuItem1");
        // The second round opens the page again after backupEsc; a request made just on the first
        // show would fail there.
        for (int round = 0; round < 2; ++round) {
            taken();
            pressOnUi("infoItemG");
            EXPECT_EQ(taken(), Texts { "mode 2,1" });
            // Neither button leaves the page, as backupLoad and backupEsc can still be pressed
            // after it. Both requests are then compared together, in the order of the presses.
            pressOnUi("backupSave");
            pressOnUi("backupLoad");
            EXPECT_EQ(taken(), (Texts { "mode 2,20", "mode 2,21" }));
            pressOnUi("backupEsc");
            EXPECT_EQ(card("infoDeck"), 0.0F);
        }
    }

} // namespace
} // namespace UIMRX
