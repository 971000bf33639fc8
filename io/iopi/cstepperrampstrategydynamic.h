#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// Up "AccelerationRamp" and down "DecelerationRamp" (step times from the
// slow end): each step goes to the table whose next value is slower, so
// the two ramps meet where they are equally fast, and the steps between run
// at the step time where they met. "MinTimeCount" as for the symmetric ramp.
class CStepperRampStrategyDynamic : public IStepperRampStrategy {
public:
    static constexpr std::size_t kMaxEntries = 256;

    const char* getClassName() const override { return "CStepperRampStrategyDynamic"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }
    // One step of the given step time.
    virtual void emitEntry(
        std::int32_t stepUs, std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const;

    void setRamps(const std::vector<std::uint16_t>& acceleration, const std::vector<std::uint16_t>& deceleration,
        std::int32_t minTimeCount)
    {
        mAcceleration = acceleration;
        mDeceleration = deceleration;
        mMinTimeCount = minTimeCount;
    }

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    bool isUsable() const;

    std::int32_t mMinTimeCount = 0;
    std::vector<std::uint16_t> mAcceleration;
    std::vector<std::uint16_t> mDeceleration;
};

} // namespace IOPI
