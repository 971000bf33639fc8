#include "embroidery/emmcmd/emmcmdregistration.h"

#include "embroidery/emmcmd/ccmdemmgeteepromparameter.h"
#include "embroidery/emmcmd/ccmdemmseteepromparameter.h"

namespace EMMCmd {

void registerCommands()
{
    CCmdEMMGetEepromParameter::registerCreator();
    CCmdEMMSetEepromParameter::registerCreator();
}

} // namespace EMMCmd
