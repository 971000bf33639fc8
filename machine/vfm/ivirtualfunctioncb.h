#pragma once

#include <cstdint>

namespace VFM {

// The callback of one virtual function.
class IVirtualFunctionCB {
public:
    virtual ~IVirtualFunctionCB() = default;
    // The function fired.
    virtual void onVirtualFunction() = 0;
    // Where the callback is registered in its handler; 0 when it is not.
    std::int32_t getIndex() const { return mIndex; }
    void setIndex(std::int32_t index) { mIndex = index; }

private:
    std::int32_t mIndex = 0;
};

} // namespace VFM
