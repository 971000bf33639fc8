/*
 * Records the processor's callbacks as data a test can compare, and builds combinations through
 * whichever factory is passed in. Named events go into one list in call order, while pattern
 * numbers, parameter ids and view updates are kept apart from it. Queries are answered from public
 * fields or fixed numbers, so a test sets the fields before it runs the processor.
 */
#pragma once

// For tests only: a user callback that records what the processor tells it,
// and a maker of small combinations.

#include "swc/swci/csewcombinationstitches.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/csegment.h"
#include "usp/usp/ielementfactory.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <string>
#include <vector>

namespace USP::test {

class CRecordingUserCB : public USPI::IUniversalSewingProcessorUserCB {
public:
    void forwardParameterKey(PARI::PARAM_ID) override {}
    void combinationRemoved() override { events.push_back("removed"); }
    void combinationInitialized() override { events.push_back("initialized"); }
    bool securingStitchesLoaded() override { return false; }
    bool queryUserOption() override { return userOption; }
    // The event is recorded before the answer is given, so a refused initialization shows up in
    // the list too.
    bool initCombination() override
    {
        events.push_back("init");
        return initAnswer;
    }
    // The fixed answers 1, 2 and 3 here and 4 from passPairFromGenerator() differ, so a value seen
    // later tells which call it came from.
    std::int32_t queryForGeneratorFirst() override { return 1; }
    std::int32_t queryForGeneratorSecond() override { return 2; }
    std::int32_t queryForGeneratorThird() override { return 3; }
    void prepareForNewCombination() override { events.push_back("prepare"); }
    void aboutToEditCombination() override {}
    void forwardSecondParameterKey(PARI::PARAM_ID) override {}
    void combinationChanged() override { events.push_back("changed"); }
    void patternModified(std::int32_t pattern) override { modified.push_back(pattern); }
    void combinationChangeFailed() override { events.push_back("failed"); }
    void combinationReprocessed() override { ++reprocessed; }
    std::int32_t passPairFromGenerator(PARI::PARAM_ID, bool) override { return 4; }
    // The parameter must not be null. Its id is kept, its value is not.
    void notifyParameter(PARI::CParameterPtr parameter) override { notified.push_back(parameter->getId()); }
    void updateView(std::int32_t, const PARI::CParameter*, double) override { ++views; }
    void combinationProcessed() override { events.push_back("processed"); }
    void combinationSelected(bool) override { events.push_back("selected"); }
    void exportSaved(bool) override {}
    void selectionChanged() override {}
    PARI::CParameterPtr getSelectionInfo() override { return {}; }
    bool hasFeature() override { return false; }
    RcElementPtr deliverPatternCombination() override { return delivered; }
    void selectPattern(std::int32_t) override {}
    // Gives a plain pointer while the field keeps its own hold on the stitches; null until a test
    // sets them.
    SWCI::CSewCombinationStitches* getStitchSnapShot(bool) override { return stitches.get(); }

    bool initAnswer = true;
    MMU::CRcPtr<SWCI::CSewCombinationStitches> stitches;
    bool userOption = false;
    RcElementPtr delivered;
    std::vector<std::string> events;
    std::vector<PARI::PARAM_ID> notified;
    std::vector<std::int32_t> modified;
    std::int32_t views = 0;
    std::int32_t reprocessed = 0;
};

// Patterns of one segment each, with the given action X steps.
inline RcElementPtr makeCombination(IElementFactory& factory, const std::vector<std::vector<float>>& patterns)
{
    // The factory has to create all four levels, as its results are used without a null check. The
    // steps { { 1, 2 }, {} } give one pattern with actions at X 1 and 2, and a second whose
    // segment is empty.
    RcElementPtr made(factory.createCombination());
    for (const std::vector<float>& steps : patterns) {
        AElement* pattern = factory.createPattern();
        made->addChild(pattern);
        AElement* segment = factory.createSegment();
        pattern->addChild(segment);
        for (float x : steps) {
            AElement* action = factory.createAction();
            action->setX(x);
            segment->addChild(action);
        }
    }
    // The counted pointer returned holds the combination, which in turn was given each pattern by
    // addChild().
    return made;
}

} // namespace USP::test
