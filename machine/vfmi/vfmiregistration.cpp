#include "machine/vfmi/vfmiregistration.h"

#include "machine/vfmi/cmsgvfmvirtualfunction.h"

namespace VFMI {

void registerMessages() { CMsgVFMVirtualFunction::registerCreator(); }

} // namespace VFMI
