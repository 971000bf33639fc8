#include "links/vcpi/vcpiregistration.h"

#include "links/vcpi/cmsgvcpappconnected.h"
#include "links/vcpi/cmsgvcppackage.h"

namespace VCPI {

void registerMessages()
{
    CMsgVCPAppConnected::registerCreator();
    CMsgVCPPackage::registerCreator();
}

} // namespace VCPI
