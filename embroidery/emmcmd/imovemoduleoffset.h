#pragma once

#include <cstdint>
#include <string>

namespace EMMCmd {

// The generation's move by a new correction offset. evaluateResponse:
// 0 done, 1 failed, 2 not this request's answer or acknowledged and
// waiting.
class IMoveModuleOffset {
public:
    virtual ~IMoveModuleOffset() = default;
    virtual std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) = 0;
    virtual std::int32_t executeCmd(std::int32_t offsetX, std::int32_t offsetY) = 0;

    std::int32_t mExpectedAnswerSize = 8;
};

} // namespace EMMCmd
