/*
 * Turns test responses into shown values and control input into test commands; the setters leave
 * the stored response alone.
 */
#include "ui/uicsrc/cuicsrcmodelstate.h"

namespace UICSrc {

CUICSrcModelState::CUICSrcModelState(OMThread* thread)
    : CUIReactiveValueModel(thread)
{
}

bool CUICSrcModelState::create()
{
    mSelf.take(*this);
    return true;
}

void CUICSrcModelState::terminate() { mSelf.drop(*this); }

void CUICSrcModelState::resetResponse()
{
    mResponse = 0;
    notifyListeners();
}

void CUICSrcModelState::onMessage(const SRCI::CMsgSRCTestResponse& message)
{
    mResponse = message.getResponse();
    notifyListeners();
}

float CUICSrcModelStartStep::getValue()
{
    switch (getResponse()) {
    case SRCI::CMsgSRCTestResponse::eRunning:
        return 1.0F;
    case SRCI::CMsgSRCTestResponse::eStepping:
        return 2.0F;
    // Any other response, such as 4, shows as idle.
    default:
        return 0.0F;
    }
}

void CUICSrcModelStartStep::setValue(float)
{
    // The value passed in is ignored: response 0 leads to a start, 1 or 2 to a step.
    sendCommand(isBusy() ? SRCI::CMsgSRCTestCommand::eStep : SRCI::CMsgSRCTestCommand::eStart);
}

void CUICSrcModelStartStop::setValue(float value)
{
    sendCommand(value == 0.0F ? SRCI::CMsgSRCTestCommand::eStop : SRCI::CMsgSRCTestCommand::eStart);
}

} // namespace UICSrc
