/*
 * Checks the dual-layered command from construction to its return to the pool: the feed limits,
 * the defaults, what a clone keeps and drops, an invalid type and the live count. The commands are
 * made through the overload with named feeds, and the trace and assertion records of the fixture
 * show which reports were raised.
 */
#include "usp/usp/cuspduallayeredcommand.h"

#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace USP {
namespace {

    // Holds when the call would compile with these two feed types; the call itself is never run.
    template <class Fourth, class Fifth>
    concept CreatesDualLayered = requires(Fourth fourth, Fifth fifth)
    {
        CUspDualLayeredCommand::create(eSewDualLayered, 0.0, 0.0, fourth, fifth, 0.0, false);
    };
    static_assert(CreatesDualLayered<CFabricFeedY, CFabricFeedX>);
    // This also shows that the feed types convert neither into each other nor into plain doubles,
    // as either would let one of the overloads accept the swapped order.
    static_assert(!CreatesDualLayered<CFabricFeedX, CFabricFeedY>, "swapped feeds must not compile");

    using USPI::RcUspDualLayeredCommandPtr;

    // Takes the X feed first, unlike create; the wrapper types put each value in its place. The
    // fixed 1.5, -0.5, 12.0 and true are the values the tests below expect back.
    RcUspDualLayeredCommandPtr dual(double ffx, double ffy, std::int32_t type = eSewDualLayered)
    {
        return CUspDualLayeredCommand::create(type, 1.5, -0.5, CFabricFeedY(ffy), CFabricFeedX(ffx), 12.0, true);
    }

    class DualLayeredCommandTest : public test::CUspTest {};

    TEST_F(DualLayeredCommandTest, FeedsBeyond1000BecomeZeroWithAWarning)
    {
        struct CCase {
            double ffx;
            double ffy;
            double expectedX;
            double expectedY;
            const char* warning;
        };
        // The limits themselves are valid: 1000.0 and -1000.0 stay, while 1000.5 becomes 0.0. The
        // second and third rows each break one feed only, to show that the other keeps its value.
        const std::vector<CCase> cases = {
            { 1000.0, -1000.0, 1000.0, -1000.0, nullptr },
            { 1000.5, 2.0, 0.0, 2.0, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedX = " },
            { -3.0, -1000.5, -3.0, 0.0, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedY = " },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.ffx << " " << c.ffy);
            // Emptied for each row, otherwise a warning of an earlier row could satisfy or spoil
            // the checks of this one.
            trace.records.clear();
            const RcUspDualLayeredCommandPtr command = dual(c.ffx, c.ffy);
            ASSERT_TRUE(command);
            EXPECT_EQ(command->getFabricFeedX(), c.expectedX);
            EXPECT_EQ(command->getFabricFeedY(), c.expectedY);
            if (c.warning != nullptr) {
                EXPECT_TRUE(traced(c.warning));
                EXPECT_TRUE(traced("   =======> wird auf 0.0 gesetzt."));
            } else {
                EXPECT_TRUE(trace.records.empty());
            }
        }
        // A feed out of range is worth a warning, not an assertion report.
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(DualLayeredCommandTest, ANewCommandStartsWithItsDefaults)
    {
        const RcUspDualLayeredCommandPtr command = dual(0.25, 0.75);
        EXPECT_EQ(command->getType(), eSewDualLayered);
        EXPECT_EQ(command->getPositionX(), 1.5);
        EXPECT_EQ(command->getPositionY(), -0.5);
        // Taken from the X position at construction, hence 1.5 as well.
        EXPECT_EQ(command->getInitialPositionX(), 1.5);
        EXPECT_EQ(command->getOrientationAngle(), 12.0);
        EXPECT_EQ(command->getBreakMode(), 0);
        EXPECT_EQ(command->getThreadTension(), -1.0f);
        EXPECT_TRUE(command->getConstructorFlag());
        EXPECT_FALSE(command->getBreakFlag() || command->isForceStitchInStitch() || command->isPartial()
            || command->isZeroStitch());
        EXPECT_EQ(command->getAuxiliaryX(), 0.0f);
        EXPECT_EQ(command->getAuxiliaryY(), 0.0f);

        // The constructor would have turned 2000.0 into 0.0.
        command->setFabricFeedX(2000.0);
        EXPECT_EQ(command->getFabricFeedX(), 2000.0) << "setters store their value unchanged";
    }

    TEST_F(DualLayeredCommandTest, ACloneKeepsTheLayersButNotForceStitchInStitchOrPartial)
    {
        // A type other than the helper's default, so the check on the copy can't pass by a default
        // value.
        const RcUspDualLayeredCommandPtr source = dual(0.25, 0.75, eMoveDualLayered);
        source->setForceStitchInStitch(true);
        source->setPartial(true);
        source->setZeroStitch(true);
        source->setBreakFlag(true);
        source->setBreakMode(2);
        source->setThreadTension(3.5f);
        source->setInitialPositionX(0.5);
        // Beyond the limit on purpose: if clone ran the constructor's check, the copy would hold
        // 0.0 and a warning would be traced.
        source->setFabricFeedY(1500.0);

        const RcUspDualLayeredCommandPtr copy = source->clone();
        ASSERT_TRUE(copy);
        // The copy has one reference, the one held by the returned pointer. The cast reaches
        // getRefCount, which the concrete class declares.
        EXPECT_EQ(static_cast<CUspDualLayeredCommand*>(copy.get())->getRefCount(), 1);
        EXPECT_EQ(copy->getType(), eMoveDualLayered);
        EXPECT_EQ(copy->getPositionX(), 1.5);
        EXPECT_EQ(copy->getPositionY(), -0.5);
        EXPECT_EQ(copy->getFabricFeedX(), 0.25);
        EXPECT_EQ(copy->getFabricFeedY(), 1500.0) << "no range check on a copy";
        EXPECT_EQ(copy->getOrientationAngle(), 12.0);
        EXPECT_EQ(copy->getInitialPositionX(), 0.5);
        EXPECT_EQ(copy->getThreadTension(), 3.5f);
        EXPECT_EQ(copy->getBreakMode(), 2);
        EXPECT_TRUE(copy->getBreakFlag());
        EXPECT_TRUE(copy->getConstructorFlag());
        EXPECT_TRUE(copy->isZeroStitch());
        EXPECT_FALSE(copy->isForceStitchInStitch());
        EXPECT_FALSE(copy->isPartial());
        EXPECT_TRUE(trace.records.empty());
    }

    TEST_F(DualLayeredCommandTest, ATypeBelowOneIsAFaultTheCommandKeeps)
    {
        // Zero is the largest invalid type. The command is still created and reports the type
        // unchanged.
        const RcUspDualLayeredCommandPtr invalid = dual(0.0, 0.0, 0);
        ASSERT_TRUE(invalid);
        EXPECT_EQ(invalid->getType(), 0);
        EXPECT_TRUE(traced(" invalid CommandType = "));
        EXPECT_TRUE(assertedFrom("cuspduallayeredcommand"));
        // Cleared so that the count below covers only the command of type 20.
        trace.assertions.clear();
        EXPECT_TRUE(dual(0.0, 0.0, 20));
        EXPECT_EQ(assertions(), 0u) << "the test generators' types are accepted";
    }

    TEST_F(DualLayeredCommandTest, TheLastReleaseReturnsTheCommandToThePool)
    {
        // The count is process-wide, so the test compares it with its starting value and not with
        // zero.
        const std::int32_t before = CUspDualLayeredCommand::getLiveCount();
        {
            const RcUspDualLayeredCommandPtr command = dual(0.0, 0.0);
            EXPECT_EQ(CUspDualLayeredCommand::getLiveCount(), before + 1);
        }
        // The end of the block dropped the only reference, which deleted the command.
        EXPECT_EQ(CUspDualLayeredCommand::getLiveCount(), before);
    }

} // namespace
} // namespace USP
