/*
 * Checks what the generator base class does for a subclass that defines only the required methods.
 * A small generator counts its requests and a recording callback logs what reaches it, so the
 * tests can compare call order, object identity and reference counts. The last test covers the
 * lone-action answer of the element position interface, which has nothing to do with generators.
 */
#include "usp/usp/iswccommandgenerator.h"

#include "usp/usp/cswccoorddistributorcb.h"
#include "usp/usp/ielementposition.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    // A generator that hands out one given command.
    class CGenerator : public ISwcCommandGenerator {
    public:
        using ISwcCommandGenerator::getNextCommand;
        // Counts the requests so that a test can prove the two-argument form arrives here exactly
        // once.
        void getNextCommand(RcCommandPtr& out) override
        {
            ++asked;
            out = next;
        }
        bool getUpdatedCommands(RcCommandList&, bool, const RcCommandPtr&, PARI::PARAM_ID, bool) override
        {
            return false;
        }
        void reset() override {}

        RcCommandPtr next;
        int asked = 0;
    };

    // Logs questions and pairs as text in order of arrival, while a published parameter is kept
    // apart in kept and leaves no entry in calls.
    struct CCallback : CSwcCoordDistributorCB {
        std::int32_t askUserCallbackFirst() override { return note("first"); }
        std::int32_t askUserCallbackSecond() override { return note("second"); }
        std::int32_t askUserCallbackThird() override { return note("third"); }
        std::int32_t passPairToUserCallback(PARI::PARAM_ID id, bool value) override
        {
            // The id is written as a number, so an id of 7 with true would be logged as "pair 7
            // true".
            return note("pair " + std::to_string(id) + (value ? " true" : " false"));
        }
        void notifyUserParameter(PARI::CParameterPtr parameter) override { kept = std::move(parameter); }

        std::int32_t note(const std::string& what)
        {
            calls.push_back(what);
            return 1;
        }
        std::vector<std::string> calls;
        PARI::CParameterPtr kept;
    };

    class CommandGeneratorTest : public test::CUspTest {
    protected:
        RcCommandPtr command()
        {
            return CCommand::create(eSewDualLayered, 0.0, 0.0, CFabricFeedY(0.0), -4.5, 4.5, CFabricFeedX(0.0));
        }
    };

    TEST_F(CommandGeneratorTest, NextCommandAfterAPreviousOneDropsThePreviousOnce)
    {
        CGenerator generator;
        generator.next = command();
        const RcCommandPtr previous = command();
        RcCommandPtr out;
        generator.getNextCommand(out, previous);
        EXPECT_EQ(generator.asked, 1);
        EXPECT_EQ(out.get(), generator.next.get());
        // The call took its own copy of the reference, making two for its duration. A count of 1
        // shows that copy was released and the caller's was left alone; a leak would give 2.
        EXPECT_EQ(previous->getRefCount(), 1u) << "the reference handed in went, and only that one";

        const RcCommandPtr last = command();
        generator.setFinalCommand(last);
        // The base takes the command by value and stores nothing, so the count is back at 1 here
        // too.
        EXPECT_EQ(last->getRefCount(), 1u);
    }

    // Covers the null callback, the state of each generator until one is set. The calls have
    // nothing to return, so the test passes them by getting through without a crash.
    TEST_F(CommandGeneratorTest, WithoutACallbackTheNotificationsDoNothingAndTheParameterIsReleased)
    {
        CGenerator generator;
        EXPECT_EQ(generator.getCoordDistributorCB(), nullptr);
        const PARI::CParameterPtr parameter = boolParameter(PARI::SEW_SEGMENT_CHANGE, true);
        generator.publishParameter(parameter);
        // Only the local reference remains, which shows that the copy passed in did not outlive
        // the call.
        EXPECT_EQ(parameter->getReferenceCount(), 1);
        generator.notifyBackSteppingStarted();
        generator.notifyRegularSewingStarted();
        generator.requestParameterChange(PARI::SEW_SEGMENT_CHANGE, true);
        EXPECT_EQ(generator.getSupplierKind(), 0);
        EXPECT_FALSE(generator.hasStitches() || generator.hasMoveCommands() || generator.hasFinalCommand());
    }

    TEST_F(CommandGeneratorTest, WithACallbackTheNotificationsGoToIt)
    {
        CGenerator generator;
        CCallback callback;
        // The callback is destroyed before the generator at the end of the test; this is fine
        // because the generator's destructor does not use the pointer.
        generator.setCoordDistributorCB(&callback);
        const PARI::CParameterPtr parameter = boolParameter(PARI::SEW_SEGMENT_CHANGE, true);
        generator.publishParameter(parameter);
        // Compares addresses, not values: the callback must receive the very object that was
        // published.
        EXPECT_EQ(callback.kept.get(), parameter.get());
        generator.notifyBackSteppingStarted();
        generator.notifyRegularSewingStarted();
        generator.requestParameterChange(PARI::SEW_BACK_STEPPING, false);
        // The whole list is compared, so an extra, missing or reordered call fails. "first" must
        // not appear, as none of these notifications asks that question.
        EXPECT_EQ(callback.calls,
            (std::vector<std::string> {
                "second", "third", "pair " + std::to_string(PARI::SEW_BACK_STEPPING) + " false" }));
    }

    // The lone-action query is the one the interface answers itself.
    TEST_F(CommandGeneratorTest, ALoneActionIsOnTheStartingSegmentAndOnTheSecondAction)
    {
        // Overrides the other queries with fixed answers and leaves isLoneAction to the interface,
        // so that the inherited version is what gets tested.
        struct CPosition : IElementPosition {
            std::int32_t getBreakMode(std::int32_t, std::int32_t) override { return 0; }
            void getPosition(std::int32_t&, std::int32_t&, std::int32_t&) override {}
            bool isOnFirstAction() override { return false; }
            bool isOnLastAction(bool) override { return false; }
            bool isOnFirstPattern() override { return false; }
            bool isOnLastPattern() override { return false; }
            bool isOnStartingSegment() override { return starting; }
            bool isOnEndingSegment(bool) override { return false; }
            bool isOnSecondAction() override { return second; }
            bool rewind(std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t) override { return false; }
            bool makeDualLayered(CCommand*) override { return false; }
            bool starting = false;
            bool second = false;
        };
        CPosition position;
        // Runs all four combinations; only true with true may give a lone action. The streamed
        // values name the failing pair.
        for (bool starting : { false, true }) {
            for (bool second : { false, true }) {
                position.starting = starting;
                position.second = second;
                EXPECT_EQ(position.isLoneAction(), starting && second) << starting << second;
            }
        }
    }

} // namespace
} // namespace USP
