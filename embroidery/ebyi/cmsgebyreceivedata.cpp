/*
 * Builds the trace line for an answer. An empty answer to request 5 ends at "SenderId: 5
 * DataReceived Size: 0", with no "Message:" part.
 */
#include "embroidery/ebyi/cmsgebyreceivedata.h"

#include "embroidery/ebyi/ebyibytelist.h"
#include "embroidery/ebyi/ebyimessagetrace.h"

namespace EBYI {

void CMsgEBYReceiveData::traceSend(TCSI::CTraceArea& area)
{
    std::string text = " CMsgEBYReceiveData SenderId: " + std::to_string(mSenderId)
        + " DataReceived Size: " + std::to_string(mDataReceived.size());
    if (!mDataReceived.empty())
        text += " Message: " + formatModuleBytes(mDataReceived);
    traceSendLine(*this, area, text);
}

} // namespace EBYI
