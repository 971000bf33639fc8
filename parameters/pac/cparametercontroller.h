#pragma once

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace BTI {
class ITypedReader;
}

namespace PAC {

// Port 1 of the service protocol: the PC watches parameters, changes them
// and has the settings saved. Each watched parameter's value goes to the PC
// at once and after every change, as a text "4 <id> <value>". Everything
// reaches the parameters through their messages; the controller owns none.
class CParameterController : public OMReactive,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                             public SPDI::IProtokollCB,
                             public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    static constexpr std::uint8_t kPortId = 1;

    // The PC's command codes.
    enum ECommand : std::uint32_t {
        eStartListen = 1,
        eStopListen = 2,
        eChange = 3,
        eSave = 5,
    };

    // Build it on the thread it runs on: its events and its message handler
    // run there.
    explicit CParameterController(OMThread* thread);
    ~CParameterController() override;

    // Port 1 through the serial protocol manager; false when there is none
    // or the port does not open.
    bool openPort();
    // False when no port was open.
    bool closePort();
    SPDI::IProtokollPort* getPort() const { return mPort.get(); }

    // Protocol thread: only post.
    void onConnectionFailed() override;
    void onLinkDown() override;
    void onReceived() override;
    void onSent() override;

    // A notification of a watched id goes to the PC.
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    struct Chart;

    // Every waiting datagram, in order, each one command.
    void processReceived();
    void handleCommand(BTI::ITypedReader& datagram);
    // The parameter's effective value as its text to the PC.
    void sendValue(const PARI::CParameterPtr& parameter);
    void sendText(const std::string& text);
    // Every watch ends with the connection.
    void stopListening();

    std::unique_ptr<SPDI::IProtokollPort> mPort;
    std::atomic<bool> mReceivedPending { false };
    std::atomic<bool> mSentPending { false };
    std::atomic<bool> mFailedPending { false };
    OMChartPtr<Chart> mChart;
};

} // namespace PAC
