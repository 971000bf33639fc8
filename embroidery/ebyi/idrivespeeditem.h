#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace EBYI {

// One module move of a design: the stitch it was made for, its target and
// delta, what the machine does after it (its stop reason) and the speeds,
// stop-signal and thread values of the move. The design driver's queue
// owns the items; script commands read, copy and insert them.
class IDriveSpeedItem {
public:
    // The stop reasons the design driver gives from the stitch records.
    enum EStopReason : std::int32_t {
        eEndOfLayer = 0,
        eEndOfDesign = 1,
        eManualCut = 2,
        eStitch = 3,
        eOutOfHoop = 5,
        eJump = 7,
        eTrim = 8,
        eAutoTrim = 9,
        eLooping = 10,
        eTacking = 11,
        eLongStitch = 12,
    };

    virtual ~IDriveSpeedItem() = default;
    // Rounds the delta's length, stores it and answers it.
    virtual std::int32_t computeLength() = 0;
    virtual std::int32_t getDirection() = 0;
    virtual std::int32_t getAuxiliaryValue() = 0;
    virtual std::int32_t getDeltaX() = 0;
    virtual std::int32_t getDeltaY() = 0;
    virtual std::int32_t getDesignDriveSpeed() = 0;
    virtual std::int32_t getDriveSpeed() = 0;
    virtual double getReleaseConf() = 0;
    virtual double getEfRelease() = 0;
    virtual double getEfStop() = 0;
    virtual std::int32_t getItemId() = 0;
    virtual std::int32_t getTargetX() = 0;
    virtual std::int32_t getTargetY() = 0;
    virtual std::int32_t getRampSetId() = 0;
    virtual std::int32_t getStitchIndex() = 0;
    virtual std::int32_t getLength() = 0;
    virtual std::string getStitchType() = 0;
    virtual std::int32_t getStopReason() = 0;
    virtual double getThreadUsage() = 0;
    virtual std::int32_t getMoveTime() = 0;
    virtual double getDThreadUsage() { return 0.0; }
    // The thread tension of the move.
    virtual double getReleaseFactor() = 0;
    virtual bool isExtendedMove() { return false; }
    virtual void setDirection(std::int32_t) {}
    virtual void setAuxiliaryValue(std::int32_t value) = 0;
    virtual void setDeltaX(std::int32_t dx) = 0;
    virtual void setDeltaY(std::int32_t dy) = 0;
    virtual void setDesignDriveSpeed(std::int32_t speed) = 0;
    virtual void setSpeed(std::int32_t speed) = 0;
    virtual void setReleaseConf(double value) = 0;
    virtual void setEfRelease(double value) = 0;
    virtual void setPositionX(std::int32_t x) = 0;
    virtual void setPositionY(std::int32_t y) = 0;
    virtual void setRampSetId(std::int32_t id) = 0;
    virtual void setStitchIndex(std::int32_t index) = 0;
    virtual void setLength(std::int32_t length) = 0;
    virtual void setStitchType(std::string type) = 0;
    virtual void setStopReason(std::int32_t reason) = 0;
    virtual void setThreadUsage(double usage) = 0;
    virtual void setMoveTime(std::int32_t) {}
    virtual void setDThreadUsage(double) {}
    virtual void setReleaseFactor(double factor) = 0;
    virtual void setExtendedMove(bool extended) = 0;
    // One CSV row at info level, after the header row while the flag is
    // set; with info off the flag is set so that the header comes again.
    virtual void writeTraceRow(TCSI::CTraceArea& area, bool& header);
};

// Makes the items of the installed module generation.
class IDriveSpeedItemFactory {
public:
    virtual ~IDriveSpeedItemFactory() = default;
    // A new item equal to the given one; none for an item of another kind.
    virtual IDriveSpeedItem* cloneItem(IDriveSpeedItem* item) = 0;
    virtual IDriveSpeedItem* createItem() = 0;

    static IDriveSpeedItemFactory* getInstance();
    // No checks: a generation replaces the installed factory.
    static void setInstance(IDriveSpeedItemFactory* factory);
    // Deletes the installed factory and empties the slot.
    static void deleteInstance();
    // Through the installed factory; none without one.
    static IDriveSpeedItem* cloneWithInstalled(IDriveSpeedItem* item);
    static IDriveSpeedItem* createWithInstalled();
};

} // namespace EBYI
