/*
 * Holds the limits for one mode as plain members that the serialiser reads and writes through
 * describe().
 */
#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace ASL {

// The stitch-length range of one foot mode, in µm.
class CASLStitchLengthRange : public SERI::IComplexType {
public:
    // The tests ask the class factory for this name to see whether the classes are registered.
    static constexpr const char* kClassName = "CASLStitchLengthRange";

    CASLStitchLengthRange() = default;
    CASLStitchLengthRange(std::int32_t mode, std::uint32_t minLength, std::uint32_t maxLength)
        : mMode(mode)
        , mMinLength(minLength)
        , mMaxLength(maxLength)
    {
    }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    // An id that is set is dropped; getObjectId() stays 0.
    void setObjectId(std::uint16_t) override {}

    std::int32_t mMode = 0;
    std::uint32_t mMinLength = 0;
    std::uint32_t mMaxLength = 0;
};

} // namespace ASL
