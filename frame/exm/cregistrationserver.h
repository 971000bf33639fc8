#pragma once

#include <mutex>
#include <vector>

#include "oxf/OMReactive.h"

namespace EXMI {
class IException;
class IExceptionHandler;
} // namespace EXMI

namespace EXM {

// The exception manager's state chart on its own thread: it keeps the
// handler list and hands every exception to each handler in list order.
//
// The list changes at once, under its lock, whichever thread asks: once
// unregisterHandler has returned, no exception reaches that handler any
// more, even one whose propagation was queued before.
class CRegistrationServer : public OMReactive {
public:
    static constexpr unsigned kDrainPauseMs = 500;

    explicit CRegistrationServer(OMThread* thread);
    ~CRegistrationServer() override;

    // Any thread.
    void registerHandler(EXMI::IExceptionHandler* handler);
    void unregisterHandler(EXMI::IExceptionHandler* handler);
    std::vector<EXMI::IExceptionHandler*> getHandlers();

    bool isDraining() const;
    bool isFinal() const;

private:
    struct Chart;

    void propagate(EXMI::IException* exception);
    void raiseLowMemory(std::int32_t value);
    void drainTrace();

    std::recursive_mutex mHandlerLock;
    std::vector<EXMI::IExceptionHandler*> mHandlers;
    OMChartPtr<Chart> mChart;
};

} // namespace EXM
