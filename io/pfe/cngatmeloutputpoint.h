#pragma once

#include "io/iopi/iiicdevice.h"
#include "io/pfe/cexpression.h"
#include "io/pfe/ciopoint.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace PFE {

// An emulated I2C device point: the IO-point face answers through its part.
class CIicDeviceOutputPoint : public IOPI::IIicDevice, public CExpression {
public:
    CIicDeviceOutputPoint() = default;
    ~CIicDeviceOutputPoint() override;

    bool disable() override { return mPart.disable(); }
    bool enable() override { return mPart.enable(); }
    bool startup() override { return mPart.startup(); }
    // PointId and Description.
    void resolveOperands() override { mPart.configure(*this); }
    void registerIOPoints() override;

protected:
    CIOPoint mPart;
};

// The small controller of the lower-thread observer: a status read carries
// the bobbin counter ("LtoAbCounter", unwrapped across its 8-bit overflow);
// one-letter commands through transfer write and read pages of 64 bytes.
class CNgAtmelOutputPoint : public CIicDeviceOutputPoint {
public:
    static constexpr std::size_t kPageSize = 64;
    static constexpr const char* kVersion = "A0100";

    const char* getClassName() const override { return "NgAtmelOutputPoint"; }
    void resolveOperands() override;
    double calculate() override { return 0.0; }

    // An assertion report: the controller has no size.
    std::int32_t getSize() override;
    // The command in the buffer's first byte; the answer replaces it.
    void transfer(std::uint8_t* buffer, std::int32_t ignored, IOPI::IStreamerClientCB* callback) override;
    // The status read.
    void read(
        std::uint32_t address, std::uint8_t* buffer, std::int32_t length, IOPI::IStreamerClientCB* callback) override;
    // Ignored.
    void write(std::uint32_t, const std::uint8_t*, std::int32_t, IOPI::IStreamerClientCB*) override {}

private:
    struct CPage {
        std::uint16_t number = 0;
        std::array<std::uint8_t, kPageSize> data {};
    };

    CExpression* mBobbinCaseCover = nullptr;
    CExpression* mHookSwingPosition = nullptr;
    CExpression* mCounter = nullptr;
    CExpression* mCSignal = nullptr;
    std::mutex mLock;
    std::map<std::uint16_t, CPage> mPages;
    CPage* mCurrentPage = nullptr;
    std::uint16_t mReadPosition = 0;
    std::int32_t mLastCounter = 0;
    std::int32_t mCounterOffset = 0;
};

} // namespace PFE
