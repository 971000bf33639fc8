#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// Runs its child with every step and pause time scaled by "Factor".
class CStepperRampStrategyScale : public IStepperRampStrategy {
public:
    // Stands between the child and the real callback (which may be none).
    class CStepperRampScale : public IStepperRampCB {
    public:
        CStepperRampScale(double factor, std::int32_t timeUs, IStepperRampCB* callback)
            : mFactor(factor)
            , mRemainingUs(timeUs)
            , mCallback(callback)
        {
        }

        std::int32_t getMaxRepeat() override { return mCallback != nullptr ? mCallback->getMaxRepeat() : 0; }
        void endBlock() override;
        void addDelay(std::int32_t us) override;
        void enableStallGuard() override {}
        void invertDirection() override;
        void beginBlock(std::int32_t repeat) override;
        void setCurrentTable(
            const std::vector<std::int32_t>& table, std::uint16_t index, const IStepperRampStrategy* source) override;
        void addStep(std::uint16_t us) override;
        void useCurrentTable(std::uint16_t index) override;
        void useCurrentTableItem(const std::uint32_t& item) override;
        void setStepDivisor(std::uint16_t divisor) override;

        std::int32_t getRemainingUs() const { return mRemainingUs; }

    private:
        double mFactor;
        std::int32_t mRepeat = 1;
        std::int32_t mRemainingUs;
        IStepperRampCB* mCallback;
    };

    const char* getClassName() const override { return "CStepperRampStrategyScale"; }
    // "Factor", "Strategy"; reading a child replaces the one held.
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override;
    double getCurrentFactor() const override { return mStrategy ? mStrategy->getCurrentFactor() : 1.0; }
    bool isReverseOrder() const override { return mStrategy ? mStrategy->isReverseOrder() : false; }
    void resolveReferences(IStepperRampStrategy& root) override;
    CStepperRampStrategyRef findStrategy(const std::string& name) override;
    void collectLinks(std::vector<CLink>& links) const override;

    void setFactor(double factor) { mFactor = factor; }
    void setStrategy(const CStepperRampStrategyRef& strategy) { mStrategy = strategy; }

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    double mFactor = 1.0;
    CStepperRampStrategyRef mStrategy;
};

} // namespace IOPI
