/*
 * Converts encoder steps to a shaft angle and publishes the most recently constructed converter
 * through an atomic pointer.
 */
#include "drive/ums/cactualposition.h"

#include "io/iopi/imachineposition.h"

#include <atomic>

namespace UMS {

namespace {

    std::atomic<UMSI::IActualPosition*> gInstance { nullptr };

} // namespace

CActualPosition::CActualPosition(IOPI::IMachinePosition* position, std::uint32_t encoderSize)
    : mPosition(position)
    , mEncoderSize(encoderSize)
{
    gInstance.store(this);
}

CActualPosition::~CActualPosition()
{
    UMSI::IActualPosition* expected = this;
    // Clears the pointer only while it still names this object, so a newer instance stays
    // published.
    gInstance.compare_exchange_strong(expected, nullptr);
}

bool CActualPosition::getPosition(double& angle)
{
    std::int32_t step = 0;
    if (mPosition == nullptr || mEncoderSize == 0 || !mPosition->getPosition(step))
        return false;
    // Widened to 64 bits before multiplying; the integer division truncates, so step 100 of 1024
    // gives 35.
    angle = static_cast<double>(static_cast<std::int64_t>(step) * 360 / mEncoderSize);
    return true;
}

UMSI::IActualPosition* CActualPosition::getInstance() { return gInstance.load(); }

} // namespace UMS
