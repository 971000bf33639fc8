#include "drive/umsi/umsiregistration.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"

namespace UMSI {

void registerMessages()
{
    CMsgUMSDriveState::registerCreator();
    CMsgUMSPositionSetMinWindowTime::registerCreator();
    CMsgUMSPositionWindowReached::registerCreator();
}

} // namespace UMSI
