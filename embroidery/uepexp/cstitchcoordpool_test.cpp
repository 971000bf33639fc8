/*
 * Checks the two pools behind stitch points and the editing node built on them. A stitch point
 * pool is filled past its limit, run with a given heap reading, and run in a free-list mode with a
 * fixed number of entries. Other tests create points through `new`, count them in the process-wide
 * pool, and follow a CNormCoord as it edits a copy and writes it back to its point. Refusals are
 * checked by a null result together with a trace text or an assertion count.
 */
#include "embroidery/uepexp/cnormcoord.h"
#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <vector>

namespace UEPExp {
namespace {

    class CStitchCoordPoolTest : public testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }
        bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
        TCSI::CTestTraceController trace;
    };

    // The limit is tested only at intervals, so the count may overrun it by up to kCheckInterval
    // blocks before a check refuses. From then on the pool stays shut until enough blocks come
    // back.
    TEST_F(CStitchCoordPoolTest, RefusesOnceTheCheckFindsTheLimitAndLatchesUntilARelease)
    {
        CStitchCoordPool pool;
        std::vector<void*> blocks;
        blocks.reserve(CStitchCoordPool::kLimit + CStitchCoordPool::kCheckInterval + 1);
        for (std::int32_t i = 0; i < CStitchCoordPool::kLimit; ++i)
            blocks.push_back(pool.allocate());
        ASSERT_EQ(pool.getUsedCount(), CStitchCoordPool::kLimit);
        EXPECT_FALSE(traced("Allocate UEPExp::CStitchCoord failed!"));
        // Between two checks the pool goes past its limit.
        std::int32_t past = 0;
        void* block = pool.allocate();
        // The loop ends only through a refusal, and `past` holds how many blocks were still
        // granted above the limit.
        while (block != nullptr) {
            blocks.push_back(block);
            ++past;
            block = pool.allocate();
        }
        EXPECT_GT(past, 0);
        EXPECT_LE(past, CStitchCoordPool::kCheckInterval);
        EXPECT_TRUE(pool.isOutOfMemory());
        EXPECT_TRUE(traced("Allocate UEPExp::CStitchCoord failed! Not enough Memory!"));
        EXPECT_TRUE(traced("Could not clone Stitch!"));
        EXPECT_EQ(pool.allocate(), nullptr);
        // With nothing in use the heap share is far above 0, so the limit side wins: limit minus
        // used count is -past. That side is not raised to 0.
        EXPECT_EQ(CStitchCoordPool::estimateFree(50176000, 0, pool.getUsedCount(), pool.getLimit()), -past);
        // Releasing one that leaves the count at or above the limit keeps the latch.
        pool.release(blocks.back());
        blocks.pop_back();
        EXPECT_EQ(past > 1, pool.isOutOfMemory());
        while (pool.getUsedCount() >= CStitchCoordPool::kLimit) {
            pool.release(blocks.back());
            blocks.pop_back();
        }
        EXPECT_FALSE(pool.isOutOfMemory());
        block = pool.allocate();
        EXPECT_NE(block, nullptr);
        blocks.push_back(block);
        for (void* b : blocks)
            pool.release(b);
        EXPECT_EQ(pool.getUsedCount(), 0);
    }

    // The heap share is the heap minus what is in use minus a tenth of the heap, divided by 26 and
    // not below 0. For 30000000 in use that is 15158400 / 26 = 583015, which is under the limit of
    // 600000 and therefore the result.
    TEST_F(CStitchCoordPoolTest, FreeEstimateIsTheSmallerOfHeapShareAndLimit)
    {
        struct Case {
            std::uint32_t heap, inUse;
            std::int32_t used, expected;
        } const cases[] = {
            { 50176000, 0, 0, 600000 }, // heap share 1,736,861
            { 50176000, 30000000, 0, (50176000 - 30000000 - 5017600) / 26 },
            { 50176000, 48000000, 0, 0 }, // heap share below 0
            { 50176000, 0, 599990, 10 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(CStitchCoordPool::estimateFree(c.heap, c.inUse, c.used, 600000), c.expected) << c.inUse;
        CStitchCoordPool pool;
        pool.setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
            heap = 50176000;
            inUse = 40000000;
        });
        // Here 5158400 / 26 gives exactly 198400, so the instance call must have used the figures
        // set above.
        EXPECT_EQ(pool.estimateFreeCount(), (50176000 - 40000000 - 5017600) / 26);
        EXPECT_EQ(pool.estimateFreeCount(), 198400);
    }

    TEST_F(CStitchCoordPoolTest, FreeListModeServesItsEntriesThenRefuses)
    {
        CStitchCoordPool pool(false, 2);
        void* a = pool.allocate();
        void* b = pool.allocate();
        EXPECT_NE(a, nullptr);
        EXPECT_NE(b, nullptr);
        EXPECT_EQ(pool.allocate(), nullptr);
        EXPECT_TRUE(traced("Could not clone Stitch!"));
        EXPECT_EQ(pool.estimateFreeCount(), 0);
        pool.release(a);
        EXPECT_EQ(pool.estimateFreeCount(), 1);
        // The block just released is the only free one, so it has to be handed out again.
        EXPECT_EQ(pool.allocate(), a);
        pool.release(a);
        pool.release(b);
    }

    // `new` on a stitch point draws from the process pool, whose count other code may already have
    // raised. The test therefore compares with the count taken at its start.
    TEST_F(CStitchCoordPoolTest, StitchPointsComeFromTheProcessPoolAndCloneUnlinked)
    {
        const std::int32_t before = CStitchCoordPool::getInstance().getUsedCount();
        auto* first = new CStitchCoord(1.5F, -2.0F, eFileTrim, 0x81);
        auto* second = new CStitchCoord(3.0F, 4.0F, eStitch);
        first->setNextCoord(second);
        CStitchCoord* copy = first->clone();
        ASSERT_NE(copy, nullptr);
        // Two points plus the clone make three; linking takes no block.
        EXPECT_EQ(CStitchCoordPool::getInstance().getUsedCount(), before + 3);
        EXPECT_EQ(copy->getNextCoord(), nullptr);
        EXPECT_EQ(copy->getType(), eFileTrim);
        EXPECT_EQ(copy->getFlags(), 0x81);
        EXPECT_TRUE(copy->isTrim());
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        copy->getPosition(x, y);
        // The position comes out as the raw bits of the floats: 1.5 is 0x3FC00000 and -2.0 is
        // 0xC0000000.
        EXPECT_EQ(x, 0x3FC00000U);
        EXPECT_EQ(y, 0xC0000000U);
        copy->setFlag(0x80, false);
        EXPECT_EQ(copy->getFlags(), 0x01);
        delete copy;
        delete second;
        delete first;
        EXPECT_EQ(CStitchCoordPool::getInstance().getUsedCount(), before);
    }

    // A node leaves its point alone until beginEdit makes a working copy, and even then changes
    // reach the point only through the write-back calls.
    TEST_F(CStitchCoordPoolTest, NormCoordWritesBackOnlyItsWorkingCopy)
    {
        CStitchCoord point(10.0F, 20.0F, eStitch);
        CStitchCoord nextPoint(13.0F, 24.0F, eJump);
        auto* node = new CNormCoord(&point, 7, 0x1FF);
        auto* next = new CNormCoord(&nextPoint, 0, 0);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(next, nullptr);
        node->setNext(next);
        // 0x1FF is cut to its low eight bits.
        EXPECT_EQ(node->getSecondByte(), 0xFF);
        EXPECT_EQ(node->getMovedDistance(), 0.0);
        node->writeBackPosition();
        node->writeBackFlags();
        EXPECT_EQ(point.getX(), 10.0F);
        node->storeDistanceToNext();
        EXPECT_DOUBLE_EQ(node->getDistanceToNext(), 5.0);
        EXPECT_EQ(node->getNextDesignCoord(), &nextPoint);
        node->beginEdit();
        node->getWorkingCopy()->setPosition(13.0F, 16.0F);
        node->getWorkingCopy()->setType(eAutoTrim);
        node->getWorkingCopy()->setFlags(0x00);
        node->beginEdit(); // a second begin keeps the edit
        // From (10, 20) to (13, 16) is 3 and -4, a distance of 5.
        EXPECT_DOUBLE_EQ(node->getMovedDistance(), 5.0);
        EXPECT_EQ(point.getX(), 10.0F);
        node->writeBackPosition();
        EXPECT_EQ(point.getX(), 13.0F);
        EXPECT_EQ(point.getType(), eAutoTrim);
        // Writing back the position also carries the type but leaves the flags, which need their
        // own call.
        EXPECT_EQ(point.getFlags(), 0x80);
        node->writeBackFlags();
        EXPECT_EQ(point.getFlags(), 0x00);
        delete next;
        delete node;
    }

    TEST_F(CStitchCoordPoolTest, NormCoordPoolOfTwentyRefusesAnotherSize)
    {
        EXPECT_EQ(CNormCoord::getPool().getCount(), 20);
        EXPECT_EQ(CNormCoord::getFreeCount(), 10);
        // The operator is called directly, so no constructor runs on the null result. The refusal
        // also raises the one assertion counted below.
        EXPECT_EQ(CNormCoord::operator new(sizeof(CNormCoord) + 8), nullptr);
        EXPECT_EQ(trace.assertionCount(), 1U);
    }

} // namespace
} // namespace UEPExp
