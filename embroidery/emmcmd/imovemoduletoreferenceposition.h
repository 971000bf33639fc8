#pragma once

#include <cstdint>
#include <string>

namespace EMMCmd {

// The generation's move to a position. With transform the position is in
// machine coordinates and is converted first; drive bytes go to the module
// unchanged. evaluateResponse: 0 done, 1 failed, 2 not this request's
// answer, 3 acknowledged and waiting for the final answer.
class IMoveModuleToReferencePosition {
public:
    virtual ~IMoveModuleToReferencePosition() = default;
    virtual std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) = 0;
    virtual std::int32_t executeCmd(std::int32_t x, std::int32_t y, bool transform) = 0;
    virtual std::int32_t executeCmd(
        std::int32_t x, std::int32_t y, bool transform, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
        = 0;

    std::int32_t mExpectedAnswerSize = 8;
};

} // namespace EMMCmd
