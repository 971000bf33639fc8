/*
 * Picks a position by CmdId, writes it to the session variables and only then reports the result.
 * X and Y start at 0, so a failed choice overwrites old values instead of leaving them.
 */
#include "embroidery/ebyi/ccmdebygethoopposition.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "messaging/cmdi/ccmdsession.h"

namespace EBYI {

void CCmdEBYGetHoopPosition::doExecute()
{
    IEbyHoop* hoop = IEbyHoop::getInstance();
    if (hoop == nullptr) {
        notifyFailed();
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool taken = false;
    // Covers only CmdId 0 to 4, which need a known hoop; 5 sets its own flag below.
    const bool known = mCmdId >= 0 && mCmdId <= 4 && hoop->isHoopKnown();
    switch (mCmdId) {
    case 0:
        if (known) {
            x = hoop->getDefaultPositionX();
            const MMU::CRcPtr<const CMsgEBYHoopStatus> last = CMsgEBYHoopStatus::getLastMessage();
            // The last status may be missing, and Y then falls back to the default position. X
            // does not use the status.
            y = last ? last->getPosInHoopY() : hoop->getDefaultPositionY();
        }
        break;
    case 1:
        if (known) {
            x = hoop->getBobbinChangePositionX();
            y = hoop->getBobbinChangePositionY();
        }
        break;
    case 2:
        if (known) {
            x = hoop->getHoopCentreX();
            y = hoop->getHoopCentreY();
        }
        break;
    case 3:
        if (known) {
            x = hoop->getStartPointX();
            y = hoop->getStartPointY();
        }
        break;
    case 4:
        if (known) {
            x = hoop->getPositionX();
            y = hoop->getPositionY();
        }
        break;
    // Does not ask whether the hoop is known, so it succeeds in either case.
    case 5:
        x = hoop->getAuxiliaryPositionX();
        y = hoop->getAuxiliaryPositionY();
        taken = true;
        break;
    default:
        break;
    }
    taken = taken || known;
    CMDI::CCmdSession::CVariableContext* variables
        = getSession() != nullptr ? getSession()->getVariableContext(true) : nullptr;
    // Without a session there is nowhere to write, but the result is still reported.
    if (variables != nullptr) {
        variables->setVariable(mPositionX, static_cast<double>(x));
        variables->setVariable(mPositionY, static_cast<double>(y));
    }
    if (taken)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace EBYI
