/*
 * Registers the creators of the package's two messages, one call for each message class.
 */
#include "thread/lmsi/lmsiregistration.h"

#include "thread/lmsi/cmsglmsactivate.h"
#include "thread/lmsi/cmsglmsvaluechanged.h"

namespace LMSI {

void registerMessages()
{
    CMsgLMSActivate::registerCreator();
    CMsgLMSValueChanged::registerCreator();
}

} // namespace LMSI
