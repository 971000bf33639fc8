#pragma once

#include "asl/asl/imodehandler.h"
#include "links/srci/cmsgsrctestcommand.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>

namespace ASL {

class IFootModeClient;
class IShotModeClient;

// The foot's operating parameters on the bus: VSR_MODE, the securing-stitch
// switch and the derived shot mode; while the sensor test runs it also
// takes the test commands of the service protocol.
class CASLParameterHandler : public IModeHandler,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver {
public:
    // The service step of the sensor test, "SensorVSR": the only sub mode
    // whose Start and Step start it.
    static constexpr std::int32_t kSensorTestSubMode = 50;

    CASLParameterHandler();

    // The manager, the sensor-data command and the sewing command (none
    // owned; each may be missing).
    void connect(IFootModeClient* manager, IShotModeClient* sensorData, IShotModeClient* sewing);

    void start(SYMI::CConfirmationTokenPtr token) override;
    void startSecuringStitches(SYMI::CConfirmationTokenPtr token) override;
    void stop(SYMI::CConfirmationTokenPtr token) override;

    std::int32_t getMode() const { return mMode; }
    bool isActive() const { return mActive; }
    void publishShotMode();

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const SRCI::CMsgSRCTestCommand& message) override;

private:
    void publishBool(std::int32_t id, bool value);

    IFootModeClient* mManager = nullptr;
    IShotModeClient* mSensorData = nullptr;
    IShotModeClient* mSewing = nullptr;
    std::int32_t mMode = 0;
    bool mActive = false;
    bool mListeningToSecuring = false;
    bool mShotModePublished = false;
};

} // namespace ASL
