/*
 * Builds the trace line for a request. With no bytes and four expected, it ends in "Size: 0
 * ResponseSize: 4"; otherwise the label directly follows the formatted bytes.
 */
#include "embroidery/ebyi/cmsgebysenddata.h"

#include "embroidery/ebyi/ebyibytelist.h"
#include "embroidery/ebyi/ebyimessagetrace.h"

namespace EBYI {

void CMsgEBYSendData::traceSend(TCSI::CTraceArea& area)
{
    std::string text = " CMsgEBYSendData DataToSend Size: " + std::to_string(mDataToSend.size());
    if (mDataToSend.empty())
        text += " ResponseSize: ";
    else
        text += " Message: " + formatModuleBytes(mDataToSend) + "ResponseSize: ";
    traceSendLine(*this, area, text + std::to_string(mResponseSize));
}

} // namespace EBYI
