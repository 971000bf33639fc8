#include "machine/vfm/vfmregistration.h"

#include "machine/vfm/ccmdvfmcheckfunction.h"

namespace VFM {

void registerCommands() { CCmdVFMCheckFunction::registerCreator(); }

} // namespace VFM
