/*
 * Sends 'L' and reports the state through ledIsOn; a wrong first byte or a value above 1 is
 * rejected without reaching the callback.
 */
#include "asl/asl/cgetled.h"

#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CGetLed::CGetLed(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CGetLed", 2, kDefaultTimeoutMs, false })
{
    setRequest(&mRequestByte, 1);
}

void CGetLed::evaluate()
{
    if (answer(0) != 'L' || answer(1) > 1) {
        reject();
        return;
    }
    mCallback->ledIsOn(answer(1) != 0);
    finish();
}

} // namespace ASL
