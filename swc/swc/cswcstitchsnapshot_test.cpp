/*
 * Runs the stitch snapshot against a fake processor whose fill callback notes every build, so that
 * a test can tell what was built from what was sent. Requests only mark work; the build and the
 * message come out of the later send(), and the outcome is read from the last message, the trace
 * and the counters. Calls that change the snapshot go through onOwner, while plain getters are
 * read directly. The last message lives outside the fixture and has to be reset around each test.
 */
#include "swc/swc/cswcstitchsnapshot.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "swc/testing/coperationstest.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    class StitchSnapShot : public COperationsTest {
    protected:
        void SetUp() override
        {
            COperationsTest::SetUp();
            // A message left by an earlier test would otherwise satisfy a check for one, or spoil
            // a check that none was sent.
            SWCI::resetLastStitchSnapShot();
            setConfigurationKey(configuration, "WantGetSnapShot", "1");
            controller.configuration = &configuration;
            controller.answers["isStitchSnapShotEnabled"] = true;
            processor.mProcessed = true;
            // Each pattern index asked for, or the two patterns of the
            // combination, with one stitch of 2.5 mm.
            processor.mFillSnapshot = [this](std::int32_t pattern, std::int32_t, SWCI::CSewCombinationStitches& list) {
                // Noted before the list is filled, with the index exactly as asked for: -1 stands
                // for the whole combination.
                built.push_back(pattern);
                list.clear();
                for (std::int32_t index : pattern < 0 ? std::vector<std::int32_t> { 0, 1 } : std::vector { pattern }) {
                    SWCI::CSewPatternStitches* patternList
                        = list.addPattern(static_cast<std::uint16_t>(index), 1, PARI::CRwParamSet(), "P");
                    SWCI::CSewSegmentStitches* segment = patternList->addSegment(0, 1, "S");
                    // The two entries of 2500 add up to the pattern length of 5 mm that the size
                    // test expects; two such patterns give the combination's 10.
                    segment->addStitch(0, 2500, 0, 0, false, true, false, false);
                    segment->addStitch(1000, 2500, 0, 0, false, true, false, false);
                }
                return true;
            };
            onOwner([this] { snapshot = std::make_unique<CSwcStitchSnapShot>(controller); });
        }
        void TearDown() override
        {
            // The snapshot holds a reference to the controller, so it goes before the base class
            // tears down, and on the owner like its construction.
            onOwner([this] { snapshot.reset(); });
            SWCI::resetLastStitchSnapShot();
            // The callback captures this fixture and must not outlive it.
            processor.mFillSnapshot = nullptr;
            COperationsTest::TearDown();
        }
        bool send()
        {
            bool sent = false;
            // The result is written through a reference and read right after, which relies on
            // onOwner returning only once the lambda has run.
            onOwner([&] { sent = snapshot->sendSnapShot(-1, 1.0); });
            return sent;
        }
        // Whether the last message was a complete one.
        bool lastWasComplete() const
        {
            bool complete = false;
            SWCI::getLastStitchSnapShot(&complete);
            return complete;
        }

        CSwcConfiguration configuration;
        std::unique_ptr<CSwcStitchSnapShot> snapshot;
        std::vector<std::int32_t> built;
    };

    TEST_F(StitchSnapShot, OfTwoPatternRequestsOnlyTheSecondIsBuilt)
    {
        // This first round uses up the state a new snapshot starts in. Without it the two pattern
        // requests below would be merged into a complete one, as a later test shows.
        onOwner([&] { snapshot->requestPatternSnapShot(0); });
        ASSERT_TRUE(send());
        built.clear();
        onOwner([&] {
            snapshot->requestPatternSnapShot(1);
            snapshot->requestPatternSnapShot(2);
        });
        ASSERT_TRUE(send());
        EXPECT_EQ(built, std::vector<std::int32_t> { 2 });
        EXPECT_FALSE(lastWasComplete());
        EXPECT_TRUE(traced(" ====> sent snapshot as delta "));
        // One message from the preparing round and one for the pair of requests: the replaced
        // request for pattern 1 sent nothing.
        EXPECT_EQ(snapshot->getSendCount(), 2);
    }

    TEST_F(StitchSnapShot, APatternRequestFollowedByACompleteOneBuildsTheCombination)
    {
        onOwner([&] {
            snapshot->requestPatternSnapShot(1);
            snapshot->requestCompleteSnapShot();
        });
        ASSERT_TRUE(send());
        // The complete request swallows the earlier one for pattern 1, so there is a single build
        // with index -1 and not two.
        EXPECT_EQ(built, std::vector<std::int32_t> { -1 });
        EXPECT_TRUE(lastWasComplete());
        EXPECT_TRUE(traced(" ====> sent snapshot as complete one "));
        const SWCI::RcSewCombinationStitchesPtr sent = SWCI::getLastStitchSnapShot();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->getPatterns().size(), 2U);
        // The message must not hold the working list itself, because a refill starts by clearing
        // that list.
        EXPECT_NE(sent.get(), &snapshot->getWorkingList()) << "a copy sharing the pattern lists";
        EXPECT_FALSE(send()) << "nothing changed since";
    }

    TEST_F(StitchSnapShot, TheFirstRequestAfterConstructionBecomesCompleteWhenAnotherFollows)
    {
        onOwner([&] {
            snapshot->requestPatternSnapShot(1);
            snapshot->requestPatternSnapShot(0);
        });
        ASSERT_TRUE(send());
        EXPECT_EQ(built, std::vector<std::int32_t> { -1 });
        EXPECT_TRUE(lastWasComplete());
    }

    TEST_F(StitchSnapShot, SwitchedOffNothingIsBuilt)
    {
        setConfigurationKey(configuration, "WantGetSnapShot", "0");
        // The request is accepted even now; the switch is looked at when the build is due, which
        // is why the warning appears during send().
        onOwner([&] { snapshot->requestCompleteSnapShot(); });
        EXPECT_FALSE(send());
        EXPECT_TRUE(built.empty());
        // One warning line with the indexes.
        EXPECT_TRUE(
            traced(" ======> the SnapShot is switched off due to ---> MyWantGetSnapShot() == 0 !!! "
                   " CSwcStitchSnapShot::releaseSnapShot(aPatternIdx = -1 , aSegmentIdx = -1 , aActionIdx = -1 ) "));
        EXPECT_FALSE(SWCI::getLastStitchSnapShot());

        // Mode 2 builds the combination for every request, sent as asked.
        setConfigurationKey(configuration, "WantGetSnapShot", "2");
        // The extent of the build and the kind of message are separate: pattern 1 is asked for,
        // everything is built, and the message still goes out as a delta.
        onOwner([&] { snapshot->requestPatternSnapShot(1); });
        ASSERT_TRUE(send());
        EXPECT_EQ(built, std::vector<std::int32_t> { -1 });
        EXPECT_FALSE(lastWasComplete());
    }

    TEST_F(StitchSnapShot, WhileDisabledRequestsAreIgnoredButAChangedListIsStillSent)
    {
        onOwner([&] { snapshot->requestCompleteSnapShot(); });
        ASSERT_TRUE(send());
        // Neither the request nor the clearing takes effect from here on, so nothing is pending
        // and the list counts as unchanged for send().
        controller.answers["isStitchSnapShotEnabled"] = false;
        built.clear();
        onOwner([&] {
            snapshot->requestPatternSnapShot(0);
            snapshot->clearSnapShot();
        });
        EXPECT_FALSE(snapshot->isRequestPending());
        EXPECT_FALSE(send());
        EXPECT_TRUE(built.empty());
    }

    TEST_F(StitchSnapShot, WithoutAProcessedCombinationTheEmptyListIsSent)
    {
        processor.mProcessed = false;
        onOwner([&] { snapshot->requestCompleteSnapShot(); });
        // Without a processed combination the fill callback is not reached, yet a message goes
        // out, carrying a list without patterns.
        ASSERT_TRUE(send());
        EXPECT_TRUE(built.empty());
        ASSERT_TRUE(SWCI::getLastStitchSnapShot());
        EXPECT_TRUE(SWCI::getLastStitchSnapShot()->getPatterns().empty());
    }

    TEST_F(StitchSnapShot, SizesArePublishedInMmAndPatternLengthIsZeroUnderLengthControl)
    {
        processor.mPattern = 0;
        onOwner([&] { snapshot->requestCompleteSnapShot(); });
        ASSERT_TRUE(send());
        const Texts sizes = handed();
        EXPECT_EQ(sizes, (Texts { "327=5", "553=0", "327=5", "553=0", "552=10", "554=2" }))
            << "pattern length and width of both patterns, then the combination's";

        // Emptied so that front() is the first value of the second send: the pattern length, now 0
        // instead of 5.
        processor.mValues.clear();
        controller.answers["isLengthControlMode"] = true;
        onOwner([&] { snapshot->requestCompleteSnapShot(); });
        ASSERT_TRUE(send());
        EXPECT_EQ(handed().front(), "327=0");
    }

    TEST_F(StitchSnapShot, TheElementPointerStaysWithinTheList)
    {
        onOwner([&] { snapshot->requestCompleteSnapShot(); });
        ASSERT_TRUE(send());
        for (const std::int32_t actions : { 0, 1, 2, 3, 5, 12 }) {
            processor.mActionCount = actions;
            processor.mSegmentCount = 1;
            // The repeat count lives in the snapshot, so one action count's round would otherwise
            // influence the next.
            onOwner([&] { snapshot->resetElementPointerRepeats(); });
            const std::int32_t most = std::max(2, actions);
            // The pointer may reach limit + 1. With 12 actions the limit is 9 and the highest
            // result 10; with 5 it is 2 and 3; with 0 to 3 actions the limit is 0 and the result
            // at most 1.
            const std::int32_t limit = most >= 3 ? most - 3 : 0;
            for (const bool continuing : { false, true })
                for (std::int32_t action = -1; action < 30; ++action) {
                    // All three indexes are passed by reference and may be changed, so each call
                    // starts from fresh ones.
                    std::int32_t pattern = 0;
                    std::int32_t segment = 0;
                    std::int32_t adjusted = action;
                    onOwner([&] { snapshot->adjustElementPointer(pattern, segment, adjusted, continuing); });
                    // A negative action means no element and has to come back unchanged.
                    if (action < 0) {
                        EXPECT_EQ(adjusted, action);
                        continue;
                    }
                    EXPECT_GE(adjusted, 0) << actions << " actions, action " << action;
                    EXPECT_LE(adjusted, limit + 1) << actions << " actions, action " << action;
                }
        }
    }

} // namespace
} // namespace SWC::test
