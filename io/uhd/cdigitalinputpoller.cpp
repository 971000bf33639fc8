/*
 * Gives the statechart of CInputPoller a digital level to read and a period to describe; the
 * states, the checks and the reporting stay in the base class.
 */
#include "io/uhd/cdigitalinputpoller.h"

#include "io/iopi/idigitalinput.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace UHD {

namespace {
    // A digital poller has no filter count.
    constexpr CInputPoller::CReportLines kLines { "uhd/cdigitalinputpoller", 67, 68, 69, 102, 108, 88, 0, 0, 160, 141 };
} // namespace

// The base gets the input to start it up and switch it on and off; the typed pointer kept here is
// for reading.
CDigitalInputPoller::CDigitalInputPoller(
    std::uint32_t pollingRateMs, UHDI::IInputPollerCB* callback, IOPI::IDigitalInput* input, OMThread* thread)
    : CInputPoller(pollingRateMs, callback, input, thread, kLines)
    , mDigitalInput(input)
{
}

void CDigitalInputPoller::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> pollingRate("PollingRate", &mPollingRateMs, true);
    sink.addSimpleAttribute(pollingRate);
}

bool CDigitalInputPoller::readInput(std::int32_t& value)
{
    return mDigitalInput != nullptr && mDigitalInput->getValue(value);
}

} // namespace UHD
