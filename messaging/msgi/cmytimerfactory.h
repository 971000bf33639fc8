#pragma once

#include "oxf/IOxfTickTimerFactory.h"
#include "oxf/OMOSFactory.h"

namespace MSGI {

// Makes the framework's tick timer, so that the framework's timeouts and the
// message timers advance on one tick: each tick runs the framework's tick
// handling, then the message-timer table. Registered by a static
// initialiser; the framework takes the first factory registered.
class CMyTimerFactory : public IOxfTickTimerFactory {
public:
    CMyTimerFactory();
    ~CMyTimerFactory() override;

    OMOSTimer* createTickTimer(unsigned tickMs, OMTickCallback callback, void* argument) override;
    // The message timers hold the tick while one is armed, so it may pause.
    bool tickOnDemand() const override { return true; }
    // The message layer needs the tick mode: an assertion, none.
    OMOSTimer* createRealTimeTimer(OMTickCallback callback, void* argument) override;

    static CMyTimerFactory& getInstance();
    static void onTick(void* factory);

private:
    OMTickCallback mCallback = nullptr;
    void* mArgument = nullptr;
};

} // namespace MSGI
