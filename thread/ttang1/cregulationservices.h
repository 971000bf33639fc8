#pragma once

// The services the regulation works with: its script, the service test
// protocol, the UI's parameters and the apparatus setpoint.

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IOPI {
class IDigitalOutput;
}

namespace TTANG1 {

// Runs the regulation's service script; the script ends itself once it sees
// "$abort" set.
class CRegulationScriptHandler : public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    class IRegulationScriptAbortHandler {
    public:
        virtual ~IRegulationScriptAbortHandler() = default;
        virtual void onScriptAborted() = 0;
    };
    class IRegulationScriptTerminationHandler {
    public:
        virtual void onScriptTerminated() = 0;

    protected:
        ~IRegulationScriptTerminationHandler() = default;
    };

    static constexpr const char* kScriptName = "servicescriptsstandard.zip|RegulationCmdExecutor.xml";

    explicit CRegulationScriptHandler(IRegulationScriptTerminationHandler& termination);
    ~CRegulationScriptHandler() override;
    CRegulationScriptHandler(const CRegulationScriptHandler&) = delete;
    CRegulationScriptHandler& operator=(const CRegulationScriptHandler&) = delete;

    // A script that does not load leaves the handler idle (the executer
    // traces why).
    void startScript();
    bool isRunning() const { return mRunning; }
    // Another script in place of the service folder's.
    void setScriptName(const std::string& name) { mScriptName = name; }
    void abortScript(IRegulationScriptAbortHandler* handler);

    void onCmdExecuterSuccessful() override { onEnded(); }
    void onCmdExecuterFailed() override { onEnded(); }

private:
    void onEnded();
    void dropExecuter();

    std::string mScriptName = kScriptName;
    bool mRunning = false;
    CMDI::CCmdExecuter* mExecuter = nullptr;
    IRegulationScriptAbortHandler* mAbortHandler = nullptr;
    IRegulationScriptTerminationHandler& mTermination;
};

// The regulation's side of the service test protocol.
class CRegulationServiceHandler : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender,
                                  public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender {
public:
    void reportRunning() { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender::send(1); }
    void reportPassed() { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender::send(3); }
    void reportFailed() { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender::send(4); }
    void sendStop() { SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender::send(SRCI::CMsgSRCTestCommand::eStop); }
};

// What the regulation shows on the service screens.
class CRegulationUiHandler : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr std::size_t kCurveLimit = 100;

    void publishRegulationState(std::int32_t state);
    // Requested, then announced.
    void publishFloat(std::int32_t id, float value);
    // The caller's growing list: beyond 100 values it is cut in place to the
    // newest 99.
    void publishCurve(std::int32_t id, std::vector<double>& values);
};

// The digital output "doApparatusSetpoint" that tells the calibration
// apparatus the weight it regulates to; absent on most machines.
class CApparatusSetpoint {
public:
    static constexpr const char* kPointName = "doApparatusSetpoint";

    CApparatusSetpoint();

    bool isAvailable() const { return mAvailable; }
    void setSetpoint(std::int32_t grams);

private:
    bool mAvailable = false;
    IOPI::IDigitalOutput* mOutput = nullptr;
};

} // namespace TTANG1
