#pragma once

#include "usp/uspi/iuspduallayeredcommand.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/cfabricfeed.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace MMU {
class CPagedPool;
}

namespace USP {

// The dual-layered command the processor hands to the sewing controller,
// from a paged pool of its own (the heap when the pool is exhausted).
// Setters store their value unchanged; only construction checks the feeds.
class CUspDualLayeredCommand final : public USPI::IUspDualLayeredCommand {
public:
    // The argument order of the system (FFY before FFX). A feed outside
    // -1000 to 1000 becomes 0.0 with a warning; a type below 1 is an error
    // and an assertion report, the command keeps it. Null when neither the
    // pool nor the heap gives a block.
    static USPI::RcUspDualLayeredCommandPtr create(std::int32_t type, double positionX, double positionY,
        double fabricFeedY, double fabricFeedX, double orientationAngle, bool constructorFlag);
    // The same with the feeds by name.
    static USPI::RcUspDualLayeredCommandPtr create(std::int32_t type, double positionX, double positionY,
        CFabricFeedY fabricFeedY, CFabricFeedX fabricFeedX, double orientationAngle, bool constructorFlag)
    {
        return create(
            type, positionX, positionY, fabricFeedY.value, fabricFeedX.value, orientationAngle, constructorFlag);
    }

    // At the top of the count a further reference is an assertion report
    // and is not counted.
    void addRef() override;
    // Type, angle, feeds, positions, break mode, thread tension and the
    // break, constructor and zero-stitch flags; force stitch-in-stitch,
    // partial and the two auxiliary values start afresh.
    USPI::RcUspDualLayeredCommandPtr clone() const override;
    double getPositionX() const override { return mPositionX; }
    double getOrientationAngle() const override { return mOrientationAngle; }
    std::int32_t getBreakMode() const override { return mBreakMode; }
    double getFabricFeedX() const override { return mFabricFeedX; }
    double getFabricFeedY() const override { return mFabricFeedY; }
    float getAuxiliaryX() const override { return mAuxiliaryX; }
    float getAuxiliaryY() const override { return mAuxiliaryY; }
    bool getBreakFlag() const override { return mBreakFlag; }
    bool getConstructorFlag() const override { return mConstructorFlag; }
    bool isForceStitchInStitch() const override { return mForceStitchInStitch; }
    bool isPartial() const override { return mPartial; }
    bool isZeroStitch() const override { return mZeroStitch; }
    double getInitialPositionX() const override { return mInitialPositionX; }
    float getThreadTension() const override { return mThreadTension; }
    std::int32_t getType() const override { return mType; }
    double getPositionY() const override { return mPositionY; }
    // Releasing an unreferenced command is an assertion report.
    void release() override;
    void setPositionX(double x) override { mPositionX = x; }
    void setOrientationAngle(double angle) override { mOrientationAngle = angle; }
    void setBreakMode(std::int32_t mode) override { mBreakMode = mode; }
    void setFabricFeedX(double feed) override { mFabricFeedX = feed; }
    void setFabricFeedY(double feed) override { mFabricFeedY = feed; }
    void setBreakFlag(bool on) override { mBreakFlag = on; }
    void setForceStitchInStitch(bool on) override { mForceStitchInStitch = on; }
    void setPartial(bool on) override { mPartial = on; }
    void setZeroStitch(bool on) override { mZeroStitch = on; }
    void setInitialPositionX(double x) override { mInitialPositionX = x; }
    void setThreadTension(float tension) override { mThreadTension = tension; }
    void setType(std::int32_t type) override { mType = type; }
    void setPositionY(double y) override { mPositionY = y; }

    // Destroying a referenced command is an assertion report.
    virtual ~CUspDualLayeredCommand();

    std::uint16_t getRefCount() const { return mRefs.get(); }
    // Before another thread takes the command.
    void handOver() { mRefs.handOver(); }

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block);
    static void operator delete(void* block, const std::nothrow_t&);
    static MMU::CPagedPool& getPagedPool();
    // Commands alive, process-wide.
    static std::int32_t getLiveCount();

private:
    static constexpr CCountSource kCountSource { "cuspduallayeredcommand", __LINE__, __LINE__, __LINE__, __LINE__ };

    CUspDualLayeredCommand(std::int32_t type, double positionX, double positionY, double fabricFeedY,
        double fabricFeedX, double orientationAngle, bool constructorFlag);
    // The copy of clone: no checks.
    CUspDualLayeredCommand(const CUspDualLayeredCommand& source);
    CUspDualLayeredCommand& operator=(const CUspDualLayeredCommand&) = delete;

    double mPositionX;
    double mOrientationAngle;
    std::int32_t mBreakMode = 0;
    double mFabricFeedX;
    double mFabricFeedY;
    float mAuxiliaryX = 0.0f;
    float mAuxiliaryY = 0.0f;
    bool mBreakFlag = false;
    bool mConstructorFlag;
    bool mForceStitchInStitch = false;
    bool mPartial = false;
    bool mZeroStitch = false;
    double mInitialPositionX;
    float mThreadTension = -1.0f;
    std::int32_t mType;
    double mPositionY;
    CRefCounter<std::uint16_t> mRefs;
};

} // namespace USP
