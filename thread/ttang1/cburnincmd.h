/*
 * Declares the burn-in step of a regulation, driven by three kinds of received messages and
 * sending one, the stepper move. The owner connects it, calls start() and later disconnects it;
 * the countdown and the steps kept in the private fields link the handlers between messages.
 */
#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttang1/iregulationcmd.h"

#include <cstdint>

namespace TTANG1 {

class CConfiguration;

// Holds the stepper at the highest point for BurnInTime seconds while it
// records the gauge and counts down on the service screen.
class CBurnInCmd : public IRegulationCmd,
                   public TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver,
                   public MSGI::CMsgTimer::CMsgTimerReceiver,
                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                   public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender {
public:
    static constexpr const char* kClassName = "CBurnInCmd";

    explicit CBurnInCmd(CConfiguration* configuration);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    void connect() override;
    void disconnect() override;
    std::int32_t getCmdType() const override { return 0; }
    void start() override;

    void onMessage(const TTAI::CMsgTTAScriptStateChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;

    // -1 before the first start. A burn-in time of 0 also ends at -1, as the first tick counts
    // down before it tests.
    std::int32_t getRemainingSeconds() const { return mRemaining; }

    std::int32_t mBurnInTime = 0;

private:
    void closePoint();
    void publishRemaining(float value);

    // Not freed here and may be null; each use checks it and the regulation behind it.
    CConfiguration* mConfiguration;
    // Set by parameter messages and cleared by each tick that lets the run go on.
    bool mReadingReceived = false;
    std::int32_t mRemaining = -1;
    // Target sent to the stepper, also written with each log record.
    std::int32_t mSteps = -1;
};

} // namespace TTANG1
