#pragma once

#include "messaging/msb/cmsghandleritem.h"
#include "messaging/msbi/imsgbus.h"
#include "oxf/OMProtected.h"
#include "oxf/OMReactive.h"

#include <memory>
#include <vector>

class OMThread;

namespace MSB {

class CBus2Channel;

// The numbered message bus. Messages are handed to the subscribed handlers
// on the bus thread, in descending priority. A message sent before the bus
// is initialised is not handed on; its reference is given back.
class CMsgBus : public OMReactive, public MSBI::IMsgBus {
public:
    // Makes the bridge to the typed channels on the calling thread, which
    // must be the bus's thread.
    explicit CMsgBus(OMThread* thread);
    ~CMsgBus() override;

    void send(MSBI::IMsg* message) override;
    void subscribe(MSBI::IMsgHandler* handler, std::int32_t priority) override;
    void unsubscribe(MSBI::IMsgHandler* handler) override;

    // On the bus thread.
    void dispatch(MSBI::IMsg& message);

    bool isIdle() const;
    std::vector<CMsgHandlerItem> getItems() const;
    CBus2Channel* getBridge() const { return mBridge.get(); }

private:
    struct Chart;

    OMProtected mLock;
    std::vector<CMsgHandlerItem> mItems;
    OMChartPtr<Chart> mChart;
    // Last: made once the bus can take its subscription, gone first.
    std::unique_ptr<CBus2Channel> mBridge;
};

} // namespace MSB
