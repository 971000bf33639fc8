#include "messaging/msgi/cmsgvalue.h"

#include "messaging/msgi/msgiregistration.h"

namespace MSGI {

void registerMessages() { CMsgValue::registerCreator(); }

} // namespace MSGI
