#pragma once

#include "io/iopi/cstepperrampstrategywithchildren.h"

#include <string>

namespace IOPI {

// The root of a ramp-strategy tree, as a file holds it. A root made by its
// default constructor lives by value in its owner: it holds one reference
// on itself for its whole life, so that a holder of a counted reference to
// it never deletes it. A root on the heap comes from createCounted (the
// class factory's creator), counted like every strategy.
class CStepperRampStrategyRoot : public CStepperRampStrategyWithChildren {
public:
    CStepperRampStrategyRoot();
    ~CStepperRampStrategyRoot() override;

    static CStepperRampStrategyRoot* createCounted();

    const char* getClassName() const override { return "CStepperRampStrategyRoot"; }
    std::uint16_t getActualTime(std::int32_t steps, std::int32_t limit) const override;
    std::int32_t getTime(std::int32_t& steps) const override;
    void applyDry(std::int32_t& steps, std::int32_t& timeUs) const override;
    bool isSpecial() const override;

    // Drops every child, then reads the tree from the file, relative names
    // from "V:" (a name ending in "xml" compact XML, else the string form).
    // False when the file cannot be read, is not of the form, or holds a
    // proxy whose strategy no strategy of the tree answers; the reason is
    // traced.
    bool loadFromFile(const std::string& fileName);

private:
    struct CCounted {};
    explicit CStepperRampStrategyRoot(CCounted);

    bool mEmbedded;
};

} // namespace IOPI
