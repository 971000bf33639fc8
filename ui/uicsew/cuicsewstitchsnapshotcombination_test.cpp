/*
 * Checks how a combination of stitch patterns is selected, edited, measured and drawn, by running
 * the real preview against simulated machine messages and a screen whose pixels can be read back.
 * A test usually loads a list of patterns, publishes parameters as the machine would, acts on the
 * preview inside onUi(), and then compares state, outgoing requests or pixels. Stitch steps are
 * relative and in micrometres, and each pattern starts where the previous one ended, so the
 * expected numbers follow from adding up the steps. Views are looked up by widget name, and
 * Settings and the last pointing state are static, so the order of the steps within a test
 * matters.
 */
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewmodelhistory.h"

#include "axes/npxi/cmsgnpxstatechanged.h"
#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/stitchsnapshottestsupport.h"

#include <gtest/gtest.h>

namespace UICSew {
namespace {

    using PARI::test::CSeen;
    using test::makeStitches;
    using test::PatternLayout;
    using test::Step;

    // In the 0xRRGGBB form that at() returns. It is expected both for lines to unsuitable points
    // and for the insertion marker, so a test that looks for one must keep the other out of the
    // picture.
    constexpr std::uint32_t kDarkRed = 0xBF0000;

    // A straight line of n stitches of (dx, dy).
    std::vector<Step> straight(int n, std::int32_t dx, std::int32_t dy)
    {
        return std::vector<Step>(static_cast<std::size_t>(n), Step { dx, dy });
    }
    // The default type of -1 stands for a pattern without a type of its own; the preview then
    // reports type 4, which PatternPointsRepetitionsAndMarks relies on. The segments are taken by
    // value and moved on, so a caller can pass braces directly.
    PatternLayout pattern(std::uint16_t index, std::vector<std::vector<Step>> segments, std::int32_t type = -1)
    {
        PatternLayout p;
        p.index = index;
        p.type = type;
        p.segments = std::move(segments);
        return p;
    }
    // Each pattern goes 2000 um along Y, so once chained they start at Y 0, 2000 and 4000. Their
    // indices equal their places in the list, which lets the tests use one number for both.
    std::vector<PatternLayout> threePatterns()
    {
        return { pattern(0, { straight(2, 0, 1000) }), pattern(1, { straight(2, 0, 1000) }),
            pattern(2, { straight(2, 0, 1000) }) };
    }

    class StitchSnapshotCombination : public test::CPreviewFixture {
    protected:
        // The base fixture comes first because onUi() and the widgets depend on it. The
        // combination is created and initialised on the UI thread, where the tests also change it.
        void SetUp() override
        {
            CPreviewFixture::SetUp();
            onUi([&] {
                combi = std::make_unique<CUICSewStitchSnapshotCombination>();
                ASSERT_TRUE(combi->create());
                combi->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        // Undoes SetUp() in reverse, with the combination destroyed on the UI thread while the
        // base fixture still exists. The last pointing state is static: without the reset, the
        // pointer-down sent by the dragging test would outlive it, and a later test would start
        // with the pointer already down.
        void TearDown() override
        {
            onUi([&] {
                combi->deinitialize(UICI::CUIConfirmationTokenPtr());
                combi.reset();
            });
            PDCI::CMsgPDCPointingStateChanged::resetLastState();
            CPreviewFixture::TearDown();
        }
        // The list is built on the calling thread and handed over on the UI thread. With rebuild
        // the pattern objects are made anew and listeners are told; without it the existing
        // patterns stay as they are, so a test that needs its new patterns has to keep the
        // default.
        void load(const std::vector<PatternLayout>& patterns, bool rebuild = true)
        {
            const SWCI::RcSewCombinationStitchesPtr list = makeStitches(patterns);
            onUi([&] { combi->setCombinationStitches(list, rebuild); });
        }
        // Selects the way the machine does, by publishing the index. Unlike setValue(), this
        // produces no change request, so it can set up a selection without adding to sent().
        void selectByOwner(std::int32_t index) { publish(PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(index)); }
        // The change requests, as "id=value".
        std::vector<std::string> sent()
        {
            std::vector<std::string> out;
            // Taking the recorded requests also empties the record, so a call reports only what
            // has arrived since the previous one. A bare sent() therefore serves to discard
            // requests a test isn't interested in.
            for (const CSeen& s : owner->take()) {
                std::string v = s.value;
                // Values can arrive padded with blanks at the end; without this the comparison
                // with a plain "57" would fail.
                while (!v.empty() && v.back() == ' ')
                    v.pop_back();
                out.push_back(std::to_string(s.id) + "=" + v);
            }
            return out;
        }
        // Draws the combination on a widget over white; the widget stays.
        UIF::CUIFWidget* draw(int x, int y, int w, int h, std::uint16_t style, const char* name = nullptr)
        {
            UIF::CUIFWidget* made = nullptr;
            onUi([&] {
                // The whole screen is cleared, not just the widget's area, because whiteOutside()
                // takes any other colour left anywhere as drawing that escaped.
                fill(0xFFFFFF);
                made = widget(x, y, w, h, style, name);
                inPass(made, [&] { combi->getDrawer()->drawDirect(made); });
            });
            return made;
        }
        void drop(UIF::CUIFWidget* w)
        {
            // Widgets are made on the UI thread and are deleted there too.
            onUi([&] { delete w; });
        }
        // Every pixel outside rect is still white.
        bool whiteOutside(const PegRect& rect)
        {
            // Covers the full 800 by 480 screen. The rectangle's right and bottom edges belong to
            // it, so a widget at 100 with width 220 is given as 100 to 319. An empty rectangle
            // such as (0, 0, -1, -1) contains no point, which turns this into a check that nothing
            // was drawn at all.
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 800; ++x)
                    if (!rect.contains(PegPoint { x, y }) && at(x, y) != 0xFFFFFF)
                        return false;
            return true;
        }
        // Accepts the colour in the 3 by 3 block around the point, since rounding in the mapping
        // and in line drawing can put a line one pixel beside the computed place.
        bool near(int x, int y, std::uint32_t colour)
        {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (at(x + dx, y + dy) == colour)
                        return true;
            return false;
        }
        std::unique_ptr<CUICSewStitchSnapshotCombination> combi;
    };

    TEST_F(StitchSnapshotCombination, SetValueSelectsWithinTheListAndSendsOnlyChanges)
    {
        load(threePatterns());
        // With three patterns the highest index is 2, so 7 is limited to 2, and the request
        // carries the limited value rather than the 7.
        onUi([&] { combi->setValue(7); });
        EXPECT_EQ(combi->getSelectedPatternIndex(), 2);
        EXPECT_EQ(sent(), (std::vector<std::string> { std::to_string(PARI::SEW_ELEMENT_PATTERN_INDEX) + "=2" }));
        // Whether 2.6 is cut to 2 or rounded to 3 and then limited to 2, the result is the pattern
        // already selected, so no request may go out.
        onUi([&] { combi->setValue(2.6F); });
        EXPECT_TRUE(sent().empty());
        selectByOwner(1);
        EXPECT_EQ(combi->getSelectedPatternIndex(), 1);
        EXPECT_TRUE(sent().empty()) << "a published index is not asked for again";
    }

    // A preview of stitches that are not being sewn (a stored file's
    // picture) is drawn in detail, which shows only the selected pattern:
    // it selects one for itself and asks the machine for nothing.
    TEST_F(StitchSnapshotCombination, ADetachedPreviewShowsTheSelectedPatternWithoutTellingTheMachine)
    {
        // The two patterns run at right angles, so the shape of the ink alone tells which of them
        // was drawn.
        load({ pattern(0, { straight(4, 0, 1000) }), pattern(1, { straight(4, 1000, 0) }) });
        publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
        const PegRect area(100, 100, 319, 299);
        // Drawn before showSelected() has been called: the detailed style shows just the selected
        // pattern, and so far there is none.
        drop(draw(100, 100, 220, 200, PreviewStyle::kDetail));
        EXPECT_TRUE(whiteOutside(PegRect(0, 0, -1, -1))) << "no selection, nothing drawn";
        std::vector<std::vector<PegPoint>> inked;
        for (const std::int32_t index : { 0, 1 }) {
            onUi([&] { combi->showSelected(index); });
            EXPECT_EQ(combi->getSelectedPatternIndex(), index);
            drop(draw(100, 100, 220, 200, PreviewStyle::kDetail));
            EXPECT_TRUE(whiteOutside(area)) << index;
            std::vector<PegPoint> ink;
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x)
                    if (at(x, y) != 0xFFFFFF)
                        ink.push_back(PegPoint { x, y });
            // Makes sure that there is a real line to measure before the directions are compared
            // below.
            EXPECT_GT(ink.size(), 10U) << index;
            inked.push_back(ink);
        }
        ASSERT_EQ(inked.size(), 2U);
        // Returns the extent of the ink along X when across is set, otherwise along Y. The
        // starting values lie far outside the screen, so the first point replaces both; without
        // any points the result would be -20000.
        const auto spread = [](const std::vector<PegPoint>& ink, bool across) {
            int low = 10000;
            int high = -10000;
            for (const PegPoint& p : ink) {
                low = std::min(low, across ? p.x : p.y);
                high = std::max(high, across ? p.x : p.y);
            }
            return high - low;
        };
        EXPECT_GT(spread(inked[0], false), spread(inked[0], true)) << "pattern 0 runs up";
        EXPECT_GT(spread(inked[1], true), spread(inked[1], false)) << "pattern 1 runs across";
        EXPECT_TRUE(sent().empty());
    }

    TEST_F(StitchSnapshotCombination, RemovingPatterns)
    {
        // One removal: the list length and selection before it, the index to remove (-1 removes
        // all), and the selection, pattern count and reported removals expected afterwards.
        struct Case {
            const char* what;
            int patterns;
            std::int32_t selected;
            std::int32_t index;
            std::int32_t selectedAfter;
            std::size_t countAfter;
            std::vector<std::int32_t> sent;
        };
        // The selection keeps pointing at the same pattern where it can: with 2 selected, removing
        // 0 moves that pattern to 1, while removing 2 leaves a selection of 0 alone. An emptied
        // list leaves the selection at 0, not -1. Index 3 in a list of three is past the end, so
        // nothing is removed and nothing is reported.
        const Case cases[] = {
            { "the first while the last is selected", 3, 2, 0, 1, 2, { 0 } },
            { "the last while the first is selected", 3, 0, 2, 0, 2, { 2 } },
            { "the only one", 1, 0, 0, 0, 0, { 0 } },
            { "beyond the last", 3, 1, 3, 1, 3, {} },
            { "all", 3, 1, -1, 0, 0, { -1 } },
        };
        for (const Case& c : cases) {
            std::vector<PatternLayout> layouts = threePatterns();
            // Cuts the three patterns down to the number the case asks for, from the end, so the
            // remaining indices still start at 0.
            layouts.resize(static_cast<std::size_t>(c.patterns));
            load(layouts);
            selectByOwner(c.selected);
            onUi([&] { combi->removePattern(c.index); });
            EXPECT_EQ(combi->getSelectedPatternIndex(), c.selectedAfter) << c.what;
            EXPECT_EQ(combi->getPatternCount(), c.countAfter) << c.what;
            EXPECT_EQ(removals->take(), c.sent) << c.what;
            selectByOwner(-7); // the next case starts from another value
        }
    }

    // Counts the notifications, so that a test can tell a list that was rebuilt from one that was
    // merely taken over.
    class CStitchListener : public CUICSewStitchSnapshot::ISewStitchSnapshotCB {
    public:
        void onStitchesChanged(const SWCI::RcSewCombinationStitchesPtr& stitches) override
        {
            ++count;
            last = stitches.get();
        }
        int count = 0;
        const SWCI::CSewCombinationStitches* last = nullptr;
    };

    TEST_F(StitchSnapshotCombination, StitchSnapshotsRebuildChainAndTellTheListeners)
    {
        CStitchListener listener;
        combi->registerListener(&listener, true);
        // Pattern 0 makes two steps of (1000, 500) and ends at (2000, 1000), which is where
        // pattern 1 must start. Three steps of (-200, 100) then take pattern 1 to (1400, 1300).
        // The combined box therefore has its largest X from the first pattern, 2000, and its
        // largest Y from the second, 1300.
        load({ pattern(0, { straight(2, 1000, 500) }), pattern(1, { straight(3, -200, 100) }) });
        ASSERT_EQ(combi->getPatternCount(), 2U);
        EXPECT_EQ(listener.count, 1);
        // Kept to compare object identity later: the same address after a load without rebuild
        // shows that the pattern objects were not replaced.
        CUICSewStitchSnapshotPattern* first = combi->getPatternAt(0);
        std::int32_t x = 0;
        std::int32_t y = 0;
        combi->getPatternAt(1)->getStartPoint(x, y);
        EXPECT_EQ(x, 2000);
        EXPECT_EQ(y, 1000);
        std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
        combi->getExtents(minX, maxX, minY, maxY, false, true);
        EXPECT_EQ(maxX, 2000);
        EXPECT_EQ(maxY, 1300);

        load({ pattern(0, { straight(2, 1000, 500) }) }, false);
        EXPECT_EQ(combi->getPatternAt(0), first) << "without rebuild a preview takes the new list";
        EXPECT_EQ(listener.count, 1);
        // The list handed over just before had a single pattern, yet the count stays at 2, because
        // neither that load nor this message rebuilds the patterns.
        onUi([&] { combi->onMessage(SWCI::CMsgSWCStitchSnapShot()); });
        EXPECT_EQ(combi->getPatternCount(), 2U) << "a message without a list changes nothing";
        load({ pattern(0, { straight(2, 1000, 500) }) }, true);
        EXPECT_EQ(combi->getPatternCount(), 1U);
        EXPECT_EQ(listener.count, 2);
        load({}, true);
        EXPECT_EQ(combi->getSelectedPatternIndex(), -1);
        // The listener lives on this function's stack while the combination lasts until
        // TearDown(), so it has to be unregistered before the test returns.
        combi->registerListener(&listener, false);
    }

    TEST_F(StitchSnapshotCombination, OnlyThePatternOfTheAskedIndexAnswersAStitchPosition)
    {
        load({ pattern(0, { straight(2, 1000, 500) }), pattern(1, { straight(3, -200, 100) }) });
        selectByOwner(1);
        std::int32_t x = -1;
        std::int32_t y = -1;
        // Stitch 0 of pattern 1 ends one step after the pattern's start: (2000, 1000) plus (-200,
        // 100) is (1800, 1100).
        onUi([&] { combi->getStitchPosition(1, 0, 0, x, y); });
        EXPECT_EQ(x, 1800);
        EXPECT_EQ(y, 1100);
        // The variables still hold 1800 and 1100 here, so the zeros expected next prove that an
        // unmatched index clears both outputs instead of leaving them untouched.
        onUi([&] { combi->getStitchPosition(-1, 0, 0, x, y); });
        EXPECT_EQ(x, 0) << "no pattern has index -1, whichever is selected";
        EXPECT_EQ(y, 0);
    }

    TEST_F(StitchSnapshotCombination, TouchSelectsAndDraggingMovesThePattern)
    {
        // A straight stitch 100 um wide, then a special pattern below it.
        load({ pattern(0, { { Step { 100, 500 }, Step { -100, 500 } } }), pattern(1, { straight(1, 0, 1000) }, 31) });
        // Mode 1 makes the view keep the mapping it is given, and a scale of 1 to 1 makes one
        // pixel equal one micrometre. The touch positions below can therefore be read directly as
        // stitch coordinates. The widget must carry the name "touch" to use this view.
        onUi([&] {
            CUICSewStitchView* view = CUICSewStitchView::getOrCreateView("touch");
            view->mappingMode = 1;
            view->mapping.setScale(1, 1);
        });
        struct Case {
            std::uint16_t style;
            int x, y;
            std::int32_t selected;
            bool byTouch;
        };
        // The rows run in order on one widget, and the selection carries over from row to row.
        // Pattern 0 spans X 0 to 100 but answers from -200 to 300, both included, so 301 and -201
        // are misses. The special pattern ends at (0, 2000) and can be touched only with the
        // selection band style. The last row misses and so expects the 1 selected by the row
        // before it, with the touch flag cleared.
        const Case cases[] = {
            { 0, 300, 700, 0, true }, { 0, -200, 700, 0, true }, { 0, 301, 700, 0, false },
            { 0, 0, 2000, 0, false }, // the special pattern takes no part
            { PreviewStyle::kSelectionBand, 0, 2000, 1, true },
            { 0, -201, 700, 1, false }, // a miss keeps the selection
        };
        onUi([&] {
            UIF::CUIFWidget* w = widget(0, 0, 100, 100, 0, "touch");
            UIF::test::CHeld<CUICSewStitchSnapshotCombination::CActionSelectPattern> select(combi.get());
            for (const Case& c : cases) {
                w->setStyle(c.style);
                select->onPosition(w, c.x, c.y);
                EXPECT_EQ(combi->getSelectedPatternIndex(), c.selected) << c.x << "," << c.y;
                EXPECT_EQ(combi->isSelectedByTouch(), c.byTouch) << c.x << "," << c.y;
            }
        });
        // Discards the requests caused by the touches above, so that the drags below are compared
        // with their own requests only.
        sent();
        publish(PARI::SEW_CHANGE_PATTERN_OFFSET_X, new PARI::CVariant(std::int32_t(7)));
        // Makes a new move action for each call, so the position a drag is measured from must be
        // kept outside the action. It uses the widget left on the root by the touches above.
        auto drag = [&](int x, int y) {
            onUi([&] {
                UIF::test::CHeld<CUICSewStitchSnapshotCombination::CActionMovePattern> move(combi.get());
                auto* w = static_cast<UIF::CUIFWidget*>(root->first());
                move->onPosition(w, x, y);
            });
            return sent();
        };
        EXPECT_TRUE(drag(-151, 500).empty()) << "only while the pointer is down";
        runOn(peer, [] { PDCI::CMsgPDCPointingStateChanged::Sender().send(1, 1, 10, 10); });
        // The move is measured from the last touch at (-201, 700): 50 to the right, added to the
        // published offset of 7, gives 57. Y is unchanged and not sent, which also shows that the
        // ignored drag to (-151, 500) did not become the new starting position.
        EXPECT_EQ(
            drag(-151, 700), (std::vector<std::string> { std::to_string(PARI::SEW_CHANGE_PATTERN_OFFSET_X) + "=57" }));
        // Now measured from the previous drag at (-151, 700): X is the same, so only the 30 along
        // Y is requested.
        EXPECT_EQ(
            drag(-151, 730), (std::vector<std::string> { std::to_string(PARI::SEW_CHANGE_PATTERN_OFFSET_Y) + "=30" }));
    }

    TEST_F(StitchSnapshotCombination, RepeatedDisplayOnceWithASidewaysType29)
    {
        // Both types get the same stitches, so the type alone can explain why the second pass is
        // missing for 29.
        for (const std::int32_t type : { 29, 4 }) {
            // Ends 3001 um to the right; the second pass starts inside the widget.
            load({ pattern(0, { { Step { -2000, 500 }, Step { 5001, 500 } } }, type) });
            draw(0, 0, 270, 130, PreviewStyle::kRepeated);
            CStitchMapping m;
            onUi([&] {
                // The mapping is computed for the very widget that was drawn, so the points below
                // land where the drawing put them. The widget is deleted only after that.
                combi->computeMapping(*static_cast<UIF::CUIFWidget*>(root->first()), m);
                delete root->first();
            });
            // The second pass starts at (3001, 1000), and its first step leads to (1001, 1500).
            // The next step, (5001, 500), rises by about 100 over the first 1000 um, so (2001,
            // 1600) lies on that line. No line of the first pass comes through there, as that pass
            // ends at Y 1000.
            const PegPoint second = m.toScreen(2001, 1600);
            // On the second line of the first pass, from (-2000, 500) to (3001, 1000): 2000 um
            // along it, Y has risen by 200. It must be drawn for both types, which shows that a
            // missing second pass is not just an empty picture.
            const PegPoint firstPass = m.toScreen(0, 700);
            EXPECT_TRUE(near(firstPass.x, firstPass.y, 0x323232)) << type;
            EXPECT_EQ(near(second.x, second.y, 0x323232), type != 29) << type;
        }
    }

    TEST_F(StitchSnapshotCombination, MinimumExtentFromMachineAndFootRanges)
    {
        // The machine's range is given as its two limits in millimetres, or left out for a
        // parameter without limits; foot is the full width of the presser foot, also in
        // millimetres. The expected extent is in micrometres.
        struct Case {
            std::optional<std::pair<float, float>> machine;
            double foot;
            std::int32_t extent;
        };
        // In the first row the machine's 9 mm become an extent of 9000. The second row changes
        // only the foot and drops to 5500, so both sources matter. In the last row even a 10 mm
        // foot gives 5500, because the machine range has no limits.
        const Case cases[] = {
            { std::pair { -4.5F, 4.5F }, 7, 9000 },
            { std::pair { -4.5F, 4.5F }, 5, 5500 },
            { std::pair { -6.0F, 6.0F }, 10, 11000 },
            { std::nullopt, 10, 5500 },
        };
        for (const Case& c : cases) {
            // The setting is static and would keep the previous row's result. No row expects 1, so
            // a row passes only if its messages really set the value.
            CUICSewStitchSnapshot::Settings::minimumExtent = 1;
            runOn(peer, [&] {
                // A parameter with a value but no limits, sent as it is when the case gives no
                // machine range; otherwise it is replaced by one with a minimum and maximum.
                PARI::CParameterPtr range(new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F)));
                if (c.machine)
                    range
                        = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F),
                            new PARI::CVariant(c.machine->first), new PARI::CVariant(c.machine->second)));
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(range);
            });
            publishDoubles(PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE, { -c.foot / 2, c.foot / 2 });
            EXPECT_EQ(CUICSewStitchSnapshot::Settings::minimumExtent, c.extent) << c.foot;
        }
    }

    TEST_F(StitchSnapshotCombination, PositionCounterAndAllSelectedModels)
    {
        load(threePatterns());
        CUICSewStitchSnapshotCombination::CModelPatternPosition* position = combi->getPatternPositionModel();
        selectByOwner(1);
        // The counter is for people and counts from 1, so index 1 of three patterns reads "2/3".
        EXPECT_STREQ(combi->getPatternCounterModel()->getTextProvider()->getText(), "2/3");
        // -1 is the extra position ahead of pattern 0 and the only way to insert before a pattern.
        // It is offered only while there are patterns: the minimum is -1 with three loaded and 0
        // once the list is empty.
        onUi([&] { position->setValue(-1); });
        EXPECT_EQ(position->getValue(), -1.0F);
        EXPECT_TRUE(combi->isInsertBefore());
        EXPECT_EQ(position->getMin(), -1.0F);
        EXPECT_EQ(position->getMax(), 2.0F);
        onUi([&] { position->setValue(2); });
        EXPECT_FALSE(combi->isInsertBefore());
        EXPECT_EQ(position->getValue(), 2.0F);
        // This text counts the segments of the selected pattern, not the patterns; each pattern
        // here has a single segment.
        EXPECT_STREQ(combi->getSelectedPatternModel()->getTextModel()->getTextProvider()->getText(), "1/1");

        CUICSewStitchSnapshotCombination::CModelAllPatternsSelected* all = nullptr;
        UICI::test::CCountingListener listener;
        onUi([&] {
            all = combi->getAllPatternsSelectedModel();
            // Registered on the combination, not on the flag's own model, so the single
            // notification expected below must have been passed on.
            combi->addListener(&listener);
            all->setValue(1);
        });
        EXPECT_EQ(all->getValue(), 1.0F);
        EXPECT_EQ(listener.take(), 1) << "the combination passes the flag's change on";
        EXPECT_TRUE(combi->getPatternAt(0)->isSelected());
        // Leaving combination mode clears the flag, as selecting all patterns belongs to that
        // mode.
        publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
        EXPECT_EQ(all->getValue(), 0.0F);
        onUi([&] { combi->removeListener(&listener); });
        load({}, true);
        EXPECT_EQ(position->getMin(), 0.0F);
    }

    TEST_F(StitchSnapshotCombination, PatternPointsRepetitionsAndMarks)
    {
        // One pass has 4 points: two steps, with the segment repeated twice. Points 0 and 2
        // therefore both come from the step marked as a skip, each as the first stitch of a
        // repetition.
        PatternLayout zero = pattern(0, { { Step { 100, 0, true }, Step { 0, 100 } } });
        // A repeat of 0 is not taken as no passes: the preview draws 10 passes before the screens
        // are built and 50 afterwards, which gives the 40 and 200 points below.
        zero.repeat = 0;
        zero.segmentRepeat = 2;
        load({ zero });
        CUICSewStitchSnapshotPattern* p = combi->getPatternAt(0);
        CUICSewStitchSnapshotPattern::TPoints points;
        p->buildPoints(0, false, 0, 0, points);
        EXPECT_EQ(points.size(), 10U * 4U);
        EXPECT_FALSE(points[0].isSkip) << "the first stitch of a repetition is no skip";
        EXPECT_FALSE(points[2].isSkip);
        CUICSewSettings::screensBuilt = true;
        // The same vector is passed again with 40 points in it. The expected size is 200, not 240,
        // so buildPoints() replaces the content instead of appending to it.
        p->buildPoints(0, false, 0, 0, points);
        EXPECT_EQ(points.size(), 50U * 4U);
        EXPECT_EQ(p->getRepetitionsOfSegment(0), 1);
        CUICSewStitchSnapshotPattern::TPoints balanced;
        p->keepBalancedSegments(false);
        p->buildPoints(1, true, 0, 0, balanced);
        p->buildPoints(0, true, 0, 0, points);
        // Has to stop the test on a mismatch, because the loop indexes both vectors with one
        // counter.
        ASSERT_EQ(balanced.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(balanced[i].x, points[i].x);

        PatternLayout sideways = pattern(0, { straight(2, 500, 0) });
        // The sideways flag wins over the five repeats: the pattern is drawn once and can't be
        // rotated.
        sideways.repeat = 5;
        sideways.sideway = true;
        PatternLayout special = pattern(1, { straight(2, 0, 500) }, 31);
        load({ sideways, special }, true);
        EXPECT_EQ(combi->getPatternAt(0)->getRepetitions(false), 1);
        EXPECT_TRUE(combi->hasSidewayMotion());
        EXPECT_FALSE(combi->getPatternAt(0)->allowsRotation());
        // The two stitches give (0, 500) and (0, 1000); the other three points form the centre
        // mark. The mark reaches 4500 to either side and 9000 beyond the last stitch, hence 1000 +
        // 9000. With a mark size of 0 the three points are left out and two remain.
        combi->getPatternAt(1)->buildPoints(0, true, 0, 0, points);
        ASSERT_EQ(points.size(), 5U);
        EXPECT_EQ(points[2].x, 4500);
        EXPECT_EQ(points[3].x, -4500);
        EXPECT_EQ(points[4].y, 1000 + 9000);
        CUICSewStitchSnapshot::Settings::centreMarkSize = 0;
        combi->getPatternAt(1)->buildPoints(0, true, 0, 0, points);
        EXPECT_EQ(points.size(), 2U);

        // The type is read in the preview's layer, 4 when there is none.
        const SWCI::RcSewCombinationStitchesPtr typed
            = makeStitches({ pattern(0, { straight(2, 0, 500) }, 10), pattern(1, { straight(2, 0, 500) }) });
        // The parameter now holds two values: the default 10 from the layout and a temporary 31.
        // Which of them the preview reports depends on the layer it reads.
        typed->getPatterns()[0]->getParameter().getParameter(PARI::SEW_PATTERN_TYPE)->setTempInt(31);
        onUi([&] { combi->setCombinationStitches(typed, true); });
        EXPECT_EQ(combi->getPatternAt(0)->getPatternType(), 31);
        EXPECT_EQ(combi->getPatternAt(1)->getPatternType(), 4);
        onUi([&] {
            // The list is set again after the layer is switched, so that the patterns are built
            // with the default layer in force.
            combi->setUseDefaultLayer(true);
            combi->setCombinationStitches(typed, true);
        });
        EXPECT_EQ(combi->getPatternAt(0)->getPatternType(), 10);
        onUi([&] { combi->setUseDefaultLayer(false); });

        // A pattern without stitches measures nothing, so the combination's
        // box does not take in its start point.
        load({ pattern(0, { straight(2, 0, 1000) }), pattern(1, {}) }, true);
        ASSERT_EQ(combi->getPatternCount(), 2U);
        CUICSewStitchSnapshotPattern* empty = combi->getPatternAt(1);
        // A place far outside pattern 0, so the combined box would visibly grow to it if the start
        // of an empty pattern counted.
        empty->setStartPoint(-7000, 9000);
        // Four different values that no measurement here gives, in the order minX, maxX, minY,
        // maxY. The empty pattern must leave them as they are, while the combination replaces them
        // with pattern 0's box.
        std::int32_t box[4] = { 11, 12, 13, 14 };
        empty->getExtents(box[0], box[1], box[2], box[3], false, true);
        EXPECT_EQ(std::vector<std::int32_t>(box, box + 4), (std::vector<std::int32_t> { 11, 12, 13, 14 }));
        combi->getExtents(box[0], box[1], box[2], box[3], false, true);
        EXPECT_EQ(std::vector<std::int32_t>(box, box + 4), (std::vector<std::int32_t> { 0, 0, 0, 2000 }));
    }

    TEST_F(StitchSnapshotCombination, NeedleOffsetsUnsuitableStitchesAndMarkers)
    {
        // The values are read in pairs as two ranges, -2 to -1 and 1 to 2 mm, one for each needle.
        // Their centres are 1.5 mm either side of the middle.
        publishDoubles(PARI::ZEL_NEEDLE_WIDTH_RANGE, { -2, -1, 1, 2 });
        load({ pattern(0, { straight(9, 0, 1000) }) });
        auto drawWith = [&](std::uint16_t style, bool rotated = false) {
            onUi([&] {
                fill(0xFFFFFF);
                UIF::CUIFWidget* w = widget(100, 50, 400, 300, style);
                CStitchMapping m;
                // 54 pixels for 9000 um is 6 pixels per millimetre. The needle offset of 1.5 mm
                // becomes 9 pixels, so with the target at 300 the lines run at X 309 and 291 with
                // nothing at 300. Turned, the same 9 pixels are counted from a target Y of 200,
                // giving 209 and 191.
                m.setScale(54, 9000);
                m.targetX = 300;
                m.targetY = rotated ? 200 : 60;
                m.rotated = rotated;
                inPass(w, [&] { combi->getPatternAt(0)->drawStitches(m, *w, true); });
                delete w;
            });
        };
        drawWith(0);
        EXPECT_EQ(at(309, 80), 0x323232u);
        EXPECT_EQ(at(291, 80), 0x323232u);
        EXPECT_EQ(at(300, 80), 0xFFFFFFu);
        // Turned, the needles lie along the screen's Y axis.
        drawWith(0, true);
        EXPECT_EQ(at(330, 209), 0x323232u);
        EXPECT_EQ(at(330, 191), 0x323232u);
        EXPECT_EQ(at(330, 200), 0xFFFFFFu);

        // A line to an unsuitable point: dark red and 2 wide, ordinary when balanced.
        load({ pattern(0, { { Step { 0, 1000 }, Step { 0, 1000, false, false } } }) });
        drawWith(0);
        // The line to the unsuitable point runs from Y 1000 to 2000, on screen from 66 to 72, so
        // row 68 cuts through it. Being 2 wide, it must colour one neighbouring pixel too, on
        // whichever side.
        EXPECT_EQ(at(309, 68), kDarkRed);
        EXPECT_TRUE(at(308, 68) == kDarkRed || at(310, 68) == kDarkRed);
        drawWith(PreviewStyle::kBalanced);
        EXPECT_EQ(at(309, 68), 0x323232u);

        // The insertion marker of the selected pattern, after it and before it.
        selectByOwner(0);
        // An empty list takes away the two needle offsets set at the start of the test.
        publishDoubles(PARI::ZEL_NEEDLE_WIDTH_RANGE, {});
        drawWith(PreviewStyle::kInsertMarker);
        // The widget covers rows 50 to 349, so this is close to its bottom edge: the marker for
        // inserting after the pattern. For inserting before it, the marker is expected close to
        // the top edge, at row 52.
        EXPECT_EQ(at(103, 50 + 299 - 4), kDarkRed);
        onUi([&] { combi->getPatternPositionModel()->setValue(-1); });
        drawWith(PreviewStyle::kInsertMarker);
        EXPECT_EQ(at(103, 52), kDarkRed);

        // The current stitch's marker, with the line's shift.
        onUi([&] { combi->getPatternPositionModel()->setValue(0); });
        publish(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { 0, 0, 1 }));
        // A single range centred on 1 mm, which makes the shift of 6 pixels.
        publishDoubles(PARI::ZEL_NEEDLE_WIDTH_RANGE, { 0.5, 1.5 });
        drawWith(PreviewStyle::kEmphasis);
        // Point 1 is (0, 2000): screen (300, 72), the line's shift 6 to the left.
        EXPECT_EQ(at(294, 72), 0x00DD00u);
        EXPECT_EQ(at(294, 66), 0x0000FFu) << "the first stitch's ring is wider";

        // The pointer is read in the preview's layer: its default names this
        // pattern, its temporary value another.
        runOn(peer, [] {
            auto* pointer = new PARI::CParameter(
                PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { 0, 0, 1 }));
            // The pointer names pattern, segment and stitch. Pattern 5 is not in the list, so the
            // marker disappears while the temporary value is the one being read.
            pointer->setTempValue(new PARI::CVariant(std::vector<std::int32_t> { 5, 0, 1 }));
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(PARI::CParameterPtr(pointer));
        });
        drawWith(PreviewStyle::kEmphasis);
        EXPECT_NE(at(294, 72), 0x00DD00u) << "the temporary value names another pattern";
        // Nothing is published again or reloaded after the switch: the next drawing already reads
        // the pointer from the other layer.
        onUi([&] { combi->setUseDefaultLayer(true); });
        drawWith(PreviewStyle::kEmphasis);
        EXPECT_EQ(at(294, 72), 0x00DD00u) << "the default names this one";
        onUi([&] { combi->setUseDefaultLayer(false); });
    }

    TEST_F(StitchSnapshotCombination, TheDottedJoiningLineOfType44FollowsTheMultiMoveFlag)
    {
        // Type 44 draws no stitch lines of its own, so blue is only the
        // dotted line from its first point to its last. The widget named
        // "self" leaves out the type's icon, which would stand for it all.
        load({ pattern(0, { straight(6, 0, 1000) }, 44), pattern(1, { straight(2, 0, 1000) }) });
        // Pattern 0 is the one drawn below, so it is seen here as a pattern that is not selected.
        selectByOwner(1);
        auto blueWith = [&](std::uint16_t style) {
            int blue = 0;
            onUi([&] {
                fill(0xFFFFFF);
                UIF::CUIFWidget* w = widget(100, 50, 400, 300, style, "self");
                CStitchMapping m;
                m.setScale(54, 9000);
                m.targetX = 300;
                m.targetY = 60;
                inPass(w, [&] { combi->getPatternAt(0)->drawStitches(m, *w, true); });
                delete w;
            });
            // Counts over the widget's whole area, since the dots' exact places don't matter, only
            // whether there are any.
            for (int y = 50; y < 350; ++y)
                for (int x = 100; x < 500; ++x)
                    blue += at(x, y) == 0x0000FFu ? 1 : 0;
            return blue;
        };
        // The case without a published value has to come first, because a parameter can't be made
        // unknown again once it has been published. The results are the same in all three cases:
        // the line depends on the drawing style, not on the machine's parameter.
        for (const std::optional<bool> move : { std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true) }) {
            if (move)
                publish(PARI::SEW_MULTI_PATTERN_MOVE, new PARI::CVariant(*move));
            EXPECT_GT(blueWith(PreviewStyle::kMultiMove), 0) << "multi-pattern move " << (move ? *move : -1);
            EXPECT_EQ(blueWith(0), 0) << "without the flag, multi-pattern move " << (move ? *move : -1);
        }
    }

    TEST_F(StitchSnapshotCombination, SegmentModelsDrawTheirSegment)
    {
        // Two segments at right angles in one pattern. Segment index 1 is then the last one, so
        // value and maximum are both 1 and the text, counting from 1, reads "2/2".
        load({ pattern(0, { straight(3, 0, 1000), straight(3, 1000, 0) }) });
        selectByOwner(0);
        publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, new PARI::CVariant(std::int32_t(1)));
        CUICSewStitchSnapshotCombination::CModelSelectedPattern* selected = combi->getSelectedPatternModel();
        EXPECT_EQ(selected->getValue(), 1.0F);
        EXPECT_EQ(selected->getMax(), 1.0F);
        EXPECT_STREQ(selected->getTextModel()->getTextProvider()->getText(), "2/2");
        int segmentBlue = 0;
        int white = 0;
        onUi([&] {
            UIF::CUIFPresentationModel* item = selected->getItemModel(1);
            // Holds a reference of its own while the item is used, and gives it back only after
            // the widget it was drawn on is gone.
            item->addRef();
            // A grey background, so that the white and the blue counted below can only come from
            // the item's picture.
            fill(0x606060);
            UIF::CUIFWidget* w = widget(0, 0, 120, 120);
            inPass(w, [&] { item->getBitmapProvider()->drawDirect(w); });
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 120; ++x) {
                    segmentBlue += at(x, y) == 0x0000BB ? 1 : 0;
                    white += at(x, y) == 0xFFFFFF ? 1 : 0;
                }
            delete w;
            item->release();
            selected->setValue(0);
        });
        EXPECT_GT(segmentBlue, 20);
        EXPECT_GT(white, 20);
        EXPECT_EQ(sent(), (std::vector<std::string> { std::to_string(PARI::SEW_ELEMENT_SEGMENT_INDEX) + "=0" }));
        // Without a selected pattern there is no segment to show: the value is -1 and even item 0
        // is null.
        selectByOwner(-1);
        EXPECT_EQ(selected->getValue(), -1.0F);
        EXPECT_EQ(selected->getItemModel(0), nullptr);
    }

    TEST_F(StitchSnapshotCombination, ViewsFollowTheNeedleOutsideTheDeadBand)
    {
        std::vector<Step> zigzag;
        // X alternates between 4000 and 0 while Y grows by 500 per stitch, so pattern 0 ends at
        // (0, 3000) and pattern 1 starts there.
        for (int i = 0; i < 6; ++i)
            zigzag.push_back(Step { i % 2 == 0 ? 4000 : -4000, 500 });
        load({ pattern(0, { zigzag }), pattern(1, { straight(6, 1000, 500) }) });
        CUICSewStitchView* view = nullptr;
        onUi([&] {
            view = CUICSewStitchView::getOrCreateView("CombiView");
            view->mappingMode = 5;
            view->snapshot = combi.get();
            view->mapping.setScale(54, 9000);
        });
        // Publishes the position as pattern, segment and stitch, then makes the view follow it, on
        // the UI thread.
        auto pointer = [&](std::int32_t p, std::int32_t s, std::int32_t k) {
            publish(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { p, s, k }));
            onUi([&] { view->follow(combi.get()); });
        };
        // The needle swings between X 0 and 4000, which stays inside the dead band of 4500, so the
        // origin must not move sideways.
        for (std::int32_t k = 0; k < 6; ++k) {
            pointer(0, 0, k);
            EXPECT_EQ(view->mapping.sourceX, 0) << k;
        }
        // Pattern 1 runs from (0, 3000) 6 mm to the right.
        pointer(1, 0, 5);
        EXPECT_EQ(view->mapping.sourceX, 1500);
        EXPECT_EQ(CUICSewStitchView::getFollowX(), 1500);

        // With a focused widget, another pattern slides and the same one jumps.
        UIF::CUIFWidget* focus = nullptr;
        onUi([&] {
            focus = widget(0, 0, 300, 200, 0, "CombiView");
            std::unique_ptr<UIF::IUIFActionCB> capture(CUICSewStitchView::createCaptureFocusAction(view));
            capture->addRef();
            capture->execute(focus);
            capture->release();
            // The action's life is governed by its reference count, which the pair of addRef() and
            // release() has already run down. The unique_ptr must therefore let go of the pointer,
            // or it would delete the action a second time.
            capture.release();
        });
        EXPECT_EQ(view->getFocusWidget(), focus);
        // Back from pattern 1 to pattern 0 while a widget has the focus, so the origin slides
        // there instead of jumping.
        pointer(0, 0, 3);
        EXPECT_TRUE(view->isTransitionRunning());
        // The needle position narrows the dead band only with the focus in mode 5.
        runOn(peer, [] {
            NPXI::CMsgNPXStateChanged::Sender().send(std::optional<std::int32_t>(10), 0, 100, -3.0F, 3.0F, 0, 0.0F);
        });
        publish(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { 0, 0, 4 }));
        EXPECT_EQ(CUICSewStitchSnapshot::Settings::followWindowMax, 3000);

        // A destroyed focus widget is forgotten and its slide stops.
        onUi([&] { delete focus; });
        EXPECT_EQ(view->getFocusWidget(), nullptr);
        EXPECT_FALSE(view->isTransitionRunning());
        onUi([&] { view->getZoom()->setValue(2.0F); });
        // Stitch 2 is the third step of 500, so Y is 1500, and the origin is there at once.
        pointer(0, 0, 2);
        EXPECT_EQ(view->mapping.sourceY, 1500) << "without focus the origin jumps";
        // Set back by hand to the wide band. The same kind of pointer message that narrowed it to
        // 3000 before must now leave it alone, because no widget has the focus any more.
        CUICSewStitchSnapshot::Settings::followWindowMax = 4500;
        publish(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { 0, 0, 4 }));
        EXPECT_EQ(CUICSewStitchSnapshot::Settings::followWindowMax, 4500);
    }

    TEST_F(StitchSnapshotCombination, ZoomModelGridAndMappingModes)
    {
        load(threePatterns());
        onUi([&] {
            // Asking for a zoom model does not create a view: an unknown name or null gives null.
            // Only getOrCreateView() makes one, and it too refuses a null name.
            EXPECT_EQ(CUICSewStitchView::getZoomModel("unknown"), nullptr);
            EXPECT_EQ(CUICSewStitchView::getZoomModel(nullptr), nullptr);
            EXPECT_EQ(CUICSewStitchView::getOrCreateView(nullptr), nullptr);
            CUICSewStitchView* view = CUICSewStitchView::getOrCreateView("ModifyView");
            EXPECT_EQ(CUICSewStitchView::getOrCreateView("ModifyView"), view);
            CUICSewStitchView::CModelZoom* zoom = CUICSewStitchView::getZoomModel("ModifyView");
            ASSERT_NE(zoom, nullptr);
            EXPECT_EQ(zoom->getMin(), 0.1F);
            EXPECT_EQ(zoom->getMax(), 10.0F);
            UICI::test::CCountingListener listener;
            zoom->addListener(&listener);
            zoom->setValue(1.0F);
            // The zoom starts at 1, so setting 1 again is no change and listeners hear nothing.
            EXPECT_EQ(listener.take(), 0);
            zoom->setValue(1.5F);
            EXPECT_EQ(listener.take(), 1);
            EXPECT_EQ(view->mapping.zoom, 1.5F);
            zoom->removeListener(&listener);

            UIF::CUIFWidget* w = widget(10, 20, 200, 100, PreviewStyle::kGrid, "ModifyView");
            struct Case {
                std::int32_t mode;
                bool rotated;
                std::int32_t targetX, targetY;
            };
            view->originOffsetY = 76;
            // The widget spans X 10 to 209 and Y 20 to 119, so its middle, in whole pixels, is
            // (109, 69). Mode 4 instead places the origin originOffsetY below the top edge: 20 +
            // 76 = 96. Mode 2 keeps the middle but turns the picture.
            for (const Case c : { Case { 0, false, 109, 69 }, Case { 2, true, 109, 69 }, Case { 4, false, 109, 96 } }) {
                // Clears what the previous row computed, so each mode has to set the rotation and
                // target itself.
                view->mapping.reset();
                view->mappingMode = c.mode;
                view->prepareMapping(*w, combi.get());
                EXPECT_EQ(view->mapping.rotated, c.rotated) << c.mode;
                EXPECT_EQ(view->mapping.targetX, c.targetX) << c.mode;
                EXPECT_EQ(view->mapping.targetY, c.targetY) << c.mode;
            }
            // A value that preparing the mapping would not produce by itself, so finding it again
            // shows that mode 1 left the mapping alone.
            view->mapping.sourceX = 77;
            view->mappingMode = 1;
            view->prepareMapping(*w, combi.get());
            EXPECT_EQ(view->mapping.sourceX, 77) << "mode 1 keeps the mapping";
            fill(0xFFFFFF);
            inPass(w, [&] { combi->getDrawer()->drawDirect(w); });
            for (int y = 20; y < 120; ++y)
                for (int x = 10; x < 210; ++x)
                    ASSERT_NE(at(x, y), 0xB4B4B4u) << "no grid without a grid colour";
            delete w;
        });
    }

    TEST_F(StitchSnapshotCombination, BadInputDrawsInsideTheWidget)
    {
        // Three difficult patterns: one without segments, one with a segment that has no stitches,
        // and one of ten steps of 100 mm, a full metre long.
        PatternLayout noSegments = pattern(0, {});
        PatternLayout noStitches = pattern(1, { {} });
        PatternLayout metre = pattern(2, { straight(10, 0, 100000) });
        load({ noSegments, noStitches, metre });
        for (const std::uint16_t style : { std::uint16_t(0), PreviewStyle::kGrid, PreviewStyle::kFitAll,
                 std::uint16_t(PreviewStyle::kRepeated | PreviewStyle::kEmphasis), PreviewStyle::kTurnedAspect }) {
            // In a widget of one pixel the left and right edges are the same number, so a size
            // taken as their difference is 0. Scaling has to cope with that and still draw nothing
            // outside the single pixel.
            drop(draw(300, 200, 1, 1, style));
            EXPECT_TRUE(whiteOutside(PegRect(300, 200, 300, 200))) << style;
            drop(draw(100, 100, 320, 200, style));
            EXPECT_TRUE(whiteOutside(PegRect(100, 100, 419, 299))) << style;
        }
        onUi([&] {
            CUICSewStitchView* view = CUICSewStitchView::getOrCreateView("EditorView");
            view->mappingMode = 4;
            // 320 pixels for 9 mm, zoomed ten times, stretches the one-metre pattern to more than
            // 350000 pixels. That is far beyond both the widget and the range of 16-bit
            // coordinates, so the lines have to be clipped.
            view->mapping.setScale(320, 9000);
            view->mapping.setZoom(10);
            view->gridColour = rgb(255, 255, 255, 220);
            view->reliefMode = 1;
        });
        drop(draw(100, 100, 320, 200, 0, "EditorView"));
        EXPECT_TRUE(whiteOutside(PegRect(100, 100, 419, 299)));
        // Only the selected pattern, with a selection outside the list.
        publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
        // One index below and one just past the valid 0 to 2.
        for (const std::int32_t selected : { -5, 3 }) {
            selectByOwner(selected);
            drop(draw(100, 100, 320, 200, PreviewStyle::kDetail | PreviewStyle::kSelectionBand));
            EXPECT_TRUE(whiteOutside(PegRect(100, 100, 419, 299))) << selected;
        }
        onUi([&] {
            // Even at 1 by 1 pixel both thumbnails must report success.
            EXPECT_TRUE(combi->renderThumbnail(1, 1, false, true, false));
            EXPECT_TRUE(combi->renderHistoryThumbnail(1, 1));
        });
    }

    TEST_F(StitchSnapshotCombination, ThePartsFactoryMakesThePreviewOfTheControl)
    {
        onUi([&] {
            // Declared first so that it is destroyed last: the snapshot and the history made from
            // it are gone before the control is.
            CUICSewControl control(worker.thread.get());
            CUICSewStitchSnapshotPartsFactory& factory = CUICSewStitchSnapshotPartsFactory::getInstance();
            std::unique_ptr<IUICSewStitchSnapshotCombination> made(factory.createCombinationSnapshot(control));
            EXPECT_NE(dynamic_cast<CUICSewStitchSnapshotCombination*>(made.get()), nullptr);
            // The history is given back through its own CDispose, not by a plain delete.
            std::unique_ptr<IUICSewModelHistory, IUICSewModelHistory::CDispose> history(factory.createHistory(control));
            EXPECT_NE(dynamic_cast<CUICSewModelHistory*>(history.get()), nullptr);
            // No list has been set on the new snapshot, so there is no highest index.
            EXPECT_EQ(made->getHighestPatternIndex(), -1);
        });
    }

    TEST_F(StitchSnapshotCombination, FrameCheckAgainstReferenceImages)
    {
        CUICSewStitchSnapshot::Settings::lineColour = rgb(250, 250, 250);
        CUICSewStitchSnapshot::Settings::rangeColour = rgb(255, 0, 0);
        publishDoubles(PARI::ZEL_ALLOWED_NEEDLE_PENETRATION_RANGE, { -2.0, 2.0 });
        std::vector<Step> zigzag;
        // Every other stitch lands at X 2500, outside the allowed 2 mm, so the images include
        // stitches beyond the published range. The ten steps end at X 0, and the straight pattern
        // goes on from there.
        for (int i = 0; i < 10; ++i)
            zigzag.push_back(Step { i % 2 == 0 ? 2500 : -2500, 150 });
        load({ pattern(0, { zigzag }), pattern(1, { straight(6, 0, 150) }) });
        onUi([&] {
            fill(0x606060);
            UIF::CUIFWidget* w = widget(10, 10, 270, 130, PreviewStyle::kGrid);
            inPass(w, [&] { combi->getDrawer()->drawDirect(w); });
            // The view is set up completely before the widget named "CombiView" is drawn, since
            // the drawing finds its settings through that name.
            CUICSewStitchView* view = CUICSewStitchView::getOrCreateView("CombiView");
            view->mappingMode = 5;
            view->mapping.setScale(54, 9000);
            view->reliefMode = 1;
            view->highlightMode = 1;
            view->lineColour = rgb(240, 240, 240);
            view->highlightColour = rgb(20, 20, 255, 50);
            view->highlightWidth = 3;
            view->originOffsetY = 76;
            view->snapshot = combi.get();
            UIF::CUIFWidget* v = widget(300, 10, 270, 130, 0, "CombiView");
            inPass(v, [&] { combi->getDrawer()->drawDirect(v); });
        });
        // The rectangles match the two widgets exactly, edges included: 10 + 270 - 1 = 279 and 10
        // + 130 - 1 = 139. A change to a widget's place or size has to be repeated here.
        EXPECT_TRUE(platform::testing::matchesReference(
            *screen, PegRect(10, 10, 279, 139), "stitch_preview", ZEL_UICSEW_REFERENCE_DIR));
        EXPECT_TRUE(platform::testing::matchesReference(
            *screen, PegRect(300, 10, 569, 139), "combi_view", ZEL_UICSEW_REFERENCE_DIR));
    }

} // namespace
} // namespace UICSew
