#include "thread/ttai/ttairegistration.h"

#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

namespace TTAI {

void registerMessages()
{
    CMsgTTAApparatusConfigurationChanged::registerCreator();
    CMsgTTAStepperStateChanged::registerCreator();
}

} // namespace TTAI
