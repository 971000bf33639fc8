#pragma once

#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>

namespace IOPI {
class IAnalogOutput;
class IDigitalOutput;
} // namespace IOPI

namespace LMSFum {

class CLMSFumConfiguration;

// Drives the sensitivities of the sensor's channels A and B
// ("aoLmsChannelA", "aoLmsChannelB") and its filter ("doLmsFilter").
class CSensitivityAdjust {
public:
    static constexpr const char* kChannelA = "aoLmsChannelA";
    static constexpr const char* kChannelB = "aoLmsChannelB";
    static constexpr const char* kFilter = "doLmsFilter";

    // Looks the three points up; false only without an IO-point registry.
    bool resolve();
    void readConfiguration(const CLMSFumConfiguration& configuration);
    // Prepares the outputs and sets them to the calibrated values and the
    // filter off; a point that is missing or refuses fails the token.
    void initialize(SYMI::CConfirmationTokenPtr token);

    void setSensitivityA(std::int32_t value);
    void setSensitivityB(std::int32_t value);
    void enableFilter();
    void disableFilter();
    std::int32_t getMaxValue() const { return mMaxValue; }
    std::int32_t getSensitivityA() const { return mSensitivityA; }
    std::int32_t getSensitivityB() const { return mSensitivityB; }

private:
    std::int32_t mMaxValue = 0;
    std::int32_t mSensitivityA = 0;
    std::int32_t mSensitivityB = 0;
    IOPI::IDigitalOutput* mFilter = nullptr;
    IOPI::IAnalogOutput* mChannelA = nullptr;
    IOPI::IAnalogOutput* mChannelB = nullptr;
};

} // namespace LMSFum
