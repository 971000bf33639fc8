/*
 * Stands between the framework's tick timer and its callback: createTickTimer keeps the callback
 * and its argument and gives the timer onTick with the factory as argument, through which onTick
 * finds them again.
 */
#include "messaging/msgi/cmytimerfactory.h"

#include "messaging/msgi/ctimercbmgr.h"
#include "messaging/msgi/msgiassert.h"
#include "oxf/OXF.h"

namespace MSGI {

namespace {
    // Windows' time-critical priority, the highest a thread can have.
    constexpr int kHighestThreadPriority = 15;
} // namespace

CMyTimerFactory::CMyTimerFactory() { OXF::setTickTimerFactory(this); }

CMyTimerFactory::~CMyTimerFactory() = default;

CMyTimerFactory& CMyTimerFactory::getInstance()
{
    // Never destroyed: the framework keeps the pointer until the very end.
    static CMyTimerFactory* factory = new CMyTimerFactory();
    return *factory;
}

OMOSTimer* CMyTimerFactory::createTickTimer(unsigned tickMs, OMTickCallback callback, void* argument)
{
    // registerTimer divides by this length, so at 5 ms a 100 ms timer takes 20 ticks; the table's
    // 16 bits hold at most 65535 ms.
    CTimerCBMgr::getInstance().setTickLength(static_cast<std::uint16_t>(tickMs));
    // Stored before the timer is made, because onTick reads both from its first call on.
    mCallback = callback;
    mArgument = argument;
    OMOSTimer* timer = OMOSFactory::instance()->createTickTimer(tickMs, &CMyTimerFactory::onTick, this);
    if (timer != nullptr)
        timer->setPriority(kHighestThreadPriority);
    return timer;
}

OMOSTimer* CMyTimerFactory::createRealTimeTimer(OMTickCallback, void*)
{
    reportAssertion("cmytimerfactory", 60);
    return nullptr;
}

void CMyTimerFactory::onTick(void* factory)
{
    auto* self = static_cast<CMyTimerFactory*>(factory);
    if (self->mCallback != nullptr)
        self->mCallback(self->mArgument);
    CTimerCBMgr::getInstance().tick();
}

} // namespace MSGI
