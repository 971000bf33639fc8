#include "embroidery/ebyi/ebyiregistration.h"

#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"

namespace EBYI {

void registerMessages() { CMsgEBYSelectedVirtualHoop::registerCreator(); }

} // namespace EBYI
