#include "messaging/msgi/cmsgvalue.h"

namespace MSGI {

void registerMessages()
{
    CMsgValue::registerCreator();
}

} // namespace MSGI
