#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IOPI {

// The measured step times of one stepper motion, for diagnostics.
class CMsgIOPStepperTiming : public MSGI::CTypedMessage<CMsgIOPStepperTiming> {
public:
    ZEL_MESSAGE(CMsgIOPStepperTiming)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("StepperName", &CMsgIOPStepperTiming::mStepperName),
            MSGI::attribute("SteppingTimesUs", &CMsgIOPStepperTiming::mSteppingTimesUs));
    }

    const std::string& getStepperName() const { return mStepperName; }
    const std::vector<std::int32_t>& getSteppingTimesUs() const { return mSteppingTimesUs; }

    std::string mStepperName;
    std::vector<std::int32_t> mSteppingTimesUs;
};

} // namespace IOPI
