#pragma once

#include "messaging/msbi/cmsghandler.h"
#include "oxf/OMReactive.h"

class OMThread;

namespace MSBI {

// A bus handler whose slots run on a thread of its own: the bus thread only
// queues each accepted message there.
class CMsgBusClient : public OMReactive, public CMsgHandler {
public:
    // Bound to a working thread; the framework's main thread is refused when
    // the chart starts.
    explicit CMsgBusClient(OMThread* thread);
    ~CMsgBusClient() override;

    // Asserts when bound to the framework's main thread.
    bool startBehavior() override;

    // On the bus thread: queues the message to the client's thread. A full
    // queue gives an Error line and an abort exception.
    void onBusMessage(IMsg& message) override;
    void queueMessage(IMsg& message);

private:
    struct Chart;

    OMChartPtr<Chart> mChart;
};

} // namespace MSBI
