#pragma once

#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>

namespace EMMCmdNG {

// The attached embroidery module: its coordinate range, its exchange
// position and where it last stood, and the conversion between machine and
// module coordinates over the installed hoop. Module X runs against
// machine X. The stored values are read in the configuration step; the
// current position changes with every confirmed move, on any thread.
class CEbyModule : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "EMMCmdNG_EbyModule";

    // Made on first use, for the rest of the process.
    static CEbyModule& getInstance();

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Nudged by one unit into 0..maximum (not clamped); 0 without a hoop.
    std::int32_t toModuleX(std::int32_t x) const;
    std::int32_t toModuleY(std::int32_t y) const;
    // The machine coordinate of the current module position.
    std::int32_t getMachineX() const;
    std::int32_t getMachineY() const;
    // Whether the whole hoop stays inside the module range with the
    // correction offset; false without a hoop.
    bool isOffsetXAllowed(std::int32_t offset) const;
    bool isOffsetYAllowed(std::int32_t offset) const;
    bool isInExchangePosition() const;
    void setCurrentX(std::int32_t x) { mCurrentX.store(x); }
    void setCurrentY(std::int32_t y) { mCurrentY.store(y); }
    std::int32_t getCurrentX() const { return mCurrentX.load(); }
    std::int32_t getCurrentY() const { return mCurrentY.load(); }
    // The module's text for an error code, at error level; nothing for 0.
    void traceModuleError(std::int32_t code) const;
    static const char* getModuleErrorText(std::int32_t code);

    std::int32_t mMaxModuleCoordX = 0;
    std::int32_t mMaxModuleCoordY = 0;
    std::int32_t mModuleExchangePosX = 0;
    std::int32_t mModuleExchangePosY = 0;

private:
    std::atomic<std::int32_t> mCurrentX { 0 };
    std::atomic<std::int32_t> mCurrentY { 0 };
    std::uint16_t mObjectId = 1;
};

} // namespace EMMCmdNG
