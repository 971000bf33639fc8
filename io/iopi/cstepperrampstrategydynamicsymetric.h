#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// Up the table "Ramp", held at its fastest entry reached, and down again
// the same way. With "MinTimeCount" m ≥ 2 at least m − 2 steps run at the
// top entry, and a move of at most m steps runs wholly at entry 0.
class CStepperRampStrategyDynamicSymetric : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyDynamicSymetric"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }
    // One step of entry index ("Ramp"[min(index, size − 1)]).
    virtual void emitEntry(
        std::int32_t index, std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const;

    void setRamp(const std::vector<std::uint16_t>& ramp, std::int32_t minTimeCount)
    {
        mRamp = ramp;
        mMinTimeCount = minTimeCount;
    }

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    std::int32_t mMinTimeCount = 0;
    std::vector<std::uint16_t> mRamp;
};

// What the two dynamic ramps share.
namespace dynamicramp {

    // The steps held at the top entry and the steps left for the ramps.
    void splitHold(std::int32_t steps, std::int32_t minTimeCount, std::int32_t& hold, std::int32_t& rampSteps);

    // The middle steps at the top: in blocks of the callback's repeat limit
    // (none when that is 0 or without a callback), then the remainder in one
    // block. Each block reports its step once; every step is counted.
    template <class Emit>
    void emitMiddle(std::int32_t middle, IStepperRampStrategy::IStepperRampCB* callback, Emit emit)
    {
        std::int32_t blocks = 0;
        std::int32_t limit = 0;
        if (callback != nullptr) {
            limit = callback->getMaxRepeat();
            if (limit > 0) {
                blocks = middle / limit;
                middle %= limit;
            }
        }
        const auto block = [&](std::int32_t repeat) {
            if (callback != nullptr)
                callback->beginNested(repeat);
            emit(callback, 1);
            emit(nullptr, repeat - 1);
            if (callback != nullptr)
                callback->endNested();
        };
        for (std::int32_t b = 0; b < blocks; ++b)
            block(limit);
        if (middle > 0)
            block(middle);
    }

} // namespace dynamicramp

} // namespace IOPI
