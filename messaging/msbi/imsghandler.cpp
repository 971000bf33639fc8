/*
 * Bases acceptance on the message's number alone, through the handler's own isSubscribed.
 */
#include "messaging/msbi/imsghandler.h"

#include "messaging/msbi/imsg.h"

namespace MSBI {

bool IMsgHandler::accepts(const IMsg& message) const { return isSubscribed(message.getMsgId()); }

} // namespace MSBI
