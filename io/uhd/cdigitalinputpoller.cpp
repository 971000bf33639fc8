#include "io/uhd/cdigitalinputpoller.h"

#include "io/iopi/idigitalinput.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace UHD {

CDigitalInputPoller::CDigitalInputPoller(
    std::uint32_t pollingRateMs, UHDI::IInputPollerCB* callback, IOPI::IDigitalInput* input, OMThread* thread)
    : CInputPoller(pollingRateMs, callback, input, thread)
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
