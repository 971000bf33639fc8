#pragma once

#include <cstdint>

namespace EMMCmd {

// Where a start position outside the current hoop would fit.
class IEbyStartPositionIsInHoopArea {
public:
    virtual ~IEbyStartPositionIsInHoopArea() = default;
    // The key of the hoop that holds the point; 0 for none.
    virtual std::uint16_t getHoopTypeAt(std::int32_t, std::int32_t, std::int32_t) { return 0; }
    virtual bool isInOtherHoop(std::int32_t, std::int32_t) { return false; }
};

} // namespace EMMCmd
