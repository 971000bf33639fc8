/*
 * Carries out step motions on a stepper that is looked up by name. prepare() gives it the ramp
 * strategy, the steps and the time limit, execute() starts the motion, and onInterrupt() passes
 * its end on. In between, the caller's callback is kept as the pending one, and whichever path
 * takes it out makes the report.
 */
#include "io/uhd/csteppercmdexecutormove.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/uhd/ciopdiagnosticstepper.h"
#include "io/uhd/uhdtrace.h"
#include "io/uhdi/isteppercmd.h"
#include "trace/tcsi/ctracearea.h"

namespace UHD {

namespace {
    constexpr const char* kSource = "uhd/csteppercmdexecutormove";
} // namespace

CStepperCmdExecutorMove::CStepperCmdExecutorMove(const std::string& stepperName, bool diagnostic)
    : mStepperName(stepperName)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
        OSSI::assertFailed(kSource, 41);
    else
        mStepper = IOPI::asStepper(points->getIOPoint(mStepperName));
    if (mStepper != nullptr) {
        mStepper->startup();
        mStepper->enable();
    }
    // Made even when no stepper was found, but prepare() then returns before using it.
    if (diagnostic)
        mDiagnosticStepper = std::make_unique<CIOPDiagnosticStepper>(mStepperName);
    // The points come from a file the user may edit: the executor goes on
    // without its stepper and fails every command.
    if (mStepper == nullptr && points != nullptr)
        traceText(TCSI::eTraceError,
            "CStepperCmdExecutorMove: " + IOPI::missingPointText("stepper", mStepperName) + ": its moves fail");
}

CStepperCmdExecutorMove::~CStepperCmdExecutorMove() = default;

void CStepperCmdExecutorMove::prepare(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback)
{
    if (command == nullptr || callback == nullptr) {
        OSSI::assertFailed(kSource, 100);
        return;
    }
    if (mStepper == nullptr) {
        // No point to move: the command cannot be carried out.
        callback->onFailed();
        return;
    }
    const IOPI::CStepperRampStrategyRef strategy = command->getMotionStrategy();
    mStepper->setMotionStrategy(strategy);
    const std::int32_t steps = command->getStepsToGo();
    // The ramp gets less than the command's whole window, so that the margin is left over.
    const std::int32_t limitUs = command->getWindowTime() - kWindowMarginUs;
    if (!mStepper->doPrepareMotion(steps, limitUs))
        OSSI::assertFailed(kSource, 102);
    // The simulation gets the same strategy, steps and limit as the stepper, so the times sent
    // belong to the motion just prepared. The strategy goes first, as simulate() does nothing
    // without one.
    if (mDiagnosticStepper) {
        mDiagnosticStepper->setMotionStrategy(strategy);
        mDiagnosticStepper->simulate(steps, limitUs);
    }
    callback->onPrepared();
}

void CStepperCmdExecutorMove::execute(UHDI::IStepperCmd*, UHDI::IStepperCmdExecutorCB* callback)
{
    if (callback == nullptr) {
        OSSI::assertFailed(kSource, 70);
        return;
    }
    // Stored before the start, because the end of a short motion may be reported before
    // doExecuteMotion() returns.
    setPendingCB(callback);
    if (mStepper != nullptr && mStepper->doExecuteMotion(this))
        return;
    // Also reached without a stepper. The callback is taken out again, so that a later interrupt
    // finds none and cannot report a second end.
    traceText(TCSI::eTraceError, "DoExecuteMotion failed!!!!");
    // A motion that never starts never ends either.
    if (UHDI::IStepperCmdExecutorCB* pending = takePendingCB())
        pending->onFailed();
}

void CStepperCmdExecutorMove::setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy)
{
    // Holds only until the next prepare(), which sets the strategy of its command.
    if (mStepper != nullptr)
        mStepper->setMotionStrategy(strategy);
    if (mDiagnosticStepper)
        mDiagnosticStepper->setMotionStrategy(strategy);
}

void CStepperCmdExecutorMove::onInterrupt()
{
    // Taken out before the report, so that the callback may start the next motion and store a new
    // one. An interrupt with no motion pending is ignored.
    UHDI::IStepperCmdExecutorCB* callback = takePendingCB();
    if (callback == nullptr)
        return;
    // The interrupt says only that the motion is over; the stepper knows whether it failed.
    if (mStepper != nullptr && mStepper->hasMotionFailed())
        callback->onFailed();
    else
        callback->onDone();
}

} // namespace UHD
