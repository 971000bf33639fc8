#pragma once

#include <cstdint>

namespace EBYI {

// The hoop on the embroidery module: which hoop definition applies, its
// geometry, whether a point lies inside it, the parts of the Mega hoop and
// the hoop position. Exactly one exists, registered by the embroidery
// manager; users on any thread look it up here.
class IEbyHoop {
public:
    virtual ~IEbyHoop() = default;
    // Publishes a status of no hoop, finished, at (0, 0).
    virtual void clearHoopStatus() = 0;
    virtual std::int32_t getPositionX() = 0;
    virtual std::int32_t getPositionY() = 0;
    virtual std::int32_t getBobbinChangePositionX() = 0;
    virtual std::int32_t getBobbinChangePositionY() = 0;
    virtual std::uint32_t getDetectedHoopOriginalId() { return 0; }
    virtual std::uint16_t getHoopType() = 0;
    virtual bool isPointInHoop(std::uint16_t key, std::int32_t x, std::int32_t y) = 0;
    virtual bool isPointInCurrentHoop(std::int32_t x, std::int32_t y) = 0;
    virtual bool isPointInCurrentHoopOfSet(std::int32_t x, std::int32_t y) = 0;
    virtual std::uint32_t getDetectedHardwareId() { return 0; }
    virtual std::int32_t getHoopCentreX() = 0;
    virtual std::int32_t getHoopCentreY() = 0;
    virtual std::int32_t getStartPointX() = 0;
    virtual std::int32_t getStartPointY() = 0;
    virtual std::int32_t getHoopHeight() = 0;
    virtual bool isHoopKnown() = 0;
    virtual std::int32_t getHoopWidth() = 0;
    virtual std::uint16_t getMegaHoopPart(std::int32_t x, std::int32_t y) = 0;
    virtual std::int32_t getAuxiliaryPositionX() { return 0; }
    virtual std::int32_t getAuxiliaryPositionY() { return 0; }
    virtual std::int32_t getDefaultPositionX() = 0;
    virtual std::int32_t getDefaultPositionY() = 0;
    virtual std::int32_t getMegaHoopOffset(std::uint16_t fromKey, std::uint16_t toKey) = 0;
    // Publishes the hoop type, the status and the stored position.
    virtual void sendHoopStatus(std::int32_t movingStatus) = 0;
    virtual void onModuleHoopCode(std::int32_t code) = 0;
    virtual void setPositionX(std::int32_t x) = 0;
    virtual void setPositionY(std::int32_t y) = 0;

    // Registers the hoop once; a second one or none is a program error.
    static void setInstance(IEbyHoop* hoop);
    // None until a hoop is registered.
    static IEbyHoop* getInstance();
    // Forgets the hoop when it is this one (its destruction).
    static void clearInstance(IEbyHoop* hoop);
};

} // namespace EBYI
