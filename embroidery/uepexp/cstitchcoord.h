/*
 * Defines the stitch point that designs are made of: a position, a type, a byte of flags and a
 * link to the next point. Points form singly linked chains but do not own their successors, so
 * whoever holds a chain has to delete it point by point. Creation and deletion go through the
 * class's own operator new and delete.
 */
#pragma once

#include "embroidery/uepi/istitchcoord.h"

#include <cstddef>
#include <cstdint>

namespace UEPExp {

// Stitch types of the design model.
enum EStitchType : std::uint8_t {
    eStitch = 0,
    eJump = 1,
    eColorChange = 2,
    eNoOutput = 3,
    eFileTrim = 4,
    eAutoTrim = 5,
    eMarker = 6,
    eRunA1 = 7,
    eRunA0 = 8,
    eConnection = 9,
};

// One stitch point: taken from the stitch-point pool, so `new` answers null
// when the pool refuses.
class CStitchCoord : public UEPI::IStitchCoord {
public:
    // Set on new points unless the caller passes other flags; setFlags replaces the whole byte,
    // this bit included.
    static constexpr std::uint8_t kKeepFlag = 0x80;

    CStitchCoord() = default;
    CStitchCoord(float x, float y, std::uint8_t type, std::uint8_t flags = kKeepFlag)
        : mX(x)
        , mY(y)
        , mFlags(flags)
        , mType(type)
    {
    }
    // Leaves mNext null, so that a copy never points into the chain of the original.
    CStitchCoord(const CStitchCoord& other)
        : mX(other.mX)
        , mY(other.mY)
        , mFlags(other.mFlags)
        , mType(other.mType)
    {
    }
    CStitchCoord& operator=(const CStitchCoord&) = delete;

    // Being noexcept, a null result makes the new expression yield null without running the
    // constructor. Callers must test the pointer.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);

    // An unlinked copy, or null when the pool refuses.
    CStitchCoord* clone() const { return new CStitchCoord(*this); }

    // Only jumps and connections are excluded; trims and colour changes count as stitches here.
    bool isStitch() const override { return mType != eJump && mType != eConnection; }
    std::uint8_t getFlags() const override { return mFlags; }
    std::uint8_t getType() const override { return mType; }
    void getPosition(std::uint32_t& x, std::uint32_t& y) const override;
    bool isNotColorChange() const override { return mType != eColorChange; }
    bool isTrim() const override { return mType == eFileTrim || mType == eAutoTrim; }

    bool isKept() const { return (mFlags & kKeepFlag) != 0; }
    // Sets (on) or clears the bits of mask.
    void setFlag(std::uint8_t mask, bool on) { mFlags = on ? (mFlags | mask) : (mFlags & ~mask); }
    void setFlags(std::uint8_t flags) { mFlags = flags; }
    void setType(std::uint8_t type) { mType = type; }
    float getX() const { return mX; }
    float getY() const { return mY; }
    void setPosition(float x, float y)
    {
        mX = x;
        mY = y;
    }
    CStitchCoord* getNextCoord() const { return mNext; }
    void setNextCoord(CStitchCoord* next) { mNext = next; }

private:
    CStitchCoord* mNext = nullptr;
    float mX = 0.0F;
    float mY = 0.0F;
    std::uint8_t mFlags = kKeepFlag;
    std::uint8_t mType = eStitch;
};

} // namespace UEPExp
