#include "machine/pdci/itouchcontrolmgr.h"

namespace PDCI {

ITouchControlMGR* ITouchControlMGR::getInstance() { return nullptr; }

} // namespace PDCI
