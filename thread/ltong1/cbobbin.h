#pragma once

#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>

namespace IOPI {
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace LTONG1 {

// Reads the bobbin-rotation counter: the byte-wise counter when its three
// points are there, else "diLtoAbCounter".
class CBobbin {
public:
    static constexpr const char* kCounter = "diLtoAbCounter";
    static constexpr const char* kLowByte = "diUFUABCountFPGA0";
    static constexpr const char* kHighByte = "diUFUABCountFPGA1";
    static constexpr const char* kFreeze = "doUFUABCountFPGAFreeze";

    ~CBobbin();
    // Picks the inputs; fails the token when the plain counter is needed and
    // cannot be used.
    void initialize(SYMI::CConfirmationTokenPtr token);
    void latchCounter();
    // The signed change since the last reading.
    std::int32_t getIncrements();
    bool isByteWise() const { return mLowByte != nullptr; }

private:
    std::int32_t read();

    std::int32_t mLast = 0;
    IOPI::IDigitalInput* mCounter = nullptr;
    IOPI::IDigitalInput* mLowByte = nullptr;
    IOPI::IDigitalInput* mHighByte = nullptr;
    IOPI::IDigitalOutput* mFreeze = nullptr;
};

} // namespace LTONG1
