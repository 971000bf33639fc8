#include "io/pfe/cngatmeloutputpoint.h"

#include "io/pfe/cemulatedpoint.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstring>

namespace PFE {

namespace {
    constexpr const char* kSource = "pfe/cngatmeloutputpoint";

    void put16(std::uint8_t* at, std::uint32_t value)
    {
        at[0] = static_cast<std::uint8_t>(value & 0xFF);
        at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    }
} // namespace

CIicDeviceOutputPoint::~CIicDeviceOutputPoint() { mPart.unregisterAtIOPointMGR(this); }

void CIicDeviceOutputPoint::registerIOPoints()
{
    mPart.registerAtIOPointMGR(this);
    CExpression::registerIOPoints();
}

void CNgAtmelOutputPoint::resolveOperands()
{
    CIicDeviceOutputPoint::resolveOperands();
    mBobbinCaseCover = useOperand("BobbinCaseCover");
    mHookSwingPosition = useOperand("HookSwingPosition");
    mCounter = useOperand("LtoAbCounter");
    mCSignal = useOperand("LtoCSignal");
}

std::int32_t CNgAtmelOutputPoint::getSize()
{
    TCSI::assertFailed(kSource, __LINE__);
    return 0;
}

void CNgAtmelOutputPoint::read(
    std::uint32_t, std::uint8_t* buffer, std::int32_t length, IOPI::IStreamerClientCB* callback)
{
    const std::int32_t value = truncateToLong(mCounter != nullptr ? mCounter->getValue() : 0.0);
    std::int32_t count = 0;
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (value < mLastCounter) {
            mCounterOffset += 255;
            count = mCounterOffset;
            mLastCounter = 0;
        } else {
            count = mCounterOffset + value;
            mLastCounter = value;
        }
    }
    std::uint8_t status[8] = {};
    put16(status + 2, 0x0510);
    const auto stamped = static_cast<std::uint32_t>(count + 10000);
    put16(status + 4, stamped & 0xFFFF);
    put16(status + 6, stamped >> 16);
    if (buffer != nullptr && length > 0) {
        std::memset(buffer, 0, static_cast<std::size_t>(length));
        std::memcpy(buffer, status, std::min<std::size_t>(sizeof status, static_cast<std::size_t>(length)));
    }
    ZEL_ASSERT(callback != nullptr);
    if (callback != nullptr)
        callback->onReadDone();
}

void CNgAtmelOutputPoint::transfer(std::uint8_t* buffer, std::int32_t, IOPI::IStreamerClientCB* callback)
{
    if (buffer == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(mLock);
        switch (buffer[0]) {
        case 0x40: {
            const auto number = static_cast<std::uint16_t>(buffer[1] | (buffer[2] << 8));
            CPage& page = mPages[number];
            page.number = number;
            mCurrentPage = &page;
            mReadPosition = 0;
            buffer[0] = 6;
            break;
        }
        case 'A':
            std::memcpy(buffer, kVersion, std::strlen(kVersion));
            break;
        case 'L':
            buffer[0] = 'L';
            break;
        case 'M': {
            // The copy stays inside the page.
            const std::uint8_t n = buffer[1];
            const std::uint16_t number = mCurrentPage != nullptr ? mCurrentPage->number : 0;
            if (mCurrentPage != nullptr)
                std::memcpy(mCurrentPage->data.data(), buffer + 2, std::min<std::size_t>(n, kPageSize));
            else
                TCSI::assertFailed(kSource, __LINE__);
            buffer[0] = n;
            put16(buffer + 1, number);
            put16(buffer + 3, static_cast<std::uint16_t>(number + n));
            break;
        }
        case 'R':
            if (mCurrentPage == nullptr || mReadPosition >= kPageSize - 2)
                TCSI::assertFailed(kSource, __LINE__);
            // Outside the page reads zeros.
            for (std::size_t i = 0; i < 2; ++i) {
                const std::size_t at = std::size_t { mReadPosition } + i;
                buffer[i] = mCurrentPage != nullptr && at < kPageSize ? mCurrentPage->data[at] : 0;
            }
            mReadPosition = static_cast<std::uint16_t>(mReadPosition + 2);
            break;
        case 'S':
            buffer[0] = 'S';
            buffer[1] = 0x40;
            break;
        case 'e':
        case 'm':
            buffer[0] = 6;
            break;
        case 'w':
            buffer[0] = 'w';
            break;
        default:
            break;
        }
    }
    if (callback != nullptr)
        callback->onReadDone();
}

} // namespace PFE
