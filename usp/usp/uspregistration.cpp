#include "usp/usp/uspregistration.h"

#include "usp/usp/cmsguspcombination.h"

namespace USP {

void registerMessages() { CMsgUSPCombination::registerCreator(); }

} // namespace USP
