// The navigation the service tree gets once every screen exists, button by
// button in the order it is made: each press shows its card, pages its deck
// or scrolls its list, after the button's own action where it has one.

#include "ui/uimrx/cuiwinservice.h"

#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // Declares "$abort" and waits for it to be set.
    const char* const kWaitForAbort
        = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
          "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
          "<Element TYPE=\"CCmdCheckVariable\"><TimeoutMs>5000 </TimeoutMs><Name>\"$abort\"</Name>"
          "<Value>1.000000e+00 </Value></Element>"
          "</Commands></CCmdComposite></OBJECT>";

    // One closing binding: the button, what it is bound to ("deck+k",
    // "previous:deck", "next:deck", "back:list", "forward:list"), the sub
    // mode and the deck cards that put the button on the screen.
    struct SRow {
        // The row's place in kRows counted from 1. The test checks it against the index, and
        // kEffects refers to rows by it.
        int ordinal;
        const char* button;
        // Split at the plus sign or the colon: "mainDeck+12" means card 12, counted from 0, of the
        // deck "mainDeck", and "next:moduleDeck" means one card further in "moduleDeck".
        const char* binding;
        // Rows with the same value stand together, since the test enters a sub mode only when the
        // value changes.
        std::int32_t subMode;
        // Applied from first to last, so an outer deck comes before the decks on its cards. Empty
        // where the button shows as soon as the sub mode is entered, as in rows 77 and 78.
        std::vector<std::pair<const char*, float>> path;
        // Off only where the screen shows another card: with "SWC" the
        // sensor menu shows its front view, not its machine picture. Such a
        // button is pressed past the hit test; a test without "SWC" touches
        // it.
        bool onScreen = true;
    };

    using Path = std::vector<std::pair<const char*, float>>;

    // For a "deck+k" row the path must leave the target on a card other than k, or the press would
    // prove nothing: row 71 puts step24ResetDeck on card 1 and expects 0 after the press. Decks
    // that a path doesn't name keep the card earlier rows left them on, so a row that depends on a
    // deck's position has to name it.
    const std::vector<SRow> kRows = {
        { 1, "menuItem2", "mainDeck+2", 1, Path { { "mainDeck", 0 } } },
        { 2, "menuItem3", "mainDeck+8", 1, Path { { "mainDeck", 0 } } },
        { 3, "menuItem5", "mainDeck+11", 1, Path { { "mainDeck", 0 } } },
        { 4, "menuItem6", "mainDeck+4", 1, Path { { "mainDeck", 0 } } },
        { 5, "menuItem7", "mainDeck+1", 1, Path { { "mainDeck", 0 } } },
        { 6, "menuScripts", "mainDeck+6", 1, Path { { "mainDeck", 0 } } },
        { 7, "menuRunScripts", "mainDeck+7", 1, Path { { "mainDeck", 0 } } },
        { 8, "menuItem1", "mainDeck+5", 1, Path { { "mainDeck", 0 } } },
        { 9, "menuItem4", "mainDeck+3", 1, Path { { "mainDeck", 0 } } },
        { 10, "menuItem8", "mainDeck+10", 1, Path { { "mainDeck", 0 } } },
        { 11, "ebyItemK", "ebyDeck+1", 1, Path { { "mainDeck", 1 }, { "ebyDeck", 0 } } },
        { 12, "ebyEsc", "mainDeck+0", 1, Path { { "mainDeck", 1 }, { "ebyDeck", 0 } } },
        { 13, "ebyItemB", "ebyDeck+2", 1, Path { { "mainDeck", 1 }, { "ebyDeck", 0 } } },
        { 14, "hoopEsc", "ebyDeck+0", 1, Path { { "mainDeck", 1 }, { "ebyDeck", 1 } } },
        { 15, "modulePrev", "previous:moduleDeck", 1,
            Path { { "mainDeck", 1 }, { "ebyDeck", 2 }, { "moduleDeck", 1 } } },
        { 16, "moduleNext", "next:moduleDeck", 1, Path { { "mainDeck", 1 }, { "ebyDeck", 2 }, { "moduleDeck", 0 } } },
        { 17, "moduleEsc", "ebyDeck+0", 1, Path { { "mainDeck", 1 }, { "ebyDeck", 2 } } },
        { 18, "displayEsc", "mainDeck+0", 1, Path { { "mainDeck", 2 } } },
        { 19, "signalsEsc", "mainDeck+0", 1, Path { { "mainDeck", 3 } } },
        { 20, "signalsPrev", "previous:signalsPages", 1, Path { { "mainDeck", 3 } } },
        { 21, "signalsNext", "next:signalsPages", 1, Path { { "mainDeck", 3 } } },
        { 22, "adjustEsc0", "mainDeck+0", 1, Path { { "mainDeck", 4 }, { "adjustPages", 0 } } },
        { 23, "adjustItemA", "mainDeck+12", 1, Path { { "mainDeck", 4 }, { "adjustPages", 0 } } },
        { 24, "adjustPrev0", "previous:adjustPages", 1, Path { { "mainDeck", 4 }, { "adjustPages", 0 } } },
        { 25, "adjustNext0", "next:adjustPages", 1, Path { { "mainDeck", 4 }, { "adjustPages", 0 } } },
        { 26, "adjustNext1", "next:adjustPages", 1, Path { { "mainDeck", 4 }, { "adjustPages", 1 } } },
        { 27, "adjustPrev1", "previous:adjustPages", 1, Path { { "mainDeck", 4 }, { "adjustPages", 1 } } },
        { 28, "adjustEsc1", "mainDeck+0", 1, Path { { "mainDeck", 4 }, { "adjustPages", 1 } } },
        { 29, "infoItemA", "infoDeck+5", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 30, "infoItemB", "infoDeck+6", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 31, "infoItemC", "infoDeck+7", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 32, "infoItemD", "infoDeck+8", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 33, "infoItemJ", "infoDeck+2", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 34, "infoItemH", "infoDeck+4", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 35, "infoItemI", "infoDeck+3", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 36, "infoItemG", "infoDeck+1", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 37, "infoItemE", "infoDeck+9", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 38, "infoEsc", "mainDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 0 } } },
        { 39, "backupEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 1 } } },
        { 40, "traceBack", "back:traceList", 1, Path { { "mainDeck", 5 }, { "infoDeck", 2 } } },
        { 41, "traceForward", "forward:traceList", 1, Path { { "mainDeck", 5 }, { "infoDeck", 2 } } },
        { 42, "traceEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 2 } } },
        { 43, "dealerEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 3 } } },
        { 44, "customerEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 4 } } },
        { 45, "generalEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 5 } } },
        { 46, "versionsPrev", "previous:versionsDeck", 1,
            Path { { "mainDeck", 5 }, { "infoDeck", 6 }, { "versionsDeck", 1 } } },
        { 47, "versionsNext", "next:versionsDeck", 1,
            Path { { "mainDeck", 5 }, { "infoDeck", 6 }, { "versionsDeck", 0 } } },
        { 48, "versionsEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 6 } } },
        { 49, "timesEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 7 } } },
        { 50, "stitchesEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 8 } } },
        { 51, "vsrEsc", "infoDeck+0", 1, Path { { "mainDeck", 5 }, { "infoDeck", 9 } } },
        { 52, "runEsc", "mainDeck+0", 1, Path { { "mainDeck", 6 } } },
        { 53, "runUp", "back:runList", 1, Path { { "mainDeck", 6 } } },
        { 54, "runDown", "forward:runList", 1, Path { { "mainDeck", 6 } } },
        { 55, "scriptEsc", "mainDeck+0", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 56, "scriptRow1", "scriptDeck+1", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 57, "scriptRow2", "scriptDeck+1", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 58, "scriptRow3", "scriptDeck+1", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 59, "scriptRow4", "scriptDeck+1", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 60, "scriptUp", "back:scriptList", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 61, "scriptDown", "forward:scriptList", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 0 } } },
        { 62, "scriptRunEsc", "scriptDeck+0", 1, Path { { "mainDeck", 7 }, { "scriptDeck", 1 } } },
        { 63, "sensorEsc", "mainDeck+0", 1, Path { { "mainDeck", 8 } }, false },
        { 64, "sensorFrontEsc", "mainDeck+0", 1, Path { { "mainDeck", 8 } } },
        { 65, "closeUpEsc", "mainDeck+0", 1, Path { { "mainDeck", 9 } } },
        { 66, "closeUpZoomOut", "mainDeck+8", 1, Path { { "mainDeck", 9 } } },
        { 67, "pendingEsc", "mainDeck+0", 1, Path { { "mainDeck", 10 } } },
        { 68, "motorsEsc", "mainDeck+0", 1, Path { { "mainDeck", 11 } } },
        { 69, "sewingEsc", "mainDeck+4", 1, Path { { "mainDeck", 12 } } },
        { 70, "step24Reset", "step24ResetDeck+1", 24, Path { { "step24Pages", 0 }, { "step24ResetDeck", 0 } } },
        { 71, "step24ResetEsc", "step24ResetDeck+0", 24, Path { { "step24Pages", 0 }, { "step24ResetDeck", 1 } } },
        { 72, "step24ResetOk", "step24ResetDeck+0", 24, Path { { "step24Pages", 0 }, { "step24ResetDeck", 1 } } },
        { 73, "step24Prev", "previous:step24Pages", 24, Path { { "step24Pages", 1 } } },
        { 74, "step24Next", "next:step24Pages", 24, Path { { "step24Pages", 0 } } },
        { 75, "step33Start", "step33Speaker+1", 33, Path { { "step33Speaker", 0 } } },
        { 76, "step33Stop", "step33Speaker+0", 33, Path { { "step33Speaker", 1 } } },
        { 77, "step109ScrollUp", "back:step109Patterns", 109, Path {} },
        { 78, "step109ScrollDown", "forward:step109Patterns", 109, Path {} },
        { 79, "step116Ask0Ok", "step116Ask+1", 116, Path { { "step116Ask", 0 } } },
        { 80, "step119Ask0Ok", "step119Ask+1", 119, Path { { "step119Ask", 0 } } },
        { 81, "step27Ask0Reset", "step27Ask+1", 27, Path { { "step27Ask", 0 } } },
        { 82, "step27Ask1Esc", "step27Ask+0", 27, Path { { "step27Ask", 1 } } },
        { 83, "step27Ask1Ok", "step27Ask+0", 27, Path { { "step27Ask", 1 } } },
    };

    // What a press shows besides its card: the parameters sent, the sound
    // started, the script the row selects.
    struct SEffect {
        int ordinal;
        // The exact list expected after the press, in order, with the Idle requests taken out.
        Texts sent;
        // When set, the test looks for the started wave and doesn't compare the sent list.
        bool sound;
        // Null where the press selects no script.
        const char* selected;
    };
    // A row missing here is expected to send nothing but Idle requests, so a button that gains an
    // action of its own needs an entry. Rows 56 to 59 are pressed before rows 60 and 61 scroll the
    // script list, which is why they stand for the first four scripts.
    const SEffect kEffects[] = {
        { 56, {}, false, "s1.xml" },
        { 57, {}, false, "s2.xml" },
        { 58, {}, false, "s3.xml" },
        { 59, {}, false, "s4.xml" },
        { 72, { "param 254=0" }, false, nullptr },
        { 75, {}, true, nullptr },
        { 83, { "param 839=0" }, false, nullptr },
    };

    // Adds the speaker to the service window, because row 75 expects a sound to be started. The
    // speaker starts after the base fixture is up and ends before it is taken down.
    class UIMRXServiceClosing : public test::CServiceWindowFixture {
    protected:
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            startSpeaker();
        }
        void TearDown() override
        {
            endSpeaker();
            CServiceWindowFixture::TearDown();
        }

    };

    // "deck+k": the deck and k; none for a paging or scroll binding.
    bool selection(const std::string& binding, std::string& deckName, int& k)
    {
        const std::size_t plus = binding.find('+');
        // The outputs stay untouched here; the caller takes false as the sign to read the binding
        // as paging or scrolling.
        if (plus == std::string::npos)
            return false;
        deckName = binding.substr(0, plus);
        // Reads all the digits, so "mainDeck+12" gives 12 and not 1. A plus sign with no number
        // after it makes std::stoi throw.
        k = std::stoi(binding.substr(plus + 1));
        return true;
    }

    // What the press sent besides the Idle request of each card it shows.
    Texts withoutIdle(Texts seen)
    {
        // Takes out every Idle entry and keeps the order of the rest, so the result can be
        // compared with an exact list. The argument is a copy, and the caller's list doesn't
        // change.
        seen.erase(std::remove(seen.begin(), seen.end(), "mode 2,1"), seen.end());
        return seen;
    }

    // Takes the rows in order through one window. For each it puts the decks where the path says,
    // throws away what that sent, presses the button, compares the target deck or list with the
    // binding, and last compares what the press sent with kEffects. Because the window lives on
    // from row to row, a row's result can depend on the rows before it.
    TEST_F(UIMRXServiceClosing, EachButtonShowsPagesOrScrollsAsItsRowSaysAfterItsOwnAction)
    {
        // Together with the ordinal check in the loop, this makes a lost, added or moved row fail
        // by itself.
        ASSERT_EQ(kRows.size(), 83U);
        for (const char* component : { "SWC", "WFC", "FFY", "ASL", "LMS" })
            system->add(component);
        // The scripts button of the main menu shows in debug mode only.
        publish(
            PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(259), new PARI::CVariant("DEBUG"))));
        // Nine scripts: both script lists page by four.
        std::vector<UICI::test::CArchiveMember> members;
        // All nine scripts hold the same text, so only the name tells which one a row selected.
        // With one digit each, the names sort the same way as the numbers.
        for (int i = 1; i <= 9; ++i)
            members.push_back(UICI::test::textMember("s" + std::to_string(i) + ".xml", kWaitForAbort));
        // Written before the first sub mode is entered, so the scripts are there when the lists
        // are filled.
        UICI::test::writeArchive(data.path(), "servicescripts.zip", members);
        // The two parameters that rows 72 and 83 of kEffects expect to see sent.
        watchParameters({ 254, 839 });

        // No row has this value, so the first row always enters its sub mode.
        std::int32_t subMode = -1;
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            const SRow& row = kRows[i];
            ASSERT_EQ(row.ordinal, static_cast<int>(i) + 1);
            const std::string where = std::to_string(row.ordinal) + " " + row.button;
            SCOPED_TRACE(where);
            // Rows 1 to 69 share one entry into sub mode 1. Entering is skipped for the others,
            // and their paths alone bring the decks into place.
            if (row.subMode != subMode) {
                enter(2, row.subMode);
                subMode = row.subMode;
            }
            onUi([&] {
                // A gtest trace belongs to the thread that sets it, so each lambda passed to onUi
                // sets the row's name again.
                SCOPED_TRACE(where);
                for (const auto& [name, card] : row.path) {
                    // A failed ASSERT leaves only this lambda, not the test: the rest of the path
                    // is skipped and the row goes on to its press.
                    ASSERT_NE(deck(name), nullptr) << name;
                    deck(name)->getValueModel()->setValue(card);
                    // Drained after each card, so that what the card shows is in place before the
                    // next deck of the path is looked up.
                    drain();
                }
                // A list with nothing to scroll hides its buttons (below).
                const bool scroll
                    = std::string(row.binding).find("back:") == 0 || std::string(row.binding).find("forward:") == 0;
                // Scroll buttons are left out here and checked below, once it is known whether
                // their list has anything to scroll.
                if (row.onScreen && !scroll) {
                    EXPECT_TRUE(onScreen(row.button)) << "the button's screen is shown";
                }
            });
            // Drops what entering the sub mode and setting the path sent, so that the next call
            // returns only what the press caused.
            taken();

            const std::string binding = row.binding;
            std::string target;
            int k = 0;
            if (selection(binding, target, k)) {
                onUi([&] {
                    SCOPED_TRACE(where);
                    ASSERT_NE(deck(target), nullptr) << target;
                    // Without this a dead button would pass whenever its card was already shown.
                    // Row 1 goes from card 0 to card 2.
                    EXPECT_NE(shownCard(target), k) << "before the press";
                    // Row 63 is the one row that takes the direct way.
                    if (row.onScreen)
                        press(row.button);
                    else
                        pressDirect(row.button);
                    EXPECT_EQ(shownCard(target), k);
                });
            } else if (binding.starts_with("previous:") || binding.starts_with("next:")) {
                const bool next = binding.starts_with("next:");
                target = binding.substr(binding.find(':') + 1);
                onUi([&] {
                    SCOPED_TRACE(where);
                    UIF::CUIFCardDeck* d = deck(target);
                    ASSERT_NE(d, nullptr) << target;
                    const int before = shownCard(target);
                    // The count is cast before 1 is taken off, so a deck with no cards gives -1
                    // and not a huge unsigned number.
                    const int last = static_cast<int>(d->getCardCount()) - 1;
                    // Row 15 starts on card 1 of moduleDeck, so it can go back and ends on 0. Row
                    // 24 starts on page 0, so its button must be disabled and the page must stay
                    // 0.
                    const bool can = next ? before < last : before > 0;
                    // The deck enables its paging buttons by what is left.
                    EXPECT_EQ(built(row.button)->isEnabled(), can);
                    // Pressed even when disabled, to show that such a press leaves the deck where
                    // it is.
                    press(row.button);
                    EXPECT_EQ(shownCard(target), can ? before + (next ? 1 : -1) : before);
                });
            } else {
                const bool forward = binding.starts_with("forward:");
                target = binding.substr(binding.find(':') + 1);
                onUi([&] {
                    SCOPED_TRACE(where);
                    auto* list = dynamic_cast<UIF::CUIFList*>(built(target));
                    ASSERT_NE(list, nullptr) << target;
                    // A list at its start would leave a back button nothing to do, so it is moved
                    // forward first. With nine scripts it goes from 0 to 4, and the press then
                    // brings it back to 0.
                    if (!forward && list->canScrollForward())
                        list->scroll(false);
                    drain();
                    // Read after the move and the drain, because both change which way the list
                    // can go.
                    const bool can = forward ? list->canScrollForward() : list->canScrollBack();
                    if (!list->canScrollBack() && !list->canScrollForward()) {
                        // Nothing to scroll: the list hides its buttons.
                        EXPECT_FALSE(built(row.button)->getPresentationModel()->isVisible());
                        // Leaves only the lambda; the check of what was sent still runs for this
                        // row.
                        return;
                    }
                    EXPECT_TRUE(onScreen(row.button)) << "the button's screen is shown";
                    // For the other lists, being unable to scroll is accepted. These two have
                    // known contents, so the scrolling itself must be tried: nine entries at four
                    // to a page don't fit on one.
                    if (target == "runList" || target == "scriptList") {
                        EXPECT_TRUE(can) << "nine scripts give a second page";
                    }
                    EXPECT_EQ(built(row.button)->isEnabled(), can);
                    const std::int32_t before = list->getScrollPosition();
                    press(row.button);
                    if (can) {
                        // A page is four entries: forward from 0 gives 4, back from 4 gives 0. The
                        // lower bound covers a list standing less than a page from its start,
                        // where back from 3 must give 0 and not -1.
                        EXPECT_EQ(list->getScrollPosition(), forward ? before + 4 : std::max(0, before - 4))
                            << "by a page";
                    } else {
                        EXPECT_EQ(list->getScrollPosition(), before);
                    }
                });
            }

            // Looked up by ordinal, since kEffects lists only the few rows that do more than
            // navigate.
            const auto effect = std::find_if(
                std::begin(kEffects), std::end(kEffects), [&](const SEffect& e) { return e.ordinal == row.ordinal; });
            if (effect == std::end(kEffects)) {
                // Also holds for row 76, which stops the sound: its press must add no entry.
                EXPECT_EQ(withoutIdle(taken()), Texts {}) << "a press that only navigates sends nothing";
                continue;
            }
            if (effect->sound) {
                // The test clock is moved on before the record is read, to give the wave time to
                // be started. The entry may stand anywhere in the list, among others.
                oxf::test::advance(std::chrono::milliseconds(400));
                const Texts seen = taken();
                EXPECT_NE(std::find(seen.begin(), seen.end(), "wave 4"), seen.end()) << "the test sound plays";
            } else {
                // An exact comparison: a parameter sent twice, or one more than expected, fails.
                // For rows 56 to 59 the expected list is empty.
                EXPECT_EQ(withoutIdle(taken()), effect->sent);
            }
            if (effect->selected != nullptr) {
                onUi([&] {
                    SCOPED_TRACE(where);
                    // Looks for the name inside the label, so the label may hold other text as
                    // well; on failure the whole label is printed.
                    EXPECT_NE(
                        text(built("scriptSelected")->getPresentationModel()).find(effect->selected), std::string::npos)
                        << text(built("scriptSelected")->getPresentationModel());
                });
            }
        }
    }

    // The signals deck has a single card, so there is neither a card before it nor one after it.
    // Both buttons are pressed all the same, and the card and the disabled state are checked again
    // afterwards.
    TEST_F(UIMRXServiceClosing, TheSignalsPagesNeverEnableTheirPagingButtons)
    {
        enter(2, 1);
        onUi([this] {
            deck("mainDeck")->getValueModel()->setValue(3);
            drain();
            EXPECT_EQ(deck("signalsPages")->getCardCount(), 1U);
            for (const char* button : { "signalsPrev", "signalsNext" }) {
                EXPECT_FALSE(built(button)->isEnabled()) << button;
                press(button);
                EXPECT_EQ(shownCard("signalsPages"), 0) << button;
                EXPECT_FALSE(built(button)->isEnabled()) << button;
            }
        });
    }

    // Goes through pages 0, 1, 0 and 1. Each page has its own pair of buttons, so the pair to
    // check is chosen by the page shown: on page 0 only adjustNext0 may be enabled, on page 1 only
    // adjustPrev1. The second visit to each page shows that the state is renewed and not just
    // right the first time.
    TEST_F(UIMRXServiceClosing, EachAdjustmentsPageShowsItsOwnPagingState)
    {
        enter(2, 1);
        onUi([this] {
            deck("mainDeck")->getValueModel()->setValue(4);
            drain();
            // Page 0, paged there and back by its own and page 1's buttons.
            for (const char* way : { "start", "adjustNext0", "adjustPrev1", "adjustNext0" }) {
                // The first pass presses nothing and checks the state on opening.
                if (std::string(way) != "start")
                    press(way);
                const bool second = shownCard("adjustPages") == 1;
                // Each pass that ends with adjustNext0 must stand on page 1, the others on page 0.
                EXPECT_EQ(second, std::string(way) == "adjustNext0") << way;
                const char* prev = second ? "adjustPrev1" : "adjustPrev0";
                const char* next = second ? "adjustNext1" : "adjustNext0";
                EXPECT_EQ(built(prev)->isEnabled(), second) << way;
                EXPECT_EQ(built(next)->isEnabled(), !second) << way;
            }
        });
    }

    TEST_F(UIMRXServiceClosing, TheReferencePointIsTheLastOfTheSixtySevenSteps)
    {
        enter(2, 152);
        onUi([this] {
            UIF::CUIFCardDeck* steps = deck("subModeDeck");
            // Has to stop the lambda when the count is wrong, since the next line reads the card
            // at index 66, the last of 67 counted from 0.
            ASSERT_EQ(steps->getCardCount(), 67U);
            // The card's widget carries the sub mode number as its tag, which ties the last card
            // to the sub mode entered above.
            EXPECT_EQ(steps->getCard(66)->getWidget()->getTag(), 152);
            EXPECT_EQ(shownCard("subModeDeck"), 66);
            EXPECT_EQ(shownCard("rootDeck"), 1);
            // The window's tree must hang directly under the fixture's root while the step is
            // shown.
            EXPECT_EQ(window->getRoot()->parent(), root);
        });
    }

} // namespace
} // namespace UIMRX
