#include "drive/ussom2/cinputpollercontext.h"

#include "drive/ussom2/cuppershaftsecurity.h"
#include "drive/ussom2/usstrace.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "io/uhd/cdigitalinputpoller.h"
#include "trace/tcsi/ctracearea.h"

#include <utility>

namespace USS {

namespace {

    IOPI::IDigitalInput* findInput(const std::string& name)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (points == nullptr || !points->hasIOPoint(name))
            return nullptr;
        return IOPI::asDigitalInput(points->getIOPoint(name));
    }

} // namespace

CInputPollerContext::CInputPollerContext(std::string pointName, OMThread* thread, CUpperShaftSecurity& security)
    : mPointName(std::move(pointName))
    , mThread(thread)
    , mSecurity(security)
{
}

CInputPollerContext::~CInputPollerContext() = default;

bool CInputPollerContext::checkPoint() const
{
    if (findInput(mPointName) != nullptr)
        return true;
    getTraceArea().traceText(TCSI::eTraceError, "Input not found: " + mPointName);
    return false;
}

void CInputPollerContext::initialize(SYMI::CConfirmationTokenPtr token)
{
    IOPI::IDigitalInput* input = findInput(mPointName);
    if (input == nullptr)
        return;
    input->startup();
    input->enable();
    mPoller = std::make_unique<UHD::CDigitalInputPoller>(kPollingRateMs, this, input, mThread);
    mPoller->initialize(std::move(token));
}

void CInputPollerContext::startPolling()
{
    if (mPoller != nullptr)
        mPoller->start();
}

void CInputPollerContext::onInputValue(std::int32_t value)
{
    mLastValue = value != 0;
    mSecurity.onInputChanged(this, mLastValue);
}

} // namespace USS
