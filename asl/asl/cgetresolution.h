#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <array>

namespace ASL {

// A sensor resolution: the letter, then an IEEE-754 single, most
// significant byte first. A value counts once it came N + 1 times in a row
// (N the retry maximum); N + 1 differing readings fail.
class CGetResolution : public CVsrSingleCommand {
public:
    void setRetryMax(std::uint16_t maximum) { mRetryMax = maximum; }
    std::uint16_t getRetryMax() const { return mRetryMax; }
    void resetReadings();
    void evaluate() override;

protected:
    using TSetter = void (CVsrVersions::*)(float);
    CGetResolution(
        CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions, const char* name, char letter, TSetter setter);

private:
    void askAgain();

    std::uint8_t mLetter;
    CVsrVersions* mVersions;
    TSetter mSetter;
    std::uint16_t mRetryMax = 0;
    std::uint16_t mMatching = 0;
    std::uint16_t mDiffering = 0;
    std::array<std::uint8_t, 4> mPrevious {};
};

class CGetResolutionX : public CGetResolution {
public:
    CGetResolutionX(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions);
};

class CGetResolutionY : public CGetResolution {
public:
    CGetResolutionY(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions);
};

} // namespace ASL
