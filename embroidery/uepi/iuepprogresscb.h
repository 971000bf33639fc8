/*
 * Receives the progress and the end of a recalculation; both callbacks default to doing nothing.
 */
#pragma once

#include <cstdint>

namespace UEPI {

class IUepProgressCB {
public:
    virtual ~IUepProgressCB() = default;
    virtual void onProgress(std::int32_t /*percent*/) {}
    virtual void onDone(bool /*success*/) {}
};

} // namespace UEPI
