#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

struct SScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// An off-screen surface handed out by the screen; the caller owns it.
class IOffscreenScreen {
public:
    virtual ~IOffscreenScreen() = default;
};

class IGraphicScreen : public IIOPoint {
public:
    virtual IOffscreenScreen* createOffscreenScreen(const SScreenRect& rect) = 0;
    virtual void invalidate(const SScreenRect& rect) = 0;
    // The shown frame: data and its two sizes; false when there is none.
    virtual bool getFrameBuffer(const std::uint32_t*& data, std::uint32_t& width, std::uint32_t& height)
    {
        (void)data;
        (void)width;
        (void)height;
        return false;
    }
    virtual bool isVisible() { return false; }
};

} // namespace IOPI
