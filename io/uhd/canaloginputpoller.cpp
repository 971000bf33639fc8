/*
 * Supplies the analog half of a CInputPoller: a filtered reading, a dead band and the limits of
 * its settings. The base calls checkSettings() before its chart starts, onEnterRunning() when
 * polling begins, and readInput() and isChange() from a tick. mStarted links stop(), which runs on
 * its caller's thread, with the ticks.
 */
#include "io/uhd/canaloginputpoller.h"

#include "io/iopi/ianaloginput.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cstdlib>

namespace UHD {

namespace {
    constexpr CInputPoller::CReportLines kLines { "uhd/canaloginputpoller", 56, 57, 58, 106, 113, 90, 91, 92, 175, 152 };
} // namespace

CAnalogInputPoller::CAnalogInputPoller(std::uint32_t pollingRateMs, std::uint16_t filterCount,
    std::uint32_t discriminator, UHDI::IInputPollerCB* callback, IOPI::IAnalogInput* input, OMThread* thread)
    : CInputPoller(pollingRateMs, callback, input, thread, kLines)
    , mDiscriminator(discriminator)
    , mFilterCount(filterCount)
    , mAnalogInput(input)
{
}

void CAnalogInputPoller::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> pollingRate("PollingRate", &mPollingRateMs, true);
    SERI::CSimpleAttribute<std::uint16_t> filterCount("FilterCount", &mFilterCount, true);
    SERI::CSimpleAttribute<std::uint32_t> discriminator("Discriminator", &mDiscriminator, true);
    sink.addSimpleAttribute(pollingRate);
    sink.addSimpleAttribute(filterCount);
    sink.addSimpleAttribute(discriminator);
}

void CAnalogInputPoller::stop()
{
    // Cleared before the stop event is posted, so a tick handled ahead of that event already ends
    // at mayPoll().
    mStarted = false;
    CInputPoller::stop();
}

const char* CAnalogInputPoller::checkSettings(std::int32_t& line) const
{
    if (const char* refused = CInputPoller::checkSettings(line))
        return refused;
    if (mFilterCount == 0 || mFilterCount > kMaxFilterCount) {
        line = mFilterCount == 0 ? kLines.filterZero : kLines.filterAbove;
        return "FilterCount outside 1 to 10";
    }
    return nullptr;
}

bool CAnalogInputPoller::readInput(std::int32_t& value)
{
    return mAnalogInput != nullptr && mAnalogInput->getValue(value, mFilterCount);
}

bool CAnalogInputPoller::isChange(std::int32_t value) const
{
    // Subtracted in 64 bits because two int32 values can lie further apart than int32 holds; the
    // distance still fits uint32. With a last value of 100 and a discriminator of 5, 105 is no
    // change and 106 is.
    const auto difference = static_cast<std::uint32_t>(std::llabs(std::int64_t { getLastValue() } - value));
    return difference > mDiscriminator;
}

} // namespace UHD
