#pragma once

#include "parameters/pari/cparametercmd.h"

#include <cstdint>
#include <string>

namespace PARI {

// Whether Value lies within the ranges of a published vector parameter
// (pairs of start and end). An int vector compares Value truncated to an
// integer and ignores Tolerance; a double vector takes Tolerance around
// every edge. Tests once, no waiting.
class CCmdPARInRangeVector : public CParameterCmd<CCmdPARInRangeVector> {
public:
    ZEL_COMMAND(CCmdPARInRangeVector)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Parameter", &CCmdPARInRangeVector::mParameter),
            CMDI::attribute("Value", &CCmdPARInRangeVector::mValue),
            CMDI::attribute("Tolerance", &CCmdPARInRangeVector::mTolerance));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void onSessionSet() override { resolveLayered(mParameter, mLayer); }
    void doExecute() override;

    std::int32_t getLayer() const { return mLayer; }

    std::string mParameter;
    double mValue = 0.0;
    double mTolerance = 0.0;

private:
    std::int32_t mLayer = LAYER_TEMP;
};

} // namespace PARI
