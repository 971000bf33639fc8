#pragma once

#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrfootcb.h"
#include "asl/asl/ivsrsensortest.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <optional>

namespace ASL {

class CAslConfigurations;
class CCommandRunner;
class CGetLed;
class CGetXYData;
class CSetLed;
class CVsrVersions;

// The service test of the foot's optical sensor: switches the sensor LED
// on and checks it, polls the X/Y movement at a fixed interval, turns each
// reading into a direction and a summed position in the machine's frame,
// publishes them for the service screen, and switches the LED off again
// when stopped. It is also its own stored configuration
// ("ASL_CTestVsrSensor", the "VSRSensorTest" part of the foot's).
class CTestVsrSensor : public OMReactive,
                       public CVsrCommand,
                       public IVSRFootCB,
                       public SERI::IComplexType,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                       public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                       public IVsrSensorTest {
public:
    static constexpr const char* kClassName = "ASL_CTestVsrSensor";
    static constexpr std::int32_t kLedAttemptMax = 5;
    // Taken, with a warning, when the stored configuration lacks them.
    static constexpr std::uint32_t kDefaultXYDataTimeMs = 100;
    static constexpr double kDefaultAngle = 0.0;
    // The sums start again from 0 once either reaches this.
    static constexpr double kSumLimit = 10000.0;

    CTestVsrSensor(OMThread* thread, CVSRReader* reader, CVSRWriter* writer);
    ~CTestVsrSensor() override;

    void setRunner(CCommandRunner* runner) { mRunner = runner; }
    void setConfigurations(CAslConfigurations* configurations) { mConfigurations = configurations; }
    void setVersions(CVsrVersions* versions) { mVersions = versions; }
    void setCommands(CGetLed* getLed, CGetXYData* getXYData, CSetLed* setLed)
    {
        mGetLed = getLed;
        mGetXYData = getXYData;
        mSetLed = setLed;
    }

    void startTest();
    void stopTest(SYMI::CConfirmationTokenPtr token);
    void setPublishEnabled(bool enabled) { mPublishEnabled = enabled; }

    // As the manager's part.
    CVsrCommand* getCommand() override { return this; }
    void prepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void startAgain() override { startTest(); }
    void stop(SYMI::CConfirmationTokenPtr token) override { stopTest(std::move(token)); }
    void setSystemStarted(bool started) override { setPublishEnabled(started); }

    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void evaluate() override;
    void onTimeElapsed() override;

    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void ledIsOn(bool on) override;
    void xyDataIs(std::int32_t x, std::int32_t y) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::uint32_t getXYDataTime() const { return mXYDataTime; }
    double getAngle() const { return mAngle; }
    double getXSum() const { return mXSum; }
    double getYSum() const { return mYSum; }
    double getBeta() const { return mBeta; }
    bool isIdle() const;
    bool isRunning() const;
    bool isTerminationPrepared() const;

    // One reading into the sums and the direction.
    void evaluateXY(std::int32_t xIncrements, std::int32_t yIncrements);
    void publishResults();

private:
    struct Chart;
    void post(OMEvent* event);
    void switchLed(bool on);
    void startSwitchingOff();
    void getXYData();
    void addStep(CVsrCommand* command);
    void clearResults();
    void sendResponse(std::int32_t response);
    void sendCommandDone();
    void scheduleWaiting();
    void cancelWaiting();

    CCommandRunner* mRunner = nullptr;
    CAslConfigurations* mConfigurations = nullptr;
    CVsrVersions* mVersions = nullptr;
    CGetLed* mGetLed = nullptr;
    CGetXYData* mGetXYData = nullptr;
    CSetLed* mSetLed = nullptr;

    std::uint32_t mXYDataTime = kDefaultXYDataTimeMs;
    double mAngle = kDefaultAngle;
    std::uint16_t mObjectId = 1;

    double mX = 0.0;
    double mY = 0.0;
    double mXSum = 0.0;
    double mYSum = 0.0;
    double mBeta = 0.0;
    std::optional<std::int32_t> mPublishedX;
    std::optional<std::int32_t> mPublishedY;
    std::optional<double> mPublishedDirection;
    std::int32_t mLedAttempts = 0;
    bool mTestStarted = false;
    bool mResetPending = false;
    bool mPublishEnabled = false;
    std::uint8_t mAnswer = 0;
    OMTimeoutHandle mWaiting;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
