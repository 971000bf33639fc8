#pragma once

#include <cstdint>

namespace ESP {

// What the engine learns of one input stitch besides its move: word 0 is the
// kind (0, 2, 3, 88 or 89), the other words are spare codes.
struct CStitchAttributes {
    std::int32_t words[5] = { 0, 0, 0, 0, 0 };
};

// The recalculation engine's only link to its data: it reads the input
// records one by one and hands back the output records.
class IEspDataProvider {
public:
    // The next input move and its attributes; false when there is none.
    virtual bool getNextStitch(std::int32_t& dx, std::int32_t& dy, CStitchAttributes& attributes) = 0;
    // One output record; dx and dy are taken as their low byte.
    virtual void putStitch(const std::int32_t& dx, const std::int32_t& dy, const std::int32_t& kind) = 0;

protected:
    ~IEspDataProvider() = default;
};

} // namespace ESP
