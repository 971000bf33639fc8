/*
 * Drives the selection and stitch-geometry commands by name through the editor on small element
 * trees and checks what they leave behind: the selection, the stitch values and the last report. A
 * test builds its tree, selects elements with "select element" or the fixture's select(), then
 * applies the command under test with named arguments. Arguments a test leaves out fall back to
 * the command's own defaults. Tests that undo an edit call enableUndo(true) before making it.
 */
#include "usp/usp/cecselectioncommands.h"

#include "usp/testing/cedittreetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP::test {
namespace {

    // Reads selections and stitch rows back as plain strings and vectors, so one comparison covers
    // order, count and values together.
    class CSelectionCommandsTest : public CEditTreeTest {
    protected:
        // The selection as indexes of the combination's first pattern's
        // segments ("s1 s2"), actions of its first segment ("a0"), or "?".
        std::string selection() const
        {
            std::string out;
            for (AElement* element : editor->getSelection()) {
                AElement* parent = element->getParent();
                const char kind = element->getType() == 3 ? 's' : element->getType() == 4 ? 'a' : 'p';
                // The index counts within the element's own parent, so the third segment prints
                // "s2" whichever pattern it is in. An element without a parent prints -1.
                out += (out.empty() ? "" : " ") + std::string(1, kind)
                    + std::to_string(parent != nullptr ? parent->getChildIndex(element) : -1);
            }
            return out;
        }

        bool selectMode(const char* mode, AElement* element)
        {
            return editor->apply("select element", args()("Mode", std::string(mode))("SelectElement", element), 0);
        }

        // Leaves out "Mode", so the command's default applies. The tests need that default to
        // replace the earlier selection: in SetToggleAndFill "s2" is gone once s0 and s1 are
        // selected this way.
        bool selectAll(const std::vector<RcElementPtr>& elements)
        {
            CElementVector vector(&factory);
            for (const RcElementPtr& element : elements)
                vector.add(element.get());
            return editor->apply("select element", args()("SelectElementVector", vector), 0);
        }

        // X is the step from the previous stitch, not a position. That is why moving one stitch
        // also changes the value of the next.
        static std::vector<float> xs(AElement& segment)
        {
            std::vector<float> out;
            for (std::int32_t i = 0; i < segment.getChildCount(); ++i)
                out.push_back(segment.getChildByNumber(i)->getX());
            return out;
        }
        // The needle position is the running sum of the X steps after a mirror: steps -1, -2, 1
        // give -1, -3, -2.
        static std::vector<float> npxs(AElement& segment)
        {
            std::vector<float> out;
            for (std::int32_t i = 0; i < segment.getChildCount(); ++i)
                out.push_back(segment.getChildByNumber(i)->getNpx());
            return out;
        }
    };

    TEST_F(CSelectionCommandsTest, SetToggleAndFill)
    {
        build({ { {}, {}, {}, {}, {}, {} }, { {} } });
        ASSERT_TRUE(selectMode("set", at(0, 2).get()));
        EXPECT_EQ(selection(), "s2");

        ASSERT_TRUE(selectAll({ at(0, 0), at(0, 1) }));
        // The first toggle takes s1 out of the selection, the next one puts it back.
        ASSERT_TRUE(selectMode("toggle", at(0, 1).get()));
        EXPECT_EQ(selection(), "s0");
        ASSERT_TRUE(selectMode("toggle", at(0, 1).get()));
        ASSERT_TRUE(selectMode("toggle", at(0, 2).get()));
        EXPECT_EQ(selection(), "s0 s1 s2");
        // Toggling the pattern while segments are selected still returns true; only the unchanged
        // selection shows that it was left out.
        ASSERT_TRUE(selectMode("toggle", at(0).get()));
        EXPECT_EQ(selection(), "s0 s1 s2") << "another level is not taken";

        // Whichever end was selected first.
        ASSERT_TRUE(selectMode("set", at(0, 4).get()));
        ASSERT_TRUE(selectMode("fill", at(0, 1).get()));
        EXPECT_EQ(selection(), "s1 s2 s3 s4");
        ASSERT_TRUE(selectMode("set", at(0, 1).get()));
        ASSERT_TRUE(selectMode("fill", at(0, 4).get()));
        EXPECT_EQ(selection(), "s1 s2 s3 s4");

        // A fill needs both ends under one parent. The selection lies in pattern 0 and this
        // segment in pattern 1, so there is no run between them.
        EXPECT_FALSE(selectMode("fill", at(1, 0).get())) << "segments of different patterns";
        EXPECT_EQ(lastReport(), "5 CECselectElement::apply()");
        // An unknown mode is refused with the same report as an impossible fill.
        EXPECT_FALSE(selectMode("sideways", at(0, 1).get()));
        EXPECT_EQ(lastReport(), "5 CECselectElement::apply()");
        EXPECT_EQ(selection(), "s1 s2 s3 s4") << "a refused select keeps the selection";
    }

    // A fill runs from the selected element to the given one, so with nothing selected one end is
    // missing.
    TEST_F(CSelectionCommandsTest, FillOfAnEmptySelectionIsRefused)
    {
        build({ { {}, {} } });
        EXPECT_FALSE(selectMode("fill", at(0, 1).get()));
        EXPECT_EQ(lastReport(), "5 CECselectElement::apply()");
    }

    // An index of -1 ends the path at the level above: (0, 1, -1) is a segment, (0, 1, 0) its
    // first action and (-1, -1, -1) the combination itself.
    TEST_F(CSelectionCommandsTest, SelectIndexedElementNamesOnlyPathsFromTheTop)
    {
        build({ { { { 1, 0, 1 } }, { { 2, 0, 1 } } } });
        auto selectAt = [this](std::int32_t p, std::int32_t s, std::int32_t a) {
            return editor->apply("select indexed element",
                args()("PatternIndex", p)("SegmentIndex", s)("ActionIndex", a), 0);
        };
        ASSERT_TRUE(selectAt(0, 1, -1));
        EXPECT_EQ(editor->getSelection().getAt(0).get(), at(0, 1).get());
        ASSERT_TRUE(selectAt(0, 1, 0));
        EXPECT_EQ(editor->getSelection().getAt(0).get(), at(0, 1, 0).get());
        ASSERT_TRUE(selectAt(-1, -1, -1));
        EXPECT_EQ(editor->getSelection().getAt(0).get(), editor->getCombination().get());

        // The first two paths give an index below a level that was left at -1, the third asks for
        // segment 5 of a pattern with two. The combination selected before stays selected in all
        // three cases.
        EXPECT_FALSE(selectAt(-1, 0, -1));
        EXPECT_FALSE(selectAt(0, -1, 0));
        EXPECT_FALSE(selectAt(0, 5, -1));
        EXPECT_EQ(editor->getSelection().getAt(0).get(), editor->getCombination().get());
        // Unlike "select element", these refusals return false without leaving a report.
        EXPECT_TRUE(factory.errors.reports.empty());
    }

    // The stitch (1, 0) turned by 90 degrees becomes (cos 90, sin 90) = (0, 1). The comparison
    // needs a tolerance because the cosine of a rounded right angle is not exactly zero.
    TEST_F(CSelectionCommandsTest, RotateByNinetyDegreesAndBack)
    {
        build({ { { { 1, 0, 0 } } } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(editor->apply("rotate selection", args()("Angle", 90.0), 0));
        // The same action object is read after the edit and again after the undo, so both have to
        // change the stitch in place and not swap in a new one.
        RcElementPtr action = at(0, 0, 0);
        EXPECT_NEAR(action->getX(), 0.0, 1e-6);
        EXPECT_NEAR(action->getY(), 1.0, 1e-6);
        // Changing the geometry must clear the prepared state.
        EXPECT_FALSE(action->isPrepared());
        ASSERT_TRUE(editor->undo(0));
        EXPECT_NEAR(action->getX(), 1.0, 1e-6);
        EXPECT_NEAR(action->getY(), 0.0, 1e-6);
    }

    // Mirroring in X negates the X steps and the fabric feed in X but keeps the stitch order. The
    // needle positions are then summed anew: -1, then -1 - 2 = -3, then -3 + 1 = -2.
    TEST_F(CSelectionCommandsTest, MirrorInXAccumulatesTheNeedlePosition)
    {
        build({ { { { 1, 0.5F, 1 }, { 2, 0, 1 }, { -1, 0, 1 } } } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(editor->apply("mirror selection", args(), 0));
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { -1, -2, 1 }));
        EXPECT_EQ(npxs(*at(0, 0)), (std::vector<float> { -1, -3, -2 }));
        EXPECT_EQ(at(0, 0, 0)->getFFX(), -0.5F);
        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1, 2, -1 }));
    }

    // With several segments selected, the first keeps its stitches and only the last one is
    // turned. Its X steps 4, 6 come out reversed and negated as -6, -4, and the needle positions
    // add up to -6 and -10.
    TEST_F(CSelectionCommandsTest, VerticalMirrorOfSeveralElementsTurnsOnlyTheLast)
    {
        build({ { { { 1, 0, 1 }, { 2, 0, 2 }, { 3, 0, 3 } }, { { 4, 0.5F, 5 }, { 6, 0, 7 } } } });
        ASSERT_TRUE(selectAll({ at(0, 0), at(0, 1) }));
        ASSERT_TRUE(editor->apply("mirror selection", args()("Vertical", true), 0));
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1, 2, 3 }));
        EXPECT_EQ(xs(*at(0, 1)), (std::vector<float> { -6, -4 }));
        EXPECT_EQ(npxs(*at(0, 1)), (std::vector<float> { -6, -10 }));
        // The first stitch starts without feed; the last keeps the feed the
        // selection ended with.
        EXPECT_EQ(at(0, 1, 0)->getY(), 0.0F);
        EXPECT_EQ(at(0, 1, 0)->getFFX(), 0.0F);
        // The last stitch mixes two sources: X -4 and fabric feed -0.5 come from the former first
        // stitch (4, 0.5), the feed 7 from the former last one.
        EXPECT_EQ(at(0, 1, 1)->getY(), 7.0F);
        EXPECT_EQ(at(0, 1, 1)->getFFX(), -0.5F);
    }

    TEST_F(CSelectionCommandsTest, TrackPointMovesOneStitchAndTheNextKeepsItsEnd)
    {
        build({ { { { 1, 0, 1 }, { 2, 0, 1 }, { 3, 0, 1 } } } });
        editor->enableUndo(true);
        // Only the differences count: the drag is 0.5 - 0 = 0.5 in X and 1.25 - 1 = 0.25 in feed.
        const auto drag = args()("OldPositionX", 0.0)("NewPositionX", 0.5)("OldFeedY", 1.0)("NewFeedY", 1.25);

        ASSERT_TRUE(select(at(0, 0, 1).get()));
        ASSERT_TRUE(editor->apply("track point selection", drag, 0));
        // The dragged stitch grows from 2 to 2.5 and the next shrinks from 3 to 2.5, so their sum
        // stays 5 and the seam after them does not shift. The feeds do the same: 1.25 + 0.75 = 2.
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1, 2.5F, 2.5F }));
        EXPECT_EQ(at(0, 0, 1)->getY(), 1.25F);
        EXPECT_EQ(at(0, 0, 2)->getY(), 0.75F);
        // 0.5 is the change alone, not the sum 1 + 2.5 of the steps up to this stitch; the command
        // adds the drag and does not sum the segment anew.
        EXPECT_EQ(at(0, 0, 1)->getNpx(), 0.5F) << "the needle position follows the change";
        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1, 2, 3 }));
        EXPECT_EQ(at(0, 0, 2)->getY(), 1.0F);

        // The first stitch of a segment keeps its feeds.
        ASSERT_TRUE(select(at(0, 0, 0).get()));
        ASSERT_TRUE(editor->apply("track point selection", drag, 0));
        // X is still traded with the next stitch, 1 + 0.5 and 2 - 0.5, while both feeds stay at 1.
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1.5F, 1.5F, 3 }));
        EXPECT_EQ(at(0, 0, 0)->getY(), 1.0F);
        EXPECT_EQ(at(0, 0, 1)->getY(), 1.0F);
    }

    // The selection here is a segment, not a stitch. It is refused with code 6, apart from the 4
    // used for an empty selection, and the stitches stay untouched.
    TEST_F(CSelectionCommandsTest, TrackPointNeedsExactlyOneStitch)
    {
        build({ { { { 1, 0, 1 }, { 2, 0, 1 } } } });
        ASSERT_TRUE(select(at(0, 0).get()));
        EXPECT_FALSE(editor->apply("track point selection", args()("NewPositionX", 0.5), 0));
        EXPECT_EQ(lastReport(), "6 CECtrackSelection::apply()");
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1, 2 }));
    }

    TEST_F(CSelectionCommandsTest, GeometryCommandsRefuseAnEmptySelection)
    {
        build({ { { { 1, 0, 1 } } } });
        // Pairs of command name and expected report. The reports are compared as whole strings,
        // and the two track commands report under names that differ from their C++ classes, so a
        // changed text has to be changed here as well.
        const std::vector<std::pair<const char*, const char*>> cases { { "mirror selection",
                                                                           "4 CECmirrorSelection::apply()" },
            { "rotate selection", "4 CECrotateSelection::apply()" },
            { "track point selection", "4 CECtrackSelection::apply() --> ! canApply()" },
            { "track selection", "4 CECtrackFeedSelection::apply() --> ! canApply()" } };
        for (const auto& c : cases) {
            EXPECT_FALSE(editor->apply(c.first, args(), 0)) << c.first;
            EXPECT_EQ(lastReport(), c.second);
        }
    }

    struct CTrackCase {
        // Becomes part of the test's name, so labels must be unique and hold only letters, digits
        // and underscores.
        const char* label;
        // Action indexes within the single segment, in ascending order.
        std::vector<std::int32_t> selected;
        // Moved by (d, d), or with the width scaled by d.
        bool scale;
        // The shift in both directions, or the factor for the width, depending on the flag above.
        double d;
        // Expected steps of all four stitches, so that changes to unselected ones are caught too.
        std::vector<float> x;
        std::vector<float> y;
    };

    class CTrackSelectionTable : public CSelectionCommandsTest, public ::testing::WithParamInterface<CTrackCase> { };

    // The rectangle (-1, -1, 1, 1) over actions (1, 1) (2, 2) (3, 3) (4, 4) with fabric feed 1 each.
    TEST_P(CTrackSelectionTable, MovesOrScalesTheSelectedStitches)
    {
        const CTrackCase& c = GetParam();
        build({ { { { 1, 1, 1 }, { 2, 1, 2 }, { 3, 1, 3 }, { 4, 1, 4 } } } });
        editor->enableUndo(true);
        std::vector<RcElementPtr> selected;
        for (std::int32_t index : c.selected)
            selected.push_back(at(0, 0, index));
        ASSERT_TRUE(selectAll(selected));
        const double shift = c.scale ? 0.0 : c.d;
        // No old rectangle is passed, so the command's default one is the reference. Scaling keeps
        // the left edge and moves only the right: with d = 2 it goes to -1 + 2 * 2 = 3, and the
        // width grows from 2 to 4. Moving shifts all four edges by d.
        const auto rect = args()("NewLeft", -1.0 + shift)("NewTop", -1.0 + shift)(
            "NewRight", c.scale ? -1.0 + 2.0 * c.d : 1.0 + shift)("NewBottom", 1.0 + shift);
        ASSERT_TRUE(editor->apply("track selection", rect, 0));
        std::vector<float> y;
        for (std::int32_t i = 0; i < 4; ++i)
            y.push_back(at(0, 0, i)->getY());
        EXPECT_EQ(xs(*at(0, 0)), c.x);
        EXPECT_EQ(y, c.y);
        // Only X is compared after the undo; the Y values are not checked again.
        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(xs(*at(0, 0)), (std::vector<float> { 1, 2, 3, 4 }));
    }

    // Moving actions 1 and 2 by 0.5 changes only the run's start, 2 to 2.5, and the stitch behind
    // it, 4 to 3.5; action 2 keeps 3, as its step is relative to action 1. If the run reaches the
    // segment's end, the last stitch takes the shift back itself: 3, 4 become 3.5, 3.5. Scaling 0
    // and 1 by 2 also doubles action 2, from 3 to 6. With 2 and 3 selected, action 2 doubles and
    // the last stays at 4.
    INSTANTIATE_TEST_SUITE_P(Track, CTrackSelectionTable,
        ::testing::Values(
            // Moved by (0.5, 0.5): the run's first stitch moves, the
            // following unselected one takes it back.
            CTrackCase { "MoveARun", { 1, 2 }, false, 0.5, { 1, 2.5F, 3, 3.5F }, { 1, 2.5F, 3, 3.5F } },
            CTrackCase { "MoveTheLastStitch", { 2, 3 }, false, 0.5, { 1, 2, 3.5F, 3.5F }, { 1, 2, 3.5F, 3.5F } },
            // Twice the width: X doubles, Y stays; the unselected neighbour
            // of the run scales with it.
            CTrackCase { "ScaleTwice", { 0, 1 }, true, 2.0, { 2, 4, 6, 4 }, { 1, 2, 3, 4 } },
            CTrackCase { "ScaleWithoutANextStitch", { 2, 3 }, true, 2.0, { 1, 2, 6, 4 }, { 1, 2, 3, 4 } }),
        [](const ::testing::TestParamInfo<CTrackCase>& info) { return std::string(info.param.label); });

    TEST_F(CSelectionCommandsTest, TrackSelectionOfAZeroWidthDividesByAThousandth)
    {
        build({ { { { 1, 0, 1 }, { 1, 0, 1 } } } });
        ASSERT_TRUE(select(at(0, 0, 0).get()));
        // The old width is 0, so the factor is 0.002 / 0.001 = 2. Both the selected stitch and its
        // unselected neighbour go from 1 to 2.
        ASSERT_TRUE(editor->apply("track selection",
            args()("OldLeft", 0.0)("OldRight", 0.0)("NewLeft", 0.0)("NewRight", 0.002), 0));
        EXPECT_NEAR(at(0, 0, 0)->getX(), 2.0, 1e-4);
        EXPECT_NEAR(at(0, 0, 1)->getX(), 2.0, 1e-4);
    }

} // namespace
} // namespace USP::test
