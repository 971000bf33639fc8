/*
 * Turns panel messages into encoder messages: each knob compares the message's code with its own
 * and ignores the others.
 */
#include "machine/mies/cmanualincrementencoder.h"

namespace MIES {

void CManualIncrementEncoder::onMessage(const UICSim::CMsgUICSimEncoderValueChanged& message)
{
    // The panel's value passes on unchanged as the delta, sign included: -3 on knob 2 is sent as
    // 2, -3, 96.
    if (message.mCode == mCode)
        send(mCode, message.mValue, kTicksPerRotation);
}

} // namespace MIES
