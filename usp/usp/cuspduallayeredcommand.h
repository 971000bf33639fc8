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
                                                   double fabricFeedY, double fabricFeedX, double orientationAngle,
                                                   bool constructorFlag);
    // The same with the feeds by name.
    static USPI::RcUspDualLayeredCommandPtr create(std::int32_t type, double positionX, double positionY,
                                                   CFabricFeedY fabricFeedY, CFabricFeedX fabricFeedX,
                                                   double orientationAngle, bool constructorFlag)
    {
        return create(type, positionX, positionY, fabricFeedY.value, fabricFeedX.value, orientationAngle,
                      constructorFlag);
    }

    // At the top of the count a further reference is an assertion report
    // and is not counted.
    void addRef() override;
    // Type, angle, feeds, positions, break mode, thread tension and the
    // break, constructor and zero-stitch flags; force stitch-in-stitch,
    // partial and the two auxiliary values start afresh.
    USPI::RcUspDualLayeredCommandPtr clone() const override;
    double getPositionX() const override { return m_positionX; }
    double getOrientationAngle() const override { return m_orientationAngle; }
    std::int32_t getBreakMode() const override { return m_breakMode; }
    double getFabricFeedX() const override { return m_fabricFeedX; }
    double getFabricFeedY() const override { return m_fabricFeedY; }
    float getAuxiliaryX() const override { return m_auxiliaryX; }
    float getAuxiliaryY() const override { return m_auxiliaryY; }
    bool getBreakFlag() const override { return m_breakFlag; }
    bool getConstructorFlag() const override { return m_constructorFlag; }
    bool isForceStitchInStitch() const override { return m_forceStitchInStitch; }
    bool isPartial() const override { return m_partial; }
    bool isZeroStitch() const override { return m_zeroStitch; }
    double getInitialPositionX() const override { return m_initialPositionX; }
    float getThreadTension() const override { return m_threadTension; }
    std::int32_t getType() const override { return m_type; }
    double getPositionY() const override { return m_positionY; }
    // Releasing an unreferenced command is an assertion report.
    void release() override;
    void setPositionX(double x) override { m_positionX = x; }
    void setOrientationAngle(double angle) override { m_orientationAngle = angle; }
    void setBreakMode(std::int32_t mode) override { m_breakMode = mode; }
    void setFabricFeedX(double feed) override { m_fabricFeedX = feed; }
    void setFabricFeedY(double feed) override { m_fabricFeedY = feed; }
    void setBreakFlag(bool on) override { m_breakFlag = on; }
    void setForceStitchInStitch(bool on) override { m_forceStitchInStitch = on; }
    void setPartial(bool on) override { m_partial = on; }
    void setZeroStitch(bool on) override { m_zeroStitch = on; }
    void setInitialPositionX(double x) override { m_initialPositionX = x; }
    void setThreadTension(float tension) override { m_threadTension = tension; }
    void setType(std::int32_t type) override { m_type = type; }
    void setPositionY(double y) override { m_positionY = y; }

    // Destroying a referenced command is an assertion report.
    virtual ~CUspDualLayeredCommand();

    std::uint16_t getRefCount() const { return m_refs.get(); }
    // Before another thread takes the command.
    void handOver() { m_refs.handOver(); }

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block);
    static void operator delete(void* block, const std::nothrow_t&);
    static MMU::CPagedPool& getPagedPool();
    // Commands alive, process-wide.
    static std::int32_t getLiveCount();

private:
    static constexpr CCountSource kCountSource{"cuspduallayeredcommand", __LINE__, __LINE__, __LINE__, __LINE__};

    CUspDualLayeredCommand(std::int32_t type, double positionX, double positionY, double fabricFeedY,
                           double fabricFeedX, double orientationAngle, bool constructorFlag);
    // The copy of clone: no checks.
    CUspDualLayeredCommand(const CUspDualLayeredCommand& source);
    CUspDualLayeredCommand& operator=(const CUspDualLayeredCommand&) = delete;

    double m_positionX;
    double m_orientationAngle;
    std::int32_t m_breakMode = 0;
    double m_fabricFeedX;
    double m_fabricFeedY;
    float m_auxiliaryX = 0.0f;
    float m_auxiliaryY = 0.0f;
    bool m_breakFlag = false;
    bool m_constructorFlag;
    bool m_forceStitchInStitch = false;
    bool m_partial = false;
    bool m_zeroStitch = false;
    double m_initialPositionX;
    float m_threadTension = -1.0f;
    std::int32_t m_type;
    double m_positionY;
    CRefCounter<std::uint16_t> m_refs;
};

} // namespace USP
