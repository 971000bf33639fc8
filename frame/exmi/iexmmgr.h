#pragma once

#include <vector>

#include "frame/symi/isubsystemmgr.h"

namespace EXMI {

class IException;
class IExceptionHandler;

// Told of a fatal error or a failed assertion with the messages gathered so far.
class IAbortListener {
public:
    virtual ~IAbortListener();
    virtual void onAbort(const std::vector<const char*>& messages) = 0;
};

// The exception manager: the sink of every exception of the system.
class IExmMGR : public SYMI::ISubSystemMGR {
public:
    // Set while the heap use is above its alarm mark.
    virtual bool isHeapAlarmRaised() = 0;
    // Handlers are called in registration order; a handler is listed once.
    virtual void registerHandler(IExceptionHandler* handler) = 0;
    virtual void setAbortListener(IAbortListener* listener) = 0;
    // Any thread. Traces the exception by its severity and hands it to every
    // handler; the manager takes the caller's exception over.
    virtual void raiseException(IException* exception) = 0;
    // Once it returns, the handler is called no more.
    virtual void unregisterHandler(IExceptionHandler* handler) = 0;
    virtual void clearAbortListener() = 0;

    // The singleton: set once, never to null (failed assertions otherwise);
    // it is also registered with the system manager when that exists.
    static void registerInstance(IExmMGR* manager);
    // The manager or null; tells the system manager that the relation is resolved.
    static IExmMGR* getInstance();
    // Without telling the system manager.
    static bool hasInstance();
    static IExmMGR* peekInstance();
    // For the manager's destructor and for tests.
    static void clearInstance(IExmMGR* manager);
};

} // namespace EXMI
