#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

namespace PCS {

// Every stored configuration object of the strategies: object id 1.
class CBasePCSConfig : public SERI::IComplexType {
public:
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    std::uint16_t mObjectId = 1;
};

// What the three stages of one strategy share: the foot's spring, the feed
// dog's lift, the encoder's resolution and the trace period.
class CSharedGeneralConfig : public CBasePCSConfig {
public:
    static constexpr const char* kClassName = "PCS_CSharedGeneralConfig";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    // N: ZEL_PFP_SPRING_MIN_PRESSURE when it has a value, else SpringF0; / 1000.
    float getSpringMinPressure() const;
    // N/mm: ZEL_PFP_SPRING_RATE when it has a value, else SpringRate.
    float getSpringRate() const;

    float mFeedDogHub = 1.05F;
    float mResolutionPosEncoder = 0.16F;
    std::int32_t mTrace = 0;
    std::int32_t mSpringF0 = 3000;
    float mSpringRate = 0.635F;
};

// The life of a strategy: configured (read), initialised, running; the
// trace countdown and the time between two samples.
class CBasePCSStrategy : public CBasePCSConfig {
public:
    CBasePCSStrategy();
    ~CBasePCSStrategy() override;

    // "SharedConfig", then the stage's own attributes.
    void describe(SERI::ISerContext& sink) final;
    // A read makes the strategy configured and not running.
    void readFrom(SERI::IInputStreamer& streamer) final;

    virtual void onInitialize(SYMI::CConfirmationTokenPtr token);
    virtual void onStart();
    virtual const char* getStrategyName() const { return "-"; }
    virtual void traceValues() {}
    // Before the component's thread ends: what receives on it goes.
    virtual void onStop() {}

    bool isInitialized() const { return mInitialized; }
    bool isConfigured() const { return mConfigured; }
    bool isRunning() const { return mRunning; }
    std::int32_t getElapsedUs() const { return mElapsedUs; }
    CSharedGeneralConfig& getSharedConfig() const { return *mShared; }

protected:
    // The attributes after "SharedConfig".
    virtual void describeStage(SERI::ISerContext& sink) = 0;
    // Before a read: what a refused value falls back to.
    virtual void keepStage() {}
    // After a read: stored values that must not reach the calculation get
    // back what was there before, with an Error line.
    virtual void checkStage() {}
    // Loads the object itself; false when it is not stored or does not read.
    bool loadConfiguration();
    // True once every trace period; never with a period of 0.
    bool traceCountdown();
    // The time since the previous sample's stamp; 0 for the first.
    void updateElapsed(std::uint64_t timeStamp);

private:
    bool mInitialized = false;
    bool mConfigured = false;
    bool mRunning = false;
    std::int32_t mElapsedUs = 0;
    std::uint64_t mPreviousTimeStamp = 0;
    std::int32_t mTraceCountdown = 0;
    std::int32_t mTracePeriod = 0;
    std::unique_ptr<CSharedGeneralConfig> mShared;
};

} // namespace PCS
