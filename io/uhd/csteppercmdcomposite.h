#pragma once

#include "frame/mmu/creusableevent.h"
#include "io/uhd/uhdevents.h"
#include "io/uhdi/isteppercmd.h"
#include "oxf/OMReactive.h"

#include <cstdint>

class OMThread;

namespace UHD {

namespace detail {

    // The events a composite posts to itself, one of each kind; a base before
    // the reactive, so that they outlive its destructor.
    struct CStepperCmdCompositeEvents {
        MMU::CReusableEvent<evStepperCmdDone> mDoneEvent;
        MMU::CReusableEvent<evStepperCmdFailed> mFailedEvent;
        MMU::CReusableEvent<evStepperCmdPrepared> mPreparedEvent;
        MMU::CReusableEvent<evStepperCmdTriggered> mTriggeredEvent;
    };

} // namespace detail

// Two commands one after the other under one trigger: the runner arms and
// triggers the composite, which prepares and executes the first command,
// then prepares the second and executes it at once. It reports one
// preparation per prepare and one end; a failing sub-command fails it.
class CStepperCmdComposite : private detail::CStepperCmdCompositeEvents,
                             public OMReactive,
                             public UHDI::IStepperCmd,
                             public UHDI::IStepperCmd::IStepperCmdCB {
public:
    // Owns both commands, which take the composite's trigger; runs on the
    // thread (its runner's).
    CStepperCmdComposite(
        UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmd* first, UHDI::IStepperCmd* second, OMThread* thread);
    ~CStepperCmdComposite() override;

    bool isFinished() override { return false; }
    void execute() override;
    void prepare() override;
    bool mergeFrom(UHDI::IStepperCmd* newer) override;
    std::int32_t getTargetPosition() const override;
    std::int32_t getCalculatedTime() const override;
    std::int32_t getStepsToGo() const override { return 0; }
    IOPI::CStepperRampStrategyRef getMotionStrategy() const override { return {}; }
    bool isQuiet() const override;
    void abortMotion() override;

    // The sub-commands' callback face.
    bool isIdle() override { return false; }
    void onCmdDone() override;
    void onCmdFailed() override;
    void onCmdPrepared() override;
    void onCmdTriggered() override {}

    OMTakeResult consumeEvent(OMEvent& ev) override;

    UHDI::IStepperCmd* getFirst() const { return mFirst; }
    UHDI::IStepperCmd* getSecond() const { return mSecond; }

private:
    struct Chart;

    UHDI::IStepperCmd* mFirst;
    UHDI::IStepperCmd* mSecond;

    OMChartPtr<Chart> mChart;
};

} // namespace UHD
