#include "swc/swci/swciregistration.h"

#include "swc/swci/cmsgswcselectpattern.h"

namespace SWCI {

void registerMessages() { CMsgSWCSelectPattern::registerCreator(); }

} // namespace SWCI
