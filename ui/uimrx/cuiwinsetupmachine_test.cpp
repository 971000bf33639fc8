// The machine settings of the setup over the real window: the menu and its
// header, the language list, the display and sewing light page and the
// reset pages.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "links/testing/adxfakedevices.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cvariant.h"
#include "persistence/sddi/idevicemgr.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "ui/uicstp/cuiactionstpdeletepersonalsewingprogram.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // Built on false, with the wanted value laid over it as the temporary one. The default
    // therefore stays false even for flag(322, true).
    PARI::CParameterPtr flag(std::int32_t id, bool value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(false)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // The three values are the default 50, the lower bound 10 and the upper bound 100. The
    // brightness test relies on them: 97 plus a step of 5 stops at 100, and the dial counts as off
    // at 50.
    PARI::CParameterPtr brightness(std::int32_t id, std::int32_t value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(50), new PARI::CVariant(10), new PARI::CVariant(100)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    // A list of languages, each a plain item.
    class CLanguages : public UIF::CUIFDefaultValueModel {
    public:
        // The range carries the count: indices run from 0 to count - 1, so 17 languages give 0 to
        // 16 and a single one gives 0 to 0. The count must be at least 1, or the maximum falls
        // below the minimum.
        explicit CLanguages(int count)
        {
            setMin(0.0F);
            setMax(static_cast<float>(count - 1));
            UIF::assignReference(
                mItem, static_cast<UIF::CUIFPresentationModel*>(new UIF::CUIFDefaultPresentationModel()));
        }
        // Gives back the reference taken in the constructor.
        ~CLanguages() override { UIF::dropReference(mItem); }
        // One model stands for whatever index is asked, so a test can tell a filled cell from an
        // empty one but not one language from another.
        UIF::CUIFPresentationModel* getItemModel(float) override { return mItem; }

    private:
        UIF::CUIFPresentationModel* mItem = nullptr;
    };

    // The languages model of the factory alone.
    class CFactory : public UIF::IUIFBitmapStreamFactory {
    public:
        // The count is read when the model is made. A test must set languages before open(), as a
        // later change does not reach a model that exists already.
        UIF::CUIFValueModel* createLanguagesModel() override { return new CLanguages(languages); }
        UIF::CUIFValueModel* createThemesModel() override { return new UIF::CUIFDefaultValueModel(); }
        UIF::CUIFValueModel* createTexturesModel() override { return new UIF::CUIFDefaultValueModel(); }
        const std::uint8_t* getPlaceholderBitmap(const char*, std::uint32_t& length) override
        {
            length = 0;
            return nullptr;
        }
        UIF::IUIFStreamReader* openBitmap(const char*) override { return nullptr; }
        bool hasBitmap(const char*) override { return false; }
        void setLanguage(const char*) override {}
        int languages = 1;
    };

    // Records the scope of each factory reset that reaches the peer and lends the window a factory
    // whose number of languages the test picks. Tests choose the subsystems through open() and
    // then move between cards by deck name.
    class UIMRXSetupMachine : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            // The log is made on the peer's thread and taken down there too.
            runOn(peer, [this] {
                // The scope is kept as a number in scopes, which the peer's thread fills. A test
                // therefore settles before it reads or clears the vector.
                resets = std::make_unique<CLog<PARI::CMsgPARResetParameterToFactory>>([this](const auto& m) {
                    scopes.push_back(m.getAppScope());
                    return std::string();
                });
            });
        }
        void TearDown() override
        {
            // The log's callback writes to this fixture, so it goes first, while scopes and the
            // peer still exist.
            runOn(peer, [this] { resets.reset(); });
            CSetupWindowFixture::TearDown();
            // The instance points at a member of this fixture. It is cleared after the window's
            // teardown and before the member dies, so a later test in the process finds no
            // dangling factory.
            UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
        }
        // The setup entered with the subsystems named, on the machine settings.
        void open(std::initializer_list<const char*> subsystems = {})
        {
            // A test that needs parameter values at the start publishes them before it calls
            // open().
            registered(subsystems);
            // Changes asked of these three parameters show up in requests(), for example as
            // "change 322=1". 322 is the light switch, 321 and 75 are the two brightnesses.
            listen({ 75, 321, 322 });
            onUi([&] {
                // This has to precede enter(): the binding of the language list asks for the
                // instance and yields no model when there is none.
                UIF::IUIFBitmapStreamFactory::setInstance(&factory);
                enter(1);
                ticks(1);
                select("setupDeck", 4);
                ticks(11);
            });
        }
        // Lets two widgets of different widths be compared by their middles. The halving drops the
        // remainder, so edges 10 and 15 give 12.
        int centre(const std::string& name) const
        {
            const PegRect r = built(name)->outerRect();
            return (r.left + r.right) / 2;
        }

        // Held by value, so it lives as long as the fixture.
        CFactory factory;
        std::unique_ptr<CLog<PARI::CMsgPARResetParameterToFactory>> resets;
        std::vector<std::int32_t> scopes;
    };

    TEST_F(UIMRXSetupMachine, TheMenuOpensItsPagesAndAsksForSetupIdleOnEveryShow)
    {
        struct SButton {
            const char* name;
            std::int16_t x, y;
            const char* help;
            int card;
        };
        open();
        // requests() hands over what has come in since the last call and starts afresh. A bare
        // call, as in the loop below, throws away the traffic of the steps before it.
        const Texts entry = requests();
        ASSERT_FALSE(entry.empty());
        // Just the last entry is compared, since entering the setup may ask for other things
        // first.
        EXPECT_EQ(entry.back(), "mode 3,1");
        for (const SButton b : { SButton { "machineMenuLanguage", 45, 85, "w5067", 1 },
                 SButton { "machineMenuDisplay", 285, 85, "w4607", 2 },
                 SButton { "machineMenuReset", 45, 265, "w4614", 5 },
                 SButton { "machineMenuService", 285, 265, "w5068", 4 },
                 SButton { "machineMenuInformation", 525, 265, "w4612", 3 } }) {
            onUi([&] {
                // Both corners belong to the rectangle, so a button is 230 by 170 pixels: the
                // language button runs from 45, 85 to 274, 254.
                EXPECT_EQ(built(b.name)->outerRect(), PegRect(b.x, b.y, b.x + 229, b.y + 169)) << b.name;
                EXPECT_EQ(std::string(built(b.name)->getHelpId()), b.help) << b.name;
                click(b.name);
                // Cards 3 and 4 are empty panels yet, which a deck leaves unshown.
                EXPECT_EQ(deck("machineDeck")->getValueModel()->getValue(), static_cast<float>(b.card)) << b.name;
            });
            // Drops what the opened page asked for, so that the next comparison sees the menu's
            // own request alone.
            requests();
            onUi([this] { select("machineDeck", 0); });
            EXPECT_EQ(requests(), Texts { "mode 3,1" }) << b.name;
        }
        // Also after the reset menu asked for its own sub mode.
        onUi([this] {
            click("machineMenuReset");
            click("resetCategory");
            EXPECT_EQ(shown("machineDeck"), 0);
        });
        // The first request comes from showing the reset menu, the second from the machine menu
        // that its category crumb brings back.
        EXPECT_EQ(requests(), (Texts { "mode 3,119", "mode 3,1" }));
    }

    TEST_F(UIMRXSetupMachine, TheCalibrationWithoutATouchControlChangesNothing)
    {
        open();
        requests();
        onUi([this] {
            EXPECT_EQ(std::string(built("machineMenuCalibrate")->getHelpId()), "w4610");
            click("machineMenuCalibrate");
            EXPECT_EQ(shown("machineDeck"), 0);
            EXPECT_EQ(shown("setupDeck"), 4);
        });
        // The menu is never left here, so not even its own "mode 3,1" is asked for again.
        EXPECT_EQ(requests(), Texts {});
    }

    TEST_F(UIMRXSetupMachine, APageLeftThroughTheSetupCrumbIsShownAgainAndTheCloseLeavesTheSetup)
    {
        open();
        onUi([this] {
            click("machineMenuLanguage");
            // The crumb turns the outer deck to card 0 and leaves the machine deck on its language
            // page, which is why the menu is skipped on the way back in.
            click("languageCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        requests();
        onUi([this] {
            click("menuFiveMachine");
            EXPECT_EQ(shown("machineDeck"), 1);
        });
        EXPECT_EQ(requests(), Texts {}) << "no menu shown";
        // The first round closes from the language page that is still open, the second from the
        // machine menu.
        for (const char* close : { "languageClose", "machineMenuClose" }) {
            onUi([&] {
                if (std::string(close) == "machineMenuClose")
                    select("machineDeck", 0);
            });
            // Selecting the menu asks for "mode 3,1" in the second round. That is taken out here
            // so that the close is compared alone.
            requests();
            onUi([&] {
                click(close);
                // The close does not turn the deck itself. It asks for the previous run mode, and
                // the card stays until something answers.
                EXPECT_EQ(shown("setupDeck"), 4) << close;
            });
            EXPECT_EQ(requests(), Texts { "previous run mode" }) << close;
        }
    }

    // One case: the number of languages, the counter expected on the first page, and whether the
    // page buttons show.
    struct SLanguages {
        int languages;
        const char* counter;
        bool paging;
    };

    class UIMRXSetupLanguages : public UIMRXSetupMachine, public testing::WithParamInterface<SLanguages> {
    protected:
        // Whether the paging button shows: its model says so.
        bool pagingShown(const std::string& name) const { return built(name)->getPresentationModel()->isVisible(); }
    };

    TEST_P(UIMRXSetupLanguages, TheListLaysOutSixteenAPageAndPagesBySixteen)
    {
        const SLanguages c = GetParam();
        factory.languages = c.languages;
        // The option is the process's: no application of this test has set
        // it, whatever an earlier test in the process left.
        UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
        open();
        onUi([&] {
            select("machineDeck", 1);
            EXPECT_EQ(textOf("languagePosition"), c.counter);
            // All on one page, the page buttons are hidden until an
            // application sets the list option.
            EXPECT_EQ(pagingShown("languageNext"), c.paging);
            EXPECT_EQ(pagingShown("languagePrev"), c.paging);
            if (c.paging) {
                // On the first page there is a next page but no previous one.
                EXPECT_TRUE(built("languageNext")->isEnabled());
                EXPECT_FALSE(built("languagePrev")->isEnabled());
            }
            // Four columns 162 apart and rows 65 apart. Item 5 is in column 1, row 1: x = -5 + 162
            // + 75 = 232 and y = 65 + 110 = 175. Cells are 180 wide, so neighbours in a row share
            // 18 pixels, while the rows just touch.
            for (int k = 0; k < 16; ++k) {
                const std::string item = "languageItem" + std::to_string(k);
                const int x = -5 + 162 * (k % 4) + 75;
                const int y = 65 * (k / 4) + 110;
                // A cell past the last language exists but has no model; with 1 language that
                // holds for items 1 to 15.
                EXPECT_EQ(built(item)->getPresentationModel() != nullptr, k < c.languages) << item;
                if (k < c.languages) {
                    EXPECT_EQ(built(item)->outerRect(), PegRect(x, y, x + 179, y + 64)) << item;
                }
            }
            // 17 is one full page and one language over, so the second page fills item 0 and must
            // empty item 1, which was in use on the first.
            if (c.languages == 17) {
                click("languageNext");
                EXPECT_EQ(textOf("languagePosition"), "2 / 2");
                EXPECT_NE(built("languageItem0")->getPresentationModel(), nullptr);
                EXPECT_EQ(built("languageItem1")->getPresentationModel(), nullptr);
                EXPECT_FALSE(built("languageNext")->isEnabled());
                EXPECT_TRUE(built("languagePrev")->isEnabled());
            }
        });
    }

    // 16 is the last count that fits one page and 17 the first that needs two. 40 gives two full
    // pages and a third with 8.
    INSTANTIATE_TEST_SUITE_P(Counts, UIMRXSetupLanguages,
        testing::Values(SLanguages { 1, "1 / 1", false }, SLanguages { 16, "1 / 1", false },
            SLanguages { 17, "1 / 2", true }, SLanguages { 40, "1 / 3", true }));

    TEST_F(UIMRXSetupMachine, APageButtonHeldRepeatsAfterNineTicksThenEverySeven)
    {
        // 80 languages make five pages, so the held button never reaches the last page, where it
        // would be disabled and the repeat could not be told from the end of the list.
        factory.languages = 80;
        open();
        onUi([this] {
            select("machineDeck", 1);
            touch("languageNext", PegMessage::pointerDown);
            EXPECT_EQ(textOf("languagePosition"), "2 / 5") << "on the press";
            // One tick short of the first repeat, then the ninth tick brings it. The pair of
            // checks pins the delay from both sides, and the next pair does the same for the
            // interval of 7.
            ticks(8);
            EXPECT_EQ(textOf("languagePosition"), "2 / 5");
            ticks(1);
            EXPECT_EQ(textOf("languagePosition"), "3 / 5") << "the first repeat after 9 ticks";
            ticks(6);
            EXPECT_EQ(textOf("languagePosition"), "3 / 5");
            ticks(1);
            EXPECT_EQ(textOf("languagePosition"), "4 / 5") << "then every 7";
            touch("languageNext", PegMessage::pointerUp);
            // Nine ticks are enough for either delay to run out, so a repeat still pending after
            // the release would show.
            ticks(9);
            EXPECT_EQ(textOf("languagePosition"), "4 / 5") << "the release ends it";
        });
    }

    TEST_F(UIMRXSetupMachine, TheLightSwitchShowsItsControlsAndMapsKnobTwoWhileOn)
    {
        // Published before open(), so the page starts with the light off and its off card shown.
        publish(flag(322, false));
        publish(brightness(321, 50));
        publish(brightness(75, 50));
        open();
        std::vector<std::size_t> before;
        onUi([&] {
            // The number of bindings per knob before the page is shown. Later checks count from
            // here, so they do not depend on what the window has bound already.
            before = knobs.bindings();
            select("machineDeck", 2);
            // The page takes knob 1 as soon as it shows; knob 2 is added with the light's own card
            // and goes with it.
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] }));
            EXPECT_EQ(shown("lightDeck"), 0);
            click("lightOffPlus");
            EXPECT_EQ(std::string(built("lightOffDial")->getHelpId()), "w4744");
            EXPECT_EQ(std::string(built("lightSwitch")->getHelpId()), "w4683");
        });
        requests();
        onUi([this] { click("lightSwitch"); });
        EXPECT_EQ(requests(), Texts { "change 322=1" }) << "the inactive pictures send nothing";
        // The click merely asks for the change. The test answers in the owner's place by
        // publishing the new value, and the card and knob 2 are checked after that.
        publish(flag(322, true));
        onUi([&] {
            EXPECT_EQ(shown("lightDeck"), 1);
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
        });
        publish(flag(322, false));
        onUi([&] { EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] })); });
        // Switched on once more so that both knobs are bound when the page is left, which is the
        // case the last check needs.
        publish(flag(322, true));
        onUi([&] {
            click("displayCategory");
            EXPECT_EQ(knobs.bindings(), before) << "leaving pops both";
        });
    }

    TEST_F(UIMRXSetupMachine, TheBrightnessStepsByFiveClampedAndTheDialIsOffAtTheDefault)
    {
        publish(flag(322, true));
        // 97 and a step of 5 would give 102, beyond the maximum of 100.
        publish(brightness(75, 97));
        publish(brightness(321, 50));
        open();
        onUi([this] { select("machineDeck", 2); });
        requests();
        onUi([this] {
            EXPECT_EQ(std::string(built("displayMinus")->getHelpId()), "w4763");
            EXPECT_EQ(std::string(built("displayPlus")->getHelpId()), "w4764");
            click("displayPlus");
        });
        EXPECT_EQ(requests(), Texts { "change 75=100" }) << "clamped to the maximum";
        // With the published value at the maximum the plus button is disabled, and the click on it
        // must send nothing. The comparison at the end proves it, as it holds the one change of
        // 321.
        publish(brightness(75, 100));
        onUi([this] {
            EXPECT_FALSE(built("displayPlus")->isEnabled());
            click("displayPlus");
            EXPECT_FALSE(built("lightDial")->isEnabled()) << "at the default";
            // The marker stands at the default, so at 50 the handle lies right over it.
            EXPECT_EQ(centre("lightSliderHandle"), centre("lightSliderMarker"));
            click("lightMinus");
        });
        EXPECT_EQ(requests(), Texts { "change 321=45" });
    }

    TEST_F(UIMRXSetupMachine, TheResetMenuFollowsTheSewingControllerAndItsDeckStartsAtTheMenu)
    {
        open({ "SWC" });
        onUi([this] {
            select("machineDeck", 5);
            // With the sewing controller registered the layout of six buttons is used.
            EXPECT_EQ(shown("resetLayoutDeck"), 1);
            for (const char* name : { "resetSixEmbroidery", "resetSixPcCard", "resetSixMyDesign", "resetSixAll",
                     "resetSixSewing", "resetSixPersonal" })
                EXPECT_EQ(built(name)->outerRect().right - built(name)->outerRect().left, 349) << name;
            // The catalogues are empty and no personal program is stored.
            EXPECT_FALSE(built("resetSixMyDesign")->isEnabled());
            // A button over a catalogue goes by its number of entries, so an empty one turns it
            // off. The settings buttons have nothing to count.
            EXPECT_FALSE(built("resetSixPcCard")->isEnabled());
            EXPECT_FALSE(built("resetSixPersonal")->isEnabled());
            EXPECT_TRUE(built("resetSixSewing")->isEnabled());
            click("resetSixEmbroidery");
            EXPECT_EQ(shown("resetDeck"), 5);
            // Leaves while the confirmation on card 5 is open. Coming back must not land on that
            // confirmation again.
            select("machineDeck", 0);
            select("machineDeck", 5);
            EXPECT_EQ(shown("resetDeck"), 0) << "the menu on every show";
        });
    }

    TEST_F(UIMRXSetupMachine, EachSettingsConfirmationResetsItsScopeAndCancelAndCloseLeaveNothing)
    {
        struct SCard {
            int card;
            std::int32_t scope;
        };
        open({ "SWC" });
        onUi([this] { select("machineDeck", 5); });
        requests();
        // The scope for everything, 12, is the sum of the embroidery's 4 and the sewing's 8.
        for (const SCard c : { SCard { 6, 12 }, SCard { 5, 4 }, SCard { 4, 8 } }) {
            const std::string p = c.card == 6 ? "confirmAll" : c.card == 5 ? "confirmEmbroidery" : "confirmSewing";
            onUi([&] {
                select("resetDeck", c.card);
                click(p + "Cancel");
                EXPECT_EQ(shown("resetDeck"), 0) << p;
                select("resetDeck", c.card);
                click(p + "Close");
                EXPECT_EQ(shown("resetDeck"), 0) << p;
                EXPECT_EQ(shown("machineDeck"), 5) << p;
            });
            // The resets arrive on another thread. Without the wait an empty list would prove
            // nothing, as a wrongly sent reset could still be on its way.
            oxf::test::settle();
            EXPECT_TRUE(scopes.empty()) << p;
            onUi([&] {
                select("resetDeck", c.card);
                click(p + "Confirm");
                EXPECT_EQ(shown("resetDeck"), 0) << p;
            });
            oxf::test::settle();
            // Comparing the whole vector also catches a reset sent twice.
            EXPECT_EQ(scopes, std::vector<std::int32_t> { c.scope }) << p;
            // Emptied for the next card, whose first check expects no scope at all.
            scopes.clear();
        }
        const Texts seen = requests();
        // The close of a confirmation returns to the reset menu; unlike the close of the language
        // page it must not leave the setup.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "previous run mode"), 0);
    }

    TEST_F(UIMRXSetupMachine, ThePersonalProgramsConfirmationDeletesAfterAnEmbroideryScopeToo)
    {
        open({ "SWC" });
        // The window hands out its own action object, the same one the pages work on, so its scope
        // can be watched as cards change.
        auto* deletion = dynamic_cast<UICStp::CUIActionStpDeletePersonalSewingProgram*>(
            window->getDeletePersonalSewingProgramAction());
        ASSERT_NE(deletion, nullptr);
        onUi([&] {
            select("machineDeck", 5);
            select("resetDeck", 5);
            EXPECT_EQ(deletion->getAppScope(), 4U) << "the embroidery scope";
            click("confirmEmbroideryCancel");
            select("resetDeck", 1);
            // The scope outlasts the card that set it. If the personal card did not set its own,
            // the deletion would run with the 4 left over from the embroidery card.
            EXPECT_EQ(deletion->getAppScope(), 12U) << "its show sets the scope of all";
            click("confirmPersonalConfirm");
            EXPECT_EQ(shown("resetDeck"), 0);
        });
        oxf::test::settle();
        // Personal programs are deleted entry by entry, not through a parameter reset, so the log
        // must stay empty.
        EXPECT_TRUE(scopes.empty()) << "no factory reset";
    }

    // The reset pages over stored personal data: a combination, a personal
    // program and a design, each on its device.
    class UIMRXSetupReset : public UIMRXSetupMachine {
    protected:
        // deletions() reports in this order, and the expected lists of the confirmations are
        // written to match it.
        static constexpr std::array<const char*, 4> kDevices { "MyCombination", "Personal", "MyDesign", "EBY_PC_CARD" };

        // Puts the fake devices and their entries in place ahead of the window. The card device
        // gets no entry on purpose: the last test needs one catalogue that stays empty.
        void beforeSetup() override
        {
            devices = std::make_unique<ADXTest::CFakeDeviceMGR>(peer.thread.get());
            for (const char* name : kDevices)
                stores[name] = &devices->addDevice(name);
            stores["MyCombination"]->entry("c1.cmb", "combination");
            stores["Personal"]->entry("p1.pat", "program");
            stores["MyDesign"]->entry("d1.dsg", "design");
            SDDI::IDeviceMGR::setInstance(devices.get());
            runOn(peer, [this] {
                // Noted as "layer,argument", so a reset of layer 2 with argument 1 reads "2,1".
                stitchResets = std::make_unique<CLog<SWCI::CMsgSWCResetStitchSettings>>(
                    [](const auto& m) { return std::to_string(m.getLayer()) + "," + std::to_string(m.getArgument()); });
            });
        }
        void TearDown() override
        {
            runOn(peer, [this] { stitchResets.reset(); });
            // The window goes while the device manager still stands, since its catalogues work on
            // it. Then the manager is withdrawn as the instance, and destroyed last.
            UIMRXSetupMachine::TearDown();
            SDDI::IDeviceMGR::clearInstance(devices.get());
            devices.reset();
        }
        // The reset menu, its mode entered, as the main application runs it:
        // the catalogues start on the manager and the mode reads the
        // personal ones again.
        void openReset()
        {
            // With the embroidery, whose catalogues the mode reads again too.
            open({ "SWC", "EBY" });
            onUi([this] { startCatalogues(); });
            onUi([this] {
                select("machineDeck", 5);
                // 119 is the sub mode the reset menu asks for as "mode 3,119". The test enters it
                // itself, in the place of the main application.
                enter(119);
            });
            // Both calls discard their results: they move the marks past the traffic of the start,
            // so a test sees just what its own clicks cause.
            deletions();
            requests();
        }
        // The devices asked to delete an entry since the last look.
        std::vector<std::string> deletions()
        {
            oxf::test::settle();
            std::vector<std::string> asked;
            for (const char* name : kDevices) {
                // A device keeps its whole history, so the mark in mSeen tells how far it was
                // read. With a mark of 3 and 5 requests, entries 3 and 4 are searched. A device
                // not looked at before starts from 0.
                const std::vector<std::string> all = stores[name]->requests();
                std::size_t& seen = mSeen[name];
                const bool deleting = std::any_of(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end(),
                    [](const std::string& r) { return r.rfind("deleteCatalog", 0) == 0; });
                // The mark moves on even when nothing was deleted, or old requests would be
                // searched again.
                seen = all.size();
                if (deleting)
                    asked.push_back(name);
            }
            return asked;
        }

        std::unique_ptr<ADXTest::CFakeDeviceMGR> devices;
        // Plain pointers into the devices that the manager owns; they are not to be used once it
        // is reset.
        std::map<std::string, ADXTest::CFakeDevice*> stores;
        std::map<std::string, std::size_t> mSeen;
        std::unique_ptr<CLog<SWCI::CMsgSWCResetStitchSettings>> stitchResets;
    };

    struct SConfirmation {
        int card;
        const char* prefix;
        // The embroidery settings' card shown and cancelled first.
        bool afterEmbroidery;
        // What is expected to arrive: the scopes of the parameter resets, the stitch resets as
        // "layer,argument", and the devices asked to delete, in the order of kDevices.
        std::vector<std::int32_t> scopes;
        Texts stitchResets;
        std::vector<std::string> deleted;
    };

    class UIMRXSetupConfirmations : public UIMRXSetupReset, public testing::WithParamInterface<SConfirmation> {};

    TEST_P(UIMRXSetupConfirmations, EachConfirmationSendsItsResetsAndDeletesItsEntries)
    {
        const SConfirmation c = GetParam();
        openReset();
        onUi([&] {
            if (c.afterEmbroidery) {
                // Leaves the embroidery scope behind in the shared deletion action, so the card
                // that follows has to replace it.
                select("resetDeck", 5);
                click("confirmEmbroideryCancel");
            }
            select("resetDeck", c.card);
            click(std::string(c.prefix) + "Confirm");
            EXPECT_EQ(shown("resetDeck"), 0) << "the menu again";
        });
        // Called first because it settles; the two logs below are then read after the messages
        // have arrived.
        EXPECT_EQ(deletions(), c.deleted);
        EXPECT_EQ(scopes, c.scopes);
        EXPECT_EQ(stitchResets->take(), c.stitchResets);
    }

    // The cards for all and for sewing differ in their scope alone. The embroidery card touches no
    // stored entry, while the personal and the design cards delete without any reset.
    INSTANTIATE_TEST_SUITE_P(Cards, UIMRXSetupConfirmations,
        testing::Values(SConfirmation { 6, "confirmAll", false, { 12 }, { "2,1" }, { "MyCombination", "Personal" } },
            SConfirmation { 5, "confirmEmbroidery", false, { 4 }, {}, {} },
            SConfirmation { 4, "confirmSewing", false, { 8 }, { "2,1" }, { "MyCombination", "Personal" } },
            SConfirmation { 1, "confirmPersonal", true, {}, {}, { "MyCombination", "Personal" } },
            SConfirmation { 2, "confirmMyDesign", false, {}, {}, { "MyDesign" } }),
        [](const testing::TestParamInfo<SConfirmation>& info) {
            // A test name may hold only letters, digits and underscores, so it is put together
            // from the widget prefix and a plain suffix.
            return std::string(info.param.prefix) + (info.param.afterEmbroidery ? "AfterEmbroidery" : "");
        });

    TEST_F(UIMRXSetupReset, ACatalogueButtonIsEnabledOnceItsDeviceHoldsAnEntry)
    {
        openReset();
        onUi([this] {
            // Left and shown again so that the buttons are judged on a fresh show, after the
            // catalogues have read their devices.
            select("machineDeck", 0);
            select("machineDeck", 5);
            // The one stored design is enough to enable the button.
            EXPECT_TRUE(built("resetSixMyDesign")->isEnabled());
            EXPECT_FALSE(built("resetSixPcCard")->isEnabled()) << "still empty";
        });
    }

} // namespace
} // namespace UIMRX
