#pragma once

#include "io/iopi/iinterruptcb.h"
#include "io/uhdi/isteppercmdexecutor.h"

#include <memory>
#include <string>

namespace IOPI {
class IStepper;
}

namespace UHD {

class CIOPDiagnosticStepper;

// Drives one stepper point: gives it the command's strategy, prepares the
// motion with the command's steps within its window time less 8 ms,
// executes it and turns the end-of-motion interrupt into the command's
// done or failed report.
class CStepperCmdExecutorMove : public UHDI::IStepperCmdExecutor, public IOPI::IInterruptCB {
public:
    // Kept off the window time for the preparation's time limit.
    static constexpr std::int32_t kWindowMarginUs = 8000;

    // Finds the stepper point by name in the IO-point registry and starts
    // it; diagnostic: a diagnostic stepper of the same name sends the step
    // times of every preparation.
    CStepperCmdExecutorMove(const std::string& stepperName, bool diagnostic);
    ~CStepperCmdExecutorMove() override;

    void prepare(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback) override;
    void execute(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback) override;
    void setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy) override;

    // The end of a motion; ignored when none is pending.
    void onInterrupt() override;
    void onInterruptValue(std::int32_t) override {}

    const std::string& getStepperName() const { return mStepperName; }
    bool hasStepper() const { return mStepper != nullptr; }

private:
    std::string mStepperName;
    std::unique_ptr<CIOPDiagnosticStepper> mDiagnosticStepper;
    IOPI::IStepper* mStepper = nullptr;
};

} // namespace UHD
