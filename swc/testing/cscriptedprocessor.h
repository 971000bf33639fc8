/*
 * Plays the processor with answers that a test queues or sets beforehand. Commands and test types
 * are used up in order, while the element parameters, counts and updated commands stay until the
 * test changes them. What the code under test tells the processor goes into two lists, stitch
 * values and request texts, which nothing here clears.
 */
#pragma once

// For tests only: the fake processor facade with a stitch supply: commands
// from a queue, test commands of scripted types, the stitch values it is
// told and the tie-up and securing requests it gets ("name arg...").

#include "swc/testing/cfakeprocessor.h"
#include "usp/uspi/iuspduallayeredcommand.h"

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace SWC::test {

class CScriptedProcessor : public SWCTest::CFakeProcessor {
public:
    using RcCommand = USPI::RcUspDualLayeredCommandPtr;

    std::deque<RcCommand> next;
    std::deque<std::int32_t> testTypes;
    std::vector<float> stitchValues;
    std::vector<std::string> requests;
    RcCommand updatedOld;
    RcCommand updatedNew;
    bool tieUpRemainder = false;
    // Parameters of an element by (id, pattern, segment), and the element
    // counts of the current position.
    std::map<std::tuple<PARI::PARAM_ID, std::int32_t, std::int32_t>, PARI::CParameterPtr> elementLinks;
    std::int32_t segmentCount = -1;
    std::int32_t actionCount = -1;

    PARI::CParameterPtr getControlLinkParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action) override
    {
        // A request with all three indexes negative goes to the base class. One index of zero or
        // more is enough to look in elementLinks: (id, 0, -1, -1) looks up { id, 0, -1 }. The
        // action is not part of the key, so requests that differ only there get the same
        // parameter.
        if (pattern < 0 && segment < 0 && action < 0)
            return CFakeProcessor::getControlLinkParameter(id, pattern, segment, action);
        const auto found = elementLinks.find({ id, pattern, segment });
        return found != elementLinks.end() ? found->second : PARI::CParameterPtr();
    }
    void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) override
    {
        patterns = 1;
        segments = segmentCount;
        actions = actionCount;
    }

    RcCommand getNextUspDualLayeredCommand(RcCommand&) override
    {
        // An empty queue is no error: the caller gets an empty command.
        if (next.empty())
            return {};
        RcCommand front = next.front();
        next.pop_front();
        return front;
    }
    RcCommand makeTestCommand(RcCommand& in) override
    {
        // Changes the type of the caller's own command. A type is used up only when there is a
        // command to put it on, so an empty one does not shift the script.
        if (in && !testTypes.empty()) {
            in->setType(testTypes.front());
            testTypes.pop_front();
        }
        return {};
    }
    void notifyStrategy(float value, std::int32_t, std::int32_t) override { stitchValues.push_back(value); }
    bool getUpdatedCommands(RcCommand& first, RcCommand& second, bool, RcCommand&, PARI::PARAM_ID, bool) override
    {
        // Both outputs are overwritten even when the result is false; true needs both commands to
        // be set.
        first = updatedOld;
        second = updatedNew;
        return first && second;
    }
    void startTieUpStitches(std::int32_t count, RcCommand command) override
    {
        // For example "startTieUpStitches 3 command", or "none" at the end for an empty command.
        requests.push_back("startTieUpStitches " + std::to_string(count) + (command ? " command" : " none"));
    }
    void activateTieUpStitches(RcCommand command) override
    {
        requests.push_back(std::string("activateTieUpStitches") + (command ? " command" : " none"));
    }
    bool onParameterChanged(RcCommand first, RcCommand second, PARI::CParameterPtr parameter) override
    {
        // A missing parameter is logged as -1, and "commands" needs both of them.
        requests.push_back("onParameterChanged " + std::to_string(parameter ? parameter->getId() : -1)
            + (first && second ? " commands" : " none"));
        return true;
    }
    void startSecuringOnThreadCutter(RcCommand command) override
    {
        requests.push_back(std::string("startSecuringOnThreadCutter") + (command ? " command" : " none"));
    }
    bool takeTieUpRemainder(double& x, double& y) override
    {
        // The flag is not cleared, so the same remainder is given on each call while it is set. On
        // false, x and y keep the caller's values.
        if (!tieUpRemainder)
            return false;
        x = 0.25;
        y = 0.75;
        return true;
    }
    void passToRegularStrategy(std::int32_t argument) override
    {
        requests.push_back("passToRegularStrategy " + std::to_string(argument));
    }
};

} // namespace SWC::test
