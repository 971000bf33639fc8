/*
 * Checks how a turning shaft is followed, first by the machine position encoder and then by the
 * clutch. A test input plays the shaft: setting it makes the encoder walk from its last position
 * to the new one and call back for the armed positions on the way, while the clutch adds the step
 * to its own value when it is read. The encoder counts 360 positions a turn and the clutch takes a
 * turn as 1. The encoder is looked up as an I/O point after linking and started before use.
 */
#include "io/iopi/imachineposition.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace PFE::test {
namespace {

    class CPositions : public IOPI::IMachinePosition::IPositionCB {
    public:
        void onPosition(std::int32_t position, bool forward) override
        {
            // The sign keeps the direction with the position, so a walk can be compared as one
            // list: 351 forward is "351+", 9 backward is "9-".
            seen.push_back(std::to_string(position) + (forward ? "+" : "-"));
        }
        std::vector<std::string> seen;
    };

    class EncoderTest : public PfeTest {
    protected:
        void SetUp() override
        {
            PfeTest::SetUp();
            CExpression* encoder = create("MachinePositionInputPoint");
            ASSERT_NE(encoder, nullptr);
            encoder->addAttribute("Description", "Text", "shaft");
            encoder->addAttribute("RangeMin", "UnsignedInteger", "0");
            encoder->addAttribute("RangeMax", "UnsignedInteger", "359");
            mShaft = new CTestInput();
            encoder->addExpression("Value", mShaft);
            mNames.add("encoder", encoder);
            mNames.link();
            mEncoder = IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition"));
            ASSERT_NE(mEncoder, nullptr);
            mEncoder->startup();
        }
        // Arms every position and moves the shaft from one to the other.
        std::vector<std::string> walk(double from, double to)
        {
            // The callback has to be registered beforehand. The reports made on the way to the
            // start are cleared, so the result holds the second move alone.
            for (std::int32_t p = 0; p < 360; ++p)
                mEncoder->enablePosition(p);
            mShaft->set(from);
            mCallback.seen.clear();
            mShaft->set(to);
            return std::exchange(mCallback.seen, {});
        }
        static std::vector<std::string> range(int from, int to, int step, const char* sign)
        {
            std::vector<std::string> out;
            // Both ends are included, and equal ends give one entry because the end is tested
            // after the push. Adding 360 keeps the remainder from going negative: 0 with a step of
            // -1 gives 359. The step must land on the end exactly, or the loop does not stop.
            for (int p = from;; p = (p + step + 360) % 360) {
                out.push_back(std::to_string(p) + sign);
                if (p == to)
                    break;
            }
            return out;
        }

        CExpressionNamespace mNames;
        CTestInput* mShaft = nullptr;
        IOPI::IMachinePosition* mEncoder = nullptr;
        CPositions mCallback;
    };

    // The start is not reported but the target is: 350 to 10 is 20 steps forward, not 340 back.
    // 719.9 is cut to 719 and wrapped to 359, one step back from 0.
    TEST_F(EncoderTest, AChangeIsWalkedTheShorterWayRoundReportingTheArmedPositions)
    {
        ASSERT_TRUE(mEncoder->setPositionCB(&mCallback));
        EXPECT_EQ(walk(350, 10), range(351, 10, 1, "+"));
        EXPECT_EQ(walk(10, 350), range(9, 350, -1, "-"));
        EXPECT_EQ(walk(0, 180), range(1, 180, 1, "+")) << "half a revolution is a tie, walked forward";
        EXPECT_EQ(walk(0, 719.9), range(359, 359, 1, "-")) << "trunc, then wrapped";

        // Only armed positions are told.
        for (std::int32_t p = 0; p < 360; ++p)
            mEncoder->disablePosition(p);
        mEncoder->enablePosition(5);
        mShaft->set(0);
        mCallback.seen.clear();
        mShaft->set(20);
        EXPECT_EQ(mCallback.seen, (std::vector<std::string> { "5+" }));
        std::int32_t position = -1;
        EXPECT_TRUE(mEncoder->getPosition(position));
        EXPECT_EQ(position, 20);
        // Position 20 is not armed, yet it is told: an explicit request reports the current
        // position whatever is armed.
        mEncoder->reportPosition(&mCallback);
        EXPECT_EQ(mCallback.seen.back(), "20+");
    }

    TEST_F(EncoderTest, WithoutACallbackThePositionStays)
    {
        mShaft->set(100);
        // Starts at -1 so that the 0 read below must come from the encoder.
        std::int32_t position = -1;
        mEncoder->getPosition(position);
        EXPECT_EQ(position, 0);
    }

    TEST_F(EncoderTest, AnOutOfRangePositionIsReportedAndChangesNothing)
    {
        mEncoder->setPositionCB(&mCallback);
        // Arms every position and leaves the shaft at 0 with nothing reported, as there is no
        // move.
        EXPECT_EQ(walk(0, 0), std::vector<std::string> {});
        mEncoder->disablePosition(3);
        mEncoder->enablePosition(360);
        mEncoder->disablePosition(-1);
        // One assertion each for 360 and -1; disarming 3 is valid and shows as the gap in the walk
        // below.
        EXPECT_EQ(takeAssertions().size(), 2u);
        mShaft->set(5);
        EXPECT_EQ(mCallback.seen, (std::vector<std::string> { "1+", "2+", "4+", "5+" }));
    }

    class EncoderRangeTest : public PfeTest {
    protected:
        CExpressionNamespace mNames;
    };

    // The wrong range is traced and counted as a fault when the namespace is linked, but the
    // encoder goes on working: the move to 10 passes the armed 7, and the move to 12 adds nothing.
    TEST_F(EncoderRangeTest, ARangeThatDoesNotStartAtZeroIsAFaultOfTheNetworkNotOfTheWalk)
    {
        CExpression* encoder = create("MachinePositionInputPoint");
        ASSERT_NE(encoder, nullptr);
        encoder->addAttribute("Description", "Text", "shaft");
        encoder->addAttribute("RangeMin", "UnsignedInteger", "5");
        encoder->addAttribute("RangeMax", "UnsignedInteger", "359");
        auto* shaft = new CTestInput();
        encoder->addExpression("Value", shaft);
        mNames.add("encoder", encoder);
        clearLines();
        mNames.link();
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> { "2 the machine position 'encoder' needs a RangeMin of 0, not 5" }));
        EXPECT_EQ(mNames.getFaultCount(), 1u);

        IOPI::IMachinePosition* point = IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition"));
        ASSERT_NE(point, nullptr);
        point->startup();
        CPositions seen;
        point->setPositionCB(&seen);
        point->enablePosition(7);
        shaft->set(10);
        shaft->set(12);
        EXPECT_EQ(seen.seen, (std::vector<std::string> { "7+" }));
        EXPECT_TRUE(takeAssertions().empty());
    }

    class CRepositioningCB : public IOPI::IMachinePosition::IPositionCB {
    public:
        void onPosition(std::int32_t position, bool) override
        {
            seen.push_back(position);
            // Arming the next position from the callback, as the window
            // manager does, takes the network lock again.
            encoder->enablePosition((position + 10) % 360);
        }
        IOPI::IMachinePosition* encoder = nullptr;
        std::vector<std::int32_t> seen;
    };

    // The walk to 15 reports 10, and the callback arms 20, which the walk to 25 then reports. The
    // callback needs its encoder pointer set before it is registered.
    TEST_F(EncoderTest, TheCallbackMayArmPositionsAgain)
    {
        CRepositioningCB callback;
        callback.encoder = mEncoder;
        mEncoder->setPositionCB(&callback);
        mEncoder->enablePosition(10);
        mShaft->set(15);
        mShaft->set(25);
        EXPECT_EQ(callback.seen, (std::vector<std::int32_t> { 10, 20 }));
    }

    class ClutchTest : public PfeTest {
    protected:
        void TearDown() override
        {
            // The clutch is taken out of the namespace before it is deleted by hand, so that the
            // namespace does not keep a pointer to it.
            onThread([this] {
                mNames.getExpressions().clear();
                delete mClutch;
            });
            PfeTest::TearDown();
        }
        void build(const char* minValue, const char* maxValue)
        {
            CExpression* clutch = create("Clutch");
            clutch->addAttribute("InitialValue", "Float", "0.9");
            clutch->addAttribute("MinValue", "Float", minValue);
            clutch->addAttribute("MaxValue", "Float", maxValue);
            mDeclutch = new CTestInput();
            mInput = new CTestInput();
            clutch->addExpression("InputDeclutch", mDeclutch);
            clutch->addExpression("InputValue", mInput);
            mNames.add("clutch", clutch);
            mNames.link();
            mClutch = clutch;
        }
        CExpressionNamespace mNames;
        CExpression* mClutch = nullptr;
        CTestInput* mDeclutch = nullptr;
        CTestInput* mInput = nullptr;
    };

    TEST_F(ClutchTest, EngagedItFollowsTheShaftAcrossTheWrapAndDisengagedItHolds)
    {
        // Two bounds of 0 leave the value unclamped; otherwise 0.9 could not be read back.
        build("0", "0");
        EXPECT_DOUBLE_EQ(mClutch->getValue(), 0.9) << "starts at its initial value";
        mInput->set(0.95);
        EXPECT_NEAR(mClutch->getValue(), 0.85, 1e-12) << "0 to 0.95 is a step of -0.05";
        mInput->set(0.05);
        EXPECT_NEAR(mClutch->getValue(), 0.95, 1e-12);
        // A step of 0.1 takes 0.95 to 1.05, which wraps to 0.05.
        mInput->set(0.15);
        EXPECT_NEAR(mClutch->getValue(), 0.05, 1e-12) << "wrapped below 1";
        mDeclutch->set(1.0);
        mInput->set(0.4);
        EXPECT_NEAR(mClutch->getValue(), 0.05, 1e-12);
        mDeclutch->set(0.0);
        // The step is 0.5 - 0.4 = 0.1, so 0.05 becomes 0.15. Measured from the 0.15 seen before
        // declutching it would be 0.35, and the output would jump.
        mInput->set(0.5);
        EXPECT_NEAR(mClutch->getValue(), 0.15, 1e-12) << "the last input followed while declutched";
    }

    // The order shows in the numbers: 0.9 + 0.3 = 1.2 is clamped to 1.0 and wraps to 0, where
    // wrapping first would give 0.2.
    TEST_F(ClutchTest, TheRangeClampsBeforeTheWrap)
    {
        build("0.2", "1.0");
        mInput->set(0.3);
        EXPECT_DOUBLE_EQ(mClutch->getValue(), 0.0) << "0.9 + 0.3 clamps to 1.0, which reads 0";
        mInput->set(0.0);
        EXPECT_NEAR(mClutch->getValue(), 0.2, 1e-12) << "0 - 0.3 clamps up to the minimum";
    }

} // namespace
} // namespace PFE::test
