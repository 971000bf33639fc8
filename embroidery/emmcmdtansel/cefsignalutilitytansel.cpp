/*
 * Gives the move-enabled start and end angles as whole numbers, dropping fractions after
 * mEfStopAngleReduction is subtracted from the end.
 */
#include "embroidery/emmcmdtansel/cefsignalutilitytansel.h"

namespace EMMCmdTansel {

std::int32_t CEfSignalUtilityTansel::getMoveEnabledStart()
{
    return static_cast<std::int32_t>(getMoveEnabledStartAngle());
}

std::int32_t CEfSignalUtilityTansel::getMoveEnabledEnd()
{
    return static_cast<std::int32_t>(getMoveEnabledEndAngle() - mEfStopAngleReduction);
}

} // namespace EMMCmdTansel
