/*
 * Runs a design of one layer through optimizers made by the combined design, then checks two
 * results: the steps handed out and what was written back to the design's own points. The fixture
 * builds that layer, run drains one optimizer in absolute coordinates, and point reads the design
 * afterwards. Coordinates are tenths of a millimetre, so the minimum length of 1.5 mm is 15 units
 * and just the stitch from 100 to 110 is too short.
 */
#include "embroidery/uepexp/cdesignoptimizer.h"

#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cnormcoord.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace UEPExp {
namespace {

    // The comparison is exact. That works because the coordinates are small whole numbers, which a
    // float holds without rounding.
    struct Step {
        float x, y;
        std::int32_t type;
        bool operator==(const Step&) const = default;
    };

    class CDesignOptimizerTest : public testing::Test {
    protected:
        // One layer along x; the stitch from 100 to 110 is 1.0 mm long.
        void SetUp() override
        {
            trace.connected = true;
            design = new CDesign;
            auto* layer = new CStopLayer;
            for (float x : { 0.0F, 100.0F, 110.0F, 200.0F, 300.0F, 400.0F })
                layer->append(new CStitchCoord(x, 0, x == 0.0F ? eJump : eStitch));
            design->appendLayer(layer);
            doc.addDesign(design, 0);
        }
        std::vector<Step> run(std::uint32_t mode, bool optimize)
        {
            // The optimizer lives only inside run, so it is already destroyed when a test looks at
            // the design's points.
            std::unique_ptr<UEPI::IDesignOptimizer> optimizer(doc.createOptimizer(mode, 1.5));
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
            design->createStitchIterator(stitches);
            EXPECT_TRUE(optimizer->start(stitches.get()));
            std::vector<Step> steps;
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            std::int32_t type = 0;
            // The two unsigned values carry the bit patterns of floats, so they are cast bit by
            // bit; a numeric conversion would give huge meaningless numbers.
            while (optimizer->nextAbsolute(x, y, type, optimize))
                steps.push_back({ std::bit_cast<float>(x), std::bit_cast<float>(y), type });
            return steps;
        }
        // Follows the links from the layer's start, so point(0) is the jump at 0 and point(2) the
        // stitch at 110. Valid for 0 to 5, the six points of the layer.
        CStitchCoord* point(int i)
        {
            CStitchCoord* c = design->getFirstStopLayer()->getFirstCoord();
            while (i-- > 0)
                c = c->getNextCoord();
            return c;
        }

        // Declared first so that it is destroyed last and outlives the document.
        TCSI::CTestTraceController trace;
        CCombinedDesign doc;
        CDesign* design = nullptr;
    };

    // The start point at 0 is not handed out: five stitches come, then the last position once more
    // with the end type 3.
    TEST_F(CDesignOptimizerTest, MarkingModeFlagsShortStitchesAndDeliversThemUnchanged)
    {
        const std::vector<Step> steps = run(1, true);
        EXPECT_EQ(steps,
            (std::vector<Step> {
                { 100, 0, 0 }, { 110, 0, 0 }, { 200, 0, 0 }, { 300, 0, 0 }, { 400, 0, 0 }, { 400, 0, 3 } }));
        // Both ends of the short stitch carry the mark, not just the point that closes it.
        EXPECT_EQ(point(1)->getFlags() & CDesignOptimizer::kShortFlag, CDesignOptimizer::kShortFlag);
        EXPECT_EQ(point(2)->getFlags() & CDesignOptimizer::kShortFlag, CDesignOptimizer::kShortFlag);
        EXPECT_EQ(point(3)->getFlags() & CDesignOptimizer::kShortFlag, 0);
        EXPECT_EQ(point(2)->getX(), 110.0F);
        // Without optimizing the marks go again.
        run(1, false);
        EXPECT_EQ(point(1)->getFlags() & CDesignOptimizer::kShortFlag, 0);
        EXPECT_EQ(CNormCoord::getFreeCount(), CNormCoord::kPoolSize - 10);
    }

    TEST_F(CDesignOptimizerTest, MovingModeLengthensTheShortStitch)
    {
        run(2, true);
        // Either end may be the one that moves, so the test picks whichever left its place. If
        // neither did, the distance stays 10 and the check below fails.
        const float moved = point(1)->getX() != 100.0F ? point(1)->getX() : point(2)->getX();
        const float other = point(1)->getX() != 100.0F ? point(2)->getX() : point(1)->getX();
        EXPECT_GE(std::fabs(moved - other), 15.0F);
        EXPECT_NE((point(1)->getFlags() | point(2)->getFlags()) & CDesignOptimizer::kMovedFlag, 0);
    }

    TEST_F(CDesignOptimizerTest, DeltasEndWithTheEndTypeAndForeignIteratorsAreRefused)
    {
        std::unique_ptr<UEPI::IDesignOptimizer> optimizer(doc.createOptimizer(3, 1.5));
        UEPI::CSimpleStitchIterator foreign;
        EXPECT_FALSE(optimizer->start(&foreign));
        std::int8_t dx = 0;
        std::int8_t dy = 0;
        std::int32_t type = 0;
        EXPECT_FALSE(optimizer->nextDelta(dx, dy, type, false));

        UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
        design->createStitchIterator(stitches);
        ASSERT_TRUE(optimizer->start(stitches.get()));
        std::vector<Step> steps;
        while (optimizer->nextDelta(dx, dy, type, false))
            steps.push_back({ static_cast<float>(dx), static_cast<float>(dy), type });
        // Six points give five differences, 100, 10, 90, 100 and 100, each within the signed
        // byte's 127, and then the end step without movement.
        ASSERT_EQ(steps.size(), 6U);
        EXPECT_EQ(steps.front(), (Step { 100, 0, 0 }));
        EXPECT_EQ(steps.back(), (Step { 0, 0, 3 }));
    }

} // namespace
} // namespace UEPExp
