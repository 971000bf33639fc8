/*
 * Runs the design driver on a worker thread and checks what it makes of stitch data, parameters
 * and messages: the queued items, the layer times, the tension values and the traces. A small
 * derived driver supplies a time model with plain numbers, and stub hoop, calculator, adjuster and
 * recorders stand at its edges. A test builds records and layers, sends them as a message, sets
 * the current stitch or a restart position, and then lets the driver fill its queue. That order
 * matters, since the fill reads the state the earlier messages left. Direct calls that change the
 * driver's queue go through the worker, because the driver keeps its queue on one thread.
 */
#include "embroidery/emmcmd/cebydesign.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/cmodulecmdmgr.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "embroidery/emmcmd/iadjustthreadtension.h"
#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "embroidery/testing/cstubhoop.h"
#include "embroidery/testing/publishparameter.h"
#include "frame/exmi/exceptions.h"
#include "frame/testing/cassertprobe.h"
#include "frame/testing/exmitestsupport.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using EBYI::IDriveSpeedItem;
using EmbroideryTest::publish;
using Stitch = EBYI::CEBYStitches::SStitch;

// The generation's part: a move takes 100 ms per unit of its longer axis.
class CTestDesign : public EMMCmd::CEbyDesign {
public:
    using CEbyDesign::CEbyDesign;
    using CEbyDesign::getStitches;
    using CEbyDesign::setAdjustThreadTension;
    using CEbyDesign::setCalculateThreadTension;

    double getStitchTimeFactor() override { return stitchTimeFactor; }
    // The deltas are compared with their signs, so the time is meaningful for moves in the
    // positive direction: (100, 0) gives 10000 ms, while (-55, -55) would give -5500. The designs
    // whose times are checked therefore only move towards larger x.
    double getJumpTime(std::int32_t dx, std::int32_t dy) override { return 100.0 * std::max(dx, dy); }
    double getStitchTimeOffset() override { return stitchTimeOffset; }
    double getTimeFactorRatio() override { return ratio; }
    bool isExtHoop() override { return false; }

    // These defaults are neutral, so an expected layer time is just the sum of the jump times. A
    // test that changes the factor or the offset must do so before it loads the design, because
    // the times are worked out when the stitch data arrives.
    double stitchTimeFactor = 1.0;
    double stitchTimeOffset = 0.0;
    double ratio = 1.0;
};

// The module command manager the driver comes from until a generation
// installs its own.
class CTestModuleCmdMgr : public EMMCmd::CModuleCmdMgr {
public:
    // The caller owns the returned driver and has to destroy it on the thread it was given.
    EBYI::IEbyDesign* createDesign(OMThread* thread) override { return new CTestDesign(thread); }
    EBYI::IEbyHoop* createHoop() override { return nullptr; }
};

// A hoop of 0..100 on both axes.
class CSquareHoop : public EmbroideryTest::CStubHoop {
public:
    bool isPointInCurrentHoop(std::int32_t x, std::int32_t y) override
    {
        // Both borders belong to the hoop: 100 is still inside, 101 is not.
        return x >= 0 && x <= 100 && y >= 0 && y <= 100;
    }
};

// Answers with numbers that show which length came in: a length of 14 gives a release angle of 114
// and a thread usage of 1.4. Classification ignores the preceding item and marks the item itself
// with a fixed text, so a test can see that the driver asked for it.
class CTestCalculator : public EMMCmd::ICalculateThreadTension {
public:
    const char* getClassName() const override { return "CTestCalculator"; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    void calculateThreadTension(EMMCmd::TDriveSpeedItems&) override { ++calculations; }
    bool isCalculating() override { return true; }
    bool isOfsStrategyEnabled() override { return true; }
    double getReleaseAngle(std::int32_t length, const std::string&) override { return 100.0 + length; }
    double getThreadUsage(std::int32_t length, const std::string&) override { return length / 10.0; }
    void classifyLastStitch(EMMCmd::TDriveSpeedItems&) override {}
    void classifyStitch(IDriveSpeedItem*, IDriveSpeedItem* item) override { item->setStitchType("GS"); }
    std::int32_t calculations = 0;
};

class CTestAdjuster : public EMMCmd::IAdjustThreadTension {
public:
    const char* getClassName() const override { return "CTestAdjuster"; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    void onMessage(const EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart&) override {}
    // Appends instead of overwriting, so a test can check both how many times the tension was
    // raised and in which order.
    void setThreadTension(double value) override { tensions.push_back(value); }
    std::vector<double> tensions;
};

// "id value" of every change request of the ids it listens to.
class CChangeLog : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    explicit CChangeLog(std::initializer_list<std::int32_t> ids)
    {
        // With direct calls the handler need not run on the thread that reads the log, which is
        // why both the handler and take() lock the mutex.
        setDirectCall(true);
        for (std::int32_t id : ids)
            listenToParameter(id, true);
    }
    void onMessage(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr& parameter = message.getParameter();
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(
            std::to_string(parameter->getId()) + " " + std::to_string(parameter->getValue(PARI::LAYER_TEMP)->getInt()));
    }
    // Empties the log while returning it, so each check sees just the requests made since the one
    // before. An empty result after a second move therefore proves that the move itself sent
    // nothing.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mLog, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mLog;
};

// Keeps the numbers of each data-not-found exception too.
class CExceptions : public EXMI::test::CRecordingExmMGR {
public:
    std::vector<std::pair<std::int32_t, std::int32_t>> numbers;

protected:
    void onRaised(EXMI::IException& exception) override
    {
        // Other exception types add no pair here; the numbers exist for data-not-found alone.
        if (auto* notFound = dynamic_cast<EXMI::CZEL_DataNotFound*>(&exception))
            numbers.emplace_back(notFound->getSeverity(), notFound->getValue());
    }
};

// Collects records and layers in call order, so a record's stitch index is its position in the
// chain of add() calls. Nothing checks that a record's layer number has a matching layer or that
// the layer ranges fit the records; tests use this to build incomplete designs on purpose.
class CStitchesBuilder {
public:
    CStitchesBuilder& add(std::uint8_t type, std::int16_t x, std::int16_t y, std::uint8_t layer = 0)
    {
        mRecords.push_back(Stitch { type, layer, x, y });
        return *this;
    }
    // Both indices are inclusive: a layer of records 0 to 3 is given as (mode, 0, 3), with its end
    // record as the last.
    CStitchesBuilder& layer(std::int32_t mode, std::int32_t first, std::int32_t last)
    {
        EBYI::CEBYStitches::CLayer layer;
        layer.mMode = mode;
        layer.mStitchIdxFirst = first;
        layer.mStitchIdxLast = last;
        mLayers.push_back(std::move(layer));
        return *this;
    }
    // Copies the collected records and layers into a new object and leaves the builder unchanged.
    // Without any add() it gives a design of zero stitches, which is a valid input for the driver.
    MMU::CRcPtr<EBYI::CEBYStitches> build()
    {
        MMU::CRcPtr<EBYI::CEBYStitches> stitches(new EBYI::CEBYStitches());
        stitches->reserve(static_cast<std::uint32_t>(mRecords.size()));
        for (const Stitch& record : mRecords)
            stitches->addStitch(record);
        for (const EBYI::CEBYStitches::CLayer& layer : mLayers)
            stitches->addLayer(layer);
        return stitches;
    }

private:
    std::vector<Stitch> mRecords;
    std::vector<EBYI::CEBYStitches::CLayer> mLayers;
};

class EbyDesignTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        EMMCmd::getTraceArea().setLevel(TCSI::eTraceInfo);
        // Parameter values, the last hoop status and the drive speed parameters are static and
        // outlive a test. They are dropped before the driver is built, so that it can't start from
        // values an earlier test published.
        resetCaches();
        EXMI::IExmMGR::registerInstance(&mExceptions);
        EMMCmd::CDriveSpeedItemFactory::install();
        // Built on the worker because a driver constructed without a thread has its receivers run
        // on the thread that constructs it. The exception manager and the item factory are
        // installed first, so they are in place for everything the driver does.
        runOn(worker, [this] { mDesign = std::make_unique<CTestDesign>(); });
    }
    void TearDown() override
    {
        // The driver goes before the adjuster and the calculator, since it keeps plain pointers to
        // both and owns neither. It also deletes its queued items here, before the item factory is
        // removed below. Driver and adjuster receive messages, so both are destroyed on the
        // worker.
        runOn(worker, [this] {
            mDesign.reset();
            mAdjuster.reset();
        });
        mCalculator.reset();
        EBYI::IDriveSpeedItemFactory::deleteInstance();
        EXMI::IExmMGR::clearInstance(&mExceptions);
        resetCaches();
        EMMCmd::getTraceArea().resetLevel();
        WorkerFixture::TearDown();
        // Without a thread manager, which would ask the store for a thread.
        mPersistence.reset();
    }
    PLAI::test::CFakePersistence& usePersistence()
    {
        // Created on request, so the other tests run without a persistence manager. A test must
        // call this before it sends a message that makes the driver load a settings set.
        mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
        return *mPersistence;
    }
    static void resetCaches()
    {
        PARI::resetLatestValues();
        EBYI::CMsgEBYHoopStatus::resetLast();
        EMMCmd::CDriveSpeedParameters::deleteInstance();
    }
    static void publishInt(PARI::PARAM_ID id, std::int32_t value) { publish(id, new PARI::CVariant(value)); }
    void load(CStitchesBuilder& builder)
    {
        EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender sender;
        // The built pointer lives only until the end of this statement. Afterwards the stitches
        // exist through the references taken during the send, and the driver's own reference is
        // what keeps them valid for later checks.
        sender.send(builder.build().get());
        oxf::test::settle();
    }
    void on(std::function<void()> work) { runOn(worker, std::move(work)); }
    void fill(std::int32_t stitchIndex)
    {
        // The index has to be published before the load, because the driver starts filling at the
        // current stitch index.
        publishInt(PARI::EBY_STITCH_INDEX, stitchIndex);
        on([this] { mDesign->LoadDataBuffer(); });
    }
    // "stitchindex:stopreason@x,y" of every queued item.
    std::vector<std::string> queue()
    {
        std::vector<std::string> out;
        // Reads the driver's queue from the test thread without a lock, so it must be called while
        // the worker is idle, as it is after fill() or a settle.
        for (IDriveSpeedItem* item : mDesign->getDriveSpeedItems())
            out.push_back(std::to_string(item->getStitchIndex()) + ":" + std::to_string(item->getStopReason()) + "@"
                + std::to_string(item->getTargetX()) + "," + std::to_string(item->getTargetY()));
        return out;
    }
    bool traced(const std::string& text) const { return SERI::test::traced(*traces, text); }
    void restartAt(std::uint32_t index, std::int32_t x, std::int32_t y)
    {
        EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexSender sender;
        // The message takes the position first and the index last, the reverse of this helper's
        // parameters.
        sender.send(x, y, index);
        oxf::test::settle();
    }

    CExceptions mExceptions;
    std::unique_ptr<CTestDesign> mDesign;
    std::unique_ptr<CTestCalculator> mCalculator;
    std::unique_ptr<CTestAdjuster> mAdjuster;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

TEST_F(EbyDesignTest, EveryRecordKindGivesItsStopReasonAndAnUnknownKindSewsAsAStitch)
{
    CStitchesBuilder builder;
    for (std::uint8_t type : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 200 })
        builder.add(type, 0, 0);
    load(builder);
    // Listed by position, not by type: the first ten entries match types 0 to 9, so a sequin
    // stitch (6) gives 3 just like a needle stitch. Positions 10 and 11 hold the unknown types 12
    // and 200 and give 3 as well.
    const std::int32_t expected[] = { 3, 7, 0, 1, 8, 9, 3, 10, 11, 12, 3, 3 };
    on([&] {
        for (std::uint32_t i = 0; i < std::size(expected); ++i)
            EXPECT_EQ(mDesign->getStopReasonOfStitch(i), expected[i]) << i;
        // There are twelve records, so 12 is the first index past the end. The driver answers with
        // the needle stitch's reason and a trace instead of raising an exception.
        EXPECT_EQ(mDesign->getStopReasonOfStitch(12), 3);
        mDesign->traceStitchType(10);
    });
    EXPECT_TRUE(traced("index 12 exceeds stitch-count!!"));
    EXPECT_FALSE(traced("stitch 10")) << "an unknown kind traces nothing of its own";
    EXPECT_TRUE(mExceptions.take().empty());
}

TEST_F(EbyDesignTest, QueriesWithoutADesignRaiseDataNotFoundAndAnswerNothing)
{
    on([&] {
        EXPECT_EQ(mDesign->getStitchX(0), 0);
        EXPECT_EQ(mDesign->getStitchY(0), 0);
        EXPECT_EQ(mDesign->getCurrentLayerIndex(), 0);
        EXPECT_FALSE(mDesign->isTrimStitch(0));
        EXPECT_EQ(mDesign->getStitchCount(), 0);
        EXPECT_EQ(mDesign->getCurrentStitchIndex(), 0);
        EXPECT_EQ(mDesign->getRemainingLayerTime(), 0);
        EXPECT_EQ(mDesign->getRemainingDesignTime(), 0);
        EXPECT_EQ(mDesign->loadNextDriveSpeedItem(), 0);
        EXPECT_EQ(mDesign->updateDriveSpeeds(), 0);
    });
    const std::vector<std::string> raised = mExceptions.take();
    // The four come from the two coordinate queries, the layer index and the trim check; each
    // still returns zero or false after raising.
    EXPECT_EQ(raised.size(), 4u) << "the counts, times and queue moves raise nothing";
    for (const std::string& text : raised)
        EXPECT_EQ(text, "23 No valid embroidery design data found.");
    EXPECT_EQ(mExceptions.numbers.front(), std::make_pair(1, 4));
}

TEST_F(EbyDesignTest, EightRegularStitchesWithManualCutStopAtTheNinth)
{
    CStitchesBuilder builder;
    for (std::int16_t i = 0; i < 22; ++i)
        builder.add(0, static_cast<std::int16_t>(i * 3), 10);
    builder.add(3, 66, 10);
    load(builder);
    publish(PARI::EBY_STOP_FOR_MANUAL_CUT, new PARI::CVariant(true));
    fill(10);
    // The cut falls eight stitches after the current one: 10 + 8 = 18. Items 10 to 17 are sewn
    // normally, and the item for 18 has stop reason 2 instead of the 3 of a needle stitch.
    EXPECT_EQ(mDesign->getManualCutStitchIndex(), 18);
    // This copies the container, not the items. The pointers still belong to the driver and are
    // valid until it drops or clears them.
    const auto items = mDesign->getDriveSpeedItems();
    const auto at18
        = std::find_if(items.begin(), items.end(), [](IDriveSpeedItem* i) { return i->getStitchIndex() == 18; });
    ASSERT_NE(at18, items.end());
    EXPECT_EQ((*at18)->getStopReason(), 2);
    EXPECT_EQ(items.front()->getStitchIndex(), 10) << "the fill starts at the current stitch";
    EXPECT_EQ(mDesign->getBufferSize(), 17);

    publish(PARI::ZEL_THREADER_IS_ACTIVATED, new PARI::CVariant(true));
    EXPECT_EQ(mDesign->getManualCutStitchIndex(), -1) << "the threader cuts";
}

TEST_F(EbyDesignTest, ARampOfNoStitchesIsReportedAndTheBufferHoldsOne)
{
    OSSWin32::CAssertProbe probe;
    on([this] {
        // With both accelerations at zero the speed ramp covers no stitches. The driver reports
        // that through an assertion and falls back to a buffer of one item, where the default
        // parameters give 17.
        mDesign->getDriveSpeedUtility().mMaxAcceleration = 0;
        mDesign->getDriveSpeedUtility().mMaxDecceleration = 0;
    });
    CStitchesBuilder builder;
    for (std::int16_t i = 0; i < 4; ++i)
        builder.add(0, static_cast<std::int16_t>(i * 3), 10);
    builder.add(3, 12, 10);
    load(builder);
    fill(0);
    // The probe keeps the file name and line number that the assertion itself passes on. They are
    // fixed values, so they don't move when the driver's source is edited.
    EXPECT_EQ(probe.files(), (std::vector<std::string> { "emmcmd\\defaultconfig\\cebydesign" }));
    EXPECT_EQ(probe.lines(), (std::vector<std::int32_t> { 592 }));
    EXPECT_EQ(mDesign->getBufferSize(), 1);
}

TEST_F(EbyDesignTest, AJumpRunBecomesOneItemAimedAtTheNextNeedleStitch)
{
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(1, 20, 20).add(4, 30, 30).add(1, 40, 40).add(0, 50, 50).add(0, 60, 60).add(3, 60, 60);
    load(builder);
    // Sets the place where the queue goes on once it has passed the end of the design. It has to
    // come before the fill, which already queues items beyond that end.
    restartAt(0, 5, 5);
    fill(0);
    // Records 1 to 3 (jump, trim, jump) vanish into the item of needle stitch 4, which keeps the
    // jump's stop reason 7. One round is five items: 0, 4, 5, 6 and the move back to 5,5. The 17
    // places hold three rounds and the first two items of a fourth.
    EXPECT_EQ(queue(),
        (std::vector<std::string> { "0:3@10,10", "4:7@50,50", "5:3@60,60", "6:1@60,60", "0:7@5,5", "0:3@10,10",
            "4:7@50,50", "5:3@60,60", "6:1@60,60", "0:7@5,5", "0:3@10,10", "4:7@50,50", "5:3@60,60", "6:1@60,60",
            "0:7@5,5", "0:3@10,10", "4:7@50,50" }))
        << "after the end of the design the queue goes on from the restart position";
    IDriveSpeedItem* jump = mDesign->getDriveSpeedItem(1);
    // Measured from the last queued target, not from the skipped jump at 40,40: 50 - 10 = 40 on
    // each axis, and the diagonal of 56.57 is rounded to 57.
    EXPECT_EQ(jump->getDeltaX(), 40);
    EXPECT_EQ(jump->getLength(), 57);
    IDriveSpeedItem* back = mDesign->getDriveSpeedItem(4);
    // The last target is 60,60, so the move to the restart position at 5,5 is 5 - 60 = -55.
    EXPECT_EQ(back->getDeltaX(), -55) << "the way back starts at the end of the design";
}

TEST_F(EbyDesignTest, AJumpRunIntoTheEndOfALayerMakesThePreviousItemTheLayerEnd)
{
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(1, 20, 20).add(2, 20, 20).add(1, 30, 30).add(0, 40, 40, 1).add(3, 40, 40, 1);
    builder.layer(0, 0, 2).layer(0, 3, 5);
    load(builder);
    restartAt(0, 0, 0);
    fill(0);
    const std::vector<std::string> items = queue();
    ASSERT_GE(items.size(), 3u);
    // The item queued for stitch 0 is changed afterwards: it takes index 2 and stop reason 0 from
    // the end-of-layer record but keeps its own target 10,10. The jump to 20,20 is never made, and
    // the next run starts at record 3.
    EXPECT_EQ(items[0], "2:0@10,10") << "the stitch before the run ends the layer";
    EXPECT_EQ(items[1], "4:7@40,40") << "the next item jumps to the next layer's first stitch";
    EXPECT_EQ(items[2], "5:1@40,40");
}

// Stitch data published by name may end inside a run of jumps.
TEST_F(EbyDesignTest, AJumpRunAtTheEndOfTheDataEndsTheQueueWithoutAnAssertion)
{
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(1, 20, 20).add(4, 30, 30);
    load(builder);
    fill(0);
    // No needle stitch follows the run, so its item aims at the last record, the trim at 30,30,
    // and still counts as a jump. The scan index then equals the stitch count of 3, which marks
    // the data as used up.
    EXPECT_EQ(queue(), (std::vector<std::string> { "0:3@10,10", "2:7@30,30" }));
    EXPECT_EQ(mDesign->getScanIndex(), 3u);
    EXPECT_TRUE(traced("stitch 2 ends the stitch data inside a jump run"));
    std::int32_t next = -1;
    on([&] { next = mDesign->loadNextDriveSpeedItem(); });
    EXPECT_EQ(next, 3) << "nothing more to load";
    EXPECT_EQ(queue().size(), 2u);
}

TEST_F(EbyDesignTest, AZeroLengthStitchIsDroppedUnlessItIsTheLast)
{
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(0, 10, 10).add(0, 20, 20).add(0, 20, 20);
    load(builder);
    fill(0);
    // Record 1 repeats the position of record 0 and is dropped. Record 3 repeats record 2 but
    // stays, because it is the last record and the queue would otherwise end without it.
    EXPECT_EQ(queue(), (std::vector<std::string> { "0:3@10,10", "2:3@20,20", "3:3@20,20" }));
    EXPECT_TRUE(traced("Stitch with stitchlen=0 removed"));
}

TEST_F(EbyDesignTest, ATargetOutsideTheHoopStopsAndTheFirstMoveStartsAtTheHoopPosition)
{
    CSquareHoop hoop;
    EBYI::IEbyHoop::setInstance(&hoop);
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender status;
    // Reports the hoop at 4,6. The status must have arrived before the fill, since the first item
    // has no preceding item from which to measure its move.
    status.send(std::uint16_t { 21 }, 1, 4, 6);
    oxf::test::settle();
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(0, 150, 10).add(0, 20, 20).add(3, 20, 20);
    load(builder);
    restartAt(0, 0, 0);
    fill(0);
    const std::vector<std::string> items = queue();
    ASSERT_GE(items.size(), 3u);
    // The item stays in the queue with its target unchanged; leaving the hoop only turns its stop
    // reason from 3 into 5.
    EXPECT_EQ(items[1], "1:5@150,10");
    // 10 - 4 = 6 in x and 10 - 6 = 4 in y. Measured from the origin, both would be 10.
    EXPECT_EQ(mDesign->getFirstDriveSpeedItem()->getDeltaX(), 6);
    EXPECT_EQ(mDesign->getFirstDriveSpeedItem()->getDeltaY(), 4);
    EBYI::IEbyHoop::clearInstance(&hoop);
}

TEST_F(EbyDesignTest, ACouchingLayerSendsItsTieFlagsItsModeAndLoadsItsSet)
{
    PLAI::test::CFakePersistence& persistence = usePersistence();
    std::unique_ptr<CChangeLog> log;
    on([&log] {
        log = std::make_unique<CChangeLog>(
            std::initializer_list<std::int32_t> { PARI::EBY_AUTO_TIE_ON, PARI::ZEL_TIE_UP_STITCHES });
    });
    CChangeLog& changes = *log;
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(2, 10, 10).add(0, 20, 20, 1).add(3, 20, 20, 1);
    builder.layer(0, 0, 1).layer(22, 2, 3);
    load(builder);
    // Loading the design alone doesn't apply the couching settings; moving to stitch 2 does,
    // because that stitch lies in the layer with mode 22. The move turns both tie flags off,
    // publishes the mode and loads one settings set.
    restartAt(2, 20, 20);
    EXPECT_EQ(changes.take(),
        (std::vector<std::string> {
            std::to_string(PARI::EBY_AUTO_TIE_ON) + " 0", std::to_string(PARI::ZEL_TIE_UP_STITCHES) + " 0" }));
    std::int32_t mode = -1;
    EXPECT_TRUE(PARI::getIntParameterValue(PARI::EBY_LAYER_MODE, mode));
    EXPECT_EQ(mode, 22);
    EXPECT_EQ(persistence.loads, (std::vector<std::string> { "EBY_LAYER_SET_COUCHING" }));
    restartAt(3, 20, 20);
    EXPECT_TRUE(changes.take().empty()) << "the same layer applies nothing again";

    // A standard layer ties unless bobbin work is on.
    CStitchesBuilder standard;
    standard.add(0, 10, 10).add(3, 10, 10).layer(0, 0, 1);
    load(standard);
    restartAt(0, 10, 10);
    EXPECT_EQ(changes.take(),
        (std::vector<std::string> {
            std::to_string(PARI::EBY_AUTO_TIE_ON) + " 1", std::to_string(PARI::ZEL_TIE_UP_STITCHES) + " 1" }));

    CStitchesBuilder empty;
    // A design without stitches needs no move: its arrival alone loads the set that clears the
    // layer settings.
    load(empty);
    EXPECT_EQ(persistence.loads.back(), "EBY_LAYER_SET_CLEAR_SETTINGS");
    on([&log] { log.reset(); });
}

TEST_F(EbyDesignTest, AStitchWhoseLayerIsMissingCountsAsModeZeroAndGetsNoTime)
{
    PLAI::test::CFakePersistence& persistence = usePersistence();
    OSSWin32::CAssertProbe probe;
    std::unique_ptr<CChangeLog> log;
    on([&log] { log = std::make_unique<CChangeLog>(std::initializer_list<std::int32_t> { PARI::EBY_AUTO_TIE_ON }); });
    CStitchesBuilder builder;
    // Stitches 1 and 2 name layer 7, but the design has one layer. The driver must treat that as
    // having no layer: mode 0, no tie flags sent and no set loaded when the hoop moves to stitch
    // 1.
    builder.add(0, 100, 0).add(0, 200, 0, 7).add(2, 200, 0, 7).layer(5, 0, 2);
    load(builder);
    on([&] {
        EXPECT_EQ(mDesign->getLayerModeOfStitch(1), 0);
        EXPECT_EQ(mDesign->getLayerModeOfStitch(0), 5);
    });
    restartAt(1, 0, 0);
    EXPECT_TRUE(log->take().empty());
    on([&log] { log.reset(); });
    EXPECT_TRUE(persistence.loads.empty());
    EXPECT_EQ(probe.count(), 0); // no layer asked that is not there

    CStitchesBuilder noLayers;
    noLayers.add(0, 100, 0).add(3, 100, 0);
    load(noLayers);
    on([&] { EXPECT_EQ(mDesign->getRemainingLayerTime(), 0); });
}

TEST_F(EbyDesignTest, APaintLayerAddsItsOwnTimesWithoutFactorOrOffset)
{
    mDesign->stitchTimeFactor = 2.0;
    mDesign->stitchTimeOffset = 7.0;
    CStitchesBuilder builder;
    builder.add(0, 100, 0);
    for (int k = 0; k < 5; ++k)
        builder.add(4, 100, 0);
    builder.add(0, 200, 0).add(3, 200, 0).layer(5, 0, 7);
    load(builder);
    // 100 × 3.6 + 25, five trims of 500, 100 × 3.6 + 25: 3.27 s.
    EXPECT_EQ(mDesign->getStitches()->getLayer(0u)->getLayerTimeS(), 3);
}

TEST_F(EbyDesignTest, TheDesignTimeOfALayerIsItsOwnAndThatOfTheLayersAfterIt)
{
    CStitchesBuilder builder;
    builder.add(0, 100, 0).add(0, 200, 0).add(0, 300, 0).add(2, 300, 0);
    builder.add(0, 400, 0, 1).add(0, 500, 0, 1).add(0, 600, 0, 1).add(0, 700, 0, 1).add(0, 750, 0, 1).add(3, 750, 0, 1);
    builder.layer(0, 0, 3).layer(0, 4, 9);
    load(builder);
    // A plain pointer into the driver's design; it is valid because no other design is loaded
    // before the test ends.
    const EBYI::CEBYStitches* stitches = mDesign->getStitches();
    // Three moves of 100 units at 100 ms per unit take 30 s, and the end record adds nothing as it
    // doesn't move. The second layer has four such moves and one of 50 units, so 40 + 5 = 45 s.
    EXPECT_EQ(stitches->getLayer(0u)->getLayerTimeS(), 30);
    EXPECT_EQ(stitches->getLayer(1u)->getLayerTimeS(), 45);
    EXPECT_EQ(stitches->getLayer(0u)->getDesignTimeS(), 75);
    EXPECT_EQ(stitches->getLayer(1u)->getDesignTimeS(), 45);
    EXPECT_TRUE(traced("Start stitchtime calculation"));

    publishInt(PARI::EBY_STITCH_INDEX, 4);
    std::int32_t layerTime = -1;
    std::int32_t designTime = -1;
    on([&] {
        layerTime = mDesign->getRemainingLayerTime();
        designTime = mDesign->getRemainingDesignTime();
    });
    // At the first of six stitches 5/6 of 45 s are left: 0.625 min.
    EXPECT_EQ(layerTime, 1);
    EXPECT_EQ(designTime, 1 + 1 - 1);

    mDesign->ratio = 1.5;
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(true));
    // Entering draft mode divides the stored times by the ratio: 30 / 1.5 = 20 and 75 / 1.5 = 50.
    // The ratio is read when the parameter arrives, so it is set before publishing.
    EXPECT_EQ(stitches->getLayer(0u)->getLayerTimeS(), 20);
    EXPECT_EQ(stitches->getLayer(0u)->getDesignTimeS(), 50);
    // Without a ratio draft mode cannot divide and keeps the times; leaving
    // it multiplies them by the ratio all the same.
    mDesign->ratio = 0.0;
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(true));
    EXPECT_EQ(stitches->getLayer(0u)->getDesignTimeS(), 50);
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(false));
    EXPECT_EQ(stitches->getLayer(0u)->getLayerTimeS(), 0);
    EXPECT_EQ(stitches->getLayer(0u)->getDesignTimeS(), 0);
}

TEST_F(EbyDesignTest, TimesAreScaledFromTheHighestSpeedToTheSliderAndTheLimit)
{
    auto* limit = new PARI::CParameter(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(std::int32_t { 1000 }),
        new PARI::CVariant(std::int32_t { 100 }), new PARI::CVariant(std::int32_t { 1000 }));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::CParameterPtr(limit));
    oxf::test::settle();
    EXPECT_DOUBLE_EQ(mDesign->scaleTimeToSpeed(55.0), 55.0);
    publishInt(PARI::ZEL_SSU_SLIDER_POS, 50);
    // Slider position 50 stands for a speed of 550, halfway between 100 and 1000. The time grows
    // by highest speed over actual speed: 55 × 1000 / 550 = 100.
    EXPECT_DOUBLE_EQ(mDesign->scaleTimeToSpeed(55.0), 100.0) << "1000 / 550";
    publishInt(PARI::ZEL_SSU_SLIDER_POS, 100);
    auto* lower = new PARI::CParameter(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(std::int32_t { 500 }),
        new PARI::CVariant(std::int32_t { 100 }), new PARI::CVariant(std::int32_t { 1000 }));
    sender.send(PARI::CParameterPtr(lower));
    oxf::test::settle();
    // With the slider back at 100 the limit alone counts: 55 × 1000 / 500 = 110.
    EXPECT_DOUBLE_EQ(mDesign->scaleTimeToSpeed(55.0), 110.0);
}

TEST_F(EbyDesignTest, TheTensionTriggerRaisesTheFrontItemsTensionBeforeSpecialStitches)
{
    publish(PARI::EBY_THREAD_TENSION, new PARI::CVariant(4.0f));
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(0, 20, 20).add(3, 30, 30);
    load(builder);
    on([this] {
        mCalculator = std::make_unique<CTestCalculator>();
        mAdjuster = std::make_unique<CTestAdjuster>();
        mDesign->setCalculateThreadTension(mCalculator.get());
        mDesign->setAdjustThreadTension(mAdjuster.get());
    });
    // The calculator and the adjuster must be set by now, because release and stitch type are
    // written while the items are queued. The first move, from 0,0 to 10,10, is 14.14 long and
    // counts as 14, hence a release of 114.
    fill(0);
    ASSERT_EQ(queue().size(), 17u);
    EXPECT_EQ(mDesign->getFirstDriveSpeedItem()->getStitchType(), "GS");
    EXPECT_DOUBLE_EQ(mDesign->getFirstDriveSpeedItem()->getReleaseConf(), 100.0 + 14);
    // Puts an item in front that the driver has not filled in, so its tension is the factory's
    // 0.275 and not the published 4.0. The queue takes ownership of it.
    on([this] { mDesign->pushFrontDriveSpeedItem(EBYI::IDriveSpeedItemFactory::createWithInstalled()); });
    EBYI::CMsgEBYTriggerThreadTensionStrategy::CMsgEBYTriggerThreadTensionStrategySender trigger;
    trigger.send();
    oxf::test::settle();
    on([this] {
        EMMCmd::TDriveSpeedItems& items = mDesign->getDriveSpeedItems();
        // The queue holds plain pointers that it owns, so an item taken out by hand must be
        // deleted first. This brings the front back to a real stitch with tension 4.0 and cuts the
        // queue to three items, fewer than the five the driver looks ahead.
        delete items.front();
        items.pop_front();
        while (items.size() > 3) {
            delete items.back();
            items.pop_back();
        }
    });
    trigger.send();
    oxf::test::settle();
    ASSERT_EQ(mAdjuster->tensions.size(), 2u);
    EXPECT_NEAR(mAdjuster->tensions[0], 0.275 + 0.2, 1e-9) << "an end of design among the first five";
    EXPECT_NEAR(mAdjuster->tensions[1], 4.2, 1e-9) << "a short queue is always raised";
}

TEST_F(EbyDesignTest, EachExecutedStitchDropsTheFrontItemAndAppendsTheNext)
{
    CTestModuleCmdMgr manager;
    std::unique_ptr<EBYI::IEbyDesign> design;
    on([&] { design.reset(manager.createDesign(worker.thread.get())); });
    CStitchesBuilder builder;
    for (std::int16_t i = 0; i < 40; ++i)
        builder.add(0, static_cast<std::int16_t>(i * 2 + 1), 0);
    builder.add(3, 80, 0);
    load(builder);
    publishInt(PARI::EBY_STITCH_INDEX, 5);
    on([&] { design->LoadDataBuffer(); });
    ASSERT_NE(design->getFirstDriveSpeedItem(), nullptr);
    EXPECT_EQ(design->getFirstDriveSpeedItem()->getStitchIndex(), 5);
    // A full queue holds 17 items, here stitches 5 to 21, so index 16 is the last and 17 gives
    // null. One step later it holds 6 to 22: one item dropped at the front, one added at the back.
    EXPECT_EQ(design->getDriveSpeedItem(16)->getStitchIndex(), 21);
    EXPECT_EQ(design->getDriveSpeedItem(17), nullptr);
    on([&] { design->loadNextDriveSpeedItem(); });
    EXPECT_EQ(design->getFirstDriveSpeedItem()->getStitchIndex(), 6);
    EXPECT_EQ(design->getDriveSpeedItem(16)->getStitchIndex(), 22);
    on([&] {
        EBYI::IDriveSpeedItem* extra = EBYI::IDriveSpeedItemFactory::createWithInstalled();
        // A refused item stays with the caller, so the same one can be offered again at 16. Once
        // accepted it belongs to the queue, and clearing the queue deletes it.
        EXPECT_FALSE(design->insertDriveSpeedItem(17, extra)) << "not below the queue length";
        EXPECT_TRUE(design->insertDriveSpeedItem(16, extra));
        design->clearDriveSpeedItems();
        design.reset();
    });
}

TEST_F(EbyDesignTest, TheTraceBufferRequestLogsTheFrontItemWhileTheLogFileIsActive)
{
    CStitchesBuilder builder;
    builder.add(0, 10, 10).add(0, 20, 20).add(3, 20, 20);
    load(builder);
    fill(0);
    EBYI::CMsgEBYTraceBufferElement::CMsgEBYTraceBufferElementSender request;
    request.send();
    oxf::test::settle();
    EXPECT_FALSE(traced(" 0 10 10 ")) << "no log file";
    // The same request is sent twice and this flag is the only difference, so the line that
    // appears next depends on the log file and not on the queue.
    traces->logToFile = true;
    request.send();
    oxf::test::settle();
    // Not embroidering: no speed; no machine position: angle 0.
    EXPECT_TRUE(traced(" 0 10 10 0.0 0.0 0 0.0 2.5 0.0 0 0.000 "));
}

TEST_F(EbyDesignTest, AnInactiveDriverKeepsTheStitchDataButHearsNothingElse)
{
    on([this] { mDesign->deactivate(); });
    CStitchesBuilder builder;
    builder.add(0, 100, 0).add(0, 200, 0).add(3, 200, 0).layer(0, 0, 2);
    load(builder);
    restartAt(1, 5, 5);
    // The stitch data is taken over even while the driver is inactive, but no layer times are
    // worked out from it and the restart message is ignored. The same message works after
    // activation, which shows that the state and not the message made the difference.
    EXPECT_EQ(mDesign->getStitchCount(), 3);
    EXPECT_EQ(mDesign->getStitches()->getLayer(0u)->getLayerTimeS(), 0) << "no times while inactive";
    EXPECT_EQ(mDesign->getRestartPosition(), nullptr);
    on([this] { mDesign->activate(); });
    restartAt(1, 5, 5);
    ASSERT_NE(mDesign->getRestartPosition(), nullptr);
    EXPECT_EQ(mDesign->getRestartPosition()->stitchIndex, 1);
}

} // namespace
