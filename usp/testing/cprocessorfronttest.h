#pragma once

// For tests only: a user callback that records what the processor tells it.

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
    bool queryUserOption() override { return false; }
    bool initCombination() override
    {
        events.push_back("init");
        return initAnswer;
    }
    std::int32_t queryForGeneratorFirst() override { return 1; }
    std::int32_t queryForGeneratorSecond() override { return 2; }
    std::int32_t queryForGeneratorThird() override { return 3; }
    void prepareForNewCombination() override { events.push_back("prepare"); }
    void aboutToEditCombination() override {}
    void forwardSecondParameterKey(PARI::PARAM_ID) override {}
    void combinationChanged() override { events.push_back("changed"); }
    void patternModified(std::int32_t) override {}
    void combinationChangeFailed() override { events.push_back("failed"); }
    void combinationReprocessed() override {}
    std::int32_t passPairFromGenerator(PARI::PARAM_ID, bool) override { return 4; }
    void notifyParameter(PARI::CParameterPtr parameter) override { notified.push_back(parameter->getId()); }
    void updateView(std::int32_t, const PARI::CParameter*, double) override {}
    void combinationProcessed() override { events.push_back("processed"); }
    void combinationSelected(bool) override { events.push_back("selected"); }
    void exportSaved(bool) override {}
    void selectionChanged() override {}
    PARI::CParameterPtr getSelectionInfo() override { return {}; }
    bool hasFeature() override { return false; }
    RcElementPtr deliverPatternCombination() override { return {}; }
    void selectPattern(std::int32_t) override {}

    bool initAnswer = true;
    std::vector<std::string> events;
    std::vector<PARI::PARAM_ID> notified;
};

} // namespace USP::test
