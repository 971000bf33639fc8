#pragma once

#include "embroidery/ebyi/idrivespeeditem.h"
#include "frame/mmu/cpooledclass.h"
#include "frame/ossi/ossiassert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace EMMCmd {

// The item of both module generations' common side: every getter answers
// its field and every setter stores its argument. Items come from a pool
// of their own; the ids count over the whole process.
class CDriveSpeedItem : public EBYI::IDriveSpeedItem, public MMU::CPooledClass<CDriveSpeedItem, 64> {
public:
    static constexpr const char* kClassName = "CDriveSpeedItem";

    // The pool's blocks fit this class only: a larger subclass is a fault
    // of its maker and goes to the heap after the report.
    static void* operator new(std::size_t size)
    {
        ZEL_ASSERT_AT("emmcmd\\defaultconfig\\cdrivespeeditem", 34, size == sizeof(CDriveSpeedItem));
        return CPooledClass::operator new(size);
    }
    static void operator delete(void* block) { CPooledClass::operator delete(block); }

    // Takes the next id.
    CDriveSpeedItem();
    // Takes every field, the id included.
    CDriveSpeedItem(const CDriveSpeedItem& other) = default;
    CDriveSpeedItem& operator=(const CDriveSpeedItem&) = delete;

    std::int32_t computeLength() override;
    std::int32_t getDirection() override { return mDirection; }
    std::int32_t getAuxiliaryValue() override { return mAuxiliaryValue; }
    std::int32_t getDeltaX() override { return mDeltaX; }
    std::int32_t getDeltaY() override { return mDeltaY; }
    std::int32_t getDesignDriveSpeed() override { return mDesignDriveSpeed; }
    std::int32_t getDriveSpeed() override { return mDriveSpeed; }
    double getReleaseConf() override { return mReleaseConf; }
    double getEfRelease() override { return mEfRelease; }
    double getEfStop() override { return mEfStop; }
    std::int32_t getItemId() override { return mItemId; }
    std::int32_t getTargetX() override { return mTargetX; }
    std::int32_t getTargetY() override { return mTargetY; }
    std::int32_t getRampSetId() override { return mRampSetId; }
    std::int32_t getStitchIndex() override { return mStitchIndex; }
    std::int32_t getLength() override { return mLength; }
    std::string getStitchType() override { return mStitchType; }
    std::int32_t getStopReason() override { return mStopReason; }
    double getThreadUsage() override { return mThreadUsage; }
    std::int32_t getMoveTime() override { return mMoveTime; }
    double getDThreadUsage() override { return mDThreadUsage; }
    double getReleaseFactor() override { return mReleaseFactor; }
    bool isExtendedMove() override { return mExtendedMove; }
    void setDirection(std::int32_t direction) override { mDirection = direction; }
    void setAuxiliaryValue(std::int32_t value) override { mAuxiliaryValue = value; }
    void setDeltaX(std::int32_t dx) override { mDeltaX = dx; }
    void setDeltaY(std::int32_t dy) override { mDeltaY = dy; }
    void setDesignDriveSpeed(std::int32_t speed) override { mDesignDriveSpeed = speed; }
    void setSpeed(std::int32_t speed) override { mDriveSpeed = speed; }
    void setReleaseConf(double value) override { mReleaseConf = value; }
    void setEfRelease(double value) override { mEfRelease = value; }
    void setPositionX(std::int32_t x) override { mTargetX = x; }
    void setPositionY(std::int32_t y) override { mTargetY = y; }
    void setRampSetId(std::int32_t id) override { mRampSetId = id; }
    void setStitchIndex(std::int32_t index) override { mStitchIndex = index; }
    void setLength(std::int32_t length) override { mLength = length; }
    void setStitchType(std::string type) override { mStitchType = std::move(type); }
    void setStopReason(std::int32_t reason) override { mStopReason = reason; }
    void setThreadUsage(double usage) override { mThreadUsage = usage; }
    void setMoveTime(std::int32_t ms) override { mMoveTime = ms; }
    void setDThreadUsage(double usage) override { mDThreadUsage = usage; }
    void setReleaseFactor(double factor) override { mReleaseFactor = factor; }
    void setExtendedMove(bool extended) override { mExtendedMove = extended; }

    // The id the next new item takes.
    static std::int32_t peekNextItemId();

private:
    std::int32_t mDirection = 0;
    std::int32_t mAuxiliaryValue = 0;
    std::int32_t mDeltaX = 0;
    std::int32_t mDeltaY = 0;
    std::string mStitchType;
    std::int32_t mLength = 0;
    double mReleaseFactor = 0.275;
    std::int32_t mDesignDriveSpeed = 100;
    std::int32_t mDriveSpeed = 100;
    double mReleaseConf = 0.0;
    double mEfRelease = 0.0;
    double mEfStop = 0.0;
    std::int32_t mItemId;
    std::int32_t mMoveTime = 0;
    std::int32_t mTargetX = 0;
    std::int32_t mTargetY = 0;
    std::int32_t mRampSetId = 0;
    std::int32_t mStitchIndex = 0;
    std::int32_t mStopReason = eStitch;
    double mThreadUsage = 0.0;
    double mDThreadUsage = 0.0;
    bool mExtendedMove = false;
};

// Makes and copies pooled CDriveSpeedItem objects.
class CDriveSpeedItemFactory : public EBYI::IDriveSpeedItemFactory {
public:
    // None for an item of another class.
    EBYI::IDriveSpeedItem* cloneItem(EBYI::IDriveSpeedItem* item) override;
    EBYI::IDriveSpeedItem* createItem() override;

    // At start-up, before the module command manager: installs a factory
    // when none is installed.
    static void install();
};

} // namespace EMMCmd
