#pragma once

#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmdtansel/drivespeedkernel.h"
#include "frame/mmu/cpooledclass.h"

#include <cstdint>
#include <string>

namespace EMMCmdTansel {

// The first generation's item: it carries a stitch's geometry into the
// drive-speed kernel and the kernel's 48-byte "A" frame out. Its release
// getters answer the frame's newRelease, its stop getter preReleaseTimeUs.
// Items come from a pool of their own; the ids count over the process.
class CDriveSpeedItemTansel : public EBYI::IDriveSpeedItem, public MMU::CPooledClass<CDriveSpeedItemTansel, 32> {
public:
    static constexpr const char* kClassName = "CDriveSpeedItemTansel";

    // Bound to the factory's kernel state (none: the item never computes).
    explicit CDriveSpeedItemTansel(SKernelState* kernel);
    // A new id and a fresh calculation; the geometry and the kernel inputs
    // are taken over.
    CDriveSpeedItemTansel(const CDriveSpeedItemTansel& other);
    CDriveSpeedItemTansel& operator=(const CDriveSpeedItemTansel&) = delete;
    ~CDriveSpeedItemTansel() override;

    std::int32_t computeLength() override { return getLength(); }
    std::int32_t getDirection() override;
    std::int32_t getAuxiliaryValue() override { return mAuxiliaryValue; }
    std::int32_t getDeltaX() override { return mDeltaX; }
    std::int32_t getDeltaY() override { return mDeltaY; }
    std::int32_t getDesignDriveSpeed() override { return static_cast<std::int32_t>(mOutputs.designDriveSpeed); }
    std::int32_t getDriveSpeed() override { return mDriveSpeed; }
    double getReleaseConf() override { return mFrame.newRelease; }
    double getEfRelease() override { return mFrame.newRelease; }
    double getEfStop() override { return mFrame.preReleaseTimeUs; }
    std::int32_t getItemId() override { return mId; }
    std::int32_t getTargetX() override { return mTargetX; }
    std::int32_t getTargetY() override { return mTargetY; }
    std::int32_t getRampSetId() override { return mId; }
    std::int32_t getStitchIndex() override { return mStitchIndex; }
    std::int32_t getLength() override;
    std::string getStitchType() override { return mStitchType; }
    std::int32_t getStopReason() override { return mStopReason; }
    double getThreadUsage() override { return mInputs.dThreadUsage; }
    std::int32_t getMoveTime() override;
    double getDThreadUsage() override { return 0.0; }
    double getReleaseFactor() override { return mReleaseFactor; }
    bool isExtendedMove() override { return true; }
    void setDirection(std::int32_t) override {}
    void setAuxiliaryValue(std::int32_t value) override { mAuxiliaryValue = value; }
    void setDeltaX(std::int32_t dx) override;
    void setDeltaY(std::int32_t dy) override;
    // The speed limit; the design speed goes down to it.
    void setDesignDriveSpeed(std::int32_t limit) override;
    void setSpeed(std::int32_t speed) override;
    void setReleaseConf(double value) override;
    void setEfRelease(double) override {}
    void setPositionX(std::int32_t x) override;
    void setPositionY(std::int32_t y) override;
    void setRampSetId(std::int32_t) override {}
    void setStitchIndex(std::int32_t index) override { mStitchIndex = index; }
    void setLength(std::int32_t) override {}
    void setStitchType(std::string type) override { mStitchType = std::move(type); }
    void setStopReason(std::int32_t reason) override { mStopReason = reason; }
    void setThreadUsage(double usage) override { mInputs.dThreadUsage = usage; }
    void setMoveTime(std::int32_t) override {}
    void setDThreadUsage(double) override {}
    void setReleaseFactor(double factor) override { mReleaseFactor = factor; }
    void setExtendedMove(bool) override {}
    // The first generation writes its own lines (writeCsvLine).
    void writeTraceRow(TCSI::CTraceArea& area, bool& header) override { writeCsvLine(area, header); }

    // Runs the kernel on the stitch when it needs it.
    void CalculateBuffer();
    // Builds the module frame for the speed, calculating first when needed.
    void generateCmd(std::int32_t actualSpeed);
    // The frame, of its stored length; empty before one was built.
    std::string getFrame() const;
    void writeCsvLine(TCSI::CTraceArea& area, bool& header);

    bool needsCalculation() const { return mNeedsCalculation; }
    SKernelState* getKernel() const { return mKernel; }
    const SKernelInputs& getKernelInputs() const { return mInputs; }
    const SKernelOutputs& getKernelOutputs() const { return mOutputs; }
    std::uint32_t getNewRelease() const { return mFrame.newRelease; }
    std::int32_t getSpeedLimit() const { return mSpeedLimit; }

private:
    std::int32_t mAuxiliaryValue = 0;
    std::int32_t mDriveSpeed = 100;
    std::int32_t mDeltaX = 0;
    std::int32_t mDeltaY = 0;
    std::int32_t mTargetX = 0;
    std::int32_t mTargetY = 0;
    std::int32_t mId;
    bool mNeedsCalculation = true;
    std::int32_t mStitchIndex = 0;
    std::string mStitchType = "GS";
    std::int32_t mStopReason = eStitch;
    double mReleaseFactor = 0.275;
    SKernelState* mKernel;
    SFrameInputs mFrameInputs;
    SKernelFrame mFrame;
    SKernelInputs mInputs;
    SKernelOutputs mOutputs;
    std::int32_t mSpeedLimit = 0;
};

} // namespace EMMCmdTansel
