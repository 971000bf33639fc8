#include "frame/symi/ichangerunmodecb.h"

namespace SYMI {

void IChangeRunModeCB::onRunModeEntered(ERunModes /*runMode*/, ESYMISubModes /*subMode*/) {}

} // namespace SYMI
