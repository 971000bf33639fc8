#pragma once

#include "messaging/spdi/iprotokollcb.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"

#include <atomic>
#include <string>

class OMThread;

namespace SPDI {
class IProtokollPort;
}

namespace VCP {

// Parameter access as text commands over a port of the serial protocol:
// "1 <id>" subscribes and reports "4 <id> <value>" now and on every change,
// "2 <id>" unsubscribes, "3 <id> <value>" requests a change, "5 <n>" saves
// the settings. It opens no port; it serves the one it is given.
class CVCPController : public OMReactive,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                       public SPDI::IProtokollCB,
                       public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    explicit CVCPController(OMThread* thread);
    ~CVCPController() override;

    // The manager's steps.
    bool resolveRelations() { return true; }
    bool readConfiguration() { return true; }
    // Starts the state machine.
    bool initialize() { return startBehavior(); }
    void start() {}
    void terminate() {}

    // The port to serve, or none. Set on the controller's thread.
    void setPort(SPDI::IProtokollPort* port) { mPort.store(port); }

    void onConnectionFailed() override;
    void onReceived() override;
    void onSent() override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    // The report text of the parameter's value; empty for none or a value
    // of another type.
    static std::string formatReport(PARI::CParameter& parameter);

private:
    struct Chart;

    void post(OMEvent* ev);
    void handleReceived();
    void handleCommand(const std::string& text);
    void report(PARI::CParameter& parameter);

    std::atomic<SPDI::IProtokollPort*> mPort { nullptr };
    OMChartPtr<Chart> mChart;
};

} // namespace VCP
