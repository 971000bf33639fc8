/*
 * Feeds CDesign small EXP byte streams and compares the layers that come out, as points of x, y
 * and type, with expected ones. The fixture reads a stream into a chain of designs, keeps them for
 * deletion after the test, and records trace messages and assertions so that warnings can be
 * checked beside the data. Later tests apply transforms, clones, recalculation results, thread
 * grouping and INF thread data to designs read in the same way. The stitch pool is shared by the
 * whole process, so a test that overrides its heap figures puts them back with a null function
 * before it ends.
 */
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/testing/designpoints.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace UEPExp {
namespace {

    using Bytes = std::vector<std::uint8_t>;

    using test::Layers;
    using test::layersOf;
    using test::Point;

    // Owns the designs that read() makes. A test that creates designs in another way, by new or by
    // clone, has to end their life itself and must not add them to the list, or they would be
    // deleted twice.
    class CDesignTest : public testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }
        void TearDown() override
        {
            // The designs of a chain are deleted one by one from the list, which holds the
            // followers as well as the first one.
            for (CDesign* d : designs)
                delete d;
        }
        bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }

        // Reads the stream into a chain of designs, as the object reader does.
        CDesign& read(const Bytes& bytes)
        {
            SERI::CBinaryBufferReader buffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            SERI::CByteStream2Obj stream(&buffer);
            auto* design = new CDesign;
            designs.push_back(design);
            // The position lives outside the loop and is passed by reference, so a following
            // design goes on where the one before it stopped instead of at (0, 0).
            std::int32_t x = 0;
            std::int32_t y = 0;
            // Each call parses one design and returns the next one while the stream goes on; null
            // ends the chain. The next call must be made on the design just returned.
            for (CDesign* d = design->readStitches(stream, x, y); d != nullptr; d = d->readStitches(stream, x, y))
                designs.push_back(d);
            // Only the first design is returned; the followers are reached through the list or
            // getNextElement().
            return *design;
        }

        // Records pile up over a whole test, so loops that check a message for each case clear
        // them first.
        TCSI::CTestTraceController trace;
        std::vector<CDesign*> designs;
    };

    // Expected points are absolute positions, while the stream holds signed steps. Type 0 is a
    // stitch, 1 a jump, 4 a trim from the file, 6 a marker, and 7 and 8 are the points of the two
    // kinds of run. Each design starts with a point of its own at (0, 0), which is why the lists
    // hold one point more than the moves read.
    TEST_F(CDesignTest, ExpStreamRecords)
    {
        // In the long jump case, the record 01 90 gives x as 1 * 256 - 112 = 144, because the low
        // byte is signed too, and 00 02 gives y = 2. From (1, 0) this leads to (145, 2). In the
        // merging case three jumps of 10 from x = 1 leave a single jump point at 31.
        struct Case {
            const char* what;
            Bytes stream;
            std::vector<std::vector<Point>> layers;
        } const cases[] = {
            { "a plain first record makes the start a stitch", { 0x05, 0x03, 0x80, 0x81 },
                { { { 0, 0, 0 }, { 5, 3, 0 } } } },
            { "a (0, 0) first record keeps the start a jump", { 0x00, 0x00, 0x02, 0x01 },
                { { { 0, 0, 1 }, { 0, 0, 0 }, { 2, 1, 0 } } } },
            { "long jump takes both bytes signed", { 0x01, 0x00, 0x80, 0x82, 0x01, 0x90, 0x00, 0x02, 0x01, 0x01 },
                { { { 0, 0, 0 }, { 1, 0, 0 }, { 145, 2, 1 }, { 146, 3, 0 } } } },
            { "three jumps after a stitch merge into one point",
                { 0x01, 0x00, 0x80, 0x02, 0x0A, 0x00, 0x80, 0x02, 0x0A, 0x00, 0x80, 0x02, 0x0A, 0x00, 0x01, 0x00 },
                { { { 0, 0, 0 }, { 1, 0, 0 }, { 31, 0, 1 }, { 32, 0, 0 } } } },
            { "jumps before any stitch are kept apart", { 0x80, 0x02, 0x03, 0x00, 0x80, 0x02, 0x03, 0x00, 0x01, 0x00 },
                { { { 0, 0, 1 }, { 3, 0, 1 }, { 6, 0, 1 }, { 7, 0, 0 } } } },
            { "file trim and marker at the current position",
                { 0x02, 0x00, 0x80, 0x80, 0x07, 0x00, 0x80, 0x80, 0x20, 0x09, 0x01, 0x00 },
                { { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 0, 4 }, { 2, 0, 6 }, { 3, 0, 0 } } } },
            { "a trim on the only layer's first point is ignored", { 0x80, 0x80, 0x07, 0x00, 0x01, 0x00 },
                { { { 0, 0, 1 }, { 1, 0, 0 } } } },
            { "runs end at the next control record, which is processed again",
                { 0x01, 0x00, 0x80, 0xA1, 0x01, 0x01, 0x02, 0x02, 0x80, 0xA0, 0x01, 0x00, 0x80, 0x02, 0x05, 0x00, 0x01,
                    0x00 },
                { { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 1, 7 }, { 4, 3, 7 }, { 5, 3, 8 }, { 10, 3, 1 }, { 11, 3, 0 } } } },
            { "colour change opens a layer and a trailing jump goes",
                { 0x01, 0x00, 0x80, 0x01, 0x02, 0x00, 0x01, 0x00, 0x80, 0x02, 0x05, 0x05 },
                { { { 0, 0, 0 }, { 1, 0, 0 } }, { { 3, 0, 1 }, { 4, 0, 0 } } } },
            { "a trailing layer holding only its first point goes", { 0x01, 0x00, 0x80, 0x01, 0x02, 0x00 },
                { { { 0, 0, 0 }, { 1, 0, 0 } } } },
            { "an unknown control is ignored", { 0x01, 0x00, 0x80, 0x55, 0x01, 0x00 },
                { { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } } } },
            { "a cut stream ends with what was read", { 0x01, 0x00, 0x02 }, { { { 0, 0, 0 }, { 1, 0, 0 } } } },
        };
        // The missing count stays 0 even for the cut stream: its single leftover byte is not a
        // whole two-byte record.
        for (const Case& c : cases) {
            CDesign& design = read(c.stream);
            EXPECT_EQ(layersOf(design), c.layers) << c.what;
            EXPECT_EQ(design.getMissingStitchCount(), 0) << c.what;
        }
        // The records are not cleared between the cases, so the message left by the control 80 55
        // can still be found after the loop.
        EXPECT_TRUE(traced("Unknown Token in EXP-Stream"));
    }

    // Running out of data between records is a normal end, even within a run. A warning is due
    // only when a record is cut in half or a control token lacks the records it calls for.
    TEST_F(CDesignTest, TheStreamsEndEndsTheDesignAndOnlyAStreamStoppingInsideARecordOrSequenceWarns)
    {
        // Two steps of 1 and 2 put the points at x = 1 and x = 3; each tail below continues from
        // there.
        const Bytes stitches = { 0x01, 0x00, 0x02, 0x00 };
        const std::vector<std::vector<Point>> layersRead = { { { 0, 0, 0 }, { 1, 0, 0 }, { 3, 0, 0 } } };
        // The run's step (1, 1) from (3, 0) adds one point of type 7 at (4, 1).
        std::vector<std::vector<Point>> readWithRun = layersRead;
        readWithRun[0].push_back({ 4, 1, 7 });
        // The layers member is a reference to one of the two lists above, which must outlive the
        // table.
        struct Case {
            const char* what;
            Bytes tail;
            bool warns;
            const std::vector<std::vector<Point>>& layers;
        } const cases[] = {
            { "the stream ends after a whole record", {}, false, layersRead },
            { "the end token", { 0x80, 0x81 }, false, layersRead },
            { "a run's last point", { 0x80, 0xA1, 0x01, 0x01 }, false, readWithRun },
            { "an odd last byte", { 0x05 }, true, layersRead },
            { "an odd byte after a jump token", { 0x80, 0x02, 0x05 }, true, layersRead },
            { "a jump token without its record", { 0x80, 0x02 }, true, layersRead },
            { "a colour change token without its record", { 0x80, 0x01 }, true, layersRead },
            { "a marker token without its record", { 0x80, 0x80 }, true, layersRead },
            { "a run token without its record", { 0x80, 0xA1 }, true, layersRead },
            { "a long jump without its records", { 0x80, 0x82 }, true, layersRead },
            { "a long jump without its second record", { 0x80, 0x82, 0x00, 0x10 }, true, layersRead },
        };
        for (const Case& c : cases) {
            // Without this a warning from an earlier case would satisfy the check of a later one.
            trace.records.clear();
            Bytes stream = stitches;
            stream.insert(stream.end(), c.tail.begin(), c.tail.end());
            CDesign& design = read(stream);
            // An unfinished sequence adds no point, not even for the part that could be read.
            EXPECT_EQ(layersOf(design), c.layers) << c.what;
            // The warning ends with the number of points kept, the start included, so it reads 3
            // in each case that warns.
            EXPECT_EQ(traced("the file ends before its end record: " + std::to_string(design.getStitchCount())),
                c.warns)
                << c.what;
        }
    }

    // A colour change followed directly by a trim separates two designs. The layer opened by the
    // colour change does not stay in the first design, and the second starts at (1, 0), where the
    // first ended, so its step of 3 leads to x = 4.
    TEST_F(CDesignTest, ColourChangeThenTrimStartsANewDesignWithThePositionCarried)
    {
        CDesign& design = read({ 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00, 0x80, 0x81 });
        ASSERT_EQ(designs.size(), 2U);
        EXPECT_EQ(layersOf(design), (std::vector<std::vector<Point>> { { { 0, 0, 0 }, { 1, 0, 0 } } }));
        EXPECT_EQ(design.getNextElement(), designs[1]);
        EXPECT_EQ(layersOf(*designs[1]), (std::vector<std::vector<Point>> { { { 1, 0, 0 }, { 4, 0, 0 } } }));
    }

    // Each new layer adds 60, 90 and 80 to red, green and blue and wraps at 255, not 256: red goes
    // from 255 to 315 - 255 = 60, and blue from 230 to 310 - 255 = 55. The first layer's red of
    // 255 is a start value and is not wrapped.
    TEST_F(CDesignTest, LayerColoursStepModulo255)
    {
        // Both tokens, 80 01 and 80 03, open a new layer.
        CDesign& design = read({ 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00, 0x80, 0x03, 0x00, 0x00, 0x01, 0x00 });
        ASSERT_EQ(design.getLayerCount(), 3);
        const std::uint8_t expected[3][3] = { { 255, 30, 150 }, { 60, 120, 230 }, { 120, 210, 55 } };
        for (std::int32_t i = 0; i < 3; ++i) {
            CStopLayer* l = design.getLayerAt(i);
            EXPECT_EQ(l->getRed(), expected[i][0]);
            EXPECT_EQ(l->getGreen(), expected[i][1]);
            EXPECT_EQ(l->getBlue(), expected[i][2]);
        }
    }

    TEST_F(CDesignTest, PositionsBeyondTheLimitEndTheParseAsAFormatError)
    {
        Bytes stream = { 0x01, 0x00 };
        // 300 long jumps of 127·256 + 127 units each pass 2^23 on the way.
        for (int i = 0; i < 300; ++i)
            stream.insert(stream.end(), { 0x80, 0x82, 0x7F, 0x7F, 0x00, 0x00 });
        // Each jump adds 32639, so from x = 1 the 257th still ends at 8388224, below the limit of
        // 8388608, and the 258th would pass it. What follows is no longer parsed and counts as
        // missing.
        CDesign& design = read(stream);
        EXPECT_TRUE(traced("position out of range"));
        EXPECT_GT(design.getMissingStitchCount(), 0);
        // The start and the first stitch make two points, so a count above 2 shows that jumps read
        // before the error were kept.
        EXPECT_GT(design.getStitchCount(), 2);
        UEPI::CBoundingBox box;
        // Passing false takes the jumps into the box as well, so this checks that no stored point
        // lies beyond the limit.
        design.getBoundingBox(box, false);
        EXPECT_LE(box.maxX, CDesign::kPositionLimit);
    }

    // The points are the start at (0, 0), a jump to (10, 10) and stitches at (11, 10) and (13,
    // 13). The stitched box leaves out the start and the jump, so its x range is 11 to 13, and the
    // first stitch has index 2.
    TEST_F(CDesignTest, BoundingBoxesAndFirstStitchIndex)
    {
        CDesign& design = read({ 0x80, 0x02, 0x0A, 0x0A, 0x01, 0x00, 0x02, 0x03, 0x80, 0x02, 0xF6, 0x00 });
        UEPI::CBoundingBox stitched;
        design.getBoundingBox(stitched, true);
        EXPECT_EQ(stitched, (UEPI::CBoundingBox { 11, 13, 10, 13 }));
        EXPECT_EQ(design.getFirstStitchIndex(), 2);
        // The handles must be brought up to date before the centre is read. It lies in the middle
        // of the stitched box: (11 + 13) / 2 = 12.
        design.updateBoxPoints();
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        design.getCenterPoint()->getPosition(x, y);
        float fx = 0;
        // getPosition() hands out the bits of a float in an integer, so they are copied over; a
        // numeric conversion would give a different value.
        std::memcpy(&fx, &x, 4);
        EXPECT_EQ(fx, 12.0F);
        // No handle counts as selected until selectBoxPoint() is called.
        EXPECT_EQ(design.getSelectedBoxPoint(), nullptr);
        design.selectBoxPoint(0);
        EXPECT_EQ(design.getSelectedBoxPoint(), design.getBoxPoint(0));
    }

    // Both limits, 0.9 and 1.21, still belong to the allowed range.
    TEST_F(CDesignTest, ScaleOutsideTheRangeNeedsARecalculation)
    {
        CDesign parent;
        struct Case {
            double scale;
            bool needs;
        } const cases[] = { { 1.21, false }, { 1.22, true }, { 0.89, true }, { 0.9, false } };
        for (const Case& c : cases) {
            // Scale accumulates in a design, so each case needs a fresh one.
            CDesign& design = read({ 0x01, 0x00, 0x01, 0x00 });
            design.setParent(&parent);
            UEPI::CTransformation t;
            // Only x is scaled: one axis out of range is enough to require a recalculation.
            t.scale(c.scale, 1.0);
            design.transform(t);
            EXPECT_EQ(design.needsRecalculation(), c.needs) << c.scale;
        }
        CDesign& design = read({ 0x01, 0x00 });
        design.setParent(&parent);
        UEPI::CTransformation zero;
        // A factor of zero is refused with an assertion. The count of 1 also shows that the four
        // cases before raised none.
        zero.scaleX = 0.0;
        design.transform(zero);
        EXPECT_EQ(trace.assertionCount(), 1U);
    }

    TEST_F(CDesignTest, TranslationMovesPointsAndOffsetsTheCachedBoxes)
    {
        CDesign parent;
        CDesign& design = read({ 0x01, 0x00, 0x02, 0x02 });
        design.setParent(&parent);
        UEPI::CBoundingBox box;
        // Asking for the box before the move fills the cache, so the second query checks that the
        // cached box was shifted along with the points.
        design.getBoundingBox(box, true);
        UEPI::CTransformation t;
        t.translate(10, -5);
        design.transform(t);
        design.getBoundingBox(box, true);
        EXPECT_EQ(box, (UEPI::CBoundingBox { 10, 13, -5, -3 }));
        EXPECT_EQ(layersOf(design).front().back(), (Point { 13, -3, 0 }));
    }

    TEST_F(CDesignTest, CloneNeedsItsStitchesPlusAThousandFreePoints)
    {
        CStitchCoordPool& pool = CStitchCoordPool::getInstance();
        // Fixed figures make the estimate of free points independent of the memory the machine
        // really has.
        pool.setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
            heap = 50176000;
            inUse = 0;
        });
        CDesign& design = read({ 0x01, 0x00, 0x01, 0x00 });
        design.setName("Rose");
        // Passing false keeps the id of the original, passing true gives the copy a new one.
        UEPI::IDesign* copy = design.clone(false);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getId(), design.getId());
        EXPECT_STREQ(copy->getName(), "Rose");
        EXPECT_EQ(layersOf(*static_cast<CDesign*>(copy)), layersOf(design));
        UEPI::IDesign* fresh = design.clone(true);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh->getId(), design.getId());
        // Clones belong to the caller and are not in the fixture's list.
        delete static_cast<CDesign*>(copy);
        delete static_cast<CDesign*>(fresh);

        // Leave fewer than stitch count + 1000 free points in the process pool.
        std::vector<void*> taken;
        // With 3 points the limit is 1003; the loop stops as soon as the estimate is below it, and
        // clone() then returns null.
        while (pool.estimateFreeCount() >= design.getStitchCount() + CDesign::kCloneReserve)
            taken.push_back(pool.allocate());
        EXPECT_EQ(design.clone(true), nullptr);
        // The pool outlives this test, so the blocks go back to it; otherwise later tests would
        // find it drained.
        for (void* block : taken)
            pool.release(block);
        pool.setHeapFigures(nullptr);
    }

    // The records are steps that are summed up behind a start point at (0, 0). A record of type 2
    // closes the layer and opens the next one with a jump at the current position: after (2, 0)
    // the second layer begins at (2, 0), and the step (3, 1) leads to (5, 1).
    TEST_F(CDesignTest, StoredRecalculationReplacesTheStitchesAndKeepsThePlace)
    {
        CCombinedDesign parent;
        CDesign& design = read({ 0x80, 0x02, 0x0A, 0x0A, 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00 });
        design.setParent(&parent);
        const std::vector<CRecalculatedRecord> records = { { 0, 0, 1 }, { 2, 0, 0 }, { 0, 0, 2 }, { 3, 1, 0 } };
        EXPECT_TRUE(design.storeRecalculatedStitches(records));
        EXPECT_EQ(layersOf(design),
            (std::vector<std::vector<Point>> {
                { { 0, 0, 1 }, { 0, 0, 1 }, { 2, 0, 0 } }, { { 2, 0, 1 }, { 5, 1, 0 } } }));
        EXPECT_TRUE(design.getRecalculationSettings().applied);
        EXPECT_EQ(trace.assertionCount(), 0U);

        // Only a combination places its designs.
        CDesign single;
        design.setParent(&single);
        // With a parent that is no combination the stitches are still replaced and the result is
        // true, but an assertion is raised.
        EXPECT_TRUE(design.storeRecalculatedStitches(records));
        EXPECT_EQ(trace.assertionCount(), 1U);
    }

    // Holding and referencing are two separate claims, and the design deletes itself when the last
    // of them goes, in whichever order. A new design starts without references, so one addRef() is
    // matched by one release(). These designs must stay out of the fixture's list.
    TEST_F(CDesignTest, ADesignLivesWhileItIsHeldOrReferenced)
    {
        // The live count covers the whole process, so it is compared with its value at the start.
        const std::int32_t before = CDesignContainer::getLiveCount();
        auto* referenced = new CDesign;
        referenced->addRef();
        referenced->hold();
        referenced->unhold();
        EXPECT_EQ(CDesignContainer::getLiveCount(), before + 1) << "a reference keeps it";
        referenced->release();
        EXPECT_EQ(CDesignContainer::getLiveCount(), before);

        auto* held = new CDesign;
        held->addRef();
        held->hold();
        held->release();
        EXPECT_EQ(CDesignContainer::getLiveCount(), before + 1) << "its holder keeps it";
        held->unhold();
        EXPECT_EQ(CDesignContainer::getLiveCount(), before);
    }

    TEST_F(CDesignTest, StoringEmptyOrOversizedResultsKeepsTheOldStitches)
    {
        CDesign parent;
        CDesign& design = read({ 0x01, 0x00, 0x01, 0x00 });
        design.setParent(&parent);
        const auto before = layersOf(design);
        EXPECT_FALSE(design.storeRecalculatedStitches({}));
        EXPECT_TRUE(traced("Could not store calculated stitches -> abort"));
        // The figure in use is set 5017704 below the heap figure, which leaves the estimate too
        // low for eight records. The check comes before the old stitches are given up, so they
        // survive the refusal.
        CStitchCoordPool::getInstance().setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
            heap = 50176000;
            inUse = 50176000 - 5017600 - 26 * 4;
        });
        EXPECT_FALSE(design.storeRecalculatedStitches(std::vector<CRecalculatedRecord>(8, { 1, 0, 0 })));
        CStitchCoordPool::getInstance().setHeapFigures(nullptr);
        EXPECT_EQ(layersOf(design), before);
    }

    // Each colour change moves 100 units on, so the layers begin at x = 0, 102 and 204.
    TEST_F(CDesignTest, GroupingByThreadMergesEqualThreadsIntoOneLayer)
    {
        // Three layers far apart; the first and the third share a thread.
        CDesign& design = read({ 0x01, 0x00, 0x01, 0x00, 0x80, 0x01, 0x64, 0x00, 0x01, 0x00, 0x01, 0x00, 0x80, 0x01,
            0x64, 0x00, 0x01, 0x00, 0x01, 0x00 });
        ASSERT_EQ(design.getLayerCount(), 3);
        // Equal colours make the third layer's thread match the first; the other thread data were
        // never set apart.
        design.getLayerAt(2)->setRed(design.getLayerAt(0)->getRed());
        design.getLayerAt(2)->setGreen(design.getLayerAt(0)->getGreen());
        design.getLayerAt(2)->setBlue(design.getLayerAt(0)->getBlue());
        const std::int32_t count = design.getStitchCount();
        EXPECT_TRUE(design.groupStopLayersByThread(1));
        ASSERT_EQ(design.getLayerCount(), 2);
        EXPECT_EQ(design.getLayerAt(1)->getRed(), 60);
        // The former boundary is a model trim; bridges and splits came on top.
        const auto layers = layersOf(design);
        // Index 2 is the last stitch of the former first layer, at (2, 0), where the third layer
        // was joined on.
        EXPECT_EQ(layers[0][2].type, 5);
        EXPECT_GE(design.getStitchCount(), count);
        EXPECT_FALSE(design.groupStopLayersByThread(1)); // nothing left to regroup
    }

    // The new start goes in as a jump before the old first point, which keeps its place and type,
    // so the count rises from 3 to 4.
    TEST_F(CDesignTest, SetStartPointPutsAJumpInFront)
    {
        CDesign& design = read({ 0x01, 0x00, 0x01, 0x00 });
        design.setStartPoint(0.0F, 0.0F); // already there: nothing changes
        EXPECT_EQ(design.getStitchCount(), 3);
        design.setStartPoint(-20.0F, 5.0F);
        const auto layers = layersOf(design);
        ASSERT_EQ(layers[0].size(), 4U);
        EXPECT_EQ(layers[0][0], (Point { -20, 5, 1 }));
        EXPECT_EQ(layers[0][1], (Point { 0, 0, 0 }));
    }

    // Builds one INF record: length, number, three colour bytes and thread number, then brand and
    // name, each closed by a NUL. Numbers of two bytes are stored high byte first.
    Bytes infRecord(std::uint16_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint16_t thread,
        const std::string& brand, const std::string& name)
    {
        Bytes out;
        // The length counts its own two bytes: the fixed part is 2 + 2 + 3 + 2 = 9, so "Brand" and
        // "Name" give 9 + 6 + 5 = 20.
        const auto length = static_cast<std::uint16_t>(9 + brand.size() + 1 + name.size() + 1);
        out = { static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
            static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number), r, g, b,
            static_cast<std::uint8_t>(thread >> 8), static_cast<std::uint8_t>(thread) };
        out.insert(out.end(), brand.begin(), brand.end());
        out.push_back(0);
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        return out;
    }

    // Puts the 16-byte header before the records. Bytes 8 to 11, where createINFData() stores the
    // size, stay zero here, and the reader accepts that. The record count is given by the caller
    // and has to match the list.
    Bytes infBlock(const std::vector<Bytes>& records, std::uint8_t count)
    {
        Bytes out = { 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, count };
        for (const Bytes& r : records)
            out.insert(out.end(), r.begin(), r.end());
        return out;
    }

    // A record with an empty brand is skipped without using up a layer, so the second record goes
    // to layer 0 and the third to layer 1.
    TEST_F(CDesignTest, InfDataAppliesRecordsAndSkipsAnEmptyBrand)
    {
        CDesign& design = read({ 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00 });
        const Bytes block = infBlock(
            { infRecord(1, 1, 2, 3, 0x0102, "", "Skipped"), infRecord(2, 10, 20, 30, 1800, "Brand A", "<Stone SS12"),
                infRecord(3, 40, 50, 60, 7, "marker", "") },
            3);
        // The letters "inf" may stand before the block; the reader steps over them.
        Bytes prefixed = { 'i', 'n', 'f' };
        prefixed.insert(prefixed.end(), block.begin(), block.end());
        EXPECT_TRUE(design.setupThreadDataFromINFData(prefixed.data(), prefixed.size()));
        CStopLayer* first = design.getLayerAt(0);
        EXPECT_EQ(first->getRed(), 10);
        EXPECT_STREQ(first->getCode(), "1800");
        EXPECT_STREQ(first->getBrand(), "Brand A");
        // A record has no field for the layer type, so it has to follow from the record's other
        // content.
        EXPECT_EQ(first->getLayerType(), 8);
        CStopLayer* second = design.getLayerAt(1);
        EXPECT_EQ(second->getBlue(), 60);
        EXPECT_STREQ(second->getColorName(), "");
        EXPECT_EQ(second->getLayerType(), 23);
    }

    // Records are applied as they are read, so an error in the second one leaves the first one in
    // effect.
    TEST_F(CDesignTest, InfDataRefusesShortBlocksAndRecordsThatLeaveTheirBounds)
    {
        CDesign& design = read({ 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00 });
        const Bytes good = infRecord(1, 9, 9, 9, 1, "Brand", "Name");
        struct Case {
            const char* what;
            Bytes block;
        };
        Bytes shortRecord = infBlock({ good, good }, 2);
        // The good record takes 20 bytes, so the second one starts at 16 + 20 = 36, and its length
        // is in bytes 36 and 37.
        shortRecord[16 + good.size()] = 0;
        shortRecord[16 + good.size() + 1] = 4; // length below 9
        Bytes longRecord = infBlock({ good, good }, 2);
        longRecord[16 + good.size() + 1] = 0xFF; // beyond the block
        Bytes unterminated = infBlock({ good, good }, 2);
        unterminated.back() = 'x';
        const Case cases[] = {
            { "26 bytes", Bytes(26, 0) },
            { "length below 9", shortRecord },
            { "length beyond the block", longRecord },
            { "name without its NUL", unterminated },
        };
        for (const Case& c : cases) {
            trace.records.clear();
            // Resetting red makes a value of 9 prove that the first record was applied in this
            // very case.
            design.getLayerAt(0)->setRed(0);
            const bool ok = design.setupThreadDataFromINFData(c.block.data(), c.block.size());
            // Only the block of 26 bytes has to return false; for the longer ones the message is
            // what counts.
            EXPECT_TRUE(!ok || c.block.size() > 26) << c.what;
            EXPECT_TRUE(traced("CDesign::setupThreadDataFromINFData: invalid inf-data format!")) << c.what;
            if (c.block.size() > 26) {
                EXPECT_EQ(design.getLayerAt(0)->getRed(), 9) << c.what; // what was applied stays
            }
        }
    }

    TEST_F(CDesignTest, InfWriterLayoutReadsBackEqual)
    {
        CDesign& design = read({ 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00 });
        design.getLayerAt(0)->setBrand("Brand A");
        design.getLayerAt(0)->setColorName("Red");
        design.getLayerAt(0)->setCode("1234");
        design.getLayerAt(1)->setBrand("B");
        design.getLayerAt(1)->setColorName("Blue sky");
        design.getLayerAt(1)->setCode("x");
        const Bytes block = CDesign::createINFData(design.getFirstStopLayer());
        // Header 16, fixed parts 18, texts 7 + 3 + 1 + 8 = 19 and four NULs add up to 57 bytes.
        // The size field leaves out the first 8 bytes and so holds 49, which fits its lowest byte.
        EXPECT_EQ(block.size(), 16U + 9 * 2 + 7 + 3 + 1 + 8 + 2 * 2);
        EXPECT_EQ(block[11], block.size() - 8);
        EXPECT_EQ(block[15], 2);
        CDesign& other = read({ 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00 });
        EXPECT_TRUE(other.setupThreadDataFromINFData(block.data(), block.size()));
        for (std::int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(other.getLayerAt(i)->getRed(), design.getLayerAt(i)->getRed());
            EXPECT_STREQ(other.getLayerAt(i)->getBrand(), design.getLayerAt(i)->getBrand());
            EXPECT_STREQ(other.getLayerAt(i)->getColorName(), design.getLayerAt(i)->getColorName());
        }
        EXPECT_STREQ(other.getLayerAt(0)->getCode(), "1234");
        // The thread field holds a number, so a code that is not numeric, such as "x", comes back
        // as "0".
        EXPECT_STREQ(other.getLayerAt(1)->getCode(), "0");
    }

} // namespace
} // namespace UEPExp
