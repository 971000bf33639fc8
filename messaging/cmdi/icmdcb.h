#pragma once

#include <memory>

class OMEvent;
class OMThread;

namespace CMDI {

// The receiver of a command's end. Reports reach it on the thread it names,
// always through an event, never inside the reporting call.
class ICmdCB {
public:
    // Hands reports to the callback on its thread (a reactive, in the .cpp).
    class CAsyncNotifier;

    ICmdCB();
    virtual ~ICmdCB();
    ICmdCB(const ICmdCB&) = delete;
    ICmdCB& operator=(const ICmdCB&) = delete;

    // The thread on which this callback wants its reports.
    virtual OMThread* getThread() const = 0;
    virtual void onFailed() = 0;
    virtual void onSuccessful() = 0;

    // From any thread: one event per report to the notifier on getThread().
    void postFailed();
    void postSuccessful();

private:
    void post(OMEvent* event);

    std::unique_ptr<CAsyncNotifier> mNotifier;
};

} // namespace CMDI
