// The information screens over the real service window: the trace log and
// its file, the dealer and customer lines, the purchase date, and the
// machine's versions, times and counters.

#include "ui/uimrx/cuiwinservice.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "trace/testing/csnapshottracecontroller.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    using CSnapshotController = TCSI::CSnapshotTraceController;

    // The two fixed names give each row the prefix "UIC/UI>". The type decides how a record is
    // marked: in these tests 1 is written as fatal and 3 as a warning, 2 shows as an error, and 4
    // carries no mark on its row.
    TCSI::CLogSnapshotEntry record(std::int32_t type, const std::string& text)
    {
        return TCSI::snapshotRecord(type, text, "UIC", "UI");
    }

    // The text passes through c_str(), so it would end at a first NUL byte.
    PARI::CParameterPtr textParameter(std::int32_t id, const std::string& text)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(text.c_str())));
    }

    // The helpers touch the window only inside onUi and copy what they find into locals, so the
    // expectations can run on the test's own thread. A test that needs several steps in one go
    // calls press and deck itself within a single onUi.
    class UIMRXServiceInfo : public test::CServiceWindowFixture {
    protected:
        // The information deck on card k, as the menu opens it.
        void openInfo(float k)
        {
            // Cards used by the tests: 2 trace log, 3 dealer, 4 customer, 5 general, 6 versions, 7
            // times, 8 stitches. The deck's value is set directly, so a test need not know the
            // button leading to its card.
            enter(2, 1);
            onUi([this, k] {
                press("menuItem1");
                deck("infoDeck")->getValueModel()->setValue(k);
                drain();
            });
            // Drops what publishing and opening have logged, so the next taken() holds just what
            // the test itself causes.
            taken();
        }
        void pressOnUi(const std::string& name)
        {
            onUi([&] { press(name); });
        }
        // The texts the six trace rows show, "" for an empty row.
        Texts rows()
        {
            Texts out;
            onUi([&] {
                for (int i = 0; i < 6; ++i)
                    out.push_back(text(built("traceRow" + std::to_string(i))->getPresentationModel()));
            });
            return out;
        }
        // The back and forward buttons of the trace list: hidden, disabled
        // or enabled, as their models say.
        Texts scrolling()
        {
            Texts out;
            onUi([&] {
                for (const char* name : { "traceBack", "traceForward" }) {
                    UIF::CUIFPresentationModel* m = built(name)->getPresentationModel();
                    // Visibility is asked before the enabled state: a button that is both hidden
                    // and disabled reads "hidden". A button without a model counts as hidden too.
                    out.emplace_back(m == nullptr || !m->isVisible() ? "hidden" : m->isEnabled() ? "enabled" : "disabled");
                }
            });
            return out;
        }
        bool enabled(const std::string& name)
        {
            bool on = false;
            onUi([&] { on = built(name)->isEnabled(); });
            return on;
        }
        std::string shownText(const std::string& name)
        {
            std::string out;
            onUi([&] { out = text(built(name)->getPresentationModel()); });
            return out;
        }
        std::string file(const std::string& path)
        {
            // Binary mode keeps the "\r\n" line ends as written, which the log test compares. A
            // file that cannot be opened gives an empty string.
            std::ifstream in(data.path() / path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
    };

    TEST_F(UIMRXServiceInfo, TheTraceLogShowsASnapshotTakenAtEachShowInPagesOfSix)
    {
        // The controller is filled before the card opens, because showing the card is what takes
        // the snapshot; records put in later appear only after the next show.
        CSnapshotController controller;
        controller.connected = true;
        controller.kept = { record(3, "w"), record(2, "e"), record(4, "i") };
        openInfo(2);
        EXPECT_EQ(controller.snapshots, 1);
        EXPECT_EQ(rows(), (Texts { "UIC/UI>w", "UIC/UI>e", "UIC/UI>i", "", "", "" }));
        onUi([this] {
            // Warnings orange (selected), errors red (active).
            EXPECT_TRUE(built("traceRow0")->getPresentationModel()->isSelected());
            EXPECT_TRUE(built("traceRow1")->getPresentationModel()->isActive());
            EXPECT_FALSE(built("traceRow2")->getPresentationModel()->isActive());
        });
        // Nothing to scroll: the buttons hidden, or shown disabled while the
        // process keeps list buttons on the screen.
        EXPECT_EQ(scrolling(), (Texts { "hidden", "hidden" }));
        // The option is set through a static call and not on this list alone. Leaving with ESC and
        // opening again shows the list anew, and that show is the second snapshot.
        onUi([this] {
            UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, true);
            press("traceEsc");
            press("infoItemJ");
        });
        EXPECT_EQ(scrolling(), (Texts { "disabled", "disabled" }));

        // Shown again: a fresh snapshot, of fourteen records, on the page of
        // the newest.
        controller.kept.clear();
        // Fourteen records make pages 0 to 5, 6 to 11 and 12 to 13, so the newest page has two
        // filled rows and four empty ones.
        for (int i = 0; i < 14; ++i)
            controller.kept.push_back(record(4, std::to_string(i)));
        pressOnUi("traceEsc");
        pressOnUi("infoItemJ");
        // One snapshot from openInfo and one from each of the two presses on infoItemJ.
        EXPECT_EQ(controller.snapshots, 3);
        EXPECT_EQ(rows(), (Texts { "UIC/UI>12", "UIC/UI>13", "", "", "", "" }));
        EXPECT_EQ(scrolling(), (Texts { "enabled", "disabled" }));
        // Back moves by a whole page, from first record 12 to 6 to 0. A further press at 0 changes
        // nothing, and forward then passes through the same pages.
        pressOnUi("traceBack");
        EXPECT_EQ(rows(), (Texts { "UIC/UI>6", "UIC/UI>7", "UIC/UI>8", "UIC/UI>9", "UIC/UI>10", "UIC/UI>11" }));
        pressOnUi("traceBack");
        EXPECT_EQ(rows(), (Texts { "UIC/UI>0", "UIC/UI>1", "UIC/UI>2", "UIC/UI>3", "UIC/UI>4", "UIC/UI>5" }));
        EXPECT_EQ(scrolling(), (Texts { "disabled", "enabled" }));
        pressOnUi("traceBack");
        EXPECT_EQ(rows()[0], "UIC/UI>0") << "it stops at the start";
        pressOnUi("traceForward");
        EXPECT_EQ(rows()[0], "UIC/UI>6");
        pressOnUi("traceForward");
        EXPECT_EQ(rows()[0], "UIC/UI>12");
        EXPECT_EQ(scrolling(), (Texts { "enabled", "disabled" }));
        onUi([this] {
            EXPECT_EQ(built("traceBack")->getHelpId(), std::string("w0326"));
            EXPECT_EQ(built("traceForward")->getHelpId(), std::string("w0219"));
        });
    }

    TEST_F(UIMRXServiceInfo, LongAndControlTextsOfTheTraceStayInTheirRows)
    {
        CSnapshotController controller;
        controller.connected = true;
        // The literal is split after \x1b because a hex escape takes in every hex digit that
        // follows: in one piece, the "c" would become part of the number.
        controller.kept = { record(4, std::string(200, 'x')), record(3, "a\tb\x1b" "c") };
        openInfo(2);
        EXPECT_EQ(rows()[0], "UIC/UI>" + std::string(200, 'x')) << "written as it is";
        EXPECT_EQ(rows()[1], "UIC/UI>a\tb\x1b" "c");
        onUi([this] {
            // Painted first, so the rectangles are compared after the long text has been drawn.
            // Row 0 holds the 200 characters and is the one that could grow past the list.
            paint();
            // Nothing of the rows is drawn past the list's right edge.
            const PegRect list = built("traceList")->outerRect();
            EXPECT_LE(built("traceRow0")->outerRect().right, list.right);
        });
    }

    TEST_F(UIMRXServiceInfo, TheUsbStickButtonWritesTheLogFile)
    {
        CSnapshotController controller;
        controller.connected = true;
        controller.kept = { record(3, "w"), record(1, "f") };
        // One ordinary parameter and one secret: the file must name the first, while the text of
        // 968 may not occur anywhere in it.
        publish(textParameter(284, "Dealer"));
        publish(textParameter(968, "hunter2"));
        std::filesystem::create_directories(data.path() / "PC_CARD");
        openInfo(2);
        pressOnUi("traceUsb");
        const std::string written = file("PC_CARD/log.txt");
        EXPECT_NE(written.find("*** Params Begin ***\r\n"), std::string::npos);
        EXPECT_NE(written.find("ZEL_DEALER_DATA_1: "), std::string::npos);
        EXPECT_NE(written.find("WIF_KNOWN_PWDS: ***\r\n"), std::string::npos) << "a secret never in the clear";
        EXPECT_EQ(written.find("hunter2"), std::string::npos);
        // One search string checks several things at once: the records follow the parameters
        // directly, they keep their order, and each type has its own prefix.
        EXPECT_NE(written.find("*** Params End ***\r\n!Warning: UIC/UI>w\r\n!!Fatal:  UIC/UI>f\r\n"), std::string::npos);
        EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
        // The temporary file beside the log must be gone once the press has been handled.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "PC_CARD/log.txt.tmp"));
    }

    TEST_F(UIMRXServiceInfo, DealerAndCustomerLinesAreEditedInTheEntryBox)
    {
        // Changes to these ids are logged as "param id=text"; the expectations below depend on
        // every edited id being in this list.
        watchParameters({ 284, 285, 286, 287, 486, 487, 488, 489, 453 });
        publish(textParameter(284, "First"));
        // A line shows while its parameter is known.
        for (std::int32_t id : { 285, 286, 287, 486, 487, 488, 489, 453 })
            publish(textParameter(id, "x"));
        openInfo(3);
        EXPECT_EQ(shownText("dealerLine1"), "First");
        const struct {
            const char* button;
            std::int32_t id;
            const char* help;
            float card;
        } cases[] = { { "dealerLine1", 284, "w4705", 3 }, { "dealerLine2", 285, "w4706", 3 },
            { "dealerLine3", 286, "w4707", 3 }, { "dealerLine4", 287, "w4708", 3 }, { "customerLine1", 486, "w4705", 4 },
            { "customerLine2", 487, "w4706", 4 }, { "customerLine3", 488, "w4707", 4 },
            { "customerLine4", 489, "w4708", 4 }, { "generalPurchase", 453, "w4706", 5 } };
        // Each line is pressed twice on its own card. Confirmed, dealerLine1 logs "box 5 284" and
        // then "param 284=typed"; cancelled, it logs the box alone, so the parameter is left as it
        // was.
        for (const auto& c : cases) {
            onUi([&] {
                deck("infoDeck")->getValueModel()->setValue(c.card);
                drain();
            });
            boxes->typed = "typed";
            boxes->answer = UICUtil::IUIWinMsgBox::kResultConfirmed;
            pressOnUi(c.button);
            EXPECT_EQ(taken(), (Texts { "box 5 " + std::to_string(c.id), "param " + std::to_string(c.id) + "=typed" }))
                << c.button;
            boxes->answer = UICUtil::IUIWinMsgBox::kResultCancelled;
            pressOnUi(c.button);
            EXPECT_EQ(taken(), (Texts { "box 5 " + std::to_string(c.id) })) << c.button << ": cancelled";
            onUi([&] { EXPECT_EQ(built(c.button)->getHelpId(), std::string(c.help)) << c.button; });
        }
        onUi([this] { EXPECT_EQ(built("generalLanguage")->getHelpId(), std::string("w4705")); });
    }

    TEST_F(UIMRXServiceInfo, TheDealerFileFillsTheFirstFourLines)
    {
        watchParameters({ 284, 285, 286, 287 });
        openInfo(3);
        // Blank lines use up no parameter: of A, B, C, D, E and F the first four go to 284 to 287
        // and the rest are dropped. A shorter file sends only the lines it has. The case with a
        // NUL gives its length, 5 bytes in and 4 out without the line end, since a plain literal
        // would stop at the NUL.
        const struct {
            const char* name;
            std::string bytes;
            Texts sent;
        } cases[] = {
            { "LF", "A\nB\n", { "param 284=A", "param 285=B" } },
            { "CR LF", "A\r\nB\r\n", { "param 284=A", "param 285=B" } },
            { "blank lines", "A\n\nB\nC\n\nD\nE\nF", { "param 284=A", "param 285=B", "param 286=C", "param 287=D" } },
            { "empty", "", {} },
            // The bytes of a line are taken as they stand, whatever their length.
            { "NUL and control bytes", std::string("A\0B\x01\n", 5), { "param 284=" + std::string("A\0B\x01", 4) } },
            { "a 10,000-character line", std::string(10000, 'y'), { "param 284=" + std::string(10000, 'y') } },
            { "1 MiB", std::string(1 << 20, 'z'), { "param 284=" + std::string(1 << 20, 'z') } },
        };
        for (const auto& c : cases) {
            writeFile("PC_CARD/dealerdata.txt", c.bytes);
            pressOnUi("dealerLoad");
            // For the empty file this also proves that no box opens: an empty file is not a
            // missing one.
            EXPECT_EQ(taken(), c.sent) << c.name;
        }
        std::filesystem::remove(data.path() / "PC_CARD/dealerdata.txt");
        pressOnUi("dealerLoad");
        EXPECT_EQ(taken(), Texts { "box 0 File dealerdata.txt not found!" });
        // A folder of that name counts as missing.
        std::filesystem::create_directories(data.path() / "PC_CARD/dealerdata.txt");
        pressOnUi("dealerLoad");
        EXPECT_EQ(taken(), Texts { "box 0 File dealerdata.txt not found!" });
    }

    TEST_F(UIMRXServiceInfo, TheLanguageResetRunsBothCommandsOnEveryPress)
    {
        watchParameters({ 138 });
        publish(textParameter(138, "English"));
        openInfo(4);
        EXPECT_EQ(shownText("customerLanguage"), "English");
        // The second press finds the language already reset and must still send the parameter and
        // the save, in that order.
        for (int press = 0; press < 2; ++press) {
            pressOnUi("customerLanguage");
            EXPECT_EQ(taken(), (Texts { "param 138=Undefined", "save" })) << press;
        }
    }

    TEST_F(UIMRXServiceInfo, TheMachineRowsShowTheirParameters)
    {
        // Parameter 445 is listed twice because two rows on different screens show it.
        const struct {
            const char* row;
            std::int32_t id;
        } cases[] = { { "versionRow454", 454 }, { "versionRow455", 455 }, { "versionRow457", 457 },
            { "versionRow456", 456 }, { "versionRow445", 445 }, { "versionRow449", 449 }, { "versionRow507", 507 },
            { "techEntry1", 458 }, { "techEntry10", 467 }, { "vsrRow441", 441 }, { "vsrRow442", 442 },
            { "vsrRow443", 443 }, { "vsrRow448", 448 }, { "vsrRow444", 444 }, { "vsrRow445", 445 },
            { "vsrRow446", 446 }, { "vsrRow447", 447 }, { "timesWithout468", 468 }, { "stitchesWithout491", 491 } };
        for (const auto& c : cases)
            publish(textParameter(c.id, "v" + std::to_string(c.id)));
        openInfo(6);
        // The texts come from the rows' models, so the times and stitches rows can be read here
        // although card 6 is the one open.
        for (const auto& c : cases)
            EXPECT_EQ(shownText(c.row), "v" + std::to_string(c.id)) << c.row;
    }

    TEST_F(UIMRXServiceInfo, TimesAndCountersShowSixRowsOnlyWithTheSewingController)
    {
        // Collects the top edge of each direct child of the current card. Every child is put in
        // front of the earlier ones, so the list runs opposite to the order of the walk.
        const auto visibleRows = [this](const char* card) {
            std::vector<int> tops;
            onUi([&] {
                for (PegThing* t = deck(card)->getCurrentCard()->getWidget()->first(); t != nullptr; t = t->next())
                    tops.insert(tops.begin(), t->outerRect().top);
            });
            return tops;
        };
        openInfo(7);
        // The rows keep their places on a grid of six tops: 62, 117, 172, 228, 283 and 338.
        // Without the controller the times use the first three and the last, the stitches the
        // first and the last three; the unused places stay empty.
        EXPECT_EQ(visibleRows("timesDeck"), (std::vector<int> { 338, 172, 117, 62 }));
        onUi([this] { deck("infoDeck")->getValueModel()->setValue(8.0F); drain(); });
        EXPECT_EQ(visibleRows("stitchesDeck"), (std::vector<int> { 338, 283, 228, 62 }));
    }

    TEST_F(UIMRXServiceInfo, WithTheSewingControllerTheSixRowsShow)
    {
        // Added before the window is entered, so the decks find the controller when they choose
        // their card. Both stand on card 1, the stitches deck too, although only the times card
        // has been opened.
        system->add("SWC");
        openInfo(7);
        onUi([this] {
            EXPECT_EQ(deck("timesDeck")->getCurrentIndex(), 1);
            EXPECT_EQ(deck("stitchesDeck")->getCurrentIndex(), 1);
            EXPECT_EQ(built("timesWith")->first() != nullptr, true);
        });
    }

    TEST_F(UIMRXServiceInfo, TheVersionPagesAreKeptOverLeaving)
    {
        watchParameters({ 458 });
        // The technical entries show once their parameters have values.
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(458), new PARI::CVariant(""))));
        openInfo(6);
        EXPECT_FALSE(enabled("versionsPrev"));
        EXPECT_TRUE(enabled("versionsNext"));
        onUi([this] {
            // Held: the first repeat after 9 ticks, then every 7.
            touch("versionsNext", PegMessage::pointerDown);
            // Thirty ticks leave room for repeats at 9, 16, 23 and 30, more than the two pages
            // need, so a deck that wrapped round would be noticed.
            ticks(30);
            touch("versionsNext", PegMessage::pointerUp);
            EXPECT_EQ(deck("versionsDeck")->getCurrentIndex(), 1) << "no wrap";
        });
        EXPECT_FALSE(enabled("versionsNext"));
        EXPECT_TRUE(enabled("versionsPrev"));
        pressOnUi("versionsEsc");
        // Opened through its menu button and not through openInfo, which would enter the service
        // screen afresh.
        pressOnUi("infoItemB");
        onUi([this] { EXPECT_EQ(deck("versionsDeck")->getCurrentIndex(), 1) << "the page is kept"; });
        boxes->typed = "note";
        // The entry can be edited right after the return to the kept page. The box's answer is not
        // set here: its starting value has to confirm, or no parameter would be sent.
        pressOnUi("techEntry1");
        EXPECT_EQ(taken(), (Texts { "box 5 458", "param 458=note" }));
    }

} // namespace
} // namespace UIMRX
