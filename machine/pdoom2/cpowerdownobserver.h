#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/iinterruptcb.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoom2/pdoom2events.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace IOPI {
class IDigitalInput;
}

namespace PDOOM2 {

// Watches "diPowerDownDetection": once started, its first change tells
// every registered callback, lowest priority value first, on the observer's
// thread, raising each callback's thread to its priority and then its own
// above them all. Callbacks come and go by events from any thread; the
// interrupt only stores its time and queues the observer's own event.
class CPowerDownObserver : public OMReactive, public PDOI::IPowerDownObserver, public IOPI::IInterruptCB {
public:
    static constexpr const char* kInputName = "diPowerDownDetection";
    static constexpr const char* kWatchDogName = "IO_WatchDog";

    explicit CPowerDownObserver(OMThread* thread);
    ~CPowerDownObserver() override;

    // Starts the chart and becomes the input's interrupt callback; false
    // when one of them fails.
    bool initialize();
    void start();
    void deinitialize(const SYMI::CConfirmationTokenPtr& token);

    void registerPowerDownCB(PDOI::IPowerDownCB* callback) override;
    void unregisterPowerDownCB(PDOI::IPowerDownCB* callback) override;

    void onInterrupt() override;

    bool isPowerDown() const;
    bool isDeinitialized() const;
    std::size_t getCallbackCount() const { return mCallbacks.size(); }

protected:
    OMTakeResult consumeEvent(OMEvent& event) override;
    // Through the framework's thread; a priority it refuses is traced.
    virtual void setPriority(OMThread* thread, std::int32_t priority);

private:
    struct Chart;

    void post(OMEvent* event, std::int32_t line);
    void add(PDOI::IPowerDownCB* callback);
    void remove(PDOI::IPowerDownCB* callback);
    void release(const SYMI::CConfirmationTokenPtr& token);
    void powerDown();

    std::atomic<std::uint64_t> mInterruptTime { 0 };
    std::uint64_t mCurrentTime = 0;
    evPDOPowerDown mPowerDownEvent;
    // Set while the event waits in the queue: it is queued at most once.
    std::atomic<bool> mPowerDownQueued { false };
    IOPI::IDigitalInput* mInput = nullptr;
    std::vector<PDOI::IPowerDownCB*> mCallbacks;

    OMChartPtr<Chart> mChart;
};

} // namespace PDOOM2
