/*
 * Moves bus messages onto the thing's own chart and ties the subscription to the completion of its
 * steps. Messages are dispatched only from the ready state.
 */
#include "ui/uici/iuireactiveandmsghandler.h"

#include "messaging/msbi/imsg.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "ui/uici/uicievents.h"

namespace UICI {

IUIReactiveAndMsgHandler::IUIReactiveAndMsgHandler(OMThread* thread)
    : IUIReactive(thread)
{
}

IUIReactiveAndMsgHandler::~IUIReactiveAndMsgHandler() { leaveBusOnDestruction(); }

void IUIReactiveAndMsgHandler::onBusMessage(MSBI::IMsg& message)
{
    // The posted event is handled after this call returns, so it needs its own reference.
    message.addRef();
    post(new evUICIDispatchMsg(&message));
}

void IUIReactiveAndMsgHandler::onUIConfirmDone()
{
    // Must precede the base call, which resets the pending step to eNone.
    if (getPending() == eInitialize)
        subscribe(1);
    else
        unsubscribe();
    IUIReactive::onUIConfirmDone();
}

bool IUIReactiveAndMsgHandler::resolveRelations()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    if (manager == nullptr || manager->getBus() == nullptr)
        return false;
    return IUIReactive::resolveRelations();
}

bool IUIReactiveAndMsgHandler::handleReadyEvent(OMEvent& event)
{
    if (event.getId() != evUICIDispatchMsg::kId)
        return IUIReactive::handleReadyEvent(event);
    static_cast<evUICIDispatchMsg&>(event).getMessage().dispatchTo(*this);
    return true;
}

} // namespace UICI
