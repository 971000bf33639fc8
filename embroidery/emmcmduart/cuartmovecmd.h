#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/imovemoduletoreferenceposition.h"

#include <cstdint>

namespace EMMCmdUART {

// A move command on the serial link: the base command (Base<Derived>)
// with a receiver of the module's answers. The receiver rests detached and
// listens only while the command waits, so that no answer from before
// counts.
template <class Derived, template <class> class Base>
class CUartMoveCmd : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver, public Base<Derived> {
public:
    void doExecute() override
    {
        this->attachToChannel();
        Base<Derived>::doExecute();
        // The base may have ended it at once, for instance with nothing to move.
        if (!this->isRunning())
            this->detachFromChannel();
    }
    void onTimeout() override
    {
        Base<Derived>::onTimeout();
        this->detachFromChannel();
    }

protected:
    CUartMoveCmd() { this->detachFromChannel(); }

    // Done and failed end the command; anything else keeps it waiting.
    void endOn(std::int32_t verdict)
    {
        if (verdict != EMMCmd::eDone && verdict != EMMCmd::eFailed)
            return;
        this->detachFromChannel();
        if (verdict == EMMCmd::eDone)
            this->notifySuccessful();
        else
            this->notifyFailed();
    }
};

// The moves to a position keep the move state current from the answers,
// so that a timeout says how far the module got.
template <class Derived, template <class> class Base> class CUartPositionMoveCmd : public CUartMoveCmd<Derived, Base> {
public:
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override
    {
        if (!this->isRunning())
            return;
        EMMCmd::IMoveModuleToReferencePosition* move = this->getMove();
        const std::int32_t verdict = move != nullptr
            ? move->evaluateResponse(answer.getDataReceived(), answer.getSenderId())
            : static_cast<std::int32_t>(EMMCmd::eFailed);
        this->setMoveState(verdict);
        this->endOn(verdict);
    }
};

} // namespace EMMCmdUART
