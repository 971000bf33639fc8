/*
 * Hands the response to the handler's slot and traces it by name.
 */
#include "messaging/msbi/cmsgsrcresponse.h"

#include "messaging/msbi/imsghandler.h"

namespace MSBI {

void CMsgSrcResponse::dispatchTo(IMsgHandler& handler) { handler.onMsgSrcResponse(*this); }

void CMsgSrcResponse::traceDetails(std::string& text) const
{
    // Indexed by the response value, so the order must follow EResponse: 3 gives "eTestPassed". A
    // sixth name also needs the bound below raised.
    static constexpr const char* kTexts[]
        = { "eTestNotYetStarted", "eTestRunning", "eTestStepping", "eTestPassed", "eTestFailed" };
    if (mResponse >= 0 && mResponse < 5)
        text += kTexts[mResponse];
    else
        text += "invalid response!";
}

} // namespace MSBI
