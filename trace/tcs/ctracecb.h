#pragma once

#include "messaging/spdi/iprotokollcb.h"

namespace TCS {

class CTraceController;

// The user of port 80, where trace records and the log dump leave.
class CTraceCB : public SPDI::IProtokollCB {
public:
    void setController(CTraceController* controller) { mController = controller; }

    // Either port: a datagram could not be sent.
    void onConnectionFailed() override;
    void onReceived() override {}
    void onSent() override {}

private:
    CTraceController* mController = nullptr;
};

// The user of port 81, the monitor port of the PC's requests.
class CMonitorCB : public SPDI::IProtokollCB {
public:
    void setController(CTraceController* controller) { mController = controller; }

    void onConnectionFailed() override;
    void onReceived() override;
    void onSent() override;

private:
    CTraceController* mController = nullptr;
};

} // namespace TCS
