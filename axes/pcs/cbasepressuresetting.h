/*
 * Defines the frame of the pressure-setting stage: its configuration, the thickness table and the
 * interface a variant's calculation fills in. A variant derives from the stage, keeps its
 * calculation and configuration as members and registers both with setCalculation(). The stage
 * then drives the calculation in calculate(), while keepStage() and checkStage() work as a pair to
 * restore a refused SmoothingCount.
 */
#pragma once

#include "axes/pcs/cbasepcsstrategy.h"
#include "axes/pcs/pcsattribute.h"
#include "axes/pcsi/ipcs.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace PCS {

// The pressure-setting stage: the operator's pressure, corrected by the
// fabric thickness, limited by the variant and averaged over a window.
class CBasePressureSetting : public CBasePCSStrategy, public PCSI::IPCSPressureSetting {
public:
    class CBaseConfig : public CBasePCSConfig {
    public:
        static constexpr const char* kClassName = "PCS_CBasePressureSetting_CBaseConfig";
        explicit CBaseConfig(CSharedGeneralConfig& shared)
            : mShared(shared)
        {
        }
        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;

        // Upper bound in mN, applied by the Constant and Regulation variants.
        std::int32_t mPressureMax = 22000;
        // The value resetPressure() starts from; the variants' limitPressure() does not use it.
        std::int32_t mPressureMin = 5000;
        // Number of cycles averaged; 1 passes each value through unsmoothed.
        std::int32_t mSmoothingCount = 1;
        CSharedGeneralConfig& mShared;
    };

    // Pressure corrections by fabric thickness, in file order.
    class CThicknessCorrection : public CBasePCSConfig, public SERI::IComplexTypeFactory {
    public:
        class CThicknToPressurePoint : public CBasePCSConfig {
        public:
            // Differs from the C++ name. create() compares against this exact text, so changing it
            // makes points stored under the old name unknown.
            static constexpr const char* kClassName = "PCS_CThickToPressurePoint";
            CThicknToPressurePoint() = default;
            CThicknToPressurePoint(float thickness, std::int32_t correction)
                : mFabThickn(thickness)
                , mPressureCorr(correction)
            {
            }
            const char* getClassName() const override { return kClassName; }
            void describe(SERI::ISerContext& sink) override;

            float mFabThickn = 0.0F;
            std::int32_t mPressureCorr = 0;
        };

        static constexpr const char* kClassName = "PCS_CThicknessCorrection";
        CThicknessCorrection() = default;
        ~CThicknessCorrection() override;
        // Not copyable: two tables holding the same raw pointers would both delete the points.
        CThicknessCorrection(const CThicknessCorrection&) = delete;
        CThicknessCorrection& operator=(const CThicknessCorrection&) = delete;

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;
        // A read replaces the table.
        void readFrom(SERI::IInputStreamer& streamer) override;
        // Returns a new point that the caller takes over, or null for a null or different class
        // name.
        SERI::IComplexType* create(const char* className) override;

        // mN to add at the thickness.
        std::int32_t correctionAt(float thickness) const;
        // Deletes the points as well, so pointers taken from mPoints are invalid afterwards.
        void clear();

        // Owned by the table and deleted in clear(). Keep them ascending by thickness, as
        // correctionAt() does not sort.
        std::vector<CThicknToPressurePoint*> mPoints;
    };

    // The variant's rules for the pressure.
    class CBaseStrategy {
    public:
        explicit CBaseStrategy(CBaseConfig& base)
            : mBase(base)
        {
        }
        virtual ~CBaseStrategy() = default;
        virtual void limitPressure() = 0;
        virtual void correctForSpeed(float, std::int32_t) {}
        // Saturates: a stored correction may be of any size.
        virtual void addPressure(std::int32_t delta)
        {
            // Widened before adding, because the sum of two 32-bit values may not fit into 32
            // bits.
            mPressure = toInt32(static_cast<double>(std::int64_t { mPressure } + delta));
        }
        virtual std::int32_t getPressure() const { return mPressure; }
        // Leaves mSetPressure alone; only the working value goes back to PressureMin.
        virtual void resetPressure() { mPressure = mBase.mPressureMin; }
        // Has to set mPressure afresh in each cycle. Otherwise the last average would be the base
        // for the next cycle and the thickness correction would add up.
        virtual void applySetPressure() = 0;
        // Only stores the value; it takes effect when applySetPressure() uses it.
        virtual void setSetPressure(std::int32_t value) { mSetPressure = value; }
        // calculate() writes the average back through this, so getPressure() gives the smoothed
        // value afterwards.
        virtual void setPressure(std::int32_t value) { mPressure = value; }

        std::int32_t mSetPressure = 0;
        std::int32_t mPressure = 0;

    protected:
        CBaseConfig& mBase;
    };

    CBasePressureSetting();
    ~CBasePressureSetting() override;

    void initialize(SYMI::CConfirmationTokenPtr token) override;
    bool readConfiguration() override { return loadConfiguration(); }
    void start() override;
    bool calculate(const PCSI::CPressureSettingInput& input, std::int32_t& pressure) override;

    CBaseConfig& getBaseConfig() { return mBaseConfig; }
    CThicknessCorrection& getCorrection() { return mCorrection; }
    // Nothing is traced; the countdown goes on.
    void traceValues() override { traceCountdown(); }

protected:
    // Keeps plain pointers without taking ownership, so both objects must live as long as the
    // stage uses them. With a null config describeStage() leaves out "Strategy".
    void setCalculation(CBaseStrategy* calculation, SERI::IComplexType* config)
    {
        mCalculation = calculation;
        mStrategyConfig = config;
    }
    void describeStage(SERI::ISerContext& sink) override;
    // Remembers the count that checkStage() puts back if a new one is below 1.
    void keepStage() override { mPreviousSmoothing = mBaseConfig.mSmoothingCount; }
    void checkStage() override;

private:
    CBaseConfig mBaseConfig;
    // Limited pressures of the last cycles, newest at the back; start() empties it.
    std::deque<std::int32_t> mWindow;
    CThicknessCorrection mCorrection;
    CBaseStrategy* mCalculation = nullptr;
    SERI::IComplexType* mStrategyConfig = nullptr;
    std::int32_t mPreviousSmoothing = 1;
};

} // namespace PCS
