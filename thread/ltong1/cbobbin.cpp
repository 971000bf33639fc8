/*
 * Reads a rotation counter and turns successive readings into signed changes. Initialize chooses
 * the source once: two byte inputs with a freeze output if all three open, otherwise a single
 * counter input. The choice is remembered by mLowByte being set, which read and getIncrements both
 * test. Call latchCounter first to set the starting point, or the first change counts from 0.
 */
#include "thread/ltong1/cbobbin.h"

#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "trace/tcsi/tcsiassert.h"

namespace LTONG1 {

namespace {
    // The point's preparation stands for its ready and open checks.
    bool open(IOPI::IIOPoint* point) { return point != nullptr && point->startup() && point->enable(); }
} // namespace

CBobbin::~CBobbin()
{
    if (mCounter != nullptr)
        mCounter->disable();
}

void CBobbin::initialize(SYMI::CConfirmationTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    ZEL_ASSERT(points != nullptr);
    if (points == nullptr)
        return;
    IOPI::IDigitalInput* low
        = points->hasIOPoint(kLowByte) ? IOPI::asDigitalInput(points->getIOPoint(kLowByte)) : nullptr;
    IOPI::IDigitalInput* high
        = points->hasIOPoint(kHighByte) ? IOPI::asDigitalInput(points->getIOPoint(kHighByte)) : nullptr;
    IOPI::IDigitalOutput* freeze
        = points->hasIOPoint(kFreeze) ? IOPI::asDigitalOutput(points->getIOPoint(kFreeze)) : nullptr;
    if (low != nullptr && high != nullptr && freeze != nullptr && open(low) && open(high) && open(freeze)) {
        // The members are set only after all three points have opened, so a set mLowByte implies
        // the other two.
        mLowByte = low;
        mHighByte = high;
        mFreeze = freeze;
        return;
    }
    mCounter = points->hasIOPoint(kCounter) ? IOPI::asDigitalInput(points->getIOPoint(kCounter)) : nullptr;
    if (!open(mCounter)) {
        // Cleared so that the destructor does not disable a point that never opened.
        mCounter = nullptr;
        if (token)
            token->fail();
    }
}

std::int32_t CBobbin::read()
{
    std::int32_t value = 0;
    if (mLowByte != nullptr) {
        std::int32_t low = 0;
        std::int32_t high = 0;
        // The counter is frozen while its two bytes are read; otherwise a carry between the reads
        // could pair an old low byte with a new high byte.
        mFreeze->setValue(1);
        const bool ok = mLowByte->getValue(low) && mHighByte->getValue(high);
        mFreeze->setValue(0);
        ZEL_ASSERT(ok);
        return high * 256 + low;
    }
    const bool ok = mCounter != nullptr && mCounter->getValue(value);
    ZEL_ASSERT(ok);
    return value;
}

void CBobbin::latchCounter() { mLast = read(); }

std::int32_t CBobbin::getIncrements()
{
    const std::int32_t value = read();
    std::int32_t d = value - mLast;
    if (mLowByte != nullptr) {
        // The byte-wise counter wraps with 65535, not 65536, as the
        // machine's counter has always been read.
        if (d < 0)
            d += 65535;
        // A large forward step is taken as a backward one: from 100 to 65000 gives 64900, then
        // -635. The other way round, -64900 becomes 635.
        if (d >= 32767)
            d -= 65535;
    }
    mLast = value;
    return d;
}

} // namespace LTONG1
