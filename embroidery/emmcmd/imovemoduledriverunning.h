#pragma once

#include <cstdint>
#include <string>

namespace EMMCmd {

// The generation's move while the main drive runs; one object serves every
// drive-running command. Results as the position move's.
class IMoveModuleDriveRunning {
public:
    virtual ~IMoveModuleDriveRunning() = default;
    virtual std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) = 0;
    virtual std::int32_t executeCmd(
        std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
        = 0;
    virtual std::int32_t executeCmd(std::int32_t x, std::int32_t y) = 0;
};

} // namespace EMMCmd
