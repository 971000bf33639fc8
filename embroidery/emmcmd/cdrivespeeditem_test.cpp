/*
 * Checks the item's defaults, id counter, length and copying, the one-time factory install, the
 * header handling of traced rows, and the parameter reader's values and fallbacks. The plain tests
 * work directly on items and factories; the last two use a fixture that clears published values
 * and the kept stitching status around each test. The id counter runs over the whole process, so
 * the tests compare ids with a peeked start value instead of fixed numbers. The installed factory
 * and the parameter reader are shared too, so the tests that use them delete them at their end.
 */
#include "embroidery/emmcmd/cdrivespeeditem.h"

#include "embroidery/ebyi/cmsgebystitchingstatus.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "embroidery/testing/publishparameter.h"
#include "frame/testing/cassertprobe.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "platform/os/Thread.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using EmbroideryTest::publish;
using EMMCmd::CDriveSpeedItem;

TEST(DriveSpeedItemTest, ANewItemHasItsDefaultsAndTheNextId)
{
    // Peeking takes no id, so the first item gets exactly this value and the second the one after
    // it. This holds only while no other thread makes items.
    const std::int32_t next = CDriveSpeedItem::peekNextItemId();
    auto first = std::make_unique<CDriveSpeedItem>();
    auto second = std::make_unique<CDriveSpeedItem>();
    EXPECT_EQ(first->getItemId(), next);
    EXPECT_EQ(second->getItemId(), next + 1);
    // Pins the number behind the default eStitch, so a reordered enumeration shows up here.
    EXPECT_EQ(first->getStopReason(), 3);
    EXPECT_EQ(first->getDesignDriveSpeed(), 100);
    EXPECT_EQ(first->getDriveSpeed(), 100);
    EXPECT_DOUBLE_EQ(first->getReleaseFactor(), 0.275);
    EXPECT_EQ(first->getStitchType(), "");
    EXPECT_FALSE(first->isExtendedMove());
}

TEST(DriveSpeedItemTest, TheLengthIsTheRoundedLengthOfTheDeltaAndIsStored)
{
    // The root is rounded by adding 0.5 and cutting off: (1, 1) gives 1.41 + 0.5 = 1.91, so 1, and
    // (-127, 127) gives 179.61 + 0.5 = 180.11, so 180. Signs vanish in the squares.
    const struct {
        std::int32_t dx, dy, length;
    } cases[] = { { 3, 4, 5 }, { 1, 1, 1 }, { -3, 0, 3 }, { 0, 0, 0 }, { 1, 2, 2 }, { -127, 127, 180 } };
    // One item serves all cases, so that the length left by the previous case is still there when
    // the deltas change. The first case finds the default 0.
    CDriveSpeedItem item;
    std::int32_t before = 0;
    for (const auto& c : cases) {
        item.setDeltaX(c.dx);
        item.setDeltaY(c.dy);
        EXPECT_EQ(item.getLength(), before) << "setting a delta leaves the length";
        EXPECT_EQ(item.computeLength(), c.length) << c.dx << "," << c.dy;
        EXPECT_EQ(item.getLength(), c.length);
        before = c.length;
    }
}

TEST(DriveSpeedItemTest, TheFactoryCopiesEveryFieldAndTheIdButOnlyOfItsOwnClass)
{
    EMMCmd::CDriveSpeedItemFactory factory;
    std::unique_ptr<EBYI::IDriveSpeedItem> item(factory.createItem());
    item->setDeltaX(3);
    item->setDeltaY(4);
    item->computeLength();
    item->setPositionX(-20);
    item->setStopReason(7);
    item->setStitchType("GS");
    item->setThreadUsage(1.5);
    item->setDThreadUsage(0.25);
    item->setMoveTime(12);
    item->setExtendedMove(true);
    item->setDirection(2);
    // The clone runs the copy constructor, which takes the id along and draws none from the
    // counter. The length 5 comes from the stored field, not from a new computation.
    std::unique_ptr<EBYI::IDriveSpeedItem> copy(factory.cloneItem(item.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getItemId(), item->getItemId());
    EXPECT_EQ(copy->getLength(), 5);
    EXPECT_EQ(copy->getTargetX(), -20);
    EXPECT_EQ(copy->getStopReason(), 7);
    EXPECT_EQ(copy->getStitchType(), "GS");
    EXPECT_DOUBLE_EQ(copy->getThreadUsage(), 1.5);
    EXPECT_DOUBLE_EQ(copy->getDThreadUsage(), 0.25);
    EXPECT_EQ(copy->getMoveTime(), 12);
    EXPECT_TRUE(copy->isExtendedMove());
    EXPECT_EQ(copy->getDirection(), 2);

    // Adds no member, yet is refused: the factory compares the exact dynamic type, and a derived
    // class differs even at the same size.
    class CForeignItem : public CDriveSpeedItem {};
    CForeignItem foreign;
    EXPECT_EQ(factory.cloneItem(&foreign), nullptr);
    EXPECT_EQ(factory.cloneItem(nullptr), nullptr);
}

TEST(DriveSpeedItemTest, ALargerSubclassIsReportedAndStillMade)
{
    // The four extra integers make the size handed to the inherited operator new differ from
    // sizeof(CDriveSpeedItem), which is what its assertion compares.
    class CLargerItem : public CDriveSpeedItem {
    public:
        std::int64_t mExtra[4] {};
    };
    // Has to exist before the allocations whose reports it counts. The plain item comes first to
    // show that a fitting size reports nothing.
    OSSWin32::CAssertProbe probe;
    std::unique_ptr<CDriveSpeedItem> pooled(new CDriveSpeedItem());
    EXPECT_EQ(probe.count(), 0);
    std::unique_ptr<CDriveSpeedItem> larger(new CLargerItem());
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(probe.files(), (std::vector<std::string> { "emmcmd\\defaultconfig\\cdrivespeeditem" }));
    EXPECT_EQ(probe.lines(), (std::vector<std::int32_t> { 34 }));
}

TEST(DriveSpeedItemTest, TheInstallerInstallsOnceAndTheHelpersAnswerNothingWithoutAFactory)
{
    // Drops whatever factory an earlier test may have left, since install() does nothing while one
    // is there.
    EBYI::IDriveSpeedItemFactory::deleteInstance();
    EXPECT_EQ(EBYI::IDriveSpeedItemFactory::createWithInstalled(), nullptr);
    CDriveSpeedItem item;
    EXPECT_EQ(EBYI::IDriveSpeedItemFactory::cloneWithInstalled(&item), nullptr);
    EMMCmd::CDriveSpeedItemFactory::install();
    EBYI::IDriveSpeedItemFactory* installed = EBYI::IDriveSpeedItemFactory::getInstance();
    ASSERT_NE(installed, nullptr);
    // Finds an instance and makes no second factory, so pointers to the first stay good.
    EMMCmd::CDriveSpeedItemFactory::install();
    EXPECT_EQ(EBYI::IDriveSpeedItemFactory::getInstance(), installed) << "a second call keeps the first";
    std::unique_ptr<EBYI::IDriveSpeedItem> made(EBYI::IDriveSpeedItemFactory::createWithInstalled());
    std::unique_ptr<EBYI::IDriveSpeedItem> copy(EBYI::IDriveSpeedItemFactory::cloneWithInstalled(made.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getItemId(), made->getItemId());
    // The two items are still alive here; they are freed by their own class and do not need the
    // factory any more.
    EBYI::IDriveSpeedItemFactory::deleteInstance();
}

// Items are made on the embroidery thread and by script sessions at once.
TEST(DriveSpeedItemTest, ItemsMadeOnSeveralThreadsGetConsecutiveIdsWithoutAGap)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // Read before any thread starts; a later read could already include ids taken by the threads.
    const std::int32_t first = CDriveSpeedItem::peekNextItemId();
    // Sized in full beforehand, so the outer vector never reallocates and each thread appends to
    // its own list without a lock.
    std::vector<std::vector<std::int32_t>> ids(kThreads);
    std::vector<platform::os::Thread> threads(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads[t].start([&ids, t] {
            for (int i = 0; i < kEach; ++i) {
                // Lives on the stack and so bypasses the pool: the threads compete for the id
                // counter alone.
                CDriveSpeedItem item;
                ids[t].push_back(item.getItemId());
            }
        });
    // The lists may be read only after every join, which also makes the threads' writes visible
    // here.
    for (platform::os::Thread& thread : threads)
        thread.join();
    std::set<std::int32_t> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    // The set drops duplicates, so 4 × 500 = 2000 entries mean distinct ids. Together with the
    // smallest and largest id below, 2000 distinct values in a range of 2000 leave no room for a
    // gap.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*all.begin(), first);
    EXPECT_EQ(*all.rbegin(), first + kThreads * kEach - 1);
}

class DriveSpeedItemTraceTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        PARI::resetLatestValues();
        // A status kept from an earlier test could otherwise answer isBastingLayerActive().
        EBYI::CMsgEBYStitchingStatus::channel().clearKeptMessage();
    }
    void TearDown() override
    {
        EMMCmd::getTestTraceArea().resetLevel();
        PARI::resetLatestValues();
        WorkerFixture::TearDown();
    }
};

TEST_F(DriveSpeedItemTraceTest, TheHeaderComesOnceAndAgainAfterTracingWasOff)
{
    TCSI::CTraceArea& area = EMMCmd::getTestTraceArea();
    CDriveSpeedItem item;
    item.setStitchType("GS");
    // The caller keeps this flag and the row writer changes it. Set, it yields two records, header
    // and row; cleared, only the row. A call at a level that suppresses the row sets it again, so
    // the counts run 2, 3, 3, 5.
    bool header = true;
    area.setLevel(TCSI::eTraceInfo);
    item.writeTraceRow(area, header);
    EXPECT_FALSE(header);
    ASSERT_EQ(traces->records.size(), 2u);
    EXPECT_NE(traces->records[0].find("StitchIndex,startX,startY,targetX,targetY,aDx,aDy,stitchType,dThreadUsage,"
                                      "releaseConf,DesignDriveSpeed,DriveSpeed,efRelease,efStop,stopreason"),
        std::string::npos);
    EXPECT_NE(traces->records[1].find("GS"), std::string::npos);
    item.writeTraceRow(area, header);
    EXPECT_EQ(traces->records.size(), 3u) << "a row without the header";

    area.setLevel(TCSI::eTraceWarning);
    item.writeTraceRow(area, header);
    EXPECT_TRUE(header);
    EXPECT_EQ(traces->records.size(), 3u);
    area.setLevel(TCSI::eTraceInfo);
    item.writeTraceRow(area, header);
    EXPECT_EQ(traces->records.size(), 5u);
}

TEST_F(DriveSpeedItemTraceTest, TheSpeedParametersAnswerTheirValuesOrTheirFallbacks)
{
    // Nothing is published yet, so these first answers are the fallbacks.
    const EMMCmd::CDriveSpeedParameters& parameters = EMMCmd::CDriveSpeedParameters::getInstance();
    EXPECT_EQ(parameters.getSpeedLimit(), 1000);
    EXPECT_EQ(parameters.getSpeedLimitMax(), 1000);
    EXPECT_EQ(parameters.getSpeedLimitMin(), 100);
    EXPECT_EQ(parameters.getSliderPosition(), 100);
    EXPECT_TRUE(parameters.isDraftMode());
    EXPECT_FALSE(parameters.isStopForManualCut());
    EXPECT_DOUBLE_EQ(parameters.getThreadTension(), 0.0);

    // The offset goes first to show that it does not count alone. With the tension it gives 4.0 +
    // 0.5 = 4.5; the second offset has no value and is left out.
    publish(PARI::SRC_EBY_THREAD_TENSION_OFFSET, new PARI::CVariant(0.5f));
    EXPECT_DOUBLE_EQ(parameters.getThreadTension(), 0.0) << "no tension: no offsets either";
    publish(PARI::EBY_THREAD_TENSION, new PARI::CVariant(4.0f));
    EXPECT_DOUBLE_EQ(parameters.getThreadTension(), 4.5);

    // One parameter carries the value 700 and both its limits, 200 and 900, and each of the three
    // getters reads a different part of it.
    auto* limit = new PARI::CParameter(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(std::int32_t { 700 }),
        new PARI::CVariant(std::int32_t { 200 }), new PARI::CVariant(std::int32_t { 900 }));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::CParameterPtr(limit));
    oxf::test::settle();
    EXPECT_EQ(parameters.getSpeedLimit(), 700);
    EXPECT_EQ(parameters.getSpeedLimitMin(), 200);
    EXPECT_EQ(parameters.getSpeedLimitMax(), 900);

    // The value 1 passes the first condition, so the false answer comes from the missing status.
    publish(PARI::EBY_INSERT_BASTING_STITCHES, new PARI::CVariant(std::int32_t { 1 }));
    EXPECT_FALSE(parameters.isBastingLayerActive()) << "no stitching status yet";
    // Ends the life of the object behind the reference above, so it has to be the last use.
    EMMCmd::CDriveSpeedParameters::deleteInstance();
}

} // namespace
