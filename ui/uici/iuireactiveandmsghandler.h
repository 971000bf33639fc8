#pragma once

#include "messaging/msbi/cmsghandler.h"
#include "ui/uici/iuireactive.h"

namespace UICI {

// A reactive thing that also handles bus messages: they reach its slots on
// the UI thread while it is ready, and it is subscribed to the bus exactly
// from the completion of initialize to the completion of deinitialize.
class IUIReactiveAndMsgHandler : public IUIReactive, public MSBI::CMsgHandler {
public:
    explicit IUIReactiveAndMsgHandler(OMThread* thread = nullptr);
    ~IUIReactiveAndMsgHandler() override;

    // On the bus thread: posted to the thing's own chart.
    void onBusMessage(MSBI::IMsg& message) override;
    void onUIConfirmDone() override;
    // False without a bus manager that has a bus.
    bool resolveRelations() override;

protected:
    bool handleReadyEvent(OMEvent& event) override;
};

} // namespace UICI
