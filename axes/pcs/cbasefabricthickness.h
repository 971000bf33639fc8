/*
 * Declares the stage as a frame around a rule that a derived class supplies through
 * setCalculation(). The frame finds the window and keeps the statistics; the rule leaves its
 * thicknesses in its own public fields, from which calculate() fills the result. Configuration is
 * shared by reference, so changed values are seen at once, except for the window ends and the pair
 * bounds, which are derived at a read and at start().
 */
#pragma once

#include "axes/pcs/cbasepcsstrategy.h"
#include "axes/pcsi/ipcs.h"

#include <cstdint>
#include <deque>

namespace PCS {

// The fabric-thickness stage: tells the feed-dog-down and -up windows apart
// by the main-shaft angle, pairs down and up positions into an elasticity
// and lets the variant decide the current thickness.
class CBaseFabricThickness : public CBasePCSStrategy, public PCSI::IPCSFabricThickness {
public:
    // The angles are in degrees of the main shaft; a begin greater than its end means that the
    // window runs through 0.
    class CBaseConfig : public CBasePCSConfig {
    public:
        static constexpr const char* kClassName = "PCS_CBaseFabricThickness_CBaseConfig";
        explicit CBaseConfig(CSharedGeneralConfig& shared)
            : mShared(shared)
        {
        }
        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;

        std::int32_t mElastAverageCount = 5;
        // Fewer stored pairs than this leave the default elasticity in force. With 5 here and 5
        // above, measured values start at the fifth pair.
        std::int32_t mElastAverageCountMinimal = 5;
        float mDefaultElasticity = 0.0F;
        float mFeeddogAngleDownBegin = 275.0F;
        float mFeeddogAngleDownEnd = 90.0F;
        float mFeeddogAngleUpBegin = 140.0F;
        float mFeeddogAngleUpEnd = 220.0F;
        float mFeedogTimeDownUnsteady = 15.0F;
        float mFeedoTimegUpUnsteady = 6.0F;
        CSharedGeneralConfig& mShared;
    };

    // Keeps the latest accepted down/up pairs and derives from them how much of the feed dog's
    // lift the fabric swallows. updateStatistics() must follow addPair() before the derived values
    // are read.
    class CElasticityEstimator {
    public:
        struct CPair {
            float downPosition;
            float upPosition;
            float difference;
        };
        explicit CElasticityEstimator(CBaseConfig& config)
            : mConfig(config)
        {
        }
        // A new down or up position; true when it completed a stored pair.
        bool addPair(float position, bool up);
        void reset();
        void updateStatistics();
        // How far the foot should rise when the feed dog lifts.
        float getExpectedLift() const;
        // The spread of the differences, in the same unit as the lift.
        float getDeadBand() const;

        float mMeanDifference = 0.0F;
        float mElasticity = 0.0F;
        float mRelativeDeviation = 1.0F;
        // Both bounds start equal, so no difference fits between them and no pair is stored until
        // reset() sets the real range.
        float mUpperBound = 99.9F;
        float mLowerBound = 99.9F;
        bool mHaveDown = false;
        float mDownPosition = 0.0F;
        bool mHaveUp = false;
        float mUpPosition = 0.0F;
        std::deque<CPair> mPairs;
        float mDeviation = 0.0F;
        CBaseConfig& mConfig;
    };

    // The ends may exceed 360; the two flags describe the latest sample. mUpWindow is set only
    // together with mInWindow, so mInWindow alone means down.
    struct CFeedDogWindow {
        float mDownEnd = 0.0F;
        float mUpEnd = 0.0F;
        bool mInWindow = false;
        bool mUpWindow = false;
    };

    // The variant's rule for the current and reference thickness.
    class CBaseStrategy {
    public:
        virtual ~CBaseStrategy() = default;
        virtual void onDownWindow(std::int32_t speed, float position, bool forcedWindow) = 0;
        virtual void onUpWindow(std::int32_t speed, float position, CElasticityEstimator& estimator) = 0;

        float mCurrent = 0.0F;
        float mReference = 0.0F;
        // Cleared at the start of calculate() and set before the window call, so the rule need
        // only touch it to reject a sample.
        bool mValid = false;
    };

    CBaseFabricThickness();
    ~CBaseFabricThickness() override;

    void initialize(SYMI::CConfirmationTokenPtr token) override;
    bool readConfiguration() override { return loadConfiguration(); }
    void start() override;
    bool calculate(const PCSI::CPresserFootSample& sample, PCSI::CFabricThicknessResult& result) override;

    CBaseConfig& getBaseConfig() { return mBaseConfig; }
    CElasticityEstimator& getEstimator() { return mEstimator; }
    const CFeedDogWindow& getWindow() const { return mWindow; }

protected:
    // Neither pointer is owned, so both objects must live as long as the stage uses them. The
    // calculation must be set before calculate() runs, which uses it without a null test; a null
    // config just leaves out the "Strategy" attribute.
    void setCalculation(CBaseStrategy* calculation, SERI::IComplexType* config)
    {
        mCalculation = calculation;
        mStrategyConfig = config;
    }
    void describeStage(SERI::ISerContext& sink) override;
    void keepStage() override { mPreviousMinimal = mBaseConfig.mElastAverageCountMinimal; }
    void checkStage() override;

private:
    void updateWindowEnds();

    CBaseConfig mBaseConfig;
    CElasticityEstimator mEstimator;
    CFeedDogWindow mWindow;
    CBaseStrategy* mCalculation = nullptr;
    SERI::IComplexType* mStrategyConfig = nullptr;
    std::int32_t mPreviousMinimal = 5;
};

} // namespace PCS
