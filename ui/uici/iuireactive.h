#pragma once

#include "oxf/OMReactive.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuithing.h"

#include <atomic>
#include <cstdint>

namespace UICI {

// A thing whose steps its own statechart serialises on its thread:
// uninitialized, initializing, ready (initialized, started) and
// uninitializing. Initialise and deinitialise end when the token handed to
// doInitialize or doDeinitialize is let go everywhere.
class IUIReactive : public OMReactive, public IUIBehavior, public IUIConfirmationCB {
public:
    enum EPending : std::int32_t { eNone = 0, eInitialize = 1, eDeinitialize = 2 };

    explicit IUIReactive(OMThread* thread = nullptr);
    ~IUIReactive() override;

    bool create() override { return true; }
    void initialize(CUIConfirmationTokenPtr token) override;
    void deinitialize(CUIConfirmationTokenPtr token) override;
    void start() override;
    void terminate() override;
    // Binds and starts the chart, then the children's.
    bool startBehavior(OMThread* thread) override;
    using OMReactive::startBehavior;

    void onUIConfirmDone() override;
    void onUIConfirmFailed() override;

    EPending getPending() const { return mPending.load(); }
    bool isUninitialized() const;
    bool isInitializing() const;
    bool isInitialized() const;
    bool isStarted() const;
    bool isUninitializing() const;

protected:
    virtual void doDeinitialize(CUIConfirmationTokenPtr token) = 0;
    virtual void doInitialize(CUIConfirmationTokenPtr token) = 0;
    virtual void startChildren();
    virtual void terminateChildren();
    // An event no inner state takes, in any state; true when consumed.
    virtual bool handleOuterEvent(OMEvent& event);
    // An event the ready state does not take itself; true when consumed.
    virtual bool handleReadyEvent(OMEvent& event);
    // Posts an event to the thing's own chart; a refused one is reported.
    void post(OMEvent* event);

private:
    struct Chart;

    // Cleared by the completion, which may run on any thread.
    std::atomic<EPending> mPending { eNone };
    OMChartPtr<Chart> mChart;
};

} // namespace UICI
