/*
 * Runs the iterator over small layer chains written out as point lists and compares the chains
 * afterwards. The edits are checked in pairs: what a split, a bridge or a mark puts in, its
 * counterpart has to take out again. Deltas are read as signed bytes, including values that do not
 * fit. Two further tests cover how a layer's kind follows from its texts and points, and how
 * layers of equal thread are regrouped.
 */
#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepexp/cstoplayer.h"
#include "embroidery/uepexp/cstoplayeriterator.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace UEPExp {
namespace {

    // In the lists below the types are plain numbers: 0 is a stitch, 1 a jump, 5 an automatic trim
    // and 9 a connection. The kinds 2 and 3 reported by the iterator are a colour change and the
    // end of the output.
    struct P {
        float x, y;
        std::uint8_t type;
    };

    // A chain of layers built from point lists; deletes them at the end.
    class CLayers {
    public:
        explicit CLayers(const std::vector<std::vector<P>>& layers)
        {
            CStopLayer* last = nullptr;
            for (const auto& points : layers) {
                auto* layer = new CStopLayer;
                for (const P& p : points)
                    layer->append(new CStitchCoord(p.x, p.y, p.type));
                if (last == nullptr)
                    mFirst = layer;
                else
                    last->setNextLayer(layer);
                last = layer;
            }
        }
        ~CLayers()
        {
            while (mFirst != nullptr) {
                // The link has to be read before its layer is deleted.
                CStopLayer* next = mFirst->getNextLayer();
                delete mFirst;
                mFirst = next;
            }
        }
        CStopLayer* first() const { return mFirst; }
        // Flattens the layers into x and type, so inserted points show up in the order of the
        // walk.
        std::vector<std::pair<float, std::uint8_t>> xs() const
        {
            std::vector<std::pair<float, std::uint8_t>> out;
            for (CStopLayer* l = mFirst; l != nullptr; l = l->getNextLayer())
                for (CStitchCoord* c = l->getFirstCoord(); c != nullptr; c = c->getNextCoord())
                    out.emplace_back(c->getX(), c->getType());
            return out;
        }

    private:
        CStopLayer* mFirst = nullptr;
    };

    class CStitchIteratorTest : public testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }
        bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
        TCSI::CTestTraceController trace;
    };

    // Splitting works by halves, so the number of parts is a power of two: 300 gives 4 parts of
    // 75, and -600 gives 8 of -75. A length of 127 equals the limit and stays whole, while 128 is
    // already cut in two.
    TEST_F(CStitchIteratorTest, LongMovesSplitIntoEqualPartsWithinTheLimit)
    {
        struct Case {
            float length;
            std::uint8_t toType;
            std::size_t parts;
            std::uint8_t insertedType;
        } const cases[] = { { 300, 1, 4, 1 }, { 128, 0, 2, 9 }, { 127, 0, 1, 9 }, { -600, 0, 8, 9 } };
        for (const Case& c : cases) {
            CLayers layers({ { { 0, 0, 0 }, { c.length, 0, c.toType } } });
            CStitchIterator it(layers.first());
            it.splitLongStitches(127, false);
            const auto xs = layers.xs();
            ASSERT_EQ(xs.size(), c.parts + 1) << c.length;
            // Looks only at the inserted points, which take type 1 before a jump and type 9 before
            // a stitch.
            for (std::size_t i = 1; i < c.parts; ++i) {
                EXPECT_FLOAT_EQ(xs[i].first, c.length * static_cast<float>(i) / static_cast<float>(c.parts))
                    << c.length;
                EXPECT_EQ(xs[i].second, c.insertedType) << c.length;
            }
            std::int8_t dx = 0;
            std::int8_t dy = 0;
            std::int32_t kind = 0;
            // The closing step returns true with kind 3 and a zero delta, so it has to be left out
            // of the comparison.
            while (it.getNextDelta(dx, dy, kind) && kind != 3)
                EXPECT_EQ(dx, static_cast<std::int8_t>(c.length / static_cast<float>(c.parts)));
            it.removeInsertedStitches();
            EXPECT_EQ(layers.xs().size(), 2U);
        }
        EXPECT_FALSE(traced("delta is out of range"));
    }

    // The points round to 0, 128 and -1 in the first layer and to (-2, 3) in the second. The
    // deltas are therefore 128, -129 and then -1 with 3.
    TEST_F(CStitchIteratorTest, DeltasAreWholeAndOutOfRangeOnesAreCutAndTraced)
    {
        CLayers layers({ { { 0.4F, 0, 1 }, { 128.4F, 0, 0 }, { -0.6F, 0, 0 } }, { { -2, 3, 0 } } });
        CStitchIterator it(layers.first());
        std::int8_t dx = 0;
        std::int8_t dy = 0;
        std::int32_t kind = -1;
        ASSERT_TRUE(it.getNextDelta(dx, dy, kind));
        // 128 is one above the largest signed byte and wraps to -128.
        EXPECT_EQ(dx, -128);
        // The kind belongs to the point reached; the jump at the start of the chain is not
        // reported.
        EXPECT_EQ(kind, 0);
        EXPECT_TRUE(traced("CStitchIterator: delta is out of range of a signed char dx["));
        EXPECT_TRUE(traced("], values will be cut off!"));
        ASSERT_TRUE(it.getNextDelta(dx, dy, kind));
        EXPECT_EQ(dx, 127); // -129 cut to its low byte
        ASSERT_TRUE(it.getNextDelta(dx, dy, kind));
        EXPECT_EQ(kind, 2); // enters the next layer
        EXPECT_EQ(dx, -1);
        EXPECT_EQ(dy, 3);
        ASSERT_TRUE(it.getNextDelta(dx, dy, kind));
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(dx, 0);
        EXPECT_FALSE(it.getNextDelta(dx, dy, kind));
        // Counting starts afresh from the first point, so it still gives 4 although the walk has
        // run off its end.
        EXPECT_EQ(it.getCount(), 4);
    }

    TEST_F(CStitchIteratorTest, BridgesBetweenLayersAreRemovedAgain)
    {
        CLayers layers({ { { 0, 0, 0 }, { 10, 0, 0 } }, { { 50, 0, 1 }, { 60, 0, 0 } } });
        CStitchIterator it(layers.first());
        it.splitLongStitches(127, true);
        const auto bridged = layers.xs();
        // Four points plus the bridge and its copy. The move of 40 from there to the next layer is
        // within the limit and adds none.
        ASSERT_EQ(bridged.size(), 6U);
        EXPECT_EQ(bridged[2], (std::pair<float, std::uint8_t> { 10, 9 }));
        EXPECT_EQ(bridged[3], (std::pair<float, std::uint8_t> { 10, 9 }));
        EXPECT_TRUE(layers.first()->getNextLayer()->getFirstCoord()->getFlags() == 0);
        // Both extra points are removed as the head of their layer, one after the other, which
        // raises no assertion.
        it.removeInsertedStitches();
        EXPECT_EQ(
            layers.xs(), (std::vector<std::pair<float, std::uint8_t>> { { 0, 0 }, { 10, 0 }, { 50, 1 }, { 60, 0 } }));
        EXPECT_EQ(trace.assertionCount(), 0U);
    }

    // The jumps at 50 and 90 follow three stitches and are followed by three more, so the last
    // stitch before them, at 2, becomes the trim. With a threshold of 0 the distance does not
    // matter.
    TEST_F(CStitchIteratorTest, UnreadableTrimDistanceMarksEveryQualifyingJumpRun)
    {
        CLayers layers({ { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 50, 0, 1 }, { 90, 0, 1 }, { 91, 0, 0 },
            { 92, 0, 0 }, { 93, 0, 0 }, { 94, 0, 1 }, { 95, 0, 0 } } });
        CStitchIterator it(layers.first());
        it.markTrims(true);
        auto xs = layers.xs();
        EXPECT_EQ(xs[2].second, 5);
        // The jump at 94 opens a second run from the stitch at 93, but only one stitch comes after
        // it, so the run is never decided.
        EXPECT_EQ(xs[7].second, 0); // a run without three stitches after it
        it.markTrims(false);
        xs = layers.xs();
        EXPECT_EQ(xs[2].second, 0);
    }

    // The first jump has a stitch on each side and another jump two places on, which is the
    // shortest pattern that marks. The last point has nothing after it and stays a jump.
    TEST_F(CStitchIteratorTest, SplitJumpWindowMarksAndUnmarks)
    {
        CLayers layers({ { { 0, 0, 0 }, { 1, 0, 1 }, { 2, 0, 0 }, { 3, 0, 1 } } });
        CStitchIterator it(layers.first());
        it.markSplitJumps(true);
        EXPECT_EQ(layers.xs()[1].second, 9);
        it.markSplitJumps(false);
        EXPECT_EQ(layers.xs()[1].second, 1);
    }

    TEST_F(CStitchIteratorTest, ApplyTransformationMapsEveryPoint)
    {
        CLayers layers({ { { 1, 2, 0 }, { 3, 4, 0 } } });
        CStitchIterator it(layers.first());
        UEPI::CTransformation t;
        t.scale(2.0, 1.0);
        t.translate(1, 1);
        it.applyTransformation(t);
        // Scaling comes before the shift: 3 * 2 + 1 = 7.
        EXPECT_EQ(layers.xs()[1].first, 7.0F);
        UEPI::CTransformation bad;
        // A scale of 0 breaks the precondition of applyTransformation, which shows as exactly one
        // assertion.
        bad.scaleY = 0.0;
        it.applyTransformation(bad);
        EXPECT_EQ(trace.assertionCount(), 1U);
    }

    // Kinds come from the brand and the colour name. A cut number in the brand wins over a colour
    // name such as "<PAINT", and "SS12" counts only together with the stone prefix.
    TEST_F(CStitchIteratorTest, LayerKinds)
    {
        struct Case {
            const char* brand;
            const char* name;
            std::int32_t kind;
        } const cases[] = {
            { "Default", "SS12 only", 0 },
            { "Default", "<Stone SS12", 8 },
            { "marker", "", 23 },
            { "Cut-3", "<PAINT", 3 },
            { "Default", "<stone", 6 },
            { "Default", "Cut 1", 1 },
            { "Default", "<Couch", 22 },
            { "Default", "<punch", 21 },
            { "Default", "<Paint", 5 },
        };
        for (const Case& c : cases) {
            CStopLayer layer;
            layer.setBrand(c.brand);
            layer.setColorName(c.name);
            EXPECT_EQ(layer.getLayerType(), c.kind) << c.brand << " " << c.name;
            // For kinds 1 to 4 the kind is itself the cut number; the others in the table have cut
            // number 0.
            EXPECT_EQ(layer.getCutNumber(), c.kind <= 4 ? c.kind : 0);
        }
        // A single point of type 7 is enough to change the kind to 20, and the layer still counts
        // as a stitch layer.
        CLayers looping({ { { 0, 0, 1 }, { 1, 0, 7 } } });
        looping.first()->classify();
        EXPECT_EQ(looping.first()->getLayerType(), 20);
        EXPECT_TRUE(looping.first()->isStitchLayer());
    }

    // Layers 0 and 2 get the same red value and layer 1 another. Layer 2 lies far from layer 1, so
    // it may move ahead of it, which gives the order 0, 2, 1.
    TEST_F(CStitchIteratorTest, RegroupedOrderBringsEqualThreadsTogetherUnlessBlocked)
    {
        CLayers layers(
            { { { 0, 0, 0 }, { 5, 5, 0 } }, { { 0, 0, 0 }, { 5, 5, 0 } }, { { 100, 100, 0 }, { 105, 105, 0 } } });
        CStopLayer* a = layers.first();
        CStopLayer* c = a->getNextLayer()->getNextLayer();
        c->setRed(a->getRed());
        a->getNextLayer()->setRed(7);
        CStopLayerIterator it(layers.first());
        std::vector<std::int32_t> order;
        EXPECT_TRUE(it.getRegroupedOrder(order, true));
        EXPECT_EQ(order, (std::vector<std::int32_t> { 0, 2, 1 }));
        // Layer 2 overlapping layer 1 keeps its place when overlaps are checked.
        c->getFirstCoord()->setPosition(1, 1);
        c->getFirstCoord()->getNextCoord()->setPosition(4, 4);
        // Layer 2 now covers 1 to 4, inside the area of layer 1, and must not be sewn before it.
        // The result is false and the order is the original one.
        EXPECT_FALSE(it.getRegroupedOrder(order, true));
        EXPECT_EQ(order, (std::vector<std::int32_t> { 0, 1, 2 }));
        EXPECT_EQ(it.getCount(), 3);
    }

} // namespace
} // namespace UEPExp
