#pragma once

#include "frame/mmu/crcptr.h"

#include <cstdint>

namespace USPI {

class IUspDualLayeredCommand;

using RcUspDualLayeredCommandPtr = MMU::CRcPtr<IUspDualLayeredCommand>;

// The stitch command that leaves the stitch-pattern processor: an absolute
// layer (needle position X and Y) and a relative layer (fabric feed X and
// Y), with the command type, break mode, orientation angle, thread tension
// and five flags. The sewing controller sees only this interface. Commands
// are counted; the last release destroys one.
class IUspDualLayeredCommand {
public:
    virtual void addRef() = 0;
    // A new command with one reference held by the result.
    virtual RcUspDualLayeredCommandPtr clone() const = 0;
    virtual double getPositionX() const = 0;
    virtual double getOrientationAngle() const = 0;
    // 0 none, 1 to 3 the break mode at the end.
    virtual std::int32_t getBreakMode() const = 0;
    virtual double getFabricFeedX() const = 0;
    virtual double getFabricFeedY() const = 0;
    // Two values nothing in the program sets.
    virtual float getAuxiliaryX() const = 0;
    virtual float getAuxiliaryY() const = 0;
    virtual bool getBreakFlag() const = 0;
    virtual bool getConstructorFlag() const = 0;
    virtual bool isForceStitchInStitch() const = 0;
    // Split by the compiler because it exceeded the feed ranges.
    virtual bool isPartial() const = 0;
    virtual bool isZeroStitch() const = 0;
    // The needle position X as first given.
    virtual double getInitialPositionX() const = 0;
    // -1.0: none given.
    virtual float getThreadTension() const = 0;
    // 10 sew, 11 move (the stitch command types).
    virtual std::int32_t getType() const = 0;
    virtual double getPositionY() const = 0;
    virtual void release() = 0;
    virtual void setPositionX(double x) = 0;
    virtual void setOrientationAngle(double angle) = 0;
    virtual void setBreakMode(std::int32_t mode) = 0;
    virtual void setFabricFeedX(double feed) = 0;
    virtual void setFabricFeedY(double feed) = 0;
    virtual void setBreakFlag(bool on) = 0;
    virtual void setForceStitchInStitch(bool on) = 0;
    virtual void setPartial(bool on) = 0;
    virtual void setZeroStitch(bool on) = 0;
    virtual void setInitialPositionX(double x) = 0;
    virtual void setThreadTension(float tension) = 0;
    virtual void setType(std::int32_t type) = 0;
    virtual void setPositionY(double y) = 0;

protected:
    ~IUspDualLayeredCommand() = default;
};

} // namespace USPI
