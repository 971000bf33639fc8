#include "io/smxi/smxiregistration.h"

#include "io/smxi/cmsgsmxsteppercalibrate.h"
#include "io/smxi/cmsgsmxsteppermovetoposition.h"
#include "io/smxi/cmsgsmxstepperstatechanged.h"

namespace SMXI {

void registerMessages()
{
    CMsgSMXStepperCalibrate::registerCreator();
    CMsgSMXStepperMoveToPosition::registerCreator();
    CMsgSMXStepperStateChanged::registerCreator();
}

} // namespace SMXI
