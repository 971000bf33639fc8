/*
 * Waits for a calibrate message whose mPostCalibrate equals the command's own, then stores that
 * step's token in a CCalibrateContext of the session. The step thus stays open after the message
 * and the command have gone, and a failing script fails it through onScriptFailed.
 */
#include "machine/maci/ccmdmacwaitsystemdocalibrate.h"

#include "messaging/cmdi/ccmdsession.h"

namespace MACI {

class CCmdMACWaitSystemDoCalibrate::CReceiver : public CMsgMACSystemDoCalibrate::Receiver {
public:
    explicit CReceiver(CCmdMACWaitSystemDoCalibrate& command)
        : mCommand(command)
    {
    }
    void onMessage(const CMsgMACSystemDoCalibrate& message) override { mCommand.onStep(message); }

private:
    CCmdMACWaitSystemDoCalibrate& mCommand;
};

void CCalibrateContext::onScriptFailed()
{
    if (mToken)
        mToken->fail();
}

CCmdMACWaitSystemDoCalibrate::CCmdMACWaitSystemDoCalibrate() = default;

CCmdMACWaitSystemDoCalibrate::~CCmdMACWaitSystemDoCalibrate() = default;

void CCmdMACWaitSystemDoCalibrate::doExecute()
{
    // Made on the session's thread, where the step then arrives.
    if (!mReceiver)
        mReceiver = std::make_unique<CReceiver>(*this);
}

void CCmdMACWaitSystemDoCalibrate::onStep(const CMsgMACSystemDoCalibrate& message)
{
    if (!isRunning() || message.mPostCalibrate != mPostCalibrate)
        return;
    CMDI::CCmdSession* session = getSession();
    // The session's context is reused, so a later step's token replaces the one stored before.
    auto* context = session->findContext<CCalibrateContext>();
    if (context == nullptr) {
        context = new CCalibrateContext();
        session->addContext(context);
    }
    context->setToken(message.getToken());
    // Reported last, so that the session already holds the step when the command ends.
    notifySuccessful();
}

} // namespace MACI
