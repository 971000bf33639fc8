#include "io/pfe/cstepperoutputpoint.h"

#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperrampstrategysetcurrenttable.h"
#include "io/iopi/cstepperrampstrategyusecurrenttableitemindex.h"
#include "io/iopi/cstepperrampstrategyusestepdivisor.h"
#include "io/testing/iopitestsupport.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace PFE::test {
namespace {

    class CDoneCB : public IOPI::IInterruptCB,
                    public IOPI::IStepper::IStepperMotionDoneCB,
                    public IOPI::IExtendedStepper::IStepPatternDoneCB {
    public:
        void onInterrupt() override { ++interrupts; }
        void onMotionDone(bool flag, std::int32_t count) override
        {
            ++motions;
            done = flag;
            steps = count;
        }
        void onStepPatternDone() override { ++patterns; }
        int interrupts = 0;
        int motions = 0;
        int patterns = 0;
        bool done = false;
        std::int32_t steps = 0;
    };

    // A sensor that goes high after a number of reads.
    class CEdgeInput : public IOPI::IDigitalInput {
    public:
        explicit CEdgeInput(int lowReads)
            : mLowReads(lowReads)
        {
        }
        bool disable() override { return true; }
        bool enable() override { return true; }
        bool startup() override { return true; }
        std::int32_t getRangeMax() override { return 1; }
        std::int32_t getRangeMin() override { return 0; }
        bool getValue(std::int32_t& value) override
        {
            value = reads++ < mLowReads ? 0 : 1;
            return true;
        }
        bool registerInterruptCB(IOPI::IInterruptCB*) override { return true; }
        int reads = 0;

    private:
        int mLowReads;
    };

    class StepperTest : public PfeTest {
    protected:
        void SetUp() override
        {
            PfeTest::SetUp();
            mExpression = create("StepperOutputPoint");
            ASSERT_NE(mExpression, nullptr);
            for (const auto& [key, type, value] :
                std::initializer_list<std::tuple<const char*, const char*, const char*>> {
                    { "PointId", "String", "stFeed" }, { "Description", "Text", "feed" },
                    { "RangeMin", "UnsignedInteger", "0" }, { "RangeMax", "UnsignedInteger", "4095" },
                    { "SynchStep", "UnsignedInteger", "0" }, { "Reduction", "Float", "2" },
                    { "InitialValue", "Float", "0" }, { "MinValue", "Float", "-1" }, { "MaxValue", "Float", "1" } })
                mExpression->addAttribute(key, type, value);
            mNames.add("stFeed", mExpression);
            mNames.link();
            mPoint = dynamic_cast<CStepperOutputPoint*>(mExpression);
            mStepper = dynamic_cast<IOPI::IExtendedStepper*>(IOPI::asStepper(mPoints->getIOPoint("stFeed")));
            ASSERT_NE(mStepper, nullptr);
        }
        void TearDown() override
        {
            onThread([this] {
                mNames.getExpressions().clear();
                delete mExpression;
            });
            PfeTest::TearDown();
        }
        // A root of the children, in order, ending with a ramp of the times.
        static IOPI::CStepperRampStrategyRef strategy(
            std::vector<IOPI::IStepperRampStrategy*> children, const std::vector<std::uint16_t>& ramp)
        {
            auto* root = IOPI::CStepperRampStrategyRoot::createCounted();
            IOPI::CStepperRampStrategyRef ref(root);
            for (IOPI::IStepperRampStrategy* child : children)
                root->addChild(child);
            root->addChild(IOPI::test::simpleRamp(ramp));
            return ref;
        }
        static IOPI::IStepperRampStrategy* divisor(std::uint16_t d)
        {
            auto* use = new IOPI::CStepperRampStrategyUseStepDivisor();
            use->setStepDivisor(d);
            return use;
        }
        static IOPI::IStepperRampStrategy* table16()
        {
            auto* set = new IOPI::CStepperRampStrategySetCurrentTable();
            std::vector<std::int32_t> entries(16);
            std::iota(entries.begin(), entries.end(), 0);
            set->setTable(0, entries);
            return set;
        }

        CExpressionNamespace mNames;
        CExpression* mExpression = nullptr;
        CStepperOutputPoint* mPoint = nullptr;
        IOPI::IExtendedStepper* mStepper = nullptr;
        CDoneCB mDone;
    };

    TEST_F(StepperTest, WithoutAStrategyNothingMoves)
    {
        EXPECT_FALSE(mStepper->doPrepareMotion(3, 1000));
        EXPECT_FALSE(mStepper->doExecuteMotion(&mDone));
        EXPECT_FALSE(mStepper->doMoveToSensor(1, nullptr, &mDone));
        EXPECT_EQ(mDone.interrupts + mDone.motions, 0);
    }

    TEST_F(StepperTest, EachStepMovesThePhaseAndThePositionByTheDivisor)
    {
        struct CCase {
            std::int32_t steps;
            std::int32_t divisor;
            std::int32_t phase;
            double position;
        };
        for (const CCase c :
            { CCase { 3, 2, 6, 6.0 / 32 }, CCase { 2, 1, 8, 8.0 / 32 }, CCase { -3, 4, 13, -3.0 / 32 } }) {
            SCOPED_TRACE(c.divisor);
            std::vector<IOPI::IStepperRampStrategy*> children { divisor(static_cast<std::uint16_t>(c.divisor)) };
            mStepper->setMotionStrategy(strategy(children, std::vector<std::uint16_t>(std::abs(c.steps), 500)));
            const std::int32_t phase = mPoint->getPhase();
            const double position = mPoint->getPosition();
            ASSERT_TRUE(mStepper->doPrepareMotion(c.steps, 10000));
            EXPECT_TRUE(mStepper->doExecuteMotion(&mDone));
            EXPECT_EQ(mPoint->getPhase(), (phase + c.phase) % 16);
            EXPECT_NEAR(mPoint->getPosition() - position, c.position, 1e-12);
            EXPECT_DOUBLE_EQ(mExpression->getValue(), mPoint->getPosition()) << "the network follows";
        }
        EXPECT_EQ(mDone.interrupts, 3);
        EXPECT_TRUE(takeLines().empty());
    }

    TEST_F(StepperTest, WithoutADivisorEveryStepTracesAndMovesOnePhaseStep)
    {
        mStepper->setMotionStrategy(strategy({}, { 500, 500 }));
        mStepper->doPrepareMotion(2, 10000);
        EXPECT_TRUE(mStepper->doExecuteMotion(nullptr));
        EXPECT_EQ(mPoint->getPhase(), 2);
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> { "4 Stepdivisor not set. Default 4", "4 Stepdivisor not set. Default 4" }));
    }

    TEST_F(StepperTest, ATableItemSetsThePhaseWithoutMoving)
    {
        auto* item = new IOPI::CStepperRampStrategyUseCurrentTableItemIndex();
        item->setItemIdx(11);
        mStepper->setMotionStrategy(strategy({ divisor(1), item }, { 500 }));
        mStepper->doPrepareMotion(1, 10000);
        EXPECT_TRUE(mStepper->doExecuteMotion(&mDone));
        EXPECT_EQ(mPoint->getPhase(), 11);
        EXPECT_DOUBLE_EQ(mPoint->getPosition(), 0.0);
    }

    TEST_F(StepperTest, APositionIsKeptWithinItsRange)
    {
        mStepper->setMotionStrategy(strategy({ divisor(1) }, std::vector<std::uint16_t>(40, 500)));
        mStepper->doPrepareMotion(40, 100000);
        mStepper->doExecuteMotion(nullptr);
        EXPECT_DOUBLE_EQ(mPoint->getPosition(), 1.0) << "MaxValue";

        // Two phase steps on from the end lie past it: the position goes a
        // cycle (16 phase steps) back instead.
        mStepper->doStepPattern(&mDone, { 0 }, 1, 1, 1, false, 0);
        EXPECT_EQ(mPoint->getPhase(), 2);
        EXPECT_DOUBLE_EQ(mPoint->getPosition(), 18.0 / 32);
        mStepper->doStepPattern(&mDone, { 0, 0 }, 2, 0, 2, true, 6);
        EXPECT_EQ(mPoint->getPhase(), 2);
        EXPECT_DOUBLE_EQ(mPoint->getPosition(), 18.0 / 32);
        EXPECT_EQ(mDone.patterns, 2);
    }

    TEST_F(StepperTest, AMoveToTheSensorDeceleratesOnceTheInputRises)
    {
        mStepper->setMotionStrategy(strategy({ table16(), divisor(4) }, { 300, 200, 100, 100, 100, 200, 300 }));
        ASSERT_TRUE(mStepper->doPrepareMotion(7, 100000));
        CEdgeInput sensor(2);
        EXPECT_TRUE(mStepper->doMoveToSensor(1, &sensor, &mDone));
        ASSERT_EQ(mDone.motions, 1);
        EXPECT_TRUE(mDone.done);
        EXPECT_LT(mDone.steps, 0) << "steps after the sensor, counted down going forward";
        // Rising at the second step's read: from the 200 µs step the ramp goes
        // on at the last step not slower, the sixth, and plays the seventh.
        EXPECT_EQ(mDone.steps, -1);
        EXPECT_EQ(mPoint->getPhase(), 3);
        EXPECT_NEAR(mPoint->getPosition(), 3.0 / 32, 1e-12);
    }

    TEST_F(StepperTest, TheTimingRecordAndStepRun)
    {
        mPoint->buildTimingRecord({ 242.424242 * 10, 242.424242 * 20 }, { 1000.0 });
        ASSERT_EQ(mPoint->getTimingRecords().size(), 1u);
        EXPECT_EQ(mPoint->getTimingRecords()[0].first, (std::vector<std::uint16_t> { 10, 20 }));
        EXPECT_NEAR(mPoint->getTimingRecords()[0].secondTotalMs, 1.0, 1e-9);
        mPoint->buildTimingRecord(std::vector<double>(101, 1000.0), {});
        EXPECT_EQ(takeAssertions().size(), 1u) << "more than 100 entries";

        EXPECT_EQ(mPoint->prepareStepRun(5, 0, 1, 1), std::optional<std::uint32_t>(80));
        mPoint->setDoneCallback(&mDone);
        mPoint->runSteps();
        // 2 + 2 + 1 forward, one extra forward and one back.
        EXPECT_EQ(mPoint->getPhase(), 5);
        EXPECT_EQ(mDone.patterns, 1);
    }

} // namespace
} // namespace PFE::test
