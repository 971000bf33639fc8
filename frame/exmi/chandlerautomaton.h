#pragma once

#include <mutex>

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMReactive.h"

namespace EXMI {

class CExceptionHandler;
class IException;

// Carries one reference to the exception; the event's end releases it,
// whether it was handled, refused or purged.
class evEXMIException : public MMU::CTypedEvent<evEXMIException, 11601, 32> {
public:
    ZEL_EVENT(evEXMIException)
    // Takes a reference.
    explicit evEXMIException(IException* exception);
    ~evEXMIException() override;
    IException* getException() const { return mException; }

private:
    IException* mException;
};

class evEXMITerminate : public MMU::CTypedEvent<evEXMITerminate, 11602, 8> {
public:
    ZEL_EVENT(evEXMITerminate)
};

// The state chart of one exception handler, on the handler's thread: it
// takes each exception and hands it to the handler's operation for its kind.
class CHandlerAutomaton : public OMReactive {
public:
    CHandlerAutomaton(CExceptionHandler* handler, OMThread* thread);
    ~CHandlerAutomaton() override;

    // The handler is going away: exceptions still queued are dropped.
    void detach();

private:
    struct Chart;

    void onException(IException* exception);

    std::recursive_mutex mHandlerLock;
    CExceptionHandler* mHandler;
    bool mDetached = false;
    OMChartPtr<Chart> mChart;
};

} // namespace EXMI
