/*
 * Checks the thread tension from its small parts up to whole queues: stitch geometry and
 * interpolation, the choice of tables and strategies, reading of stored configurations, the window
 * over the queue's items, and the adjuster that publishes tension changes. The base fixture owns
 * the items a test makes and clears the published parameters around it. Its calculator and
 * adjuster are made and destroyed on the worker. Two derived fixtures add a strategy with filled
 * tables and a started adjuster. The window tests make their items, classify them and then
 * calculate, in that order.
 */
#include "embroidery/emmstrategiesng/ccalculatethreadtension.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmstrategiesng/cadjustthreadtension.h"
#include "embroidery/emmstrategiesng/ccalculatethreadtensionslot.h"
#include "embroidery/emmstrategiesng/cthreadtensionstrategy.h"
#include "embroidery/testing/publishparameter.h"
#include "frame/testing/cassertprobe.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using EmbroideryTest::publish;
using EMMStrategiesNG::CCalculateThreadTension;
using EMMStrategiesNG::CThreadTensionStrategy;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ThreadTensionTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        // The worker has to run before a test hands it work. The latest parameter values and the
        // speed parameters outlive a single test, so both are reset here and one test's published
        // values don't steer the next.
        WorkerFixture::SetUp();
        PARI::resetLatestValues();
        EMMCmd::CDriveSpeedParameters::deleteInstance();
    }
    void TearDown() override
    {
        // The items belong to the fixture. The calculator is handed the queue but doesn't delete
        // its items, so they are freed here.
        for (EBYI::IDriveSpeedItem* item : mItems)
            delete item;
        // Both objects go on the worker, where they were made, and before the base class takes the
        // worker down. A test uses at most one of the two; resetting the empty pointer does
        // nothing.
        runOn(worker, [this] {
            mCalculator.reset();
            mAdjuster.reset();
        });
        PARI::resetLatestValues();
        WorkerFixture::TearDown();
    }
    // Adds an empty strategy under the given name, with its numbers at 0. The calculator takes
    // ownership, so the returned pointer is valid as long as the calculator lives.
    // makeCalculator() has to come first, as mCalculator is null until then.
    CThreadTensionStrategy* strategy(const std::string& name)
    {
        auto* strategy = new CThreadTensionStrategy();
        strategy->setName(name);
        mCalculator->addStrategy(strategy);
        return strategy;
    }
    void makeCalculator()
    {
        runOn(worker, [this] { mCalculator = std::make_unique<CCalculateThreadTension>(); });
    }
    // Makes a stitch and appends it to the queue. The default tension of 0.5 is a marker: an item
    // that still has it after a calculation was not touched, because the curves in these tests
    // give other values.
    EBYI::IDriveSpeedItem* item(std::int32_t dx, std::int32_t dy, double tension = 0.5)
    {
        auto* item = new EMMCmd::CDriveSpeedItem();
        item->setDeltaX(dx);
        item->setDeltaY(dy);
        item->computeLength();
        item->setReleaseFactor(tension);
        mItems.push_back(item);
        return item;
    }

    std::unique_ptr<CCalculateThreadTension> mCalculator;
    std::unique_ptr<EMMStrategiesNG::CAdjustThreadTension> mAdjuster;
    EMMCmd::TDriveSpeedItems mItems;
};

TEST_F(ThreadTensionTest, DirectionLengthAndChangeOfAStitch)
{
    // Angles and lengths are whole numbers with the fraction cut off: (-10, -1) is 10.05 long and
    // points to 185.7 degrees, which gives 10 and 185. A raw angle above 180 has 360 taken off for
    // the direction, so 185 becomes -175, while 180 itself stays 180.
    struct SCase {
        std::int32_t dx, dy, length, raw, direction;
    };
    const SCase cases[] = {
        { 0, -10, 10, 270, -90 },
        { 0, 10, 10, 90, 90 },
        { 10, 0, 10, 0, 0 },
        { -10, 0, 10, 180, 180 },
        { -10, -1, 10, 185, -175 },
        { 3, 4, 5, 53, 53 },
    };
    for (const SCase& c : cases) {
        const auto g = CCalculateThreadTension::geometry(c.dx, c.dy);
        EXPECT_EQ(g.length, c.length) << c.dx << "," << c.dy;
        EXPECT_EQ(g.raw, c.raw) << c.dx << "," << c.dy;
        EXPECT_EQ(g.direction, c.direction) << c.dx << "," << c.dy;
    }
    // The change takes the shorter way round: -175 and 175 differ by 350, which is a turn of 10
    // degrees. Exactly opposite directions give the largest value, 180.
    EXPECT_EQ(CCalculateThreadTension::change(-90, 90), 180);
    EXPECT_EQ(CCalculateThreadTension::change(-175, 175), 10);
    EXPECT_EQ(CCalculateThreadTension::change(10, 40), 30);
}

TEST_F(ThreadTensionTest, InterpolationHoldsTheEndsAndRunsStraightBetween)
{
    const std::vector<double> xs = { 10, 20, 30 };
    const std::vector<double> ys = { 1.0, 2.0, 4.0 };
    // Outside the points the end values hold: 5 gives the first value and 31 the last. Between
    // them, 25 lies halfway from 20 to 30, so the result is halfway from 2.0 to 4.0.
    EXPECT_DOUBLE_EQ(CCalculateThreadTension::interpolate(xs, ys, 5), 1.0);
    EXPECT_DOUBLE_EQ(CCalculateThreadTension::interpolate(xs, ys, 20), 2.0);
    EXPECT_DOUBLE_EQ(CCalculateThreadTension::interpolate(xs, ys, 25), 3.0);
    EXPECT_DOUBLE_EQ(CCalculateThreadTension::interpolate(xs, ys, 31), 4.0);
    // Two equal points count as a width of 1.
    EXPECT_DOUBLE_EQ(CCalculateThreadTension::interpolate({ 10, 10, 30 }, ys, 10), 1.0);
    // Empty lists return 0 and also record one assertion, which is checked and then removed
    // because it is expected here.
    EXPECT_DOUBLE_EQ(CCalculateThreadTension::interpolate({}, {}, 1), 0.0);
    EXPECT_EQ(traces->assertions.size(), 1U);
    traces->assertions.clear();
}

TEST_F(ThreadTensionTest, HighAngleRangeWrapsWhenItStartsAboveItsEnd)
{
    makeCalculator();
    // A start above the end means a range through 0: 350 to 10 covers 350..360 and 0..10. Both
    // ends belong to it, while their outer neighbours 349 and 11 do not.
    mCalculator->mGSStartHighAngle = 350;
    mCalculator->mGSEndHighAngle = 10;
    for (std::int32_t raw : { 350, 355, 0, 5, 10 })
        EXPECT_TRUE(mCalculator->isHighAngle(raw)) << raw;
    for (std::int32_t raw : { 180, 11, 349 })
        EXPECT_FALSE(mCalculator->isHighAngle(raw)) << raw;
    // With the start below the end it is a plain range, so 355, which the wrapped range held, is
    // now outside.
    mCalculator->mGSStartHighAngle = 80;
    mCalculator->mGSEndHighAngle = 100;
    EXPECT_TRUE(mCalculator->isHighAngle(90));
    EXPECT_FALSE(mCalculator->isHighAngle(355));
}

TEST_F(ThreadTensionTest, TablesAreChosenByStitchTypeAndLengthClass)
{
    makeCalculator();
    auto& config = strategy("KroeteMitStdFaden")->getConfig();
    // The limits are the first lengths of the second and third class: 19 is still SL1, 20 is SL2
    // and 40 is SL3. Type, kind and class together form the attribute's name, such as
    // "ZZ_ReleaseAngleSL2".
    config.setInt("StitchLength2", 20);
    config.setInt("StitchLength3", 40);
    config.setDouble("ZZ_ReleaseAngleSL2", 123.0);
    config.setDouble("GS_ThreadUsageSL1", 1.5);
    config.setDouble("Z_ThreadUsageSL3", 2.5);
    EXPECT_DOUBLE_EQ(mCalculator->getReleaseAngle(20, "ZZ"), 123.0);
    EXPECT_DOUBLE_EQ(mCalculator->getThreadUsage(19, "GS"), 1.5);
    EXPECT_DOUBLE_EQ(mCalculator->getThreadUsage(40, "Z"), 2.5);
    // A stitch type without tables gives 0 and one assertion; the three valid lookups before it
    // record none.
    EXPECT_DOUBLE_EQ(mCalculator->getThreadUsage(40, "X"), 0.0);
    EXPECT_EQ(traces->assertions.size(), 1U);
    traces->assertions.clear();
}

TEST_F(ThreadTensionTest, StrategyFollowsDraftModeAndThreadType)
{
    makeCalculator();
    // The first strategy added becomes current, so "KroeteMitStdFaden" is selected before anything
    // is published. The expectation of "Kroete" below therefore shows a real switch.
    for (const char* name : { "KroeteMitStdFaden", "HaseMitMetallicFaden", "HaseMitStdFaden", "Kroete" })
        strategy(name);
    std::string name;
    // Clears the name before each query, so that a call which leaves it alone can't pass with the
    // previous answer.
    auto current = [&] {
        name.clear();
        mCalculator->getStrategyName(name);
        return name;
    };
    // Without a thread type nothing is appended.
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(false));
    EXPECT_EQ(current(), "Kroete");
    // The name is built from both parameters, whichever of them was published last: draft mode
    // gives the first part, thread type 2 or 0 the ending. The last change below publishes the
    // thread type alone and still switches the strategy.
    publish(PARI::EBY_SPECIAL_THREAD_TYPE, new PARI::CVariant(2));
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(true));
    EXPECT_EQ(current(), "HaseMitMetallicFaden");
    publish(PARI::EBY_SPECIAL_THREAD_TYPE, new PARI::CVariant(0));
    EXPECT_EQ(current(), "HaseMitStdFaden");
    // An unknown name, here one letter short, is refused and the current strategy stays, so the
    // calculator isn't left without one.
    EXPECT_FALSE(mCalculator->selectStrategy("HaseMitStdFade"));
    EXPECT_EQ(current(), "HaseMitStdFaden");
}

TEST_F(ThreadTensionTest, ReadingSelectsTheDefaultStrategy)
{
    makeCalculator();
    // The default strategy is added second on purpose. If reading just kept the first one,
    // "HaseMitStdFaden" would be current afterwards.
    strategy("HaseMitStdFaden");
    strategy("KroeteMitStdFaden")->getConfig().setDouble("GS_OFSMin", 0.25);
    mCalculator->mZZRange = 2;
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(*mCalculator);
    // The text in xml is used only after the flush, when the writer has handed over what it holds.
    writer.flush();

    runOn(worker, [&] {
        CCalculateThreadTension read;
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer in(&reader);
        in.streamObject(read);
        std::string name;
        ASSERT_TRUE(read.getStrategyName(name)) << xml;
        EXPECT_EQ(name, "KroeteMitStdFaden");
        EXPECT_EQ(read.mZZRange, 2);
        // The value set before writing shows that the strategy's tables came back too, and not
        // only its name.
        EXPECT_DOUBLE_EQ(read.getCurrentStrategy()->getConfig().getDouble("GS_OFSMin"), 0.25);
    });
}

// The configuration is stored data: a strategy of a foreign class is
// reported and left out, never asserted.
TEST_F(ThreadTensionTest, AStoredStrategyOfAForeignClassIsLeftOutWithoutAssertion)
{
    makeCalculator();
    strategy("HaseMitStdFaden");
    strategy("KroeteMitStdFaden");
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(*mCalculator);
    writer.flush();
    // Swaps the class name in the written text. find() gives the first match, so one of the two
    // strategies becomes foreign and the other keeps its class.
    const std::string type = std::string("TYPE=\"") + CThreadTensionStrategy::kClassName + "\"";
    const std::size_t first = xml.find(type);
    ASSERT_NE(first, std::string::npos) << xml;
    xml.replace(first, type.size(), "TYPE=\"CForeignStrategy\"");

    // The probe is set up before the read so that it counts an assertion raised during it. The
    // error has to show in the streamer's state instead.
    OSSWin32::CAssertProbe probe;
    runOn(worker, [&] {
        CCalculateThreadTension read;
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer in(&reader);
        in.streamObject(read);
        EXPECT_NE(in.getState(), SERI::IStreamer::eGood) << "the read reports the foreign element";
    });
    EXPECT_EQ(probe.count(), 0);
}

// A stored design driver names its calculator's class: a foreign one is
// reported and leaves the driver without one, never asserted.
TEST_F(ThreadTensionTest, AStoredCalculatorOfAForeignClassIsLeftOutWithoutAssertion)
{
    // A minimal driver with nothing but the slot, so that the calculator is written and read
    // through the slot's own describe() and create().
    struct CDriver : SERI::IComplexType {
        const char* getClassName() const override { return "StoredDriver"; }
        void describe(SERI::ISerContext& sink) override { slot.describe(sink); }
        std::uint16_t getObjectId() const override { return 1; }
        void setObjectId(std::uint16_t) override {}
        EMMStrategiesNG::CCalculateThreadTensionSlot slot;
    };
    std::string xml;
    runOn(worker, [&] {
        CDriver stored;
        // The slot takes the new calculator over and deletes it together with the driver at the
        // end of this block, still on the worker.
        stored.slot.set(new CCalculateThreadTension());
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer out(&writer);
        out.streamObject(stored);
        writer.flush();
    });
    const std::string type = std::string("TYPE=\"") + CCalculateThreadTension::kClassName + "\"";
    const std::size_t at = xml.find(type);
    ASSERT_NE(at, std::string::npos) << xml;
    xml.replace(at, type.size(), "TYPE=\"CForeignCalculator\"");

    OSSWin32::CAssertProbe probe;
    runOn(worker, [&] {
        CDriver read;
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer in(&reader);
        in.streamObject(read);
        // create() returns null for the foreign name, so the slot stays as empty as it was before
        // the read.
        EXPECT_EQ(read.slot.get(), nullptr);
    });
    EXPECT_EQ(probe.count(), 0);
}

// Straight stitches to the right with a zigzag bend; every band limit 45.
class ThreadTensionWindowTest : public ThreadTensionTest {
protected:
    void SetUp() override
    {
        ThreadTensionTest::SetUp();
        makeCalculator();
        auto& config = strategy("KroeteMitStdFaden")->getConfig();
        // The three factors of a curve are equal, so interpolation gives the same factor for every
        // length: 2.0 for zigzag and 1.0 for straight stitches. With the base tension of 3.0
        // below, that makes 6.0 and 3.0.
        for (const char* band : { "Min", "Mid", "Max" }) {
            config.setInt(std::string("Z_") + band + "SLMinAngle", 45);
            config.setInt(std::string("Z_") + band + "SLMinLowAngle", 10);
            config.setDouble(std::string("ZZ_") + band + "SLFac", 2.0);
            config.setDouble(std::string("GS_") + band + "SLFac", 1.0);
        }
        config.setInt("ZZ_MinSL", 10);
        config.setInt("ZZ_MidSL", 20);
        config.setInt("ZZ_MaxSL", 30);
        publish(PARI::EBY_THREAD_TENSION, new PARI::CVariant(3.0f));
    }
    // Classifies each stitch against the one before it; the first has no predecessor and is passed
    // null.
    void classifyAll()
    {
        for (std::size_t i = 0; i < mItems.size(); ++i)
            mCalculator->classifyStitch(i == 0 ? nullptr : mItems[i - 1], mItems[i]);
    }
    std::vector<double> tensions() const
    {
        std::vector<double> out;
        for (EBYI::IDriveSpeedItem* item : mItems)
            out.push_back(item->getReleaseFactor());
        return out;
    }
};

TEST_F(ThreadTensionWindowTest, FourItemsChangeNothing)
{
    // One item short of kMinimumItems. The stitches turn sharply at each step, so it is the count
    // alone that keeps their tension at 0.5.
    for (int i = 0; i < 4; ++i)
        item(10, i % 2 == 0 ? 20 : -20);
    classifyAll();
    mCalculator->calculateThreadTension(mItems);
    EXPECT_THAT(tensions(), ElementsAre(0.5, 0.5, 0.5, 0.5));
}

TEST_F(ThreadTensionWindowTest, ZigzagTakesTheMeanLengthOverOneStitchWhenTheRangeIsZero)
{
    // S2 and S3 turn by more than 45 degrees: a zigzag window.
    item(10, 0);
    // S0 to S3 are mItems[0] to mItems[3]. S2 turns from 0 to 90 degrees and S3 from 90 to -45, a
    // change of 135; both exceed the limit of 45. The fifth item is there to reach the minimum
    // count.
    item(10, 0);
    item(0, 10);
    item(10, -10);
    item(10, 0);
    classifyAll();
    EXPECT_EQ(mItems[3]->getStitchType(), "ZZ");
    // A range of 0 can't be averaged over, so the calculation raises the member itself to 1, as
    // checked below.
    mCalculator->mZZRange = 0;
    mCalculator->calculateThreadTension(mItems);
    EXPECT_EQ(mCalculator->mZZRange, 1);
    // Length 14 of S3 alone: factor 2.0 of the base tension 3.0.
    EXPECT_EQ(mItems[3]->getLength(), 14);
    EXPECT_DOUBLE_EQ(mItems[3]->getReleaseFactor(), 6.0);
    EXPECT_DOUBLE_EQ(mItems[1]->getReleaseFactor(), 0.5);
}

TEST_F(ThreadTensionWindowTest, StraightStitchTakesTheNormalCurve)
{
    for (int i = 0; i < 5; ++i)
        item(20, 0);
    classifyAll();
    mCalculator->mGSRange = 2;
    // The stitches point to 0 degrees, outside the high range of 80 to 100. Inside it the high
    // factors would apply, which this fixture leaves at 0.
    mCalculator->mGSStartHighAngle = 80;
    mCalculator->mGSEndHighAngle = 100;
    mCalculator->calculateThreadTension(mItems);
    // One calculation sets the tension of S3 alone: 1.0 times the base of 3.0. The remaining items
    // keep their 0.5.
    EXPECT_THAT(tensions(), ElementsAre(0.5, 0.5, 0.5, 3.0, 0.5));
    EXPECT_EQ(mItems[3]->getStitchType(), "GS");
}

TEST_F(ThreadTensionWindowTest, AnIntermediateStitchReducesS2AndS3AndRecomputesS1)
{
    // Straight curve factor 1.0 (tension 3.0); every length lies in the Max
    // band, so each reduction is the band's own factor.
    auto& config = mCalculator->getCurrentStrategy()->getConfig();
    // The four factors differ so that each result shows which one was used. The band limits of the
    // "Z_" curves stay 0, which puts every length in the Max band.
    for (const char* band : { "Min", "Mid", "Max" }) {
        const std::string z = std::string("Z_") + band + "SL";
        config.setDouble(z + "PrevLowReduction", 0.9);
        config.setDouble(z + "ThisLowReduction", 0.8);
        config.setDouble(z + "PrevReduction", 0.7);
        config.setDouble(z + "ThisReduction", 0.6);
    }
    mCalculator->mGSStartHighAngle = 80;
    mCalculator->mGSEndHighAngle = 100;
    struct Case {
        const char* name;
        std::int32_t dx, dy; // S3; S0 to S2 run straight to the right
        bool keptS2;
        bool pprev;
        bool singleFilter;
        double thisReduction;
        double t1, t2, t3;
    } cases[] = {
        // A turn of 30 degrees within MinAngle: S2 is kept, the low factors.
        { "kept S2, smoothed S1", 20, 12, true, true, false, 0.8, (2.7 + 0.5) / 2, 2.7, 2.4 },
        // A turn of 59 degrees beyond MinAngle: S2 is recomputed.
        { "recomputed S2", 10, 17, false, false, false, 0.6, 3.0, 2.1, 1.8 },
        { "single filter", 10, 17, false, false, true, 1.0, 3.0, 3.0, 3.0 },
    };
    for (const Case& c : cases) {
        // Each case needs new items, because the calculation before it has overwritten their
        // tensions. Clearing the list after the deletes keeps TearDown() from freeing them twice.
        for (EBYI::IDriveSpeedItem* each : mItems)
            delete each;
        mItems.clear();
        for (int i = 0; i < 3; ++i)
            item(20, 0);
        item(c.dx, c.dy);
        item(20, 0);
        classifyAll();
        // A false length as a marker, set after classifying: it survives if S2 is kept and is
        // replaced by the true 20 if S2 is recomputed.
        mItems[2]->setLength(99);
        mCalculator->mEnablePPrevReduction = c.pprev;
        config.setSingleFilter(c.singleFilter);
        for (const char* band : { "Min", "Mid", "Max" })
            config.setDouble(std::string("Z_") + band + "SLThisReduction", c.thisReduction);
        mCalculator->calculateThreadTension(mItems);
        EXPECT_NEAR(mItems[1]->getReleaseFactor(), c.t1, 1e-9) << c.name;
        EXPECT_NEAR(mItems[2]->getReleaseFactor(), c.t2, 1e-9) << c.name;
        EXPECT_NEAR(mItems[3]->getReleaseFactor(), c.t3, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(mItems[0]->getReleaseFactor(), 0.5) << c.name;
        EXPECT_EQ(mItems[2]->getLength(), c.keptS2 ? 99 : 20)
            << c.name << ": only a recomputed S2 takes its own length";
    }
}

// The adjuster with a base tension of 2.0, at most 5.0, raised by 1.5 for
// two standing hoop reports.
class AdjustThreadTensionTest : public ThreadTensionTest,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
protected:
    void SetUp() override
    {
        ThreadTensionTest::SetUp();
        setDirectCall(true);
        // Listening starts before the adjuster exists, so no published tension is missed. The base
        // tension is published and the limits are set before startBehavior(), so the adjuster
        // starts with all of them in place.
        listenToParameter(PARI::ZEL_THREAD_TENSION, true);
        publish(PARI::EBY_THREAD_TENSION, new PARI::CVariant(2.0f));
        runOn(worker, [this] {
            mAdjuster = std::make_unique<EMMStrategiesNG::CAdjustThreadTension>(worker.thread.get());
            mAdjuster->mMaxOfs = 5.0;
            mAdjuster->mModificationCount = 2;
            mAdjuster->mModificationFactor = 1.5;
            mAdjuster->startBehavior(SYMI::CConfirmationTokenPtr());
        });
    }
    void TearDown() override
    {
        // The receiver stops listening before the base fixture takes the messaging worker down.
        listenToParameter(PARI::ZEL_THREAD_TENSION, false);
        ThreadTensionTest::TearDown();
    }
    void onMessage(const PARI::CMsgPARChangeParameter& message) override
    {
        // Messages can arrive on another thread than the test's, so the list is guarded by the
        // mutex here and in take().
        std::lock_guard<std::mutex> lock(mMutex);
        mPublished.push_back(message.getParameter()->getValue(PARI::LAYER_TEMP)->getFloat());
    }
    // Returns what was published since the last call and empties the list. It waits for pending
    // messages before it takes the lock; waiting with the lock held would block onMessage().
    std::vector<float> take()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mPublished, {});
    }
    // Sends one report of a standing hoop and waits until it is handled, so that two calls count
    // as two separate reports.
    void hoopStanding()
    {
        EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
        sender.send(std::uint16_t { 0 }, 0, 0, 0);
        oxf::test::settle();
    }

    std::mutex mMutex;
    std::vector<float> mPublished;
};

TEST_F(AdjustThreadTensionTest, SetRequestsPublishOnlyChangesAndNeverAboveTheMaximum)
{
    // The base of 2.0 is the last tension at the start. 1.0 lies below it and publishes nothing,
    // 2.5 is published once, 9.0 is cut to 5.0, and the final 5.0 is no change any more.
    mAdjuster->setThreadTension(1.0);
    mAdjuster->setThreadTension(2.5);
    mAdjuster->setThreadTension(2.5);
    mAdjuster->setThreadTension(9.0);
    mAdjuster->setThreadTension(5.0);
    EXPECT_THAT(take(), ElementsAre(2.5f, 5.0f));
}

TEST_F(AdjustThreadTensionTest, RaisedTensionIgnoresSetRequestsUntilTheHoopHasStoodStill)
{
    EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart::CMsgEBYIncreaseThreadTensionOnEbyStartSender start;
    start.send();
    // The start message raises the base tension by the factor: 2.0 * 1.5 = 3.0.
    EXPECT_THAT(take(), ElementsAre(3.0f));
    EXPECT_TRUE(mAdjuster->isRaised());
    mAdjuster->setThreadTension(4.0);
    // One report is not enough, as mModificationCount is 2. The second restores the base of 2.0
    // and not the 4.0 requested meanwhile: that request is dropped, not kept for later.
    hoopStanding();
    EXPECT_THAT(take(), IsEmpty());
    hoopStanding();
    EXPECT_THAT(take(), ElementsAre(2.0f));
    EXPECT_FALSE(mAdjuster->isRaised());
    // The restore made 2.0 the last tension.
    mAdjuster->setThreadTension(2.0);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(AdjustThreadTensionTest, AStoppedDriveEndsTheRaisedTension)
{
    EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart::CMsgEBYIncreaseThreadTensionOnEbyStartSender start;
    start.send();
    // Discards the raised 3.0 so that the checks below see only what the drive states cause.
    take();
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender drive;
    // State 1 leaves the tension raised. State 0 restores the base at once, without any hoop
    // report.
    drive.send(1);
    EXPECT_THAT(take(), IsEmpty());
    drive.send(0);
    EXPECT_THAT(take(), ElementsAre(2.0f));
}

} // namespace
