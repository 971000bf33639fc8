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
    static constexpr std::uint8_t kKeepFlag = 0x80;

    CStitchCoord() = default;
    CStitchCoord(float x, float y, std::uint8_t type, std::uint8_t flags = kKeepFlag)
        : m_x(x), m_y(y), m_flags(flags), m_type(type)
    {
    }
    CStitchCoord(const CStitchCoord& other) : m_x(other.m_x), m_y(other.m_y), m_flags(other.m_flags), m_type(other.m_type) {}
    CStitchCoord& operator=(const CStitchCoord&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);

    // An unlinked copy, or null when the pool refuses.
    CStitchCoord* clone() const { return new CStitchCoord(*this); }

    bool isStitch() const override { return m_type != eJump && m_type != eConnection; }
    std::uint8_t getFlags() const override { return m_flags; }
    std::uint8_t getType() const override { return m_type; }
    void getPosition(std::uint32_t& x, std::uint32_t& y) const override;
    bool isNotColorChange() const override { return m_type != eColorChange; }
    bool isTrim() const override { return m_type == eFileTrim || m_type == eAutoTrim; }

    bool isKept() const { return (m_flags & kKeepFlag) != 0; }
    // Sets (on) or clears the bits of mask.
    void setFlag(std::uint8_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
    void setFlags(std::uint8_t flags) { m_flags = flags; }
    void setType(std::uint8_t type) { m_type = type; }
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    void setPosition(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    CStitchCoord* getNextCoord() const { return m_next; }
    void setNextCoord(CStitchCoord* next) { m_next = next; }

private:
    CStitchCoord* m_next = nullptr;
    float m_x = 0.0F;
    float m_y = 0.0F;
    std::uint8_t m_flags = kKeepFlag;
    std::uint8_t m_type = eStitch;
};

} // namespace UEPExp
