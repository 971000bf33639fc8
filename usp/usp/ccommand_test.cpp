/*
 * Pins down the number rules of a stitch command and the ownership rules of a command list.
 * Commands are made through the public creation calls, changed or copied, and then compared value
 * by value, while the fixture's trace record shows which warnings and assertion reports were
 * raised. Because the pool and its live count are shared by the whole process, the tests on them
 * depend on no other commands being alive and on the limit being lifted again.
 */
#include "usp/usp/ccommand.h"

#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace USP {
namespace {

    // A creation with the feeds in the given types compiles.
    template <class Fourth, class Last>
    concept CreatesCommand = requires(Fourth fourth, Last last)
    {
        // Only looked at by the compiler and never run: the concept asks whether some overload
        // accepts these two feed types in the fourth and last place.
        CCommand::create(eSew, 0.0, 0.0, fourth, -4.5, 4.5, last);
    };
    // This positive case gives the two negative ones their meaning; without it they would also
    // hold if the call failed for an unrelated reason.
    static_assert(CreatesCommand<CFabricFeedY, CFabricFeedX>);
    static_assert(!CreatesCommand<CFabricFeedX, CFabricFeedY>, "swapped feeds must not compile");
    // Naming just one feed fits neither overload, so the plain and the named form cannot be mixed.
    static_assert(!CreatesCommand<CFabricFeedY, double>);

    // Takes the X feed before the Y feed, unlike creation itself; the named feed types put each in
    // its place. The range is -4.5 to 4.5 throughout.
    RcCommandPtr sew(double x, double ffx, double ffy = 0.0, double y = 0.0)
    {
        return CCommand::create(eSew, x, y, CFabricFeedY(ffy), -4.5, 4.5, CFabricFeedX(ffx));
    }

    class CommandTest : public test::CUspTest {};

    TEST_F(CommandTest, CreationKeepsTheValuesAndReplacesFeedsOutOfRange)
    {
        // The plain form takes the Y feed fourth, so 2000.0 is the Y feed and becomes 0.0, while
        // the X feed of exactly 1000.0 is still within the limit.
        const RcCommandPtr command = CCommand::create(eSew, 1.23456, 2.0, 2000.0, -4.5, 4.5, 1000.0);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->getRefCount(), 1u);
        EXPECT_EQ(command->getMyX(), 1.23456) << "no rounding at creation";
        EXPECT_EQ(command->getMyY(), 2.0);
        EXPECT_EQ(command->getMyFFX(), 1000.0);
        EXPECT_EQ(command->getMyFFY(), 0.0);
        EXPECT_TRUE(traced("USP::CCommand::CCommand(...)    hier kommt ein falsches FFY daher: mxFFY = "));
        EXPECT_FALSE(traced("mxFFX"));
        EXPECT_EQ(assertions(), 0u);

        // The lower end with the roles exchanged: -1000.0 is kept and -1000.5 becomes 0.0.
        const RcCommandPtr low = CCommand::create(eMove, 0.0, 0.0, -1000.0, -4.5, 4.5, -1000.5);
        EXPECT_EQ(low->getMyFFX(), 0.0);
        EXPECT_EQ(low->getMyFFY(), -1000.0);
        EXPECT_TRUE(traced("USP::CCommand::CCommand(...)    hier kommt ein falsches FFX daher: mxFFX = "));

        EXPECT_EQ(command->getRepeatCount(), 1);
        EXPECT_EQ(command->getElementIndex(), -1);
        EXPECT_EQ(command->getMyThreadTension(), -1.0f);
        EXPECT_EQ(command->getBreakMode(), 0);
    }

    TEST_F(CommandTest, TypesAndTheirNames)
    {
        struct CCase {
            std::int32_t type;
            const char* name;
            bool asserts;
        };
        // A positive type without a name of its own, such as 12 or 999, passes quietly; only 0 and
        // below raise the assertion. Type 12 shares its name with 0 and -3 and comes before them,
        // so the text it must not have traced has not been written yet.
        for (const CCase& c : std::vector<CCase> { { 4, "eSew", false }, { 11, "eMoveDualLayered", false },
                 { 12, "eInvalidCommandType", false }, { 999, "eAlsoInvalidCommandType", false },
                 { 0, "eInvalidCommandType", true }, { -3, "eInvalidCommandType", true } }) {
            SCOPED_TRACE(c.type);
            // Cleared per row so that the count below covers this creation alone.
            trace.assertions.clear();
            const RcCommandPtr command = CCommand::create(c.type, 0.0, 0.0, 0.0, -4.5, 4.5, 0.0);
            ASSERT_TRUE(command) << "the command is made all the same";
            EXPECT_STREQ(command->getTypeName(), c.name);
            EXPECT_EQ(assertions(), c.asserts ? 1u : 0u);
            EXPECT_EQ(traced(std::string(" invalid CommandType = ") + c.name), c.asserts);
            if (c.asserts) {
                EXPECT_EQ(trace.assertions[0].file, "ccommand");
            }
        }
    }

    TEST_F(CommandTest, ACloneRoundsAndClampsXAndCopiesTheRest)
    {
        struct CCase {
            double x;
            double expected;
        };
        for (const CCase& c :
            std::vector<CCase> { { 1.23456, 1.235 }, { -1.23456, -1.235 }, { 5.0, 4.5 }, { -7.0, -4.5 } }) {
            // Creation leaves an X of 5.0 or -7.0 outside the range, so the clamping seen in the
            // copy is the clone's work.
            const RcCommandPtr source = sew(c.x, 0.12345, -0.98765, 3.0);
            const RcCommandPtr copy = source->clone();
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->getRefCount(), 1u);
            EXPECT_DOUBLE_EQ(copy->getMyX(), c.expected) << c.x;
            EXPECT_DOUBLE_EQ(copy->getMyFFX(), 0.123);
            EXPECT_DOUBLE_EQ(copy->getMyFFY(), -0.988);
            EXPECT_EQ(copy->getMyY(), 3.0);
        }

        // Every value set here differs from its default, so a member forgotten in the copy would
        // show. The angle of 33.3333 also proves that angles are not rounded.
        const RcCommandPtr source = sew(0.0, 0.0);
        source->setMyOrientationAngle(33.3333);
        source->setBreakMode(2);
        source->setBreakFlag(true);
        source->setSpareFlag(true);
        source->setMyThreadTension(4.5f);
        source->setElementIndex(7);
        source->addParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 4));
        const RcCommandPtr copy = source->clone();
        EXPECT_EQ(copy->getMyOrientationAngle(), 33.3333);
        EXPECT_EQ(copy->getBreakMode(), 2);
        EXPECT_TRUE(copy->getBreakFlag());
        EXPECT_TRUE(copy->getSpareFlag());
        EXPECT_EQ(copy->getMyThreadTension(), 4.5f);
        EXPECT_EQ(copy->getElementIndex(), 7);
        ASSERT_TRUE(copy->hasParameter(PARI::SEW_SEGMENT_REPEAT_COUNT));
        // The addresses must differ: a shared parameter would let a change to the clone reach its
        // source.
        EXPECT_NE(copy->getParameter(PARI::SEW_SEGMENT_REPEAT_COUNT).get(),
            source->getParameter(PARI::SEW_SEGMENT_REPEAT_COUNT).get())
            << "the clone has parameters of its own";

        EXPECT_FALSE(CCommand::cloneOf(nullptr));
        EXPECT_TRUE(traced("CCommand::clone()  this isNull  !!!"));
        EXPECT_TRUE(assertedFrom("ccommand"));
    }

    TEST_F(CommandTest, SettersOfXAndTheFeedsRound)
    {
        const RcCommandPtr command = sew(0.0, 0.0);
        // Beyond the maximum, 9.0 ends at 4.5, while 0.0004 is less than half a step and becomes
        // 0.0.
        command->setMyX(9.0);
        EXPECT_EQ(command->getMyX(), 4.5);
        command->setMyX(0.0004);
        EXPECT_EQ(command->getMyX(), 0.0);
        command->setMyFFX(1500.12345);
        EXPECT_DOUBLE_EQ(command->getMyFFX(), 1500.123) << "no range check after creation";
        // The step applies to negative values by distance from zero: -0.0006 goes to -0.001, not
        // to 0.0.
        command->setMyFFY(-0.0006);
        EXPECT_DOUBLE_EQ(command->getMyFFY(), -0.001);
    }

    TEST_F(CommandTest, AccumulateFoldsAFollowingPartialCommand)
    {
        const RcCommandPtr first = sew(1.0, 0.2, 0.1, 1.0);
        first->setBreakFlag(true);
        first->setBreakMode(0);
        first->setElementIndex(1);
        // Its range of -9.0 to 9.0 is wider on purpose. X 7.0 is valid here but must end at 4.5 in
        // the first command, which keeps its own range.
        const RcCommandPtr next
            = CCommand::create(eStopSkip, 7.0, 2.0, CFabricFeedY(0.25), -9.0, 9.0, CFabricFeedX(0.3));
        next->setBreakMode(3);
        next->setMergeFlag(true);
        next->setElementIndex(2);
        next->setMyOrientationAngle(90.0);
        next->setBalanceX(0.5f);
        next->setDistortionY(0.25f);
        next->addParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 2));

        // The feeds add up to 0.2 + 0.3 = 0.5 and 0.1 + 0.25 = 0.35, and Y to 1.0 + 2.0 = 3.0. The
        // first command's break flag survives although the second has none, and its break mode of
        // 0 gives way to 3.
        first->accumulate(next.get());
        EXPECT_DOUBLE_EQ(first->getMyFFX(), 0.5);
        EXPECT_DOUBLE_EQ(first->getMyFFY(), 0.35);
        EXPECT_EQ(first->getMyY(), 3.0);
        EXPECT_EQ(first->getMyX(), 4.5) << "the other's X within this command's range";
        EXPECT_EQ(first->getType(), eStopSkip);
        EXPECT_EQ(first->getElementIndex(), 2);
        EXPECT_EQ(first->getBreakMode(), 3);
        EXPECT_TRUE(first->getBreakFlag());
        EXPECT_TRUE(first->getMergeFlag());
        EXPECT_EQ(first->getMyOrientationAngle(), 90.0);
        EXPECT_EQ(first->getBalanceX(), 0.5f);
        EXPECT_EQ(first->getDistortionY(), 0.25f);
        EXPECT_TRUE(first->hasParameter(PARI::SEW_SEGMENT_REPEAT_COUNT));

        next->setBreakMode(1);
        first->accumulate(next.get());
        EXPECT_EQ(first->getBreakMode(), 3) << "a break mode once set stays";
        // Folding in nothing changes nothing: Y stays at the 3.0 + 2.0 = 5.0 left by the second
        // fold.
        first->accumulate(nullptr);
        EXPECT_EQ(first->getMyY(), 5.0);
    }

    TEST_F(CommandTest, CopyingAListClonesEveryCommand)
    {
        RcCommandList source;
        for (int i = 0; i < 3; ++i)
            source.push_back(sew(0.1 * i, 0.0));
        {
            const RcCommandList copy(source);
            ASSERT_EQ(copy.size(), 3u);
            auto original = source.begin();
            for (const RcCommandPtr& command : copy) {
                EXPECT_NE(command.get(), original->get());
                // A count of 1 on both sides shows that neither list holds a reference to the
                // other's command.
                EXPECT_EQ(command->getRefCount(), 1u);
                EXPECT_EQ((*original)->getRefCount(), 1u);
                ++original;
            }
        }
        // Only the three commands of the source remain, since the copy ended with its block.
        EXPECT_EQ(CCommand::getLiveCount(), 3) << "the copy's commands went with it";
        RcCommandList target;
        // The target starts with a command of its own, so a size of 3 after the assignment proves
        // replacement and not appending.
        target.push_back(sew(0.0, 0.0));
        target = source;
        EXPECT_EQ(target.size(), 3u);
        target = target;
        EXPECT_EQ(target.size(), 3u);

        // A list may carry an empty entry; the copy keeps it in place and leaves a warning.
        source.push_back(RcCommandPtr());
        const RcCommandList withHole(source);
        EXPECT_FALSE(withHole.back());
        EXPECT_TRUE(traced("CCommand::clone()  this isNull  !!!"));
    }

    TEST_F(CommandTest, AnExhaustedPoolGivesNothing)
    {
        const RcCommandPtr kept = sew(0.0, 0.0);
        // The limit is set to the number alive now, so the very next creation or clone gets
        // nothing while the existing command stays usable.
        CCommand::limitPoolForTest(CCommand::getLiveCount());
        EXPECT_FALSE(sew(0.0, 0.0));
        EXPECT_FALSE(kept->clone());
        // The pool is shared by all tests, so a limit left in place would make later creations
        // come back empty.
        CCommand::limitPoolForTest(-1);
        EXPECT_TRUE(kept->clone());
    }

    TEST_F(CommandTest, Parameters)
    {
        const RcCommandPtr command = sew(0.0, 0.0);
        EXPECT_FALSE(command->hasParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH));
        // A command that never got a parameter has no set, and the look-up answers with null
        // instead of failing.
        EXPECT_TRUE(command->getParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH).isNull());
        EXPECT_FALSE(command->addParameter(PARI::CParameterPtr()));
        EXPECT_TRUE(command->addParameter(boolParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH, false)));
        // The same id with the other value: the look-up below finds 1, so the later parameter took
        // the place of the earlier one.
        EXPECT_TRUE(command->addParameter(boolParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH, true)));
        ASSERT_TRUE(command->hasParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH));
        EXPECT_EQ(valueOf(command->getParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH)), 1) << "replaced by id";
    }

} // namespace
} // namespace USP
