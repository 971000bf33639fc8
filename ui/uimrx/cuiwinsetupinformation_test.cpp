// The machine information of the setup over the real window: the menu, the
// software version page, the dealer lines edited in the entry box, and the
// trace log page with its debug view and its file.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/crecordedboxes.h"
#include "ui/testing/csetupwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"
#include "trace/testing/csnapshottracecontroller.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // Card numbers: this one is selected in the setup deck, the next in the machine deck. Together
    // they lead to the information menu.
    constexpr int kMachineSettings = 4;
    constexpr int kInformation = 3;

    // A null value makes a parameter without a value, which the debug view's test uses as one of
    // its cases.
    PARI::CParameterPtr parameter(std::int32_t id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }

    PARI::CParameterPtr text(std::int32_t id, const std::string& value)
    {
        return parameter(id, new PARI::CVariant(value.c_str()));
    }

    // The fixed "UIC" and "UI" give each record the row text "UIC/UI>" followed by its own text,
    // which page(first, last) and the file checks rely on.
    TCSI::CLogSnapshotEntry record(std::int32_t type, const std::string& text)
    {
        return TCSI::snapshotRecord(type, text, "UIC", "UI");
    }

    // Starts each test on the information menu, with message boxes that answer from a script and
    // file access confined to a temporary folder. Window calls go through onUi(); publishing
    // parameters and reading requests happen outside it.
    class UIMRXSetupInformation : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            // Registered before the window is entered, so that what the trace log writes lands
            // under the temporary folder.
            FSAI::IAbstractFactory::registerInstance(&files);
            boxes = new test::CRecordedBoxes(boxLog);
            onUi([this] {
                UICUtil::IUIWinMsgBox::installFactory(boxes);
                enter(1);
                ticks(1);
                select("setupDeck", kMachineSettings);
                select("machineDeck", kInformation);
                ticks(11);
            });
            // Reading the requests also clears them. This drops what entering the setup has sent,
            // so a test compares its own requests alone.
            requests();
        }
        void TearDown() override
        {
            // The boxes are taken out on the UI thread while the window still runs. The file
            // factory goes after the base class has torn the window down, so file access stays
            // registered until then.
            onUi([] { UICUtil::IUIWinMsgBox::uninstallFactory(); });
            CSetupWindowFixture::TearDown();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }
        // The information deck to card k, its tail played. UI thread.
        void page(int card)
        {
            select("infoDeck", card);
            ticks(11);
        }
        std::string textOf(const std::string& name) const { return shownText(built(name)->getPresentationModel()); }
        // Gives "" when the model, its provider or the text is null, so a check on an empty row
        // cannot tell a missing text from an empty one.
        static std::string shownText(UIF::CUIFPresentationModel* model)
        {
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        // The texts of the ten trace rows, "" for an empty one. UI thread.
        Texts rows() const
        {
            Texts out;
            for (int k = 0; k < 10; ++k)
                out.push_back(textOf("traceRow" + std::to_string(k)));
            return out;
        }
        // Rows "UIC/UI>first" to "UIC/UI>last", then empty ones to ten.
        static Texts page(int first, int last)
        {
            Texts out;
            for (int i = first; i <= last; ++i)
                out.push_back("UIC/UI>" + std::to_string(i));
            // Fills up with empty strings: page(20, 24) has five texts and then five empty rows,
            // the same length as rows() returns.
            out.resize(10);
            return out;
        }
        // Tests the flag that makes a button fire at the press instead of the release. A widget
        // that is not clickable gives false.
        bool keepsFrame(const std::string& name) const
        {
            auto* clickable = dynamic_cast<UIF::CUIFClickable*>(built(name));
            return clickable != nullptr && (clickable->getStyle() & UIF::CUIFClickable::kStyleFireOnPress) != 0;
        }
        // Reads in binary mode, so the "\r\n" line ends stay as written and can be compared. A
        // file that cannot be opened gives "".
        std::string file(const std::string& path) const
        {
            std::ifstream in(data.path() / path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
        // The right and bottom edges of a PegRect belong to it, hence the minus 1: rect(55, 91,
        // 70, 70) runs from 55 to 124 and from 91 to 160.
        static PegRect rect(int x, int y, int w, int h)
        {
            return PegRect(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x + w - 1), static_cast<std::int16_t>(y + h - 1));
        }

        // Keep this above the file factory: members are initialised in the order they are
        // declared, and the factory is built from this folder's path.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        MachineTest::CLog boxLog;
        // Installed for the test, owned by the message-box frame.
        test::CRecordedBoxes* boxes = nullptr;
    };

    TEST_F(UIMRXSetupInformation, TheMenuOpensItsPagesAndEveryCloseLeavesTheSetup)
    {
        struct SCell {
            const char* name;
            const char* help;
            int card;
        };
        for (const SCell c : { SCell { "infoMenuVersion", "w5074", 1 }, SCell { "infoMenuDealer", "w5075", 2 },
                 SCell { "infoMenuTrace", "w5076", 3 } }) {
            onUi([&] {
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                UIF::CUIFValueModel* model = deck("infoDeck")->getValueModel();
                // The card is the value's distance from the model's minimum, so the check holds
                // whatever number the deck starts counting at.
                EXPECT_EQ(model->getValue() - model->getMin(), static_cast<float>(c.card)) << c.name;
                select("infoDeck", 0);
            });
        }
        onUi([this] {
            for (const char* close : { "versionClose", "dealerClose", "traceClose" }) {
                // The first letter picks the page that holds the button: 'v' for version is card
                // 1, 'd' for dealer card 2, and the trace page card 3.
                page(close[0] == 'v' ? 1 : close[0] == 'd' ? 2 : 3);
                click(close);
                // Closing leaves the deck on its page; it does not lead back to the menu. What it
                // does is ask for the previous run mode, which is counted below.
                EXPECT_NE(shown("infoDeck"), 0) << close;
            }
            // The trace page is still open from the loop. Its crumb goes up to the menu and sends
            // no request.
            click("traceInfo");
            EXPECT_EQ(shown("infoDeck"), 0);
            click("infoMenuClose");
        });
        // Three page closes and the menu's own close make four requests.
        EXPECT_EQ(requests(), Texts(4, "previous run mode"));
        // Left by the machine-settings crumb and entered again: the last page.
        onUi([this] {
            click("infoMenuDealer");
            click("dealerMachine");
            EXPECT_EQ(shown("machineDeck"), 0);
            click("machineMenuInformation");
            ticks(11);
            // The information deck keeps its card while the machine deck is elsewhere, so the
            // dealer page, card 2, is back without a new choice.
            EXPECT_EQ(shown("infoDeck"), 2);
        });
    }

    TEST_F(UIMRXSetupInformation, TheVersionPageShowsSizesInWholeKilobytesAndTheLogoWithTheDrive)
    {
        struct SSize {
            float value;
            const char* text;
        };
        publish(parameter(474, new PARI::CVariant(std::int32_t { 12 })));
        publish(parameter(946, new PARI::CVariant(false)));
        onUi([this] {
            select("infoDeck", 1);
            // The empty card: nothing right of the embroidery module's version.
            EXPECT_EQ(deck("versionLogoDeck")->getValueModel()->getValue(), 0.0F);
            EXPECT_LT(shown("versionLogoDeck"), 1);
            EXPECT_EQ(textOf("versionStitches"), "12");
        });
        // The halves show the rounding away from zero: 2.5 becomes 3 and -2.5 becomes -3, where
        // "%.0f" alone would round to the even 2 and -2. The large value shows that the figure is
        // not divided by 1024 again.
        for (const SSize c : { SSize { 524288.0F, "524288 KB" }, SSize { 2.5F, "3 KB" }, SSize { -2.5F, "-3 KB" } }) {
            publish(parameter(457, new PARI::CVariant(c.value)));
            onUi([&] { EXPECT_EQ(textOf("versionRam"), c.text) << c.value; });
        }
        publish(parameter(474, new PARI::CVariant(std::int32_t { 13 })));
        publish(parameter(946, new PARI::CVariant(true)));
        onUi([this] {
            drain();
            EXPECT_EQ(textOf("versionStitches"), "13");
            // The same parameter that was false above is now true, and the logo's deck moves from
            // its empty card to card 1 while the page stays open.
            EXPECT_EQ(shown("versionLogoDeck"), 1);
        });
    }

    TEST_F(UIMRXSetupInformation, EachDealerLineIsEditedInTheEntryBoxAndFollowsItsParameter)
    {
        struct SLine {
            int n;
            int y;
            const char* help;
        };
        listen({ 284, 285, 286, 287 });
        publish(text(284, "First"));
        onUi([this] { page(2); });
        for (const SLine c : { SLine { 1, 91, "w4705" }, SLine { 2, 180, "w4706" }, SLine { 3, 270, "w4707" },
                 SLine { 4, 360, "w4708" } }) {
            const std::string edit = "dealerEdit" + std::to_string(c.n);
            const std::string id = std::to_string(283 + c.n);
            onUi([&] {
                EXPECT_EQ(built(edit)->outerRect(), rect(55, c.y, 70, 70)) << edit;
                EXPECT_EQ(built(edit)->getHelpId(), std::string(c.help)) << edit;
                EXPECT_TRUE(keepsFrame(edit)) << edit;
                // The scripted box has a text ready but answers with cancel, so the check below
                // proves that a cancelled edit sends nothing even when something was typed.
                boxes->typed = "typed " + id;
                boxes->answer = UICUtil::IUIWinMsgBox::kResultCancelled;
                click(edit);
            });
            // The log holds the kind of box and the parameter: 5 is the box that edits the text it
            // is given. Taking the log empties it for the next click.
            EXPECT_EQ(boxLog.take(), Texts { "box 5 " + id }) << edit;
            EXPECT_EQ(requests(), Texts {}) << edit << ": cancelled";
            onUi([&] {
                boxes->answer = UICUtil::IUIWinMsgBox::kResultConfirmed;
                click(edit);
            });
            EXPECT_EQ(boxLog.take(), Texts { "box 5 " + id }) << edit;
            EXPECT_EQ(requests(), Texts { "change " + id + "=\"typed " + id + "\"" }) << edit;
        }
        // A change from elsewhere shows on its line at once; the box edits
        // the latest value.
        onUi([this] { EXPECT_EQ(textOf("dealerText1"), "First"); });
        publish(text(286, "Line three"));
        onUi([this] {
            drain();
            EXPECT_EQ(textOf("dealerText3"), "Line three");
            EXPECT_EQ(built("dealerText3")->outerRect(), rect(135, 270, 610, 70));
        });
    }

    // The box edits a copy of what it is given: confirmed untouched, the
    // line's text goes out as it stands.
    class CUntouchedBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        // Notes whether the parameter came with a value, then confirms at once without changing
        // it. Whatever is sent afterwards is therefore what the box was given.
        std::int32_t createAndShow(std::int32_t, const std::string&, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            hadValue = value.hasValue(PARI::LAYER_TEMP, true);
            return UICUtil::IUIWinMsgBox::kResultConfirmed;
        }
        bool hadValue = false;
    };

    TEST_F(UIMRXSetupInformation, AConfirmedLineWithoutEditSendsItsTextAndALineWithoutValueItsId)
    {
        auto* untouched = new CUntouchedBoxes;
        listen({ 284, 285 });
        publish(text(284, "Kept"));
        onUi([&] {
            // Takes the place of the recorded boxes that SetUp() installed; TearDown() uninstalls
            // whichever factory is in place.
            UICUtil::IUIWinMsgBox::installFactory(untouched);
            page(2);
            click("dealerEdit1");
            EXPECT_TRUE(untouched->hadValue);
        });
        EXPECT_EQ(requests(), Texts { "change 284=\"Kept\"" });
        onUi([&] {
            click("dealerEdit2");
            EXPECT_FALSE(untouched->hadValue);
        });
        const Texts sent = requests();
        ASSERT_EQ(sent.size(), 1U);
        // A find from the end limited to position 0 tests for a prefix. The part after "=" is left
        // open, as there is no published text to compare it with.
        EXPECT_EQ(sent[0].rfind("change 285=", 0), 0U) << sent[0];
    }

    TEST_F(UIMRXSetupInformation, TheDebugViewShowsOnlyWhileTheWelcomeTextIsTheSetupsCode)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        struct SCase {
            const char* name;
            PARI::CVariant* value;
            bool shown;
        };
        // The code has to match whole and case by case, so each case misses it in one way: case,
        // an extra blank, another word, another type, or no value. Each variant goes into one
        // parameter, so a case cannot be published twice.
        for (const SCase c : { SCase { "the code", new PARI::CVariant("KARPO"), true },
                 SCase { "lower case", new PARI::CVariant("karpo"), false },
                 SCase { "a blank more", new PARI::CVariant("KARPO "), false },
                 SCase { "the service's code", new PARI::CVariant("DEBUG"), false },
                 SCase { "a number", new PARI::CVariant(std::int32_t { 5 }), false },
                 SCase { "no value", nullptr, false } }) {
            publish(parameter(259, c.value));
            onUi([&] {
                page(3);
                EXPECT_EQ(built("traceDebug")->isVisible(), c.shown) << c.name;
                EXPECT_TRUE(built("traceFile")->isVisible()) << c.name;
                EXPECT_EQ(built("traceFile")->outerRect(), rect(626, 380, 140, 70));
                EXPECT_EQ(built("traceFile")->getHelpId(), std::string("w4724"));
                // Back to the menu, so that the next case enters the trace page anew with its own
                // text.
                page(0);
            });
        }
        // Six visits to the page, but the view was visible in the first alone, and that visit took
        // the one snapshot.
        EXPECT_EQ(controller.snapshots, 1) << "a snapshot only with the view shown";
        // Set while the page shows: the view at once, with a snapshot.
        onUi([this] { page(3); });
        // The last case left the parameter without a value, so the view is still hidden here and
        // has to appear through this change.
        publish(text(259, "KARPO"));
        onUi([this] {
            drain();
            EXPECT_TRUE(built("traceDebug")->isVisible());
            for (const char* name : { "tracePrev", "traceNext", "traceFile" })
                EXPECT_TRUE(keepsFrame(name)) << name;
            EXPECT_EQ(built("tracePrev")->getHelpId(), std::string("w5017"));
            EXPECT_EQ(built("traceNext")->getHelpId(), std::string("w5018"));
        });
        EXPECT_EQ(controller.snapshots, 2);
    }

    TEST_F(UIMRXSetupInformation, TheTraceListPagesByTenAndMarksErrorsRed)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        publish(text(259, "KARPO"));
        // Empty: ten empty rows, and paging goes nowhere.
        onUi([this] {
            page(3);
            EXPECT_EQ(rows(), Texts(10));
            // Hidden while the log is empty: even a press sent to them pages nowhere.
            clickDirect("traceNext");
            clickDirect("tracePrev");
            EXPECT_EQ(rows(), Texts(10));
            // Leaving the page matters: the records added below show up because entering it again
            // takes a new snapshot.
            page(0);
        });
        // Records 0 to 3 cover the four kinds, fatal error, error, warning and information, so the
        // first four rows can be told apart below. With 25 records the pages start at 0, 10 and
        // 20.
        for (int i = 0; i < 25; ++i)
            controller.kept.push_back(record(i == 0 ? TCSI::eTraceFatalError : i == 1 ? TCSI::eTraceError
                        : i == 2                                                      ? TCSI::eTraceWarning
                                                                                      : TCSI::eTraceInfo,
                std::to_string(i)));
        onUi([this] {
            page(3);
            // The log's value is its newest entry: the list opens on its page.
            EXPECT_EQ(rows(), page(20, 24));
            // From the last page, 20 to 24, two steps back lead to 0 to 9.
            click("tracePrev");
            click("tracePrev");
            EXPECT_EQ(rows(), page(0, 9));
            for (int k = 0; k < 4; ++k) {
                UIF::CUIFPresentationModel* m = built("traceRow" + std::to_string(k))->getPresentationModel();
                // A row's kind is carried by two flags of its model: active for the fatal error
                // and the error in rows 0 and 1, selected for the warning in row 2. The
                // information in row 3 has neither.
                EXPECT_EQ(m->isActive(), k < 2) << "row " << k;
                EXPECT_EQ(m->isSelected(), k == 2) << "row " << k;
            }
            // Rows are 30 high and start at 75, so row 3 lies 3 times 30, or 90, further down.
            EXPECT_EQ(built("traceRow3")->outerRect(), rect(43, 75 + 90, 720, 30));
            click("traceNext");
            EXPECT_EQ(rows(), page(10, 19));
            click("traceNext");
            EXPECT_EQ(rows(), page(20, 24));
            // The last page is short, yet paging on neither moves past it nor shifts it to fill
            // ten rows.
            click("traceNext");
            EXPECT_EQ(rows(), page(20, 24)) << "no further";
            click("tracePrev");
            EXPECT_EQ(rows(), page(10, 19));
        });
    }

    TEST_F(UIMRXSetupInformation, PagingRepeatsWhileHeld)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        for (int i = 0; i < 45; ++i)
            controller.kept.push_back(record(TCSI::eTraceInfo, std::to_string(i)));
        publish(text(259, "KARPO"));
        onUi([this] {
            page(3);
            // With 45 records the list opens at 40, so four steps back reach 0 and leave four
            // pages to go forward.
            for (int i = 0; i < 4; ++i)
                click("tracePrev");
            EXPECT_EQ(rows()[0], "UIC/UI>0");
            // It keeps its frame flag: a page at the press.
            touch("traceNext", PegMessage::pointerDown);
            EXPECT_EQ(rows()[0], "UIC/UI>10");
            // Checked one tick short of the repeat and then on it, so a delay that is too short
            // fails as well as one that is too long: 8 ticks do nothing, the ninth pages.
            ticks(8);
            EXPECT_EQ(rows()[0], "UIC/UI>10");
            ticks(1);
            EXPECT_EQ(rows()[0], "UIC/UI>20") << "the first repeat after 9 ticks";
            ticks(6);
            EXPECT_EQ(rows()[0], "UIC/UI>20");
            ticks(1);
            EXPECT_EQ(rows()[0], "UIC/UI>30") << "then every 7";
            touch("traceNext", PegMessage::pointerUp);
            // Held, 20 ticks would have been enough for two more repeats at 7 ticks each.
            ticks(20);
            EXPECT_EQ(rows()[0], "UIC/UI>30") << "none after the release";
        });
    }

    TEST_F(UIMRXSetupInformation, TheWriteButtonWritesTheLastSnapshotWithTheParameters)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        controller.kept = { record(TCSI::eTraceWarning, "w"), record(TCSI::eTraceError, "e") };
        publish(text(284, "Dealer"));
        // The folder stands for the card. The log is written into it when it exists and is not
        // created by the write, as the next test shows.
        std::filesystem::create_directories(data.path() / "PC_CARD");
        // Without the debug view the write takes its own snapshot.
        onUi([this] {
            page(3);
            click("traceFile");
        });
        EXPECT_EQ(controller.snapshots, 1);
        std::string written = file("PC_CARD/log.txt");
        EXPECT_EQ(written.rfind("*** Params Begin ***\r\n", 0), 0U);
        EXPECT_NE(written.find("ZEL_DEALER_DATA_1: Dealer\r\n"), std::string::npos);
        // The trace follows the parameters directly, oldest record first, and each kind has its
        // own mark before the row text.
        EXPECT_NE(written.find("*** Params End ***\r\n!Warning: UIC/UI>w\r\n!!Error:  UIC/UI>e\r\n"), std::string::npos);
        // The view's snapshot is the one written, not the trace of now.
        publish(text(259, "KARPO"));
        // Showing the view takes the second snapshot, while the controller still holds the warning
        // and the error. The records must be replaced after this step, not before, or "later"
        // would be in the snapshot.
        onUi([this] { drain(); });
        controller.kept = { record(TCSI::eTraceInfo, "later") };
        onUi([this] { click("traceFile"); });
        // Still 2: with the view shown, writing uses the snapshot already taken and asks for no
        // other.
        EXPECT_EQ(controller.snapshots, 2);
        written = file("PC_CARD/log.txt");
        EXPECT_NE(written.find("*** Params End ***\r\n!Warning: UIC/UI>w\r\n!!Error:  UIC/UI>e\r\n"), std::string::npos);
        EXPECT_EQ(written.find("later"), std::string::npos);
    }

    TEST_F(UIMRXSetupInformation, WithoutTheCardTheWriteLeavesNoFileAndThePageShowsNothing)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        controller.kept = { record(TCSI::eTraceWarning, "w") };
        onUi([this] {
            page(3);
            click("traceFile");
            EXPECT_EQ(shown("infoDeck"), 3);
        });
        // A write without the card fails quietly: no folder is made, no box opens, no request goes
        // out and the page stays.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "PC_CARD"));
        EXPECT_EQ(boxLog.take(), Texts {});
        EXPECT_EQ(requests(), Texts {});
    }

    TEST_F(UIMRXSetupInformation, LongAndControlTextsAreDrawnInsideTheirRowAndLineOnly)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        // The same kinds as the full records below, with no text of their own, so the two drawings
        // differ by the length and content of the texts and not by the rows' colours.
        controller.kept = { record(TCSI::eTraceError, ""), record(TCSI::eTraceInfo, "") };
        publish(text(259, "KARPO"));
        publish(text(285, ""));
        // Row 0 and line 2, drawn empty and then full, on their pages.
        const auto drawn = [this](int card, const PegRect& inside) {
            std::vector<std::uint32_t> out;
            onUi([&] {
                page(0);
                page(card);
                paint();
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 800; ++x)
                        if (x < inside.left || x > inside.right || y < inside.top || y > inside.bottom)
                            out.push_back(pixel(x, y));
            });
            return out;
        };
        // Two rows of 30, since both records are drawn. The name hides the fixture's rows() for
        // the rest of this test.
        const PegRect rows = rect(43, 75, 720, 60);
        const PegRect line = rect(135, 180, 610, 70);
        const std::vector<std::uint32_t> emptyRows = drawn(3, rows);
        const std::vector<std::uint32_t> emptyLine = drawn(2, line);
        // The long text tests the right edge, the tab, escape and line break the row's height. The
        // literal is split after \x1b because the c that follows is a hex digit and would be read
        // as part of the escape.
        controller.kept = { record(TCSI::eTraceError, std::string(500, 'W')),
            record(TCSI::eTraceInfo, "a\tb\x1b"
                                     "c\r\nd") };
        publish(text(285, std::string(300, 'W')));
        EXPECT_EQ(drawn(3, rows), emptyRows) << "the rows draw nothing outside themselves";
        // The model still gives all 500 letters, so the text is cut by the drawing and not
        // shortened beforehand.
        onUi([this] { EXPECT_EQ(textOf("traceRow0"), "UIC/UI>" + std::string(500, 'W')); });
        EXPECT_EQ(drawn(2, line), emptyLine) << "the line draws nothing outside its panel";
        onUi([this] { EXPECT_EQ(textOf("dealerText2"), std::string(300, 'W')); });
    }

} // namespace
} // namespace UIMRX
