#include "machine/kici/kiciregistration.h"

#include "machine/kici/cmsgkicactivateled.h"

namespace KICI {

void registerMessages() { CMsgKICActivateLED::registerCreator(); }

} // namespace KICI
